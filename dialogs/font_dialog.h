#pragma once
// The program's font dialog: face, size, style, effects and a text colour, with a "MONOSPACED"
// mark while the chosen face has fixed pitch, and filters on the face list. Heights are points.
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_base.h"

struct FontFace {
    std::string name;
    bool fixedPitch = false;
    bool symbol = false;  // a symbol character set
};
// The faces installed (the window binding enumerates them; tests give their own).
using FontFaceSource = std::function<std::vector<FontFace>()>;
void SetFontFaceSource(FontFaceSource source);

// Face-list filter bits.
enum FontFaceFilter : int {
    kFaceOnlySymbol = 1,
    kFaceNoSymbol = 2,
    kFaceOnlyFixed = 4,
    kFaceOnlyVariable = 8,
};

namespace font_dlg {
constexpr int kFaceLabel = 1088, kFace = 1136, kSizeLabel = 1090, kSize = 1138, kStyleLabel = 1089,
              kStyle = 1137, kStrikeOut = 1040, kUnderline = 1041, kColourLabel = 1091, kColour = 1170,
              kMonospaced = 1200, kSample = 1092;
}

class CXFontDialog : public Dialog {
public:
    // With an initial font its face is preselected.
    explicit CXFontDialog(const LogFont* initial = nullptr);

    Colour m_color = 0;
    std::string m_faceName;
    int m_faceFilter = 0;
    std::string m_caption = "Font";
    int m_chosenCharSet = 0;
    int m_chosenPitchAndFamily = 0;
    int m_chosenHeight = 0;

    // The font the user chose (valid after kIdOk).
    const LogFont& ChosenFont() const { return m_font; }
    // The faces the list offers after the filter.
    std::vector<FontFace> FilteredFaces() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void UpdateMonospaced();
    const FontFace* SelectedFace() const;
    LogFont m_font;
    std::vector<FontFace> m_faces;  // as listed
};
