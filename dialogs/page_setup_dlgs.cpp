/*
 * Builds and runs the two page setup dialogs of a diagram. Each dialog's control layout is a
 * DialogTemplate built once, on first use, into a function-local static, and each constructor
 * routes spin, button and list notifications to member handlers. EditPrintMargins and
 * EditHeadersFooters copy the diagram's settings into the dialog's fields, run it modally and,
 * only on OK, write the fields back and mark the document modified. Margins are stored as whole
 * millimetres and converted to and from the unit the System Unit setting picks.
 */
#include "dialogs/page_setup_dlgs.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_checks.h"
#include "dialogs/field_number.h"
#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/modified_state.h"
#include "platform/number_format.h"

namespace {
// Mils in one millimetre: 1000 mils per inch times the inches in a millimetre, about 39.37, so 100
// mm is about 3937 mils, the ceiling used by Spin and OnOK.
constexpr double kMilsPerMm = 1000 * 0.03937007874015748;

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5)
// alone would give -2.
int RoundAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }
// A non-zero System Unit setting shows margins in mils; zero keeps them in mm.
bool Mils() { return App().Settings().SystemUnit != 0; }

const DialogTemplate& MarginsTemplate() {
    using namespace margins_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kTemplate;
        d.title = "Print Margins";
        const char* names[4] = {"Left", "Right", "Top", "Bottom"};
        const int edits[4] = {kLeft, kRight, kTop, kBottom};
        DialogSection margins{"Margins", 0, {}};
        for (int i = 0; i < 4; ++i) {
            // Each margin row holds a label, its edit, its spin arrows and a unit label whose
            // fixed "mm" OnInitDialog replaces with the current unit.
            d.controls.push_back({1080 + i, ControlKind::kStatic, names[i]});
            d.controls.push_back({edits[i], ControlKind::kEdit, "", 0, ButtonRole::kNone, 5});
            d.controls.push_back({kSpins[i], ControlKind::kSpin, ""});
            d.controls.push_back({kUnits[i], ControlKind::kStatic, "mm", kCtlUnitLabel});
            margins.rows.push_back({1080 + i, edits[i], kSpins[i], kUnits[i]});
        }
        d.controls.push_back({kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk});
        d.controls.push_back({kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel});
        d.controls.push_back({kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp});
        d.sections = {margins};
        return d;
    }();
    return t;
}

const char* const kSlotNames[6] = {"Header Left", "Header Center", "Header Right",
                                   "Footer Left", "Footer Center", "Footer Right"};

const DialogTemplate& HeaderFooterTemplate() {
    using namespace header_footer_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kTemplate;
        d.title = "Print Headers & Footers";
        DialogSection headers{"Headers", 0, {}}, footers{"Footers", 0, {}};
        for (int i = 0; i < 6; ++i) {
            // Skipping seven characters drops the "Header " or "Footer " prefix, so the label
            // reads Left, Center or Right; the first three slots go into the Headers section, the
            // rest into Footers.
            d.controls.push_back({1310 + i, ControlKind::kStatic, kSlotNames[i] + 7});
            d.controls.push_back({kEdits[i], ControlKind::kEdit, "", kCtlMultiLine | kCtlWide, ButtonRole::kNone, 40});
            d.controls.push_back({kFontButtons[i], ControlKind::kButton, "Font ..."});
            (i < 3 ? headers : footers).rows.push_back({1310 + i, kEdits[i], kFontButtons[i]});
        }
        d.controls.push_back({1320, ControlKind::kStatic, "Insert Predefined Keywords"});
        d.controls.push_back({kKeywords, ControlKind::kDropList, "", 0, ButtonRole::kNone, 20});
        d.controls.push_back({kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk});
        d.controls.push_back({kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel});
        d.controls.push_back({kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp});
        d.sections = {headers, footers, {"", 0, {{1320, kKeywords}}}};
        return d;
    }();
    return t;
}
}  // namespace

// With mils shown, 10 mm displays as 393.7 rounded to 394, and back 394 × 0.0254 = 10.0076 rounds
// to 10, so whole millimetres survive the round trip; a typed 100 mils becomes 2.54 and is stored
// as 3 mm.
int MarginMmToDisplay(int mm) { return Mils() ? RoundAway(mm * kMilsPerMm) : mm; }
int MarginDisplayToMm(int value) { return Mils() ? RoundAway(value * 0.0254) : value; }

CPrintMarginsDlg::CPrintMarginsDlg() : Dialog(MarginsTemplate()) {
    using namespace margins_dlg;
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1192); });
    const int edits[4] = {kLeft, kRight, kTop, kBottom};
    for (int i = 0; i < 4; ++i) {
        const int edit = edits[i];
        Route(kSpins[i], Notification::kSpinUp, [this, edit] { Spin(edit, false); });
        Route(kSpins[i], Notification::kSpinDown, [this, edit] { Spin(edit, true); });
    }
}

void CPrintMarginsDlg::Exchange(DataExchange& dx) {
    using namespace margins_dlg;
    dx.Text(kBottom, m_bottom);
    dx.Text(kLeft, m_left);
    dx.Text(kRight, m_right);
    dx.Text(kTop, m_top);
}

void CPrintMarginsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    for (int id : margins_dlg::kUnits) SetText(id, GetUnitLabel());
}

void CPrintMarginsDlg::Spin(int editId, bool down) {
    // Steps from the field's text as FieldNumber reads it: with 3937 in a mils field, up leaves
    // 3937 and down gives 3936, and down from 0 stays at 0.
    const int most = Mils() ? 3937 : 100;
    const int value = FieldNumber(Text(editId));
    SetText(editId, FormatInt(down ? std::max(0, value - 1) : std::min(most, value + 1)));
}

void CPrintMarginsDlg::OnOK() {
    UpdateData(true);
    // All four fields are checked as non-negative whole numbers first, in top, bottom, left, right
    // order, and the first bad one keeps the dialog open; only then is each length checked against
    // 3937 mils.
    const std::string* order[4] = {&m_top, &m_bottom, &m_left, &m_right};
    for (const std::string* v : order)
        if (!ValidateNonNegativeInt(*v, "Margin")) return;
    for (const std::string* v : order) {
        const int mils = LengthToMils(FieldNumber(*v));
        if (mils > 3937) {
            ShowCheckMessage("Margin cannot be greater than 100mm (or 3937 mils)");
            return;
        }
    }
    EndDialog(kIdOk);
}

// The list index is the array index, which is why OnInsertKeyword refuses indexes outside 0 to 14;
// the second text of an entry is what gets appended to the box.
const PageKeyword kPageKeywords[15] = {
    {"Author", "%author"},
    {"Company", "%company"},
    {"Revision", "%revision"},
    {"Subject", "%subject"},
    {"Title", "%title"},
    {"Version", "%version"},
    {"Document Number", "%docnum"},
    {"Date mm/dd/yy", "%date(%m/%d/%y)"},
    {"Date mm/dd/yyyy", "%date(%m/%d/%Y)"},
    {"Date dd/mm/yy", "%date(%d/%m/%y)"},
    {"Date dd/mm/yyyy", "%date(%d/%m/%Y)"},
    {"Date mm-dd-yy", "%date(%m-%d-%y)"},
    {"Date day, month year", "%date(%A, %B %d, %Y)"},
    {"Date dd month yy", "%date(%d %B %y)"},
    {"Date month dd, year", "%date(%B %d, %Y)"},
};

CHeaderFooterDlg::CHeaderFooterDlg() : Dialog(HeaderFooterTemplate()) {
    using namespace header_footer_dlg;
    for (int i = 0; i < 6; ++i) {
        const int id = kEdits[i];
        // The box the user typed in or left last takes the next keyword.
        Route(id, Notification::kChanged, [this, id] { m_keywordTarget = id; });
        Route(id, Notification::kKillFocus, [this, id] { m_keywordTarget = id; });
        Route(kFontButtons[i], Notification::kClicked, [this, i] { OnFont(i); });
    }
    Route(kKeywords, Notification::kSelChange, [this] { OnInsertKeyword(); });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1193); });
}

void CHeaderFooterDlg::Exchange(DataExchange& dx) {
    for (int i = 0; i < 6; ++i) dx.Text(header_footer_dlg::kEdits[i], m_texts[i]);
}

void CHeaderFooterDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    std::vector<std::string> items;
    for (const PageKeyword& k : kPageKeywords) items.push_back(k.listText);
    SetItems(header_footer_dlg::kKeywords, items);
    // No box is the target until the user types in or leaves one, so a keyword picked before that
    // is ignored.
    m_keywordTarget = -1;
}

void CHeaderFooterDlg::OnInsertKeyword() {
    const int index = Selection(header_footer_dlg::kKeywords);
    // A pick with no target box yet or no valid selection is dropped; otherwise the keyword is
    // appended at the end of the target box, not at the caret.
    if (m_keywordTarget < 0 || index < 0 || index >= 15) return;
    SetText(m_keywordTarget, Text(m_keywordTarget) + kPageKeywords[index].inserted);
}

// The slot's own font and colour fields are handed to PickFont; EditHeadersFooters reads these
// fields back only when the dialog ends with OK.
void CHeaderFooterDlg::OnFont(int slot) { PickFont(m_fonts[slot], m_colours[slot]); }

bool EditPrintMargins(CTimingDoc& doc) {
    DiagramSettings& s = ContentOf(doc).m_diagramSettings;
    CPrintMarginsDlg dlg;
    dlg.m_left = FormatInt(MarginMmToDisplay(s.marginLeft));
    dlg.m_right = FormatInt(MarginMmToDisplay(s.marginRight));
    dlg.m_top = FormatInt(MarginMmToDisplay(s.marginTop));
    dlg.m_bottom = FormatInt(MarginMmToDisplay(s.marginBottom));
    if (dlg.DoModal() != kIdOk) return false;
    // The fields still hold the user's text in the display unit: FieldNumber reads each one and
    // MarginDisplayToMm turns it back into millimetres before it is stored.
    s.marginLeft = MarginDisplayToMm(FieldNumber(dlg.m_left));
    s.marginRight = MarginDisplayToMm(FieldNumber(dlg.m_right));
    s.marginTop = MarginDisplayToMm(FieldNumber(dlg.m_top));
    s.marginBottom = MarginDisplayToMm(FieldNumber(dlg.m_bottom));
    ModifiedOf(doc).Mark();
    return true;
}

bool EditHeadersFooters(CTimingDoc& doc) {
    DiagramSettings& s = ContentOf(doc).m_diagramSettings;
    CHeaderFooterDlg dlg;
    for (int i = 0; i < 6; ++i) {
        dlg.m_texts[i] = s.headerFooterText[i];
        dlg.m_fonts[i] = s.headerFooterFont[i];
        dlg.m_colours[i] = s.headerFooterColour[i];
    }
    if (dlg.DoModal() != kIdOk) return false;
    for (int i = 0; i < 6; ++i) {
        s.headerFooterText[i] = dlg.m_texts[i];
        s.headerFooterFont[i] = dlg.m_fonts[i];
        s.headerFooterColour[i] = dlg.m_colours[i];
    }
    ModifiedOf(doc).Mark();
    return true;
}
