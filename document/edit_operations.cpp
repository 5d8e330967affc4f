// Edit operations: each turns a request of the view, a dialog or a driver into one recorded
// action (what the action then does is its kind's, in document/actions/).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/clock_limit_notice.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"

#include <unordered_map>
#include "document/live_edge_edits.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/unique_names.h"
#include "document/modified_state.h"
#include "document/object_copies.h"
#include "document/parameter_list.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/trace.h"

namespace {

constexpr char kDerivedCaption[] = "Derived Signal notification";
constexpr char kDeleteDerivedText[] =
    "'%s' is a derived clock from '%s', do you want to continue?\nClick YES to delete '%s' and its derived "
    "clock '%s'\nClick NO to delete '%s' and Keep '%s' as a base Clock\n";
constexpr char kConvertDerivedText[] = "This Clock is a derived clock from '%s', do you want to continue?\n";
constexpr char kConvertBaseText[] =
    "All clocks derived from this one will be converted to Base Clock\nDo you want to Continue ?";

// Depth of the time scale above the first row; a relationship or flag never goes above it.
constexpr std::int32_t kTimeScaleHeight = 1400;

// Each operation is one commit of one request.
void Push(CTimingDoc& doc, EditRequest&& request) { Commit(doc).Stage(std::move(request)).Push(); }

// A relationship's request behind the parameter made of its typed value, when there is one: the
// parameter comes first, so that the relationship's delay finds it, and the step bears the
// relationship's text.
void PushWithValueParameter(CTimingDoc& doc, EditRequest&& request, Parameter* valueParameter) {
    Commit commit(doc);
    if (valueParameter) {
        ListHeader* list = ListCreate();
        if (!list) {
            FreeParameter(valueParameter);
            throw -3;
        }
        AppendParameter(list, valueParameter);
        commit.Stage(EditRequest(kActAddParameters).TargetList(PayloadKind::kParameterList, list));
        request.NamesStep();
    }
    commit.Also(std::move(request));
    commit.Push();
}

}  // namespace

EditOperations::EditOperations(CTimingDoc& doc) : m_doc(doc) {}

EditOperations& EditsOf(CTimingDoc& doc) { return doc.Edits(); }

// ---- operations ----

void EditOperations::DeleteWaveform(const char* name) {
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next)
        if (IsWaveformKind(KindOf(n->item))) static_cast<Waveform*>(n->item)->deletionMark = 0;
    // Ask about every derived clock first and change nothing until the delete goes ahead, so
    // that Cancel leaves the diagram as it was.
    std::vector<Waveform*> keepAsBase;
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next) {
        if (KindOf(n->item) != kKindClock) continue;
        auto* clock = static_cast<Waveform*>(n->item);
        if (!NamesEqual(clock->sourceClock, name) || !clock->sourceClock[0]) continue;
        const std::string c = clock->name;
        const std::string full = StringPrintf(kDeleteDerivedText, c.c_str(), name, name, c.c_str(), name, c.c_str());
        const int answer = ShowMessage(full, kDerivedCaption, kMsgYesNoCancel | kMsgIconQuestion);
        if (answer == kAnswerCancel) {
            for (SListNode* q = SFirst(m_doc.m_waveforms); q; q = q->next)
                if (IsWaveformKind(KindOf(q->item))) static_cast<Waveform*>(q->item)->deletionMark = 0;
            return;
        }
        if (answer == kAnswerYes)
            clock->deletionMark = 1;
        else
            keepAsBase.push_back(clock);
    }
    // Clocks kept as base clocks lose their source; the change is outside the history, so it
    // shows in the modified mark until the next save.
    for (Waveform* clock : keepAsBase) clock->sourceClock[0] = '\0';
    if (!keepAsBase.empty()) m_doc.Modified().Mark();
    Push(m_doc, EditRequest(kActDelSignal).TargetName(name));
}

void EditOperations::EditWaveform(Waveform* edited, const char* liveName, int reset) {
    if (reset)
        for (Edge* e : SItems<Edge>(edited->edges)) e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    ClockLimitNotice notice(m_doc, liveName);
    const std::string name = edited->name;
    Push(m_doc, EditRequest(kActEditSignal).Target(edited).WithName(liveName));
    notice.TellAfterEdit(name.c_str());
}

void EditOperations::AddWaveform(Waveform* w) {
    ClockLimitNotice notice(m_doc, nullptr);
    const std::string name = w->name;
    Push(m_doc, EditRequest(kActAddSignal).Target(w));
    notice.TellAfterEdit(name.c_str());
}

void EditOperations::MoveWaveform(const char* moved, const char* after) {
    Push(m_doc, EditRequest(kActMove).TargetName(moved).WithName(after));
}

void EditOperations::ReplaceWaveformNames(const char* search, const char* replacement, int caseSensitive,
                                          int includeLocked) {
    // Two rows with one name, or a row without one, could not be told apart again by undo; a
    // search that renames nothing is no step.
    if (!CanReplaceNames(search, replacement, caseSensitive, includeLocked)) return;
    if (!ReplacesAnyName(search, replacement, caseSensitive, includeLocked)) return;
    Push(m_doc,
         EditRequest(kActSearchReplace).TargetName(search).WithName(replacement).Numbers(caseSensitive, includeLocked));
}

void EditOperations::InsertTimeBreak(double time, int style) {
    Push(m_doc, EditRequest(kActInsertBreak).Numbers(style).Times(time));
}

void EditOperations::AddState(Waveform* w, double duration) {
    Push(m_doc, EditRequest(kActAddState).TargetName(w->name).Times(duration));
}

void EditOperations::EditEdge(Waveform* w, std::int32_t k, std::int32_t newTime) {
    SListNode* n = FindEdgeNodeByIndex(w, k);
    if (!n) return;
    // Made as a drag makes it, in one step: to the new time itself, from wherever the transition
    // stands, whole display units or not.
    const double now = GetEdgeTime(w, k) + static_cast<Edge*>(n->item)->duration;
    Commit drag(m_doc);
    drag.Open();
    ShiftTransition(drag, w, n, newTime * m_doc.ShownUnitFactor() - now);
    EditEdgeDragged(drag, w);
}

namespace {

// Whether the live edit moved a boundary of row w between records of different states, or its end.
bool MovesABitTransition(const Commit& drag, const Waveform* w) {
    std::unordered_map<const Edge*, double> was;
    for (const Commit::KeptEdge& k : drag.KeptEdges())
        if (k.row == w) was.emplace(k.record, k.was.duration);
    double now = 0.0, before = 0.0;
    for (SListNode* n = SFirst(w->edges); n; n = n->next) {
        const auto* e = static_cast<const Edge*>(n->item);
        now += e->duration;
        const auto at = was.find(e);
        before += at == was.end() ? e->duration : at->second;
        if (now == before) continue;
        if (!n->next || static_cast<const Edge*>(n->next->item)->state != e->state) return true;
    }
    return false;
}

}  // namespace

bool EditOperations::EditEdgeDragged(Commit& drag, Waveform* w) {
    // A drag that left every record as it found it is no step: nothing of it to settle.
    if (drag.LeftAsFound()) {
        drag.Revert();
        return false;
    }
    // A bit row shows its bus's records: a boundary of it where its bit does not change is no
    // transition of its own, and following the bus would put it back, so moving one is no step.
    if (w->bitRow && !MovesABitTransition(drag, w)) {
        drag.Revert();
        return false;
    }
    // The drag may leave room for a delay that could not hold before: every delay tied to the
    // rows it moved holds after the step wherever it can, as propagating them all again would
    // have it.
    if (Relationship* unsettled = m_doc.Delays().SettleDelaysInto(drag)) {
        Trace("edge drag put back: delay '%s' cannot settle", unsettled->name);
        drag.Revert();
        return false;
    }
    // The delays may have put every record back where the drag found it: no step either.
    if (drag.LeftAsFound()) {
        drag.Revert();
        return false;
    }
    // The views took the rows' new times as the drag went, so the moves no longer show against
    // what they keep: the relationships and sample events with an end on a row the drag wrote
    // are named, and the views lay out again the rows that host them.
    const std::vector<Waveform*>& rows = drag.ModifiedRows();
    auto onRow = [&rows](const char* name) {
        return std::any_of(rows.begin(), rows.end(), [name](const Waveform* row) { return NamesEqual(row->name, name); });
    };
    std::vector<const char*> names;
    for (const Waveform* row : rows) names.push_back(row->name);
    for (const Relationship* r : m_doc.Delays().RelationshipsOnRows(names)) drag.Modify(r);
    for (const SampleEvent* e : SItems<SampleEvent>(m_doc.m_sampleEvents))
        if (onRow(e->triggerRow) || onRow(e->secondRow)) drag.Modify(e);
    ListHeader* written = WrittenEdgeTimes(drag);
    EditRequest request = EditRequest(kActDragEdge).TargetName(w->name).WithList(PayloadKind::kSimpleList, written);
    // A shown bus and its bit rows, which the drag did not keep together as it went, follow
    // each other as the step is recorded.
    drag.Stage(std::move(request)).PushPerformed();
    return true;
}

void EditOperations::SetStateLevel(Waveform* w, std::int32_t index, std::int32_t state) {
    Push(m_doc, EditRequest(kActStateLevel).TargetName(w->name).Numbers(index, state));
}

void EditOperations::DeleteState(Waveform* w, std::int32_t index) {
    Push(m_doc, EditRequest(kActDelState).TargetName(w->name).Numbers(index));
}

void EditOperations::ModifyTimeBreak(double newTime, double oldTime, std::int32_t style, bool asDefault) {
    const TimeBreak* b = m_doc.FindTimeBreakAt(oldTime);
    if (!b || (newTime == oldTime && (style == -1 || style == b->style))) return;
    Push(m_doc, EditRequest(kActEditBreak).Numbers(style, asDefault && style != -1 ? 1 : 0).Times(newTime, oldTime));
}

void EditOperations::DeleteTimeBreak(TimeBreak* b) { Push(m_doc, EditRequest(kActDeleteBreak).TargetLive(b)); }

void EditOperations::AddPulse(Waveform* w, std::int32_t index, double offset) {
    Push(m_doc, EditRequest(kActAddPulse).TargetName(w->name).Numbers(index).Times(0.0, offset));
}

void EditOperations::SmoothWaveforms(const ListHeader* rows) {
    if (!rows) {
        Push(m_doc, EditRequest(kActSmoothAll));
        return;
    }
    ListHeader* pairs = WaveformSelectionToList(rows);
    if (pairs) Push(m_doc, EditRequest(kActSmoothSignal).TargetList(PayloadKind::kNamePairList, pairs));
}

bool EditOperations::InsertRelationship(Relationship* r, Parameter* valueParameter) {
    if (r->relKind == kRelDelay && !DelayFits(r, valueParameter)) {
        if (valueParameter) FreeParameter(valueParameter);
        FreeRelationship(r);
        return false;
    }
    PushWithValueParameter(m_doc, EditRequest(kActInsertRelationship).Target(r), valueParameter);
    return true;
}

bool EditOperations::DelayFits(const Relationship* r, const Parameter* valueParameter) {
    // The value as it will stand once its parameter is in the diagram.
    Relationship* trial = CopyRelationship(r);
    if (!trial) throw -3;
    if (valueParameter) SetHeapText(&trial->valueExpr, valueParameter->expression);
    int fits = 1;
    try {
        const std::string refusal = m_doc.Parameters().SecondBandRefusal(trial);
        if (!refusal.empty()) {
            ShowMessage(refusal, kDelayErrorCaption, kMsgOk | kMsgIconError);
            fits = 0;
        } else {
            // A delay the diagram cannot keep would leave it, or a delay tied to it, not holding.
            fits = m_doc.Delays().CheckDelayApplies(trial, 1, 1);
        }
    } catch (...) {
        FreeRelationship(trial);
        throw;
    }
    FreeRelationship(trial);
    return fits != 0;
}

bool EditOperations::EditRelationship(Relationship* edited, Relationship* live, Parameter* valueParameter) {
    // The value as it will stand once its parameter is in the diagram.
    const std::string refusal = m_doc.Parameters().SecondBandRefusal(
        edited, live, valueParameter ? valueParameter->expression : edited->valueExpr);
    if (!refusal.empty()) {
        ShowMessage(refusal, kDelayErrorCaption, kMsgOk | kMsgIconError);
        if (valueParameter) FreeParameter(valueParameter);
        FreeRelationship(edited);
        return false;
    }
    PushWithValueParameter(m_doc, EditRequest(kActEditRelationship).Target(edited).WithLive(live), valueParameter);
    return true;
}

void EditOperations::DeleteRelationship(Relationship* r) {
    Push(m_doc, EditRequest(kActDeleteRelationship).TargetLive(r));
}

void EditOperations::AddAnnotation(Annotation* a) { Push(m_doc, EditRequest(kActAddAnnotation).Target(a)); }

void EditOperations::SetAnnotationText(Annotation* a, const char* text) {
    Annotation* edited = CopyAnnotation(m_doc.m_annotations, a);
    if (!edited) return;
    try {
        SetHeapText(&edited->text, text);
    } catch (int) {
        FreeAnnotation(edited);
        return;
    }
    Push(m_doc, EditRequest(kActEditAnnotation).Target(edited).Numbers(a->id));
}

void EditOperations::DeleteAnnotation(Annotation* a) {
    Push(m_doc, EditRequest(kActDeleteAnnotation).TargetLive(a).Numbers(a->id));
}

void EditOperations::MoveAnnotation(Annotation* a, double x, double y) {
    // The move also unties the annotation from its edge: in place, only a tied one changes.
    if (a->x == x && a->y == y && a->anchorMode == 0) return;
    Push(m_doc, EditRequest(kActMoveAnnotation).Numbers(a->id).Times(x, y));
}

void EditOperations::AddCustomRuler(CustomRuler* r) { Push(m_doc, EditRequest(kActAddCustomRuler).Target(r)); }

void EditOperations::EditCustomRuler(CustomRuler* edited, CustomRuler* live, int relabel) {
    Push(m_doc, EditRequest(kActEditRuler).Target(edited).WithLive(live).Numbers(relabel));
}

void EditOperations::DeleteCustomRuler(const char* name) { Push(m_doc, EditRequest(kActDelRuler).TargetName(name)); }

void EditOperations::MoveRulerGraduation(const char* ruler, std::int32_t number, std::int32_t position) {
    const SListNode* r = FindCustomRulerByName(ruler, m_doc.m_waveforms, 0);
    const RulerGraduation* g = r ? FindRulerGraduation(static_cast<const CustomRuler*>(r->item), number, nullptr) : nullptr;
    if (!g) return;
    // The graduation stops at the diagram's end, on a whole unit of those it was placed in. The
    // step keeps the time itself: a unit shown later reads it as it stands.
    const double unit = m_doc.ShownUnitFactor();
    const double end = m_doc.m_diagramSettings.endOfDiagram;
    const double time = (position * unit > end ? RoundHalfAway(end / unit) : position) * unit;
    if (time == g->time) return;
    Push(m_doc, EditRequest(kActMoveRulerGrad).TargetName(ruler).Numbers(number).Times(time));
}

void EditOperations::ConvertWaveform(Waveform* w, std::int32_t kind) {
    // Only the row kinds: any other code would make the row pass for another kind of object.
    if (kind != kKindSignal && kind != kKindClock && kind != kKindBus && kind != kKindCustomRuler) return;
    if (!w || !IsWaveformKind(w->kind) || w->kind == kind) return;
    if (w->kind == kKindClock) {
        std::vector<Waveform*> derived;
        if (w->sourceClock[0]) {
            if (ShowMessage(StringPrintf(kConvertDerivedText, w->sourceClock), kDerivedCaption,
                            kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
                return;
        } else {
            for (Waveform* c : SItems<Waveform>(m_doc.m_waveforms))
                if (c->kind == kKindClock && c != w && c->sourceClock[0] && NamesEqual(c->sourceClock, w->name))
                    derived.push_back(c);
            if (!derived.empty() &&
                ShowMessage(kConvertBaseText, kDerivedCaption, kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
                return;
        }
        // These changes are not part of the action; they keep the diagram modified until saved.
        bool changed = false;
        for (Waveform* c : derived) {
            c->sourceClock[0] = '\0';
            changed = true;
        }
        // The Snap to Clock mark on the clock goes with the step, which gives it back on undo.
        if (changed) m_doc.Modified().Mark();
    }
    Push(m_doc, EditRequest(kActConvertSignal).TargetName(w->name).Numbers(kind));
}

void EditOperations::AddWaveformSeparator(WaveformSeparator* s) {
    Push(m_doc, EditRequest(kActAddSeparator).Target(s));
}

void EditOperations::DeleteWaveformSeparator(WaveformSeparator* s) {
    Push(m_doc, EditRequest(kActDeleteSeparator).TargetLive(s));
}

void EditOperations::AddSampleEvent(SampleEvent* e) { Push(m_doc, EditRequest(kActAddSampleEvent).Target(e)); }

void EditOperations::DeleteSampleEvent(SampleEvent* e) {
    Push(m_doc, EditRequest(kActDeleteSampleEvent).TargetLive(e));
}

void EditOperations::AddFlagEvent(FlagEvent* f) { Push(m_doc, EditRequest(kActAddFlag).Target(f)); }

void EditOperations::DeleteFlagEvent(FlagEvent* f) { Push(m_doc, EditRequest(kActDeleteFlag).TargetLive(f)); }

std::int32_t EditOperations::SnapVerticalPosition(std::int32_t v) const {
    std::int32_t rowY = 0;
    if (m_doc.Layout().WaveformAtY(-v, &rowY)) v = 200 - rowY;
    const std::int32_t top = kTimeScaleHeight + 500;
    return v < top ? top : v;
}

void EditOperations::MoveRelationship(Relationship* r, std::int32_t v) {
    v = SnapVerticalPosition(v);
    // Dropped in its own lane of its own row, the relationship stays.
    std::int32_t lane = r->fixedLane;
    char host[kNameSize] = "";
    m_doc.Layout().GetRowAndLaneAtY(v, &lane, host);
    if (lane == r->fixedLane && std::strcmp(host, r->hostRow) == 0) return;
    // One on its automatic lane, dropped back on the lane it is drawn in, stays automatic.
    if (r->fixedLane == kAutomaticLane) {
        const ArrowGeometry drawn = ArrowOf(PaintedBy(m_doc.Views().GetFirstDiagramView()), r);
        std::int32_t drawnLane = kAutomaticLane;
        char drawnHost[kNameSize] = "";
        m_doc.Layout().GetRowAndLaneAtY(SnapVerticalPosition(static_cast<std::int32_t>(RoundHalfAway(drawn.laneDepth))),
                                        &drawnLane, drawnHost);
        if (lane == drawnLane && std::strcmp(host, drawnHost) == 0) return;
    }
    Push(m_doc, EditRequest(kActMoveRelationship).TargetName(r->name).Numbers(v));
}

void EditOperations::MoveFlagEvent(FlagEvent* f, std::int32_t v) {
    v = SnapVerticalPosition(v);
    if (v == f->storedTop) return;
    Push(m_doc, EditRequest(kActMoveFlag).TargetName(f->name).Numbers(v));
}

void EditOperations::AddContactBounce(Waveform* w, Edge* bounce) {
    Push(m_doc, EditRequest(kActAddBounce).TargetName(w->name).With(bounce));
}

void EditOperations::AddClockCycles(Waveform* w, ClockCyclesRequest* request, std::int32_t index, double time) {
    Push(m_doc, EditRequest(kActAddClockCycles).TargetName(w->name).With(request).Numbers(index).Times(time));
}

void EditOperations::SetDiagramEnd(std::int32_t end) {
    const double t = end * m_doc.ShownUnitFactor();
    if (t == m_doc.m_diagramSettings.endOfDiagram) return;
    Push(m_doc, EditRequest(kActFixEndDiagram).Times(t));
}

ListHeader* EditOperations::SelectionToNameList(const ListHeader* selection, std::int32_t* content) {
    if (content) *content = 0;
    ListHeader* names = ListCreate();
    if (!names) return nullptr;
    for (void* item : SItems<void>(selection)) {
        std::string name;
        const std::int32_t kind = KindOf(item);
        if (kind == kKindDrawing) {
            name = static_cast<Drawing*>(item)->name;
            if (content) *content = 1;
        } else if (kind == kKindAnnotation) {
            name = "@&-Annot" + std::to_string(static_cast<Annotation*>(item)->id);
            if (content) *content = 2;
        } else {
            name = GetObjectNamePtr(static_cast<const void*>(item));
        }
        char* copy = CopyHeapText(name.c_str());
        if (!ListAppend(names, copy)) FreeHeapText(copy);
    }
    return names;
}

ListHeader* EditOperations::WaveformSelectionToList(const ListHeader* rows) {
    ListHeader* pairs = ListCreate();
    if (!pairs) return nullptr;
    for (void* item : SItems<void>(rows)) {
        auto* pair = static_cast<NamePair*>(std::calloc(1, sizeof(NamePair)));
        if (!pair) continue;
        pair->name = CopyHeapText(GetObjectNamePtr(static_cast<const void*>(item)));
        if (!ListAppend(pairs, pair)) FreeNamePair(pair);
    }
    return pairs;
}

std::int32_t EditOperations::DeleteSelection(ListHeader** selection) {
    if (!selection || !*selection) return 0;
    ListHeader* list = *selection;
    if (ListCount(list) == 1) {
        void* item = SFirst(list)->item;
        switch (KindOf(item)) {
            case kKindDrawing: DeleteDrawing(static_cast<Drawing*>(item)); break;
            case kKindSeparator: DeleteWaveformSeparator(static_cast<WaveformSeparator*>(item)); break;
            case kKindCustomRuler: DeleteCustomRuler(static_cast<CustomRuler*>(item)->name); break;
            case kKindAnnotation: DeleteAnnotation(static_cast<Annotation*>(item)); break;
            default: DeleteWaveform(static_cast<Waveform*>(item)->name); break;
        }
    } else if (ListCount(list) > 1) {
        std::int32_t content = 0;
        if (ListHeader* names = SelectionToNameList(list, &content))
            Push(m_doc, EditRequest(kActDelWaveforms).TargetList(PayloadKind::kSimpleList, names));
    }
    ListDestroy(list, nullptr);
    *selection = nullptr;
    return 0;
}

void EditOperations::HideWaveforms(const ListHeader* rows, std::int32_t hidden) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        Push(m_doc, EditRequest(kActHide).TargetList(PayloadKind::kNamePairList, pairs).Numbers(hidden));
}

void EditOperations::LockWaveforms(const ListHeader* rows, std::int32_t locked) {
    if (ListHeader* pairs = WaveformSelectionToList(rows))
        Push(m_doc, EditRequest(kActLock).TargetList(PayloadKind::kNamePairList, pairs).Numbers(locked));
}

void EditOperations::MoveFlagText(FlagEvent* f, double x, double y) {
    Push(m_doc, EditRequest(kActMoveFlagText).TargetName(f->name).Times(x, y));
}

void EditOperations::MoveSampleEventText(SampleEvent* e, double x, double y) {
    Push(m_doc, EditRequest(kActMoveSampleEventText).TargetName(e->name).Times(x, y));
}

void EditOperations::MoveRelationshipText(Relationship* r, double x, double y) {
    Push(m_doc, EditRequest(kActMoveRelationshipText).TargetName(r->name).Times(x, y));
}

void EditOperations::InsertDrawing(Drawing* d) { Push(m_doc, EditRequest(kActInsertDrawing).Target(d)); }

void EditOperations::MoveDrawing(Drawing* d, double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return;
    Push(m_doc, EditRequest(kActMoveDrawing).TargetLive(d).Times(dx, dy));
}

void EditOperations::DeleteDrawing(Drawing* d) { Push(m_doc, EditRequest(kActDeleteDrawing).TargetLive(d)); }

void EditOperations::MoveDrawingText(Drawing* d, double x, double y) {
    Push(m_doc, EditRequest(kActMoveDrawingText).TargetLive(d).Times(x, y));
}

void EditOperations::ResizeDrawing(Drawing* d, double x, double y, std::int32_t handle) {
    const double hx = handle == 2 || handle == 3 ? d->x2 : d->x1;
    const double hy = handle == 1 || handle == 3 ? d->y1 : d->y2;
    // A box is put in order as it is resized: one out of order changes even in place.
    const bool ordered = d->drawingKind != kDrawBox || (d->x1 <= d->x2 && d->y1 <= d->y2);
    if (hx == x && hy == y && ordered) return;
    Push(m_doc, EditRequest(kActResizeDrawing).TargetLive(d).Numbers(handle).Times(x, y));
}

void EditOperations::EditDrawing(Drawing* live, Drawing* edited) {
    Push(m_doc, EditRequest(kActEditDrawing).Target(edited).WithLive(live));
}

void EditOperations::SetNameColumnWidth(std::int32_t width) {
    // The names need at least 40 mm.
    width = std::max<std::int32_t>(4000, width);
    if (width == m_doc.m_diagramSettings.nameColumnWidth) return;
    Push(m_doc, EditRequest(kActResizeNameColumn).Numbers(width));
}

void EditOperations::SetSnapReference(const char* clock, std::int32_t edges) {
    const DiagramSettings& s = m_doc.m_diagramSettings;
    if (!clock) clock = "";
    if (std::strcmp(s.markedWaveform, clock) == 0 && (edges < 0 || edges == s.snapEdges)) return;
    Push(m_doc, EditRequest(kActSnapToClock).TargetName(clock).Numbers(edges));
}

void EditOperations::SetPrintFontRatio(std::int32_t ratio) {
    if (ratio == m_doc.m_diagramSettings.printFontRatio) return;
    Push(m_doc, EditRequest(kActPrintFontRatio).Numbers(ratio));
}
