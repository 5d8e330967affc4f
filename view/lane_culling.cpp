/*
 * Indexes lane entries by time and by row so that a paint marks only the entries that may meet its
 * area. Build counting-sorts every entry into time buckets by start and by end. It keeps each
 * entry's row span and, for entries spanning more than kNearRows rows, a coarser time index sorted
 * by top and by bottom row. It also keeps ranges of entries by host row. A paint calls Clear, then
 * the Mark functions, then Marked, which reads the bit set. Relaid and Moved keep the index usable
 * after small layout changes, or clear m_current when Build must run again.
 */
#include "view/lane_culling.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "document/model/lookups.h"

namespace view {
namespace {
// A label placed by hand may stand anywhere: its entry is looked at in every paint.
bool SetPlace(const void* object) {
    // A labelOffsetY above 999999.0 means the label was not placed by hand.
    if (KindOf(object) == kKindRelationship) return !(static_cast<const Relationship*>(object)->labelOffsetY > 999999.0);
    if (KindOf(object) == kKindSampleEvent) return !(static_cast<const SampleEvent*>(object)->labelOffsetY > 999999.0);
    return false;
}

// Clamps to the uint32 range, so a row past 0xFFFFFFFF reads as 0xFFFFFFFF and not as a wrapped
// small number.
std::uint32_t Narrow(std::size_t row) { return static_cast<std::uint32_t>(std::min<std::size_t>(row, 0xFFFFFFFFu)); }

// The bucket of time t among count buckets of width from low.
std::size_t BucketOf(double t, double low, double width, std::size_t count) {
    // Example: low 0, width 10, count 64 gives t 25 bucket 2, and t 1000 (b 100) the last bucket
    // 63.
    const double b = std::floor((t - low) / width);
    // Times before low, and a NaN quotient, go to bucket 0.
    if (!(b > 0.0)) return 0;
    return b >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(b);
}
}  // namespace

LaneCulling::Brief LaneCulling::BriefOfEntry(const LaneEntry& e) {
    return {Narrow(e.firstRow), Narrow(e.secondRow), e.host ? Narrow(e.row) : kNoHost, e.lane, e.object, e.t1, e.t2};
}

std::size_t LaneCulling::Bucket(double t) const { return BucketOf(t, m_low, m_width, m_bucketCount); }

std::size_t LaneCulling::SpreadBucket(double t) const { return BucketOf(t, m_low, m_spreadWidth, m_spreadCount); }

// Counting-sorts the spread entries into spread buckets by start (t1) or end (t2), then sorts each
// bucket's slice twice, by top row and by bottom row. topRow and bottomRow copy those row values
// in the same order so MarkSpread can binary-search them.
void LaneCulling::FillSpread(SpreadBuckets& b, const LaneLayout& lanes, bool start, const SpreadIndex& index,
                             const std::vector<std::uint32_t>& spread) const {
    b.offsets.assign(m_spreadCount + 1, 0);
    std::vector<std::uint32_t> at(spread.size());
    for (std::size_t k = 0; k < spread.size(); ++k) {
        const LaneEntry& e = lanes.entries[spread[k]];
        at[k] = static_cast<std::uint32_t>(SpreadBucket(start ? e.t1 : e.t2));
        // Counts go one slot ahead so the prefix sum below leaves offsets[k] as bucket k's first
        // position and offsets[k+1] as its end.
        ++b.offsets[at[k] + 1];
    }
    for (std::size_t k = 0; k < m_spreadCount; ++k) b.offsets[k + 1] += b.offsets[k];
    // next holds each bucket's fill position and advances as entries are placed, which keeps
    // entries in index order within a bucket.
    std::vector<std::uint32_t> next(b.offsets.begin(), b.offsets.end() - 1);
    b.byTop.resize(spread.size());
    for (std::size_t k = 0; k < spread.size(); ++k) b.byTop[next[at[k]]++] = spread[k];
    b.byBottom = b.byTop;
    b.topRow.resize(spread.size());
    b.bottomRow.resize(spread.size());
    const auto& top = index.top;
    const auto& bottom = index.bottom;
    for (std::size_t k = 0; k < m_spreadCount; ++k) {
        const auto from = b.offsets[k], to = b.offsets[k + 1];
        std::sort(b.byTop.begin() + from, b.byTop.begin() + to, [&top](std::uint32_t x, std::uint32_t y) { return top[x] < top[y]; });
        std::sort(b.byBottom.begin() + from, b.byBottom.begin() + to,
                  [&bottom](std::uint32_t x, std::uint32_t y) { return bottom[x] < bottom[y]; });
    }
    for (std::size_t k = 0; k < spread.size(); ++k) {
        b.topRow[k] = top[b.byTop[k]];
        b.bottomRow[k] = bottom[b.byBottom[k]];
    }
}

void LaneCulling::FillSpreadIndex(SpreadIndex& index, const LaneLayout& lanes) const {
    std::vector<std::uint32_t> spread;
    for (std::size_t i = 0; i < index.top.size(); ++i)
        if (index.bottom[i] - index.top[i] > kNearRows) spread.push_back(static_cast<std::uint32_t>(i));
    FillSpread(index.starts, lanes, true, index, spread);
    FillSpread(index.ends, lanes, false, index, spread);
}

// Same counting sort as FillSpread, over all entries. Bucket k of items lies in
// offsets[k]..offsets[k+1].
void LaneCulling::Fill(Buckets& b, const LaneLayout& lanes, bool start) const {
    b.offsets.assign(m_bucketCount + 1, 0);
    b.items.resize(lanes.entries.size());
    std::vector<std::uint32_t> at(lanes.entries.size());
    for (std::size_t i = 0; i < lanes.entries.size(); ++i) {
        const LaneEntry& e = lanes.entries[i];
        at[i] = static_cast<std::uint32_t>(Bucket(start ? e.t1 : e.t2));
        ++b.offsets[at[i] + 1];
    }
    for (std::size_t k = 0; k < m_bucketCount; ++k) b.offsets[k + 1] += b.offsets[k];
    std::vector<std::uint32_t> next(b.offsets.begin(), b.offsets.end() - 1);
    for (std::size_t i = 0; i < lanes.entries.size(); ++i) b.items[next[at[i]]++] = static_cast<std::uint32_t>(i);
}

void LaneCulling::Build(const LaneLayout& lanes) {
    const std::size_t n = lanes.entries.size();
    double low = 0.0, high = 0.0;
    bool any = false;
    m_always.clear();
    m_samples.clear();
    m_flags.assign(n, 0);
    m_briefs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const LaneEntry& e = lanes.entries[i];
        m_briefs[i] = BriefOfEntry(e);
        m_flags[i] = SetPlace(e.object) ? kSetPlace : 0;
        if (KindOf(e.object) == kKindSampleEvent) m_samples.push_back(static_cast<std::uint32_t>(i));
        // An entry with a non-finite time fits no bucket, and a hand-placed label may stand
        // anywhere. Both are marked in every paint through m_always.
        if (!std::isfinite(e.t1) || !std::isfinite(e.t2) || m_flags[i]) m_always.push_back(static_cast<std::uint32_t>(i));
        for (double t : {e.t1, e.t2}) {
            if (!std::isfinite(t)) continue;
            low = any ? std::min(low, t) : t;
            high = any ? std::max(high, t) : t;
            any = true;
        }
    }
    m_low = low;
    // About four entries per bucket, and at least 64: 1000 entries give 250 buckets.
    m_bucketCount = std::max<std::size_t>(64, n / 4);
    m_width = (high - low) / static_cast<double>(m_bucketCount);
    // All times equal, or none finite, would give a zero or undefined width; 1.0 keeps BucketOf's
    // division defined.
    if (!(m_width > 0.0) || !std::isfinite(m_width)) m_width = 1.0;
    Fill(m_starts, lanes, true);
    Fill(m_ends, lanes, false);
    // Rows of each entry, the row below all rows as the list's end: all of them, and those of
    // its end connector and lane alone.
    const auto rowCount = Narrow(lanes.rows.size());
    for (SpreadIndex* index : {&m_wholeSpan, &m_endSpan}) {
        index->top.resize(n);
        index->bottom.resize(n);
    }
    std::size_t spread = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Brief& b = m_briefs[i];
        // A host number beyond the rows, kNoHost among them, counts as the row past the last, so
        // it never raises a span above rowCount.
        const std::uint32_t host = std::min(b.host, rowCount);
        m_wholeSpan.top[i] = std::min({b.first, b.second, host, rowCount});
        m_wholeSpan.bottom[i] = std::min(std::max({b.first, b.second, host}), rowCount);
        m_endSpan.top[i] = std::min({b.second, host, rowCount});
        m_endSpan.bottom[i] = std::min(std::max(b.second, host), rowCount);
        // Counted only to size the spread index below.
        if (m_wholeSpan.bottom[i] - m_wholeSpan.top[i] > kNearRows) ++spread;
    }
    // At least 16 spread buckets, one per 256 spread entries past that.
    m_spreadCount = std::max<std::size_t>(16, spread / 256);
    m_spreadWidth = (high - low) / static_cast<double>(m_spreadCount);
    if (!(m_spreadWidth > 0.0) || !std::isfinite(m_spreadWidth)) m_spreadWidth = 1.0;
    FillSpreadIndex(m_wholeSpan, lanes);
    FillSpreadIndex(m_endSpan, lanes);
    // One slot per row, one for rows clamped to rows.size(), and one for the shifted count. After
    // the prefix sum, entries of row r are the indices m_rowFirst[r]..m_rowFirst[r+1].
    m_rowFirst.assign(lanes.rows.size() + 2, 0);
    for (const LaneEntry& e : lanes.entries) ++m_rowFirst[std::min<std::size_t>(e.row, lanes.rows.size()) + 1];
    for (std::size_t r = 0; r + 1 < m_rowFirst.size(); ++r) m_rowFirst[r + 1] += m_rowFirst[r];
    // One bit per entry in 64-bit words, rounded up.
    m_marks.assign(n / 64 + 1, 0);
    m_moved.clear();
    m_current = true;
    ++m_builds;
}

// Called when entry i is laid out again. A stale index ignores it; a change in whether the entry
// is a sample event makes the index stale, since m_samples cannot be patched.
void LaneCulling::Relaid(std::uint32_t i, const LaneEntry& was, const LaneEntry& e) {
    if (!m_current) return;
    if (i >= m_flags.size()) {
        m_current = false;
        return;
    }
    if ((KindOf(was.object) == kKindSampleEvent) != (KindOf(e.object) == kKindSampleEvent)) {
        m_current = false;  // the list of sample events changes
        return;
    }
    m_briefs[i] = BriefOfEntry(e);  // its lane may be another
    // Same object and times (a time that is not a number never counts as the same), same label
    // placing: the buckets and the host row still hold it.
    const bool same = was.object == e.object && was.t1 == e.t1 && was.t2 == e.t2 &&
                      ((m_flags[i] & kSetPlace) != 0) == SetPlace(e.object);
    // Other rows or lane: the rows the index keeps of it no longer hold, and an area paint
    // looks at it wherever it is.
    const bool sameRows = was.firstRow == e.firstRow && was.secondRow == e.secondRow && was.row == e.row && was.host == e.host;
    // Any change of time, label placing, rows or lane sends the entry to the moved list. Its old
    // bucket and row positions no longer hold.
    if (!same || !sameRows || was.lane != e.lane) Moved(i, e);
}

void LaneCulling::Moved(std::uint32_t i, const LaneEntry& e) {
    if (!m_current) return;
    // The moved list is capped at 64 or a sixteenth of the entries, whichever is more. Beyond
    // that, marking it each paint costs more than building anew, so the index goes stale. The same
    // entry moved twice counts twice.
    if (i >= m_flags.size() || m_moved.size() >= std::max<std::size_t>(64, m_flags.size() / 16)) {
        m_current = false;  // so many that the index is better made again
        return;
    }
    if ((KindOf(m_briefs[i].object) == kKindSampleEvent) != (KindOf(e.object) == kKindSampleEvent)) {
        m_current = false;  // the list of sample events changes
        return;
    }
    // kWrittenOver records that the bucket positions of this entry are out of date.
    m_flags[i] = (SetPlace(e.object) ? kSetPlace : 0) | kWrittenOver;
    m_briefs[i] = BriefOfEntry(e);
    m_moved.push_back(i);
}

void LaneCulling::Clear() { std::fill(m_marks.begin(), m_marks.end(), 0); }

void LaneCulling::MarkBuckets(const Buckets& b, std::size_t first, std::size_t last) {
    // Buckets first through last inclusive. Marking is a bit set, so an entry found by both start
    // and end is marked once.
    for (std::uint32_t k = b.offsets[first]; k < b.offsets[last + 1]; ++k) Mark(b.items[k]);
}

// Appends, without marking, every entry whose start bucket falls in the range. An entry in the end
// buckets may lie slightly outside t0..t1, so callers test times themselves. A NaN bound or a
// reversed range adds nothing.
void LaneCulling::StartsNear(double t0, double t1, std::vector<std::uint32_t>& out) const {
    if (!(t0 <= t1)) return;
    const std::size_t first = Bucket(t0), last = Bucket(t1);
    out.insert(out.end(), m_starts.items.begin() + m_starts.offsets[first], m_starts.items.begin() + m_starts.offsets[last + 1]);
}

void LaneCulling::MarkTimes(double t0, double t1) {
    if (t0 > t1) return;
    const std::size_t first = Bucket(t0), last = Bucket(t1);
    MarkBuckets(m_starts, first, last);
    MarkBuckets(m_ends, first, last);
}

void LaneCulling::MarkHostRows(std::size_t from, std::size_t to) {
    // The last usable row is rows.size(), where entries of out-of-range rows were counted.
    to = std::min(to, m_rowFirst.size() - 1);
    for (std::size_t r = from; r < to; ++r)
        for (std::uint32_t i = m_rowFirst[r]; i < m_rowFirst[r + 1]; ++i) Mark(i);
}

// Marks spread entries in buckets first..last whose rows overlap r0..r1: top below r1 and bottom
// at or past r0.
void LaneCulling::MarkSpread(const SpreadBuckets& b, const SpreadIndex& index, std::size_t first, std::size_t last,
                             std::uint32_t r0, std::uint32_t r1) {
    for (std::size_t k = first; k <= last; ++k) {
        const auto from = b.offsets[k], to = b.offsets[k + 1];
        // Those above r1 by their top and those from r0 by their bottom: the fewer are read.
        const auto above = static_cast<std::uint32_t>(
            std::lower_bound(b.topRow.begin() + from, b.topRow.begin() + to, r1) - b.topRow.begin());
        const auto reaching = static_cast<std::uint32_t>(
            std::lower_bound(b.bottomRow.begin() + from, b.bottomRow.begin() + to, r0) - b.bottomRow.begin());
        // Example: a bucket of 10 entries where 3 have top below r1 and 8 have bottom from r0
        // scans the 3 by top and checks each bottom.
        if (above - from <= to - reaching) {
            for (std::uint32_t j = from; j < above; ++j)
                if (index.bottom[b.byTop[j]] >= r0) Mark(b.byTop[j]);
        } else {
            for (std::uint32_t j = reaching; j < to; ++j)
                if (index.top[b.byBottom[j]] < r1) Mark(b.byBottom[j]);
        }
    }
}

void LaneCulling::MarkTimesNearRows(double t0, double t1, std::size_t r0, std::size_t r1, RowSpan span) {
    // An entry found by its host row has every row that counts within kNearRows of it.
    MarkHostRows(r0 > kNearRows ? r0 - kNearRows : 0, r1 + kNearRows);
    // The spread pass needs a proper time range and a non-empty row range.
    if (t0 > t1 || r0 >= r1) return;
    const std::size_t first = SpreadBucket(t0), last = SpreadBucket(t1);
    const SpreadIndex& index = span == RowSpan::EndRows ? m_endSpan : m_wholeSpan;
    MarkSpread(index.starts, index, first, last, Narrow(r0), Narrow(r1));
    MarkSpread(index.ends, index, first, last, Narrow(r0), Narrow(r1));
}

void LaneCulling::MarkEntries(const std::vector<std::uint32_t>& entries) {
    // Indices past the last entry are skipped.
    for (std::uint32_t i : entries)
        if (i < m_flags.size()) Mark(i);
}

void LaneCulling::MarkAlways() {
    for (std::uint32_t i : m_always) Mark(i);
    // Moved entries are marked in every paint because their buckets still place them at their old
    // times and rows.
    for (std::uint32_t i : m_moved) Mark(i);
}

const std::vector<std::uint32_t>& LaneCulling::Marked() {
    m_marked.clear();
    for (std::size_t w = 0; w < m_marks.size(); ++w)
        for (std::uint64_t bits = m_marks[w]; bits; bits &= bits - 1)
            m_marked.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    // The returned vector is a member and is rebuilt by the next call.
    return m_marked;
}

}  // namespace view
