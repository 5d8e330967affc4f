#include "document/model/large_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {

// count large pages of address space, aligned to their size, not yet faulted in; asked to be
// backed by large pages when large; none when there is no address space.
char* ReserveLargePages(std::size_t count, bool large = true) {
    const std::size_t size = count * kLargePageSize;
    void* area = ::mmap(nullptr, size + kLargePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargePageSize - 1) & ~(std::uintptr_t{kLargePageSize} - 1);
    if (aligned > start) ::munmap(area, aligned - start);
    const std::uintptr_t tail = aligned + size;
    if (start + size + kLargePageSize > tail) ::munmap(reinterpret_cast<void*>(tail), start + size + kLargePageSize - tail);
    auto* pages = reinterpret_cast<char*>(aligned);
    if (large) AdviseLargePages(pages, size);
    return pages;
}

// Faults a reserved page in now rather than a small page at a time as it is filled (a request
// too: what it does not do, the filling does).
void FaultIn(void* page) { ::madvise(page, kLargePageSize, MADV_POPULATE_WRITE); }

}  // namespace

void AdviseLargePages(void* data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kLargePageSize - 1) & ~(std::uintptr_t{kLargePageSize} - 1);
    const std::uintptr_t end = (start + bytes) & ~(std::uintptr_t{kLargePageSize} - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void* MapLazyLargePage() { return ReserveLargePages(1, false); }

void UnmapLargePage(void* page) { ::munmap(page, kLargePageSize); }

LargePageSupply::LargePageSupply(std::size_t helpers, std::size_t ahead) : m_ahead(ahead) {
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            m_helpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers (or none: Take makes every page itself)
        }
    }
}

LargePageSupply::~LargePageSupply() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wanted.notify_all();
    for (std::thread& helper : m_helpers) helper.join();
    for (void* page : m_ready) UnmapLargePage(page);
    if (m_reservedLeft > 0) ::munmap(m_reserved, m_reservedLeft * kLargePageSize);
}

char* LargePageSupply::NextReservedPage() {
    std::lock_guard<std::mutex> lock(m_reserveMutex);
    if (m_reservedLeft == 0) {
        // Address space in runs of pages: mapping takes the process's address-space lock for
        // writing, which would wait for every page being faulted in.
        m_reserved = ReserveLargePages(kReserveRun);
        if (!m_reserved) return nullptr;
        m_reservedLeft = kReserveRun;
    }
    char* page = m_reserved;
    m_reserved += kLargePageSize;
    --m_reservedLeft;
    return page;
}

void* LargePageSupply::Take() {
    void* ready = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ready.empty()) {
            ready = m_ready.front();
            m_ready.pop_front();
        }
    }
    m_wanted.notify_one();  // a helper makes the next one
    if (ready) return ready;
    char* page = NextReservedPage();
    if (page) FaultIn(page);
    return page;
}

void LargePageSupply::Help() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wanted.wait(lock, [this] { return m_stopping || m_ready.size() + m_making < m_ahead; });
        if (m_stopping) return;
        ++m_making;
        lock.unlock();
        char* page = NextReservedPage();
        if (page) FaultIn(page);
        lock.lock();
        --m_making;
        if (!page) return;  // no address space: the taker finds out for itself
        m_ready.push_back(page);
    }
}

std::size_t LargePageSupply::HelpersForThisMachine() {
    const unsigned processors = std::thread::hardware_concurrency();
    return processors > 1 ? std::min<std::size_t>(processors - 1, 3) : 0;
}
