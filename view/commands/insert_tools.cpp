// The Add, Insert and State commands of the view, and the last steps of the insertion tools:
// each asks for the new object's properties in its dialog, prefilled with defaults, and adds the
// object as one recorded action. A cancelled dialog or a refusal leaves the tool active, so that
// the user can click elsewhere or press Escape.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/app_services.h"
#include "document/delay_propagation.h"
#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/dialog_runner.h"
#include "document/drivers/driver_parts.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/row_heights.h"
#include "document/model/unique_names.h"
#include "document/object_copies.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "view/commands/add_commands.h"
#include "view/commands/tool_commands.h"
#include "view/interaction/insertion_tool.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {

constexpr const char* kErrorFound = "Error found";
// Shown when a flag's second click lands on a row the height test below rejects.
constexpr const char* kFlagEndAbove = "A flag ends on the row where it starts or on a row below";

// Runs a new object's dialog; apply (the dialog's Apply button and OK) commits it. True on OK.
template <class Fields, class Commit>
bool RunInsertDialog(CTimingDoc& doc, DialogRunner::Made<Fields>& made, Commit commit) {
    // The same commit runs from inside the dialog and once more after OK. The result is true only
    // when the dialog ended with OK and that last commit returned true.
    Fields& f = *made.fields;
    const int result = Dialogs().Run(*made.dialog, [&] { return commit(f); });
    // Views are repainted whatever the result, since a commit from inside the dialog may already
    // have changed the document.
    ViewsOf(doc).InvalidateAllViews();
    return result == kDialogOk && commit(f);
}

// The transition an edge hover names: the first link's index + 1, or -1 when there is none.
int TransitionOf(const HitResult& hit) { return hit.edge ? hit.edge->index + 1 : -1; }

}  // namespace

// ---- commands ----

void ViewInteraction::EnterTool(ToolMode mode, RelationTool relation, int shape) {
    // The selection, marks and hover are dropped before the switch, so nothing from the previous
    // mode stays highlighted.
    m_ctx.view.Selection().ClearSelection();
    m_ctx.marks.Clear();
    HoverOff(0);
    SetTool(mode, relation, shape);
    // Only the annotation tool starts with buttonDown set; every other tool starts with it clear.
    m_ctx.buttonDown = mode == ToolInsertAnnotation;
    m_ctx.host.RepaintFeedback();
}

int ViewInteraction::ActiveToolCommand() const {
    // Both steps of a two-click tool (its start and end modes) map to the same command. Modes
    // without a tool command give 0, which matches no id.
    switch (m_ctx.mode) {
        case ToolStateHigh: return tool_cmd::kStateHigh;
        case ToolStateLow: return tool_cmd::kStateLow;
        case ToolStateHighZ: return tool_cmd::kStateHighZ;
        case ToolStateValid: return tool_cmd::kStateValid;
        case ToolStateInvalid: return tool_cmd::kStateInvalid;
        case ToolInsertPulse: return tool_cmd::kInsertPulse;
        case ToolRelationStart:
        case ToolRelationEnd:
            // Delay is the fallback for any relation tool other than Measure and Relationship.
            return m_ctx.relationTool == RelationTool::Measure        ? tool_cmd::kInsertMeasure
                   : m_ctx.relationTool == RelationTool::Relationship ? tool_cmd::kInsertRelationship
                                                                  : tool_cmd::kInsertDelay;
        case ToolInsertAnnotation: return tool_cmd::kInsertAnnotation;
        case ToolInsertTimeBreak: return tool_cmd::kInsertTimeBreak;
        case ToolSampleEventStart:
        case ToolSampleEventEnd: return tool_cmd::kInsertSampleEvent;
        case ToolFlagEventStart:
        case ToolFlagEventEnd: return tool_cmd::kInsertFlagEvent;
        case ToolInsertContactBounce: return tool_cmd::kInsertContactBounce;
        case ToolInsertClockCycles: return tool_cmd::kInsertClockCycles;
        case ToolDrawingStart:
        case ToolDrawingEnd:
            // Any shape other than brace or box, the arrow included, reports the line command.
            return m_ctx.drawingShape == kDrawBrace ? tool_cmd::kDrawBrace
                   : m_ctx.drawingShape == kDrawBox ? tool_cmd::kDrawBox
                                                : tool_cmd::kDrawLine;
        default: return 0;
    }
}

bool ViewInteraction::OnToolCommand(int id) {
    // The relation kind and shape default to Delay and 0 for tools that do not use them.
    auto enter = [&](ToolMode mode, RelationTool relation = RelationTool::Delay, int shape = 0) {
        EnterTool(mode, relation, shape);
    };
    // Add commands act on the document at once. Every other command here only switches the tool
    // through EnterTool.
    switch (id) {
        case tool_cmd::kAddSignal: AddSignal(m_ctx.doc); return true;
        case tool_cmd::kAddClock: AddClock(m_ctx.doc); return true;
        case tool_cmd::kAddBus: AddBus(m_ctx.doc); return true;
        case tool_cmd::kAddCustomRuler: AddCustomRuler(m_ctx.doc); return true;
        case tool_cmd::kAddWaveformSeparator: AddWaveformSeparator(m_ctx.doc); return true;
        case tool_cmd::kStateHigh: enter(ToolStateHigh); return true;
        case tool_cmd::kStateLow: enter(ToolStateLow); return true;
        case tool_cmd::kStateHighZ: enter(ToolStateHighZ); return true;
        case tool_cmd::kStateValid: enter(ToolStateValid); return true;
        case tool_cmd::kStateInvalid: enter(ToolStateInvalid); return true;
        case tool_cmd::kInsertPulse: enter(ToolInsertPulse); return true;
        case tool_cmd::kInsertDelay: enter(ToolRelationStart, RelationTool::Delay); return true;
        case tool_cmd::kInsertMeasure: enter(ToolRelationStart, RelationTool::Measure); return true;
        case tool_cmd::kInsertRelationship: enter(ToolRelationStart, RelationTool::Relationship); return true;
        case tool_cmd::kInsertAnnotation: enter(ToolInsertAnnotation); return true;
        case tool_cmd::kInsertTimeBreak: enter(ToolInsertTimeBreak); return true;
        case tool_cmd::kInsertSampleEvent: enter(ToolSampleEventStart); return true;
        case tool_cmd::kInsertFlagEvent: enter(ToolFlagEventStart); return true;
        case tool_cmd::kInsertContactBounce: enter(ToolInsertContactBounce); return true;
        case tool_cmd::kInsertClockCycles: enter(ToolInsertClockCycles); return true;
        case tool_cmd::kDrawLine: enter(ToolDrawingStart, RelationTool::Delay, kDrawArrow); return true;
        case tool_cmd::kDrawBrace: enter(ToolDrawingStart, RelationTool::Delay, kDrawBrace); return true;
        case tool_cmd::kDrawBox: enter(ToolDrawingStart, RelationTool::Delay, kDrawBox); return true;
        default: return false;
    }
}

bool ViewInteraction::OnUpdateToolCommand(int id, CommandState& state) const {
    std::int32_t clocks = 0, signals = 0, buses = 0;
    // The rows are counted once per call. Their sum is the row count the Insert commands below
    // need.
    m_ctx.content.CountWaveformKinds(&clocks, &signals, &buses);
    const int rows = clocks + signals + buses;
    const bool pointer = m_ctx.mode == ToolPointer;
    // The button of the tool that is on shows pressed, through its second step too.
    state.checked = id == ActiveToolCommand();
    switch (id) {
        case tool_cmd::kStateHigh:
        case tool_cmd::kStateLow:
        case tool_cmd::kStateHighZ:
        case tool_cmd::kStateValid:
        case tool_cmd::kStateInvalid: {
            // State tools stay enabled while another state tool is on, so one can be swapped for
            // another. This relies on the state modes lying between ToolStateLow and
            // ToolStateInvalid in the enum.
            const bool modeOk = pointer || m_ctx.mode == ToolEdgePressed || (m_ctx.mode >= ToolStateLow && m_ctx.mode <= ToolStateInvalid);
            bool edges = false;
            for (void* item : SItems<void>(m_ctx.content.m_waveforms)) {
                const int kind = KindOf(item);
                // At least one signal or bus must have a first edge record. Clocks do not count.
                if ((kind == kKindSignal || kind == kKindBus) && SFirst(static_cast<Waveform*>(item)->edges)) edges = true;
            }
            state.enabled = modeOk && edges;
            return true;
        }
        case tool_cmd::kInsertPulse:
        // Pulse and Clock Cycles need a signal or a bus. A diagram with clocks only greys them.
        case tool_cmd::kInsertClockCycles: state.enabled = pointer && signals + buses > 0; return true;
        case tool_cmd::kAddSignal:
        case tool_cmd::kAddClock:
        case tool_cmd::kAddBus:
        case tool_cmd::kAddWaveformSeparator:
        case tool_cmd::kDrawLine:
        case tool_cmd::kDrawBrace:
        case tool_cmd::kDrawBox: state.enabled = pointer || m_ctx.mode == ToolEdgePressed; return true;
        case tool_cmd::kAddCustomRuler: state.enabled = pointer; return true;
        case tool_cmd::kInsertAnnotation:
        case tool_cmd::kInsertTimeBreak:
        // Example: a diagram with one clock and nothing else allows Annotation, Time Break and
        // Relationship, but greys Delay, Flag Event, Sample Event and Measure, which need two
        // rows.
        case tool_cmd::kInsertRelationship: state.enabled = pointer && rows >= 1; return true;
        case tool_cmd::kInsertDelay:
        case tool_cmd::kInsertFlagEvent:
        case tool_cmd::kInsertSampleEvent:
        case tool_cmd::kInsertMeasure: state.enabled = pointer && rows >= 2; return true;
        // Contact Bounce needs a signal; buses and clocks do not count.
        case tool_cmd::kInsertContactBounce: state.enabled = pointer && signals >= 1; return true;
        // The way back from any tool.
        case view_cmd::kPointer:
            // Pointer is always enabled and shows checked only in pointer mode, overriding the
            // check set above.
            state.enabled = true;
            state.checked = pointer;
            return true;
        default: return false;
    }
}

// ---- the last steps of the tools ----

void InsertionTool::ToPointerAfterInsert() {
    // Ends a finished insertion: button released, pointer mode, arrow cursor.
    m_ctx.buttonDown = false;
    m_ctx.SetMode(ToolPointer);
    m_ctx.SetCursorIfChanged(kCursorArrow);
}

void InsertionTool::CreateRelationFromTool() {
    // The end must be a hovered edge. m_firstRow and m_firstTransition hold the start that the
    // dialog below receives as its start row and edge.
    Waveform* endRow = m_ctx.hover.Wave();
    if (!endRow || m_ctx.hover.kind != kHoverEdge) return;
    // The start row is looked up again by its stored name.
    Waveform* startRow = RowNamed(m_ctx.content, m_firstRow.c_str());
    // Transitions are compared through TransitionOf. Example: a hover whose link has index 4 gives
    // 5, and a hover with no link gives -1.
    if (startRow == endRow && TransitionOf(m_ctx.hover) == m_firstTransition) {
        // The tool waits for another click, as after any other end it cannot take.
        const std::string why = std::string("A ") + RelationNoun(m_ctx.relationTool) +
                                " ends at another edge than the one it starts from";
        m_ctx.ShowRefusal(why.c_str(), endRow);
        return;
    }
    // If the dialog cannot be made, the click is ignored and the tool keeps its state.
    auto made = Dialogs().Make<DelayPropFields>(kDelayPropTemplate);
    if (!made) return;
    // From here the rubber band is gone. Every refusal below sets buttonDown again, so the tool
    // waits for another end.
    m_ctx.buttonDown = false;
    m_band.Erase();
    const SettingsRecord& s = App().Settings();
    DelayPropFields& f = *made.fields;
    f.m_document = &m_ctx.doc;
    f.m_kind = m_ctx.relationTool == RelationTool::Relationship ? kDelayDialogConstraint
               : m_ctx.relationTool == RelationTool::Measure    ? kDelayDialogMeasure
                                                            : kDelayDialogDelay;
    // -1 means no type has been chosen yet. After OK, 0, 1 or 2 selects hold, setup or constraint
    // below.
    f.m_typeIndex = -1;
    f.m_labelTypes = RelationshipLabelChoices(f.m_kind);
    int label = 0;
    if (f.m_kind == kDelayDialogConstraint) {
        f.m_caption = "RelationShip Properties";
        f.m_font = s.ConstraintFont, f.m_colour = s.ConstraintColor, label = s.DefaultLabelConstraint;
    } else if (f.m_kind == kDelayDialogMeasure) {
        f.m_caption = "Measure Properties";
        f.m_font = s.MeasureFont, f.m_colour = s.MeasureColor, label = s.DefaultLabelMeasure;
    } else {
        f.m_caption = "Delay Properties";
        f.m_font = s.DelayFont, f.m_colour = s.DelayColor, label = s.DefaultLabelDelay;
    }
    // The default label type from the settings becomes an index into this dialog's label choices.
    f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(label);
    f.m_defaultPosition = 1;
    f.m_fromBound = f.m_toBound = 1;
    f.m_hidden = 0;
    f.m_value.clear();
    f.m_name.clear();
    f.m_labelPosition = 0;
    f.m_subscript = 0;
    f.m_arrowHead = 0;
    f.m_style = 0;
    f.m_relationship = nullptr;
    f.m_startWaveform = startRow;
    f.m_startEdge = m_firstTransition;
    f.m_endWaveform = endRow;
    f.m_endEdge = TransitionOf(m_ctx.hover);
    // The end row's name is copied before the dialog, and the end row is found again by that name
    // after it.
    const std::string endName = endRow->name;
    const int result = Dialogs().Run(*made.dialog);
    ViewsOf(m_ctx.doc).InvalidateAllViews();
    if (result != kDialogOk) {
        m_ctx.buttonDown = true;
        return;
    }
    Relationship* r = NewRelationship();
    if (!r) throw -3;
    // The constraint family's kind is the one the dialog chose: hold, setup or constraint.
    static constexpr std::int32_t kFamily[] = {kRelHold, kRelSetup, kRelConstraint};
    // Example: a constraint dialog with type index 1 gives kRelSetup. Any index outside 0 to 2,
    // such as -1 when none was chosen, gives kRelConstraint.
    r->relKind = f.m_kind == kDelayDialogMeasure ? kRelMeasure
                 : f.m_kind == kDelayDialogDelay ? kRelDelay
                                                 : kFamily[f.m_typeIndex >= 0 && f.m_typeIndex <= 2 ? f.m_typeIndex : 2];
    char name[kNameSize] = "";
    // With no name typed, a unique name is made from the relationship's kind. A typed name is made
    // unique among the diagram's relationships.
    if (f.m_name.empty())
        MakeUniqueName(kUniqueKindRelationship + r->relKind, name, m_ctx.content.m_relationships);
    else
        CopyName(name, MakeUniqueRelationshipName(f.m_name.c_str(), m_ctx.content.m_relationships, nullptr));
    CopyName(r->name, name);
    // The ends are set first, because the empty-value case below reads r->valueExpr after this
    // call.
    SetRelationshipEnds(m_ctx.doc, r, m_firstRow.c_str(), m_firstTransition, endName.c_str(), f.m_endEdge);
    // Left empty, the value is the distance the two edges have now.
    if (f.m_value.empty() && r->valueExpr) f.m_value = r->valueExpr;
    Parameter* valueParameter = nullptr;
    try {
        // If applying the dialog throws, the new relationship is freed and the exception passes
        // on, so nothing half-made is left behind.
        ApplyDelayPropDlg(m_ctx.doc, r, f, &valueParameter);
    } catch (...) {
        FreeRelationship(r);
        throw;
    }
    const Waveform* end = RowNamed(m_ctx.content, endName.c_str());
    // A delay may not end on a clock. This is checked after the dialog, against the end row found
    // again by name.
    if (r->relKind == kRelDelay && end && end->kind == kKindClock) {
        ShowMessage("End Delay point cannot be a Clock", kErrorFound, kMsgOk | kMsgIconError);
        // The parameter made of the value never reached the diagram.
        if (valueParameter) FreeParameter(valueParameter);
        FreeRelationship(r);
        m_ctx.buttonDown = true;
        return;
    }
    if (!m_ctx.edits.InsertRelationship(r, valueParameter)) {
        m_ctx.buttonDown = true;  // refused, with its message: the tool waits for another end
        return;
    }
    ToPointerAfterInsert();
}

void InsertionTool::PlaceSampleEvent(double t) {
    // The end is the hovered row. The start is the first click's row and transition, and t is the
    // end time.
    Waveform* endRow = m_ctx.hover.Wave();
    if (!endRow) return;
    auto made = Dialogs().Make<SampleEventPropFields>(kSampleEventPropTemplate);
    if (!made) return;
    m_ctx.buttonDown = false;
    m_band.Erase();
    const SettingsRecord& s = App().Settings();
    SampleEventPropFields& f = *made.fields;
    f.m_document = &m_ctx.doc;
    f.m_labelTypes = EventLabelChoices();
    f.m_defaultPosition = 1;
    f.m_endTime = f.m_filledEndTime = t;
    f.m_endText = WholeUnits(m_ctx.content, t);
    f.m_font = s.SampleEventFont;
    f.m_colour = s.SampleEventColor;
    f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(s.DefaultLabelSampleEvent);
    f.m_arrowHead = 0;
    f.m_sampleEvent = nullptr;
    f.m_hidden = 0;
    // Offsets and box limits start as the text 0, and their shown forms start empty.
    f.m_startOffset = f.m_boxMin = f.m_boxMax = "0";
    f.m_shownOffset = f.m_shownBoxMin = f.m_shownBoxMax = "";
    f.m_comment.clear();
    f.m_triggerName = "Unclocked";
    f.m_boxShape = 0;
    f.m_edgeKind = 2;
    f.m_fixedLane = -1;
    char name[kNameSize] = "";
    // The default name is unique among the diagram's sample events.
    MakeUniqueName(kKindSampleEvent, name, m_ctx.content.m_sampleEvents);
    f.m_name = name;
    f.m_startWaveform = RowNamed(m_ctx.content, m_firstRow.c_str());
    f.m_startEdge = m_firstTransition;
    f.m_endWaveform = endRow;
    // An event added by Apply stays, even when the dialog is then cancelled.
    if (!RunInsertDialog(m_ctx.doc, made, [&](SampleEventPropFields& g) { return CommitSampleEventPropDlg(m_ctx.doc, g); }) &&
        !f.m_sampleEvent) {
        m_ctx.buttonDown = true;
        return;
    }
    ToPointerAfterInsert();
}

void InsertionTool::CreateAnnotationAt(double t, double depth) {
    auto made = Dialogs().Make<AnnotationPropFields>(kAnnotationPropTemplate);
    if (!made) return;
    m_ctx.buttonDown = false;
    const SettingsRecord& s = App().Settings();
    AnnotationPropFields& f = *made.fields;
    f.m_document = &m_ctx.doc;
    f.m_text.clear();
    f.m_mode = 0;
    f.m_target = 0;
    f.m_useDefaultFont = 1;
    f.m_carriedFlag = 1;
    f.m_annotation = nullptr;
    f.m_font = s.AnnotationFont;
    f.m_color = s.AnnotationColor;
    const int result = Dialogs().Run(*made.dialog);
    ViewsOf(m_ctx.doc).InvalidateAllViews();
    if (result != kDialogOk) {
        m_ctx.buttonDown = true;
        return;
    }
    // The annotation is created only after OK. Its position is then set from the click, after the
    // dialog's values are applied.
    Annotation* a = NewAnnotation(m_ctx.content.m_annotations, s.AnnotationFont);
    ApplyAnnotationPropDlg(m_ctx.doc, a, f);
    a->x = t;
    a->y = depth;
    // A non-zero attach mode ties the annotation to the nearest edge before it is added.
    if (a->attachMode != 0) AttachAnnotationToNearestEdge(m_ctx.doc, a, nullptr);
    m_ctx.edits.AddAnnotation(a);
    ToPointerAfterInsert();
}

void InsertionTool::InsertTimeBreakAt(double t) {
    // A break is accepted only for 0.9 < t <= the diagram's end time. Example: t = 0.5 is ignored
    // with no message, and the tool stays on.
    if (t <= 0.9 || t > m_ctx.transform.Doc().EndTime()) return;
    // Two breaks never share a time; a second one at the same time is refused with a message.
    if (m_ctx.content.FindTimeBreakAt(t)) {
        ShowMessage("A break already exists at this position", kErrorFound, kMsgOk | kMsgIconError);
        return;
    }
    m_ctx.edits.InsertTimeBreak(t, m_ctx.content.m_diagramSettings.breakStyle);
    ToPointerAfterInsert();
}

void InsertionTool::PlaceFlagEvent(double anchorTime) {
    Waveform* first = RowNamed(m_ctx.content, m_firstRow.c_str());
    int rowY = 0;
    // The row under the mouse is found from the mouse depth, rounded and negated into the view's
    // logical y.
    void* row = RowAtLogicalY(m_ctx.view, -RoundHalf(m_ctx.mouse.depth), &rowY);
    // Returns silently when the start row is gone or no row is under the mouse. When
    // RefuseEventEndOnBitRow refuses the row, it returns too.
    if (!first || !row || m_ctx.RefuseEventEndOnBitRow(row)) return;
    const int height = GetDefaultWaveformHeight();
    const bool shown = m_ctx.transform.HiddenShown();
    const ListHeader* rows = m_ctx.content.m_waveforms;
    // Both tops use the same hidden-rows setting and default height, so the two values compare.
    if (GetWaveformTop(row, rows, shown, height) > GetWaveformTop(first, rows, shown, height)) {
        // The tool waits for another click; the user is told why this one did nothing.
        m_ctx.ShowRefusal(kFlagEndAbove, row);
        return;
    }
    auto made = Dialogs().Make<FlagEventPropFields>(kFlagEventPropTemplate);
    if (!made) return;
    const SettingsRecord& s = App().Settings();
    FlagEventPropFields& f = *made.fields;
    f.m_document = &m_ctx.doc;
    f.m_labelTypes = EventLabelChoices();
    f.m_time = f.m_baseTime = anchorTime;
    f.m_endText = WholeUnits(m_ctx.content, anchorTime);
    f.m_startOffset = "0";
    f.m_shownOffset.clear();
    f.m_name.clear();
    f.m_comment.clear();
    f.m_hidden = 0;
    f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(s.DefaultLabelFlagEvent);
    f.m_edgeKind = 2;
    f.m_tackHead = 1;
    f.m_defaultPosition = 1;
    f.m_font = s.FlagEventFont;
    f.m_colour = s.FlagEventColor;
    f.m_flagType = s.DefaultFlagType;
    f.m_flagTypeIndex = 0;
    f.m_triggerName = "Unclocked";
    f.m_startWaveform = first;
    // A row that is not a waveform kind makes the flag end on its start row.
    f.m_endWaveform = IsWaveformKind(KindOf(row)) ? static_cast<Waveform*>(row) : first;
    // The button and band are reset only once the dialog exists, so a failed Make leaves the tool
    // as it was.
    m_ctx.buttonDown = false;
    m_band.Erase();
    if (!RunInsertDialog(m_ctx.doc, made, [&](FlagEventPropFields& g) { return CommitFlagEventPropDlg(m_ctx.doc, g); }) &&
        !f.m_flagEvent) {
        m_ctx.buttonDown = true;
        return;
    }
    ToPointerAfterInsert();
}

void InsertionTool::InsertContactBounce() {
    Waveform* w = m_ctx.hover.Wave();
    // Only an edge of an unlocked signal can take a bounce; anything else is ignored without a
    // message.
    if (!w || w->kind != kKindSignal || w->locked || m_ctx.hover.kind != kHoverEdge) return;
    auto made = Dialogs().Make<ContactBouncePropFields>(kContactBouncePropTemplate);
    if (!made) return;
    // The bounce record exists before the dialog and is freed on each path that does not add it.
    // -2 is passed when the hover has no following record.
    Edge* bounce = NewDefaultBounce(m_ctx.doc, m_ctx.hover.next ? m_ctx.hover.next->index : -2);
    ContactBouncePropFields& f = *made.fields;
    FillContactBouncePropDlg(m_ctx.doc, *bounce, f);
    f.m_waveform = w;
    f.m_nextEdge = m_ctx.hover.next;
    const int result = Dialogs().Run(*made.dialog);
    ViewsOf(m_ctx.doc).InvalidateAllViews();
    if (result != kDialogOk) {
        FreeEdge(bounce);
        return;
    }
    ApplyContactBouncePropDlg(m_ctx.doc, bounce, f);
    // Without a following record there is no length to check.
    if (m_ctx.hover.next) {
        const SListNode* after = FindEdgeNodeByIndex(w, m_ctx.hover.index + 1);
        const bool transition = m_ctx.transform.Doc().TransitionKind(
                                    w, m_ctx.hover.edge, after ? static_cast<Edge*>(after->item) : nullptr) != 0;
        // Each peak takes two value units, one less when the edges around it make no transition,
        // plus both uncertainties and one more unit. Example: 3 peaks with a transition, unit 1
        // and uncertainties 0.5 and 0.5 need 6 + 0.5 + 0.5 + 1 = 8, so the next record must last
        // at least 8.
        const int n = transition ? 2 * bounce->peakCount : 2 * bounce->peakCount - 1;
        const double unit = m_ctx.content.ValueUnitFactor();
        const double room = n * unit + bounce->minUncertainty + bounce->maxUncertainty + unit;
        if (room > m_ctx.hover.next->duration) {
            FreeEdge(bounce);
            ShowMessage("Not enough place to position this Contact Bounce", kErrorFound, kMsgOk | kMsgIconError);
            return;
        }
    }
    m_ctx.edits.AddContactBounce(w, bounce);
    ToPointerAfterInsert();
}

void InsertionTool::InsertClockCycles(double offset) {
    Waveform* w = m_ctx.hover.Wave();
    // Only an unlocked non-clock row, hovered at an edge or a state, takes clock cycles.
    if (!w || w->kind == kKindClock || w->locked || (m_ctx.hover.kind != kHoverEdge && m_ctx.hover.kind != kHoverState)) return;
    // -1 when the hover has no record.
    const int index = m_ctx.hover.edge ? m_ctx.hover.edge->index : -1;
    // CheckClockCycleInsertion may refuse before any dialog opens.
    if (!DelaysOf(m_ctx.doc).CheckClockCycleInsertion(w, index)) return;
    auto made = Dialogs().Make<ClockCyclesPropFields>(kClockCyclesPropTemplate);
    if (!made) return;
    // The request starts from the document's defaults, fills the dialog, and is updated from it. A
    // copy is handed to the document, since request is local.
    ClockCyclesRequest request = ClockCyclesDefaults(m_ctx.doc);
    ClockCyclesPropFields& f = *made.fields;
    FillClockCyclesPropDlg(m_ctx.doc, request, f);
    const int result = Dialogs().Run(*made.dialog);
    ViewsOf(m_ctx.doc).InvalidateAllViews();
    // A cancel here returns without setting buttonDown again, unlike the relation and event tools.
    if (result != kDialogOk) return;
    ApplyClockCyclesPropDlg(m_ctx.doc, request, f);
    m_ctx.edits.AddClockCycles(w, CopyClockCyclesRequest(&request), index, offset);
    ToPointerAfterInsert();
}

void InsertionTool::CreateDrawing(DiagPoint second) {
    // The tool ends before the dialog, so a cancelled or unmade dialog leaves the pointer on.
    m_ctx.buttonDown = false;
    m_band.EndBrace();
    m_ctx.SetMode(ToolPointer);
    m_ctx.SetCursorIfChanged(kCursorArrow);
    m_band.Erase();
    auto made = Dialogs().Make<DrawingPropFields>(kDrawingPropTemplate);
    if (!made) return;
    // Defaults come from the settings on first use. After that, each OK stores the style, width,
    // arrows, font, fill and colours, so the next drawing starts from them.
    if (!m_drawingDefaultsSet) {
        const SettingsRecord& s = App().Settings();
        m_drawingDefaults = {};
        m_drawingDefaults.m_style = 1;
        m_drawingDefaults.m_widthText = "1";
        m_drawingDefaults.m_font = s.DrawingFont;
        m_drawingDefaults.m_colour = s.DrawingColor;
        m_drawingDefaults.m_fontColour = s.DrawingTextColor;
        m_drawingDefaultsSet = true;
    }
    DrawingPropFields& f = *made.fields;
    // All fields are replaced by the remembered defaults, then the per-drawing values below are
    // reset.
    static_cast<DrawingPropFields&>(f) = m_drawingDefaults;
    // Any shape other than brace or box becomes an arrow.
    f.m_drawingKind = m_ctx.drawingShape == kDrawBrace || m_ctx.drawingShape == kDrawBox ? m_ctx.drawingShape : kDrawArrow;
    f.m_caption = DrawingCaption(f.m_drawingKind);
    f.m_label.clear();
    f.m_hidden = 0;
    f.m_braceSide = 0;
    // The drawing counts as horizontal when both clicks are at the same depth.
    f.m_horizontal = m_anchor.depth == second.depth;
    f.m_drawing = nullptr;
    const int result = Dialogs().Run(*made.dialog);
    ViewsOf(m_ctx.doc).InvalidateAllViews();
    if (result != kDialogOk) return;
    m_drawingDefaults.m_style = f.m_style;
    m_drawingDefaults.m_widthText = f.m_widthText;
    m_drawingDefaults.m_startArrow = f.m_startArrow;
    m_drawingDefaults.m_endArrow = f.m_endArrow;
    m_drawingDefaults.m_font = f.m_font;
    m_drawingDefaults.m_filled = f.m_filled;
    m_drawingDefaults.m_colour = f.m_colour;
    m_drawingDefaults.m_fontColour = f.m_fontColour;
    Drawing* d = NewDrawing();
    ApplyDrawingPropDlg(m_ctx.doc, d, f);
    // The name is made unique after the dialog is applied, and it replaces whatever name the apply
    // left.
    MakeUniqueName(kKindDrawing, d->name, m_ctx.content.m_drawings);
    d->x1 = m_anchor.t, d->y1 = m_anchor.depth;
    d->x2 = second.t, d->y2 = second.depth;
    // A box's corners are ordered so that x1 <= x2 and y1 <= y2. Example: from (5, 8) to (2, 3)
    // gives (2, 3) and (5, 8).
    if (d->drawingKind == kDrawBox) {
        if (d->x1 > d->x2) std::swap(d->x1, d->x2);
        if (d->y1 > d->y2) std::swap(d->y1, d->y2);
    }
    m_ctx.edits.InsertDrawing(d);
}

}  // namespace view
