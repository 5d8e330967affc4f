#include "document/model/edge_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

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
// The largest blocks fill one large page (2 MB): the memory of a million edges then comes in a
// few dozen page faults rather than tens of thousands, which is most of what a large read costs.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kMostSlots = (kLargePage - kSlotsStart) / sizeof(EdgeSlot);

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// A large page of memory, aligned to its size so that the system can back it with one page;
// none when there is no memory.
void* MapLargePage() {
    void* area = ::mmap(nullptr, 2 * kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(std::uintptr_t{kLargePage} - 1);
    if (aligned > start) ::munmap(area, aligned - start);
    const std::uintptr_t tail = aligned + kLargePage;
    if (start + 2 * kLargePage > tail) ::munmap(reinterpret_cast<void*>(tail), start + 2 * kLargePage - tail);
    auto* page = reinterpret_cast<void*>(aligned);
    // Both are requests: without them the page still works, a small page at a time.
    ::madvise(page, kLargePage, MADV_HUGEPAGE);
    ::madvise(page, kLargePage, MADV_POPULATE_WRITE);
    return page;
}

EdgeBlock* NewBlock(std::size_t slots) {
    const bool mapped = slots == kMostSlots;
    void* memory = mapped ? MapLargePage() : std::malloc(kSlotsStart + slots * sizeof(EdgeSlot));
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
            ::munmap(block, kLargePage);
        else
            std::free(block);
    }
}

}  // namespace

EdgeBlocks::~EdgeBlocks() {
    if (m_block) Release(m_block);
}

Edge* EdgeBlocks::Append(ListHeader* list, std::int32_t labelType, std::int32_t state, double duration) {
    if (!m_block || m_used == m_capacity) {
        const std::size_t slots = m_block ? std::min(m_capacity * 2, kMostSlots) : kFirstSlots;
        EdgeBlock* fresh = NewBlock(slots);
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
