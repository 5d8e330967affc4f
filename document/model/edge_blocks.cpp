#include "document/model/edge_blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "document/model/large_pages.h"

struct EdgeBlock {
    // Edges alive in the block, plus one while an EdgeBlocks fills it.
    std::atomic<std::size_t> holders;
    bool mapped;  // a whole large page of its own (else from malloc)
};

namespace {

// An edge in a block: its list node, the hidden word, the record.
struct EdgeSlot {
    SListNode node;
    EdgeBlock* block;
    Edge edge;
};

// A lone edge: the hidden word (none), the record.
struct LoneEdge {
    EdgeBlock* block;
    Edge edge;
};

static_assert(offsetof(EdgeSlot, edge) - offsetof(EdgeSlot, block) == sizeof(EdgeBlock*));
static_assert(offsetof(LoneEdge, edge) == sizeof(EdgeBlock*));
// The list frees a node with its item when the item sits at this place after the node.
static_assert(offsetof(EdgeSlot, edge) == kNodeItemOffset);

constexpr std::size_t kFirstSlots = 64;
constexpr std::size_t kSlotsStart = (sizeof(EdgeBlock) + alignof(EdgeSlot) - 1) / alignof(EdgeSlot) * alignof(EdgeSlot);
// The largest blocks fill one large page: the memory of a million edges then comes in a few
// dozen page faults rather than tens of thousands, which is most of what a large read costs.
constexpr std::size_t kMostSlots = (kLargePageSize - kSlotsStart) / sizeof(EdgeSlot);
// Large pages kept ready ahead of the reader: a few milliseconds of its filling.
constexpr std::size_t kPagesAhead = 8;

// A block of slots: a large page from pages when it has the most slots, else from malloc.
EdgeBlock* NewBlock(std::size_t slots, LargePageSupply* pages) {
    const bool mapped = slots == kMostSlots;
    void* memory = mapped ? pages->Take() : std::malloc(kSlotsStart + slots * sizeof(EdgeSlot));
    if (!memory) throw -3;
    return new (memory) EdgeBlock{{1}, mapped};
}

EdgeSlot* SlotsOf(EdgeBlock* block) {
    return reinterpret_cast<EdgeSlot*>(reinterpret_cast<char*>(block) + kSlotsStart);
}

EdgeBlock** HiddenWordOf(Edge* edge) {
    return reinterpret_cast<EdgeBlock**>(reinterpret_cast<char*>(edge) - sizeof(EdgeBlock*));
}

void Release(EdgeBlock* block) {
    if (block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const bool mapped = block->mapped;
        block->~EdgeBlock();
        if (mapped)
            UnmapLargePage(block);
        else
            std::free(block);
    }
}

}  // namespace

EdgeBlocks::EdgeBlocks() = default;

EdgeBlocks::~EdgeBlocks() {
    if (m_block) Release(m_block);
}

Edge* EdgeBlocks::Append(ListHeader* list, std::int32_t labelType, std::int32_t state, double duration) {
    if (!m_block || m_used == m_capacity) {
        const std::size_t slots = m_block ? std::min(m_capacity * 2, kMostSlots) : kFirstSlots;
        if (slots == kMostSlots && !m_pages)
            m_pages = std::make_unique<LargePageSupply>(LargePageSupply::HelpersForThisMachine(), kPagesAhead);
        EdgeBlock* fresh = NewBlock(slots, m_pages.get());
        if (m_block) Release(m_block);
        m_block = fresh;
        m_used = 0;
        m_capacity = slots;
    }
    EdgeSlot* slot = SlotsOf(m_block) + m_used;
    slot->block = m_block;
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
    auto* lone = new (memory) LoneEdge();
    return &lone->edge;
}

void ReleaseEdgeMemory(Edge* edge) {
    EdgeBlock* block = *HiddenWordOf(edge);
    if (block)
        Release(block);
    else
        std::free(HiddenWordOf(edge));
}
