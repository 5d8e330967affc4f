// The arrow layout of relationships and sample events, lane counts of rows, re-anchoring of
// annotations, and the row, lane and relationship lookups that editing and drawing ask.
#include "document/relationship_lanes.h"

#include <algorithm>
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

}  // namespace

// Rows of a layout being built, by folded name, so that adding a span does not scan every row.
class CTimingDoc::ArrowLayoutBuilder {
public:
    explicit ArrowLayoutBuilder(CTimingDoc& doc) : m_doc(doc) {}
    ~ArrowLayoutBuilder() { FreeArrowLayout(m_layout); }

    void Add(void* object, const char* row, std::int32_t x1, std::int32_t x2) {
        if (!m_layout) m_layout = ListCreate();
        if (!m_layout) throw -3;
        ArrowRow* r = Row(row);
        if (!r) {
            r = new ArrowRow{row, nullptr};
            if (!ListAppend(m_layout, r)) {
                delete r;
                throw -3;
            }
            m_rows.emplace(FoldedNameHash(row), r);
        }
        m_doc.AppendArrowSpan(r, object, x1, x2);
    }
    ArrowRow* Row(const char* name) const {
        auto range = m_rows.equal_range(FoldedNameHash(name));
        for (auto it = range.first; it != range.second; ++it)
            if (NamesEqual(it->second->rowName, name)) return it->second;
        return nullptr;
    }
    ListHeader* Release() {
        ListHeader* l = m_layout;
        m_layout = nullptr;
        m_rows.clear();
        return l;
    }

private:
    CTimingDoc& m_doc;
    ListHeader* m_layout = nullptr;
    std::unordered_multimap<std::uint64_t, ArrowRow*> m_rows;  // by folded-name hash
};

ArrowSpan* CTimingDoc::AppendArrowSpan(ArrowRow* row, void* object, std::int32_t x1, std::int32_t x2) {
    auto* span = new ArrowSpan{std::min(x1, x2), std::max(x1, x2), object};
    if (DiagramViewSink* view = GetFirstDiagramView()) {
        const double u = DisplayUnitFactor();
        double width = 0.0, height = 0.0;
        view->MeasureObjectLabel(object, &width, &height);
        if (KindOf(object) == kKindRelationship) {
            std::int32_t w = RoundToInt(view->XDistanceToTime(360) / u);
            std::int32_t l = RoundToInt(width / u);
            if (x2 - w - x1 <= l) span->last += l + w;
        } else {
            span->last += RoundToInt((view->XDistanceToTime(300) + width) / u);
        }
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
    // Rows by folded-name hash; the first row of a name is the one the lookups find.
    std::unordered_multimap<std::uint64_t, Waveform*> rows;
    rows.reserve(static_cast<size_t>(ListCount(m_waveforms)));
    for (void* item : SItems<void>(m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        std::uint64_t h = FoldedNameHash(w->name);
        bool known = false;
        auto range = rows.equal_range(h);
        for (auto it = range.first; it != range.second && !known; ++it) known = NamesEqual(it->second->name, w->name);
        if (!known) rows.emplace(h, w);
    }
    auto rowNamed = [&](const char* name) -> Waveform* {
        auto range = rows.equal_range(FoldedNameHash(name));
        for (auto it = range.first; it != range.second; ++it)
            if (NamesEqual(it->second->name, name)) return it->second;
        return nullptr;
    };
    for (Relationship* r : SItems<Relationship>(m_relationships)) {
        if (r->hidden && !showHidden) continue;
        Waveform* ws = rowNamed(r->startRow);
        Waveform* we = rowNamed(r->endRow);
        if (!ws || !we) continue;  // an arrow to a row that is gone is not drawn
        if (!showHidden && (ws->hidden || we->hidden)) continue;
        double ts = times.Bound(ws, r->startEdge, r->startPoint);
        double te = times.Bound(we, r->endEdge, r->endPoint);
        const char* row = r->fixedLane != kAutomaticLane ? r->hostRow : we->name;
        builder.Add(r, row, RoundToInt(ts / u), RoundToInt(te / u));
    }
    for (SampleEvent* s : SItems<SampleEvent>(m_sampleEvents)) {
        if (s->hidden && !showHidden) continue;
        if (!showHidden) {
            Waveform* a = rowNamed(s->triggerRow);
            Waveform* b = rowNamed(s->secondRow);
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

std::int32_t CTimingDoc::AssignRowLanes(const ArrowRow* row, LaneTable& table) {
    table.Clear();
    m_lastRowLaneCount = 0;
    if (!row) return 0;
    std::int32_t count = 0;
    for (ArrowSpan* span : SItems<ArrowSpan>(row->spans)) {
        std::int32_t fixed = FixedLaneOf(span->object);
        if (fixed == kAutomaticLane) continue;
        int lane = fixed;
        if (!PlaceSpanInLane(table, *span, lane)) lane = fixed;
        count = std::max(count, lane);
    }
    int n = count;
    for (ArrowSpan* span : SItems<ArrowSpan>(row->spans))
        if (FixedLaneOf(span->object) == kAutomaticLane) PlaceSpanInFreeLane(table, *span, n);
    m_lastRowLaneCount = n;
    return n;
}

std::int32_t CTimingDoc::AssignArrowLanes(const ListHeader* layout, const char* rowName, LaneTable& table) {
    return AssignRowLanes(FindArrowRow(layout, rowName), table);
}

void CTimingDoc::ForgetLayoutTimes() { m_layoutTimes.reset(); }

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
        w->laneCount = AssignRowLanes(builder.Row(w->name), *table);
        m_lastRowLaneCount = w->laneCount;
    }
    if (!anchorAnnotations || ListCount(m_annotations) == 0) return;
    // Every row's lower boundary from one walk down the list (what GetWaveformTop gives each),
    // and the rows by name (the first of a name, as FindWaveformNode finds it).
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    std::unordered_map<std::string, std::int32_t> bottoms;
    std::int32_t y = kDiagramTopY;
    for (void* item : SItems<void>(m_waveforms)) {
        bool shown = AdvanceRowY(item, &y, m_waveforms, showHidden) != 0;
        std::string key = FoldedName(GetObjectNamePtr(static_cast<const void*>(item)));
        if (bottoms.count(key)) continue;
        bottoms.emplace(std::move(key), shown ? y : 1);  // 1: not shown, the y below every row
    }
    for (Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0 || !a->anchorRow[0]) continue;
        auto it = bottoms.find(FoldedName(a->anchorRow));
        if (it == bottoms.end()) continue;
        std::int32_t top = it->second == 1 ? y : it->second;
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
        if (!AdvanceRowY(item, &running, m_waveforms, showHidden)) continue;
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
    for (void* item : SItems<void>(m_waveforms)) {
        if (!AdvanceRowY(item, &running, m_waveforms, showHidden)) continue;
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
    std::int32_t lanes = AssignRowLanes(builder.Row(""), *table);
    std::int32_t below = kDiagramTopY;
    GetLastVisibleWaveform(&below, m_waveforms, AreHiddenObjectsShown() ? 1 : 0);
    std::int32_t h = -below + StackedRowsHeight(lanes) + GetDefaultWaveformHeight();
    for (const Annotation* a : SItems<Annotation>(m_annotations)) {
        if (a->anchorMode != 0) continue;
        std::int32_t y = RoundToInt(a->y);
        if (y > h) h = y;
    }
    if (height) *height = h;
}
