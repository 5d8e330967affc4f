// Relationships (delays, measures and constraints): inserting, editing, deleting, moving them
// to another lane, and moving their labels.
#include <string>
#include <vector>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/diagram_view_sink.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"

using namespace actions;

namespace {

// The texts of a relationship record: "Delay", "Measure" or "RelationShip" by its kind.
std::int32_t VariantOfTarget(const CTimingDoc&, const EditAction& act) {
    const auto* r = act.target.As<const Relationship>();
    return r ? RelationshipDescriptionVariant(r->relKind) : 0;
}

std::int32_t VariantOfNamed(const CTimingDoc& doc, const EditAction& act) {
    SListNode* n = FindRelationshipByName(act.target.Text(), doc.m_relationships);
    return n ? RelationshipDescriptionVariant(static_cast<Relationship*>(n->item)->relKind) : 0;
}

// Gives back the edges a propagation changed (and frees their copies).
void RestoreChangedEdges(CTimingDoc& doc, Payload& changedSlot) {
    ListHeader* changed = changedSlot.ReleaseAs<ListHeader>();
    doc.Delays().RestoreWaveformEdges(&changed);
    if (changed) ListDestroy(changed, FreeWaveformItem);
}

// After a delay's propagation wrote the rows kept in *changed (and the step changed the band of
// a transition of also, when given): a move may leave room for a delay that could not hold
// before, and a band is where the delays starting on it take theirs from. The delays tied to
// those rows are settled as propagating every delay again would settle them.
void SettleAfterPropagation(CTimingDoc& doc, ListHeader** changed, Waveform* also = nullptr) {
    if (also || *changed) doc.Delays().SettleDelaysAfterPropagation(changed, also);
}

// A delay propagated from its end, then what it moved settled: the rows changed, with their
// records as they were.
ListHeader* PropagateAndSettle(CTimingDoc& doc, Relationship* r) {
    ListHeader* changed = nullptr;
    doc.Delays().PropagateDelayFresh(r, 1, 1, nullptr, &changed, nullptr);
    SettleAfterPropagation(doc, &changed);
    return changed;
}

// ---- Insert: target the new relationship; before the rows a delay's propagation changed ----

bool CompleteInsert(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<Relationship>());
    return static_cast<bool>(act->target);
}

Outcome PerformInsert(CTimingDoc& doc, EditAction* act) {
    Relationship* r = CopyRelationship(act->target.As<Relationship>());
    if (!r) return Outcome::kDone;
    if (!AppendTo(doc.m_relationships, r)) {
        FreeRelationship(r);
        return Outcome::kDone;
    }
    if (r->relKind == kRelDelay) act->before.TakeList(PayloadKind::kRowList, PropagateAndSettle(doc, r));
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

Outcome UndoInsert(CTimingDoc& doc, EditAction* act) {
    RestoreChangedEdges(doc, act->before);
    // The inserted one by its name (the last of that name): undoing what came after may have
    // put other relationships behind it.
    SListNode* inserted = nullptr;
    for (SListNode* n = SFirst(doc.m_relationships); n; n = n->next)
        if (NamesEqual(static_cast<Relationship*>(n->item)->name, act->target.As<Relationship>()->name)) inserted = n;
    RemoveAndDropEmpty(doc.m_relationships, inserted, FreeRelationship);
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

// A relationship renamed in place is found by its new name only once the indexes over the list
// are made again.
void RenamedInPlace(CTimingDoc& doc, const Relationship* was, const Relationship* now) {
    if (!NamesEqual(was->name, now->name)) ChangesOf(doc).Renamed();
}

// ---- Edit: target the live one's copy, before the edited one; after the rows a delay's
// propagation changed ----

bool CompleteEdit(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->before.Take(request.target.ReleaseAs<Relationship>());
    Relationship* live = request.with.As<Relationship>();
    if (!live) return false;
    act->target.Take(CopyRelationship(live));
    return static_cast<bool>(act->target);
}

Outcome PerformEdit(CTimingDoc& doc, EditAction* act) {
    auto* former = act->target.As<Relationship>();
    auto* live = ItemOf<Relationship>(doc.FindRelationshipNode(former->name));
    if (!live) return Outcome::kDone;
    AssignRelationship(live, act->before.As<Relationship>());
    RenamedInPlace(doc, former, live);
    CommitOf(doc).Modify(live);
    act->after.Reset();
    if (live->relKind == kRelDelay) {
        ListHeader* changed = nullptr;
        // A range that became one value gives the end no band any more.
        Waveform* banded = doc.Parameters().ValueIsRange(former->valueExpr)
                               ? doc.Parameters().DropBandOfDelay(live, &changed)
                               : nullptr;
        doc.Delays().PropagateDelayFresh(live, 1, 1, nullptr, &changed, nullptr);
        SettleAfterPropagation(doc, &changed, banded);
        act->after.TakeList(PayloadKind::kObjectList, changed);
    }
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

Outcome UndoEdit(CTimingDoc& doc, EditAction* act) {
    auto* edited = act->before.As<Relationship>();
    auto* live = ItemOf<Relationship>(doc.FindRelationshipNode(edited->name));
    if (!live) return Outcome::kDone;
    AssignRelationship(live, act->target.As<Relationship>());
    RenamedInPlace(doc, edited, live);
    CommitOf(doc).Modify(live);
    RestoreChangedEdges(doc, act->after);
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

// ---- Delete: target its copy; a = 1 when the end edge's uncertainty (t1, t2) was cleared; b its
// place in the list, where undo puts it back (lanes are handed out in list order); after the
// rows that another delay ending on the same edge, and the delays settled after it, changed ----

bool CompleteDelete(CTimingDoc&, EditAction* act, EditRequest& request) {
    Relationship* live = request.target.As<Relationship>();
    if (!live) return false;
    act->target.Take(CopyRelationship(live));
    return static_cast<bool>(act->target);
}

Outcome PerformDelete(CTimingDoc& doc, EditAction* act) {
    auto* copy = act->target.As<Relationship>();
    SListNode* n = FindRelationshipByName(copy->name, doc.m_relationships);
    if (!n) return Outcome::kDone;
    auto* r = static_cast<Relationship*>(n->item);
    act->b = PlaceInList(doc.m_relationships, n);
    // Only a delay sets the uncertainty of the edge it ends on; deleting any other kind
    // leaves a value the user set alone.
    act->a = 0;
    Waveform* banded = nullptr;  // the row whose band was cleared
    if (r->relKind == kRelDelay) {
        SListNode* wn = FindWaveformByName(r->endRow, doc.m_waveforms);
        if (Edge* e = wn ? FindEdgeByIndex(ItemOf<Waveform>(wn), r->endEdge + 1) : nullptr) {
            banded = ItemOf<Waveform>(wn);
            CommitOf(doc).Modify(banded);
            act->t1 = e->minUncertainty;
            act->t2 = e->maxUncertainty;
            e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
            act->a = 1;
        }
    }
    const bool wasDelay = r->relKind == kRelDelay;
    const std::string endRow = r->endRow;
    const std::int32_t endEdge = r->endEdge;
    ListRemove(doc.m_relationships, n, FreeRelationship);
    // Another delay ending on the same edge gives it its own band back, as its propagation does;
    // then the delays starting there take the band as it is now.
    act->after.Reset();
    if (wasDelay) {
        ListHeader* changed = nullptr;
        const std::vector<Relationship*> ending = doc.Delays().DelaysEndingAt(endRow.c_str(), endEdge);
        if (!ending.empty()) doc.Delays().PropagateDelayFresh(ending.front(), 1, 1, nullptr, &changed, nullptr);
        SettleAfterPropagation(doc, &changed, banded);
        act->after.TakeList(PayloadKind::kRowList, changed);
    }
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

Outcome UndoDelete(CTimingDoc& doc, EditAction* act) {
    RestoreChangedEdges(doc, act->after);
    Relationship* r = CopyRelationship(act->target.As<Relationship>());
    if (!r) return Outcome::kDone;
    if (!InsertAtPlace(doc.m_relationships, act->b, r)) {
        FreeRelationship(r);
        return Outcome::kDone;
    }
    if (act->a == 1) {
        SListNode* wn = FindWaveformByName(r->endRow, doc.m_waveforms);
        if (Edge* e = wn ? FindEdgeByIndex(ItemOf<Waveform>(wn), r->endEdge + 1) : nullptr) {
            CommitOf(doc).Modify(ItemOf<Waveform>(wn));
            e->minUncertainty = act->t1;
            e->maxUncertainty = act->t2;
        }
    }
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

// ---- Move: target its name, a the depth it was dropped at; b and before keep the former
// fixed lane and host row ----

Outcome PerformMove(CTimingDoc& doc, EditAction* act) {
    auto* r = ItemOf<Relationship>(FindRelationshipByName(act->target.Text(), doc.m_relationships));
    if (!r) return Outcome::kDone;
    CommitOf(doc).Modify(r);
    act->b = r->fixedLane;
    act->before.Take(CopyHeapText(r->hostRow));
    std::int32_t lane = r->fixedLane;
    char host[kNameSize] = "";
    doc.Layout().GetRowAndLaneAtY(act->a, &lane, host);
    r->fixedLane = lane;
    CopyName(r->hostRow, host);
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

Outcome UndoMove(CTimingDoc& doc, EditAction* act) {
    auto* r = ItemOf<Relationship>(FindRelationshipByName(act->target.Text(), doc.m_relationships));
    if (!r) return Outcome::kDone;
    CommitOf(doc).Modify(r);
    r->fixedLane = act->b;
    CopyName(r->hostRow, act->before.Text());
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

// ---- Move RelationShip Text: target its name; the label goes to (t1, t2) ----

Outcome MoveText(CTimingDoc& doc, EditAction* act, bool undo) {
    auto* r = ItemOf<Relationship>(FindRelationshipByName(act->target.Text(), doc.m_relationships));
    if (!r) return MoveLabel(act, undo, nullptr);
    double placeX = 0.0, placeY = 0.0;  // the label's place is the view's: only its offsets are kept
    const ArrowGeometry arrow = ArrowOf(PaintedBy(doc.Views().GetFirstDiagramView()), r);
    // The view sets a moved label off from the arrow's start, which is its right end when the
    // arrow runs backwards: the label lands where it was dropped.
    double anchor = arrow.leftTime;
    if (arrow.span < 0.0) {
        const SListNode* start = FindWaveformByName(r->startRow, doc.m_waveforms);
        anchor = start ? doc.GetEdgeTimeBound(static_cast<const Waveform*>(start->item), r->startEdge, r->startPoint)
                       : arrow.leftTime - arrow.span;
    }
    const LabelPlace place{&r->labelOffsetX, &r->labelOffsetY, &placeX, &placeY, anchor, arrow.laneDepth, 0.0};
    return MoveLabel(act, undo, &place);
}
Outcome PerformMoveText(CTimingDoc& doc, EditAction* act) { return MoveText(doc, act, false); }
Outcome UndoMoveText(CTimingDoc& doc, EditAction* act) { return MoveText(doc, act, true); }

}  // namespace

std::span<const ActionKind> RelationshipActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActInsertRelationship,
         .texts = {{61494, "Insert Delay"}, {61495, "Insert Measure"}, {61496, "Insert RelationShip"}},
         .complete = CompleteInsert, .perform = PerformInsert, .undo = UndoInsert, .variant = VariantOfTarget},
        {.code = kActEditRelationship,
         .texts = {{61499, "Edit Delay"}, {61500, "Edit Measure"}, {61504, "Edit RelationShip"}},
         .complete = CompleteEdit, .perform = PerformEdit, .undo = UndoEdit, .variant = VariantOfTarget},
        {.code = kActDeleteRelationship,
         .texts = {{61502, "Delete Delay"}, {61503, "Delete Measure"}, {62006, "Delete RelationShip"}},
         .complete = CompleteDelete, .perform = PerformDelete, .undo = UndoDelete, .variant = VariantOfTarget},
        {.code = kActMoveRelationship,
         .texts = {{62065, "Move Delay"}, {62151, "Move Measure"}, {62066, "Move RelationShip"}},
         .complete = CompleteWithName, .perform = PerformMove, .undo = UndoMove, .variant = VariantOfNamed,
         .suffix = QuotedTarget},
        {.code = kActMoveRelationshipText, .texts = {{62180, "Move RelationShip Text"}},
         .complete = CompleteWithName, .perform = PerformMoveText, .undo = UndoMoveText},
    };
    return kinds;
}
