/*
 * Edits one GridBlock, the edge grid of a waveform, through CGridPropDlg. OpenGridPropDlg copies
 * the grid into the dialog's public fields. Exchange moves those fields to the controls and back.
 * OnInitDialog fills the From/To lists from the document, and OnOK validates the width and reads
 * the style, colour and row names. Only after OK does OpenGridPropDlg write the values back,
 * cutting names to size, capping the width and defaulting empty edge numbers to "1". "Apply to all
 * edges" disables the range controls, and "End Event" disables the End field.
 */
#include "dialogs/grid_prop_dlg.h"

#include <algorithm>

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "document/app_services.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/diagram_content.h"
#include "platform/number_format.h"

namespace {
// Built once on first call and shared by every dialog. The numbers 1001 to 1007 are label ids that
// no handler refers to.
const DialogTemplate& GridTemplate() {
    using namespace grid_dlg;
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kGridPropTemplate;
        d.title = "Grid Properties";
        d.controls = {
            {1001, ControlKind::kStatic, "From"},
            {kFrom, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16},
            {1002, ControlKind::kStatic, "To"},
            {kTo, ControlKind::kDropList, "", kCtlLongList, ButtonRole::kNone, 16},
            {1003, ControlKind::kStatic, "Style"},
            {kStyle, ControlKind::kLineStyle, "", kCtlNoneEntry},
            {1004, ControlKind::kStatic, "Color"},
            {kColour, ControlKind::kColourSwatch, ""},
            {1005, ControlKind::kStatic, "Width"},
            {kWidth, ControlKind::kEdit, "", 0, ButtonRole::kNone, 4},
            {kRising, ControlKind::kCheck, "Rising"},
            {kFalling, ControlKind::kCheck, "Falling"},
            {kAllEdges, ControlKind::kCheck, "Apply to all edges"},
            {1006, ControlKind::kStatic, "Start"},
            {kStart, ControlKind::kEdit, "", 0, ButtonRole::kNone, 5},
            {1007, ControlKind::kStatic, "End"},
            {kEnd, ControlKind::kEdit, "", 0, ButtonRole::kNone, 5},
            {kEndEvent, ControlKind::kCheck, "End Event"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"Waveforms", 0, {{1001, kFrom}, {1002, kTo}}},
            {"Line", 0, {{1003, kStyle}, {1004, kColour}, {1005, kWidth}}},
            {"Edges", 1, {{kRising, kFalling}, {kAllEdges}, {1006, kStart}, {1007, kEnd}, {0, kEndEvent}}},
        };
        return d;
    }();
    return t;
}

// Keeps text only if it fits in capacity with room for a terminator; otherwise it keeps capacity -
// 1 characters. With capacity 5, "abcdef" becomes "abcd" and "abcd" stays as it is.
std::string Cut(const std::string& text, std::size_t capacity) {
    return text.size() < capacity ? text : text.substr(0, capacity - 1);
}
}  // namespace

CGridPropDlg::CGridPropDlg(const DiagramContent& doc) : Dialog(GridTemplate()), m_doc(doc) {
    using namespace grid_dlg;
    Route(kEndEvent, Notification::kClicked, [this] { OnEndEventClick(); });
    Route(kAllEdges, Notification::kClicked, [this] { OnApplyAllClick(); });
    Route(kFrom, Notification::kSelChange, [this] { ChooseOtherRow(*this, kFrom, m_fromName, m_toName); });
    Route(kTo, Notification::kSelChange, [this] { ChooseOtherRow(*this, kTo, m_toName, m_fromName); });
    // Help ignores the dialog's state, so the lambda captures nothing.
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1231); });
    // The grid colour would otherwise have no way to change.
    Route(kColour, Notification::kClicked, [this] { PickButtonColor(*this, grid_dlg::kColour); });
}

void CGridPropDlg::Exchange(DataExchange& dx) {
    using namespace grid_dlg;
    // With UpdateData(true) these pairs copy control contents into the fields, so every field OnOK
    // or OpenGridPropDlg reads must be listed here.
    dx.ListIndex(kFrom, m_fromIndex);
    dx.ListIndex(kTo, m_toIndex);
    dx.Text(kEnd, m_endText);
    dx.Text(kStart, m_startText);
    dx.Check(kFalling, m_falling);
    dx.Check(kRising, m_rising);
    dx.Text(kWidth, m_widthText);
    dx.Check(kEndEvent, m_endEvent);
    dx.Check(kAllEdges, m_allEdges);
}

void CGridPropDlg::OnInitDialog() {
    using namespace grid_dlg;
    SetItems(kStyle, {"0", "1", "2", "3", "4", "5"});
    std::vector<std::string> from, to;
    // n is the row count FillWaveformCombos reports. It is used below to default To to the last
    // row.
    int n = FillWaveformCombos(m_doc, from, to, true, false);
    SetItems(kFrom, from);
    SetItems(kTo, to);
    int at = FindComboString(from, m_fromName);
    // Unknown names fall back to the first row for From and row n - 1 for To. With no rows,
    // m_toIndex becomes -1.
    m_fromIndex = at >= 0 ? at : 0;
    at = FindComboString(to, m_toName);
    m_toIndex = at >= 0 ? at : n - 1;
    // Runs after the lists are filled and the indices chosen, so the index fields refer to entries
    // that already exist.
    Dialog::OnInitDialog();
    // Style and colour have no Exchange pair, so they are pushed directly after the base
    // initialisation.
    SetSelection(kStyle, m_style);
    SetColour(kColour, m_colour);
    // With End Event on and a waveform that has edges, End shows the edge count instead of the
    // stored text.
    if (m_waveform && m_waveform->edges && m_endEvent) SetText(kEnd, FormatInt(ListCount(m_waveform->edges)));
    Enable(kEnd, m_endEvent == 0);
    // Applies the enable rules to the initial check states. m_noAllEdges then greys out the
    // all-edges box but keeps its check.
    OnApplyAllClick();
    if (m_noAllEdges) Enable(kAllEdges, false);
}

void CGridPropDlg::OnApplyAllClick() {
    using namespace grid_dlg;
    if (IsChecked(kAllEdges)) {
        Enable(kStart, false);
        Enable(kEnd, false);
        Enable(kEndEvent, false);
    } else {
        Enable(kStart, true);
        Enable(kEndEvent, true);
        OnEndEventClick();
    }
}

void CGridPropDlg::OnEndEventClick() { Enable(grid_dlg::kEnd, !IsChecked(grid_dlg::kEndEvent)); }

void CGridPropDlg::OnOK() {
    using namespace grid_dlg;
    UpdateData(true);
    // A failed width check returns before any field is read, and the dialog stays open.
    if (!ValidateNonZeroInt(m_widthText, "Width")) return;
    m_style = Selection(kStyle);
    m_colour = State(kColour).colour;
    // The selected rows are kept as names; OpenGridPropDlg stores names, not indices.
    m_fromName = Text(kFrom);
    m_toName = Text(kTo);
    EndDialog(kIdOk);
}

bool OpenGridPropDlg(const DiagramContent& doc, const Waveform* waveform, GridBlock& grid, bool noAllEdges) {
    CGridPropDlg dlg(doc);
    dlg.m_waveform = waveform;
    dlg.m_fromName = grid.from;
    dlg.m_toName = grid.to;
    dlg.m_style = grid.style;
    // Bit 16 means rising and bit 1 means falling. The write-back rebuilds edges from these two
    // checks only, so any other bits are dropped.
    dlg.m_rising = (grid.edges & 16) ? 1 : 0;
    dlg.m_falling = (grid.edges & 1) ? 1 : 0;
    dlg.m_colour = grid.colour;
    dlg.m_startText = grid.start;
    dlg.m_endText = grid.end;
    dlg.m_endEvent = grid.endEvent;
    dlg.m_allEdges = grid.allEdges;
    dlg.m_widthText = FormatInt(grid.width);
    dlg.m_noAllEdges = noAllEdges ? 1 : 0;
    // Any result other than kIdOk leaves the grid untouched.
    if (dlg.DoModal() != kIdOk) return false;
    grid.endEvent = dlg.m_endEvent;
    grid.allEdges = dlg.m_allEdges;
    grid.from = Cut(dlg.m_fromName, kNameSize);
    grid.to = Cut(dlg.m_toName, kNameSize);
    grid.style = dlg.m_style;
    grid.edges = (dlg.m_rising ? 16 : 0) + (dlg.m_falling ? 1 : 0);
    grid.colour = dlg.m_colour;
    // Capped at 10 but not raised: "25" stores 10.
    grid.width = std::min(LeadingInt(dlg.m_widthText.c_str()), 10);
    // A start or end whose leading integer is zero, such as "0", is stored as "1".
    grid.start = LeadingInt(dlg.m_startText.c_str()) != 0 ? Cut(dlg.m_startText, kEventNumberSize) : "1";
    grid.end = LeadingInt(dlg.m_endText.c_str()) != 0 ? Cut(dlg.m_endText, kEventNumberSize) : "1";
    return true;
}
