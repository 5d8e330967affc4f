/*
 * Records each edge record's times before a step writes it in place, so that undo can restore
 * them. Each record is keyed by its row's position in the order first seen and by its index, so
 * only the first times found are kept. A row that may gain records is copied whole instead.
 * Release and ReleaseWritten turn what was kept into a list of EdgeTimesWritten blocks and reset
 * the object. PutEdgeTimes writes such a list back into the document one row at a time, marking
 * each row as changed before its first write.
 */
#include "document/kept_edge_times.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <unordered_map>

#include "document/commit.h"
#include "document/live_edge_edits.h"
#include "document/object_copies.h"
#include "document/timing_doc.h"

// Only the whole-row copies are owned; the kept records point into the document and are not freed.
KeptEdgeTimes::~KeptEdgeTimes() {
    if (m_whole) ListDestroy(m_whole, FreeWaveformItem);
}

// The members start at their defaults, so the assignment finds m_whole null and frees nothing.
KeptEdgeTimes::KeptEdgeTimes(KeptEdgeTimes&& other) noexcept { *this = std::move(other); }

KeptEdgeTimes& KeptEdgeTimes::operator=(KeptEdgeTimes&& other) noexcept {
    if (this == &other) return *this;
    // This object's own copies are freed before it takes the other's; nulling the other's pointer
    // keeps its destructor from freeing them a second time.
    if (m_whole) ListDestroy(m_whole, FreeWaveformItem);
    m_takesWholeRows = other.m_takesWholeRows;
    m_whole = std::exchange(other.m_whole, nullptr);
    m_wholeRows = std::move(other.m_wholeRows);
    m_kept = std::move(other.m_kept);
    m_rows = std::move(other.m_rows);
    m_rowPlace = std::move(other.m_rowPlace);
    m_keys = std::move(other.m_keys);
    return *this;
}

void KeptEdgeTimes::Keep(const Waveform* row, const Edge* record) {
    if (!row || !record || m_wholeRows.count(row)) return;
    // A row's place is its position in m_rows when first seen. The key puts that place in the high
    // 32 bits and the record index in the low 32: place 2 with index 7 gives 0x0000000200000007.
    const auto [at, added] = m_rowPlace.try_emplace(row, static_cast<std::uint32_t>(m_rows.size()));
    if (added) m_rows.push_back(row);
    const std::uint64_t key =
        (static_cast<std::uint64_t>(at->second) << 32) | static_cast<std::uint32_t>(record->index);
    // A record seen before keeps the times it had then.
    if (!m_keys.insert(key).second) return;
    m_kept.push_back(
        {row, record, record->index, {record->duration, record->minUncertainty, record->maxUncertainty}});
}

void KeptEdgeTimes::KeepWhole(const Waveform* row) {
    // A row is copied at most once; it is also entered in m_rows so that Rows() names it.
    if (!row || !m_wholeRows.insert(row).second) return;
    if (m_rowPlace.try_emplace(row, static_cast<std::uint32_t>(m_rows.size())).second) m_rows.push_back(row);
    if (!m_whole && !(m_whole = ListCreate())) throw -3;
    Waveform* copy = CopyWaveform(row, 1);
    if (!copy) throw -3;
    // A copy that cannot be appended is freed before the out-of-memory throw, so nothing leaks.
    if (!ListAppend(m_whole, copy)) {
        FreeWaveformItem(copy);
        throw -3;
    }
}

ListHeader* KeptEdgeTimes::TimesList(bool readNow) const {
    // Returns none when no record was kept, even if rows were copied whole.
    if (m_kept.empty()) return nullptr;
    ListHeader* list = ListCreate();
    if (!list) throw -3;
    for (const Kept& k : m_kept) {
        EdgeTimesWritten* t = AppendEdgeTimes(list, k.row->name, k.index);
        for (int i = 0; i < EdgeTimesWritten::kTimes; ++i) t->was[i] = t->now[i] = k.times[i];
        // Reads the live record, so each record must still exist; otherwise now repeats was.
        if (readNow) {
            t->now[EdgeTimesWritten::kDuration] = k.record->duration;
            t->now[EdgeTimesWritten::kEarliest] = k.record->minUncertainty;
            t->now[EdgeTimesWritten::kLatest] = k.record->maxUncertainty;
        }
    }
    return list;
}

ListHeader* KeptEdgeTimes::Release() {
    ListHeader* list = TimesList(false);
    *this = KeptEdgeTimes(m_takesWholeRows);
    return list;
}

ListHeader* KeptEdgeTimes::ReleaseWritten(ListHeader** whole) {
    ListHeader* list = TimesList(true);
    *whole = std::exchange(m_whole, nullptr);
    *this = KeptEdgeTimes(m_takesWholeRows);
    return list;
}

void PutEdgeTimes(CTimingDoc& doc, const ListHeader* written, bool edited, bool local) {
    // By row, in the order first named; each row's records by index, found in one walk.
    std::vector<std::string_view> order;
    // The views point at the row strings inside written, which must outlive this call.
    std::unordered_map<std::string_view, std::vector<const EdgeTimesWritten*>> byRow;
    for (const EdgeTimesWritten* t : SItems<EdgeTimesWritten>(written)) {
        auto [it, added] = byRow.try_emplace(std::string_view(t->row));
        if (added) order.push_back(it->first);
        it->second.push_back(t);
    }
    for (std::string_view name : order) {
        std::vector<const EdgeTimesWritten*>& times = byRow[name];
        SListNode* n = doc.FindRowByName(times.front()->row);
        auto* w = n ? static_cast<Waveform*>(n->item) : nullptr;
        // Rows no longer present, or no longer waveforms, are skipped without a write.
        if (!w || !IsWaveformKind(w->kind)) continue;
        // A stable sort keeps entries with the same index in list order, so the later ones are
        // written last.
        std::stable_sort(times.begin(), times.end(),
                         [](const EdgeTimesWritten* a, const EdgeTimesWritten* b) { return a->index < b->index; });
        bool stamped = false;
        auto t = times.begin();
        for (SListNode* e = SFirst(w->edges); e && t != times.end(); e = e->next) {
            auto* record = static_cast<Edge*>(e->item);
            while (t != times.end() && (*t)->index < record->index) ++t;
            for (; t != times.end() && (*t)->index == record->index; ++t) {
                // A row is marked as changed once, just before its first write; a row with no
                // matching record is not marked.
                if (!stamped) {
                    if (local)
                        CommitOf(doc).ModifyLocal(w);
                    else
                        CommitOf(doc).Modify(w);
                    stamped = true;
                }
                (*t)->Put(record, edited);
            }
        }
    }
}
