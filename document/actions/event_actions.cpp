// Sample events and flags: adding, editing and deleting them, moving a flag, and moving their
// labels. Both kinds keep their records on a list of their own, found by name.
#include <string>

#include "document/actions/action_helpers.h"
#include "document/actions/action_kind.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"

using namespace actions;

namespace {

const NamedKind<SampleEvent> kSampleEvents{FindNamedItem, CopySampleEvent, AssignSampleEvent, FreeSampleEvent};
const NamedKind<FlagEvent> kFlags{FindFlagEventByName, CopyFlagEvent, AssignFlagEvent, FreeFlagEvent};

// The document's list of the kind.
ListHeader*& ListOf(CTimingDoc& doc, const NamedKind<SampleEvent>&) { return doc.m_sampleEvents; }
ListHeader*& ListOf(CTimingDoc& doc, const NamedKind<FlagEvent>&) { return doc.m_flagEvents; }

template <class T>
const NamedKind<T>& Kind();
template <>
const NamedKind<SampleEvent>& Kind<SampleEvent>() { return kSampleEvents; }
template <>
const NamedKind<FlagEvent>& Kind<FlagEvent>() { return kFlags; }

// Every change lays the lanes out again.
Outcome LaidOut(CTimingDoc& doc) {
    doc.Layout().RecalcLayout(1);
    return Outcome::kRedraw;
}

// ---- Add: target the new object. Edit: target the live one's copy, before the edited one.
// Delete: target its copy; b its place in the list, where undo puts it back (lanes are handed
// out in list order, and the file keeps it). ----

template <class T>
bool CompleteAdd(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(request.target.ReleaseAs<T>());
    return static_cast<bool>(act->target);
}

template <class T>
bool CompleteEdit(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->before.Take(request.target.ReleaseAs<T>());
    T* live = request.with.As<T>();
    if (!live) return false;
    act->target.Take(Kind<T>().copy(live));
    return static_cast<bool>(act->target);
}

template <class T>
bool CompleteDelete(CTimingDoc&, EditAction* act, EditRequest& request) {
    T* live = request.target.As<T>();
    if (!live) return false;
    act->target.Take(Kind<T>().copy(live));
    return static_cast<bool>(act->target);
}

template <class T>
Outcome AddTarget(CTimingDoc& doc, EditAction* act) {
    Kind<T>().AddCopy(ListOf(doc, Kind<T>()), act->target.As<T>());
    return LaidOut(doc);
}

template <class T>
Outcome RemoveTarget(CTimingDoc& doc, EditAction* act) {
    Kind<T>().RemoveLike(ListOf(doc, Kind<T>()), act->target.As<T>());
    return LaidOut(doc);
}

template <class T>
Outcome DeleteTarget(CTimingDoc& doc, EditAction* act) {
    ListHeader*& list = ListOf(doc, Kind<T>());
    if (SListNode* n = Kind<T>().find(act->target.As<T>()->name, list)) {
        act->b = PlaceInList(list, n);
        ListRemove(list, n, Kind<T>().release);
    }
    return LaidOut(doc);
}

template <class T>
Outcome UndoDeleteTarget(CTimingDoc& doc, EditAction* act) {
    if (T* copy = Kind<T>().copy(act->target.As<T>()))
        if (!InsertAtPlace(ListOf(doc, Kind<T>()), act->b, copy)) Kind<T>().release(copy);
    return LaidOut(doc);
}

template <class T>
Outcome PerformEdit(CTimingDoc& doc, EditAction* act) {
    Kind<T>().AssignLike(ListOf(doc, Kind<T>()), act->target.As<T>(), act->before.As<T>());
    return LaidOut(doc);
}

template <class T>
Outcome UndoEdit(CTimingDoc& doc, EditAction* act) {
    Kind<T>().AssignLike(ListOf(doc, Kind<T>()), act->before.As<T>(), act->target.As<T>());
    return LaidOut(doc);
}

// ---- Move Flag: target its name, a its new top; b keeps the former one ----

Outcome PerformMoveFlag(CTimingDoc& doc, EditAction* act) {
    auto* f = ItemOf<FlagEvent>(FindFlagEventByName(act->target.Text(), doc.m_flagEvents));
    if (!f) return Outcome::kDone;
    act->b = f->storedTop;
    f->storedTop = act->a;
    return Outcome::kRedraw;
}

Outcome UndoMoveFlag(CTimingDoc& doc, EditAction* act) {
    auto* f = ItemOf<FlagEvent>(FindFlagEventByName(act->target.Text(), doc.m_flagEvents));
    if (f) f->storedTop = act->b;
    return Outcome::kRedraw;
}

// ---- Move the label: target the object's name; the label goes to (t1, t2) ----

Outcome MoveSampleEventText(CTimingDoc& doc, EditAction* act, bool undo) {
    auto* e = ItemOf<SampleEvent>(FindNamedItem(act->target.Text(), doc.m_sampleEvents));
    if (!e) return MoveLabel(act, undo, nullptr);
    double placeX = 0.0, placeY = 0.0;  // the label's place is the view's: only its offsets are kept
    const LabelPlace place{&e->labelOffsetX, &e->labelOffsetY, &placeX, &placeY,
                           e->time,          LaneOf(PaintedBy(doc.Views().GetFirstDiagramView()), e), 0.0};
    return MoveLabel(act, undo, &place);
}

Outcome MoveFlagText(CTimingDoc& doc, EditAction* act, bool undo) {
    auto* f = ItemOf<FlagEvent>(FindFlagEventByName(act->target.Text(), doc.m_flagEvents));
    if (!f) return MoveLabel(act, undo, nullptr);
    double placeX = 0.0, placeY = 0.0;  // the label's place is the view's: only its offsets are kept
    const LabelPlace place{&f->labelOffsetX, &f->labelOffsetY,        &placeX, &placeY,
                           f->time + f->startOffset, TopOf(PaintedBy(doc.Views().GetFirstDiagramView()), f), 0.0};
    return MoveLabel(act, undo, &place);
}

template <Outcome (*Move)(CTimingDoc&, EditAction*, bool), bool Undo>
Outcome MoveTextStep(CTimingDoc& doc, EditAction* act) {
    return Move(doc, act, Undo);
}

}  // namespace

std::span<const ActionKind> EventActionKinds() {
    static const ActionKind kinds[] = {
        {.code = kActAddSampleEvent, .texts = {{62059, "Add Sample Event"}},
         .complete = CompleteAdd<SampleEvent>, .perform = AddTarget<SampleEvent>, .undo = RemoveTarget<SampleEvent>},
        {.code = kActEditSampleEvent, .texts = {{62060, "Edit Sample Event"}},
         .complete = CompleteEdit<SampleEvent>, .perform = PerformEdit<SampleEvent>, .undo = UndoEdit<SampleEvent>},
        {.code = kActDeleteSampleEvent, .texts = {{62061, "Delete Sample Event"}},
         .complete = CompleteDelete<SampleEvent>, .perform = DeleteTarget<SampleEvent>,
         .undo = UndoDeleteTarget<SampleEvent>},
        {.code = kActMoveSampleEventText, .texts = {{62179, "Move Sample Event Text"}},
         .complete = CompleteWithName, .perform = MoveTextStep<MoveSampleEventText, false>,
         .undo = MoveTextStep<MoveSampleEventText, true>},
        {.code = kActAddFlag, .texts = {{62174, "Add Flag"}},
         .complete = CompleteAdd<FlagEvent>, .perform = AddTarget<FlagEvent>, .undo = RemoveTarget<FlagEvent>},
        {.code = kActEditFlag, .texts = {{62172, "Edit Flag"}},
         .complete = CompleteEdit<FlagEvent>, .perform = PerformEdit<FlagEvent>, .undo = UndoEdit<FlagEvent>},
        {.code = kActDeleteFlag, .texts = {{62173, "Delete Flag"}},
         .complete = CompleteDelete<FlagEvent>, .perform = DeleteTarget<FlagEvent>,
         .undo = UndoDeleteTarget<FlagEvent>},
        {.code = kActMoveFlag, .texts = {{62074, "Move Flag"}},
         .complete = CompleteWithName, .perform = PerformMoveFlag, .undo = UndoMoveFlag, .suffix = QuotedTarget},
        {.code = kActMoveFlagText, .texts = {{62178, "Move Text Flag"}},
         .complete = CompleteWithName, .perform = MoveTextStep<MoveFlagText, false>,
         .undo = MoveTextStep<MoveFlagText, true>},
    };
    return kinds;
}
