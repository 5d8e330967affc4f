// Annotations and drawings: adding, editing, deleting and moving them, resizing drawings and
// moving their labels.
#include <string>
#include <utility>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/commit.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/model/list_changes.h"
#include "document/object_copies.h"

using namespace actions;

namespace {

// Drawings are found by their place in the list: names need not be unique or given at all
// (files of other tools and older ones leave them empty), and each action puts back what it took
// at the place it took it from, so the place stays right through undo and redo.
SListNode* DrawingNodeAt(const CTimingDoc& doc, std::int32_t place) {
    SListNode* n = SFirst(doc.m_drawings);
    for (std::int32_t i = 0; n && i < place; ++i) n = n->next;
    return place >= 0 ? n : nullptr;
}

// The drawing at the record's place (c), named in the change set before it is written; none when
// it is gone.
Drawing* DrawingToWrite(CTimingDoc& doc, const EditAction* act) {
    auto* d = ItemOf<Drawing>(DrawingNodeAt(doc, act->c));
    CommitOf(doc).Modify(d);
    return d;
}

// c: the place of the live drawing lent as the request's target (or with, for an edit); false
// when it is not on the diagram's list.
bool KeepPlace(const CTimingDoc& doc, EditAction* act, const Drawing* live) {
    for (SListNode* n = SFirst(doc.m_drawings); n && live; n = n->next)
        if (n->item == live) {
            act->c = PlaceInList(doc.m_drawings, n);
            return true;
        }
    return false;
}
bool CompleteAtPlace(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    return KeepPlace(doc, act, request.target.As<Drawing>());
}

// Both points of a drawing, kept in the record and given back.
void KeepPoints(EditAction* act, const Drawing* d) {
    act->formerPoints[0] = d->x1;
    act->formerPoints[1] = d->y1;
    act->formerPoints[2] = d->x2;
    act->formerPoints[3] = d->y2;
}
void PutPointsBack(const EditAction* act, Drawing* d) {
    d->x1 = act->formerPoints[0];
    d->y1 = act->formerPoints[1];
    d->x2 = act->formerPoints[2];
    d->y2 = act->formerPoints[3];
}

// Annotations are found by their id (a); drawings by their place (c).

bool CompleteAddAnnotation(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<Annotation>());
    return static_cast<bool>(act->target);
}

bool CompleteEditAnnotation(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<Annotation>());  // the edited annotation
    SListNode* n = FindAnnotationNodeById(doc.m_annotations, act->a);
    if (!n) return false;
    act->before.Take(CopyAnnotation(doc.m_annotations, static_cast<Annotation*>(n->item)));
    return static_cast<bool>(act->before);
}

bool CompleteDeleteAnnotation(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    auto* live = request.target.As<Annotation>();
    if (!live) return false;
    auto* copy = CopyAnnotation(doc.m_annotations, live);
    if (!copy) return false;
    copy->id = live->id;
    act->target.Take(copy);
    act->a = live->id;
    return true;
}

// Move Annotation: (t1, t2) the new place; formerX, formerY and b keep the old place and anchor.
bool CompleteMoveAnnotation(CTimingDoc& doc, EditAction* act, EditRequest&) {
    SListNode* n = FindAnnotationNodeById(doc.m_annotations, act->a);
    if (!n) return false;
    auto* an = static_cast<Annotation*>(n->item);
    act->formerX = an->x;
    act->formerY = an->y;
    act->b = an->anchorMode;
    return true;
}

bool CompleteInsertDrawing(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<Drawing>());
    return static_cast<bool>(act->target);
}

// Insert Line, Arrow, Brace or Box by the new drawing's kind.
std::int32_t DrawingVariant(const CTimingDoc&, const EditAction& act) {
    const auto* d = act.target.As<const Drawing>();
    const std::int32_t k = d ? d->drawingKind : 0;
    return k >= 1 && k <= 3 ? k : 0;
}

// Delete Draw: c its place, before its copy.
bool CompleteDeleteDrawing(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const auto* d = request.target.As<Drawing>();
    if (!KeepPlace(doc, act, d)) return false;
    act->before.Take(CopyDrawing(d));
    return static_cast<bool>(act->before);
}

// ReSize Draw: c its place, a the handle moved to (t1, t2); formerX, formerY keep the handle's
// place and formerPoints both points.
bool CompleteResizeDrawing(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    const auto* d = request.target.As<Drawing>();
    if (!KeepPlace(doc, act, d)) return false;
    switch (act->a) {
        case 1: act->formerX = d->x1; act->formerY = d->y1; break;
        case 2: act->formerX = d->x2; act->formerY = d->y2; break;
        case 3: act->formerX = d->x2; act->formerY = d->y1; break;
        default: act->formerX = d->x1; act->formerY = d->y2; break;
    }
    KeepPoints(act, d);
    return true;
}

// Edit Draw: target the edited copy, before the live one's copy (lent as with), c its place.
bool CompleteEditDrawing(CTimingDoc& doc, EditAction* act, EditRequest& request) {
    auto* edited = request.target.ReleaseAs<Drawing>();
    if (!edited) return false;
    act->target.Take(edited);
    const auto* live = request.with.As<Drawing>();
    if (!KeepPlace(doc, act, live)) return false;
    act->before.Take(CopyDrawing(live));
    return static_cast<bool>(act->before);
}

// Move Text Draw: c its place; the label goes to (t1, t2).
Outcome MoveDrawingText(CTimingDoc& doc, EditAction* act, bool undo) {
    Drawing* d = DrawingToWrite(doc, act);
    if (!d) return MoveLabel(act, undo, nullptr);
    double placeX = 0.0, placeY = 0.0;  // the label's place is the view's: only its offsets are kept
    const LabelPlace place{&d->labelOffsetX,        &d->labelOffsetY,       &placeX, &placeY,
                           (d->x1 + d->x2) / 2.0, (d->y1 + d->y2) / 2.0, LabelHeightOf(PaintedBy(doc.Views().GetFirstDiagramView()), d)};
    return MoveLabel(act, undo, &place);
}
Outcome PerformMoveDrawingText(CTimingDoc& doc, EditAction* act) { return MoveDrawingText(doc, act, false); }
Outcome UndoMoveDrawingText(CTimingDoc& doc, EditAction* act) { return MoveDrawingText(doc, act, true); }

// Add Annotation: b the id the added copy took, which undo takes out.
Outcome PerformAddAnnotation(CTimingDoc& doc, EditAction* act) {
    Annotation* a = CopyAnnotation(doc.m_annotations, act->target.As<Annotation>());
    if (!a) return Outcome::kDone;
    act->b = a->id;
    if (!AppendTo(doc.m_annotations, a)) FreeAnnotation(a);
    return Outcome::kRedraw;
}

// The annotation of id a takes the fields of the copy in slot.
Outcome AssignAnnotationFrom(CTimingDoc& doc, EditAction* act, const Payload& slot) {
    if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(doc.m_annotations, act->a))) {
        AssignAnnotation(a, slot.As<Annotation>());
        MarkAnnotationsPlaced();
    }
    return Outcome::kRedraw;
}

Outcome PerformEditAnnotation(CTimingDoc& doc, EditAction* act) { return AssignAnnotationFrom(doc, act, act->target); }

// Delete Annotation: b its place in the list, where undo puts it back.
Outcome PerformDeleteAnnotation(CTimingDoc& doc, EditAction* act) {
    if (SListNode* n = FindAnnotationNodeById(doc.m_annotations, act->a)) {
        act->b = PlaceInList(doc.m_annotations, n);
        ListRemove(doc.m_annotations, n, FreeAnnotation);
    }
    return Outcome::kRedraw;
}

Outcome PerformMoveAnnotation(CTimingDoc& doc, EditAction* act) {
    if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(doc.m_annotations, act->a))) {
        a->x = act->t1;
        a->y = act->t2;
        a->anchorMode = 0;
        MarkAnnotationsPlaced();
    }
    return Outcome::kRedraw;
}

// Insert Draw: c the place the copy took, b 1 when it made the list, which undo takes away
// again.
Outcome PerformInsertDrawing(CTimingDoc& doc, EditAction* act) {
    Drawing* d = CopyDrawing(act->target.As<Drawing>());
    if (!d) return Outcome::kDone;
    act->b = doc.m_drawings ? 0 : 1;
    if (!AppendTo(doc.m_drawings, d)) {
        FreeDrawing(d);
        return Outcome::kDone;
    }
    act->c = ListCount(doc.m_drawings) - 1;
    return Outcome::kRedraw;
}

// Move Draw: c its place, (t1, t2) the move; formerPoints keep both points as they were, which
// undo gives back exactly (moving back by the same distance need not).
Outcome PerformMoveDrawing(CTimingDoc& doc, EditAction* act) {
    Drawing* d = DrawingToWrite(doc, act);
    if (!d) return Outcome::kDone;
    KeepPoints(act, d);
    d->x1 += act->t1;
    d->x2 += act->t1;
    d->y1 += act->t2;
    d->y2 += act->t2;
    return Outcome::kRedraw;
}

Outcome PerformDeleteDrawing(CTimingDoc& doc, EditAction* act) {
    SListNode* n = DrawingNodeAt(doc, act->c);
    if (!n) return Outcome::kDone;
    ListRemove(doc.m_drawings, n, FreeDrawing);
    return Outcome::kRedraw;
}

Outcome PerformResizeDrawing(CTimingDoc& doc, EditAction* act) {
    Drawing* d = DrawingToWrite(doc, act);
    if (!d) return Outcome::kDone;
    switch (act->a) {
        case 1: d->x1 = act->t1; d->y1 = act->t2; break;
        case 2: d->x2 = act->t1; d->y2 = act->t2; break;
        case 3: d->x2 = act->t1; d->y1 = act->t2; break;
        default: d->x1 = act->t1; d->y2 = act->t2; break;
    }
    if (d->drawingKind == kDrawBox) {
        if (d->x1 > d->x2) std::swap(d->x1, d->x2);
        if (d->y1 > d->y2) std::swap(d->y1, d->y2);
    }
    return Outcome::kRedraw;
}

Outcome PerformEditDrawing(CTimingDoc& doc, EditAction* act) {
    Drawing* d = DrawingToWrite(doc, act);
    if (!d) return Outcome::kDone;
    AssignDrawing(d, act->target.As<Drawing>());
    return Outcome::kRedraw;
}

Outcome UndoAddAnnotation(CTimingDoc& doc, EditAction* act) {
    RemoveAndDropEmpty(doc.m_annotations, FindAnnotationNodeById(doc.m_annotations, act->b), FreeAnnotation);
    return Outcome::kRedraw;
}

Outcome UndoEditAnnotation(CTimingDoc& doc, EditAction* act) { return AssignAnnotationFrom(doc, act, act->before); }

Outcome UndoDeleteAnnotation(CTimingDoc& doc, EditAction* act) {
    auto* saved = act->target.As<Annotation>();
    Annotation* a = CopyAnnotation(doc.m_annotations, saved);
    if (!a) return Outcome::kDone;
    a->id = saved->id;
    if (!InsertAtPlace(doc.m_annotations, act->b, a)) FreeAnnotation(a);
    return Outcome::kRedraw;
}

Outcome UndoMoveAnnotation(CTimingDoc& doc, EditAction* act) {
    if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(doc.m_annotations, act->a))) {
        a->x = act->formerX;
        a->y = act->formerY;
        a->anchorMode = act->b;
        MarkAnnotationsPlaced();
    }
    return Outcome::kRedraw;
}

Outcome UndoInsertDrawing(CTimingDoc& doc, EditAction* act) {
    SListNode* n = DrawingNodeAt(doc, act->c);
    if (!n) return Outcome::kDone;
    if (act->b) RemoveAndDropEmpty(doc.m_drawings, n, FreeDrawing);
    else ListRemove(doc.m_drawings, n, FreeDrawing);
    return Outcome::kRedraw;
}

Outcome UndoMoveDrawing(CTimingDoc& doc, EditAction* act) {
    if (Drawing* d = DrawingToWrite(doc, act)) PutPointsBack(act, d);
    return Outcome::kRedraw;
}

Outcome UndoDeleteDrawing(CTimingDoc& doc, EditAction* act) {
    Drawing* d = CopyDrawing(act->before.As<Drawing>());
    if (d && !InsertAtPlace(doc.m_drawings, act->c, d)) FreeDrawing(d);
    return Outcome::kRedraw;
}

Outcome UndoResizeDrawing(CTimingDoc& doc, EditAction* act) {
    // Both points come back: perform may have swapped a box's corners.
    if (Drawing* d = DrawingToWrite(doc, act)) PutPointsBack(act, d);
    return Outcome::kRedraw;
}

Outcome UndoEditDrawing(CTimingDoc& doc, EditAction* act) {
    if (Drawing* d = DrawingToWrite(doc, act)) AssignDrawing(d, act->before.As<Drawing>());
    return Outcome::kRedraw;
}

}  // namespace

std::span<const ActionKind> AnnotationAndDrawingActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActAddAnnotation, .texts = {{62007, "Add Annotation"}},
         .complete = CompleteAddAnnotation, .perform = PerformAddAnnotation, .undo = UndoAddAnnotation},
        {.code = kActEditAnnotation, .texts = {{62009, "Edit Annotation"}},
         .complete = CompleteEditAnnotation, .perform = PerformEditAnnotation, .undo = UndoEditAnnotation},
        {.code = kActDeleteAnnotation, .texts = {{62010, "Delete Annotation"}},
         .complete = CompleteDeleteAnnotation, .perform = PerformDeleteAnnotation, .undo = UndoDeleteAnnotation},
        {.code = kActMoveAnnotation, .texts = {{62011, "Move Annotation"}},
         .complete = CompleteMoveAnnotation, .perform = PerformMoveAnnotation, .undo = UndoMoveAnnotation},
        {.code = kActInsertDrawing,
         .texts = {{62181, "Insert Line"}, {62182, "Insert Arrow"}, {62183, "Insert Brace"}, {62191, "Insert Box"}},
         .complete = CompleteInsertDrawing, .perform = PerformInsertDrawing, .undo = UndoInsertDrawing,
         .variant = DrawingVariant},
        {.code = kActMoveDrawing, .texts = {{62186, "Move Draw"}},
         .complete = CompleteAtPlace, .perform = PerformMoveDrawing, .undo = UndoMoveDrawing},
        {.code = kActDeleteDrawing, .texts = {{62187, "Delete Draw"}},
         .complete = CompleteDeleteDrawing, .perform = PerformDeleteDrawing, .undo = UndoDeleteDrawing},
        {.code = kActMoveDrawingText, .texts = {{62185, "Move Text Draw"}},
         .complete = CompleteAtPlace, .perform = PerformMoveDrawingText, .undo = UndoMoveDrawingText},
        {.code = kActResizeDrawing, .texts = {{62188, "ReSize Draw"}},
         .complete = CompleteResizeDrawing, .perform = PerformResizeDrawing, .undo = UndoResizeDrawing},
        {.code = kActEditDrawing, .texts = {{62184, "Edit Draw"}},
         .complete = CompleteEditDrawing, .perform = PerformEditDrawing, .undo = UndoEditDrawing},
    };
    return kinds;
}
