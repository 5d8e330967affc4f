#pragma once
// Record nodes and times of rows for the lookups of one propagation: FindEdgeNodeByIndex and
// GetEdgeTime without walking a row's list from its start each time (the same sums in the same
// order, so the same doubles). A row's entry holds while its edge stamp, list, count and start
// time stay as they were when it was filled; a write the propagation makes itself says so
// (Moved), which keeps the entry instead of filling it again.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/model/records.h"

class RowEdgeIndex {
public:
    SListNode* Node(const Waveform* w, std::int32_t index);
    double Time(const Waveform* w, std::int32_t index);
    // The records before and after transition t of w changed their durations (their sum kept)
    // under a new stamp; stampBefore is the row's stamp before that write.
    void Moved(const Waveform* w, std::int32_t t, std::uint64_t stampBefore);
    void Clear();

private:
    struct Entry {
        std::uint64_t stamp = 0;
        const ListHeader* edges = nullptr;
        std::uint64_t links = 0;
        std::int32_t count = 0;
        bool numbered = true;  // record j carries index 2j
        // The records read so far, from the first; starts[j] is the start of record j, the last
        // of them where the next record (if any: next) starts.
        std::vector<SListNode*> nodes;
        std::vector<double> starts;
        SListNode* next = nullptr;
    };
    // The row's entry, emptied when the row changed; none when it has no list.
    Entry* Current(const Waveform* w);
    // Reads records until the one at place through (or the last) is in; false when a record
    // read is not numbered as its place says (then the walks of the list answer).
    static bool Fill(Entry* e, std::size_t through);
    std::unordered_map<const Waveform*, Entry> m_rows;
    const Waveform* m_lastRow = nullptr;
    Entry* m_last = nullptr;
};
