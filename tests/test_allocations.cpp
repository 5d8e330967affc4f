/*
 * Replaces the global operator new and delete so that per-thread state, set by
 * RefuseLargeAllocations and PackAllocations, decides how each request in that thread is met. A
 * request is first checked against the refusal threshold, then served from a fixed packed area if
 * packing is on, and otherwise by malloc, retrying through the new handler. Each guard saves the
 * thread's previous setting and restores it when destroyed, so guards nest in reverse order of
 * destruction. Delete frees only memory outside the packed area.
 */
#include "tests/test_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

// ThreadSanitizer's runtime defines operator new itself, and it cannot be replaced: there the
// classes below leave allocation alone.
#if defined(__SANITIZE_THREAD__)
#define VELMORA_STEERS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_STEERS_ALLOCATIONS 0
#endif
#endif
#ifndef VELMORA_STEERS_ALLOCATIONS
#define VELMORA_STEERS_ALLOCATIONS 1
#endif

bool AllocationsSteerable() { return VELMORA_STEERS_ALLOCATIONS; }

namespace {

// Any nonzero value is the smallest request size refused.
thread_local std::size_t t_refuseFrom = 0;  // 0: nothing refused
// Never reset: each guard subtracts the count it saw when made.
thread_local long t_refused = 0;
thread_local bool t_packing = false;

#if VELMORA_STEERS_ALLOCATIONS
constexpr std::size_t kStep = 16;
// Shared by all threads and never reclaimed, so packed blocks stay valid until the process ends.
alignas(kStep) char g_packed[std::size_t{1} << 20];
std::atomic<std::size_t> g_packedUsed{0};

bool IsPacked(const void* memory) {
    const auto* p = static_cast<const char*>(memory);
    return p >= g_packed && p < g_packed + sizeof g_packed;
}

void* TakePacked(std::size_t size) {
    // Rounds up to the step, e.g. 20 bytes becomes 32, so every block stays 16-byte aligned.
    const std::size_t rounded = (size + kStep - 1) / kStep * kStep;
    const std::size_t at = g_packedUsed.fetch_add(rounded);
    // Once the area is full this returns nullptr, and operator new falls back to malloc.
    return at + rounded <= sizeof g_packed ? g_packed + at : nullptr;
}
#endif

}  // namespace

RefuseLargeAllocations::RefuseLargeAllocations(std::size_t bytes)
    : m_previous(t_refuseFrom), m_refusedBefore(t_refused) {
    t_refuseFrom = bytes;
}

RefuseLargeAllocations::~RefuseLargeAllocations() { t_refuseFrom = m_previous; }

long RefuseLargeAllocations::Refused() const { return t_refused - m_refusedBefore; }

PackAllocations::PackAllocations() : m_previous(t_packing) { t_packing = true; }

PackAllocations::~PackAllocations() { t_packing = m_previous; }

#if VELMORA_STEERS_ALLOCATIONS
// Every form but the aligned ones (which keep their own) comes here.
void* operator new(std::size_t size) {
    // Refusal is checked before packing, so a refused size never uses packed space.
    if (t_refuseFrom != 0 && size >= t_refuseFrom) {
        ++t_refused;
        throw std::bad_alloc();
    }
    if (t_packing) {
        // A zero-size request still takes a block, so it gets an address of its own.
        if (void* memory = TakePacked(size ? size : 1)) return memory;
    }
    for (;;) {
        if (void* memory = std::malloc(size ? size : 1)) return memory;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // Going through the throwing form makes nothrow requests obey refusal and packing too.
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }

void operator delete(void* memory) noexcept {
    if (!IsPacked(memory)) std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
#endif
