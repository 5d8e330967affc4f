#include "document/model/edge_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "document/model/large_pages.h"

// A block is one large page of address space, aligned to its size: an edge finds its block by
// its own address, and needs no word of its own to name it.
struct EdgeBlock {
    // Edges alive in the block, plus one while an EdgeBlocks fills it.
    std::atomic<std::size_t> holders;
};

namespace {

// An edge in a block: its list node, the record.
struct EdgeSlot {
    SListNode node;
    Edge edge;
};

// A lone edge: a word marking it lone, the record.
struct LoneEdge {
    std::uintptr_t mark;
    Edge edge;
};

// The word before an edge in a block is its node's next link, a node or none: never odd.
constexpr std::uintptr_t kLoneMark = 1;

static_assert(offsetof(EdgeSlot, edge) - offsetof(EdgeSlot, node.next) == sizeof(std::uintptr_t));
static_assert(offsetof(LoneEdge, edge) == sizeof(std::uintptr_t));
static_assert(alignof(SListNode) % 2 == 0);
// The list leaves a node to its item when the item sits at this place after the node.
static_assert(offsetof(EdgeSlot, edge) == kNodeItemOffset);
// A large diagram holds millions of edges: each takes these bytes, node and record.
static_assert(sizeof(EdgeSlot) == 64);

constexpr std::size_t kSlotsStart = (sizeof(EdgeBlock) + alignof(EdgeSlot) - 1) / alignof(EdgeSlot) * alignof(EdgeSlot);
// A block fills one large page: the memory of a million edges then comes in a few dozen page
// faults rather than tens of thousands, which is most of what a large read costs.
constexpr std::size_t kSlots = (kLargePageSize - kSlotsStart) / sizeof(EdgeSlot);
// Large pages kept ready ahead of the reader: a few milliseconds of its filling.
constexpr std::size_t kPagesAhead = 8;

EdgeSlot* SlotsOf(EdgeBlock* block) {
    return reinterpret_cast<EdgeSlot*>(reinterpret_cast<char*>(block) + kSlotsStart);
}

std::uintptr_t WordBefore(const Edge* edge) {
    std::uintptr_t word;
    std::memcpy(&word, reinterpret_cast<const char*>(edge) - sizeof word, sizeof word);
    return word;
}

EdgeBlock* BlockOf(Edge* edge) {
    return reinterpret_cast<EdgeBlock*>(reinterpret_cast<std::uintptr_t>(edge) & ~(std::uintptr_t{kLargePageSize} - 1));
}

void Release(EdgeBlock* block) {
    if (block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        block->~EdgeBlock();
        UnmapLargePage(block);
    }
}

}  // namespace

EdgeBlocks::EdgeBlocks() = default;

EdgeBlocks::~EdgeBlocks() {
    if (m_block) Release(m_block);
}

Edge* EdgeBlocks::Append(ListHeader* list, std::int32_t labelType, std::int32_t state, double duration) {
    if (!m_block || m_used == kSlots) {
        // The first block takes memory a small page at a time (a read of a few edges touches
        // little of it); the ones after it are whole large pages, made ready ahead.
        void* memory = nullptr;
        if (!m_block) {
            memory = MapLazyLargePage();
        } else {
            if (!m_pages)
                m_pages = std::make_unique<LargePageSupply>(LargePageSupply::HelpersForThisMachine(), kPagesAhead);
            memory = m_pages->Take();
        }
        if (!memory) throw -3;
        auto* fresh = new (memory) EdgeBlock{{1}};
        if (m_block) Release(m_block);
        m_block = fresh;
        m_used = 0;
    }
    EdgeSlot* slot = SlotsOf(m_block) + m_used;
    Edge* e = new (&slot->edge) Edge();
    e->state = state;
    e->duration = duration;
    e->labelType = labelType;
    e->minUncertainty = kUncertaintyUnset;
    e->maxUncertainty = kUncertaintyUnset;
    slot->node.item = e;
    slot->node.next = nullptr;
    ++m_used;
    m_block->holders.fetch_add(1, std::memory_order_relaxed);
    ListAppendNode(list, &slot->node);
    return e;
}

Edge* AllocateLoneEdge() {
    void* memory = std::calloc(1, sizeof(LoneEdge));
    if (!memory) throw -3;
    auto* lone = new (memory) LoneEdge{kLoneMark, {}};
    return &lone->edge;
}

void ReleaseEdgeMemory(Edge* edge) {
    if (WordBefore(edge) == kLoneMark)
        std::free(reinterpret_cast<char*>(edge) - offsetof(LoneEdge, edge));
    else
        Release(BlockOf(edge));
}
