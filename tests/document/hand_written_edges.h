#pragma once
// A test's own writes to a row's edge records, made by hand outside any edit (building a case, or
// calling the code an edit would run without running the edit): made in an edge write scope of
// their own, as a commit holds one for what it writes. The scope ends with the writes, so an edit
// the test runs afterwards still has to bring its own commit.
#include <utility>

#include "document/edge_timing.h"
#include "document/model/records.h"

// Runs write in an edge write scope; what it returns.
template <class Write>
decltype(auto) WriteEdgesByHand(Write&& write) {
    const EdgeWriteScope writes;
    return std::forward<Write>(write)();
}

// Stamps the row as a commit stamps what it writes.
inline void StampHandWrittenEdges(Waveform* w) {
    WriteEdgesByHand([w] { StampEdges(w); });
}

// The clock's records built from its settings, as an edit of the clock builds them.
inline void BuildClockEdgesByHand(Waveform* clock, double endTime, double unitFactor) {
    WriteEdgesByHand([&] { BuildClockEdges(clock, endTime, unitFactor); });
}
