// The view's transform, visible area, measuring and scrolling.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/clip_geometry.h"
#include "view/timing_view.h"

namespace view {

CTimingView::CTimingView(DiagramSource& doc, ViewEnvironment env) : m_doc(doc), m_env(env) {
    if (!m_env.settings) m_env.settings = &m_defaultSettings;
    m_zoom = doc.Zoom();
    m_unit = doc.Unit();
    BuildMatrices();
}

CTimingView::~CTimingView() = default;

void CTimingView::OnInitialUpdate() {
    m_toolMode = 0;
    m_unit = m_doc.Unit();
    m_showTimeCursor = Settings().ShowCursor != 0;
    InvalidateLayout();
    SetZoom(m_doc.Zoom());
}

double CTimingView::UnitFactor() const { return TimeUnitFemtoseconds(m_unit); }

void CTimingView::SetUnit(int unit) {
    const double before = TimeScale();
    m_unit = (unit >= kUnitPs && unit <= kUnitS) ? unit : kUnitNs;  // a bad unit from a file reads as ns
    InvalidateLayout();
    BuildMatrices();
    KeepScrolledTime(before);
}

double CTimingView::TimeScale() const { return m_zoom * 80.0 / UnitFactor(); }

void CTimingView::KeepScrolledTime(double scaleBefore) {
    // The horizontal position stands for the time at the left of the diagram area (as ScrollToPosition
    // sets it): a new scale moves it so that the same time stays there.
    const double after = TimeScale();
    if (scaleBefore > 0.0 && after != scaleBefore) m_scrollX = std::max(0, RoundHalf(m_scrollX * (after / scaleBefore)));
}

const LaneLayout& CTimingView::Lanes() {
    // A row added with no redraw (the add actions only scroll the views) leaves lanes laid out
    // for fewer rows.
    if (m_lanesValid && m_lanes.rows.size() != static_cast<std::size_t>(ListCount(m_doc.Waveforms())))
        InvalidateLayout();
    if (!m_lanesValid) {
        m_lanes = BuildLaneLayout(m_doc, HiddenShown());
        m_lanesValid = true;
        m_culling.Drop();
        IndexLaneEntries();
    }
    return m_lanes;
}

const std::vector<std::uint32_t>& CTimingView::EntriesNearWindow() {
    const LaneLayout& lanes = Lanes();
    if (!m_culling.Current()) m_culling.Build(lanes);
    const RowDepths& depths = Depths();
    m_culling.Clear();
    m_culling.MarkTimes(m_visibleT0 - m_paintMargin, m_visibleT1 + m_paintMargin);
    // A lane lies above its host row's bottom by the row's height setting and half of it a lane:
    // the host rows whose bottom lies that near the window's depths (with the labels' reach).
    const int H = Settings().Height;
    int most = 0;
    for (int c : lanes.laneCounts) most = std::max(most, c);
    const double reach = 2001.0 + std::abs(H) + most * (std::abs(H) / 2.0);
    const LRect shown = PaintedDepths();
    const double d0 = -shown.top - reach, d1 = -shown.bottom + reach;
    const std::size_t k0 = depths.FirstReaching(d0), k1 = depths.FirstReaching(std::floor(d1) + 1);
    if (k0 < k1) m_culling.MarkHostRows(depths.orderedRow[k0], depths.orderedRow[k1 - 1] + 1);
    // Rows not shown stand at the bottom, and so does the row below all rows.
    if (depths.below >= d0 && depths.below <= d1)
        for (std::size_t r = 0; r < depths.byRow.size(); ++r)
            if (depths.byRow[r] == depths.below) m_culling.MarkHostRows(r, r + 1);
    const double unhosted = depths.below + StackedRowsHeight(lanes.laneCounts.empty() ? 0 : lanes.laneCounts.back()) + H;
    if (unhosted >= d0 && unhosted <= d1) m_culling.MarkHostRows(lanes.rows.size(), lanes.rows.size() + 1);
    m_culling.MarkAlways();
    return m_culling.Marked();
}

const std::vector<std::uint32_t>& CTimingView::SampleEntries() {
    const LaneLayout& lanes = Lanes();
    if (!m_culling.Current()) m_culling.Build(lanes);
    return m_culling.SampleEntries();
}

void CTimingView::IndexLaneEntries() {
    for (auto& [row, entries] : m_laneEntriesOfRow) entries.clear();  // keeps what they hold
    for (std::size_t i = 0; i < m_lanes.entries.size(); ++i) {
        const LaneEntry& e = m_lanes.entries[i];
        m_laneEntriesOfRow[e.first].push_back(i);
        if (e.second != e.first) m_laneEntriesOfRow[e.second].push_back(i);
    }
    m_objectEntries = ObjectEntries::kUnmade;
}

bool CTimingView::IndexObjectEntries() {
    if (m_objectEntries == ObjectEntries::kUnmade) {
        m_entryOfObject.Clear(m_lanes.entries.size());
        m_objectEntries = ObjectEntries::kMade;
        for (std::size_t i = 0; i < m_lanes.entries.size(); ++i)
            if (m_entryOfObject.Insert(m_lanes.entries[i].object, static_cast<std::uint32_t>(i)) != i) {
                m_objectEntries = ObjectEntries::kDoubled;
                break;
            }
    }
    return m_objectEntries == ObjectEntries::kMade;
}

void CTimingView::ReindexLaneEntries(const std::vector<std::size_t>& hosts, const std::vector<LaneEntry>& replaced) {
    auto drop = [this](const Waveform* row, std::size_t i) {
        std::vector<std::size_t>& list = m_laneEntriesOfRow[row];
        const auto at = std::lower_bound(list.begin(), list.end(), i);
        if (at != list.end() && *at == i) list.erase(at);
    };
    auto add = [this](const Waveform* row, std::size_t i) {
        std::vector<std::size_t>& list = m_laneEntriesOfRow[row];
        list.insert(std::lower_bound(list.begin(), list.end(), i), i);
    };
    // Each entry written over, with its index and what replaced it.
    auto relaid = [&](auto&& each) {
        std::size_t j = 0;
        for (std::size_t h : hosts) {
            const auto [from, to] = m_lanes.EntriesOf(h);
            for (std::size_t i = from; i < to; ++i, ++j) each(i, replaced[j], m_lanes.entries[i]);
        }
    };
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        m_culling.Relaid(static_cast<std::uint32_t>(i), was, now);
        if (was.first == now.first && was.second == now.second) return;
        drop(was.first, i);
        if (was.second != was.first) drop(was.second, i);
        add(now.first, i);
        if (now.second != now.first) add(now.second, i);
    });
    if (m_objectEntries != ObjectEntries::kMade) return;
    // Objects that left an entry first, so that one found elsewhere afterwards is there twice.
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        if (was.object == now.object) return;
        if (const std::uint32_t* at = m_entryOfObject.Find(was.object); at && *at == i) m_entryOfObject.Erase(was.object);
    });
    relaid([&](std::size_t i, const LaneEntry& was, const LaneEntry& now) {
        if (was.object != now.object && m_entryOfObject.Insert(now.object, static_cast<std::uint32_t>(i)) != i)
            m_objectEntries = ObjectEntries::kDoubled;
    });
}

void CTimingView::RowsChanged(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects) {
    ++m_geometryGeneration;
    for (const Waveform* w : rows) m_rowIndex.erase(w);
    // Rows keep their places while those told of keep their heights, flags and lanes (the
    // document counts the lane counts it changes).
    if (m_depthsValid)
        for (const Waveform* w : rows)
            if (!m_depths.Keeps(w)) m_depthsValid = false;
    if (!m_lanesValid) {
        m_depthsValid = false;
        m_changed.whole = true;
        return;
    }
    // Rows that came, went or were made again (bit rows of a bus): not an edit of edges alone.
    // The list's links tell when it still holds the rows last compared.
    const ListHeader* list = m_doc.Waveforms();
    if (!m_lanes.RowsOf(list)) {
        bool sameRows = m_lanes.rows.size() == static_cast<std::size_t>(ListCount(list));
        std::size_t at = 0;
        for (SListNode* n = SFirst(list); n && sameRows; n = n->next) sameRows = m_lanes.rows[at++] == n->item;
        if (!sameRows) {
            InvalidateLayout();
            return;
        }
        m_lanes.list = list;
        m_lanes.links = list ? list->links : 0;
    }
    // The rows hosting an object tied to a changed row whose times moved with it, or a changed
    // object, are laid out again. An edit moves few of a row's edges: the objects at the others
    // keep their spans, and the rows hosting only such objects keep their lanes.
    std::vector<std::size_t>& hosts = m_relay.hosts;
    hosts.clear();
    // Entries whose object the edit did not touch keep their rows, and each of their times whose
    // row kept its edges.
    EditTouched& touched = m_relay.touched;
    touched.rows.assign(rows.begin(), rows.end());
    touched.objects.assign(objects.begin(), objects.end());
    touched.Sort();
    {
        const DiagramSource::IndexedTimes indexed(m_doc);
        for (const Waveform* w : rows) {
            auto it = m_laneEntriesOfRow.find(w);
            if (it == m_laneEntriesOfRow.end()) continue;
            for (std::size_t i : it->second) {
                const LaneEntry& e = m_lanes.entries[i];
                LaneEntry now = e;
                FillLaneEntryTimes(m_doc, now, e, touched);
                // A time that is not a number never counts as the same.
                if (!(now.t1 == e.t1 && now.t2 == e.t2)) hosts.push_back(e.row);
            }
        }
    }
    if (!objects.empty()) {
        if (!m_lanes.names) m_lanes.names = std::make_shared<const WaveformNames>(m_doc.Waveforms());
        const WaveformNames& names = *m_lanes.names;
        // A source may host an object on its own row or on one of its ends: all three are taken.
        for (const void* o : objects) {
            if (KindOf(o) == kKindRelationship) {
                const auto* r = static_cast<const Relationship*>(o);
                for (const char* row : {r->hostRow, r->startRow, r->endRow}) hosts.push_back(names.RowOf(row));
            } else if (KindOf(o) == kKindSampleEvent) {
                const auto* e = static_cast<const SampleEvent*>(o);
                for (const char* row : {e->hostRow, e->triggerRow, e->secondRow}) hosts.push_back(names.RowOf(row));
            }
        }
        // Where it was hosted before.
        if (IndexObjectEntries()) {
            for (const void* o : objects)
                if (const std::uint32_t* i = m_entryOfObject.Find(o)) hosts.push_back(m_lanes.entries[*i].row);
        } else {
            for (const LaneEntry& e : m_lanes.entries)
                if (std::find(objects.begin(), objects.end(), e.object) != objects.end()) hosts.push_back(e.row);
        }
    }
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
    // The host rows' entries lie apart in a large layout: asked for all at once, their reads
    // overlap instead of waiting one after another.
    for (std::size_t h : hosts) {
        const auto [from, to] = m_lanes.EntriesOf(h);
        const char* first = reinterpret_cast<const char*>(m_lanes.entries.data() + from);
        const char* end = reinterpret_cast<const char*>(m_lanes.entries.data() + to);
        for (const char* p = first; p < end; p += 64) __builtin_prefetch(p);
    }
    // What the changed rows showed, and what moved in the lanes laid out again, before and after.
    if (ChangesReachFurther(rows)) m_changed.whole = true;
    if (!m_changed.whole)
        for (const Waveform* w : rows) MarkRowChanged(w);
    PointerTable<Place>& before = m_relay.before;
    std::vector<LaneEntry>& gone = m_relay.gone;
    gone.clear();
    auto hostEntries = [&](auto&& each) {
        for (std::size_t h : hosts) {
            const auto [from, to] = m_lanes.EntriesOf(h);
            for (std::size_t i = from; i < to; ++i) each(m_lanes.entries[i]);
        }
    };
    if (!m_changed.whole) {
        before.Clear(gone.capacity());
        hostEntries([&](const LaneEntry& e) {
            before[e.object] = {e.lane, e.t1, e.t2, e.row};
            gone.push_back(e);
        });
    }
    // Only the rows laid out again take other lane counts.
    std::vector<int>& countsBefore = m_relay.countsBefore;
    countsBefore.clear();
    for (std::size_t h : hosts) countsBefore.push_back(h < m_lanes.laneCounts.size() ? m_lanes.laneCounts[h] : 0);
    std::vector<LaneEntry>& replaced = m_relay.replaced;
    replaced.clear();
    if (RelayLaneRows(m_doc, HiddenShown(), hosts, m_lanes, &replaced, &touched)) {
        ReindexLaneEntries(hosts, replaced);
    } else {
        IndexLaneEntries();
        m_culling.Drop();
    }
    // Rows stand lower when a row above them took or gave up a lane.
    bool countsKept = true;
    for (std::size_t k = 0; k < hosts.size() && countsKept; ++k)
        countsKept = countsBefore[k] == (hosts[k] < m_lanes.laneCounts.size() ? m_lanes.laneCounts[hosts[k]] : 0);
    if (!countsKept) {
        m_depthsValid = false;
        m_changed.whole = true;
    }
    if (!m_changed.whole) {
        // An edited object may show another label, and one a drag moved since the last paint
        // stands elsewhere than its entry was before: they count as moved, with what took another
        // place. The start connector of what was edited or took another place may stand elsewhere
        // too (a drag told its places as it went).
        constexpr char kRepainted = 1, kRestarted = 2;
        PointerTable<char>& moved = m_relay.moved;
        PointerTable<char>& present = m_relay.present;
        moved.Clear(gone.size());
        present.Clear(gone.size());
        for (const void* o : objects) moved.Insert(o) = kRepainted | kRestarted;
        for (const auto& [o, marked] : m_movedSincePaint) moved.Insert(o) |= kRepainted;
        hostEntries([&](const LaneEntry& e) {
            present.Insert(e.object);
            const Place* was = before.Find(e.object);
            if (!was || !(*was == Place{e.lane, e.t1, e.t2, e.row})) moved.Insert(e.object) |= kRepainted | kRestarted;
            if (const char* how = moved.Find(e.object)) {
                MarkEntryChanged(e);
                if (*how & kRestarted) NoteStartChanged(e.t1);
            }
        });
        // Where what moved or went was: the rows hosting it kept their lane counts, so its old
        // lane stands where it stood.
        for (const LaneEntry& e : gone) {
            const char* how = moved.Find(e.object);
            const bool went = !present.Contains(e.object);
            if (!how && !went) continue;
            MarkEntryChanged(e);
            if (went || (*how & kRestarted)) NoteStartChanged(e.t1);
        }
    }
    if (m_changed.boxes.size() > 4096) m_changed.whole = true;  // edits with no paint between them
}

const RowDepths& CTimingView::Depths() const {
    // A layout that gave a row other lanes moved the rows below it.
    if (!m_depthsValid || m_depthsFrom.laneCountChanges != m_doc.LaneCountChanges()) {
        m_depthsFrom = DepthsSourceNow();
        m_depths = ComputeRowDepths(m_depthsFrom.list, m_depthsFrom.showHidden, m_depthsFrom.defaultHeight);
        m_depthsValid = true;
        ++m_depthsMade;
    }
    return m_depths;
}

CTimingView::DepthsSource CTimingView::DepthsSourceNow() const {
    const ListHeader* list = m_doc.Waveforms();
    return {list, ListCount(list), HiddenShown(), Settings().Height, m_doc.LaneCountChanges(), Output().IsWindow()};
}

double CTimingView::LaneDepth(const LaneEntry& e) {
    const int H = Settings().Height;
    const LaneLayout& lanes = Lanes();
    double B;
    if (e.host) B = Depths().OfRow(e.row, e.host);
    else B = Depths().below + StackedRowsHeight(lanes.laneCounts.empty() ? 0 : lanes.laneCounts.back()) + H;
    return B - H - static_cast<double>(e.lane) * (H / 2);
}

template <class Meets>
bool CTimingView::AnyAreaPart(Meets meets) const {
    // What misses the box around every part misses each of them.
    if (m_area.size() > 1 && !meets(m_areaBounds)) return false;
    for (const AreaPart& a : m_area)
        if (meets(a)) return true;
    return false;
}

bool CTimingView::MayShow(double t0, double t1, double d0, double d1) const {
    if (!m_cullPaint) return true;
    if (!m_areaPaint) return MayShowInWindow(t0, t1, d0, d1);
    if (!m_painting || Output().IsPicture()) return true;
    return AnyAreaPart([&](const AreaPart& a) { return Shows(a.rect, a.t0, a.t1, m_paintMargin, t0, t1, d0, d1); });
}

bool CTimingView::AreaShowsDepths(double d0, double d1) const {
    return !m_areaPaint || !m_cullPaint || AnyAreaPart([d0, d1](const AreaPart& a) { return !(d1 < -a.rect.top || d0 > -a.rect.bottom); });
}

bool CTimingView::AreaMeets(const LRect& r) const {
    return !m_areaPaint || !m_cullPaint || AnyAreaPart([&r](const AreaPart& a) { return RectsMeet(r, a.rect); });
}

bool CTimingView::MayShowInWindow(double t0, double t1, double d0, double d1) const {
    if (!m_painting || Output().IsPicture() || !m_cullPaint) return true;
    // Labels and glyphs lie beside the object.
    return Shows(PaintedDepths(), m_visibleT0, m_visibleT1, m_paintMargin, t0, t1, d0, d1);
}

LRect CTimingView::PaintedDepths() const {
    LRect r = m_paintRect;
    if (Output().IsPrinting()) {
        r.top += Output().pageOffset[1];
        r.bottom += Output().pageOffset[1];
    }
    return r;
}

void CTimingView::SetZoom(double zoom) {
    // Zoom 0, negative or not a number (a damaged file) would make the inverse infinite.
    if (!std::isfinite(zoom) || zoom <= 0.0) zoom = 1.0;
    const double before = TimeScale();
    m_zoom = std::clamp(zoom, 1e-9, 1e6);
    InvalidateLayout();
    BuildMatrices();
    KeepScrolledTime(before);
}

void CTimingView::BuildMatrices() {
    if (m_unit < kUnitPs || m_unit > kUnitS) m_unit = kUnitNs;
    const int W = m_doc.NameColumnWidth();
    const double s = TimeScale();
    MatrixSetIdentity(&m_matrix);
    MatrixSetIdentity(&m_inverse);
    MatrixScale(&m_matrix, s, -1.0);
    MatrixTranslate(&m_matrix, W, 0);
    MatrixTranslate(&m_matrix, 200, 0);
    MatrixTranslate(&m_matrix, Output().pageOffset[0], -Output().pageOffset[1]);
    MatrixTranslate(&m_inverse, -Output().pageOffset[0], Output().pageOffset[1]);
    MatrixTranslate(&m_inverse, -200, 0);
    MatrixTranslate(&m_inverse, -W, 0);
    MatrixScale(&m_inverse, 1.0 / s, -1.0);
}

DPoint2 CTimingView::DiagramToLogical(DrawSurface* dc, DiagPoint p, bool windowRelative) const {
    return LogicalMapOf(dc, windowRelative)(p);
}

CTimingView::LogicalMap CTimingView::LogicalMapOf(DrawSurface* dc, bool windowRelative) const {
    LogicalMap map;
    map.matrix = m_matrix;
    map.offsetX = Output().pictureOffsetX;
    if (GetPanePosition(dc) & 1) map.paneX = m_doc.NameColumnWidth();
    if (windowRelative) {
        const LRect r = GetVisibleLogicalRect(dc);
        map.windowX = r.left;
        map.windowY = r.top;
    }
    return map;
}

DiagPoint CTimingView::LogicalToDiagram(DPoint2 p) const {
    const DPoint2 d = MatrixTransformPoint(&m_inverse, p);
    return {d.x, d.y};
}

int CTimingView::TimeSpanToLogical(double t1, double t2) const {
    const DPoint2 a = MatrixTransformPoint(&m_matrix, {t1, 0});
    const DPoint2 b = MatrixTransformPoint(&m_matrix, {t2, 0});
    return RoundHalf(std::fabs(b.x - a.x));
}

LRect CTimingView::GetVisibleLogicalRect(const DrawSurface* dc) const {
    if (Output().IsPicture()) return {0, 0, Output().pictureSize[0], Output().pictureSize[1]};
    if (dc && Output().IsPrinting()) {
        const double k = dc->DevicePerLogical();
        const double d = k * 2540.0 * 0.03937007874015748;  // device pixels per mm
        const DevPoint size = dc->DeviceSize();
        const int left = RoundHalf(d * Output().pageLeftMm);
        const int top = RoundHalf(d * Output().pageTopMm);
        const int right = size.x - RoundHalf(d * Output().pageRightMm);
        const int bottom = size.y - RoundHalf(d * Output().pageBottomMm);
        // The page's place on the printed plane is the surface's origin.
        const LPoint o = dc->Origin();
        return {o.x + RoundHalf(left / k), o.y - RoundHalf(top / k), o.x + RoundHalf(right / k), o.y - RoundHalf(bottom / k)};
    }
    const double k = m_screenDpi / 2540.0;
    return {RoundHalf(m_scrollX / k), -RoundHalf(m_scrollY / k), RoundHalf((m_scrollX + m_clientW) / k),
            -RoundHalf((m_scrollY + m_clientH) / k)};
}

int CTimingView::GetDiagramWidthMm() const {
    const LRect r = GetVisibleLogicalRect(nullptr);
    const int w = RoundHalf((r.right - r.left - m_doc.NameColumnWidth()) * 0.01);
    const int res = w + 8;
    if (res < 50) return 100;
    if (res > 500) return 500;
    return res;
}

double CTimingView::GetSlopeTime(const DrawSurface* dc, const Waveform* w) const {
    if (!w || !w->slopedEdges) return 0.0;
    const double px = (dc && Output().IsPrinting()) ? Output().pageOffset[0] : 0.0;
    return MatrixTransformPoint(&m_inverse, {m_doc.NameColumnWidth() + 300.0 + px, 0}).x;
}

double CTimingView::XDistanceToTime(double dx) const {
    return TransformByMatrix(m_inverse, {dx, 0}).x - TransformByMatrix(m_inverse, {0, 0}).x;
}

DiagPoint CTimingView::MeasureTextInDiagramUnits(DrawSurface& dc, DiagPoint at, const std::string& text) const {
    TextExtent e = dc.Measure(text);
    if (e.cy == 0) e.cy = 200;
    DPoint2 p = MatrixTransformPoint(&m_matrix, {at.t, at.depth});
    p.x -= e.cx;
    p.y += e.cy;
    const DPoint2 back = MatrixTransformPoint(&m_inverse, p);
    return {at.t - back.x, at.depth - back.y};
}

void CTimingView::GetDiagramExtent(double& cx, double& cy) const {
    double depth = 0.0, end = 0.0;
    // On screen, lanes and depths the view keeps current give the extent without a walk down
    // every row, as the paint takes it. Depths an edit dropped are worked out here once and kept
    // for the paint and the edits that follow, instead of a walk of every row for each extent.
    const bool screen = Output().IsWindow();
    if (screen && m_lanesValid &&
        m_lanes.rows.size() == static_cast<std::size_t>(ListCount(m_doc.Waveforms())) && !m_lanes.laneCounts.empty())
        m_doc.DiagramExtentWithLanes(depth, end, HiddenShown(), Settings().Height, m_lanes.laneCounts.back(),
                                     -Depths().below, &m_paintedLabels);
    else
        m_doc.DiagramExtent(depth, end, HiddenShown(), Settings().Height, &m_paintedLabels);
    end = std::max(end, m_doc.EndTime());
    const double x = end + 20 * UnitFactor();
    if (Settings().ShowPrintHeadersFooters) {
        int tallest = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string& text = m_doc.Look().footerText[i];
            int lines = 1;
            for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
            tallest = std::max(tallest, RoundHalf(m_doc.Look().footerFont[i].height * 35.277 * lines));
        }
        depth += tallest;
    }
    cx = std::fabs(std::round(MatrixTransformPoint(&m_matrix, {x, 0}).x));
    cy = std::fabs(std::round(MatrixTransformPoint(&m_matrix, {0, depth}).y));
}

double CTimingView::TimeToDiagramX(double t) const {
    return RoundHalf(MatrixTransformPoint(&m_matrix, {t, 0}).x - (Output().pageOffset[0] + m_doc.NameColumnWidth() + 200));
}

int CTimingView::GetPanePosition(const DrawSurface* dc) const {
    if (dc && Output().IsPrinting()) return 0;
    if (Output().clipboard) return m_doc.Clipboard().whatName ? 0 : 1;
    return m_paneId;
}

double CTimingView::PaneTimeShift(int pane, double t) const {
    if (!(pane & 1)) return t;
    return t - MatrixTransformPoint(&m_inverse, {2.0 * m_doc.NameColumnWidth() + 200, 0}).x;
}

int CTimingView::PixelsToLogical(int pixels) const { return RoundHalf(pixels * 2540.0 / m_screenDpi); }

int CTimingView::GetFirstRowDepth(const DrawSurface* dc) const {
    return -GetDiagramTopY() + ((dc && Output().IsPrinting()) ? Output().pageOffset[1] : 0);
}

bool CTimingView::HiddenShown() const {
    return Settings().ShowHidden && Output().ShowsHiddenObjects();
}

bool CTimingView::ScrollToPosition(double t, double y, bool force, int& xPx, int& yPx) const {
    const double k = m_screenDpi / 2540.0;
    double cx = 0, cy = 0;
    GetDiagramExtent(cx, cy);
    const double x0 = m_scrollX / k, y0 = m_scrollY / k;  // logical, y as a positive distance
    double x = x0, yy = y0;
    if (t == -1) x = cx;
    else if (t != -2) x = RoundHalf(MatrixTransformPoint(&m_matrix, {t * UnitFactor(), 0}).x) - 200 - m_doc.NameColumnWidth();
    if (y == -1) yy = cy;
    else if (y != -2) yy = -RoundHalf(MatrixTransformPoint(&m_matrix, {0, y}).y);
    if (!force && x == x0 && yy == y0) return false;
    xPx = std::max(0, RoundHalf(x * k));
    yPx = std::max(0, RoundHalf(yy * k));
    return true;
}

int CTimingView::ScrollToTime(double t, bool force, int& xPx, int& yPx) const {
    return EnsureVisible(std::round(t / UnitFactor()), -2, force, xPx, yPx);
}

DiagPoint CTimingView::MeasureObjectLabel(DrawSurface& dc, const void* object) const {
    if (!object) return {};
    const LogFont* font = nullptr;
    std::string text;
    double offsetY = 0.0;
    switch (KindOf(object)) {
        case kKindRelationship: {
            const auto* r = static_cast<const Relationship*>(object);
            font = &r->font, offsetY = r->labelOffsetY, text = m_doc.RelationshipLabelText(r);
            break;
        }
        case kKindSampleEvent: {
            const auto* e = static_cast<const SampleEvent*>(object);
            font = &e->font, offsetY = e->labelOffsetY, text = m_doc.SampleEventLabelText(e);
            break;
        }
        case kKindFlagEvent: {
            const auto* f = static_cast<const FlagEvent*>(object);
            font = &f->font, offsetY = f->labelOffsetY, text = m_doc.FlagLabelText(f);
            break;
        }
        default: return {};
    }
    if (!(offsetY > 999999.0)) return {};
    dc.SetFont(GetZoomedFont(*font, Output().textScale));
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    return MeasureTextInDiagramUnits(dc, {0, 0}, text);
}

double CTimingView::MeasureSampleText(DrawSurface& dc) const {
    dc.SetFont(GetZoomedFont(Settings().AnnotationFont, 1.0));
    return MeasureTextInDiagramUnits(dc, {0, 0}, "Worst-Case, VCCA =2.3V, VCCI =3.0V, TJ =125").t;
}

double CTimingView::MeasureSampleTextAtFitZoom(DrawSurface& dc, int widthMm) {
    const double saved = m_zoom;
    SetZoom(m_doc.FullViewZoom(widthMm < 0 ? GetDiagramWidthMm() : widthMm));
    const double width = MeasureSampleText(dc);
    SetZoom(saved);
    return width;
}

void CTimingView::GetVisibleDiagramRange(double& t0, double& t1, double& y0, double& y1) const {
    const LRect r = GetVisibleLogicalRect(nullptr);
    const int W = m_doc.NameColumnWidth();
    const DPoint2 a = MatrixTransformPoint(&m_inverse, {static_cast<double>(r.left + W), static_cast<double>(r.top)});
    const DPoint2 b = MatrixTransformPoint(
        &m_inverse, {static_cast<double>(r.right + ((GetPanePosition(nullptr) & 1) ? W : 0)), static_cast<double>(r.bottom)});
    t0 = a.x;
    y0 = a.y;
    t1 = b.x;
    y1 = b.y;
}

int CTimingView::EnsureVisible(double t, double y, bool force, int& xPx, int& yPx) const {
    if (force) return ScrollToPosition(t, y, true, xPx, yPx) ? 1 : 1;
    double t0, t1, y0, y1;
    GetVisibleDiagramRange(t0, t1, y0, y1);
    const double f = UnitFactor();
    t0 = std::round(t0 / f);
    t1 = std::round(t1 / f);
    if (t >= 0 && t >= t0 && t < t1) return 0;
    double nt = t, ny = y;
    if (t >= 0) nt = std::max(0.0, t - std::trunc(std::round(t1 - t0) / 2));
    // A visible y only keeps the vertical position; the horizontal scroll still happens.
    if (y >= 0 && y >= y0 && y < y1) ny = -2;
    else if (y >= 0) ny = std::max(0.0, y - std::trunc(std::round(y1 - y0) / 2));
    return ScrollToPosition(nt, ny, false, xPx, yPx) ? 1 : 0;
}

}  // namespace view
