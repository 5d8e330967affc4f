// The arrow layout of relationships and sample events, lane counts of rows, re-anchoring of
// annotations, and the row, lane and relationship lookups that editing and drawing ask.
#include "document/relationship_lanes.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/app_services.h"
#include "document/edge_time_cache.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/name_match.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

std::int32_t FixedLaneOf(const void* object) {
    std::int32_t lane = KindOf(object) == kKindRelationship ? static_cast<const Relationship*>(object)->fixedLane
                                                            : static_cast<const SampleEvent*>(object)->fixedLane;
    if (lane == kAutomaticLane) return lane;
    // A lane read from a file may lie anywhere; only the 30 lanes of a row exist.
    return std::clamp(lane, 0, kArrowLaneCount - 1);
}

// GetWaveformHeight of a bit row that is the first row of its name, from its neighbours.
std::int32_t BitRowHeight(SListNode* node, const SListNode* previous) {
    const auto* w = static_cast<const Waveform*>(node->item);
    if (previous && IsWaveformKind(KindOf(previous->item)) && static_cast<const Waveform*>(previous->item)->bitRow)
        return w->height;
    SListNode* bus = FindOwnerBusNode(node);
    if (!bus || !IsWaveformKind(KindOf(bus->item))) return w->height;
    return static_cast<const Waveform*>(bus->item)->height;
}

}  // namespace

namespace {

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

}  // namespace

namespace {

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
        }
    }
    void Untime() {
        for (LayoutRow& row : m_rows) row.timed = false;
    }
    size_t Count() const { return m_rows.size(); }
    const Waveform* RowAt(std::int32_t i) const { return m_rows[static_cast<size_t>(i)].w; }

private:
    const char* NameOf(std::int32_t i) const { return m_names.c_str() + m_rows[static_cast<size_t>(i)].name; }
    std::vector<LayoutRow> m_rows;
    std::string m_names;
    NameIndex m_index;
};

}  // namespace

// What layout passes keep. Each relationship's span ends with the row versions they were taken
// at; and, after a pass run for a local edit, everything the pass found (the spans of each host
// row name with its lanes, what each row was), so that the next local edit lays out again only
// the host rows of the relationships it touched, or whose rows' edges changed.
struct CTimingDoc::LayoutMemo {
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
    LayoutRows rows;          // the row table of the last pass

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
    Setting setting;
    // When the kept layout was last brought up to date: within one edit, with no edge changed
    // and nothing more reported since, it still is.
    std::uint64_t edit = 0, edgeStamp = 0;
    size_t reported = 0;
    std::uint64_t stamp = 0;  // edge stamp when kept
    std::vector<Group> groups;
    NameIndex groupIndex;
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

    std::int32_t GroupOf(const char* name) const {
        return groupIndex.Find(name, FoldedNameHash(name),
                               [this](std::int32_t i) { return groups[static_cast<size_t>(i)].name.c_str(); });
    }
    std::int32_t AddGroup(const char* name) {
        auto g = static_cast<std::int32_t>(groups.size());
        groups.push_back(Group{name, {}, 0, {}});
        groupIndex.Insert(FoldedNameHash(name), g);
        return g;
    }
    static std::int32_t LanesOf(const Group& group, LaneTable& table);
};

// Rows of a layout being built, by folded name, so that adding a span does not scan every row.
// Spans are gathered in one array and sorted by row (stably) once all are in; Release gives them
// as the list layout, rows and spans in the order they came.
class CTimingDoc::ArrowLayoutBuilder {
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

    explicit ArrowLayoutBuilder(CTimingDoc& doc) : m_doc(doc) {}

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
        m_doc.WidenArrowSpan(span, x1, x2);
        m_items.push_back(Item{r, FixedLaneOf(object), key, span});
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

    CTimingDoc& m_doc;
    std::vector<const char*> m_names;  // rows in the order they came
    std::string m_arena;               // their names, copied for the lookups
    std::vector<size_t> m_offsets;
    NameIndex m_index;
    std::vector<Item> m_items;
    std::vector<size_t> m_starts;  // once sorted: the items of row r are [m_starts[r], m_starts[r + 1])
    bool m_sorted = true;
};

void CTimingDoc::WidenArrowSpan(ArrowSpan& span, std::int32_t x1, std::int32_t x2) {
    DiagramViewSink* view = GetFirstDiagramView();
    if (!view) return;
    void* object = span.object;
    const double u = DisplayUnitFactor();
    double width = 0.0, height = 0.0;
    view->MeasureObjectLabel(object, &width, &height);
    if (KindOf(object) == kKindRelationship) {
        std::int32_t w = RoundToInt(view->XDistanceToTime(360) / u);
        std::int32_t l = RoundToInt(width / u);
        if (x2 - w - x1 <= l) span.last += l + w;
    } else {
        span.last += RoundToInt((view->XDistanceToTime(300) + width) / u);
    }
}

ArrowSpan* CTimingDoc::AppendArrowSpan(ArrowRow* row, void* object, std::int32_t x1, std::int32_t x2) {
    auto* span = new ArrowSpan{std::min(x1, x2), std::max(x1, x2), object};
    try {
        WidenArrowSpan(*span, x1, x2);
    } catch (...) {
        delete span;
        throw;
    }
    if (!row->spans) row->spans = ListCreate();
    if (!row->spans || !ListAppend(row->spans, span)) {
        delete span;
        throw -3;
    }
    return span;
}

ArrowSpan* CTimingDoc::AddArrowSpan(ListHeader* layout, void* object, const char* rowName, std::int32_t x1,
                                    std::int32_t x2) {
    ArrowRow* row = FindArrowRow(layout, rowName);
    if (!row) {
        row = new ArrowRow{rowName, nullptr};
        if (!ListAppend(layout, row)) {
            delete row;
            throw -3;
        }
    }
    return AppendArrowSpan(row, object, x1, x2);
}

namespace {

// The span ends of r in display units: the memo's while its rows' versions and its ends are
// as they were, else taken again into it. False when r is not drawn; *end gets its end row.
template <class Memo>
bool SpanEnds(Relationship* r, Memo& m, LayoutRows& rows, EdgeTimeCache& times, double u, bool showHidden,
              LayoutRow** end) {
    if (r->hidden && !showHidden) return false;
    LayoutRow* rs = rows.Again(r->startRow, m.startRow);
    LayoutRow* re = rows.Again(r->endRow, m.endRow);
    if (!rs || !re) return false;  // an arrow to a row that is gone is not drawn
    if (!showHidden && (rs->hidden || re->hidden)) return false;
    rows.Look(rs, times);
    rows.Look(re, times);
    // Equal row versions and ends give the bounds of the last layout.
    if (!(m.relationship == r && m.startVersion == rs->view.version && m.endVersion == re->view.version &&
          m.startEdge == r->startEdge && m.endEdge == r->endEdge && m.startPoint == r->startPoint &&
          m.endPoint == r->endPoint && std::memcmp(&m.unit, &u, sizeof u) == 0)) {
        double ts = EdgeTimeCache::Bound(rs->view, rs->w, r->startEdge, r->startPoint);
        double te = EdgeTimeCache::Bound(re->view, re->w, r->endEdge, r->endPoint);
        m = Memo{r, rs->view.version, re->view.version, r->startEdge, r->endEdge, r->startPoint,
                 r->endPoint, u, RoundToInt(ts / u), RoundToInt(te / u), m.startRow, m.endRow};
    }
    *end = re;
    return true;
}

}  // namespace

void CTimingDoc::FillArrowLayout(ArrowLayoutBuilder& builder) {
    const double u = DisplayUnitFactor();
    const bool showHidden = AreHiddenObjectsShown();
    if (!m_layoutTimes) m_layoutTimes = std::make_shared<EdgeTimeCache>();
    EdgeTimeCache& times = *m_layoutTimes;
    times.BeginPass();
    if (!m_layoutMemo) m_layoutMemo = std::make_shared<LayoutMemo>();
    // Rows by folded-name hash; the first row of a name is the one the lookups find. Each with
    // its kept edge times once asked.
    LayoutRows& rows = m_layoutMemo->rows;
    rows.Fill(m_waveforms);
    std::vector<LayoutMemo::Span>& memo = m_layoutMemo->spans;
    memo.resize(static_cast<size_t>(ListCount(m_relationships)));
    std::int32_t position = 0;
    for (Relationship* r : SItems<Relationship>(m_relationships)) {
        const std::int32_t key = position++;
        LayoutMemo::Span& m = memo[static_cast<size_t>(key)];
        LayoutRow* re = nullptr;
        if (!SpanEnds(r, m, rows, times, u, showHidden, &re)) continue;
        if (r->fixedLane != kAutomaticLane) builder.Add(r, key, r->hostRow, m.x1, m.x2);
        else {
            // The end row's name folds as r's end row, so its hash is the end row's too.
            if (re->built < 0) re->built = builder.RowNumber(re->w->name, r->endRow, re->hash);
            builder.AddToRow(re->built, r, key, m.x1, m.x2);
        }
    }
    for (SampleEvent* s : SItems<SampleEvent>(m_sampleEvents)) {
        const std::int32_t key = position++;
        if (s->hidden && !showHidden) continue;
        if (!showHidden) {
            LayoutRow* a = rows.Named(s->triggerRow, FoldedNameHash(s->triggerRow));
            LayoutRow* b = rows.Named(s->secondRow, FoldedNameHash(s->secondRow));
            if ((a && a->hidden) || (b && b->hidden)) continue;
        }
        const char* row = s->fixedLane != kAutomaticLane ? s->hostRow : s->secondRow;
        std::int32_t x = RoundToInt(s->time / u);
        builder.Add(s, key, row, x, x);
    }
    times.EndPass();
}

ListHeader* CTimingDoc::BuildArrowLayout() {
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    return builder.Release();
}

namespace {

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

}  // namespace

std::int32_t CTimingDoc::AssignRowLanes(const ArrowRow* row, LaneTable& table) {
    table.Clear();
    m_lastRowLaneCount = 0;
    if (!row) return 0;
    m_lastRowLaneCount = LanesOfSpans(table, [row](const auto& visit) {
        for (ArrowSpan* span : SItems<ArrowSpan>(row->spans)) visit(*span, FixedLaneOf(span->object));
    });
    return m_lastRowLaneCount;
}

std::int32_t CTimingDoc::AssignBuiltRowLanes(ArrowLayoutBuilder& builder, const char* rowName, LaneTable& table) {
    table.Clear();
    m_lastRowLaneCount = 0;
    const ArrowLayoutBuilder::Spans spans = builder.Find(rowName);
    if (spans.begin == spans.end) return 0;
    m_lastRowLaneCount = LanesOfSpans(table, [spans](const auto& visit) {
        for (const auto* it = spans.begin; it != spans.end; ++it) visit(it->span, it->fixed);
    });
    return m_lastRowLaneCount;
}

std::int32_t CTimingDoc::AssignArrowLanes(const ListHeader* layout, const char* rowName, LaneTable& table) {
    return AssignRowLanes(FindArrowRow(layout, rowName), table);
}

void CTimingDoc::AssignArrowLanesOfRows(const std::vector<const char*>& rowNames,
                                        const std::function<void(std::size_t, const LaneTable&, std::int32_t)>& each) {
    if (m_editChanges.local && RelayoutTouched()) {
        // Inside a local edit, from the spans its layout kept for each row name.
        const LayoutMemo& memo = *m_layoutMemo;
        auto table = std::make_unique<LaneTable>();
        for (std::size_t i = 0; i < rowNames.size(); ++i) {
            const std::int32_t g = memo.GroupOf(rowNames[i]);
            table->Clear();
            m_lastRowLaneCount = g < 0 ? 0 : LayoutMemo::LanesOf(memo.groups[static_cast<size_t>(g)], *table);
            each(i, *table, m_lastRowLaneCount);
        }
        return;
    }
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    auto table = std::make_unique<LaneTable>();
    for (std::size_t i = 0; i < rowNames.size(); ++i) {
        const std::int32_t lanes = AssignBuiltRowLanes(builder, rowNames[i], *table);
        each(i, *table, lanes);
    }
}

void CTimingDoc::ForgetLayoutTimes() {
    m_layoutTimes.reset();
    m_layoutMemo.reset();
}

void CTimingDoc::DropKeptLayout() {
    if (m_layoutMemo) m_layoutMemo->kept = false;
}

std::int32_t CTimingDoc::LayoutMemo::LanesOf(const Group& group, LaneTable& table) {
    return LanesOfSpans(table, [&group](const auto& visit) {
        for (const Placed& p : group.spans) visit(p.span, p.fixed);
    });
}

namespace {

// What every span and row height reads besides the rows and relationships themselves.
template <class Setting>
Setting LayoutSettingOf(CTimingDoc& doc) {
    Setting s;
    s.unit = doc.DisplayUnitFactor();
    s.showHidden = AreHiddenObjectsShown();
    if (DiagramViewSink* view = doc.GetFirstDiagramView()) {
        s.view = view;
        s.labelGaps[0] = view->XDistanceToTime(360);
        s.labelGaps[1] = view->XDistanceToTime(300);
    }
    s.defaultHeight = GetDefaultWaveformHeight();
    const ListHeader* lists[4] = {doc.m_waveforms, doc.m_relationships, doc.m_sampleEvents, doc.m_annotations};
    for (int i = 0; i < 4; ++i) {
        s.lists[i] = lists[i];
        s.counts[i] = ListCount(lists[i]);
    }
    return s;
}

// What a layout reads of an item of the waveform list, besides its edges.
template <class Item>
void TakeRowFields(Item& k, const void* item) {
    k.item = item;
    k.hidden = IsRowItemHidden(item) ? 1 : 0;
    k.kind = KindOf(item);
    if (k.kind == kKindSeparator) k.height = static_cast<const WaveformSeparator*>(item)->height;
    else if (k.kind == kKindCustomRuler) k.height = static_cast<const CustomRuler*>(item)->height;
    if (!IsWaveformKind(k.kind)) return;
    const auto* w = static_cast<const Waveform*>(item);
    k.kind = w->kind;
    k.height = w->height;
    k.condensed = w->condensed;
    k.bitRow = w->bitRow;
}

template <class Item>
bool SameRowFields(const Item& k, const void* item) {
    Item now;
    TakeRowFields(now, item);
    return now.item == k.item && now.hidden == k.hidden && now.kind == k.kind && now.height == k.height &&
           now.condensed == k.condensed && now.bitRow == k.bitRow;
}

// What the edge times of a row read; true when any of it changed (it is taken then).
template <class Item>
bool TakeEdgeFields(Item& k, const Waveform* w) {
    const double defaults[4] = {w->risingMin, w->risingMax, w->fallingMin, w->fallingMax};
    const double offset = GetWaveformStartTime(w);
    if (k.stamp == w->edgeStamp && k.edges == w->edges && k.count == ListCount(w->edges) &&
        k.initialState == w->initialState && std::memcmp(&k.offset, &offset, sizeof offset) == 0 &&
        std::memcmp(k.defaults, defaults, sizeof defaults) == 0)
        return false;
    k.stamp = w->edgeStamp;
    k.edges = w->edges;
    k.count = ListCount(w->edges);
    k.initialState = w->initialState;
    k.offset = offset;
    std::memcpy(k.defaults, defaults, sizeof defaults);
    return true;
}

}  // namespace

void CTimingDoc::KeepLayout(ArrowLayoutBuilder& builder) {
    LayoutMemo& memo = *m_layoutMemo;
    memo.setting = LayoutSettingOf<LayoutMemo::Setting>(*this);
    memo.groups.clear();
    memo.groupIndex = NameIndex(static_cast<size_t>(builder.RowCount() + ListCount(m_waveforms)));
    auto table = std::make_unique<LaneTable>();
    for (std::int32_t r = 0; r < builder.RowCount(); ++r) {
        LayoutMemo::Group& g = memo.groups[static_cast<size_t>(memo.AddGroup(builder.NameAt(r)))];
        const ArrowLayoutBuilder::Spans spans = builder.Of(r);
        for (const auto* it = spans.begin; it != spans.end; ++it) g.spans.push_back({it->key, it->fixed, it->span});
        g.lanes = memo.LanesOf(g, *table);
    }
    const auto relationships = static_cast<size_t>(ListCount(m_relationships));
    memo.order.clear();
    memo.order.reserve(relationships);
    for (Relationship* r : SItems<Relationship>(m_relationships)) memo.order.push_back(r);
    memo.places.assign(relationships, LayoutMemo::Place{});
    for (size_t g = 0; g < memo.groups.size(); ++g)
        for (const LayoutMemo::Placed& p : memo.groups[g].spans)
            if (static_cast<size_t>(p.key) < relationships)
                memo.places[static_cast<size_t>(p.key)] = {static_cast<std::int32_t>(g), p.fixed, p.span.first, p.span.last};
    memo.ends.assign(memo.rows.Count(), {});
    for (size_t p = 0; p < relationships; ++p) {
        if (memo.places[p].group < 0) continue;
        const LayoutMemo::Span& m = memo.spans[p];
        memo.ends[static_cast<size_t>(m.startRow)].push_back(static_cast<std::int32_t>(p));
        if (m.endRow != m.startRow) memo.ends[static_cast<size_t>(m.endRow)].push_back(static_cast<std::int32_t>(p));
    }
    memo.positions.clear();
    memo.items.clear();
    memo.itemNames.clear();
    memo.lastGroup = -1;
    for (void* item : SItems<void>(m_waveforms)) {
        LayoutMemo::Item k;
        TakeRowFields(k, item);
        const char* name = GetObjectNamePtr(item);
        k.name = memo.itemNames.size();
        memo.itemNames.append(name);
        memo.itemNames.push_back('\0');
        if (IsWaveformKind(KindOf(item))) {
            auto* w = static_cast<Waveform*>(item);
            TakeEdgeFields(k, w);
            k.group = memo.GroupOf(name);
            if (k.group < 0) k.group = memo.AddGroup(name);
            LayoutMemo::Group& g = memo.groups[static_cast<size_t>(k.group)];
            g.items.push_back(static_cast<std::int32_t>(memo.items.size()));
            std::int32_t row = memo.rows.Find(name, FoldedNameHash(name));
            k.row = row >= 0 && memo.rows.RowAt(row) == w ? row : -1;
            w->laneCount = g.lanes;
            m_lastRowLaneCount = g.lanes;
            memo.lastGroup = k.group;
        }
        memo.items.push_back(k);
    }
    memo.kept = true;
    memo.anchored = false;
    memo.bottomKnown = false;
    memo.edit = m_editChanges.edit;
    memo.edgeStamp = LastEdgeStamp();
    memo.reported = m_editChanges.objects.size();
}

bool CTimingDoc::RelayoutTouched() {
    if (!m_layoutMemo || !m_layoutMemo->kept || !m_layoutTimes) return false;
    LayoutMemo& memo = *m_layoutMemo;
    if (!(memo.setting == LayoutSettingOf<LayoutMemo::Setting>(*this))) return false;
    if (memo.edit == m_editChanges.edit && memo.edgeStamp == LastEdgeStamp() &&
        memo.reported == m_editChanges.objects.size()) {
        if (memo.lastGroup >= 0) m_lastRowLaneCount = memo.groups[static_cast<size_t>(memo.lastGroup)].lanes;
        return true;
    }
    // The rows: any change but of their edges lays everything out again.
    std::vector<std::int32_t> touched;
    size_t i = 0;
    for (void* item : SItems<void>(m_waveforms)) {
        if (i >= memo.items.size()) return false;
        LayoutMemo::Item& k = memo.items[i++];
        if (!SameRowFields(k, item) || std::strcmp(GetObjectNamePtr(item), memo.itemNames.c_str() + k.name) != 0)
            return false;
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        if (w->laneCount != memo.groups[static_cast<size_t>(k.group)].lanes) return false;
        if (TakeEdgeFields(k, w) && k.row >= 0) {
            const std::vector<std::int32_t>& ends = memo.ends[static_cast<size_t>(k.row)];
            touched.insert(touched.end(), ends.begin(), ends.end());
        }
    }
    if (i != memo.items.size()) return false;
    // The relationships the edit reports.
    for (void* object : m_editChanges.objects) {
        if (KindOf(object) != kKindRelationship) return false;
        if (memo.positions.empty())
            for (size_t p = 0; p < memo.order.size(); ++p) memo.positions.emplace(memo.order[p], static_cast<std::int32_t>(p));
        auto found = memo.positions.find(object);
        if (found == memo.positions.end()) return false;
        touched.push_back(found->second);
    }
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    const double u = memo.setting.unit;
    const bool showHidden = memo.setting.showHidden;
    memo.rows.Untime();
    std::vector<std::int32_t> changedGroups;
    for (std::int32_t p : touched) {
        Relationship* r = memo.order[static_cast<size_t>(p)];
        LayoutMemo::Span& m = memo.spans[static_cast<size_t>(p)];
        LayoutMemo::Place now;
        ArrowSpan span{0, 0, r};
        LayoutRow* re = nullptr;
        if (SpanEnds(r, m, memo.rows, *m_layoutTimes, u, showHidden, &re)) {
            const char* host = r->fixedLane != kAutomaticLane ? r->hostRow : re->w->name;
            now.group = memo.GroupOf(host);
            if (now.group < 0) now.group = memo.AddGroup(host);
            span = ArrowSpan{std::min(m.x1, m.x2), std::max(m.x1, m.x2), r};
            WidenArrowSpan(span, m.x1, m.x2);
            now = {now.group, FixedLaneOf(r), span.first, span.last};
            for (std::int32_t row : {m.startRow, m.endRow}) {
                std::vector<std::int32_t>& ends = memo.ends[static_cast<size_t>(row)];
                if (std::find(ends.begin(), ends.end(), p) == ends.end()) ends.push_back(p);
            }
        }
        LayoutMemo::Place& was = memo.places[static_cast<size_t>(p)];
        if (was.group == now.group && was.fixed == now.fixed && was.first == now.first && was.last == now.last)
            continue;
        auto byKey = [](const LayoutMemo::Placed& a, std::int32_t key) { return a.key < key; };
        if (was.group >= 0) {
            std::vector<LayoutMemo::Placed>& spans = memo.groups[static_cast<size_t>(was.group)].spans;
            auto at = std::lower_bound(spans.begin(), spans.end(), p, byKey);
            if (at != spans.end() && at->key == p) spans.erase(at);
            changedGroups.push_back(was.group);
        }
        if (now.group >= 0) {
            std::vector<LayoutMemo::Placed>& spans = memo.groups[static_cast<size_t>(now.group)].spans;
            spans.insert(std::lower_bound(spans.begin(), spans.end(), p, byKey), LayoutMemo::Placed{p, now.fixed, span});
            changedGroups.push_back(now.group);
        }
        was = now;
    }
    std::sort(changedGroups.begin(), changedGroups.end());
    changedGroups.erase(std::unique(changedGroups.begin(), changedGroups.end()), changedGroups.end());
    auto table = std::make_unique<LaneTable>();
    bool lanesMoved = false;
    for (std::int32_t g : changedGroups) {
        LayoutMemo::Group& group = memo.groups[static_cast<size_t>(g)];
        const std::int32_t lanes = memo.LanesOf(group, *table);
        if (lanes == group.lanes) continue;
        group.lanes = lanes;
        lanesMoved = true;
        for (std::int32_t item : group.items)
            static_cast<Waveform*>(const_cast<void*>(memo.items[static_cast<size_t>(item)].item))->laneCount = lanes;
    }
    if (memo.lastGroup >= 0) m_lastRowLaneCount = memo.groups[static_cast<size_t>(memo.lastGroup)].lanes;
    if (lanesMoved) memo.anchored = memo.bottomKnown = false;
    memo.edit = m_editChanges.edit;
    memo.edgeStamp = LastEdgeStamp();
    memo.reported = m_editChanges.objects.size();
    return true;
}

void CTimingDoc::RecalcLayout(int anchorAnnotations) {
    if (m_layoutBatchDepth > 0) {
        m_layoutPending = true;
        m_layoutPendingAnchor |= anchorAnnotations ? 1 : 0;
        return;
    }
    // A local edit lays out again only the host rows of what it touched while what was kept
    // still stands for the diagram; anything else, or in doubt, takes the whole pass.
    if (m_editChanges.local && RelayoutTouched()) {
        if (anchorAnnotations && !m_layoutMemo->anchored) PlaceRowBottoms(true);
        return;
    }
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    if (m_editChanges.local) {
        KeepLayout(builder);
    } else {
        // A layout outside a local edit may follow changes nobody reported: nothing is kept.
        m_layoutMemo->kept = false;
        auto table = std::make_unique<LaneTable>();
        for (void* item : SItems<void>(m_waveforms)) {
            std::int32_t kind = KindOf(item);
            if (kind == kKindCustomRuler || kind == kKindSeparator) continue;
            auto* w = static_cast<Waveform*>(item);
            w->laneCount = AssignBuiltRowLanes(builder, w->name, *table);
            m_lastRowLaneCount = w->laneCount;
        }
    }
    if (anchorAnnotations) PlaceRowBottoms(true);
}

std::int32_t CTimingDoc::PlaceRowBottoms(bool anchorAnnotations) {
    if (anchorAnnotations && ListCount(m_annotations) == 0) {
        if (m_layoutMemo) m_layoutMemo->anchored = true;
        return 0;
    }
    // Every row's lower boundary from one walk down the list (what GetWaveformTop gives each),
    // and the rows by name (the first of a name, as FindWaveformNode finds it).
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    const std::int32_t defaultHeight = GetDefaultWaveformHeight();
    const auto rowCount = static_cast<size_t>(ListCount(m_waveforms));
    struct Bottom {
        const char* name;
        std::int32_t y;
    };
    std::vector<Bottom> bottoms;  // the first item of each name
    NameIndex bottomIndex(rowCount);
    auto bottomName = [&bottoms](std::int32_t i) { return bottoms[static_cast<size_t>(i)].name; };
    std::int32_t y = kDiagramTopY;
    // Waveforms seen so far: a bit row that is the first of its name takes its height from the
    // rows beside it here, where AdvanceRowY would look it up by name.
    std::vector<const Waveform*> seen;
    NameIndex seenIndex(rowCount);
    auto seenName = [&seen](std::int32_t i) { return seen[static_cast<size_t>(i)]->name; };
    SListNode* previous = nullptr;
    for (SListNode* node = SFirst(m_waveforms); node; previous = node, node = node->next) {
        void* item = node->item;
        bool shown;
        const char* name = GetObjectNamePtr(item);
        const std::uint64_t h = FoldedNameHash(name);
        const auto* w = IsWaveformKind(KindOf(item)) ? static_cast<const Waveform*>(item) : nullptr;
        bool firstOfName = false;
        if (w) {
            firstOfName = seenIndex.Find(name, h, seenName) < 0;
            if (firstOfName) {
                seenIndex.Insert(h, static_cast<std::int32_t>(seen.size()));
                seen.push_back(w);
            }
        }
        if (w && w->bitRow && firstOfName) {
            shown = !(IsRowItemHidden(item) && !showHidden);
            if (shown) y -= BitRowHeight(node, previous);
        } else {
            shown = AdvanceRowY(item, &y, m_waveforms, showHidden, defaultHeight) != 0;
        }
        if (bottomIndex.Find(name, h, bottomName) >= 0) continue;
        bottomIndex.Insert(h, static_cast<std::int32_t>(bottoms.size()));
        bottoms.push_back({name, shown ? y : 1});  // 1: not shown, the y below every row
    }
    if (m_layoutMemo) {
        m_layoutMemo->bottom = y;
        m_layoutMemo->bottomKnown = true;
    }
    if (!anchorAnnotations) return y;
    for (Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0 || !a->anchorRow[0]) continue;
        std::int32_t found = bottomIndex.Find(a->anchorRow, FoldedNameHash(a->anchorRow), bottomName);
        if (found < 0) continue;
        const std::int32_t bottom = bottoms[static_cast<size_t>(found)].y;
        std::int32_t top = bottom == 1 ? y : bottom;
        a->y = static_cast<double>(a->anchorDistance - top);
    }
    if (m_layoutMemo) m_layoutMemo->anchored = true;
    return y;
}

void CTimingDoc::GetDiagramExtent(std::int32_t* height, double* endTime) {
    if (endTime) *endTime = m_diagramSettings.endOfDiagram;
    std::int32_t lanes = 0;
    std::int32_t below = kDiagramTopY;
    if (m_editChanges.local && RelayoutTouched()) {
        // From what the local edit's layout kept: the lanes of the row named "" and the rows' bottom.
        const LayoutMemo& memo = *m_layoutMemo;
        const std::int32_t g = memo.GroupOf("");
        lanes = g < 0 ? 0 : memo.groups[static_cast<size_t>(g)].lanes;
        below = memo.bottomKnown ? memo.bottom : PlaceRowBottoms(false);
    } else {
        ArrowLayoutBuilder builder(*this);
        FillArrowLayout(builder);
        auto table = std::make_unique<LaneTable>();
        lanes = AssignBuiltRowLanes(builder, "", *table);
        // One walk down the rows, where GetLastVisibleWaveform looks each bit row up by name.
        below = PlaceRowBottoms(false);
    }
    std::int32_t h = -below + StackedRowsHeight(lanes) + GetDefaultWaveformHeight();
    for (const Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0) continue;
        std::int32_t y = RoundToInt(a->y);
        if (y > h) h = y;
    }
    if (height) *height = h;
}
