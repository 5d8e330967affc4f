#pragma once
// Where the entries of a lane layout can show: the entries by the time of their start and of
// their end (buckets of equal time spans), and by host row, so that a paint of the window visits
// the entries that may reach it instead of every entry of the diagram.
#include <cstdint>
#include <vector>

#include "view/lanes.h"

namespace view {

class LaneCulling {
public:
    // Made again from the layout (its entries in their order) when it is not current.
    void Build(const LaneLayout& lanes);
    bool Current() const { return m_current; }
    std::uint64_t Builds() const { return m_builds; }  // how many times it was made
    void Drop() { m_current = false; }
    // Entry i of the layout was written over in its place (other times or object): it is looked
    // at always until the index is made again. Every entry written over is told by this or by
    // Relaid, since the index keeps the rows and lane of each.
    void Moved(std::uint32_t i, const LaneEntry& e);
    // The same for an entry laid out again over was, unless it stays where the index has it.
    void Relaid(std::uint32_t i, const LaneEntry& was, const LaneEntry& e);

    // Marks, of the layout it was made from, the entries whose start or end time may lie in
    // [t0, t1], the entries of the host rows [from, to) (list indices; rows.size() is the row
    // below all rows), and those that must be looked at always; then gives the marked entries'
    // indices in layout order.
    void Clear();
    void MarkTimes(double t0, double t1);
    void MarkHostRows(std::size_t from, std::size_t to);
    void MarkAlways();
    void MarkEntries(const std::vector<std::uint32_t>& entries);
    // When every row is shown, depths follow the list's order: marks the entries whose start or
    // end time may lie in [t0, t1] and whose rows (first, second and host; the row below all
    // rows counts as the list's end) may reach the rows [r0, r1), instead of every entry the
    // times reach. Those that tie rows near each other are found by their host row, the others
    // by buckets of time sorted by their top and bottom rows. With EndRows only the end row and
    // host row of each entry count (its start connector is not painted again).
    enum class RowSpan { Whole, EndRows };
    void MarkTimesNearRows(double t0, double t1, std::size_t r0, std::size_t r1, RowSpan span = RowSpan::Whole);
    const std::vector<std::uint32_t>& Marked();
    // Whether the entry's label stood at a set place when the index was made (then it may
    // show wherever its ends are).
    bool LabelAtSetPlace(std::uint32_t i) const { return (m_flags[i] & kSetPlace) != 0; }
    // Whether entry i was written over with other times, rows or lane since the index was made.
    bool WrittenOver(std::uint32_t i) const { return (m_flags[i] & kWrittenOver) != 0; }
    // Appends the entries whose start time lay near [t0, t1] when the index was made (and
    // others): an entry written over since may start elsewhere.
    void StartsNear(double t0, double t1, std::vector<std::uint32_t>& out) const;
    // The rows, lane, object and times of entry i as the layout has them now, packed small: a
    // paint reads them for thousands of entries the window's times or rows reach, to pass over
    // those far off in depth or time before their entries are read, and to ask for the records of
    // the rest ahead.
    struct Brief {
        std::uint32_t first, second;  // list indices; beyond the list when there is none
        std::uint32_t host;           // kNoHost below all rows
        int lane;
        const void* object;
        double t1, t2;                // the entry's times
    };
    static constexpr std::uint32_t kNoHost = 0xFFFFFFFFu;
    // The entries of sample events, in layout order: a paint visits them without reading every
    // entry's object.
    const std::vector<std::uint32_t>& SampleEntries() const { return m_samples; }
    const Brief& BriefOf(std::uint32_t i) const { return m_briefs[i]; }

private:
    struct Buckets {
        std::vector<std::uint32_t> offsets;  // per bucket, then the end
        std::vector<std::uint32_t> items;
    };
    std::size_t Bucket(double t) const;
    void Fill(Buckets& b, const LaneLayout& lanes, bool start) const;
    void MarkBuckets(const Buckets& b, std::size_t first, std::size_t last);
    void Mark(std::uint32_t i) { m_marks[i >> 6] |= std::uint64_t{1} << (i & 63); }

    bool m_current = false;
    std::uint64_t m_builds = 0;
    double m_low = 0.0, m_width = 1.0;
    std::size_t m_bucketCount = 1;
    Buckets m_starts, m_ends;
    std::vector<std::uint32_t> m_rowFirst;  // per host row, its first entry; then the end
    std::vector<std::uint32_t> m_always;    // times that are not numbers, labels at a set place
    static constexpr std::uint8_t kSetPlace = 1, kWrittenOver = 2;
    std::vector<std::uint8_t> m_flags;      // per entry
    std::vector<Brief> m_briefs;            // per entry
    static Brief BriefOfEntry(const LaneEntry& e);
    std::vector<std::uint32_t> m_moved;     // written over since the index was made
    std::vector<std::uint32_t> m_samples;   // entries of sample events
    std::vector<std::uint64_t> m_marks;
    std::vector<std::uint32_t> m_marked;

    // Entries whose rows lie at most this far apart are found by their host row.
    static constexpr std::uint32_t kNearRows = 32;
    // The other entries by coarse buckets of time, each bucket's entries twice: by their top row
    // and by their bottom row, with those rows beside them for a binary search.
    struct SpreadBuckets {
        std::vector<std::uint32_t> offsets;  // per bucket, then the end
        std::vector<std::uint32_t> byTop, topRow, byBottom, bottomRow;
    };
    // Per entry, the top and bottom of the rows that count, and the entries whose rows lie
    // further apart than kNearRows in buckets of their start and of their end time.
    struct SpreadIndex {
        std::vector<std::uint32_t> top, bottom;
        SpreadBuckets starts, ends;
    };
    void FillSpread(SpreadBuckets& b, const LaneLayout& lanes, bool start, const SpreadIndex& index,
                    const std::vector<std::uint32_t>& spread) const;
    void FillSpreadIndex(SpreadIndex& index, const LaneLayout& lanes) const;
    void MarkSpread(const SpreadBuckets& b, const SpreadIndex& index, std::size_t first, std::size_t last,
                    std::uint32_t r0, std::uint32_t r1);
    std::size_t SpreadBucket(double t) const;
    std::size_t m_spreadCount = 1;
    double m_spreadWidth = 1.0;
    SpreadIndex m_wholeSpan;  // first, second and host rows
    SpreadIndex m_endSpan;    // second and host rows only
};

}  // namespace view
