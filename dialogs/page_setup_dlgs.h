#pragma once
// The page setup of a diagram: its four print margins (whole mm, shown in mm or mils) and its six
// page header and footer texts with their fonts, colours and insertable keywords. Both change
// the diagram directly (outside the action history) and mark it modified.
#include <string>

#include "dialogs/dialog_base.h"
#include "platform/font_colour.h"

class CTimingDoc;

namespace margins_dlg {
constexpr int kTemplate = 454;
constexpr int kLeft = 1283, kRight = 1284, kTop = 1285, kBottom = 1286, kHelp = 1291;
// The arrows beside the left, right, top and bottom fields.
constexpr int kSpins[4] = {1480, 1481, 1482, 1483};
constexpr int kUnits[4] = {1074, 1075, 1076, 1077};
}  // namespace margins_dlg

namespace header_footer_dlg {
constexpr int kTemplate = 456;
// header left, centre, right, footer left, centre, right
constexpr int kEdits[6] = {1300, 1301, 1302, 1303, 1304, 1305};
constexpr int kFontButtons[6] = {3, 4, 5, 6, 7, 8};
constexpr int kKeywords = 1358, kHelp = 9;
}  // namespace header_footer_dlg

// Margins between the diagram's millimetres and the dialog's unit (the System Unit setting),
// whole numbers with halves away from zero.
int MarginMmToDisplay(int mm);
int MarginDisplayToMm(int value);

class CPrintMarginsDlg : public Dialog {
public:
    CPrintMarginsDlg();

    std::string m_bottom, m_left, m_right, m_top;

    // The spin arrows of a margin's field: down lowers it by 1 (not below 0), up raises it (not
    // above 100 mm or 3937 mils).
    void Spin(int editId, bool down);

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
};

struct PageKeyword {
    const char* listText;
    const char* inserted;
};
extern const PageKeyword kPageKeywords[15];

class CHeaderFooterDlg : public Dialog {
public:
    CHeaderFooterDlg();

    // header left, centre, right, footer left, centre, right
    std::string m_texts[6];
    LogFont m_fonts[6] = {};
    Colour m_colours[6] = {};
    int m_keywordTarget = -1;  // the text box the user was last in

    // The keyword of the list at index goes into the target box (at its end).
    void OnInsertKeyword();

protected:
    void Exchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    void OnFont(int slot);
};

// The Print dialog's Margins button on a diagram: true when the user changed them.
bool EditPrintMargins(CTimingDoc& doc);
// The headers and footers of a diagram: true when the user pressed OK.
bool EditHeadersFooters(CTimingDoc& doc);
