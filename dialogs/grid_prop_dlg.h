#pragma once
// The Grid Properties dialog: a clock's or signal's edge grid (rows, line style, colour, width,
// edges, range of edge numbers). The values live in the calling dialog until its caller writes
// them into the waveform; OpenGridPropDlg runs it on them.
#include <string>

#include "dialogs/dialog_base.h"
#include "document/drivers/waveform_dialogs.h"

class DiagramContent;
struct Waveform;

namespace grid_dlg {
constexpr int kStyle = 1113, kColour = 1116, kFrom = 1114, kTo = 1115, kEnd = 1135, kStart = 1134,
              kFalling = 1138, kRising = 1137, kWidth = 1136, kEndEvent = 1139, kAllEdges = 1140, kHelp = 1217;
}

class CGridPropDlg : public Dialog {
public:
    CGridPropDlg(const DiagramContent& doc);

    int m_style = 0;  // the style list's selection
    Colour m_colour = 0;
    int m_fromIndex = -1;
    int m_toIndex = -1;
    std::string m_endText;
    std::string m_startText;
    int m_falling = 0;
    int m_rising = 0;
    std::string m_widthText;
    int m_endEvent = 0;
    int m_allEdges = 0;
    const Waveform* m_waveform = nullptr;
    std::string m_fromName;
    std::string m_toName;
    int m_noAllEdges = 0;

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;

private:
    void OnApplyAllClick();
    void OnEndEventClick();
    const DiagramContent& m_doc;
};

// Runs the dialog on a grid; true (and the grid written back) when the user pressed OK.
bool OpenGridPropDlg(const DiagramContent& doc, const Waveform* waveform, GridBlock& grid, bool noAllEdges);
