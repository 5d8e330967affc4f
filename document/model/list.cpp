/*
 * Implements singly and doubly linked lists over a shared ListHeader, plus the process-wide stamps
 * that tell kept indexes when lists or annotation places changed. Every operation that links or
 * unlinks a node calls Relinked, which gives the header a fresh links value from one atomic
 * counter, so an index holding an older value knows to rebuild. Singly linked nodes are made as
 * OwnNode, so NodeGoesWithItem can tell them from nodes that share an allocation with their item,
 * and FreeNode frees only the former. Removals fix the header, free the node, and only then hand
 * the item to the deleter.
 */
#include "document/model/list.h"

#include <atomic>
#include <cstddef>
#include <new>

#include "document/model/list_changes.h"

namespace {

// Gives the deleter's result for the item, or 0 when no deleter was given, in which case the item
// stays with the caller.
std::int32_t HandOver(ItemDeleter deleter, void* item) { return deleter ? deleter(item) : 0; }

// The node whose next is target, walking from the first node; none when there is none.
SListNode* FindPredecessor(const ListHeader* list, const SListNode* target) {
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (n->next == target) return n;
    return nullptr;
}

// A node the list makes: the place right after the node lies inside its own allocation, so no
// other allocation, and no item, can start there, wherever the heap puts the next one. (With
// glibc it costs nothing: its smallest blocks hold 24 bytes.)
struct OwnNode {
    SListNode node;
    // Padding only: it makes the allocation reach past node, so node's address plus
    // kNodeItemOffset still lies inside this allocation; node must stay the first member for the
    // cast in FreeNode.
    std::uintptr_t unused;
};
static_assert(offsetof(OwnNode, node) == 0 && sizeof(OwnNode) > kNodeItemOffset);

void FreeNode(SListNode* node) {
    // A node that goes with its item lies inside the item's allocation, so it is left alone here;
    // callers still hand the item to the deleter afterwards.
    if (!NodeGoesWithItem(node)) delete reinterpret_cast<OwnNode*>(node);
}

std::atomic<std::uint64_t> g_listChangeStamp{0};
std::atomic<std::uint64_t> g_annotationPlaceStamp{0};
// Source of every header's links value, shared by all lists, so two lists, or one list before and
// after a change, do not carry the same value while the 64-bit counter has not wrapped.
std::atomic<std::uint64_t> g_lastLinks{0};

// fetch_add returns the old value, so adding 1 gives the new one: the first list made gets 1, the
// next change anywhere 2. Relaxed order, because the value only needs to differ and orders no
// other memory.
void Relinked(ListHeader* list) { list->links = g_lastLinks.fetch_add(1, std::memory_order_relaxed) + 1; }

}  // namespace

std::uint64_t ListChangeStamp() { return g_listChangeStamp.load(std::memory_order_relaxed); }

void MarkListsChanged() { g_listChangeStamp.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t AnnotationPlaceStamp() { return g_annotationPlaceStamp.load(std::memory_order_relaxed); }

void MarkAnnotationsPlaced() { g_annotationPlaceStamp.fetch_add(1, std::memory_order_relaxed); }

ListHeader* ListCreate() {
    // nothrow new gives none on failure instead of throwing, so ListCreate reports failure as
    // none.
    auto* list = new (std::nothrow) ListHeader;
    if (!list) return nullptr;
    list->count = 0;
    list->first = nullptr;
    list->last = nullptr;
    Relinked(list);
    return list;
}

SListNode* ListNewNode(void* item, SListNode* next) {
    // Always an OwnNode, so NodeGoesWithItem is false for it and FreeNode deletes it.
    auto* own = new (std::nothrow) OwnNode;
    if (!own) return nullptr;
    SListNode* node = &own->node;
    node->item = item;
    node->next = next;
    return node;
}

SListNode* ListPushFront(ListHeader* list, void* item) {
    SListNode* node = ListNewNode(item, SFirst(list));
    if (!node) return nullptr;
    if (!list->first) list->last = node;
    list->first = node;
    ++list->count;
    Relinked(list);
    return node;
}

SListNode* ListAppend(ListHeader* list, void* item) {
    SListNode* node = ListNewNode(item, nullptr);
    if (node) ListAppendNode(list, node);
    return node;
}

void ListAppendNode(ListHeader* list, SListNode* node) {
    // Links the node after the current last one, or makes it the first when the list is empty;
    // node->next is not written, so it must already be none.
    if (SListNode* last = SLast(list))
        last->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
    Relinked(list);
}

SListNode* ListInsertAt(ListHeader* list, std::int32_t place, void* item) {
    SListNode* at = SFirst(list);
    // Stops after place steps or at the end: place 2 in a list of five stops at the third node and
    // inserts before it; place 7 runs off the end and appends; a negative place never steps, so
    // the item goes first.
    for (std::int32_t k = 0; at && k < place; ++k) at = at->next;
    return at ? ListInsert(list, at, kInsertBefore, item) : ListAppend(list, item);
}

SListNode* ListInsert(ListHeader* list, SListNode* ref, int where, void* item) {
    // The ends come first, so first and last stay right without a walk: before the first node, or
    // after none, is a push at the front; after the last node, or before none, is an append.
    if ((ref == SFirst(list) && where == kInsertBefore) || (!ref && where == kInsertAfter))
        return ListPushFront(list, item);
    if (ref && ref == SLast(list) && where == kInsertAfter) return ListAppend(list, item);
    if (!ref && where == kInsertBefore) return ListAppend(list, item);
    if (where == kInsertBefore) {
        SListNode* pred = FindPredecessor(list, ref);
        // ref is not in this list, so the item is appended instead.
        if (!pred) return ListAppend(list, item);
        SListNode* node = ListNewNode(item, ref);
        if (!node) return nullptr;
        pred->next = node;
        ++list->count;
        Relinked(list);
        return node;
    }
    if (where == kInsertAfter) {
        // ref is taken to be a node of this list; the last node was handled above, so last stays
        // as it is.
        SListNode* node = ListNewNode(item, ref->next);
        if (!node) return nullptr;
        ref->next = node;
        ++list->count;
        Relinked(list);
        return node;
    }
    return nullptr;  // an unknown place inserts nothing
}

std::int32_t ListPopFront(ListHeader* list, ItemDeleter deleter) {
    // An absent or empty list gives -1 and nothing is freed or handed over.
    if (!list || list->count == 0 || !list->first) return -1;
    SListNode* node = SFirst(list);
    list->first = node->next;
    if (!list->first) list->last = nullptr;
    --list->count;
    Relinked(list);
    void* item = node->item;
    FreeNode(node);
    return HandOver(deleter, item);
}

std::int32_t ListPopBack(ListHeader* list, ItemDeleter deleter) {
    if (!list || list->count == 0 || !list->first) return -1;
    SListNode* node = SLast(list);
    // A walk finds the new last node, so this costs time in the list's length; none means node was
    // the only one.
    SListNode* pred = FindPredecessor(list, node);
    if (pred) {
        pred->next = nullptr;
        list->last = pred;
    } else {
        list->first = nullptr;
        list->last = nullptr;
    }
    --list->count;
    Relinked(list);
    void* item = node->item;
    FreeNode(node);
    return HandOver(deleter, item);
}

std::int32_t ListRemove(ListHeader* list, SListNode* node, ItemDeleter deleter) {
    if (!list || list->count == 0 || !list->first) return -1;
    // The ends go to the pop routines, which also fix first and last.
    if (node == SFirst(list)) return ListPopFront(list, deleter);
    if (node == SLast(list)) return ListPopBack(list, deleter);
    // A null node, or one not found in this list, gives -1 with the list untouched and the deleter
    // not called.
    SListNode* pred = node ? FindPredecessor(list, node) : nullptr;
    if (!pred) return -1;  // not a node of this list: touch nothing
    pred->next = node->next;
    --list->count;
    Relinked(list);
    void* item = node->item;
    FreeNode(node);
    return HandOver(deleter, item);
}

std::int32_t ListSplice(ListHeader* dst, ListHeader* src, SListNode* before) {
    // An absent or empty source moves nothing and still gives 0.
    if (!src || src->count == 0 || !src->first) return 0;
    // An empty destination takes over the source's nodes and ends; before is ignored.
    if (dst->count == 0 || !dst->first) {
        dst->count = src->count;
        dst->first = src->first;
        dst->last = src->last;
    } else {
        // With before none, or not found in dst, the whole source goes at the end.
        SListNode* pred = before ? FindPredecessor(dst, before) : nullptr;
        if (!pred) {
            SLast(dst)->next = SFirst(src);
            dst->last = src->last;
        } else {
            // The source's last node is joined to before, then before's predecessor to the
            // source's first, placing the whole source between them.
            SLast(src)->next = before;
            pred->next = SFirst(src);
        }
        dst->count += src->count;
    }
    // Leave the source a proper empty list (no stale last pointer).
    src->count = 0;
    src->first = nullptr;
    src->last = nullptr;
    // Both headers' links change, so indexes over either are rebuilt.
    Relinked(dst);
    Relinked(src);
    return 0;
}

std::int32_t ListDestroy(ListHeader* list, ItemDeleter deleter) {
    if (!list) return 0;
    // Each node leaves the header before its item goes to the deleter.
    SListNode* node = SFirst(list);
    while (node) {
        SListNode* next = node->next;
        void* item = node->item;
        FreeNode(node);
        // Keep the header consistent so a stopped destroy leaves a walkable list.
        list->first = next;
        --list->count;
        if (!next) list->last = nullptr;
        Relinked(list);
        if (deleter) {
            std::int32_t result = deleter(item);
            // A non-zero result stops here: the header stays, holding just the nodes not yet
            // reached, while this node is already unlinked and freed.
            if (result != 0) return result;
        }
        node = next;
    }
    delete list;
    return 0;
}

// ---- doubly linked ----

DListNode* DListNewNode(void* item, DListNode* prev, DListNode* next) {
    // Doubly linked nodes are plain allocations that never share one with their item, so the
    // routines below always delete them.
    auto* node = new (std::nothrow) DListNode;
    if (!node) return nullptr;
    node->item = item;
    node->prev = prev;
    node->next = next;
    return node;
}

// Links a new node between prev and next; none of either stands for that end of the list.
static DListNode* DListLinkNew(ListHeader* list, void* item, DListNode* prev, DListNode* next) {
    DListNode* node = DListNewNode(item, prev, next);
    if (!node) return nullptr;
    Relinked(list);
    // prev none makes the node the first, next none the last; both hold for an empty list.
    if (prev) prev->next = node; else list->first = node;
    if (next) next->prev = node; else list->last = node;
    ++list->count;
    return node;
}

DListNode* DListPushFront(ListHeader* list, void* item) { return DListLinkNew(list, item, nullptr, DFirst(list)); }

DListNode* DListAppend(ListHeader* list, void* item) { return DListLinkNew(list, item, DLast(list), nullptr); }

DListNode* DListInsert(ListHeader* list, DListNode* ref, int where, void* item) {
    if ((ref == DFirst(list) && where == kInsertBefore) || (!ref && where == kInsertAfter))
        return DListPushFront(list, item);
    if (ref && ref == DLast(list) && where == kInsertAfter) return DListAppend(list, item);
    if (!ref && where == kInsertBefore) return DListAppend(list, item);
    // ref is taken to be in this list; the ends were handled above, so both its prev and next are
    // real nodes here.
    if (where == kInsertBefore) return DListLinkNew(list, item, ref->prev, ref);
    if (where == kInsertAfter) return DListLinkNew(list, item, ref, ref->next);
    return nullptr;  // an unknown place inserts nothing
}

// Unlinks node, frees it and hands its item to the deleter.
static std::int32_t DListUnlink(ListHeader* list, DListNode* node, ItemDeleter deleter) {
    Relinked(list);
    if (node->prev) node->prev->next = node->next; else list->first = node->next;
    if (node->next) node->next->prev = node->prev; else list->last = node->prev;
    --list->count;
    void* item = node->item;
    delete node;
    return HandOver(deleter, item);
}

std::int32_t DListPopFront(ListHeader* list, ItemDeleter deleter) {
    if (!list || list->count == 0 || !list->first) return -1;
    return DListUnlink(list, DFirst(list), deleter);
}

std::int32_t DListPopBack(ListHeader* list, ItemDeleter deleter) {
    if (!list || list->count == 0 || !list->first) return -1;
    return DListUnlink(list, DLast(list), deleter);
}

std::int32_t DListRemove(ListHeader* list, DListNode* node, ItemDeleter deleter) {
    if (!list || list->count == 0 || !list->first) return -1;
    if (node == DFirst(list)) return DListPopFront(list, deleter);
    if (node == DLast(list)) return DListPopBack(list, deleter);
    // An inner node has both neighbours; a node lacking one while not being an end of this list is
    // refused with -1.
    if (!node || !node->prev || !node->next) return -1;  // not an inner node of a list
    return DListUnlink(list, node, deleter);
}

std::int32_t DListDestroy(ListHeader* list, int direction, ItemDeleter deleter) {
    if (!list) return 0;
    // Relinked once up front, so the links value has changed even if a deleter stops the walk.
    Relinked(list);
    const bool forward = direction == kDestroyForward;
    DListNode* node = forward ? DFirst(list) : DLast(list);
    while (node) {
        DListNode* following = forward ? node->next : node->prev;
        void* item = node->item;
        delete node;
        // Keep the header consistent so a stopped destroy leaves a walkable list.
        if (forward) {
            list->first = following;
            // The new end drops its link to the deleted node, so a walk from either end sees only
            // the survivors.
            if (following) following->prev = nullptr; else list->last = nullptr;
        } else {
            list->last = following;
            if (following) following->next = nullptr; else list->first = nullptr;
        }
        --list->count;
        if (deleter) {
            std::int32_t result = deleter(item);
            // Stops with the header kept and its count equal to the nodes left.
            if (result != 0) return result;
        }
        node = following;
    }
    delete list;
    return 0;
}
