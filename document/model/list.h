#pragma once
// Singly and doubly linked lists of untyped item pointers. Every collection of the diagram model
// is one of these; callers walk the nodes directly (header, node layouts are the interface).
// A list owns its header and nodes, never its items, except that an item is handed to the
// deleter passed to an operation when its node goes for good.
#include <cstddef>
#include <cstdint>

struct SListNode {
    void* item;
    SListNode* next;
};

struct DListNode {
    void* item;
    DListNode* next;
    DListNode* prev;
};

// One header serves either kind of list; first/last point to SListNode or DListNode.
struct ListHeader {
    std::int32_t count;
    void* first;
    void* last;
    // Taken anew, from one counter for every list, whenever the list's links change (a node
    // linked or unlinked, lists spliced): an index built over the list holds while it stays.
    std::uint64_t links;
};

// Frees an item and reports 0 on success; a non-zero result stops a destroy at once.
using ItemDeleter = std::int32_t (*)(void* item);

constexpr int kInsertBefore = 1;
constexpr int kInsertAfter = 2;
constexpr int kDestroyForward = 1;  // DListDestroy from the first node; any other value: backward

// Singly linked lists. Allocation failures give none and leave the list unchanged.
ListHeader* ListCreate();
SListNode* ListNewNode(void* item, SListNode* next);
SListNode* ListPushFront(ListHeader* list, void* item);
SListNode* ListAppend(ListHeader* list, void* item);
SListNode* ListInsert(ListHeader* list, SListNode* ref, int where, void* item);
// Inserts item so that it stands at place (counted from 0), at the end when the list is shorter.
SListNode* ListInsertAt(ListHeader* list, std::int32_t place, void* item);
std::int32_t ListPopFront(ListHeader* list, ItemDeleter deleter);
std::int32_t ListPopBack(ListHeader* list, ItemDeleter deleter);
std::int32_t ListRemove(ListHeader* list, SListNode* node, ItemDeleter deleter);
std::int32_t ListSplice(ListHeader* dst, ListHeader* src, SListNode* before);
std::int32_t ListDestroy(ListHeader* list, ItemDeleter deleter);

// A node made in one allocation with its item, right before it (EdgeBlocks), goes with its item:
// the list never frees it by itself. No node from ListNewNode can be one: the place right after
// such a node lies within its own allocation, so whatever the heap, no item starts there.
constexpr std::size_t kNodeItemOffset = sizeof(SListNode);
inline bool NodeGoesWithItem(const SListNode* node) {
    return node->item == reinterpret_cast<const char*>(node) + kNodeItemOffset;
}
// Appends such a node (its next none).
void ListAppendNode(ListHeader* list, SListNode* node);

// Doubly linked lists.
DListNode* DListNewNode(void* item, DListNode* prev, DListNode* next);
DListNode* DListPushFront(ListHeader* list, void* item);
DListNode* DListAppend(ListHeader* list, void* item);
DListNode* DListInsert(ListHeader* list, DListNode* ref, int where, void* item);
std::int32_t DListPopFront(ListHeader* list, ItemDeleter deleter);
std::int32_t DListPopBack(ListHeader* list, ItemDeleter deleter);
std::int32_t DListRemove(ListHeader* list, DListNode* node, ItemDeleter deleter);
std::int32_t DListDestroy(ListHeader* list, int direction, ItemDeleter deleter);

// Typed access to the header's ends; a none list reads as empty.
inline SListNode* SFirst(const ListHeader* list) { return list ? static_cast<SListNode*>(list->first) : nullptr; }
inline SListNode* SLast(const ListHeader* list) { return list ? static_cast<SListNode*>(list->last) : nullptr; }
inline DListNode* DFirst(const ListHeader* list) { return list ? static_cast<DListNode*>(list->first) : nullptr; }
inline DListNode* DLast(const ListHeader* list) { return list ? static_cast<DListNode*>(list->last) : nullptr; }
inline std::int32_t ListCount(const ListHeader* list) { return list ? list->count : 0; }

// Range over the items of a list, cast to T: `for (Edge* e : SItems<Edge>(w->edges))`.
// The current node may be removed from the list inside the loop body: the next link is read first.
template <class T, class Node>
class ListItemRange {
public:
    class iterator {
    public:
        explicit iterator(Node* n) : m_node(n), m_next(n ? n->next : nullptr) {}
        T* operator*() const { return static_cast<T*>(m_node->item); }
        iterator& operator++() {
            m_node = m_next;
            m_next = m_node ? m_node->next : nullptr;
            return *this;
        }
        bool operator!=(const iterator& o) const { return m_node != o.m_node; }
        bool operator==(const iterator& o) const { return m_node == o.m_node; }

    private:
        Node* m_node;
        Node* m_next;
    };
    explicit ListItemRange(Node* first) : m_first(first) {}
    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(nullptr); }

private:
    Node* m_first;
};

template <class T>
ListItemRange<T, SListNode> SItems(const ListHeader* list) { return ListItemRange<T, SListNode>(SFirst(list)); }
template <class T>
ListItemRange<T, DListNode> DItems(const ListHeader* list) { return ListItemRange<T, DListNode>(DFirst(list)); }
