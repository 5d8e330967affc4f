// What a layout pass run for a local edit keeps, and the pass that brings it up to date with
// what the next local edit touched: the relationships it reports and those on rows whose edges
// changed, laid out again with the lanes of their host rows.
#include <algorithm>
#include <cstring>
#include <memory>
#include <variant>
#include <vector>

#include "document/app_services.h"
#include "document/arrow_layout_parts.h"
#include "document/diagram_timing.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/model/row_heights.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"

using namespace arrow_layout;

void RelationshipLayout::RegenerateClocksAndLayout() {
    // Inside a local edit the walk that brings the kept layout up to date makes the clocks again
    // too; when what was kept cannot serve, everything is made again in turn. The clocks' records
    // are derived from their settings, not an edit (as in RegenerateClockEdges).
    const EdgeWriteScope clocks;
    if (!InBatch() && ChangesOf(m_doc).Local() && RelayoutTouched(true)) return;
    m_doc.Timing().RegenerateClockEdges();
    RecalcLayout(0);
}

std::int32_t RelationshipLayout::LayoutMemo::LanesOf(const Group& group, LaneTable& table) {
    return LanesOfSpans(table, [&group](const auto& visit) {
        for (const Placed& p : group.spans) visit(p.span, p.fixed);
    });
}

namespace {

// What every span and row height reads besides the rows and relationships themselves.
template <class Setting>
Setting LayoutSettingOf(CTimingDoc& doc) {
    Setting s;
    s.unit = doc.ValueUnitFactor();
    s.showHidden = AreHiddenObjectsShown();
    if (DiagramViewSink* view = doc.Views().GetFirstDiagramView()) {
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

void RelationshipLayout::KeepLayout(ArrowLayoutBuilder& builder) {
    LayoutMemo& memo = *m_layoutMemo;
    memo.setting = LayoutSettingOf<LayoutMemo::Setting>(m_doc);
    memo.groups.clear();
    memo.groupIndex = NameIndex(static_cast<size_t>(builder.RowCount() + ListCount(m_doc.m_waveforms)));
    auto table = std::make_unique<LaneTable>();
    for (std::int32_t r = 0; r < builder.RowCount(); ++r) {
        LayoutMemo::Group& g = memo.groups[static_cast<size_t>(memo.AddGroup(builder.NameAt(r)))];
        const ArrowLayoutBuilder::Spans spans = builder.Of(r);
        for (const auto* it = spans.begin; it != spans.end; ++it) g.spans.push_back({it->key, it->fixed, it->span});
        g.lanes = memo.LanesOf(g, *table);
    }
    const auto relationships = static_cast<size_t>(ListCount(m_doc.m_relationships));
    memo.order.clear();
    memo.order.reserve(relationships);
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) memo.order.push_back(r);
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
    memo.regenerated.clear();
    memo.items.clear();
    memo.itemNames.clear();
    memo.lastGroup = -1;
    for (void* item : SItems<void>(m_doc.m_waveforms)) {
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
            if (w->laneCount != g.lanes) ++m_laneCountChanges;
            w->laneCount = g.lanes;
            m_lastRowLaneCount = g.lanes;
            memo.lastGroup = k.group;
            if (w->kind == kKindClock || !w->edges) memo.regenerated.push_back(static_cast<std::int32_t>(memo.items.size()));
        }
        memo.items.push_back(k);
    }
    memo.rowLinks = m_doc.m_waveforms ? m_doc.m_waveforms->links : 0;
    memo.generation = ChangesOf(m_doc).Generation();
    memo.wholeChanges = ChangesOf(m_doc).WholeChanges();
    memo.itemPlaces.clear();
    memo.kept = true;
    memo.anchored = false;
    memo.bottomKnown = false;
    memo.edit = ChangesOf(m_doc).Edit();
    memo.edgeStamp = LastEdgeStamp();
    memo.reported = ChangesOf(m_doc).MovedObjects().size();
}

void RelationshipLayout::LayoutMemo::TouchedOnRow(std::int32_t row, EdgeTimeCache& times,
                                                std::vector<std::int32_t>& touched) {
    LayoutRow& at = rows.At(row);
    const std::uint64_t seen = at.view.version;
    rows.Look(&at, times);
    for (std::int32_t p : ends[static_cast<size_t>(row)]) {
        const Relationship* r = order[static_cast<size_t>(p)];
        const Span& m = spans[static_cast<size_t>(p)];
        // An arrow whose ends were taken elsewhere, or at other transitions, is laid out again.
        const bool kept = m.relationship == r && m.startEdge == r->startEdge && m.endEdge == r->endEdge &&
                          (m.startRow == row || m.endRow == row);
        if (!kept || (m.startRow == row && EdgeTimeCache::MayHaveMoved(at.view, seen, r->startEdge)) ||
            (m.endRow == row && EdgeTimeCache::MayHaveMoved(at.view, seen, r->endEdge)))
            touched.push_back(p);
    }
}

namespace {

// Makes a clock's edges again unless they stand as built, and gives a row without records its
// first; as RegenerateClockEdges does it.
void RegenerateRow(Waveform* w, double end, double unit) {
    if (w->kind == kKindClock ? !ClockEdgesAsBuilt(w, end, unit) : !w->edges) BuildClockEdges(w, end, unit);
}

}  // namespace

bool RelationshipLayout::LayoutMemo::RowHolds(Item& k, void* item, EdgeTimeCache& times,
                                             std::vector<std::int32_t>& touched, std::vector<std::int32_t>& moved) {
    if (!SameRowFields(k, item) || std::strcmp(GetObjectNamePtr(item), itemNames.c_str() + k.name) != 0)
        return false;
    if (!IsWaveformKind(KindOf(item))) return true;
    auto* w = static_cast<Waveform*>(item);
    if (w->laneCount != groups[static_cast<size_t>(k.group)].lanes) return false;
    if (TakeEdgeFields(k, w) && k.row >= 0) {
        TouchedOnRow(k.row, times, touched);
        moved.push_back(k.row);
    }
    return true;
}

void RelationshipLayout::LayoutMemo::MoveSpan(std::int32_t p, const Place& now, const ArrowSpan& span,
                                             std::vector<std::int32_t>& changedGroups) {
    Place& was = places[static_cast<size_t>(p)];
    auto byKey = [](const Placed& a, std::int32_t key) { return a.key < key; };
    if (was.group >= 0 && was.group == now.group) {
        // In the same group the span keeps its place among the others (they are by key): taken
        // out and put back in, each move would shift the group's later spans twice.
        std::vector<Placed>& in = groups[static_cast<size_t>(now.group)].spans;
        auto at = std::lower_bound(in.begin(), in.end(), p, byKey);
        if (at != in.end() && at->key == p) {
            *at = Placed{p, now.fixed, span};
            changedGroups.push_back(now.group);
            was = now;
            return;
        }
    }
    if (was.group >= 0) {
        std::vector<Placed>& from = groups[static_cast<size_t>(was.group)].spans;
        auto at = std::lower_bound(from.begin(), from.end(), p, byKey);
        if (at != from.end() && at->key == p) from.erase(at);
        changedGroups.push_back(was.group);
    }
    if (now.group >= 0) {
        std::vector<Placed>& to = groups[static_cast<size_t>(now.group)].spans;
        to.insert(std::lower_bound(to.begin(), to.end(), p, byKey), Placed{p, now.fixed, span});
        changedGroups.push_back(now.group);
    }
    was = now;
}

bool RelationshipLayout::KeptLayoutUpToDate() const {
    const LayoutMemo& memo = *m_layoutMemo;
    return memo.edit == ChangesOf(m_doc).Edit() && memo.edgeStamp == LastEdgeStamp() &&
           memo.reported == ChangesOf(m_doc).MovedObjects().size();
}

void RelationshipLayout::NoteKeptLayoutUpToDate() {
    LayoutMemo& memo = *m_layoutMemo;
    memo.edit = ChangesOf(m_doc).Edit();
    memo.edgeStamp = LastEdgeStamp();
    memo.reported = ChangesOf(m_doc).MovedObjects().size();
}

bool RelationshipLayout::CompareKeptRows(bool sameRows, bool clocks, bool regenerating,
                                         std::vector<std::int32_t>& touched, std::vector<std::int32_t>& moved) {
    LayoutMemo& memo = *m_layoutMemo;
    const double end = m_doc.m_diagramSettings.endOfDiagram;
    const double u = memo.setting.unit;
    memo.rows.Untime();
    std::vector<const Waveform*> stamped;
    if (sameRows && RecordsStampedSince(memo.edgeStamp, stamped)) {
        if (memo.itemPlaces.empty())
            for (size_t p = 0; p < memo.items.size(); ++p) memo.itemPlaces.emplace(memo.items[p].item, static_cast<std::int32_t>(p));
        for (const Waveform* record : stamped) {
            auto at = memo.itemPlaces.find(record);
            if (at == memo.itemPlaces.end()) continue;  // not a row of the list: passed over by address
            LayoutMemo::Item& k = memo.items[static_cast<size_t>(at->second)];
            void* item = const_cast<void*>(k.item);
            if (regenerating && IsWaveformKind(KindOf(item))) RegenerateRow(static_cast<Waveform*>(item), end, u);
            if (!memo.RowHolds(k, item, *m_layoutTimes, touched, moved)) return false;
        }
        return true;
    }
    size_t i = 0;
    for (void* item : SItems<void>(m_doc.m_waveforms)) {
        if (i >= memo.items.size()) return false;
        LayoutMemo::Item& k = memo.items[i++];
        // A walk that stops short leaves the rest of the clocks to RegenerateClockEdges.
        if (clocks && IsWaveformKind(KindOf(item)) && k.item == item) RegenerateRow(static_cast<Waveform*>(item), end, u);
        if (!memo.RowHolds(k, item, *m_layoutTimes, touched, moved)) return false;
    }
    if (i != memo.items.size()) return false;
    memo.rowLinks = m_doc.m_waveforms ? m_doc.m_waveforms->links : 0;
    memo.generation = ChangesOf(m_doc).Generation();
    return true;
}

bool RelationshipLayout::AddReportedRelationships(std::vector<std::int32_t>& touched) {
    LayoutMemo& memo = *m_layoutMemo;
    for (const MovedObject& object : ChangesOf(m_doc).MovedObjects()) {
        const Relationship* const* moved = std::get_if<const Relationship*>(&object);
        if (!moved) return false;
        if (memo.positions.empty())
            for (size_t p = 0; p < memo.order.size(); ++p) memo.positions.emplace(memo.order[p], static_cast<std::int32_t>(p));
        auto found = memo.positions.find(*moved);
        if (found == memo.positions.end()) return false;
        touched.push_back(found->second);
    }
    return true;
}

std::vector<std::int32_t> RelationshipLayout::PlaceTouchedSpans(const std::vector<std::int32_t>& touched,
                                                                const std::vector<std::int32_t>& moved) {
    LayoutMemo& memo = *m_layoutMemo;
    const double u = memo.setting.unit;
    const bool showHidden = memo.setting.showHidden;
    std::vector<std::int32_t> changedGroups;
    for (std::int32_t p : touched) {
        Relationship* r = memo.order[static_cast<size_t>(p)];
        LayoutMemo::Span& m = memo.spans[static_cast<size_t>(p)];
        LayoutMemo::Place now;
        ArrowSpan span{0, 0, r};
        LayoutRow* re = nullptr;
        // A span placed before was taken again at every change of its rows since: the ends on
        // rows that did not move now keep their bounds.
        const bool tracked = memo.places[static_cast<size_t>(p)].group >= 0;
        const std::int32_t startWas = m.startRow, endWas = m.endRow;
        if (SpanEnds(r, m, memo.rows, *m_layoutTimes, u, showHidden, &re, tracked ? &moved : nullptr)) {
            const char* host = r->fixedLane != kAutomaticLane ? r->hostRow : re->w->name;
            now.group = memo.GroupOf(host, memo.places[static_cast<size_t>(p)].group);
            if (now.group < 0) now.group = memo.AddGroup(host);
            span = ArrowSpan{std::min(m.x1, m.x2), std::max(m.x1, m.x2), r};
            WidenArrowSpan(span, m.x1, m.x2);
            now = {now.group, FixedLaneOf(r), span.first, span.last};
            // A span placed before is among the ends of the rows it was on: looking through a
            // clock's ends for each of its delays would cost the square of their count.
            const bool listed = tracked && startWas == m.startRow && endWas == m.endRow;
            if (!listed)
                for (std::int32_t row : {m.startRow, m.endRow}) {
                    std::vector<std::int32_t>& ends = memo.ends[static_cast<size_t>(row)];
                    if (std::find(ends.begin(), ends.end(), p) == ends.end()) ends.push_back(p);
                }
        }
        const LayoutMemo::Place& was = memo.places[static_cast<size_t>(p)];
        if (was.group == now.group && was.fixed == now.fixed && was.first == now.first && was.last == now.last)
            continue;
        memo.MoveSpan(p, now, span, changedGroups);
    }
    std::sort(changedGroups.begin(), changedGroups.end());
    changedGroups.erase(std::unique(changedGroups.begin(), changedGroups.end()), changedGroups.end());
    return changedGroups;
}

void RelationshipLayout::RecountLanes(const std::vector<std::int32_t>& changedGroups) {
    LayoutMemo& memo = *m_layoutMemo;
    if (!changedGroups.empty() && !memo.scratch) memo.scratch = std::make_unique<LaneTable>();
    bool lanesMoved = false;
    for (std::int32_t g : changedGroups) {
        LayoutMemo::Group& group = memo.groups[static_cast<size_t>(g)];
        const std::int32_t lanes = memo.LanesOf(group, *memo.scratch);
        if (lanes == group.lanes) continue;
        group.lanes = lanes;
        lanesMoved = true;
        for (std::int32_t item : group.items)
            static_cast<Waveform*>(const_cast<void*>(memo.items[static_cast<size_t>(item)].item))->laneCount = lanes;
    }
    if (memo.lastGroup >= 0) m_lastRowLaneCount = memo.groups[static_cast<size_t>(memo.lastGroup)].lanes;
    if (lanesMoved) {
        memo.anchored = memo.bottomKnown = false;
        ++m_laneCountChanges;
    }
}

bool RelationshipLayout::RelayoutTouched(bool clocks) {
    if (!m_layoutMemo || !m_layoutMemo->kept || !m_layoutTimes) return false;
    LayoutMemo& memo = *m_layoutMemo;
    // Kept for local edits: it stands only while every edit since reported what it touched.
    if (memo.wholeChanges != ChangesOf(m_doc).WholeChanges()) return false;
    if (!(memo.setting == LayoutSettingOf<LayoutMemo::Setting>(m_doc))) return false;
    // With the same links and nothing unreported the items are the list's, in place and as they
    // were but for their edges: only the rows stamped since need comparing, and only the clocks
    // (and rows without records) making again.
    const bool sameRows = m_doc.m_waveforms && m_doc.m_waveforms->links == memo.rowLinks &&
                          ChangesOf(m_doc).Generation() == memo.generation;
    const bool regenerating = clocks;
    if (clocks && sameRows) {
        const double end = m_doc.m_diagramSettings.endOfDiagram;
        for (std::int32_t place : memo.regenerated)
            RegenerateRow(static_cast<Waveform*>(const_cast<void*>(memo.items[static_cast<size_t>(place)].item)), end,
                          memo.setting.unit);
        clocks = false;
    } else if (clocks && KeptLayoutUpToDate()) {
        // Nothing to lay out unless making the clocks again changes one.
        m_doc.Timing().RegenerateClockEdges();
        clocks = false;
    }
    if (KeptLayoutUpToDate()) {
        if (memo.lastGroup >= 0) m_lastRowLaneCount = memo.groups[static_cast<size_t>(memo.lastGroup)].lanes;
        return true;
    }
    // The rows: any change but of their edges lays everything out again.
    std::vector<std::int32_t> touched, moved;
    if (!CompareKeptRows(sameRows, clocks, regenerating, touched, moved)) return false;
    // The relationships the edit reports.
    if (!AddReportedRelationships(touched)) return false;
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    std::sort(moved.begin(), moved.end());
    memo.Prefetch(touched);
    RecountLanes(PlaceTouchedSpans(touched, moved));
    NoteKeptLayoutUpToDate();
    return true;
}
