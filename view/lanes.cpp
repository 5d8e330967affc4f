/*
 * Builds and updates the lane layout (per host row, the relationship and sample event entries with
 * the rows they tie and their two times), and works out row depths. BuildLaneLayout walks every
 * row of ArrowLayout. RelayLaneRows lays out only the given rows: when each keeps its number of
 * entries, the new entries are written over the old ones in place; otherwise entries are rebuilt
 * by merging kept rows with relaid ones. EarlierEntries lets an object the edit did not touch
 * reuse the rows and times it had before. RowDepths is filled in one walk of the list, and its
 * item table is built at the first lookup.
 */
#include "view/lanes.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"

namespace view {

// FirstReaching binary-searches ordered, so it needs the depths pushed here (-y) to rise from one
// shown row to the next.
RowDepths ComputeRowDepths(const ListHeader* list, int showHidden, std::int32_t defaultHeight) {
    RowDepths d;
    std::int32_t y = GetDiagramTopY();
    RowWalk walk(list, showHidden, defaultHeight);
    std::size_t row = 0;
    constexpr int kNotShown = std::numeric_limits<int>::min();
    for (SListNode* n = SFirst(list); n; n = n->next, ++row) {
        const bool shown = walk.Advance(n, &y);
        // A row not shown gets a placeholder here: below is only known once the walk ends.
        d.byRow.push_back(shown ? -y : kNotShown);
        d.items.push_back(n->item);
        d.shapes.push_back(RowDepths::ShapeOf(n->item));
        d.shownRow.push_back(shown ? 1 : 0);
        if (!shown) continue;
        // The size of ordered before the push is the place this row is about to take in it.
        if (d.shapes.back().lined) d.lined.push_back(d.ordered.size());
        d.ordered.push_back({-y, n->item});
        d.orderedRow.push_back(row);
    }
    d.below = -y;
    for (int& b : d.byRow)
        if (b == kNotShown) b = d.below;
    return d;
}

// Built at the first lookup, so its members are mutable. If an item appears twice, emplace keeps
// its first index: for items [a, b, a], a maps to 0.
const std::unordered_map<const void*, std::size_t>& RowDepths::Table() const {
    if (!m_tabled) {
        m_table.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) m_table.emplace(items[i], i);
        m_tabled = true;
    }
    return m_table;
}

int RowDepths::Of(const void* item) const {
    const auto& table = Table();
    auto it = table.find(item);
    // An item that is not in the list counts as lying below all rows.
    return it == table.end() ? below : byRow[it->second];
}

bool RowDepths::Shown(const void* item) const {
    const auto& table = Table();
    auto it = table.find(item);
    return it != table.end() && shownRow[it->second];
}

RowDepths::Shape RowDepths::ShapeOf(const void* item) {
    const int kind = KindOf(item);
    if (IsWaveformKind(kind)) {
        const auto* w = static_cast<const Waveform*>(item);
        // A waveform counts as lined only when its grid is shown with a nonzero line style.
        return {w->height, w->hidden, w->laneCount, w->gridShown && w->gridLineStyle != 0};
    }
    if (kind == kKindCustomRuler) return {0, static_cast<const CustomRuler*>(item)->hidden, 0, true};
    if (kind == kKindSeparator) return {0, static_cast<const WaveformSeparator*>(item)->hidden, 0};
    return {};
}

bool RowDepths::Keeps(const void* item) const {
    const auto& table = Table();
    auto it = table.find(item);
    // False when any of height, hidden, lanes or lined differs from the recorded shape: the depths
    // worked out for that row no longer hold.
    return it != table.end() && shapes[it->second] == ShapeOf(item);
}

// lower_bound on the bottoms; it returns ordered.size() past the last row. With bottoms 10, 30,
// 50, a depth of 30 gives 1 and a depth of 31 gives 2.
std::size_t RowDepths::FirstReaching(double depth) const {
    return static_cast<std::size_t>(
        std::lower_bound(ordered.begin(), ordered.end(), depth, [](const std::pair<int, void*>& r, double d) { return r.first < d; }) -
        ordered.begin());
}

// Counts each row's entries at r + 1, then turns the counts into prefix sums. With 3 counted rows
// and entries on rows 0, 0, 2: [0,2,0,1] becomes [0,2,2,3].
void LaneLayout::IndexRows() {
    rowStarts.assign(laneCounts.size() + 1, 0);
    for (const LaneEntry& e : entries) {
        // With rowStarts empty, EntriesOf falls back to equal_range, which relies on entries being
        // sorted by row.
        if (e.row >= laneCounts.size()) {  // a row without a count: found by searching
            rowStarts.clear();
            return;
        }
        ++rowStarts[e.row + 1];
    }
    for (std::size_t r = 1; r < rowStarts.size(); ++r) rowStarts[r] += rowStarts[r - 1];
}

std::pair<std::size_t, std::size_t> LaneLayout::EntriesOf(std::size_t r) const {
    if (r + 1 < rowStarts.size()) return {rowStarts[r], rowStarts[r + 1]};
    const auto [from, to] = std::equal_range(entries.begin(), entries.end(), r, EntryRowLess{});
    return {static_cast<std::size_t>(from - entries.begin()), static_cast<std::size_t>(to - entries.begin())};
}

void EditTouched::Sort() {
    std::sort(rows.begin(), rows.end());
    std::sort(objects.begin(), objects.end());
}

namespace {

// Which of the two times to take again.
void TakeLaneEntryTimes(const DiagramSource& doc, LaneEntry& e, bool first, bool second) {
    // A relationship bounds each time by its edge and point. A sample event adds startOffset to
    // its trigger edge's time only when the offset is above 1.0, and takes ev->time as t2.
    if (KindOf(e.object) == kKindRelationship) {
        const auto* rel = static_cast<const Relationship*>(e.object);
        if (first) e.t1 = doc.EdgeTimeBound(e.first, rel->startEdge, rel->startPoint);
        if (second) e.t2 = doc.EdgeTimeBound(e.second, rel->endEdge, rel->endPoint);
    } else {
        const auto* ev = static_cast<const SampleEvent*>(e.object);
        if (first) e.t1 = doc.EdgeTime(e.first, ev->edge) + (ev->startOffset > 1.0 ? ev->startOffset : 0.0);
        if (second) e.t2 = ev->time;
    }
}

}  // namespace

void FillLaneEntryTimes(const DiagramSource& doc, LaneEntry& e) { TakeLaneEntryTimes(doc, e, true, true); }

// Starts from was's times and looks an end up again only when the object or that end's row was
// touched. If neither is touched, both times are kept without a document lookup.
void FillLaneEntryTimes(const DiagramSource& doc, LaneEntry& e, const LaneEntry& was, const EditTouched& touched) {
    const bool object = touched.Object(e.object);
    e.t1 = was.t1;
    e.t2 = was.t2;
    TakeLaneEntryTimes(doc, e, object || touched.Row(e.first), object || touched.Row(e.second));
}

namespace {

// The entries row r had before it was laid out again, whose rows and times may still hold.
struct EarlierEntries {
    const LaneEntry* from = nullptr;
    const LaneEntry* to = nullptr;
    const EditTouched* touched = nullptr;
    // Their places by object, then place: a row hosting thousands of objects finds each one's
    // without going through all of them every time.
    std::vector<std::pair<const void*, std::size_t>> byObject;

    // Without touched, Untouched and Same both give null, so every entry's times are looked up
    // afresh.
    EarlierEntries() = default;
    EarlierEntries(const LaneEntry* first, const LaneEntry* last, const EditTouched* edit)
        : from(first), to(last), touched(edit) {
        if (!touched) return;
        byObject.reserve(static_cast<std::size_t>(to - from));
        // The pairs are sorted by object, then by offset, so the first match for an object is its
        // earliest entry in the row.
        for (const LaneEntry* w = from; w != to; ++w) byObject.emplace_back(w->object, static_cast<std::size_t>(w - from));
        std::sort(byObject.begin(), byObject.end(), [](const auto& a, const auto& b) {
            return std::less<const void*>()(a.first, b.first) || (a.first == b.first && a.second < b.second);
        });
    }
    // The first of them of an object the edit did not touch.
    const LaneEntry* Untouched(const void* object) const {
        // A touched object reuses nothing from before.
        if (!touched || touched->Object(object)) return nullptr;
        const auto it = FirstOf(object);
        return it != byObject.end() && it->first == object ? from + it->second : nullptr;
    }
    // The first of them of e's object and rows.
    const LaneEntry* Same(const LaneEntry& e) const {
        if (!touched) return nullptr;
        for (auto it = FirstOf(e.object); it != byObject.end() && it->first == e.object; ++it) {
            const LaneEntry* w = from + it->second;
            // The same first and second rows are required, because the kept times belong to those
            // rows.
            if (w->first == e.first && w->second == e.second) return w;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<const void*, std::size_t>>::const_iterator FirstOf(const void* object) const {
        return std::lower_bound(byObject.begin(), byObject.end(), object,
                                [](const auto& a, const void* o) { return std::less<const void*>()(a.first, o); });
    }
};

// row is both a hint passed to Find and the found list index written back.
const Waveform* FindRow(const WaveformNames& names, const char* name, std::uint32_t& row) {
    std::size_t at = row;
    const Waveform* w = names.Find(name, &at);
    row = static_cast<std::uint32_t>(at);
    return w;
}

// The entries of the lanes of row i of lanes (row r of the list), appended to out in lane and slot order.
void AppendRowEntries(const DiagramSource& doc, const WaveformNames& names, const LanesOfRows& lanes, std::size_t i,
                      std::size_t r, const std::vector<const void*>& rows, std::vector<LaneEntry>& out,
                      const EarlierEntries& earlier = {}) {
    // Lanes are walked in order and slots within each lane, so the entries keep row, lane and slot
    // order.
    for (std::size_t k = 0; k < lanes.LaneCount(i); ++k)
        for (auto [s, end] = lanes.Lane(i, k); s != end; ++s) {
            LaneEntry e;
            e.object = s->object;
            e.row = static_cast<std::uint32_t>(r);
            e.lane = static_cast<int>(k);
            // Past the list (the row below all rows) there is no host item.
            e.host = r < rows.size() ? rows[r] : nullptr;
            // An untouched object names the rows it named, found as they were: the first entry
            // of it is also the first of it with those rows.
            const LaneEntry* same = earlier.Untouched(s->object);
            if (same) {
                e.first = same->first;
                e.second = same->second;
                e.firstRow = same->firstRow;
                e.secondRow = same->secondRow;
            } else if (KindOf(s->object) == kKindRelationship) {
                const auto* rel = static_cast<const Relationship*>(s->object);
                e.first = FindRow(names, rel->startRow, e.firstRow);
                e.second = FindRow(names, rel->endRow, e.secondRow);
            } else if (KindOf(s->object) == kKindSampleEvent) {
                const auto* ev = static_cast<const SampleEvent*>(s->object);
                e.first = FindRow(names, ev->triggerRow, e.firstRow);
                e.second = FindRow(names, ev->secondRow, e.secondRow);
            } else {
                // Objects of other kinds make no entry.
                continue;
            }
            // Leaving an entry out changes the row's count, which decides whether RelayLaneRows
            // can write in place.
            if (!e.first || !e.second) continue;  // a row that does not exist: left out
            // When Untouched found an entry, that entry already serves as was; otherwise an entry
            // with the same object and rows is looked for.
            if (const LaneEntry* was = same ? same : earlier.Same(e)) {
                FillLaneEntryTimes(doc, e, *was, *earlier.touched);
            } else {
                FillLaneEntryTimes(doc, e);
            }
            out.push_back(e);
        }
}

}  // namespace

LaneLayout BuildLaneLayout(const DiagramSource& doc, int showHidden) {
    const DiagramSource::IndexedTimes indexed(doc);
    LaneLayout out;
    const ListHeader* list = doc.Waveforms();
    out.names = std::make_shared<const WaveformNames>(list);
    const WaveformNames& names = *out.names;
    for (void* item : SItems<void>(list)) out.rows.push_back(item);
    out.list = list;
    out.links = list ? list->links : 0;
    const LanesOfRows layout = doc.ArrowLayout(showHidden);
    // r may equal rows.size(): that is the row below all rows.
    for (std::size_t r = 0; r < layout.Rows() && r <= out.rows.size(); ++r) {
        out.laneCounts.push_back(static_cast<int>(layout.LaneCount(r)));
        AppendRowEntries(doc, names, layout, r, r, out.rows, out.entries);
    }
    while (out.laneCounts.size() <= out.rows.size()) out.laneCounts.push_back(0);
    out.IndexRows();
    return out;
}

// rows must be ascending: both the binary_search and relayUpTo below rely on it.
bool RelayLaneRows(const DiagramSource& doc, int showHidden, const std::vector<std::size_t>& rows, LaneLayout& layout,
                   std::vector<LaneEntry>* replaced, const EditTouched* touched) {
    const auto earlierOf = [&](std::size_t r) {
        const auto [from, to] = layout.EntriesOf(r);
        return EarlierEntries{layout.entries.data() + from, layout.entries.data() + to, touched};
    };
    // Nothing to relay: every entry keeps its place and nothing is replaced.
    if (rows.empty()) return true;
    const DiagramSource::IndexedTimes indexed(doc);
    if (!layout.names) layout.names = std::make_shared<const WaveformNames>(doc.Waveforms());
    const WaveformNames& names = *layout.names;
    // layout.rows is offered only while the list and its links still match what they were.
    const LanesOfRows fresh = doc.ArrowLayoutOfRows(showHidden, rows, layout.RowsOf(doc.Waveforms()) ? &layout.rows : nullptr);
    // Rows that keep as many entries (an edit moved what they host, it still hosts the same
    // number) take their new entries in place: the others' stay where they are.
    {
        std::vector<LaneEntry> made;
        std::vector<std::size_t> ends;  // of each given row's entries in made
        std::size_t earlierCount = 0;
        for (std::size_t r : rows) {
            const auto [from, to] = layout.EntriesOf(r);
            earlierCount += to - from;
        }
        made.reserve(earlierCount + 16);
        const std::size_t given = std::min(rows.size(), fresh.Rows());
        // Writing in place needs one fresh row per given row, each with the same number of entries
        // as before.
        bool same = fresh.Rows() == rows.size();
        for (std::size_t k = 0; k < given && same; ++k) {
            const std::size_t r = rows[k];
            const std::size_t start = made.size();
            // A row past laneCounts appends nothing; its end is still pushed so that ends stays
            // aligned with k.
            if (r < layout.laneCounts.size()) {
                const EarlierEntries earlier = earlierOf(r);
                AppendRowEntries(doc, names, fresh, k, r, layout.rows, made, earlier);
                same = static_cast<std::size_t>(earlier.to - earlier.from) == made.size() - start;
            }
            ends.push_back(made.size());
        }
        // Every count held, so rowStarts stays valid and each row's new entries overwrite its old
        // range in order.
        if (same) {
            for (std::size_t k = 0; k < given; ++k) {
                const std::size_t r = rows[k];
                if (r >= layout.laneCounts.size()) continue;
                layout.laneCounts[r] = static_cast<int>(fresh.LaneCount(k));
                std::size_t at = layout.EntriesOf(r).first;
                for (std::size_t i = k ? ends[k - 1] : 0; i < ends[k]; ++i, ++at) {
                    if (replaced) replaced->push_back(layout.entries[at]);
                    layout.entries[at] = made[i];
                }
            }
            return true;
        }
    }
    // Only rows, counts and names are moved out: earlierOf still reads layout.entries and
    // rowStarts until the merge ends.
    LaneLayout out;
    out.rows = std::move(layout.rows);
    out.laneCounts = std::move(layout.laneCounts);
    out.names = std::move(layout.names);
    out.list = layout.list;
    out.links = layout.links;
    out.entries.reserve(layout.entries.size() + 16);
    std::size_t next = 0;  // the next of the given rows
    auto relayUpTo = [&](std::size_t row) {  // the given rows before row, and row itself when given
        for (; next < rows.size() && rows[next] <= row && next < fresh.Rows(); ++next) {
            const std::size_t r = rows[next];
            if (r >= out.laneCounts.size()) continue;
            out.laneCounts[r] = static_cast<int>(fresh.LaneCount(next));
            AppendRowEntries(doc, names, fresh, next, r, out.rows, out.entries, earlierOf(r));
        }
    };
    std::size_t k = 0;
    // Walks the old entries row by row. Given rows with an index at or below the current row are
    // relaid first, then the current row's old entries are kept unless that row was given. For
    // given rows {2} and old rows 0, 0, 3, row 2's entries land between the row-0 and row-3
    // entries.
    while (k < layout.entries.size()) {
        const std::size_t row = layout.entries[k].row;
        const bool given = std::binary_search(rows.begin(), rows.end(), row);
        relayUpTo(row);
        for (; k < layout.entries.size() && layout.entries[k].row == row; ++k)
            if (!given) out.entries.push_back(layout.entries[k]);
    }
    // Given rows after the last old entry's row, up to the row below all rows, are appended at the
    // end.
    relayUpTo(out.laneCounts.size());
    out.IndexRows();
    layout = std::move(out);
    // False: entry indices shifted, so places recorded against the old entries no longer hold.
    return false;
}

}  // namespace view
