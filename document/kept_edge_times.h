#pragma once
// The edge records a step writes in place (times and uncertainties), each kept as it was first
// found: what its undo puts back. It costs what the step moves, not copies of the whole rows
// those records stand in.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

class CTimingDoc;

class KeptEdgeTimes {
public:
    // Before record (none: nothing) of row is written in place; one kept already stays as it
    // was first found.
    void Keep(const Waveform* row, const Edge* record);
    bool Empty() const { return m_kept.empty(); }
    // The rows written, in the order first written (valid while they are).
    const std::vector<const Waveform*>& Rows() const { return m_rows; }
    // What was kept, as a list of EdgeTimesWritten blocks whose was holds each record's times as
    // first found (FreeSimpleList frees it); none when nothing was. Empty afterwards.
    ListHeader* Release();

private:
    struct Kept {
        const Waveform* row;
        std::int32_t index;
        double times[3];  // duration, earliest, latest
    };
    std::vector<Kept> m_kept;
    std::vector<const Waveform*> m_rows;
    std::unordered_map<const Waveform*, std::uint32_t> m_rowPlace;  // in m_rows
    std::unordered_set<std::uint64_t> m_keys;                       // row's place and record index
};

// Writes the times of each EdgeTimesWritten of written into its record (its row found by name):
// as the edit left them (edited) or as they were. Each row's records are found in one walk of
// it. local: the rows are reported as changing edges only.
void PutEdgeTimes(CTimingDoc& doc, const ListHeader* written, bool edited, bool local);
