#pragma once
// Edge-time bounds of many transitions at once. Works like DiagramContent::GetEdgeTimeBound (the
// same sums in the same order, so the same doubles), from running sums kept per waveform.
//
// A row's sums (and its records' states and uncertainties) are kept while its edge stamp
// (Waveform::edgeStamp), its edge list and the list's ends, count, kind and clock offset stay the
// same; every change of a row's edge records takes a new stamp (Commit::Modify), so one cache
// may serve pass after pass.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/model/records.h"

class EdgeTimeCache {
public:
    EdgeTimeCache() = default;
    // The recent rows point into this cache's own entries.
    EdgeTimeCache(const EdgeTimeCache&) = delete;
    EdgeTimeCache& operator=(const EdgeTimeCache&) = delete;
    struct Entry;
    struct View;
    double Bound(const Waveform* w, std::int32_t transition, int late) {
        return w ? Bound(ViewOf(Get(w), w), w, transition, late) : 0.0;
    }
    // The row's sums, made current; the reference stays valid until EndPass.
    const Entry& Get(const Waveform* w);
    // What a bound reads, the row's own fields taken now; valid while the entry is.
    static View ViewOf(const Entry& e, const Waveform* w);
    // The same, with a version that changes whenever any bound of the row may have changed.
    View Look(const Waveform* w);
    static double Bound(const View& v, const Waveform* w, std::int32_t transition, int late);
    // Whether the bound of the transition may differ from what it was at version `seen` of the
    // row: true unless the view knows that only records the bound does not read changed since.
    static bool MayHaveMoved(const View& v, std::uint64_t seen, std::int32_t transition);
    // Between BeginPass and EndPass, rows that Bound was not asked about are forgotten at the end
    // (rows deleted since, or rows without relationships).
    void BeginPass() {
        ++m_pass;
        m_asked = 0;
    }
    void EndPass();

    // What a bound needs of record j, together so that one bound reads a line or two.
    struct Record {
        double start;  // time of the record
        double minUncertainty, maxUncertainty;  // as stored (negative: the row's default)
        std::int32_t state;
    };
    struct Entry {
        std::vector<Record> records;
        double end = 0.0;      // end of the last record
        bool filled = false;
        bool numbered = true;  // record j carries index 2j
        // What the sums were taken from.
        std::uint64_t stamp = 0;
        const ListHeader* edges = nullptr;
        const void* firstNode = nullptr;
        const void* lastNode = nullptr;
        std::int32_t count = 0;
        std::int32_t kind = 0;
        double start = 0.0;
        std::uint64_t pass = 0;
        std::uint64_t version = 0;  // a fresh edge stamp at each change that Look sees
        std::uint64_t lookedStamp = 0;
        // The records (by place; the count stands for the end) that fills changed since version
        // changedFrom, 0 when unknown. Look hands the range on with the next version.
        std::uint64_t changedFrom = 0;
        std::int32_t changedFirst = 0, changedLast = -1;
        std::uint64_t lookedFrom = 0;
        std::int32_t lookedFirst = 0, lookedLast = -1;
        std::int32_t lookedInitialState = 0;
        double lookedDefaults[4] = {};
    };
    struct View {
        const Record* records = nullptr;
        std::int32_t count = 0;
        double end = 0.0;
        bool numbered = true;
        std::int32_t initialState = 0;
        std::int32_t kind = 0;
        double defaults[4] = {};  // the row's defaults as they count (unset: 0), by kRisingMin .. kFallingMax
        std::uint64_t version = 0;  // from Look: equal versions give equal bounds
        // From Look: since version changedFrom (0: unknown) only the records changedFirst to
        // changedLast changed.
        std::uint64_t changedFrom = 0;
        std::int32_t changedFirst = 0, changedLast = -1;
    };

private:
    static bool Current(const Entry& e, const Waveform* w);
    static void Fill(Entry& e, const Waveform* w);
    // Counts the entry as asked in this pass.
    void Ask(Entry& e) {
        if (e.pass == m_pass) return;
        e.pass = m_pass;
        ++m_asked;
    }

    // The entry of a row, found among the rows asked for lately before hashing.
    Entry& EntryOf(const Waveform* w);
    std::unordered_map<const Waveform*, Entry> m_entries;  // entries stay in place until erased
    struct Recent {
        const Waveform* w = nullptr;
        Entry* entry = nullptr;
    };
    Recent m_recent[8];
    std::uint64_t m_pass = 0;
    size_t m_asked = 0;  // entries asked in this pass
};
