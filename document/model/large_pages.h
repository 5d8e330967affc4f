#pragma once
// Large pages (2 MB, aligned to their size so that the system can back each with one page) for
// the edge blocks of a large read. Memory the system hands out fresh costs far more to fault in
// than the read costs to fill it (on some virtual machines a few hundred megabytes a second), so
// a supply has helper threads fault pages in ahead of the reader: the reader then fills memory
// that is there already, and the faulting runs beside the parsing rather than after it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

constexpr std::size_t kLargePageSize = std::size_t{2} << 20;

// One large page of address space whose small pages are faulted in as they are first written
// (for memory that may stay mostly unused); none when there is no address space.
void* MapLazyLargePage();
// Gives back a page from MapLazyLargePage or LargePageSupply::Take.
void UnmapLargePage(void* page);
// Asks that the whole large pages lying within [data, data + bytes) be backed by large pages (a
// request: without it the memory still works, a small page at a time).
void AdviseLargePages(void* data, std::size_t bytes);

class LargePageSupply {
public:
    // The helpers keep up to `ahead` pages ready (or being made) beyond what was taken.
    explicit LargePageSupply(std::size_t helpers, std::size_t ahead);
    // Stops the helpers and gives back the pages made and not taken.
    ~LargePageSupply();
    LargePageSupply(const LargePageSupply&) = delete;
    LargePageSupply& operator=(const LargePageSupply&) = delete;

    // A page made ready by a helper, or, when none is ready, one made here (the caller is then
    // one more hand at the faulting rather than a waiter); none when there is no memory.
    void* Take();

    // Helpers worth starting on this machine: its other processors, a few at most.
    static std::size_t HelpersForThisMachine();

private:
    void Help();
    // The next page of address space to fault in; none when there is none.
    char* NextReservedPage();

    static constexpr std::size_t kReserveRun = 32;

    const std::size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_wanted;
    std::deque<void*> m_ready;
    std::size_t m_making = 0;  // pages a helper is faulting in now
    bool m_stopping = false;
    // Address space reserved and not yet handed to a helper or taker; its own lock, so that no
    // one waits on m_mutex while it is mapped.
    std::mutex m_reserveMutex;
    char* m_reserved = nullptr;
    std::size_t m_reservedLeft = 0;
    std::vector<std::thread> m_helpers;
};
