/*
 * Shared steps for the action kinds: finding an action's target row by name and registering it
 * with the commit in scope before it is written, moving items between lists, keeping and giving
 * back the diagram's grid defaults, making lists when first needed and dropping them once emptied,
 * and moving a label for perform and undo. AppendTo and InsertAtPlace make a missing list, and
 * RemoveAndDropEmpty sets the list pointer back to none when its last item goes.
 */
#include "document/actions/action_helpers.h"

#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/relationship_layout.h"

namespace actions {

SListNode* ChangedRowNode(CTimingDoc& doc, const EditAction* act) {
    SListNode* n = doc.FindRowByName(act->target.Text());
    // Modify is called before the caller writes the row, so the change set names it first; a name
    // that is no longer found marks nothing.
    if (n) CommitOf(doc).Modify(static_cast<Waveform*>(n->item));
    return n;
}

Waveform* ChangedRow(CTimingDoc& doc, const EditAction* act) { return ItemOf<Waveform>(ChangedRowNode(doc, act)); }

SListNode* ReportedRowNode(CTimingDoc& doc, const EditAction* act) {
    SListNode* n = ChangedRowNode(doc, act);
    // EdgesOnly is only asked for when the row was found.
    if (n) CommitOf(doc).EdgesOnly();
    return n;
}

Waveform* ReportedRow(CTimingDoc& doc, const EditAction* act) { return ItemOf<Waveform>(ReportedRowNode(doc, act)); }

void FreeWaveformCopies(ListHeader* list) {
    if (list) ListDestroy(list, FreeWaveformItem);
}

void MoveDetachedOut(ListHeader* kept, ListHeader** detached) {
    for (SListNode* n = SFirst(kept); n;) {
        SListNode* next = n->next;
        if (!IsWaveformKind(KindOf(n->item))) {
            if (!*detached) *detached = ListCreate();
            // A list that cannot be made or appended to throws -3, and the item stays on kept.
            if (!*detached || !ListAppend(*detached, n->item)) throw -3;
            // A null deleter only unlinks the node: the item now belongs to *detached, so it must
            // not be freed here.
            ListRemove(kept, n, nullptr);
        }
        n = next;
    }
}

bool CompleteNothing(CTimingDoc&, EditAction*, EditRequest&) { return true; }

void TakeGridDefaults(CTimingDoc& doc, EditAction* act, std::int32_t style, std::int32_t width,
                      std::int32_t formerStyle, std::int32_t formerWidth) {
    // -1 in both slots means nothing was taken, which GiveBackGridDefaults checks. For example,
    // with formerStyle 2, style 2 and equal widths, the function returns here and undo leaves the
    // settings alone.
    act->formerGrid[0] = act->formerGrid[1] = -1;
    if (formerStyle != -1 && style == formerStyle && width == formerWidth) return;
    DiagramSettings& s = doc.m_diagramSettings;
    act->formerGrid[0] = s.gridType;
    act->formerGrid[1] = s.gridWidth;
    s.gridType = style;
    s.gridWidth = width;
}

void GiveBackGridDefaults(CTimingDoc& doc, EditAction* act) {
    if (act->formerGrid[0] == -1) return;
    doc.m_diagramSettings.gridType = act->formerGrid[0];
    doc.m_diagramSettings.gridWidth = act->formerGrid[1];
}

Outcome RowEdited(CTimingDoc& doc) {
    doc.Layout().RecalcLayout(0);
    return Outcome::kRedraw;
}

char* HeapName(const char* name) { return CopyHeapText(name ? name : ""); }

char* NextRowName(const SListNode* node) {
    if (!node || !node->next) return nullptr;
    return CopyHeapText(GetObjectNamePtr(static_cast<const void*>(node->next->item)));
}

bool AppendTo(ListHeader*& list, void* item) {
    if (!list) list = ListCreate();
    // Also false when the list could not be made.
    return list && ListAppend(list, item);
}

void RemoveAndDropEmpty(ListHeader*& list, SListNode* node, ItemDeleter deleter) {
    if (!list || !node) return;
    ListRemove(list, node, deleter);
    if (ListCount(list) == 0) {
        // For example, removing the only annotation sets the list to none, and AppendTo makes a
        // new one on the next add.
        ListDestroy(list, nullptr);
        list = nullptr;
    }
}

std::int32_t PlaceInList(const ListHeader* list, const SListNode* node) {
    std::int32_t place = 0;
    // A node that is not on the list gives the list's length, e.g. 3 for a list of three.
    for (const SListNode* n = SFirst(list); n && n != node; n = n->next) ++place;
    return place;
}

bool InsertAtPlace(ListHeader*& list, std::int32_t place, void* item) {
    // With no list, place is ignored and item becomes the only item.
    if (!list) return AppendTo(list, item);
    return ListInsertAt(list, place, item) != nullptr;
}

SListNode* InsertBeforeRow(CTimingDoc& doc, const char* following, void* item) {
    SListNode* at = following ? doc.FindWaveformNode(following) : nullptr;
    return ListInsert(doc.m_waveforms, at, kInsertBefore, item);
}

std::string QuotedTarget(const CTimingDoc&, const EditAction& act) {
    return std::string(" '") + (act.target.Text() ? act.target.Text() : "") + "'";
}

bool CompleteWithName(CTimingDoc&, EditAction* act, EditRequest& request) {
    act->target.Take(HeapName(request.target.Text()));
    return true;
}

Outcome MoveLabel(EditAction* act, bool undo, const LabelPlace* place) {
    // An object that is gone still redraws on undo but reports done on perform.
    if (!place) return undo ? Outcome::kRedraw : Outcome::kDone;
    if (undo) {
        *place->offsetX = act->formerX;
        *place->offsetY = act->formerY;
        return Outcome::kRedraw;
    }
    // Offsets are kept before the new place is written, and undo gives back only these offsets.
    act->formerX = *place->offsetX;
    act->formerY = *place->offsetY;
    *place->placeX = act->t1;
    *place->placeY = act->t2 - place->placeYShift;
    *place->offsetX = *place->placeX - place->anchorX;
    *place->offsetY = *place->placeY - place->anchorY;
    return Outcome::kRedraw;
}

}  // namespace actions
