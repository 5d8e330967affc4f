// States: adding, deleting and changing the level of states, pulses, and smoothing rows.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/actions/transitions_beside.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/label_texts.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"

using namespace actions;

namespace {

// The next state of the Modif State level cycle: high, low, high impedance, valid, invalid.
std::int32_t NextStateInCycle(std::int32_t state, bool besideBounceOrBitRow) {
    switch (state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHighZ;
        case kStateHighZ: return besideBounceOrBitRow ? kStateHigh : kStateValid;
        case kStateValid: return kStateInvalid;
        case kStateInvalid: return kStateHigh;
        default: return state;  // a contact bounce has no successor
    }
}

// The state opposite to a state, for a pulse with nothing earlier to return to.
std::int32_t PulseStateFor(std::int32_t state) {
    switch (state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        case kStateHighZ: return kStateValid;
        default: return kStateHighZ;
    }
}

// A pulse at offset into the state of node en: its level, its width (the row's uncertainties
// on both its transitions and a display unit) and what is left of the state after it.
struct PulseShape {
    std::int32_t state;
    double width;
    double rest;
};

PulseShape ShapeOfPulse(const Waveform* w, SListNode* en, double offset, double unit) {
    const auto* e = static_cast<const Edge*>(en->item);
    Edge pulse = *e;  // read only: the pulse and the rest are copies of the state's record
    if (SListNode* other = FindPreviousOtherStateNode(w, en, e->state))
        pulse.state = static_cast<Edge*>(other->item)->state;
    else
        pulse.state = static_cast<std::int8_t>(PulseStateFor(e->state));
    double width;
    if (GetTransitionKind(w, e, &pulse) == kTransitionRising)
        width = GetEdgeUncertainty(w, &pulse, kRisingMax, 0) + GetEdgeUncertainty(w, e, kFallingMin, 0);
    else
        width = GetEdgeUncertainty(w, &pulse, kFallingMax, 0) + GetEdgeUncertainty(w, e, kRisingMin, 0);
    width += unit;
    double rest = e->duration - (width + offset);
    if (rest < 0.0) rest = unit;
    return {pulse.state, width, rest};
}

// ---- Add State: target the row's name, t1 the new state's length ----

bool CompleteAddState(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    SListNode* n = FindWaveformByName(name, doc.m_waveforms);
    // A shown bus and its bit rows end together: a state added after a bit row's end is added to
    // its bus, which the bit rows follow (one added to the bit row alone would leave the other
    // bits unknown along it).
    if (n && static_cast<Waveform*>(n->item)->bitRow) {
        SListNode* bus = FindOwnerBusNode(n);
        if (bus && KindOf(bus->item) == kKindBus) name = static_cast<Waveform*>(bus->item)->name;
    }
    act->target.Take(HeapName(name));
    return n != nullptr;
}

Outcome PerformAddState(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).ModifyLocal(w);
    // The state appended takes the level before the last: where the last state has it too, the
    // end of the last state is no transition any more.
    TransitionsBeside beside(doc, w, 2 * ListCount(w->edges));
    Edge* e = AppendStateAfterLastEdge(w, act->t1);
    if (w->kind == kKindBus && !w->bitRow) doc.Labels().SetEdgeValueExpression(w, e, nullptr);
    // The bit rows stay (with their own heights) and take the bus's records.
    if (w->kind == kKindBus) doc.Buses().UpdateBusRows(n);
    if (beside.TakeOffGone(act->after, act->kept)) return Outcome::kRedraw;
    return RowEdited(doc);
}

// The level that follows a state's own in the cycle.
std::int32_t NextLevelOf(Waveform* w, SListNode* en) {
    SListNode* prev = GetPreviousEdgeNode(w, en);
    const bool besideBounce = (en->next && static_cast<Edge*>(en->next->item)->state == kStateBounce) ||
                              (prev && static_cast<Edge*>(prev->item)->state == kStateBounce);
    return NextStateInCycle(static_cast<Edge*>(en->item)->state, besideBounce || w->bitRow);
}

Outcome PerformStateLevel(CTimingDoc& doc, EditAction* act) {
    SListNode* row = ReportedRowNode(doc, act);
    Waveform* w = ItemOf<Waveform>(row);
    if (!w) return Outcome::kDone;
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return Outcome::kDone;
    auto* e = static_cast<Edge*>(en->item);
    if (act->b == -1) act->b = NextLevelOf(w, en);
    TransitionsBeside beside(doc, w, act->a);
    e->state = act->b;
    if (w->kind == kKindBus && !w->bitRow) {
        // The text is rewritten below; undo puts the former one back.
        act->after.Take(CopyHeapText(e->Text() ? e->Text() : ""));
        const std::string bits = GetEdgeBitSlice(doc, e, w->bitCount, 0, w->bitCount - 1);
        SetEdgeText(e, ("B" + bits).c_str());
    }
    doc.Buses().UpdateBusRows(row);
    // What hung on a transition the row, or a shown bus's bit row, no longer shows (two states of
    // one level merged) goes, and comes back on undo after the rows' bands.
    ListHeader* detached = nullptr;
    ListHeader* changed = nullptr;
    beside.TakeOffGone(&detached, &changed);
    act->before.TakeList(PayloadKind::kObjectList, detached);
    act->kept.TakeList(PayloadKind::kRowList, changed);
    // Laid out before the views are told, as before a redraw; they take the change set: for a
    // level changed in place, only this row's lanes and picture are made again.
    doc.Layout().RecalcLayout(ListCount(act->before.List()) > 0 ? 1 : 0);
    return Outcome::kRedraw;
}


// Edges that move by less are taken as not moved, as a delay check takes them.
constexpr double kPushTolerance = 1.0;
constexpr const char* kPulseBreaksDelay =
    "Pulse not added: it would move edges a delay ties to another row. Release it earlier in the state, or "
    "lengthen the state first";

// Whether pushing the edges of row node n from the end of its record k on, by one same amount,
// leaves a delay not holding: one with an end pushed and the other not. A bus's bit rows follow
// the bus; a pushed bit row moves its bus's edges at those times only in part, so a delay on the
// bus there is taken as broken.
bool PushBreaksADelay(CTimingDoc& doc, SListNode* n, std::int32_t k) {
    const auto* w = static_cast<const Waveform*>(n->item);
    const double from = GetEdgeTime(w, k + 1);
    std::vector<const Waveform*> together{w};  // their later edges all move by the amount
    const Waveform* partly = nullptr;           // some of its later edges move
    if (!w->bitRow) {
        const std::vector<Waveform*> group = RowAndItsBitRows(doc, static_cast<Waveform*>(n->item));
        together.assign(group.begin(), group.end());
    } else if (SListNode* owner = FindOwnerBusNode(n); owner && owner != n)
        partly = static_cast<const Waveform*>(owner->item);
    enum { kStays, kMoves, kMovesPartly };
    auto end = [&](const char* row, std::int32_t t) {
        if (NamesEqual(row, w->name)) return t > k ? kMoves : kStays;
        for (const Waveform* other : together)
            if (NamesEqual(row, other->name)) return GetEdgeTime(other, t) > from - kPushTolerance ? kMoves : kStays;
        if (partly && NamesEqual(row, partly->name) && GetEdgeTime(partly, t) > from - kPushTolerance) return kMovesPartly;
        return kStays;
    };
    // Only a delay with an end on one of those rows can have an end pushed.
    std::vector<const char*> rows;
    for (const Waveform* row : together) rows.push_back(row->name);
    if (partly) rows.push_back(partly->name);
    for (const Relationship* r : doc.Delays().RelationshipsOnRows(rows)) {
        if (r->relKind != kRelDelay || !r->valueExpr || !r->valueExpr[0]) continue;  // ties nothing
        const int start = end(r->startRow, r->startEdge), stop = end(r->endRow, r->endEdge);
        if (start != stop || start == kMovesPartly) return true;
    }
    return false;
}

// Propagates the first delay (in list order) that ends on the row's transition from that end, as
// a propagation of every delay takes it there; the rows it changes are copied into changed.
void PropagateDelayEndingAt(CTimingDoc& doc, const Waveform* row, std::int32_t transition, ListHeader** changed) {
    const std::vector<Relationship*> ending = doc.Delays().DelaysEndingAt(row->name, transition);
    if (!ending.empty()) doc.Delays().PropagateDelayFresh(ending.front(), 1, 1, nullptr, changed, nullptr);
}

Outcome PerformDelState(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).ModifyLocal(w);
    if (w->bitRow) w = static_cast<Waveform*>(FindOwnerBusNode(n)->item);
    Edge* e = FindEdgeByIndex(w, act->a);
    if (!e) return Outcome::kDone;
    const bool last = SLast(w->edges)->item == e;
    TransitionsBeside beside(doc, w, act->a);
    if (last)
        RemoveEdgesWithIndex(w, act->a);
    else
        e->state = kStateLow;
    doc.Buses().UpdateBusRows(w);
    // What hangs on a transition goes only when the delete takes that transition away: one a
    // Low state no longer shows beside it, or the one that ended a deleted last state. A delay
    // taken so takes its band. Undo gives the rows back first, then puts each object back at
    // its place.
    act->after.Reset();
    act->kept.Reset();
    ListHeader* detached = nullptr;
    ListHeader* changed = nullptr;
    beside.TakeOffGone(&detached, &changed, last);
    // The transition that opened a deleted last state is now the row's last: a delay ending there
    // gets its band back on the state the row keeps after it.
    if (last) {
        for (const Waveform* row : RowAndItsBitRows(doc, w)) PropagateDelayEndingAt(doc, row, act->a - 1, &changed);
        if (changed && w->kind == kKindBus) doc.Buses().UpdateBusRows(w);
    }
    act->kept.TakeList(PayloadKind::kRowList, changed);
    if (ListCount(detached) > 0) {
        act->after.TakeList(PayloadKind::kObjectList, detached);
        ChangesOf(doc).Removed();
        doc.Layout().RecalcLayout(1);
        return Outcome::kRedraw;
    }
    if (detached) ListDestroy(detached, nullptr);
    return RowEdited(doc);
}

// The references to a row's transitions after record k follow its records moved by count; so
// do those to a bus's bit rows, whose records line up with the bus's.
void ShiftPulseReferences(CTimingDoc& doc, Waveform* w, std::int32_t k, std::int32_t count) {
    RelationshipLayout::LayoutBatch batch(doc.Layout());  // one layout for the rows
    for (const Waveform* row : w->bitRow ? std::vector<Waveform*>{w} : RowAndItsBitRows(doc, w))
        doc.Timing().ShiftEdgeReferences(row, k, count);
}

Outcome PerformAddPulse(CTimingDoc& doc, EditAction* act) {
    const double unit = doc.ValueUnitFactor();
    Waveform* w = ReportedRow(doc, act);
    if (!w) return Outcome::kDone;
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return Outcome::kDone;
    auto* e = static_cast<Edge*>(en->item);
    const PulseShape shape = ShapeOfPulse(w, en, act->t2, unit);
    Edge* pulse = CopyEdge(e);
    Edge* rest = CopyEdge(e);
    if (!pulse || !rest) {
        if (pulse) FreeEdge(pulse);
        if (rest) FreeEdge(rest);
        return Outcome::kDone;
    }
    SListNode* pn = ListInsert(w->edges, en, kInsertAfter, pulse);
    if (!pn) {
        FreeEdge(pulse);
        FreeEdge(rest);
        return Outcome::kDone;
    }
    if (!ListInsert(w->edges, pn, kInsertAfter, rest)) FreeEdge(rest);
    pulse->state = shape.state;
    e->duration = act->t2;
    rest->duration = shape.rest;
    pulse->duration = shape.width;
    RenumberEdges(w);
    ShiftPulseReferences(doc, w, act->a, 2);
    if (w->kind == kKindBus) doc.Buses().UpdateBusRows(w);
    return RowEdited(doc);
}

// The rows smoothed, their references renumbered kept for the undo; nothing to smooth records
// nothing. Each row about to merge records is told to the commit first, so that a shown bus is
// kept for the undo as it was, before its bit rows follow the merge.
Outcome SmoothRowsOf(CTimingDoc& doc, EditAction* act, const std::vector<Waveform*>& rows) {
    for (Waveform* w : rows)
        if (DiagramTiming::HasLevelsToMerge(w)) CommitOf(doc).Modify(w);
    auto renumbered = std::make_shared<EdgeReferenceWrites>();
    if (!doc.Timing().SmoothRows(rows, renumbered.get())) return Outcome::kRefused;
    act->renumberedReferences = std::move(renumbered);
    return Outcome::kRedraw;
}

Outcome PerformSmoothAll(CTimingDoc& doc, EditAction* act) {
    std::vector<Waveform*> rows;  // smoothed together: one pass over references, one layout
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!w->locked && !w->bitRow) rows.push_back(w);
    }
    return SmoothRowsOf(doc, act, rows);
}

Outcome PerformSmoothSignal(CTimingDoc& doc, EditAction* act) {
    std::vector<Waveform*> rows;
    for (NamePair* pair : SItems<NamePair>(act->target.List())) {
        SListNode* n = FindWaveformByName(pair->name, doc.m_waveforms);
        if (n && !static_cast<Waveform*>(n->item)->bitRow) rows.push_back(static_cast<Waveform*>(n->item));
    }
    return SmoothRowsOf(doc, act, rows);
}

Outcome UndoAddState(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    if (!n) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).ModifyLocal(w);
    if (w->bitRow) {
        n = FindOwnerBusNode(n);
        w = static_cast<Waveform*>(n->item);
    }
    PutTakenOffBack(doc, w->name, act->kept, act->after);
    ListPopBack(w->edges, FreeEdge);
    if (w->kind == kKindBus) doc.Buses().UpdateBusRows(n);
    return RowEdited(doc);
}

Outcome UndoStateLevel(CTimingDoc& doc, EditAction* act) {
    SListNode* row = ReportedRowNode(doc, act);
    Waveform* w = ItemOf<Waveform>(row);
    if (!w) return Outcome::kDone;
    PutBandsBack(doc, act->kept);
    if (Edge* e = FindEdgeByIndex(w, act->a)) {
        CommitOf(doc).Modify(w);  // the transition kinds, and so the uncertainties taken, change
        e->state = act->c;
        if (act->after) {
            const char* former = act->after.As<const char>();
            TakeEdgeHeapText(e, &EdgeTexts::text, former[0] ? CopyHeapText(former) : nullptr);
        }
    }
    const bool detached = ListCount(act->before.List()) > 0;
    if (detached) App().EndStatusNotice(TakenOffNotice(w->name, act->before.List()));
    doc.References().RestoreEdgeReferences(act->before.ReleaseAs<ListHeader>());
    doc.Buses().UpdateBusRows(row);
    doc.Layout().RecalcLayout(detached ? 1 : 0);
    return Outcome::kRedraw;
}

Outcome UndoDelState(CTimingDoc& doc, EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), doc.m_waveforms);
    auto* saved = act->before.As<Edge>();
    if (!n || !saved) return Outcome::kDone;
    auto* w = static_cast<Waveform*>(n->item);
    CommitOf(doc).ModifyLocal(w);
    if (w->bitRow) w = static_cast<Waveform*>(FindOwnerBusNode(n)->item);
    PutBandsBack(doc, act->kept);
    if (Edge* e = FindEdgeByIndex(w, act->a)) {
        e->state = saved->state;
    } else if (Edge* copy = CopyEdge(saved)) {
        if (!w->edges) w->edges = ListCreate();
        if (!w->edges || !ListAppend(w->edges, copy)) FreeEdge(copy);
        RenumberEdges(w);
    }
    doc.Buses().UpdateBusRows(w);
    if (act->after) {
        App().EndStatusNotice(TakenOffNotice(w->name, act->after.List()));
        doc.References().RestoreEdgeReferences(act->after.ReleaseAs<ListHeader>());
        return Outcome::kRedraw;
    }
    return RowEdited(doc);
}

Outcome UndoAddPulse(CTimingDoc& doc, EditAction* act) {
    Waveform* w = ReportedRow(doc, act);
    if (!w) return Outcome::kDone;
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return Outcome::kDone;
    for (int k = 0; k < 2 && en->next; ++k) ListRemove(w->edges, en->next, FreeEdge);
    static_cast<Edge*>(en->item)->duration = act->t1;
    RenumberEdges(w);
    ShiftPulseReferences(doc, w, act->a, -2);
    if (w->kind == kKindBus) doc.Buses().UpdateBusRows(w);
    return RowEdited(doc);
}

// The records split again as the copies had them; the references the smoothing renumbered take
// back exactly the numbers they had (one on a transition the merge took away has no other way
// back to it).
void WriteBackSmoothedReferences(CTimingDoc& doc, const EditAction& act) {
    if (act.renumberedReferences) doc.Timing().WriteBackEdgeReferences(*act.renumberedReferences);
}

Outcome UndoSmoothAll(CTimingDoc& doc, EditAction* act) {
    RelationshipLayout::LayoutBatch batch(doc.Layout());  // one layout for all the rows
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (!w->locked) doc.Timing().UnsmoothWaveform(w, act->target.List(), false);
    }
    WriteBackSmoothedReferences(doc, *act);
    return Outcome::kRedraw;
}

Outcome UndoSmoothSignal(CTimingDoc& doc, EditAction* act) {
    RelationshipLayout::LayoutBatch batch(doc.Layout());
    for (Waveform* copy : SItems<Waveform>(act->before.List())) {
        SListNode* n = FindWaveformByName(copy->name, doc.m_waveforms);
        if (n) doc.Timing().UnsmoothWaveform(static_cast<Waveform*>(n->item), act->before.List(), false);
    }
    WriteBackSmoothedReferences(doc, *act);
    return Outcome::kRedraw;
}

bool CompleteStateLevel(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    SListNode* n = doc.FindRowByName(name);
    if (!n) return false;
    auto* w = static_cast<Waveform*>(n->item);
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return false;
    act->c = static_cast<Edge*>(en->item)->state;
    // The level the state has already changes nothing (b = -1 asks for the next one, which a
    // contact bounce does not have).
    return (act->b == -1 ? NextLevelOf(w, en) : act->b) != act->c;
}

bool CompleteDelState(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    SListNode* n = FindWaveformByName(name, doc.m_waveforms);
    if (!n) return false;
    auto* w = static_cast<Waveform*>(n->item);
    // A state of a bit row is deleted on its bus: the record names the bus and keeps the bus's
    // record, so that undo gives back the record perform changed.
    if (w->bitRow) {
        SListNode* owner = FindOwnerBusNode(n);
        if (!owner || KindOf(owner->item) != kKindBus) return false;  // no bus below to take it
        w = static_cast<Waveform*>(owner->item);
        act->target.Take(CopyHeapText(w->name));
    }
    Edge* e = FindEdgeByIndex(w, act->a);
    if (!e) return false;
    // A state before the last one becomes Low: one that is Low already changes nothing.
    if (SLast(w->edges)->item != e && e->state == kStateLow) return false;
    act->before.Take(CopyEdge(e));
    return true;
}

bool CompleteAddPulse(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const char* name = request.target.Text();
    act->target.Take(HeapName(name));
    SListNode* n = FindWaveformByName(name, doc.m_waveforms);
    if (!n) return false;
    auto* w = static_cast<Waveform*>(n->item);
    SListNode* en = FindEdgeNodeByIndex(w, act->a);
    if (!en) return false;
    auto* e = static_cast<Edge*>(en->item);
    act->t1 = e->duration;
    // A pulse that does not fit in what is left of its state pushes the row's later edges: it is
    // refused when that would leave a delay not holding.
    const PulseShape shape = ShapeOfPulse(w, en, act->t2, doc.ValueUnitFactor());
    const double pushed = act->t2 + shape.width + shape.rest - e->duration;
    if (pushed <= kPushTolerance || !PushBreaksADelay(doc, n, act->a)) return true;
    App().ShowStatusNotice(kPulseBreaksDelay);
    return false;
}

// ---- Smooth All: target copies of every unlocked row. Smooth Signal: target the selected
// rows' name pairs, before copies of them (and of a bus's bit rows) ----

bool CompleteSmoothAll(CTimingDoc& doc, EditAction* act, EditRequest&) {
    ListHeader* copies = ListCreate();
    if (!copies) return false;
    act->target.TakeList(PayloadKind::kRowList, copies);
    for (SListNode* n = SFirst(doc.m_waveforms); n; n = n->next) {
        if (!IsWaveformKind(KindOf(n->item)) || static_cast<Waveform*>(n->item)->locked) continue;
        if (Waveform* c = CopyWaveform(static_cast<Waveform*>(n->item), 1))
            if (!ListAppend(copies, c)) FreeWaveformItem(c);
    }
    return true;
}

bool CompleteSmoothSignal(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    ListHeader* pairs = request.target.ReleaseList(PayloadKind::kNamePairList);
    act->target.TakeList(PayloadKind::kNamePairList, pairs);
    ListHeader* copies = ListCreate();
    if (!copies) return false;
    act->before.TakeList(PayloadKind::kRowList, copies);
    for (NamePair* pair : SItems<NamePair>(pairs)) {
        SListNode* n = FindWaveformByName(pair->name, doc.m_waveforms);
        if (!n) continue;
        auto* w = static_cast<Waveform*>(n->item);
        if (w->kind == kKindBus && !w->condensed && !w->bitRow) {
            // Its bit rows stand right above it.
            std::int32_t bits = 0;
            for (SListNode* q = FindPreviousNode(doc.m_waveforms, n); q && bits < w->bitCount;
                 q = FindPreviousNode(doc.m_waveforms, q), ++bits) {
                if (!IsWaveformKind(KindOf(q->item)) || !static_cast<Waveform*>(q->item)->bitRow) break;
                if (Waveform* c = CopyWaveform(static_cast<Waveform*>(q->item), 1))
                    if (!ListAppend(copies, c)) FreeWaveformItem(c);
            }
        }
        if (Waveform* c = CopyWaveform(w, 1))
            if (!ListAppend(copies, c)) FreeWaveformItem(c);
    }
    return true;
}

// A repeated Add State adds a state as long to the same row, kept within the diagram.
bool RepeatAddState(CTimingDoc& doc, const EditAction& last, EditAction& copy) {
    SListNode* n = FindWaveformByName(last.target.Text(), doc.m_waveforms);
    if (!n) return false;
    const double end = doc.m_diagramSettings.endOfDiagram;
    const double e = GetEdgeTime(static_cast<Waveform*>(n->item), -2);
    if (e >= end) return false;
    if (e + copy.t1 >= end) copy.t1 = end - e;
    copy.target.Take(CopyHeapText(static_cast<Waveform*>(n->item)->name));
    return true;
}

}  // namespace

std::span<const ActionKind> StateActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActAddState, .texts = {{61477, "Add State"}}, .repeatable = true,
         .complete = CompleteAddState, .perform = PerformAddState, .undo = UndoAddState, .repeat = RepeatAddState},
        {.code = kActStateLevel, .texts = {{61479, "Modif State level"}},
         .complete = CompleteStateLevel, .perform = PerformStateLevel, .undo = UndoStateLevel},
        {.code = kActDelState, .texts = {{61480, "Del State"}},
         .complete = CompleteDelState, .perform = PerformDelState, .undo = UndoDelState},
        {.code = kActAddPulse, .texts = {{61484, "Add Pulse"}},
         .complete = CompleteAddPulse, .perform = PerformAddPulse, .undo = UndoAddPulse},
        {.code = kActSmoothAll, .texts = {{61492, "Smooth All"}},
         .complete = CompleteSmoothAll, .perform = PerformSmoothAll, .undo = UndoSmoothAll},
        {.code = kActSmoothSignal, .texts = {{61491, "Smooth Signal"}},
         .complete = CompleteSmoothSignal, .perform = PerformSmoothSignal, .undo = UndoSmoothSignal},
    };
    return kinds;
}
