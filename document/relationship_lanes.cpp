// The arrow layout of relationships and sample events, lane counts of rows, re-anchoring of
// annotations and the diagram's extent (the lookups that editing and drawing ask are in
// row_lookups.cpp, what a local edit's layout keeps in kept_layout.cpp).
#include "document/relationship_layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/app_services.h"
#include "document/arrow_layout_parts.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/edge_time_cache.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/model/list_changes.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/model/name_match.h"
#include "document/relationship_lanes.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

using namespace arrow_layout;

RelationshipLayout& LayoutOf(CTimingDoc& doc) { return doc.Layout(); }

void RelationshipLayout::WidenArrowSpan(ArrowSpan& span, std::int32_t x1, std::int32_t x2) {
    DiagramViewSink* view = m_doc.Views().GetFirstDiagramView();
    if (!view) return;
    void* object = span.object;
    const double u = m_doc.ValueUnitFactor();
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

ArrowSpan* RelationshipLayout::AppendArrowSpan(ArrowRow* row, void* object, std::int32_t x1, std::int32_t x2) {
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

ArrowSpan* RelationshipLayout::AddArrowSpan(ListHeader* layout, void* object, const char* rowName, std::int32_t x1,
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

void RelationshipLayout::FillArrowLayout(ArrowLayoutBuilder& builder) {
    const double u = m_doc.ValueUnitFactor();
    const bool showHidden = AreHiddenObjectsShown();
    if (!m_layoutTimes) m_layoutTimes = std::make_shared<EdgeTimeCache>();
    EdgeTimeCache& times = *m_layoutTimes;
    times.BeginPass();
    if (!m_layoutMemo) m_layoutMemo = std::make_shared<LayoutMemo>();
    // Rows by folded-name hash; the first row of a name is the one the lookups find. Each with
    // its kept edge times once asked.
    LayoutRows& rows = m_layoutMemo->rows;
    rows.Fill(m_doc.m_waveforms);
    std::vector<LayoutMemo::Span>& memo = m_layoutMemo->spans;
    memo.resize(static_cast<size_t>(ListCount(m_doc.m_relationships)));
    std::int32_t position = 0;
    for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) {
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
    for (SampleEvent* s : SItems<SampleEvent>(m_doc.m_sampleEvents)) {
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

ListHeader* RelationshipLayout::BuildArrowLayout() {
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    return builder.Release();
}

std::int32_t RelationshipLayout::AssignRowLanes(const ArrowRow* row, LaneTable& table) {
    table.Clear();
    m_lastRowLaneCount = 0;
    if (!row) return 0;
    m_lastRowLaneCount = LanesOfSpans(table, [row](const auto& visit) {
        for (ArrowSpan* span : SItems<ArrowSpan>(row->spans)) visit(*span, FixedLaneOf(span->object));
    });
    return m_lastRowLaneCount;
}

std::int32_t RelationshipLayout::AssignBuiltRowLanes(ArrowLayoutBuilder& builder, const char* rowName,
                                                     LaneTable& table) {
    table.Clear();
    m_lastRowLaneCount = 0;
    const ArrowLayoutBuilder::Spans spans = builder.Find(rowName);
    if (spans.begin == spans.end) return 0;
    m_lastRowLaneCount = LanesOfSpans(table, [spans](const auto& visit) {
        for (const auto* it = spans.begin; it != spans.end; ++it) visit(it->span, it->fixed);
    });
    return m_lastRowLaneCount;
}

std::int32_t RelationshipLayout::AssignArrowLanes(const ListHeader* layout, const char* rowName, LaneTable& table) {
    return AssignRowLanes(FindArrowRow(layout, rowName), table);
}

void RelationshipLayout::AssignArrowLanesOfRows(const std::vector<const char*>& rowNames,
                                        const std::function<void(std::size_t, const LaneTable&, std::int32_t)>& each) {
    if (ChangesOf(m_doc).Local() && RelayoutTouched()) {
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

double RelationshipLayout::KeptEdgeTimeBound(const Waveform* w, std::int32_t transition, int late) {
    if (!m_layoutTimes) m_layoutTimes = std::make_shared<EdgeTimeCache>();
    return m_layoutTimes->Bound(w, transition, late);
}

void RelationshipLayout::ForgetLayoutTimes() {
    m_layoutTimes.reset();
    m_layoutMemo.reset();
}

void RelationshipLayout::RecalcLayout(int anchorAnnotations) {
    if (m_layoutBatchDepth > 0) {
        m_layoutPending = true;
        m_layoutPendingAnchor |= anchorAnnotations ? 1 : 0;
        return;
    }
    // A local edit lays out again only the host rows of what it touched while what was kept
    // still stands for the diagram; anything else, or in doubt, takes the whole pass.
    if (ChangesOf(m_doc).Local() && RelayoutTouched()) {
        if (anchorAnnotations && !m_layoutMemo->anchored) PlaceRowBottoms(true);
        return;
    }
    ArrowLayoutBuilder builder(*this);
    FillArrowLayout(builder);
    // A layout made while no edit runs reads the diagram as it stands, and is kept too: the first
    // local edit after an open or any other whole change then lays out only what it touched.
    if (ChangesOf(m_doc).Local() || !ChangesOf(m_doc).Running()) {
        KeepLayout(builder);
    } else {
        // An edit that is not local may go on changing what this read: nothing is kept.
        m_layoutMemo->kept = false;
        auto table = std::make_unique<LaneTable>();
        for (void* item : SItems<void>(m_doc.m_waveforms)) {
            std::int32_t kind = KindOf(item);
            if (kind == kKindCustomRuler || kind == kKindSeparator) continue;
            auto* w = static_cast<Waveform*>(item);
            const std::int32_t lanes = AssignBuiltRowLanes(builder, w->name, *table);
            if (w->laneCount != lanes) ++m_laneCountChanges;
            w->laneCount = lanes;
            m_lastRowLaneCount = lanes;
        }
    }
    if (anchorAnnotations) PlaceRowBottoms(true);
}

std::int32_t RelationshipLayout::PlaceRowBottoms(bool anchorAnnotations) {
    if (anchorAnnotations && ListCount(m_doc.m_annotations) == 0) {
        if (m_layoutMemo) m_layoutMemo->anchored = true;
        return 0;
    }
    // Every row's lower boundary from one walk down the list (what GetWaveformTop gives each),
    // and the rows by name (the first of a name, as FindWaveformNode finds it).
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    const std::int32_t defaultHeight = GetDefaultWaveformHeight();
    const auto rowCount = static_cast<size_t>(ListCount(m_doc.m_waveforms));
    struct Bottom {
        const char* name;
        std::int32_t y;
    };
    std::vector<Bottom> bottoms;  // the first item of each name
    NameIndex bottomIndex(rowCount);
    auto bottomName = [&bottoms](std::int32_t i) { return bottoms[static_cast<size_t>(i)].name; };
    std::int32_t y = kDiagramTopY;
    RowWalk walk(m_doc.m_waveforms, showHidden, defaultHeight);
    for (SListNode* node = SFirst(m_doc.m_waveforms); node; node = node->next) {
        void* item = node->item;
        const bool shown = walk.Advance(node, &y) != 0;
        const char* name = GetObjectNamePtr(item);
        const std::uint64_t h = FoldedNameHash(name);
        if (bottomIndex.Find(name, h, bottomName) >= 0) continue;
        bottomIndex.Insert(h, static_cast<std::int32_t>(bottoms.size()));
        bottoms.push_back({name, shown ? y : 1});  // 1: not shown, the y below every row
    }
    if (m_layoutMemo) {
        m_layoutMemo->bottom = y;
        m_layoutMemo->bottomKnown = true;
    }
    if (!anchorAnnotations) return y;
    bool placed = false;
    for (Annotation* a : SItems<Annotation>(m_doc.m_annotations)) {
        if (a->anchorMode != 0 || !a->anchorRow[0]) continue;
        std::int32_t found = bottomIndex.Find(a->anchorRow, FoldedNameHash(a->anchorRow), bottomName);
        if (found < 0) continue;
        const std::int32_t bottom = bottoms[static_cast<size_t>(found)].y;
        std::int32_t top = bottom == 1 ? y : bottom;
        const auto at = static_cast<double>(a->anchorDistance - top);
        if (a->y == at) continue;
        a->y = at;
        placed = true;
    }
    if (placed) MarkAnnotationsPlaced();
    if (m_layoutMemo) m_layoutMemo->anchored = true;
    return y;
}

void RelationshipLayout::GetDiagramExtent(std::int32_t* height, double* endTime) {
    if (endTime) *endTime = m_doc.m_diagramSettings.endOfDiagram;
    if (!height) return;  // the height takes a layout of every arrow
    std::int32_t h = 0;
    if (ChangesOf(m_doc).Local() && RelayoutTouched()) {
        // From what the local edit's layout kept: the lanes of the row named "" and the rows' bottom.
        const LayoutMemo& memo = *m_layoutMemo;
        const std::int32_t g = memo.GroupOf("");
        const std::int32_t lanes = g < 0 ? 0 : memo.groups[static_cast<size_t>(g)].lanes;
        h = DiagramHeight(lanes, memo.bottomKnown ? memo.bottom : PlaceRowBottoms(false));
    } else {
        ArrowLayoutBuilder builder(*this);
        FillArrowLayout(builder);
        auto table = std::make_unique<LaneTable>();
        h = DiagramHeightWithLanes(AssignBuiltRowLanes(builder, "", *table));
    }
    *height = h;
}

std::int32_t RelationshipLayout::DiagramHeightWithLanes(std::int32_t unhostedLanes) {
    return DiagramHeight(unhostedLanes, PlaceRowBottoms(false));
}

std::int32_t RelationshipLayout::LowestNoteDepth() const {
    const ListHeader* list = m_doc.m_annotations;
    LowestNote& kept = m_lowestNote;
    if (kept.known && kept.list == list && kept.links == (list ? list->links : 0) && kept.placed == AnnotationPlaceStamp())
        return kept.y;
    kept = {list, list ? list->links : 0, AnnotationPlaceStamp(), true, std::numeric_limits<std::int32_t>::min()};
    NoteAnnotationWalk();
    for (const Annotation* a : SItems<Annotation>(list))
        if (a->anchorMode == 0) kept.y = std::max(kept.y, RoundToInt(a->y));
    return kept.y;
}

std::int32_t RelationshipLayout::DiagramHeight(std::int32_t unhostedLanes, std::int32_t below) const {
    const std::int32_t h = -below + StackedRowsHeight(unhostedLanes) + GetDefaultWaveformHeight();
    return std::max(h, LowestNoteDepth());
}
