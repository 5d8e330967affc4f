// Edges: transitions moved by a drag or the edge dialog, the state and edge dialogs, contact
// bounces and clock cycles.
#include <cstdlib>
#include <utility>
#include <vector>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/actions/transitions_beside.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/kept_edge_times.h"
#include "document/label_texts.h"
#include "document/live_edge_edits.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "document/stored_alike.h"
#include "platform/number_format.h"

using namespace actions;

namespace {

// ---- Edit Edge by a drag (17): target the row's name, kept what the drag wrote into each edge
// record (EdgeTimesWritten: the dragged transition's two states and the far ends of the delays
// it moved), as it was and as the drag left it. First performed by the drag itself; undo puts
// every record back as it was, redo as the drag left it: whole display units or not, the
// diagram is exactly what it was. ----

bool CompleteEdgeDrag(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    act->kept.TakeList(PayloadKind::kSimpleList, request.with.ReleaseList(PayloadKind::kSimpleList));
    // A drag that left every record as it found it changes nothing.
    for (const EdgeTimesWritten* t : SItems<EdgeTimesWritten>(act->kept.List()))
        for (int k = 0; k < EdgeTimesWritten::kTimes; ++k)
            if (t->was[k] != t->now[k]) return true;
    return false;
}

// A shown bus and its bit rows follow each other after the times are put, as they did when the
// drag was recorded (the history's own follow, which leaves alone a bus whose bits still agree):
// rebuilding one from the other here would give the redo a bus the drag never made.
Outcome PutDraggedTimes(CTimingDoc& doc, EditAction* act, bool dragged) {
    PutEdgeTimes(doc, act->kept.List(), dragged, true);
    return Outcome::kRedraw;
}

Outcome RedoEdgeDrag(CTimingDoc& doc, EditAction* act) { return PutDraggedTimes(doc, act, true); }
Outcome UndoEdgeDrag(CTimingDoc& doc, EditAction* act) { return PutDraggedTimes(doc, act, false); }

// ---- Edit Edge by the edge dialog with a new time (61): target the row's name, before a copy
// of the state record that starts at the moved transition (none: the end of the row), after
// that record as it was; a = the new time in whole shown units, b = -1; t1 the move. formerX keeps
// the length of the state before the transition (at the end of the row, the last state's), so
// that undo gives it back exactly. ----

bool CompleteEdgeMove(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    // The dialog's unit; the move itself is kept in femtoseconds (t1).
    const double unit = doc.ShownUnitFactor();
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    Edge* copy = request.with.ReleaseAs<Edge>();
    act->before.Take(copy);
    SListNode* n = doc.FindRowByName(name);
    if (!n) return false;
    auto* w = static_cast<Waveform*>(n->item);
    if (copy)
        if (Edge* live = FindEdgeByIndex(w, copy->index)) act->after.Take(CopyEdge(live));
    const std::int32_t index = copy ? copy->index : GetLastEdgeIndex(w) + 2;
    // The time comes in whole shown units: the edge's own time as it is shown rounded keeps the
    // edge where it is, so an edge between units is not moved by an edit of its other fields.
    const double now = GetEdgeTime(w, index);
    act->t1 = act->a == RoundToInt(now / unit) ? 0.0 : act->a * unit - now;
    // A transition moved past one of its neighbours would leave a state of negative length;
    // such a time is refused.
    if (copy) {
        Edge* live = FindEdgeByIndex(w, copy->index);
        Edge* previous = FindEdgeByIndex(w, copy->index - 2);
        if ((live && live->duration - act->t1 < 0.0) || (previous && previous->duration + act->t1 < 0.0))
            return false;
    } else if (SLast(w->edges) && static_cast<Edge*>(SLast(w->edges)->item)->duration + act->t1 < 0.0) {
        return false;
    }
    // The same time and the same record change nothing. Nor does a first record's time the
    // delays put back whole (its move reaches every transition after it, and the step settles
    // the row): tried as a drag is, it leaves every record as it found it, and a drag left so
    // records no step. Another record's move is propagated from its transition alone, and is
    // not tried first (the trial would cost as much as the step).
    if (!copy) return true;
    SListNode* en = FindEdgeNodeByIndex(w, copy->index);
    if (!en || !StoredAlike(copy, static_cast<const Edge*>(en->item))) return true;
    if (act->t1 == 0.0) return false;
    const SListNode* pn = GetPreviousEdgeNode(w, en);
    // A bit row shows no transition between two records of one level: its bus would put the
    // boundary back.
    if (w->bitRow && pn && static_cast<const Edge*>(pn->item)->state == copy->state) return false;
    if (pn) return true;
    Commit trial(doc);
    trial.Open();
    ShiftEdgeTime(trial, w, en, act->t1);
    // A record the step would add, or a delay it would leave unsettled, is a change of its own.
    const bool putBack = !doc.Delays().SettleDelaysInto(trial, w, copy->index - 1) && trial.LeftAsFound();
    trial.Revert();
    return !putBack;
}

// The delays the step's changed transitions reach hold after it, as propagating them all again
// would have them; the rows they moved are kept (in kept) as first found, for the undo.
void SettleDelaysAt(CTimingDoc& doc, EditAction* act, const std::vector<std::pair<Waveform*, std::int32_t>>& moved) {
    ListHeader* changed = nullptr;
    doc.Delays().SettleDelaysAtTransitions(moved, &changed);
    act->kept.TakeList(PayloadKind::kObjectList, changed);
}

// The rows the step's delays moved, given back as the step found them; whether there were any.
bool PutBackSettledRows(CTimingDoc& doc, EditAction* act) {
    if (!act->kept) return false;
    ListHeader* kept = act->kept.ReleaseAs<ListHeader>();
    doc.Delays().RestoreWaveformEdges(&kept);
    FreeWaveformCopies(kept);
    return true;
}

Outcome PerformEdgeMove(CTimingDoc& doc, EditAction* act) {
    SListNode* n = doc.FindRowByName(act->target.Text());
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).ModifyLocal(w);
    act->kept.Reset();
    auto* copy = act->before.As<Edge>();
    Edge* e = nullptr;
    Edge* p = nullptr;
    if (copy) {
        SListNode* en = FindEdgeNodeByIndex(w, copy->index);
        if (en) {
            e = static_cast<Edge*>(en->item);
            AssignEdge(w, e, copy);
            SListNode* pn = GetPreviousEdgeNode(w, en);
            p = pn ? static_cast<Edge*>(pn->item) : nullptr;
        }
    }
    // The transition moves by t1: the state it opens shrinks, the one before grows (at the end
    // of the row, the last state grows).
    std::int32_t transition = 0;
    if (e) {
        e->duration -= act->t1;
        if (p) {
            act->formerX = p->duration;
            p->duration += act->t1;
        }
        transition = e->index - 1;
    } else {
        Edge* last = SLast(w->edges) ? static_cast<Edge*>(SLast(w->edges)->item) : nullptr;
        if (last) {
            act->formerX = last->duration;
            last->duration += act->t1;
        }
        transition = (last ? last->index : 0) - 1;
    }
    ListHeader* changed = nullptr;
    if (e && !p) {
        // The first record's edge is the row's start: the record shortens, and every transition
        // after it moves, so the delays on any of them hold after the step.
        doc.Delays().SettleDelaysOnRows({w}, &changed);
    } else {
        doc.Delays().PropagateDelaysAtEdge(w, transition, &changed, nullptr);
        // The move (and the edge's band) may leave room for a delay that could not hold before,
        // or give a delay starting there its band: every delay it reaches holds after the step
        // wherever it can, as propagating them all again would have it.
        doc.Delays().SettleDelaysAtTransitions({{w, transition}}, &changed);
    }
    act->kept.TakeList(PayloadKind::kObjectList, changed);
    // The bit rows stay (with their own heights and fields) and follow the bus.
    doc.Buses().UpdateBusRows(n);
    return Outcome::kRedraw;
}

Outcome UndoEdgeTime(CTimingDoc& doc, EditAction* act) {
    CommitOf(doc).EdgesOnly();  // the rows the delays moved back, and the edge's own
    const bool restored = PutBackSettledRows(doc, act);
    Waveform* w = ChangedRow(doc, act);
    if (!w) return Outcome::kDone;
    if (auto* former = act->after.As<Edge>()) {
        SListNode* en = FindEdgeNodeByIndex(w, former->index);
        if (en) {
            AssignEdge(w, static_cast<Edge*>(en->item), former);
            if (SListNode* pn = GetPreviousEdgeNode(w, en)) static_cast<Edge*>(pn->item)->duration = act->formerX;
        }
    } else if (SLast(w->edges)) {
        static_cast<Edge*>(SLast(w->edges)->item)->duration = act->formerX;
    }
    // A shown bus is given back whole after the undo (EditAction::shownBuses).
    doc.Buses().UpdateBusRows(w);
    if (restored) return Outcome::kRedraw;
    return RowEdited(doc);
}

// ---- Edit State, Edit Edge, Edit Bounce: target the row's name, before the edited record,
// after the live record as it was; for a bounce, t1 how much it grew and kept the rows the
// delays it reached moved ----

bool CompleteEditRecord(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    Edge* edited = request.with.ReleaseAs<Edge>();
    act->before.Take(edited);  // the edited record
    SListNode* n = FindWaveformByName(name, doc.m_waveforms);
    if (!n || !edited) return false;
    Edge* live = FindEdgeByIndex(static_cast<Waveform*>(n->item), edited->index);
    if (!live) return false;
    if (act->doCode == kActEditBounce) {
        // A bounce that grows takes its time from the following state, never more than it has.
        const double growth = edited->duration - live->duration;
        Edge* next = FindEdgeByIndex(static_cast<Waveform*>(n->item), live->index + 2);
        if (growth > 1.0 && next && next->duration - growth < 0.0) return false;
    }
    act->after.Take(CopyEdge(live));
    return static_cast<bool>(act->after);
}

Outcome PerformEditRecord(CTimingDoc& doc, EditAction* act) {
    auto* edited = act->before.As<Edge>();
    Waveform* w = edited ? ReportedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    Edge* e = FindEdgeByIndex(w, edited->index);
    if (!e) return Outcome::kDone;
    const bool gridChanged = e->gridMark != edited->gridMark;
    TransitionsBeside beside(doc, w, edited->index);
    AssignEdge(w, e, edited);
    if (w->kind == kKindBus && !w->bitRow) doc.Labels().RebuildEdgeLabel(w, e);
    doc.Buses().UpdateBusRows(w);
    // A state given its neighbour's level (or, on a shown bus, values alike in a bit) takes off
    // what hung on the transitions no longer shown: kept is the rows' copies, then that.
    ListHeader* detached = nullptr;
    ListHeader* changed = nullptr;
    beside.TakeOffGone(&detached, &changed);
    act->kept.Reset();
    if (detached) {
        RowReferences::JoinDetached(&changed, detached);
        act->kept.TakeList(PayloadKind::kObjectList, changed);
        ChangesOf(doc).Removed();
        doc.Layout().RecalcLayout(1);
        return Outcome::kRedraw;
    }
    if (changed) FreeWaveformCopies(changed);
    if (gridChanged) return Outcome::kRedraw;
    return RowEdited(doc);
}

Outcome UndoEditRecord(CTimingDoc& doc, EditAction* act) {
    auto* former = act->after.As<Edge>();
    Waveform* w = former ? ReportedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    // The rows' records before the bands went, then the state, then what went with it.
    ListHeader* detached = nullptr;
    if (ListHeader* kept = act->kept.ReleaseAs<ListHeader>()) {
        MoveDetachedOut(kept, &detached);
        doc.Delays().RestoreWaveformEdges(&kept);
        FreeWaveformCopies(kept);
    }
    if (Edge* e = FindEdgeByIndex(w, former->index)) AssignEdge(w, e, former);
    doc.Buses().UpdateBusRows(w);
    if (detached) {
        App().EndStatusNotice(TakenOffNotice(w->name, detached));
        doc.References().RestoreEdgeReferences(detached);
        return Outcome::kRedraw;
    }
    return RowEdited(doc);
}

Outcome PerformEditBounce(CTimingDoc& doc, EditAction* act) {
    auto* edited = act->before.As<Edge>();
    Waveform* w = edited ? ChangedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    Edge* e = FindEdgeByIndex(w, edited->index);
    if (!e) return Outcome::kDone;
    const double old = e->duration;
    AssignEdge(w, e, edited);
    act->t1 = e->duration - old;
    act->kept.Reset();
    std::vector<std::pair<Waveform*, std::int32_t>> moved{{w, edited->index - 1}};  // its own band
    if (act->t1 > 1.0)
        if (Edge* next = FindEdgeByIndex(w, edited->index + 2)) {
            next->duration -= act->t1;
            moved.emplace_back(w, next->index - 1);
        }
    SettleDelaysAt(doc, act, moved);
    return Outcome::kRedraw;
}

Outcome UndoEditBounce(CTimingDoc& doc, EditAction* act) {
    auto* former = act->after.As<Edge>();
    Waveform* w = former ? ChangedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    PutBackSettledRows(doc, act);
    if (Edge* e = FindEdgeByIndex(w, former->index)) AssignEdge(w, e, former);
    if (act->t1 > 1.0)
        if (Edge* next = FindEdgeByIndex(w, former->index + 2)) next->duration += act->t1;
    doc.Buses().UpdateBusRows(w);
    return Outcome::kRedraw;
}

// ---- Add Bounce: target the row's name, before the bounce record to insert (its index the
// record it goes before; one the row does not have puts it after the last); a the index the
// bounce took, which undo takes out; kept the rows the delays it reached moved ----

bool CompleteAddBounce(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    act->before.Take(request.with.ReleaseAs<Edge>());
    return static_cast<bool>(act->before);
}

Outcome PerformAddBounce(CTimingDoc& doc, EditAction* act) {
    auto* bounce = act->before.As<Edge>();
    Waveform* w = bounce ? ChangedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    Edge* copy = CopyEdge(bounce);
    if (!copy) return Outcome::kDone;
    if (!w->edges) w->edges = ListCreate();
    // A bounce put right after another leaves no transition between them.
    SListNode* at = FindEdgeNodeByIndex(w, bounce->index);
    TransitionsBeside beside(doc, w, at ? bounce->index : 2 * ListCount(w->edges));
    act->kept.Reset();
    std::vector<std::pair<Waveform*, std::int32_t>> moved;
    if (SListNode* en = at) {
        auto* e = static_cast<Edge*>(en->item);
        ListInsert(w->edges, en, kInsertBefore, copy);
        e->duration -= bounce->duration;
        RenumberEdges(w);
        doc.Timing().ShiftEdgeReferences(w, e->index - 2, 1);
        moved.emplace_back(w, e->index - 1);  // the record after the bounce starts later
    } else {
        ListAppend(w->edges, copy);
        RenumberEdges(w);
    }
    act->a = copy->index;
    // The bounce's opening transition takes the record's own band: the delays ending there, and
    // those the later start reaches, hold after the step.
    moved.emplace_back(w, copy->index - 1);
    SettleDelaysAt(doc, act, moved);
    doc.Buses().UpdateBusRows(w);
    beside.TakeOffGone(act->after, act->takenBands);
    return Outcome::kRedraw;
}

Outcome UndoAddBounce(CTimingDoc& doc, EditAction* act) {
    auto* bounce = act->before.As<Edge>();
    Waveform* w = bounce ? ChangedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    PutTakenOffBack(doc, w->name, act->takenBands, act->after);
    PutBackSettledRows(doc, act);
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return Outcome::kDone;
    SListNode* following = en->next;
    ListRemove(w->edges, en, FreeEdge);
    if (following) {
        auto* f = static_cast<Edge*>(following->item);
        f->duration += bounce->duration;
        RenumberEdges(w);
        doc.Timing().ShiftEdgeReferences(w, f->index, -1);
    } else {
        RenumberEdges(w);
    }
    doc.Buses().UpdateBusRows(w);
    return Outcome::kRedraw;
}

// ---- Add Clock Cycles: target the row's name, before the request, a the record after which
// they go, t1 the split time; kept what perform clipped at the diagram's end ----

bool CompleteAddClockCycles(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    act->before.Take(request.with.ReleaseAs<ClockCyclesRequest>());
    return static_cast<bool>(act->before);
}

// How far the references after the inserted cycles move.
std::int32_t ClockCyclesShift(const EditAction* act) {
    const auto* request = act->before.As<const ClockCyclesRequest>();
    std::int32_t n = 2 * request->periods;
    if (RoundHalfAway(act->t1) != 0.0) n += 1;
    return n;
}

Outcome PerformAddClockCycles(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    auto* request = act->before.As<ClockCyclesRequest>();
    if (!n || !request) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).Modify(w);
    Waveform* saved = CopyWaveform(w, 1);
    doc.Timing().InsertClockCycles(w, *request, FindEdgeNodeByIndex(w, act->a), act->t1);
    act->kept.TakeList(PayloadKind::kObjectList, saved ? doc.References().TruncateWaveformAtEnd(w, saved) : nullptr);
    RenumberEdges(w);
    doc.Timing().ShiftEdgeReferences(w, act->a, ClockCyclesShift(act));
    return Outcome::kRedraw;
}

Outcome UndoAddClockCycles(CTimingDoc& doc, EditAction* act) {
    auto* request = act->before.As<ClockCyclesRequest>();
    Waveform* w = request ? ChangedRow(doc, act) : nullptr;
    if (!w) return Outcome::kDone;
    if (!act->kept) {
        SListNode* en = FindEdgeNodeByIndex(w, act->a);
        auto removeAfter = [&](SListNode* at) {
            if (at && at->next)
                ListRemove(w->edges, at->next, FreeEdge);
            else if (!at)
                ListPopFront(w->edges, FreeEdge);
        };
        for (int k = 0; k < 2 * request->periods; ++k) removeAfter(en);
        if (RoundHalfAway(act->t1) != 0.0 && en && en->next) {
            static_cast<Edge*>(en->item)->duration += static_cast<Edge*>(en->next->item)->duration;
            ListRemove(w->edges, en->next, FreeEdge);
        }
    } else {
        doc.References().RestoreClippedObjects(act->kept.ReleaseAs<ListHeader>(), CommitOf(doc));
    }
    RenumberEdges(w);
    doc.Timing().ShiftEdgeReferences(w, act->a, -ClockCyclesShift(act));
    return Outcome::kRedraw;
}

}  // namespace

std::span<const ActionKind> EdgeActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActDragEdge, .texts = {{61482, "Edit Edge"}}, .performedByDrag = true,
         .complete = CompleteEdgeDrag, .perform = RedoEdgeDrag, .undo = UndoEdgeDrag},
        {.code = kActEditEdgeTime, .texts = {{61482, "Edit Edge"}},
         .complete = CompleteEdgeMove, .perform = PerformEdgeMove, .undo = UndoEdgeTime},
        {.code = kActEditEdge, .texts = {{61482, "Edit Edge"}},
         .complete = CompleteEditRecord, .perform = PerformEditRecord, .undo = UndoEditRecord},
        {.code = kActEditState, .texts = {{61481, "Edit State"}},
         .complete = CompleteEditRecord, .perform = PerformEditRecord, .undo = UndoEditRecord},
        {.code = kActAddBounce, .texts = {{62075, "Add Bounce"}},
         .complete = CompleteAddBounce, .perform = PerformAddBounce, .undo = UndoAddBounce},
        {.code = kActEditBounce, .texts = {{62078, "Edit Bounce"}},
         .complete = CompleteEditRecord, .perform = PerformEditBounce, .undo = UndoEditBounce},
        {.code = kActAddClockCycles, .texts = {{62080, "Add Clock Cycles"}},
         .complete = CompleteAddClockCycles, .perform = PerformAddClockCycles, .undo = UndoAddClockCycles},
    };
    return kinds;
}
