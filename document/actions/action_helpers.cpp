#include "document/actions/action_helpers.h"

#include "document/edge_timing.h"

namespace actions {

Waveform* ChangedRow(const ListHeader* waveforms, const EditAction* act) {
    SListNode* n = FindWaveformByName(act->target.Text(), waveforms);
    if (!n) return nullptr;
    auto* w = static_cast<Waveform*>(n->item);
    MarkEdgesChanged(w);
    return w;
}

void FreeWaveformCopies(ListHeader* list) {
    if (list) ListDestroy(list, FreeWaveformItem);
}

char* HeapName(const void* name) { return CopyHeapText(name ? static_cast<const char*>(name) : ""); }

char* NextRowName(const SListNode* node) {
    if (!node || !node->next) return nullptr;
    return CopyHeapText(GetObjectNamePtr(static_cast<const void*>(node->next->item)));
}

bool AppendTo(ListHeader*& list, void* item) {
    if (!list) list = ListCreate();
    return list && ListAppend(list, item);
}

void PopLastAndDropEmpty(ListHeader*& list, ItemDeleter deleter) {
    if (!list) return;
    ListPopBack(list, deleter);
    if (ListCount(list) == 0) {
        ListDestroy(list, nullptr);
        list = nullptr;
    }
}

SListNode* InsertBeforeRow(CTimingDoc& doc, const char* following, void* item) {
    SListNode* at = following ? doc.FindWaveformNode(following) : nullptr;
    return ListInsert(doc.m_waveforms, at, kInsertBefore, item);
}

std::string QuotedTarget(const CTimingDoc&, const EditAction& act) {
    return std::string(" '") + (act.target.Text() ? act.target.Text() : "") + "'";
}

bool CompleteWithName(CTimingDoc&, EditAction* act, void* target, void*) {
    act->target.Take(HeapName(target));
    return true;
}

Outcome MoveLabel(EditAction* act, bool undo, const LabelPlace* place) {
    if (!place) return undo ? Outcome::kRedraw : Outcome::kDone;
    if (undo) {
        *place->offsetX = act->formerX;
        *place->offsetY = act->formerY;
        return Outcome::kRedraw;
    }
    act->formerX = *place->offsetX;
    act->formerY = *place->offsetY;
    *place->placeX = act->t1;
    *place->placeY = act->t2 - place->placeYShift;
    *place->offsetX = *place->placeX - place->anchorX;
    *place->offsetY = *place->placeY - place->anchorY;
    return Outcome::kRedraw;
}

}  // namespace actions
