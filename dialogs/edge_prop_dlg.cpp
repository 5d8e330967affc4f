/*
 * Runs the Edge Properties dialog for one edge of a waveform row, identified by m_waveform and
 * m_edgeIndex within m_document. The constructor routes the control notifications. OnInitDialog
 * and LoadEdge fill the fields from the record, ShowEdgeInfo shows the edge's time and
 * uncertainty, and UpdateEnabling sets which fields the row kind allows. Apply and OK first run
 * ValidateFields, which checks the typed text, the edge's place between its neighbours and the
 * bounds against the states, then tries the move inside a reverted commit to see whether the
 * delays still hold.
 */
#include "dialogs/edge_prop_dlg.h"

#include "dialogs/dialog_checks.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/grid_prop_dlg.h"
#include "document/app_services.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/diagram_views.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/live_edge_edits.h"
#include "document/message_times.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/model/name_match.h"
#include "platform/number_format.h"

namespace {
using namespace edge_dlg;
// Ids for the caption statics; only the template uses them, and no other code in this file reads
// or changes them.
constexpr int kSignalCaption = 2001, kTimeCaption = 2002, kEarliestCaption = 2003, kLatestCaption = 2004,
              kGlobalCaption = 2005, kLabelCaption = 2006, kTextCaption = 2007;

const DialogTemplate& EdgeTemplate() {
    // The lambda builds the template once on the first call, so every dialog shares it; the
    // sections lay the controls out in rows, with an empty title for each untitled group.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.resourceId = kEdgePropTemplate;
        d.title = "Edge Properties";
        d.controls = {
            {kSignalCaption, ControlKind::kStatic, "Signal :"},
            {kName, ControlKind::kStatic, ""},
            {kTimeCaption, ControlKind::kStatic, "Time:"},
            {kTime, ControlKind::kEdit, "", 0, ButtonRole::kNone, 10},
            {kTimeUnit, ControlKind::kStatic, "ns"},
            {kEarliestCaption, ControlKind::kStatic, "Earliest"},
            {kEarliest, ControlKind::kEdit, "", 0, ButtonRole::kNone, 10},
            {kEarliestUnit, ControlKind::kStatic, "ns"},
            {kLatestCaption, ControlKind::kStatic, "Latest"},
            {kLatest, ControlKind::kEdit, "", 0, ButtonRole::kNone, 10},
            {kLatestUnit, ControlKind::kStatic, "ns"},
            {kGlobalCaption, ControlKind::kStatic, "Global Uncertainty : "},
            {kGlobal, ControlKind::kStatic, ""},
            {kLocked, ControlKind::kCheck, "Locked"},
            {kArrowHead, ControlKind::kCheck, "Arrow Head"},
            {kLabelCaption, ControlKind::kStatic, "Label"},
            {kLabel, ControlKind::kDropList, "", 0, ButtonRole::kNone, 18},
            {kTextCaption, ControlKind::kStatic, "Text/Value"},
            {kLabelEdit, ControlKind::kEdit, "", kCtlDisabled, ButtonRole::kNone, 12},
            {kShowGrid, ControlKind::kCheck, "Show Grid"},
            {kGridButton, ControlKind::kButton, "Grid ..."},
            {kPrevious, ControlKind::kButton, "Previous"},
            {kNext, ControlKind::kButton, "Next"},
            {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
            {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel},
            {kApply, ControlKind::kButton, "Apply", 0, ButtonRole::kApply},
            {kHelp, ControlKind::kButton, "Help", 0, ButtonRole::kHelp},
        };
        d.sections = {
            {"", 0, {{kSignalCaption, kName}, {kTimeCaption, kTime, kTimeUnit}}},
            {"Uncertainty", 0,
             {{kEarliestCaption, kEarliest, kEarliestUnit},
              {kLatestCaption, kLatest, kLatestUnit},
              {kGlobalCaption, kGlobal}}},
            {"", 0, {{kLocked, kArrowHead}}},
            {"Label", 0, {{kLabelCaption, kLabel}, {kTextCaption, kLabelEdit}}},
            {"", 0, {{kShowGrid, kGridButton}, {kPrevious, kNext}}},
        };
        return d;
    }();
    return t;
}

// A bound whose FoldedName form contains "default" skips the numeric uncertainty check in
// ValidateFields.
bool IsDefault(const std::string& text) { return FoldedName(text).find("default") != std::string::npos; }
}  // namespace

CEdgePropDlg::CEdgePropDlg() : Dialog(EdgeTemplate()) {
    // Typing a bound refreshes the shown uncertainty; the time typed stays as it is.
    Route(kEarliest, Notification::kChanged, [this] { ShowEdgeInfo(false); });
    Route(kLatest, Notification::kChanged, [this] { ShowEdgeInfo(false); });
    // Passing 0 as the caption id keeps the "Text/Value" caption, and the empty keptFor list
    // clears the text whenever the label type changes.
    Route(kLabel, Notification::kSelChange, [this] {
        UpdateLabelTextField(*this, kLabelEdit, 0, m_labelTypes.LabelTypeAt(Selection(kLabel)),
                             {kLabelValue, kLabelText}, {});
    });
    Route(kNext, Notification::kClicked, [this] { Step(true); });
    Route(kPrevious, Notification::kClicked, [this] { Step(false); });
    // Apply writes the changes only after validation and leaves the dialog open; a failed check
    // has already shown its message.
    Route(kApply, Notification::kClicked, [this] {
        if (ValidateFields()) ApplyChanges();
    });
    Route(kHelp, Notification::kClicked, [] { App().ShowHelpTopic(1029); });
    Route(kShowGrid, Notification::kClicked, [this] { OnShowGridClick(); });
    Route(kGridButton, Notification::kClicked, [this] { EditRowGrid(); });
}

// ValidateFields reads the typed texts into these members through UpdateData(true), and LoadEdge
// shows the refilled members through UpdateData(false), so each control must stay paired with its
// member here.
void CEdgePropDlg::Exchange(DataExchange& dx) {
    dx.Check(kLocked, m_locked);
    dx.ListIndex(kLabel, m_labelIndex);
    dx.Text(kEarliest, m_earliestText);
    dx.Text(kLatest, m_latestText);
    dx.Text(kTime, m_timeText);
    dx.Text(kLabelEdit, m_labelText);
    dx.Check(kShowGrid, m_showGrid);
    dx.Check(kArrowHead, m_arrowHead);
}

// Returns at once without a waveform or document. With showTime, the stored time goes into
// m_timeText, m_shownTime and the field, and m_initialTime keeps it in whole shown units; without
// showTime, the typed time is left alone. The uncertainty line is built from GetEdgeUncertainty on
// the record: bounds of 0.2 and 0.3 show as their sum followed by "(0.2+0.3)", as the diagram's
// number format writes them.
void CEdgePropDlg::ShowEdgeInfo(bool showTime) {
    if (!m_waveform || !m_document) return;
    const DiagramContent& doc = ContentOf(*m_document);
    if (showTime) {
        const double time = GetEdgeTime(m_waveform, m_edgeIndex);
        m_initialTime = WholeDisplayUnits(doc, time);
        m_timeText = m_shownTime = FormatDisplayTime(doc, time);
        SetText(kTime, m_timeText);
    }
    const Edge* e = FindEdgeByIndex(m_waveform, m_edgeIndex);
    // The transition kind at m_edgeIndex - 1 chooses between the rising and falling bound pairs.
    bool rising = GetEdgeTransitionKind(m_waveform, m_edgeIndex - 1) == kTransitionRising;
    double earliest = GetEdgeUncertainty(m_waveform, e, rising ? kRisingMin : kFallingMin, 0) / doc.ShownUnitFactor();
    double latest = GetEdgeUncertainty(m_waveform, e, rising ? kRisingMax : kFallingMax, 0) / doc.ShownUnitFactor();
    const NumberFormat format = doc.m_numberFormat;
    SetText(kGlobal, FormatNumber(earliest + latest, format) + " (" + FormatNumber(earliest, format) + "+" +
                         FormatNumber(latest, format) + ")");
}

void CEdgePropDlg::OnInitDialog() {
    FillLabelCombo(*this, kLabel, m_labelTypes, m_labelIndex);
    Dialog::OnInitDialog();
    if (m_document)
        for (int id : {kEarliestUnit, kLatestUnit, kTimeUnit}) SetText(id, DisplayUnitLabel(ContentOf(*m_document)));
    SetText(kName, m_waveform ? m_waveform->name : "");
    ShowEdgeInfo(true);
    // The sum of the opening bound texts as LeadingDouble reads them; for example, "0.5" and "1"
    // give 1.5.
    m_initialUncertaintySum = LeadingDouble(m_earliestText.c_str()) + LeadingDouble(m_latestText.c_str());
    UpdateEnabling();
}

// A bit row disables the label, text, lock, arrow head and grid check. A clock row disables both
// bounds, the time, the lock and the label. A given band disables the bounds. Otherwise the time
// is editable only while the edge is unlocked.
void CEdgePropDlg::UpdateEnabling() {
    // A bit row holds its bus's records: every field but the edge's time is the bus's.
    const bool bitRow = m_waveform && m_waveform->bitRow;
    int code = m_labelTypes.LabelTypeAt(m_labelIndex);
    Enable(kLabelEdit, !bitRow && (code == kLabelValue || code == kLabelText));
    EnableAll(*this, {kLabel, kLocked, kArrowHead, kShowGrid}, !bitRow);
    SListNode* node = m_waveform ? FindEdgeNodeByIndex(m_waveform, m_edgeIndex) : nullptr;
    Enable(kPrevious, node && GetPreviousEdgeNode(m_waveform, node));
    Enable(kNext, node && node->next);
    const bool clock = m_waveform && m_waveform->kind == kKindClock;
    Enable(kEarliest, !clock && !m_bandGiven);
    Enable(kLatest, !clock && !m_bandGiven);
    // For a clock this runs after the bit-row EnableAll, so the lock and label stay disabled even
    // where that call enabled them.
    if (clock)
        EnableAll(*this, {kTime, kLocked, kLabel}, false);
    else
        Enable(kTime, m_locked == 0);
    Enable(kGridButton, m_showGrid != 0);
}

void CEdgePropDlg::Step(bool next) {
    if (!m_waveform) return;
    SListNode* current = FindEdgeNodeByIndex(m_waveform, m_edgeIndex);
    SListNode* node = !current ? nullptr : next ? current->next : GetPreviousEdgeNode(m_waveform, current);
    // At the first or last edge there is no neighbour and nothing changes, so the current edge
    // stays loaded.
    if (!node) return;
    m_edgeNode = node;
    // m_edgeIndex is taken from the neighbour's own record, which FindEdgeByIndex looks up
    // afterwards.
    m_edgeIndex = static_cast<const Edge*>(node->item)->index;
    LoadEdge();
    if (m_document) ViewsOf(*m_document).SelectWaveformInViews(m_waveform, false, false);
}

// Shows the record now edited as a fresh opening would: every field from the record, so that
// nothing typed for the edge left behind is written onto this one.
void CEdgePropDlg::LoadEdge() {
    if (!m_document) return;
    // The row's grid is the row's: what was made of it here stays for the next edge.
    const int gridShown = m_rowGridShown;
    const GridBlock grid = m_rowGrid;
    // FillEdgePropDlg refills this dialog's members from the record, so the row grid saved above
    // is put back right after it.
    FillEdgePropDlg(*m_document, m_waveform, m_edgeIndex, *this);
    m_rowGridShown = gridShown;
    m_rowGrid = grid;
    // UpdateData(false) shows the refilled members; ShowEdgeInfo(true) then replaces the time
    // field with the stored time, and the uncertainty sum and the enabling are recomputed as
    // OnInitDialog does.
    UpdateData(false);
    ShowEdgeInfo(true);
    m_initialUncertaintySum = LeadingDouble(m_earliestText.c_str()) + LeadingDouble(m_latestText.c_str());
    UpdateEnabling();
}

void CEdgePropDlg::OnShowGridClick() {
    m_showGrid = IsChecked(kShowGrid) ? 1 : 0;
    Enable(kGridButton, m_showGrid != 0);
    // Only the first switch-on for a row whose grid is not yet shown opens the grid dialog,
    // starting it on all edges; later toggles just enable or disable the Grid button and keep
    // m_rowGrid.
    if (m_showGrid && m_waveform && !m_rowGridShown) {
        m_rowGridShown = 1;
        m_rowGrid.allEdges = 1;
        EditRowGrid();
    }
}

// The row's own grid (it belongs to the row, not to this edge), applied with the edge on OK.
void CEdgePropDlg::EditRowGrid() {
    if (!m_waveform || !m_document) return;
    OpenGridPropDlg(ContentOf(*m_document), m_waveform, m_rowGrid, true);
}

bool CEdgePropDlg::ValidateFields() {
    UpdateData(true);
    // What the user left as it was shown is the stored value, which these checks do not judge
    // again: a time or bound that is no whole number would otherwise be refused or moved.
    const bool timeKept = TimeKept(), earliestKept = EarliestKept(), latestKept = LatestKept();
    // The latest bound is checked first, then the earliest, then the time, so when several fields
    // are bad the latest bound's message comes first.
    if (!latestKept && !IsDefault(m_latestText) && !ValidateNonNegativeNumber(m_latestText, "Uncertainty")) return false;
    if (!earliestKept && !IsDefault(m_earliestText) && !ValidateNonNegativeNumber(m_earliestText, "Uncertainty"))
        return false;
    if (!timeKept && !ValidateWholeUnits(m_timeText, "Time", m_document ? DisplayUnitLabel(ContentOf(*m_document)) : "ns"))
        return false;
    if (!m_waveform || !m_document) return true;
    const DiagramContent& doc = ContentOf(*m_document);
    const std::int32_t unit = doc.m_diagramSettings.shownUnit;
    const char* row = m_waveform->name;
    const int t = LeadingInt(m_timeText.c_str());
    const Edge* own = FindEdgeByIndex(m_waveform, m_edgeIndex);
    const Edge* previous = FindEdgeByIndex(m_waveform, m_edgeIndex - 2);
    const double previousTime = GetEdgeTime(m_waveform, m_edgeIndex - 2);
    // Edges sit two indices apart, so m_edgeIndex - 2 and m_edgeIndex + 2 are the neighbours; with
    // no previous edge the lower limit is 0.
    const int p = previous ? WholeDisplayUnits(doc, previousTime) : 0;
    // The refusals name the time typed and the edge in its way, and say what would pass.
    auto units = [&doc](double value) { return FormatShown(value, NumberFormat{0}) + " " + DisplayUnitLabel(doc); };
    // The time must satisfy p <= t < n: with the previous edge at 10 and the next at 20 shown
    // units, 10 to 19 pass and 20 is too big.
    if (!timeKept && t < p) {
        ShowRefusal("Time Value too small",
                    StringPrintf("%s would put the edge before the previous edge of %s, at %s: type %s or more.",
                                 units(t).c_str(), row, ReadableTime(previousTime, unit).c_str(), units(p).c_str()));
        return false;
    }
    const double nextTime = GetEdgeTime(m_waveform, m_edgeIndex + 2);
    const int n = WholeDisplayUnits(doc, nextTime);
    // When no record lies at m_edgeIndex + 2, the refusal names the end of the row's last state
    // instead of a next edge.
    if (!timeKept && t >= n) {
        const std::string next = FindEdgeByIndex(m_waveform, m_edgeIndex + 2)
                                     ? StringPrintf("the next edge of %s", row)
                                     : StringPrintf("the end of the last state of %s", row);
        ShowRefusal("Time Value too big", StringPrintf("%s would put the edge on or past %s, at %s: type less than %s.",
                                                       units(t).c_str(), next.c_str(),
                                                       ReadableTime(nextTime, unit).c_str(), units(n).c_str()));
        return false;
    }
    // A bound must leave a display unit of its state free.
    auto boundFits = [&](const std::string& text, const Edge* state, const char* which, const char* where) {
        // The bound must stay below the state's length in whole units minus one: for a 5 ns state
        // the room is 4, so 3.5 passes and 4 is refused.
        const int room = WholeDisplayUnits(doc, state->duration) - 1;
        if (room > LeadingDouble(text.c_str())) return true;
        ShowRefusal("Uncertainty too Big",
                    StringPrintf("The %s uncertainty %s does not fit the state %s the edge of %s (%s): type less "
                                 "than %s.",
                                 which, units(LeadingDouble(text.c_str())).c_str(), where, row,
                                 ReadableTime(state->duration, unit).c_str(), units(room).c_str()));
        return false;
    };
    // The latest bound is measured against this edge's own state, and the earliest against the
    // previous record's state.
    if (!latestKept && own && !boundFits(m_latestText, own, "latest", "after")) return false;
    if (!earliestKept && previous && !boundFits(m_earliestText, previous, "earliest", "before")) return false;
    // With all three fields unchanged nothing moved, so the delay trial is skipped.
    if (timeKept && earliestKept && latestKept) return true;
    return CheckDelaysOnEdge(t);
}

// The first delay that starts or ends on this edge must still apply with the edge at the typed
// time and bounds, and every delay must settle after the move as the edit propagates them; the
// records are tried through a commit that puts them back exactly.
bool CEdgePropDlg::CheckDelaysOnEdge(int time) {
    CTimingDoc& doc = *m_document;
    Edge* own = FindEdgeByIndex(m_waveform, m_edgeIndex);
    if (!own) return true;
    const double unit = ContentOf(doc).ShownUnitFactor();
    // A time or bound left as shown stays where it is stored.
    const double shift = TimeKept() ? 0.0 : time * unit - GetEdgeTime(m_waveform, m_edgeIndex);
    const double earliest = TypedEdgeBound(doc, m_earliestText, EarliestKept(), own->minUncertainty);
    const double latest = TypedEdgeBound(doc, m_latestText, LatestKept(), own->maxUncertainty);
    // Reverted however the check ends (an exception reverts it as the commit goes).
    Commit trial(doc);
    // The shift and bounds are written into the trial so that the delay checks below see the edge
    // where the user typed it.
    trial.Open();
    ShiftEdgeTime(trial, m_waveform, FindEdgeNodeByIndex(m_waveform, m_edgeIndex), shift);
    SetEdgeUncertainty(trial, m_waveform, own, earliest, latest);
    // The row's relationships, from the delay index, in list order.
    for (Relationship* r : DelaysOf(doc).RelationshipsOnRow(m_waveform->name)) {
        if (r->relKind != kRelDelay) continue;  // only delays tie the edge
        // Relationship edge numbers are compared with m_edgeIndex - 1, the same index ShowEdgeInfo
        // uses for the transition kind.
        const bool starts = SameName(r->startRow, m_waveform->name) && r->startEdge == m_edgeIndex - 1;
        const bool ends = SameName(r->endRow, m_waveform->name) && r->endEdge == m_edgeIndex - 1;
        if (!starts && !ends) continue;
        if (!DelaysOf(doc).CheckDelayApplies(r, starts ? 1 : 0, 1)) return false;
        // Once the first matching delay passes, the loop stops, so later delays on this edge are
        // not tested here.
        break;
    }
    // A change to the bounds alone leaves the edge positions as they are, so settling is needed
    // only for a nonzero shift.
    if (shift == 0.0) return true;
    // SettleDelaysInto returns the first delay that cannot settle, and its name fills
    // kOffendingDelayFormat; the trial is reverted before the message shows.
    if (const Relationship* unsettled = DelaysOf(doc).SettleDelaysInto(trial, m_waveform, m_edgeIndex - 1, true)) {
        trial.Revert();
        ShowCheckMessage(StringPrintf(kOffendingDelayFormat, unsettled->name).c_str());
        return false;
    }
    return true;
}

void CEdgePropDlg::OnOK() {
    // On a failed check the dialog stays open with what the user typed; it closes with OK only
    // after every check passes.
    if (ValidateFields()) EndDialog(kIdOk);
}
