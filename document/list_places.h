#pragma once
// Inserts at places in the model's lists (a restore putting detached objects back where they
// stood) without a walk from the first node for each: the nodes of each list by place are kept
// while the list's links stay as the last insert through here left them, so that a run of
// restores (the undo of many deleted rows) walks each list once.
#include <cstdint>
#include <vector>

#include "document/model/list.h"

class ListPlaces {
public:
    // Inserts item so that it stands at place in list (counted from 0; at its end when the list
    // is shorter), making the list when none. Throws -3 when memory runs out.
    void InsertAt(ListHeader*& list, std::int32_t place, void* item);

private:
    struct Kept {
        const ListHeader* list;
        std::uint64_t links;
        std::vector<SListNode*> nodes;
    };
    Kept& NodesOf(const ListHeader* list);
    std::vector<Kept> m_lists;
};
