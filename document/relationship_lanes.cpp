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
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/name_match.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

constexpr std::int32_t kRowBandOffset = 150;
constexpr std::int32_t kWaveformBand = 700;
constexpr std::int32_t kLaneHeight = 350;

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

struct CTimingDoc::LayoutMemo {
    struct Span {
        const Relationship* relationship = nullptr;
        std::uint64_t startVersion = 0, endVersion = 0;
        std::int32_t startEdge = 0, endEdge = 0, startPoint = 0, endPoint = 0;
        double unit = 0.0;
        std::int32_t x1 = 0, x2 = 0;
        // Positions of the end rows in the last pass's row table; a row whose name is the same
        // text again is found there without hashing the name.
        std::int32_t startRow = -1, endRow = -1;
    };
    std::vector<Span> spans;  // by position in the relationship list
};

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

// Rows of a layout being built, by folded name, so that adding a span does not scan every row.
// Spans are gathered in one array and sorted by row (stably) once all are in; Release gives them
// as the list layout, rows and spans in the order they came.
class CTimingDoc::ArrowLayoutBuilder {
public:
    struct Item {
        std::int32_t row;
        std::int32_t fixed;  // FixedLaneOf the span's object
        ArrowSpan span;
    };
    struct Spans {
        const Item* begin;
        const Item* end;
    };

    explicit ArrowLayoutBuilder(CTimingDoc& doc) : m_doc(doc) {}

    // hash: FoldedNameHash of row; same: a name equal to row (what is compared).
    void Add(void* object, const char* row, const char* same, std::uint64_t hash, std::int32_t x1, std::int32_t x2) {
        AddToRow(RowNumber(row, same, hash), object, x1, x2);
    }
    void Add(void* object, const char* row, std::int32_t x1, std::int32_t x2) {
        Add(object, row, row, FoldedNameHash(row), x1, x2);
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
    void AddToRow(std::int32_t r, void* object, std::int32_t x1, std::int32_t x2) {
        ArrowSpan span{std::min(x1, x2), std::max(x1, x2), object};
        m_doc.WidenArrowSpan(span, x1, x2);
        m_items.push_back(Item{r, FixedLaneOf(object), span});
        m_sorted = false;
    }
    // The spans of the row of that name, in the order they came; none when it has none.
    Spans Find(const char* name) {
        Sort();
        std::int32_t r = m_index.Find(name, FoldedNameHash(name), [this](std::int32_t i) { return NameAt(i); });
        if (r < 0) return {nullptr, nullptr};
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
    const char* NameAt(std::int32_t i) const { return m_arena.c_str() + m_offsets[static_cast<size_t>(i)]; }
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

void CTimingDoc::FillArrowLayout(ArrowLayoutBuilder& builder) {
    const double u = DisplayUnitFactor();
    const bool showHidden = AreHiddenObjectsShown();
    if (!m_layoutTimes) m_layoutTimes = std::make_shared<EdgeTimeCache>();
    EdgeTimeCache& times = *m_layoutTimes;
    times.BeginPass();
    // Rows by folded-name hash; the first row of a name is the one the lookups find. Each with
    // its kept edge times once asked.
    // What the spans read of a row is copied here, names into one buffer, so that a relationship
    // reads these few lines rather than the rows themselves.
    struct RowRef {
        Waveform* w;
        size_t name;  // offset in names
        bool hidden;
        bool timed;   // view holds the row's kept times
        std::uint64_t hash;  // FoldedNameHash of the name
        std::int32_t built;  // the builder's number of the row, -1 until asked
        EdgeTimeCache::View view;
    };
    std::vector<RowRef> rows;
    std::string names;
    rows.reserve(static_cast<size_t>(ListCount(m_waveforms)));
    NameIndex index(static_cast<size_t>(ListCount(m_waveforms)));
    auto nameOf = [&](std::int32_t i) { return names.c_str() + rows[static_cast<size_t>(i)].name; };
    for (void* item : SItems<void>(m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        std::uint64_t h = FoldedNameHash(w->name);
        if (index.Find(w->name, h, nameOf) >= 0) continue;
        index.Insert(h, static_cast<std::int32_t>(rows.size()));
        rows.push_back({w, names.size(), w->hidden != 0, false, h, -1, {}});
        names.append(w->name);
        names.push_back('\0');
    }
    auto rowNamed = [&](const char* name, std::uint64_t hash) -> RowRef* {
        std::int32_t i = index.Find(name, hash, nameOf);
        return i < 0 ? nullptr : &rows[static_cast<size_t>(i)];
    };
    // The same as rowNamed, trying first the row found there last time: the table holds one row
    // of each folded name, so a name that is that row's own text again finds that row.
    auto rowAgain = [&](const char* name, std::int32_t& kept) -> RowRef* {
        if (kept >= 0 && static_cast<size_t>(kept) < rows.size() && name &&
            std::strcmp(name, nameOf(kept)) == 0)
            return &rows[static_cast<size_t>(kept)];
        RowRef* row = rowNamed(name, FoldedNameHash(name));
        kept = row ? static_cast<std::int32_t>(row - rows.data()) : -1;
        return row;
    };
    auto look = [&](RowRef* row) {
        if (!row->timed) {
            row->view = times.Look(row->w);
            row->timed = true;
        }
    };
    if (!m_layoutMemo) m_layoutMemo = std::make_shared<LayoutMemo>();
    std::vector<LayoutMemo::Span>& memo = m_layoutMemo->spans;
    memo.resize(static_cast<size_t>(ListCount(m_relationships)));
    size_t position = 0;
    for (Relationship* r : SItems<Relationship>(m_relationships)) {
        LayoutMemo::Span& m = memo[position++];
        if (r->hidden && !showHidden) continue;
        RowRef* rs = rowAgain(r->startRow, m.startRow);
        RowRef* re = rowAgain(r->endRow, m.endRow);
        if (!rs || !re) continue;  // an arrow to a row that is gone is not drawn
        Waveform* we = re->w;
        if (!showHidden && (rs->hidden || re->hidden)) continue;
        look(rs);
        look(re);
        // Equal row versions and ends give the bounds of the last layout.
        if (!(m.relationship == r && m.startVersion == rs->view.version && m.endVersion == re->view.version &&
              m.startEdge == r->startEdge && m.endEdge == r->endEdge && m.startPoint == r->startPoint &&
              m.endPoint == r->endPoint && std::memcmp(&m.unit, &u, sizeof u) == 0)) {
            double ts = EdgeTimeCache::Bound(rs->view, rs->w, r->startEdge, r->startPoint);
            double te = EdgeTimeCache::Bound(re->view, re->w, r->endEdge, r->endPoint);
            m = LayoutMemo::Span{r, rs->view.version, re->view.version, r->startEdge, r->endEdge, r->startPoint,
                                 r->endPoint, u, RoundToInt(ts / u), RoundToInt(te / u), m.startRow, m.endRow};
        }
        std::int32_t x1 = m.x1, x2 = m.x2;
        if (r->fixedLane != kAutomaticLane) builder.Add(r, r->hostRow, x1, x2);
        else {
            // we's name folds as the end row's, so its hash is the end row's too.
            if (re->built < 0) re->built = builder.RowNumber(we->name, r->endRow, re->hash);
            builder.AddToRow(re->built, r, x1, x2);
        }
    }
    for (SampleEvent* s : SItems<SampleEvent>(m_sampleEvents)) {
        if (s->hidden && !showHidden) continue;
        if (!showHidden) {
            RowRef* a = rowNamed(s->triggerRow, FoldedNameHash(s->triggerRow));
            RowRef* b = rowNamed(s->secondRow, FoldedNameHash(s->secondRow));
            if ((a && a->hidden) || (b && b->hidden)) continue;
        }
        const char* row = s->fixedLane != kAutomaticLane ? s->hostRow : s->secondRow;
        std::int32_t x = RoundToInt(s->time / u);
        builder.Add(s, row, x, x);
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

void CTimingDoc::RecalcLayout(int anchorAnnotations) {
    if (m_layoutBatchDepth > 0) {
        m_layoutPending = true;
        m_layoutPendingAnchor |= anchorAnnotations ? 1 : 0;
        return;
    }
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    auto table = std::make_unique<LaneTable>();
    for (void* item : SItems<void>(m_waveforms)) {
        std::int32_t kind = KindOf(item);
        if (kind == kKindCustomRuler || kind == kKindSeparator) continue;
        auto* w = static_cast<Waveform*>(item);
        w->laneCount = AssignBuiltRowLanes(builder, w->name, *table);
        m_lastRowLaneCount = w->laneCount;
    }
    if (!anchorAnnotations || ListCount(m_annotations) == 0) return;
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
    for (Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0 || !a->anchorRow[0]) continue;
        std::int32_t found = bottomIndex.Find(a->anchorRow, FoldedNameHash(a->anchorRow), bottomName);
        if (found < 0) continue;
        const std::int32_t bottom = bottoms[static_cast<size_t>(found)].y;
        std::int32_t top = bottom == 1 ? y : bottom;
        a->y = static_cast<double>(a->anchorDistance - top);
    }
}

// ---- lookups ----

SListNode* CTimingDoc::FindRelationshipBesideEdge(const char* rowName, std::int32_t record) const {
    for (SListNode* n = SFirst(m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        bool start = NamesEqual(r->startRow, rowName) && (r->startEdge == record - 1 || r->startEdge == record + 1);
        bool end = NamesEqual(r->endRow, rowName) && (r->endEdge == record - 1 || r->endEdge == record + 1);
        if (start || end) return n;
    }
    return nullptr;
}

SListNode* CTimingDoc::FindRelationshipAtEdge(const char* rowName, std::int32_t transition) const {
    for (SListNode* n = SFirst(m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if ((NamesEqual(r->startRow, rowName) && r->startEdge == transition) ||
            (NamesEqual(r->endRow, rowName) && r->endEdge == transition))
            return n;
    }
    return nullptr;
}

SListNode* CTimingDoc::FindRelationshipOnRow(const char* rowName) const {
    for (SListNode* n = SFirst(m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if (NamesEqual(r->startRow, rowName) || NamesEqual(r->endRow, rowName)) return n;
    }
    return nullptr;
}

SListNode* CTimingDoc::FindDelayAtEdge(const char* rowName, std::int32_t transition, int* startsHere,
                                       const MovedEdgeEntry* entries, int count) const {
    for (SListNode* n = SFirst(m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if (r->relKind != kRelDelay) continue;
        bool moved = false;
        for (int i = 0; i < count && !moved; ++i) moved = entries[i].object == r;
        if (moved) continue;
        auto found = [&](int starts) {
            if (startsHere) *startsHere = starts;
            return n;
        };
        if (NamesEqual(r->startRow, rowName) && r->startEdge == transition) return found(1);
        if (NamesEqual(r->endRow, rowName) && r->endEdge == transition) return found(0);
        for (int i = 0; i < count; ++i) {
            const Waveform* w = entries[i].waveform;
            if (!w) continue;
            if (NamesEqual(r->startRow, w->name) && r->startEdge == entries[i].edgeIndex + 1) return found(1);
            if (NamesEqual(r->endRow, w->name) && r->endEdge == entries[i].edgeIndex + 1) return found(0);
        }
    }
    return nullptr;
}

SListNode* CTimingDoc::FindEdgeAnnotation(SListNode* after, const char* rowName, std::int32_t edgeIndex) const {
    for (SListNode* n = after ? after->next : SFirst(m_annotations); n; n = n->next) {
        auto* a = static_cast<Annotation*>(n->item);
        if (a->attachMode != 0 && NamesEqual(a->rowName, rowName) && (edgeIndex == kAnyEdge || a->edgeIndex == edgeIndex))
            return n;
    }
    return nullptr;
}

void* CTimingDoc::WaveformAtY(std::int32_t y, std::int32_t* rowY) const {
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    std::int32_t running = kDiagramTopY;
    const std::int32_t band = GetDefaultWaveformHeight();
    void* found = nullptr;
    for (void* item : SItems<void>(m_waveforms)) {
        if (!AdvanceRowY(item, &running, m_waveforms, showHidden, band)) continue;
        if (running - kRowBandOffset <= y && y <= running - kRowBandOffset + band) {
            found = item;
            break;
        }
    }
    if (rowY) *rowY = running;
    return found;
}

void* CTimingDoc::FindRowAtY(std::int32_t y, std::int32_t* rowY) const {
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    std::int32_t running = kDiagramTopY;
    void* found = nullptr;
    const std::int32_t defaultHeight = GetDefaultWaveformHeight();
    for (void* item : SItems<void>(m_waveforms)) {
        if (!AdvanceRowY(item, &running, m_waveforms, showHidden, defaultHeight)) continue;
        if (running - kRowBandOffset <= y) {
            found = item;
            break;
        }
    }
    if (rowY) *rowY = running;
    return found;
}

void* CTimingDoc::GetRowAndLaneAtY(std::int32_t v, std::int32_t* lane, char* nameBuffer) const {
    std::int32_t bottom = kDiagramTopY;
    void* row = FindRowAtY(-v, &bottom);
    if (nameBuffer) CopyInlineText(nameBuffer, kNameSize, row ? GetObjectNamePtr(static_cast<const void*>(row)) : "");
    if (lane) *lane = std::max<std::int32_t>(0, -kWaveformBand - bottom - v) / kLaneHeight;
    return row;
}

void CTimingDoc::GetDiagramExtent(std::int32_t* height, double* endTime) {
    if (endTime) *endTime = m_diagramSettings.endOfDiagram;
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    auto table = std::make_unique<LaneTable>();
    std::int32_t lanes = AssignBuiltRowLanes(builder, "", *table);
    std::int32_t below = kDiagramTopY;
    GetLastVisibleWaveform(&below, m_waveforms, AreHiddenObjectsShown() ? 1 : 0, GetDefaultWaveformHeight());
    std::int32_t h = -below + StackedRowsHeight(lanes) + GetDefaultWaveformHeight();
    for (const Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0) continue;
        std::int32_t y = RoundToInt(a->y);
        if (y > h) h = y;
    }
    if (height) *height = h;
}
