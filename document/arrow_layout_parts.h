#pragma once
// The parts of the arrow layout shared by the pass over everything (relationship_lanes.cpp) and
// the pass that lays out again only what a local edit touched (kept_layout.cpp): the row and
// name tables, the builder, the lanes of a row's spans, and what passes keep. Only those two
// files include it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/edge_time_cache.h"
#include "document/model/lookups.h"
#include "document/model/relationship_prefetch.h"
#include "document/model/name_match.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"

namespace arrow_layout {

inline std::int32_t FixedLaneOf(const void* object) {
    std::int32_t lane = KindOf(object) == kKindRelationship ? static_cast<const Relationship*>(object)->fixedLane
                                                            : static_cast<const SampleEvent*>(object)->fixedLane;
    if (lane == kAutomaticLane) return lane;
    // A lane read from a file may lie anywhere; only the 30 lanes of a row exist.
    return std::clamp(lane, 0, kArrowLaneCount - 1);
}

// Names by folded-name hash, open addressing: each name once, with the index of its first
// holder. nameOf(index) gives the name an index stands for.
class NameIndex {
public:
    explicit NameIndex(size_t expected = 0) { Resize(expected); }

    template <class NameOf>
    std::int32_t Find(const char* name, std::uint64_t hash, const NameOf& nameOf) const {
        for (size_t i = Home(hash);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.value < 0) return -1;
            if (s.hash == hash && SameName(nameOf(s.value), name)) return s.value;
        }
    }
    // For a name that Find did not find.
    void Insert(std::uint64_t hash, std::int32_t value) {
        if (2 * (m_count + 1) > m_slots.size()) {
            std::vector<Slot> old = std::move(m_slots);
            Resize(2 * m_count + 2);
            for (const Slot& s : old)
                if (s.value >= 0) Place(s);
        }
        Place({hash, value});
        ++m_count;
    }

private:
    struct Slot {
        std::uint64_t hash;
        std::int32_t value;  // -1: empty
    };
    void Resize(size_t expected) {
        size_t n = 16;
        while (n < 2 * expected + 2) n <<= 1;
        m_slots.assign(n, Slot{0, -1});
        m_mask = n - 1;
    }
    size_t Home(std::uint64_t hash) const { return static_cast<size_t>(hash ^ (hash >> 29)) & m_mask; }
    void Place(const Slot& slot) {
        size_t i = Home(slot.hash);
        while (m_slots[i].value >= 0) i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

// A row of a layout pass's row table: the first row of each folded name, with what the spans
// read of it.
struct LayoutRow {
    Waveform* w;
    size_t name;  // offset in the table's names
    bool hidden;
    bool timed;          // view holds the row's kept times
    std::uint64_t hash;  // FoldedNameHash of the name
    std::int32_t built;  // the builder's number of the row, -1 until asked
    EdgeTimeCache::View view;
};

// The rows by folded name: each name once, with its first row.
class LayoutRows {
public:
    void Fill(const ListHeader* waveforms) {
        m_rows.clear();
        m_timed.clear();
        m_names.clear();
        m_rows.reserve(static_cast<size_t>(ListCount(waveforms)));
        m_index = NameIndex(static_cast<size_t>(ListCount(waveforms)));
        for (void* item : SItems<void>(waveforms)) {
            if (!IsWaveformKind(KindOf(item))) continue;
            auto* w = static_cast<Waveform*>(item);
            std::uint64_t h = FoldedNameHash(w->name);
            if (Find(w->name, h) >= 0) continue;
            m_index.Insert(h, static_cast<std::int32_t>(m_rows.size()));
            m_rows.push_back({w, m_names.size(), w->hidden != 0, false, h, -1, {}});
            m_names.append(w->name);
            m_names.push_back('\0');
        }
    }
    std::int32_t Find(const char* name, std::uint64_t hash) const {
        return m_index.Find(name, hash, [this](std::int32_t i) { return NameOf(i); });
    }
    LayoutRow* Named(const char* name, std::uint64_t hash) {
        std::int32_t i = Find(name, hash);
        return i < 0 ? nullptr : &m_rows[static_cast<size_t>(i)];
    }
    // The same as Named, trying first the row found there last time: the table holds one row of
    // each folded name, so a name that is that row's own text again finds that row.
    LayoutRow* Again(const char* name, std::int32_t& kept) {
        if (kept >= 0 && static_cast<size_t>(kept) < m_rows.size() && name && std::strcmp(name, NameOf(kept)) == 0)
            return &m_rows[static_cast<size_t>(kept)];
        LayoutRow* row = Named(name, FoldedNameHash(name));
        kept = row ? static_cast<std::int32_t>(row - m_rows.data()) : -1;
        return row;
    }
    // Each row asked for its times once in a pass.
    void Look(LayoutRow* row, EdgeTimeCache& times) {
        if (!row->timed) {
            row->view = times.Look(row->w);
            row->timed = true;
            m_timed.push_back(static_cast<std::int32_t>(row - m_rows.data()));
        }
    }
    // A pass that asks few rows forgets what it asked of those alone.
    void Untime() {
        for (std::int32_t i : m_timed) m_rows[static_cast<size_t>(i)].timed = false;
        m_timed.clear();
    }
    size_t Count() const { return m_rows.size(); }
    LayoutRow& At(std::int32_t i) { return m_rows[static_cast<size_t>(i)]; }
    const Waveform* RowAt(std::int32_t i) const { return m_rows[static_cast<size_t>(i)].w; }

private:
    const char* NameOf(std::int32_t i) const { return m_names.c_str() + m_rows[static_cast<size_t>(i)].name; }
    std::vector<LayoutRow> m_rows;
    std::vector<std::int32_t> m_timed;  // the rows asked since the last Untime
    std::string m_names;
    NameIndex m_index;
};

// The span ends of r in display units: the memo's while its rows' versions and its ends are
// as they were, else taken again into it. False when r is not drawn; *end gets its end row.
// With moved (the sorted rows of the table whose times may have changed since the memo was
// taken, given only when every change of r's rows since then was laid out this way), an end on
// another row keeps the memo's bound while r's ends are as they were, without reading that row.
template <class Memo>
bool SpanEnds(Relationship* r, Memo& m, LayoutRows& rows, EdgeTimeCache& times, double u, bool showHidden,
              LayoutRow** end, const std::vector<std::int32_t>* moved = nullptr) {
    if (r->hidden && !showHidden) return false;
    const std::int32_t startWas = m.startRow, endWas = m.endRow;
    LayoutRow* rs = rows.Again(r->startRow, m.startRow);
    LayoutRow* re = rows.Again(r->endRow, m.endRow);
    if (!rs || !re) return false;  // an arrow to a row that is gone is not drawn
    if (!showHidden && (rs->hidden || re->hidden)) return false;
    const bool sameEnds = m.relationship == r && m.startEdge == r->startEdge && m.endEdge == r->endEdge &&
                          m.startPoint == r->startPoint && m.endPoint == r->endPoint &&
                          std::memcmp(&m.unit, &u, sizeof u) == 0;
    auto keeps = [&](std::int32_t was, std::int32_t now) {
        return moved && sameEnds && was == now && !std::binary_search(moved->begin(), moved->end(), now);
    };
    const bool keepStart = keeps(startWas, m.startRow), keepEnd = keeps(endWas, m.endRow);
    if (!keepStart) rows.Look(rs, times);
    if (!keepEnd) rows.Look(re, times);
    // Equal row versions and ends give the bounds of the last layout.
    if (!(sameEnds && (keepStart || m.startVersion == rs->view.version) &&
          (keepEnd || m.endVersion == re->view.version))) {
        if (!keepStart) {
            m.startVersion = rs->view.version;
            m.x1 = RoundToInt(EdgeTimeCache::Bound(rs->view, rs->w, r->startEdge, r->startPoint) / u);
        }
        if (!keepEnd) {
            m.endVersion = re->view.version;
            m.x2 = RoundToInt(EdgeTimeCache::Bound(re->view, re->w, r->endEdge, r->endPoint) / u);
        }
        m.relationship = r;
        m.startEdge = r->startEdge;
        m.endEdge = r->endEdge;
        m.startPoint = r->startPoint;
        m.endPoint = r->endPoint;
        m.unit = u;
    }
    *end = re;
    return true;
}

// The lanes of one row's spans: fixed lanes first, then the automatic ones in the free lanes.
// forEach(visit) calls visit(span, fixed lane) for each span in order.
template <class ForEach>
std::int32_t LanesOfSpans(LaneTable& table, const ForEach& forEach) {
    table.Clear();
    std::int32_t count = 0;
    forEach([&](const ArrowSpan& span, std::int32_t fixed) {
        if (fixed == kAutomaticLane) return;
        int lane = fixed;
        if (!PlaceSpanInLane(table, span, lane)) lane = fixed;
        count = std::max(count, lane);
    });
    int n = count;
    forEach([&](const ArrowSpan& span, std::int32_t fixed) {
        if (fixed == kAutomaticLane) PlaceSpanInFreeLane(table, span, n);
    });
    return n;
}

}  // namespace arrow_layout

// What layout passes keep. Each relationship's span ends with the row versions they were taken
// at; and, after a pass run for a local edit, everything the pass found (the spans of each host
// row name with its lanes, what each row was), so that the next local edit lays out again only
// the host rows of the relationships it touched, or whose rows' edges changed.
struct RelationshipLayout::LayoutMemo {
    struct Span {
        const Relationship* relationship = nullptr;
        std::uint64_t startVersion = 0, endVersion = 0;
        std::int32_t startEdge = 0, endEdge = 0, startPoint = 0, endPoint = 0;
        double unit = 0.0;
        std::int32_t x1 = 0, x2 = 0;
        // Positions of the end rows in the row table; a row whose name is the same text again
        // is found there without hashing the name.
        std::int32_t startRow = -1, endRow = -1;
    };
    std::vector<Span> spans;  // by position in the relationship list
    arrow_layout::LayoutRows rows;          // the row table of the last pass

    // A span in a group, by key: relationships by their position, then sample events (the
    // relationship count + their position), the order in which the layout adds them.
    struct Placed {
        std::int32_t key;
        std::int32_t fixed;
        ArrowSpan span;
    };
    // The spans hosted by one row name, their lanes, and the items of the waveform list that
    // take those lanes.
    struct Group {
        std::string name;
        std::vector<Placed> spans;
        std::int32_t lanes = 0;
        std::vector<std::int32_t> items;
    };
    // Where a relationship's span went (group -1: not drawn).
    struct Place {
        std::int32_t group = -1;
        std::int32_t fixed = 0;
        std::int32_t first = 0, last = 0;
    };
    // What an item of the waveform list was: a change of any of these but the edge fields
    // (stamp to defaults) lays everything out again.
    struct Item {
        const void* item = nullptr;
        size_t name = 0;  // offset in itemNames
        std::int32_t group = -1;  // -1: a ruler or separator
        std::int32_t row = -1;    // its row in the row table when it is the first of its name
        std::int32_t hidden = 0, kind = 0, height = 0, condensed = 0, bitRow = 0;
        std::uint64_t stamp = 0;
        const ListHeader* edges = nullptr;
        std::int32_t count = 0, initialState = 0;
        double offset = 0.0;
        double defaults[4] = {};
    };
    // What every span and row height reads besides the records above.
    struct Setting {
        double unit = 0.0;
        bool showHidden = false;
        const void* view = nullptr;
        double labelGaps[2] = {};
        std::int32_t defaultHeight = 0;
        const ListHeader* lists[4] = {};
        std::int32_t counts[4] = {};
        bool operator==(const Setting&) const = default;
    };

    bool kept = false;
    // The whole changes ended when it was made (EditChanges::WholeChanges): after another one,
    // what was kept no longer serves.
    std::uint64_t wholeChanges = 0;
    Setting setting;
    // When the kept layout was last brought up to date: within one edit, with no edge changed
    // and nothing more reported since, it still is.
    std::uint64_t edit = 0, edgeStamp = 0;
    size_t reported = 0;
    std::uint64_t stamp = 0;  // edge stamp when kept
    std::vector<Group> groups;
    arrow_layout::NameIndex groupIndex;
    std::vector<Place> places;               // by relationship position
    std::vector<Relationship*> order;        // the relationships by position
    std::vector<std::vector<std::int32_t>> ends;  // by table row: positions of relationships ending there
    std::unordered_map<const void*, std::int32_t> positions;  // made when first asked
    std::vector<Item> items;
    std::string itemNames;
    std::int32_t lastGroup = -1;  // the group of the list's last waveform
    bool anchored = false;       // the annotations sit where these lanes put them
    bool bottomKnown = false;
    std::int32_t bottom = 0;  // the y below every shown row
    std::unique_ptr<LaneTable> scratch;  // the lanes of a group being placed again
    // The waveform list's links and the unreported-change count when the rows were last compared
    // with the items above: while both stay, only rows stamped since need comparing again.
    std::uint64_t rowLinks = 0, generation = 0;
    std::vector<std::int32_t> regenerated;  // clocks and rows without records, by item place
    std::unordered_map<const void*, std::int32_t> itemPlaces;  // made when first asked

    // Adds the relationships ending on table row `row` whose bounds may have moved since the
    // row's times were last looked at: all of them unless the times can tell which records changed.
    void TouchedOnRow(std::int32_t row, EdgeTimeCache& times, std::vector<std::int32_t>& touched);
    // Whether item k of the waveform list is still what was kept, its edges apart; when its edges
    // changed, they are taken, the relationships ending on its row added to touched (TouchedOnRow)
    // and the row to moved.
    bool RowHolds(Item& k, void* item, EdgeTimeCache& times, std::vector<std::int32_t>& touched,
                  std::vector<std::int32_t>& moved);
    // The span of the relationship at position p taken out of its group and put into now's.
    void MoveSpan(std::int32_t p, const Place& now, const ArrowSpan& span, std::vector<std::int32_t>& changedGroups);

    std::int32_t GroupOf(const char* name) const {
        return groupIndex.Find(name, FoldedNameHash(name),
                               [this](std::int32_t i) { return groups[static_cast<size_t>(i)].name.c_str(); });
    }
    // The same, trying first the group found last time: a name that is that group's own text
    // again finds it, each folded name having one group.
    std::int32_t GroupOf(const char* name, std::int32_t last) const {
        if (last >= 0 && static_cast<size_t>(last) < groups.size() && name &&
            std::strcmp(groups[static_cast<size_t>(last)].name.c_str(), name) == 0)
            return last;
        return GroupOf(name);
    }
    std::int32_t AddGroup(const char* name) {
        auto g = static_cast<std::int32_t>(groups.size());
        groups.push_back(Group{name, {}, 0, {}});
        groupIndex.Insert(FoldedNameHash(name), g);
        return g;
    }
    static std::int32_t LanesOf(const Group& group, LaneTable& table);
    // What laying out the relationships at these positions again reads, asked for at once.
    void Prefetch(const std::vector<std::int32_t>& positions) const {
        for (std::int32_t p : positions) {
            PrefetchRelationshipEnds(order[static_cast<size_t>(p)]);
            __builtin_prefetch(&spans[static_cast<size_t>(p)]);
            __builtin_prefetch(&places[static_cast<size_t>(p)]);
        }
    }
};

// Rows of a layout being built, by folded name, so that adding a span does not scan every row.
// Spans are gathered in one array and sorted by row (stably) once all are in; Release gives them
// as the list layout, rows and spans in the order they came.
class RelationshipLayout::ArrowLayoutBuilder {
public:
    struct Item {
        std::int32_t row;
        std::int32_t fixed;  // FixedLaneOf the span's object
        std::int32_t key;    // the object's place in the layout's order (see LayoutMemo::Placed)
        ArrowSpan span;
    };
    struct Spans {
        const Item* begin;
        const Item* end;
    };

    explicit ArrowLayoutBuilder(RelationshipLayout& layout) : m_layout(layout) {}

    // hash: FoldedNameHash of row; same: a name equal to row (what is compared).
    void Add(void* object, std::int32_t key, const char* row, std::int32_t x1, std::int32_t x2) {
        AddToRow(RowNumber(row, row, FoldedNameHash(row)), object, key, x1, x2);
    }
    // The number of the row of that name, made when it has none yet (what Add looks up).
    std::int32_t RowNumber(const char* row, const char* same, std::uint64_t hash) {
        std::int32_t r = m_index.Find(same, hash, [this](std::int32_t i) { return NameAt(i); });
        if (r < 0) {
            r = static_cast<std::int32_t>(m_names.size());
            m_names.push_back(row);
            m_offsets.push_back(m_arena.size());
            m_arena.append(row);
            m_arena.push_back('\0');
            m_index.Insert(hash, r);
        }
        return r;
    }
    // Add to a row numbered by RowNumber.
    void AddToRow(std::int32_t r, void* object, std::int32_t key, std::int32_t x1, std::int32_t x2) {
        ArrowSpan span{std::min(x1, x2), std::max(x1, x2), object};
        m_layout.WidenArrowSpan(span, x1, x2);
        m_items.push_back(Item{r, arrow_layout::FixedLaneOf(object), key, span});
        m_sorted = false;
    }
    // The spans of the row of that name, in the order they came; none when it has none.
    Spans Find(const char* name) {
        std::int32_t r = m_index.Find(name, FoldedNameHash(name), [this](std::int32_t i) { return NameAt(i); });
        return r < 0 ? Spans{nullptr, nullptr} : Of(r);
    }
    // The rows in the order they came, each with its spans.
    std::int32_t RowCount() const { return static_cast<std::int32_t>(m_names.size()); }
    const char* NameAt(std::int32_t i) const { return m_arena.c_str() + m_offsets[static_cast<size_t>(i)]; }
    Spans Of(std::int32_t r) {
        Sort();
        return {m_items.data() + m_starts[static_cast<size_t>(r)], m_items.data() + m_starts[static_cast<size_t>(r) + 1]};
    }

    ListHeader* Release() {
        Sort();
        ListHeader* layout = nullptr;
        try {
            for (size_t r = 0; r < m_names.size(); ++r) {
                if (!layout && !(layout = ListCreate())) throw -3;
                auto* row = new ArrowRow{m_names[r], nullptr};
                if (!ListAppend(layout, row)) {
                    delete row;
                    throw -3;
                }
                if (!(row->spans = ListCreate())) throw -3;
                for (size_t k = m_starts[r]; k < m_starts[r + 1]; ++k) {
                    auto* span = new ArrowSpan(m_items[k].span);
                    if (!ListAppend(row->spans, span)) {
                        delete span;
                        throw -3;
                    }
                }
            }
        } catch (...) {
            FreeArrowLayout(layout);
            throw;
        }
        return layout;
    }

private:
    // Counting sort by row, stable.
    void Sort() {
        if (m_sorted) return;
        m_starts.assign(m_names.size() + 1, 0);
        for (const Item& it : m_items) ++m_starts[static_cast<size_t>(it.row) + 1];
        for (size_t r = 0; r < m_names.size(); ++r) m_starts[r + 1] += m_starts[r];
        std::vector<size_t> next(m_starts.begin(), m_starts.end() - 1);
        std::vector<Item> sorted(m_items.size());
        for (const Item& it : m_items) sorted[next[static_cast<size_t>(it.row)]++] = it;
        m_items = std::move(sorted);
        m_sorted = true;
    }

    RelationshipLayout& m_layout;
    std::vector<const char*> m_names;  // rows in the order they came
    std::string m_arena;               // their names, copied for the lookups
    std::vector<size_t> m_offsets;
    arrow_layout::NameIndex m_index;
    std::vector<Item> m_items;
    std::vector<size_t> m_starts;  // once sorted: the items of row r are [m_starts[r], m_starts[r + 1])
    bool m_sorted = true;
};
