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
    // wholeRows: a step that may add records to a row (a delay's band on the row's last
    // transition needs one after it) keeps such a row whole, before the record is added.
    explicit KeptEdgeTimes(bool wholeRows = false) : m_takesWholeRows(wholeRows) {}
    ~KeptEdgeTimes();
    KeptEdgeTimes(const KeptEdgeTimes&) = delete;
    KeptEdgeTimes& operator=(const KeptEdgeTimes&) = delete;
    KeptEdgeTimes(KeptEdgeTimes&& other) noexcept;
    KeptEdgeTimes& operator=(KeptEdgeTimes&& other) noexcept;

    // Before record (none: nothing) of row is written in place; one kept already stays as it
    // was first found, and nothing more is kept of a row kept whole.
    void Keep(const Waveform* row, const Edge* record);
    // Whether the step may add records to the rows it writes (then KeepWhole serves).
    bool TakesWholeRows() const { return m_takesWholeRows; }
    // Row is about to get another record: a copy of it as it is now (once). Its records kept
    // before stay: undo puts the copy back first, then those records as first found.
    void KeepWhole(const Waveform* row);
    bool Empty() const { return m_kept.empty() && !m_whole; }
    // The rows written, in the order first written (valid while they are).
    const std::vector<const Waveform*>& Rows() const { return m_rows; }
    // What was kept, as a list of EdgeTimesWritten blocks whose was holds each record's times as
    // first found (FreeSimpleList frees it); none when nothing was. Empty afterwards (copies of
    // rows kept whole are freed: steps that keep rows whole release with ReleaseWritten).
    ListHeader* Release();
    // The same, each block's now holding its record's times as they are at this call (the
    // records must still be those kept); the copies of rows kept whole go to *whole (none: none
    // was). Empty afterwards.
    ListHeader* ReleaseWritten(ListHeader** whole);

private:
    struct Kept {
        const Waveform* row;
        const Edge* record;
        std::int32_t index;
        double times[3];  // duration, earliest, latest
    };
    ListHeader* TimesList(bool readNow) const;

    bool m_takesWholeRows = false;
    ListHeader* m_whole = nullptr;  // copies of the rows kept whole
    std::unordered_set<const Waveform*> m_wholeRows;
    std::vector<Kept> m_kept;
    std::vector<const Waveform*> m_rows;
    std::unordered_map<const Waveform*, std::uint32_t> m_rowPlace;  // in m_rows
    std::unordered_set<std::uint64_t> m_keys;                       // row's place and record index
};

// Writes the times of each EdgeTimesWritten of written into its record (its row found by name):
// as the edit left them (edited) or as they were. Each row's records are found in one walk of
// it. local: the rows are reported as changing edges only.
void PutEdgeTimes(CTimingDoc& doc, const ListHeader* written, bool edited, bool local);
