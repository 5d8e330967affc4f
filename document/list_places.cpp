/*
 * Inserts items at numbered places in lists, keeping each list's nodes in a vector in list order
 * so the node before a place is found by index. The vector is refilled from the list whenever its
 * links or count no longer match.
 */
#include "document/list_places.h"

#include <algorithm>

ListPlaces::Kept& ListPlaces::NodesOf(const ListHeader* list) {
    auto kept = std::find_if(m_lists.begin(), m_lists.end(), [&](const Kept& k) { return k.list == list; });
    if (kept == m_lists.end()) kept = m_lists.insert(m_lists.end(), Kept{list, 0, {}});
    // Anything else that linked or unlinked a node took a new value for links.
    if (kept->links != list->links || kept->nodes.size() != static_cast<std::size_t>(list->count)) {
        kept->nodes.clear();
        for (SListNode* n = SFirst(list); n; n = n->next) kept->nodes.push_back(n);
    }
    return *kept;
}

void ListPlaces::InsertAt(ListHeader*& list, std::int32_t place, void* item) {
    if (!list) list = ListCreate();
    if (!list) throw -3;
    Kept& kept = NodesOf(list);
    // A negative place becomes 0, and a place past the end becomes the end: place 7 in three nodes
    // gives at = 3, inserted after node 2.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(place, 0)), kept.nodes.size());
    SListNode* node = at == 0 ? ListPushFront(list, item) : ListInsert(list, kept.nodes[at - 1], kInsertAfter, item);
    if (!node) throw -3;
    kept.nodes.insert(kept.nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
    // Recording the links value this insert produced lets the next InsertAt on this list reuse the
    // vector without a walk.
    kept.links = list->links;
}
