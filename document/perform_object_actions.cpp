// Performing and undoing the actions on relationships, annotations, custom rulers and their
// graduations, waveform separators, sample events, flag events and drawings.
#include <cstdlib>
#include <cstring>

#include "document/action_history.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

using Outcome = CTimingDoc::ActionOutcome;

// Some actions keep a bare name in target, before or after rather than a record; this reads such a
// pointer as that name's text.
const char* NameOf(const void* p) { return static_cast<const char*>(p); }

template <class T>
T* ItemOf(SListNode* n) {
    // A failed lookup gives a null node and so a null item, which lets a lookup and its null check
    // share one line.
    return n ? static_cast<T*>(n->item) : nullptr;
}

// Appends to *list, creating it when the document has none; false (item not taken) on failure.
bool AppendTo(ListHeader*& list, void* item) {
    // A document may have no list at all for a kind, so the first append creates it; when creation
    // or the append fails, the caller still owns item and must free it.
    if (!list) list = ListCreate();
    return list && ListAppend(list, item);
}

// Removes and frees the last item; a list left empty is dropped.
void PopLastAndDropEmpty(ListHeader*& list, ItemDeleter deleter) {
    // Undoes an append by removing the last item, so it matches the append only while that item is
    // still last. Dropping an emptied list restores the no-list state that AppendTo creates again
    // on demand.
    if (!list) return;
    ListPopBack(list, deleter);
    if (ListCount(list) == 0) {
        ListDestroy(list, nullptr);
        list = nullptr;
    }
}

// Inserts item in front of the row named following, or at the end.
SListNode* InsertBeforeRow(CTimingDoc& doc, const char* following, void* item) {
    // Undo of deleting a ruler or separator passes the row name that was saved with the action
    // (after for rulers, before for separators), so the object goes back in front of that row; a
    // missing name or an unknown row gives a null position.
    SListNode* at = following ? doc.FindWaveformNode(following) : nullptr;
    return ListInsert(doc.m_waveforms, at, kInsertBefore, item);
}

// What adding, editing and deleting need of a kind of named object kept on a list of its own.
template <class T>
struct NamedKind {
    // find returns the node bearing a name, or null. copy makes a separate record, or null on
    // failure, which the list then owns. assign overwrites a live record's fields. release frees a
    // record and also serves as the list's item deleter.
    SListNode* (*find)(const char* name, const ListHeader* list);
    T* (*copy)(const T* src);
    void (*assign)(T* dst, const T* src);
    ItemDeleter release;

    // Appends a copy of item; a copy that cannot be added is freed.
    void AddCopy(ListHeader*& list, const void* item) const {
        // The action's own record stays with the action and only the copy goes onto the list, so
        // the same action can add it again on a later redo.
        if (T* c = copy(static_cast<const T*>(item)))
            if (!AppendTo(list, c)) release(c);
    }
    // Copies the fields of from into the live item that bears named's name.
    void AssignLike(ListHeader* list, const void* named, const void* from) const {
        // named and from are separate so that a rename works in both directions. Perform finds the
        // item by the former record's name and gives it the edited fields; undo finds it by the
        // edited name and gives the former fields back.
        if (auto* live = ItemOf<T>(find(static_cast<const T*>(named)->name, list)))
            assign(live, static_cast<const T*>(from));
    }
    // Removes the live item that bears named's name.
    void RemoveLike(ListHeader* list, const void* named) const {
        // Does nothing when no item bears the name.
        if (SListNode* n = find(static_cast<const T*>(named)->name, list)) ListRemove(list, n, release);
    }
};

// Sample events and drawings are found by FindNamedItem, flags by FindFlagEventByName; each table
// pairs that lookup with the kind's copy, assign and free functions.
const NamedKind<SampleEvent> kSampleEvents{FindNamedItem, CopySampleEvent, AssignSampleEvent, FreeSampleEvent};
const NamedKind<FlagEvent> kFlags{FindFlagEventByName, CopyFlagEvent, AssignFlagEvent, FreeFlagEvent};
const NamedKind<Drawing> kDrawings{FindNamedItem, CopyDrawing, AssignDrawing, FreeDrawing};

}  // namespace

// Applies one recorded action to the document's live objects, chosen by doCode. It returns kRedraw
// after a change the views must repaint, kDone when the object was not found, a copy failed, or
// the views were already scrolled, and kUnknown for any code not listed here.
CTimingDoc::ActionOutcome CTimingDoc::PerformObjectAction(EditAction* act) {
    // This factor converts between whole display units and stored times; only the ruler graduation
    // move uses it.
    const double unit = DisplayUnitFactor();
    switch (act->doCode) {
        // ---- relationships ----
        case kActInsertRelationship: {
            // The action keeps target as its template and the live list gets a copy. The copy is
            // appended last, which is where undo's PopLastAndDropEmpty takes it from.
            Relationship* r = CopyRelationship(static_cast<Relationship*>(act->target));
            if (!r) return Outcome::kDone;
            if (!AppendTo(m_relationships, r)) {
                FreeRelationship(r);
                return Outcome::kDone;
            }
            // Only a delay moves edges. The rows it changed are kept in before, and undo restores
            // the edges from that list; other kinds leave before as it was.
            if (r->relKind == kRelDelay) {
                ListHeader* changed = nullptr;
                PropagateDelayFresh(r, 1, 1, nullptr, &changed, nullptr);
                act->before = changed;
            }
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActEditRelationship: {
            // target holds the former relationship and before the edited one. The live record is
            // found by the former name and takes the edited fields.
            auto* former = static_cast<Relationship*>(act->target);
            auto* live = ItemOf<Relationship>(FindRelationshipByName(former->name, m_relationships));
            if (!live) return Outcome::kDone;
            AssignRelationship(live, static_cast<Relationship*>(act->before));
            // Whatever after held is freed before it takes this run's changed rows, so after only
            // ever holds the rows this perform changed; for a kind other than delay it stays null.
            FreeObjectList(static_cast<ListHeader*>(act->after));
            act->after = nullptr;
            if (live->relKind == kRelDelay) {
                ListHeader* changed = nullptr;
                PropagateDelayFresh(live, 1, 1, nullptr, &changed, nullptr);
                act->after = changed;
            }
            // Only a propagation that moved a bus or a bit row changes what the bit rows show.
            RebuildBitRowsAfter(static_cast<ListHeader*>(act->after));
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActDeleteRelationship: {
            auto* copy = static_cast<Relationship*>(act->target);
            SListNode* n = FindRelationshipByName(copy->name, m_relationships);
            if (!n) return Outcome::kDone;
            auto* r = static_cast<Relationship*>(n->item);
            // Only a delay sets the uncertainty of the edge it ends on; deleting any other kind
            // leaves a value the user set alone.
            act->a = 0;
            if (r->relKind == kRelDelay) {
                SListNode* wn = FindWaveformByName(r->endRow, m_waveforms);
                if (Edge* e = wn ? FindEdgeByIndex(ItemOf<Waveform>(wn), r->endEdge + 1) : nullptr) {
                    // The waveform is marked changed before its edge's uncertainty is cleared.
                    MarkEdgesChanged(ItemOf<Waveform>(wn));
                    act->t1 = e->minUncertainty;
                    act->t2 = e->maxUncertainty;
                    e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
                    act->a = 1;
                }
            }
            // The relationship itself is freed here; undo rebuilds it from the copy kept in
            // target.
            ListRemove(m_relationships, n, FreeRelationship);
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActMoveRelationship: {
            // act->a holds a vertical position. The current lane goes into b and a fresh copy of
            // the host row name into before, where undo reads them; the previous copy in before is
            // freed first so repeated performs do not pile up copies.
            auto* r = ItemOf<Relationship>(FindRelationshipByName(NameOf(act->target), m_relationships));
            if (!r) return Outcome::kDone;
            act->b = r->fixedLane;
            FreeHeapText(static_cast<char*>(act->before));
            act->before = CopyHeapText(r->hostRow);
            std::int32_t lane = r->fixedLane;
            char host[kNameSize] = "";
            // host starts empty and lane starts as the current lane; the lookup fills both for the
            // position a.
            GetRowAndLaneAtY(act->a, &lane, host);
            r->fixedLane = lane;
            CopyName(r->hostRow, host);
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        // All four label moves share MoveLabelText, which chooses the object by doCode; false
        // means perform.
        case kActMoveRelationshipText:
        case kActMoveSampleEventText:
        case kActMoveFlagText:
        case kActMoveDrawingText:
            return MoveLabelText(act, false);

        // ---- annotations ----
        case kActAddAnnotation: {
            Annotation* a = CopyAnnotation(static_cast<Annotation*>(act->target));
            if (!a) return Outcome::kDone;
            // When the append fails the copy is freed, yet the method still reports kRedraw.
            if (!AppendTo(m_annotations, a)) FreeAnnotation(a);
            return Outcome::kRedraw;
        }
        case kActEditAnnotation:
            // Annotations are found by the id held in act->a, not by name. target holds the edited
            // annotation and before the former one.
            if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(m_annotations, act->a)))
                AssignAnnotation(a, static_cast<Annotation*>(act->target));
            return Outcome::kRedraw;
        case kActDeleteAnnotation:
            if (SListNode* n = FindAnnotationNodeById(m_annotations, act->a))
                ListRemove(m_annotations, n, FreeAnnotation);
            return Outcome::kRedraw;
        case kActMoveAnnotation:
            // The new position comes from t1 and t2, and the anchor mode becomes 0. Perform
            // records nothing, so formerX, formerY and b must already hold the old position and
            // mode, because undo restores them from there.
            if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(m_annotations, act->a))) {
                a->x = act->t1;
                a->y = act->t2;
                a->anchorMode = 0;
            }
            return Outcome::kRedraw;

        // ---- custom rulers ----
        case kActAddCustomRuler: {
            // Custom rulers live on the waveform list as rows and are appended after the last row.
            // Their graduations are built with -1 before the views scroll.
            CustomRuler* r = CopyCustomRuler(static_cast<CustomRuler*>(act->target));
            if (!r) return Outcome::kDone;
            if (!ListAppend(m_waveforms, r)) {
                FreeCustomRuler(r);
                return Outcome::kDone;
            }
            RebuildRulerGraduations(r, -1);
            ScrollAllViews(-1, false);
            return Outcome::kDone;
        }
        case kActEditRuler: {
            auto* former = static_cast<CustomRuler*>(act->target);
            auto* edited = static_cast<CustomRuler*>(act->before);
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(former->name, m_waveforms, 0));
            if (!r) return Outcome::kDone;
            // after is replaced on each perform by a copy of the edited record's graduation list;
            // undo takes that list into the ruler.
            if (act->after) ListDestroy(static_cast<ListHeader*>(act->after), FreeRulerGraduation);
            act->after = CopyGraduationList(edited->graduations);
            AssignCustomRuler(r, edited);
            // A nonzero act->a rebuilds with -1 and then gives every graduation the ruler's label
            // place, label type and label text; zero passes act->b to the rebuild instead.
            RebuildRulerGraduations(r, act->a ? -1 : act->b);
            if (act->a)
                for (RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) {
                    g->location = r->labelPosition;
                    g->labelType = r->labelType;
                    SetHeapText(&g->text, r->labelText);
                }
            return Outcome::kRedraw;
        }
        case kActDelRuler:
            if (SListNode* n = FindCustomRulerByName(NameOf(act->target), m_waveforms, 0))
                ListRemove(m_waveforms, n, FreeWaveformItem);
            return Outcome::kRedraw;
        case kActMoveRulerGrad: {
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(NameOf(act->target), m_waveforms, 0));
            RulerGraduation* g = r ? FindRulerGraduation(r, act->a, nullptr) : nullptr;
            if (!g) return Outcome::kDone;
            // b is the new time in whole display units, clamped to the end of the diagram. With
            // unit 1e-9, an end of 100e-9 and b of 150, 150e-9 exceeds the end, so p becomes 100
            // and the graduation's time becomes 100e-9.
            std::int32_t p = act->b;
            if (p * unit > m_diagramSettings.endOfDiagram)
                p = static_cast<std::int32_t>(RoundHalfAway(m_diagramSettings.endOfDiagram / unit));
            // The former time is kept exactly, so that undo does not round it to whole units.
            act->t2 = g->time;
            // The clamped value is stored back, so a redo moves the graduation to the same place.
            act->b = p;
            g->time = p * unit;
            return Outcome::kRedraw;
        }
        case kActEditRulerGrad: {
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(NameOf(act->target), m_waveforms, 0));
            RulerGraduation* g = r ? FindRulerGraduation(r, act->a, nullptr) : nullptr;
            // after holds the edited graduation, and without it nothing is assigned.
            if (!g || !act->after) return Outcome::kDone;
            const std::int32_t number = g->number;
            AssignRulerGraduation(g, static_cast<RulerGraduation*>(act->after));
            // The number is put back after the assignment, so the graduation keeps its own number
            // whatever the copied record holds.
            g->number = number;
            return Outcome::kRedraw;
        }

        // ---- waveform separators ----
        case kActEditSeparator: {
            // In perform target holds the edited separator; the live one is looked up by that
            // record's name.
            auto* edited = static_cast<WaveformSeparator*>(act->target);
            if (auto* s = ItemOf<WaveformSeparator>(FindSeparatorByName(edited->name, m_waveforms)))
                AssignWaveformSeparator(s, edited);
            return Outcome::kRedraw;
        }
        case kActDeleteSeparator:
            if (SListNode* n = FindSeparatorByName(static_cast<WaveformSeparator*>(act->target)->name, m_waveforms))
                ListRemove(m_waveforms, n, FreeWaveformItem);
            return Outcome::kRedraw;
        case kActAddSeparator: {
            // A new separator is appended after the last row and the views are scrolled; undo
            // removes it by target's name.
            WaveformSeparator* s = CopyWaveformSeparator(static_cast<WaveformSeparator*>(act->target));
            if (!s) return Outcome::kDone;
            if (!ListAppend(m_waveforms, s)) {
                FreeWaveformSeparator(s);
                return Outcome::kDone;
            }
            ScrollAllViews(-1, false);
            return Outcome::kDone;
        }

        // ---- sample events and flags: every case lays out again ----
        case kActAddSampleEvent:
            kSampleEvents.AddCopy(m_sampleEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActEditSampleEvent:
            kSampleEvents.AssignLike(m_sampleEvents, act->target, act->before);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActDeleteSampleEvent:
            kSampleEvents.RemoveLike(m_sampleEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActAddFlag:
            kFlags.AddCopy(m_flagEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActEditFlag:
            kFlags.AssignLike(m_flagEvents, act->target, act->before);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActDeleteFlag:
            kFlags.RemoveLike(m_flagEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActMoveFlag: {
            auto* f = ItemOf<FlagEvent>(FindFlagEventByName(NameOf(act->target), m_flagEvents));
            if (!f) return Outcome::kDone;
            // a holds the new top and the old top goes into b, where undo reads it.
            act->b = f->storedTop;
            f->storedTop = act->a;
            return Outcome::kRedraw;
        }

        // ---- drawings ----
        case kActInsertDrawing:
            // Drawings take no layout pass, unlike sample events and flags.
            kDrawings.AddCopy(m_drawings, act->target);
            return Outcome::kRedraw;
        case kActMoveDrawing: {
            auto* d = ItemOf<Drawing>(FindNamedItem(NameOf(act->target), m_drawings));
            if (!d) return Outcome::kDone;
            // t1 and t2 offset both corners. With x1 10, x2 30 and t1 5 the corners become 15 and
            // 35; undo subtracts the same offsets to get 10 and 30 back.
            d->x1 += act->t1;
            d->x2 += act->t1;
            d->y1 += act->t2;
            d->y2 += act->t2;
            return Outcome::kRedraw;
        }
        case kActDeleteDrawing: {
            SListNode* n = FindNamedItem(NameOf(act->target), m_drawings);
            if (!n) return Outcome::kDone;
            ListRemove(m_drawings, n, FreeDrawing);
            return Outcome::kRedraw;
        }
        case kActResizeDrawing: {
            auto* d = ItemOf<Drawing>(FindNamedItem(NameOf(act->target), m_drawings));
            if (!d) return Outcome::kDone;
            // act->a picks the dragged corner: 1 is (x1,y1), 2 is (x2,y2), 3 is (x2,y1), and any
            // other value is (x1,y2). t1 and t2 give its new place.
            switch (act->a) {
                case 1: d->x1 = act->t1; d->y1 = act->t2; break;
                case 2: d->x2 = act->t1; d->y2 = act->t2; break;
                case 3: d->x2 = act->t1; d->y1 = act->t2; break;
                default: d->x1 = act->t1; d->y2 = act->t2; break;
            }
            // A box is kept with x1 no greater than x2 and y1 no greater than y2. If corner 2 of a
            // box from x 10 to 30 is dragged to x 5, the swap gives x1 5 and x2 10.
            if (d->drawingKind == kDrawBox) {
                if (d->x1 > d->x2) std::swap(d->x1, d->x2);
                if (d->y1 > d->y2) std::swap(d->y1, d->y2);
            }
            return Outcome::kRedraw;
        }
        case kActEditDrawing: {
            // The live drawing is found by the edited record's name and takes all its fields.
            auto* edited = static_cast<Drawing*>(act->target);
            auto* d = ItemOf<Drawing>(FindNamedItem(edited->name, m_drawings));
            if (!d) return Outcome::kDone;
            AssignDrawing(d, edited);
            return Outcome::kRedraw;
        }
        default:
            return Outcome::kUnknown;
    }
}

// Reverses PerformObjectAction for the same codes, reading back what perform or the recorded
// action stored in target, before, after, a, b, t1, t2 and the former fields. It returns kUnknown
// for any other code.
CTimingDoc::ActionOutcome CTimingDoc::UndoObjectAction(EditAction* act) {
    const double unit = DisplayUnitFactor();
    switch (act->doCode) {
        case kActInsertRelationship: {
            ListHeader* changed = static_cast<ListHeader*>(act->before);
            // The edges are restored from the saved changed rows before the list is freed and
            // before the relationship goes. before is then cleared so that perform starts afresh.
            RestoreWaveformEdges(&changed);
            if (changed) ListDestroy(changed, FreeWaveformItem);
            act->before = nullptr;
            // This removes the last relationship, which is the inserted one only while nothing
            // else has been appended since.
            PopLastAndDropEmpty(m_relationships, FreeRelationship);
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActEditRelationship: {
            // The lookup uses the edited name because that is the name the live record bears now;
            // it then takes the former fields from target.
            auto* edited = static_cast<Relationship*>(act->before);
            auto* live = ItemOf<Relationship>(FindRelationshipByName(edited->name, m_relationships));
            if (!live) return Outcome::kDone;
            AssignRelationship(live, static_cast<Relationship*>(act->target));
            ListHeader* changed = static_cast<ListHeader*>(act->after);
            RestoreWaveformEdges(&changed);
            if (changed) ListDestroy(changed, FreeWaveformItem);
            act->after = nullptr;
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActDeleteRelationship: {
            // The deleted relationship comes back as a copy at the end of the list, not at its old
            // place.
            Relationship* r = CopyRelationship(static_cast<Relationship*>(act->target));
            if (!r) return Outcome::kDone;
            if (!AppendTo(m_relationships, r)) {
                FreeRelationship(r);
                return Outcome::kDone;
            }
            // The edge gets back the uncertainties that perform cleared, and only when perform
            // found that edge.
            if (act->a == 1) {
                SListNode* wn = FindWaveformByName(r->endRow, m_waveforms);
                if (Edge* e = wn ? FindEdgeByIndex(ItemOf<Waveform>(wn), r->endEdge + 1) : nullptr) {
                    MarkEdgesChanged(ItemOf<Waveform>(wn));
                    e->minUncertainty = act->t1;
                    e->maxUncertainty = act->t2;
                }
            }
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActMoveRelationship: {
            auto* r = ItemOf<Relationship>(FindRelationshipByName(NameOf(act->target), m_relationships));
            if (!r) return Outcome::kDone;
            // The lane and host row are those perform saved in b and before.
            r->fixedLane = act->b;
            CopyName(r->hostRow, NameOf(act->before));
            RecalcLayout(1);
            return Outcome::kRedraw;
        }
        case kActMoveRelationshipText:
        case kActMoveSampleEventText:
        case kActMoveFlagText:
        case kActMoveDrawingText:
            return MoveLabelText(act, true);
        case kActAddAnnotation:
            // Removes the last annotation, which is the added one only while it is still last.
            PopLastAndDropEmpty(m_annotations, FreeAnnotation);
            return Outcome::kRedraw;
        case kActEditAnnotation:
            if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(m_annotations, act->a)))
                AssignAnnotation(a, static_cast<Annotation*>(act->before));
            return Outcome::kRedraw;
        case kActDeleteAnnotation: {
            auto* saved = static_cast<Annotation*>(act->target);
            Annotation* a = CopyAnnotation(saved);
            if (!a) return Outcome::kDone;
            // The copy is given the saved id because later actions find annotations by that id.
            a->id = saved->id;
            if (!AppendTo(m_annotations, a)) FreeAnnotation(a);
            return Outcome::kRedraw;
        }
        case kActMoveAnnotation:
            if (auto* a = ItemOf<Annotation>(FindAnnotationNodeById(m_annotations, act->a))) {
                // Position and anchor mode come from formerX, formerY and b, which perform itself
                // never sets.
                a->x = act->formerX;
                a->y = act->formerY;
                a->anchorMode = act->b;
            }
            return Outcome::kRedraw;
        // An added ruler is removed by the name held in before.
        case kActAddCustomRuler:
            if (SListNode* n = FindCustomRulerByName(NameOf(act->before), m_waveforms, 0))
                ListRemove(m_waveforms, n, FreeWaveformItem);
            return Outcome::kRedraw;
        case kActEditRuler: {
            auto* edited = static_cast<CustomRuler*>(act->before);
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(edited->name, m_waveforms, 0));
            if (!r) return Outcome::kDone;
            AssignCustomRuler(r, static_cast<CustomRuler*>(act->target));
            // The ruler frees its current graduations and takes over the list from after; after is
            // cleared because the ruler now owns that list.
            if (act->after) {
                ListDestroy(r->graduations, FreeRulerGraduation);
                r->graduations = static_cast<ListHeader*>(act->after);
                act->after = nullptr;
            }
            return Outcome::kRedraw;
        }
        case kActDelRuler: {
            // A deleted ruler is rebuilt from before and placed in front of the row named in
            // after; if the insert fails the copy is freed.
            CustomRuler* r = CopyCustomRuler(static_cast<CustomRuler*>(act->before));
            if (!r) return Outcome::kDone;
            if (!InsertBeforeRow(*this, NameOf(act->after), r)) FreeCustomRuler(r);
            return Outcome::kRedraw;
        }
        case kActMoveRulerGrad: {
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(NameOf(act->target), m_waveforms, 0));
            RulerGraduation* g = r ? FindRulerGraduation(r, act->a, nullptr) : nullptr;
            if (!g) return Outcome::kDone;
            // The current time is stored back into b in whole units before the exact former time
            // returns from t2. A time of 100e-9 with unit 1e-9 gives b 100, so a redo moves the
            // graduation to the same place.
            act->b = static_cast<std::int32_t>(RoundHalfAway(g->time / unit));
            g->time = act->t2;
            return Outcome::kRedraw;
        }
        case kActEditRulerGrad: {
            auto* r = ItemOf<CustomRuler>(FindCustomRulerByName(NameOf(act->target), m_waveforms, 0));
            RulerGraduation* g = r ? FindRulerGraduation(r, act->a, nullptr) : nullptr;
            // before holds the former graduation, and the number is kept as it is in perform.
            if (!g || !act->before) return Outcome::kDone;
            const std::int32_t number = g->number;
            AssignRulerGraduation(g, static_cast<RulerGraduation*>(act->before));
            g->number = number;
            return Outcome::kRedraw;
        }
        case kActEditSeparator: {
            // before holds the former separator and supplies both its name and its fields.
            auto* former = static_cast<WaveformSeparator*>(act->before);
            if (auto* s = ItemOf<WaveformSeparator>(FindSeparatorByName(former->name, m_waveforms)))
                AssignWaveformSeparator(s, former);
            return Outcome::kRedraw;
        }
        case kActDeleteSeparator: {
            // The separator is rebuilt from target and placed in front of the row named in before.
            WaveformSeparator* s = CopyWaveformSeparator(static_cast<WaveformSeparator*>(act->target));
            if (!s) return Outcome::kDone;
            if (!InsertBeforeRow(*this, NameOf(act->before), s)) FreeWaveformSeparator(s);
            return Outcome::kRedraw;
        }
        case kActAddSeparator:
            if (SListNode* n = FindSeparatorByName(static_cast<WaveformSeparator*>(act->target)->name, m_waveforms))
                ListRemove(m_waveforms, n, FreeWaveformItem);
            return Outcome::kRedraw;
        // Each sample event and flag undo mirrors its perform: an add is undone by removing, a
        // delete by adding a copy, and an edit swaps the roles of before and target.
        case kActAddSampleEvent:
            kSampleEvents.RemoveLike(m_sampleEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActEditSampleEvent:
            kSampleEvents.AssignLike(m_sampleEvents, act->before, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActDeleteSampleEvent:
            kSampleEvents.AddCopy(m_sampleEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActAddFlag:
            kFlags.RemoveLike(m_flagEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActEditFlag:
            kFlags.AssignLike(m_flagEvents, act->before, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActDeleteFlag:
            kFlags.AddCopy(m_flagEvents, act->target);
            RecalcLayout(1);
            return Outcome::kRedraw;
        case kActMoveFlag: {
            auto* f = ItemOf<FlagEvent>(FindFlagEventByName(NameOf(act->target), m_flagEvents));
            // The flag gets back the top that perform saved in b.
            if (f) f->storedTop = act->b;
            return Outcome::kRedraw;
        }
        case kActInsertDrawing:
            // The inserted drawing is removed by the name of the action's record.
            kDrawings.RemoveLike(m_drawings, act->target);
            return Outcome::kRedraw;
        case kActMoveDrawing:
            // The same t1 and t2 offsets are subtracted from both corners.
            if (auto* d = ItemOf<Drawing>(FindNamedItem(NameOf(act->target), m_drawings))) {
                d->x1 -= act->t1;
                d->x2 -= act->t1;
                d->y1 -= act->t2;
                d->y2 -= act->t2;
            }
            return Outcome::kRedraw;
        case kActDeleteDrawing:
            // before holds the deleted drawing, and a copy of it is appended; without it nothing
            // happens.
            if (act->before) kDrawings.AddCopy(m_drawings, act->before);
            return Outcome::kRedraw;
        case kActResizeDrawing:
            // Both points come back: perform may have swapped a box's corners.
            if (auto* d = ItemOf<Drawing>(FindNamedItem(NameOf(act->target), m_drawings))) {
                // formerPoints holds x1, y1, x2 and y2 in that order.
                d->x1 = act->formerPoints[0];
                d->y1 = act->formerPoints[1];
                d->x2 = act->formerPoints[2];
                d->y2 = act->formerPoints[3];
            }
            return Outcome::kRedraw;
        case kActEditDrawing:
            // before serves both to find the drawing by name and to supply its fields.
            if (act->before) kDrawings.AssignLike(m_drawings, act->before, act->before);
            return Outcome::kRedraw;
        default:
            return Outcome::kUnknown;
    }
}

// Points into the chosen object's label offset and label place fields and works out the anchor
// point that the offsets are measured from. When the object is missing, undo reports kRedraw and
// perform kDone.
CTimingDoc::ActionOutcome CTimingDoc::MoveLabelText(EditAction* act, bool undo) {
    double* offsetX = nullptr;
    double* offsetY = nullptr;
    double* placeX = nullptr;
    double* placeY = nullptr;
    double anchorX = 0.0;
    double anchorY = 0.0;
    // Only drawings shift the label place up by the label's height.
    double placeYShift = 0.0;
    switch (act->doCode) {
        case kActMoveRelationshipText: {
            auto* r = ItemOf<Relationship>(FindRelationshipByName(NameOf(act->target), m_relationships));
            if (!r) return undo ? Outcome::kRedraw : Outcome::kDone;
            offsetX = &r->labelOffsetX, offsetY = &r->labelOffsetY, placeX = &r->labelTime, placeY = &r->labelDepth;
            // A relationship's label is measured from its left time and its lane depth.
            anchorX = r->leftTime, anchorY = r->laneDepth;
            break;
        }
        case kActMoveSampleEventText: {
            auto* e = ItemOf<SampleEvent>(FindNamedItem(NameOf(act->target), m_sampleEvents));
            if (!e) return undo ? Outcome::kRedraw : Outcome::kDone;
            offsetX = &e->labelOffsetX, offsetY = &e->labelOffsetY, placeX = &e->labelTime, placeY = &e->labelDepth;
            anchorX = e->time, anchorY = e->laneDepth;
            break;
        }
        case kActMoveFlagText: {
            auto* f = ItemOf<FlagEvent>(FindFlagEventByName(NameOf(act->target), m_flagEvents));
            if (!f) return undo ? Outcome::kRedraw : Outcome::kDone;
            offsetX = &f->labelOffsetX, offsetY = &f->labelOffsetY, placeX = &f->labelTime, placeY = &f->labelDepth;
            // A flag's label is measured from its time plus its start offset, at its top depth.
            anchorX = f->time + f->startOffset, anchorY = f->topDepth;
            break;
        }
        default: {
            auto* d = ItemOf<Drawing>(FindNamedItem(NameOf(act->target), m_drawings));
            if (!d) return undo ? Outcome::kRedraw : Outcome::kDone;
            offsetX = &d->labelOffsetX, offsetY = &d->labelOffsetY, placeX = &d->labelTime, placeY = &d->labelDepth;
            // A drawing's label is measured from the centre of its corners; x1 10 and x2 30 give
            // an anchor x of 20.
            anchorX = (d->x1 + d->x2) / 2.0, anchorY = (d->y1 + d->y2) / 2.0;
            placeYShift = d->labelHeight;
            break;
        }
    }
    // Undo puts back only the saved offsets; the label place fields stay as perform left them.
    if (undo) {
        *offsetX = act->formerX;
        *offsetY = act->formerY;
        return Outcome::kRedraw;
    }
    // The old offsets are saved in formerX and formerY for undo before anything changes.
    act->formerX = *offsetX;
    act->formerY = *offsetY;
    *placeX = act->t1;
    *placeY = act->t2 - placeYShift;
    *offsetX = *placeX - anchorX;
    *offsetY = *placeY - anchorY;
    // The offsets are recomputed from the new place. For a drawing with anchor (20,10), label
    // height 4, t1 50 and t2 12, the label time becomes 50, the label depth 8, offset x 30 and
    // offset y -2.
    return Outcome::kRedraw;
}
