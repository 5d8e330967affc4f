#pragma once
// Heaps as the program may meet them, for the test programs that link tests/test_allocations.cpp
// (it replaces the global operator new with one that obeys these, each in its own thread only).
#include <cstddef>

// Whether the classes below steer operator new in this build. Under ThreadSanitizer they do
// nothing: its runtime brings an operator new of its own, which cannot be replaced, so the tests
// that need them are skipped there.
bool AllocationsSteerable();

// Memory running out where the code asks for much at once: while one lives, operator new in its
// thread throws std::bad_alloc for every request of at least `bytes`; smaller requests, other
// threads, malloc and mapped pages go on as usual.
class RefuseLargeAllocations {
public:
    explicit RefuseLargeAllocations(std::size_t bytes);
    ~RefuseLargeAllocations();
    RefuseLargeAllocations(const RefuseLargeAllocations&) = delete;
    RefuseLargeAllocations& operator=(const RefuseLargeAllocations&) = delete;

    // Requests refused since it was made: a test can tell that memory did run out.
    long Refused() const;

private:
    std::size_t m_previous;
    long m_refusedBefore;
};

// A heap that puts each block right after the one before, with no header between (as some
// allocators do for small sizes): while one lives, operator new in its thread hands out requests
// one after another in steps of 16 bytes from a fixed area. Freeing such memory does nothing.
class PackAllocations {
public:
    PackAllocations();
    ~PackAllocations();
    PackAllocations(const PackAllocations&) = delete;
    PackAllocations& operator=(const PackAllocations&) = delete;

private:
    bool m_previous;
};
