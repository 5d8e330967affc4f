#pragma once
// Edges made many at a time (the rows of a file being read): each edge shares one large block
// with its list node, so that a million edges take a few dozen allocations rather than two
// million, and a row's edges lie together in memory. Such an edge is moved, copied, unlinked and
// freed (FreeEdge) like any other; its block goes with the last of its edges. The node, once
// unlinked, is not used again.
//
// A lone edge record is preceded by a hidden word marking it lone; an edge in a block by its
// node. Whole-record assignments between edges (*a = *b) touch neither.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/model/list.h"
#include "document/model/records.h"

struct EdgeBlock;
class LargePageSupply;

class EdgeBlocks {
public:
    EdgeBlocks();
    // Lets go of the block being filled; its edges keep it.
    ~EdgeBlocks();
    EdgeBlocks(const EdgeBlocks&) = delete;
    EdgeBlocks& operator=(const EdgeBlocks&) = delete;

    // A new edge as NewEdge(nullptr, labelType, state, duration) makes it, appended to list;
    // throws -3 when memory runs out (nothing is appended then).
    Edge* Append(ListHeader* list, std::int32_t labelType, std::int32_t state, double duration);

private:
    EdgeBlock* m_block = nullptr;
    std::size_t m_used = 0;
    // The large pages of the blocks after the first, made ready ahead; started with the second.
    std::unique_ptr<LargePageSupply> m_pages;
};

// The memory of one lone edge, all zero (NewEdge sets its fields); throws -3 when there is none.
Edge* AllocateLoneEdge();
// Gives back the memory of an edge whose owned texts are freed already (FreeEdge).
void ReleaseEdgeMemory(Edge* edge);
