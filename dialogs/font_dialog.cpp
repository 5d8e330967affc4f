/*
 * Runs a font chooser whose face list comes from one replaceable source function shared by every
 * dialog, narrowed by the m_faceFilter bits. OnInitDialog fills the face, style, size, effect and
 * colour controls from m_font and m_color. If the stored face is not in the list, it is inserted
 * in case-insensitive order so that it stays selected. Changing the face shows or hides the
 * MONOSPACED mark. OnOK accepts only sizes from 1 to 999 and writes the choice into m_font and the
 * m_chosen* fields. OK without a selected face, and Cancel, both leave those fields at zero.
 */
#include "dialogs/font_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/dialog_checks.h"
#include "platform/number_format.h"

namespace {
// A function-local static, so the source exists on first use. Until SetFontFaceSource stores a
// function it is empty, and FilteredFaces then yields no faces.
FontFaceSource& FaceSource() {
    static FontFaceSource source;
    return source;
}

// Compares byte by byte after tolower, with each byte cast to unsigned char so that bytes above
// 127 stay valid for tolower. When one string is a prefix of the other, the shorter sorts first:
// "arial" against "Arial Black" gives -1.
int CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The index is 2 for bold plus 1 for italic. OnInitDialog and OnOK both depend on that, so index 3
// must stay "Bold Italic".
const std::vector<std::string> kStyles = {"Regular", "Italic", "Bold", "Bold Italic"};

const DialogTemplate& FontTemplate() {
    using namespace font_dlg;
    // Built once by an immediately invoked lambda and shared by every CXFontDialog.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = 390;
        d.title = "Font";
        d.controls = {
            {kFaceLabel, ControlKind::kStatic, "&Font:"},
            {kFace, ControlKind::kDropList, "", kCtlWide, ButtonRole::kNone, 24},
            {kStyleLabel, ControlKind::kStatic, "Font st&yle:"},
            {kStyle, ControlKind::kDropList, ""},
            {kSizeLabel, ControlKind::kStatic, "&Size:"},
            {kSize, ControlKind::kEdit, "", 0, ButtonRole::kNone, 6},
            {kStrikeOut, ControlKind::kCheck, "Stri&keout"},
            {kUnderline, ControlKind::kCheck, "&Underline"},
            {kColourLabel, ControlKind::kStatic, "Colour:"},
            {kColour, ControlKind::kColourSwatch, ""},
            {kMonospaced, ControlKind::kStatic, "MONOSPACED", kCtlHidden},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
        };
        d.sections = {
            {"", 0, {{kFaceLabel, kFace}, {kStyleLabel, kStyle}, {kSizeLabel, kSize}}},
            {"Effects", 0, {{kStrikeOut, kUnderline}, {kColourLabel, kColour}, {kMonospaced}}},
        };
        return d;
    }();
    return t;
}
}  // namespace

// Affects only lists built later; an open dialog keeps the m_faces it built in OnInitDialog.
void SetFontFaceSource(FontFaceSource source) { FaceSource() = std::move(source); }

CXFontDialog::CXFontDialog(const LogFont* initial) : Dialog(FontTemplate()) {
    if (initial) {
        m_font = *initial;
        // faceName may fill all kFaceNameSize bytes with no terminator. Copying it into a zeroed
        // buffer one byte longer always yields a terminated string.
        char face[kFaceNameSize + 1] = {};
        std::memcpy(face, initial->faceName, kFaceNameSize);
        m_faceName = face;
    }
    Route(font_dlg::kFace, Notification::kSelChange, [this] { UpdateMonospaced(); });
    Route(font_dlg::kColour, Notification::kClicked, [this] { PickButtonColor(*this, font_dlg::kColour); });
}

// The set bits combine as AND, and each bit drops the faces that fail it. For example,
// kFaceOnlyFixed | kFaceNoSymbol keeps only fixed-pitch, non-symbol faces, while kFaceOnlyFixed |
// kFaceOnlyVariable keeps none.
std::vector<FontFace> CXFontDialog::FilteredFaces() const {
    std::vector<FontFace> faces = FaceSource() ? FaceSource()() : std::vector<FontFace>();
    std::vector<FontFace> kept;
    for (const FontFace& f : faces) {
        if ((m_faceFilter & kFaceOnlySymbol) && !f.symbol) continue;
        if ((m_faceFilter & kFaceNoSymbol) && f.symbol) continue;
        if ((m_faceFilter & kFaceOnlyFixed) && !f.fixedPitch) continue;
        if ((m_faceFilter & kFaceOnlyVariable) && f.fixedPitch) continue;
        kept.push_back(f);
    }
    return kept;
}

void CXFontDialog::OnInitDialog() {
    using namespace font_dlg;
    Dialog::OnInitDialog();
    // SelectedFace indexes m_faces by list position, so m_faces and the names given to kFace must
    // stay in the same order.
    m_faces = FilteredFaces();
    // A stored face this machine lacks stays listed and chosen: OK without a pick keeps it, and
    // drawing takes the closest installed match.
    if (!m_faceName.empty()) {
        auto same = [this](const FontFace& f) { return CompareNoCase(f.name, m_faceName) == 0; };
        if (std::none_of(m_faces.begin(), m_faces.end(), same)) {
            // Inserted before the first face that sorts after it, or at the end if there is none.
            // The inserted face is marked neither fixed-pitch nor symbol, so it never shows
            // MONOSPACED.
            auto after = std::find_if(m_faces.begin(), m_faces.end(),
                                      [this](const FontFace& f) { return CompareNoCase(f.name, m_faceName) > 0; });
            m_faces.insert(after, FontFace{m_faceName, false, false});
        }
    }
    std::vector<std::string> names;
    for (const FontFace& f : m_faces) names.push_back(f.name);
    SetItems(kFace, names);
    int at = FindComboString(names, m_faceName);
    // Falls back to the first entry, or to no selection (-1) when the list is empty.
    SetSelection(kFace, at >= 0 ? at : (names.empty() ? -1 : 0));
    SetItems(kStyle, kStyles);
    // Weights above 400 count as bold: weight 700 with italic set gives 2 + 1 = 3, "Bold Italic".
    SetSelection(kStyle, (m_font.weight > 400 ? 2 : 0) + (m_font.italic ? 1 : 0));
    // A height of zero or less is shown as 10.
    SetText(kSize, FormatInt(m_font.height > 0 ? m_font.height : 10));
    SetCheck(kStrikeOut, m_font.strikeOut ? 1 : 0);
    SetCheck(kUnderline, m_font.underline ? 1 : 0);
    SetColour(kColour, m_color);
    UpdateMonospaced();
}

// Returns null when nothing is selected or the index lies outside m_faces.
const FontFace* CXFontDialog::SelectedFace() const {
    int at = Selection(font_dlg::kFace);
    return at >= 0 && at < static_cast<int>(m_faces.size()) ? &m_faces[static_cast<std::size_t>(at)] : nullptr;
}

void CXFontDialog::UpdateMonospaced() {
    const FontFace* face = SelectedFace();
    Show(font_dlg::kMonospaced, face && face->fixedPitch);
}

void CXFontDialog::OnOK() {
    using namespace font_dlg;
    // For example, "0" or "1000" shows the message and keeps the dialog open, with nothing stored.
    int size = LeadingInt(Text(kSize).c_str());
    if (size <= 0 || size > 999) {
        ShowCheckMessage("'%s' should be numeric not equal to 0", "Size");
        return;
    }
    m_color = State(kColour).colour;
    const FontFace* face = SelectedFace();
    // Cleared first, so that OK with no face selected leaves them zero while m_font keeps its
    // previous face name.
    m_chosenCharSet = m_chosenPitchAndFamily = m_chosenHeight = 0;
    if (face) {
        // The buffer is zeroed, then at most kFaceNameSize - 1 characters are copied, so the name
        // stays terminated and longer names are cut.
        std::memset(m_font.faceName, 0, sizeof m_font.faceName);
        std::strncpy(m_font.faceName, face->name.c_str(), kFaceNameSize - 1);
        m_chosenCharSet = face->symbol ? 2 : 0;
        m_chosenPitchAndFamily = face->fixedPitch ? 1 : 2;
        m_chosenHeight = size;
    }
    int style = Selection(kStyle);
    m_font.height = size;
    m_font.weight = style >= 2 ? kFontWeightBold : kFontWeightNormal;
    // Italic for list indices 1 and 3; bold for 2 and 3.
    m_font.italic = (style == 1 || style == 3) ? 1 : 0;
    m_font.strikeOut = IsChecked(kStrikeOut) ? 1 : 0;
    m_font.underline = IsChecked(kUnderline) ? 1 : 0;
    EndDialog(kIdOk);
}

void CXFontDialog::OnCancel() {
    // Only the chosen fields are reset; m_font and m_color keep whatever they held.
    m_chosenCharSet = m_chosenPitchAndFamily = m_chosenHeight = 0;
    EndDialog(kIdCancel);
}
