#pragma once
// Edge-time bounds of many transitions at once. Works like CTimingDoc::GetEdgeTimeBound (the same
// sums in the same order, so the same doubles), from running sums kept per waveform. Valid only
// while no edge list it has seen changes: build one for a pass that reads the edges, then drop it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/model/records.h"

class EdgeTimeCache {
public:
    double Bound(const Waveform* w, std::int32_t transition, int late);

private:
    struct Entry {
        std::vector<const Edge*> records;
        std::vector<double> starts;  // starts[j] = time of record j; starts[size] = end of the last
        std::int32_t stateAfterLast = 0;
        bool numbered = true;  // record j carries index 2j
    };
    const Entry& Get(const Waveform* w);

    std::unordered_map<const Waveform*, Entry> m_entries;
};
