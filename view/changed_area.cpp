// Where an edit of some rows and relationships changed the picture: the window paints that
// part again instead of the whole diagram.
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {
namespace {
// Labels, arrowheads, edge markers and glyphs reach this far beside what they belong to: depths,
// and logical units across.
constexpr double kReach = 1000.0;
constexpr double kRowReach = 500.0;  // a row's levels, edge markers and labels stay near its band
constexpr double kReachAcross = 8000.0;
constexpr double kReachBeside = 1500.0;  // short arrows, arrowheads and markers beside a connector
constexpr double kAllTimes = 1e300;
// At most this many rectangles are painted apart; more are joined.
constexpr std::size_t kMostRects = 48;

// The label's time span: between the ends or after one of them; at a set place off the lane.
struct LabelSpan {
    double t0, t1;
    bool placed = false;  // a set place: its times and its depth off the lane
    double placedT0 = 0.0, placedT1 = 0.0, offsetY = 0.0;
};
template <class T>
LabelSpan LabelTimes(const T* o, double labelWidth, const LaneEntry& e, double reach) {
    const double width = std::max(0.0, std::fabs(labelWidth)) * 2;
    const double t0 = std::min(e.t1, e.t2), t1 = std::max(e.t1, e.t2);
    LabelSpan out{t0 - reach, t1 + width + reach};
    if (o->labelOffsetY <= 999999.0)
        out = {out.t0, out.t1, true, t0 + o->labelOffsetX - reach, t1 + o->labelOffsetX + width + reach, o->labelOffsetY};
    return out;
}

LRect Join(const LRect& a, const LRect& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
}
}  // namespace

void ViewCaches::MarkRowChanged(const Waveform* w) {
    const RowDepths& depths = Depths();
    // The row's place from the names the lanes keep; by the depths' table when it stands elsewhere.
    std::size_t row = depths.items.size();
    if (m_lanesValid && m_lanes.names) m_lanes.names->Find(w->name, &row);
    const bool placed = row < depths.items.size() && depths.items[row] == w;
    if (placed ? !depths.ShownAt(row) : !depths.Shown(w)) return;  // not shown
    const double bottom = placed ? depths.OfRow(row) : depths.Of(w);
    const double top = bottom - GetWaveformHeight(w, m_view.Doc().Waveforms(), m_view.Settings().Height);
    m_changed.boxes.push_back({-kAllTimes, kAllTimes, top - kRowReach, bottom + kRowReach});
}

void ViewCaches::MarkEntryChanged(const LaneEntry& e) {
    // An arrow along its lane with its label, and a connector down from each end's row to it.
    const RowDepths& depths = Depths();
    const double L = LaneDepth(e);
    const double d1 = depths.OfRow(e.firstRow, e.first), d2 = depths.OfRow(e.secondRow, e.second);
    const double reach = std::fabs(m_view.XDistanceToTime(kReachAcross)), near = std::fabs(m_view.XDistanceToTime(kReachBeside));
    const double labelWidth = m_paintedLabels.Of(e.object).width;
    const LabelSpan label = KindOf(e.object) == kKindRelationship
                                ? LabelTimes(static_cast<const Relationship*>(e.object), labelWidth, e, reach)
                                : LabelTimes(static_cast<const SampleEvent*>(e.object), labelWidth, e, reach);
    m_changed.boxes.push_back({label.t0, label.t1, L - kReach, L + kReach});
    if (label.placed)
        m_changed.boxes.push_back({label.placedT0, label.placedT1, L + label.offsetY - kReach, L + label.offsetY + kReach});
    m_changed.boxes.push_back({e.t1 - near, e.t1 + near, std::min(L, d1) - kReach, std::max(L, d1) + kReach});
    m_changed.boxes.push_back({e.t2 - near, e.t2 + near, std::min(L, d2) - kReach, std::max(L, d2) + kReach});
}

void ViewCaches::NoteStartChanged(double t) {
    if (m_changed.startsLost) return;
    if (m_changed.starts.size() >= 4096) {
        m_changed.startsLost = true;
        m_changed.starts.clear();
        return;
    }
    m_changed.starts.push_back(t);
}

bool ViewCaches::ChangesReachFurther(const std::vector<const Waveform*>& rows) const {
    if (rows.empty()) return false;
    for (const Waveform* w : rows)
        if (w->gridShown && w->gridLineStyle != 0) return true;  // grid lines cross other rows
    const std::unordered_set<const Waveform*> changed(rows.begin(), rows.end());
    std::optional<WaveformNames> names;  // made when a note or flag first asks
    auto changedRow = [&](const char* name) {
        if (!names) names.emplace(m_view.Doc().Waveforms());
        return changed.count(names->Find(name)) != 0;
    };
    // Notes placed at or tied to an edge of a changed row move with it, wherever they are.
    for (const Annotation* a : SItems<Annotation>(m_view.Doc().Annotations()))
        if ((a->attachMode != 0 || a->anchorMode == 4) && changedRow(a->rowName)) return true;
    for (const FlagEvent* f : SItems<FlagEvent>(m_view.Doc().FlagEvents()))
        if (changedRow(f->triggerRow) || changedRow(f->hostRow)) return true;
    return false;
}

bool CTimingView::ChangedArea(std::vector<LRect>& area) const {
    area.clear();
    if (m_caches.ChangedWhole()) return false;
    const LRect R = m_transform.GetVisibleLogicalRect(nullptr);
    auto x = [&](double t) {
        if (t <= -kAllTimes) return static_cast<double>(R.left);
        if (t >= kAllTimes) return static_cast<double>(R.right);
        return std::clamp(m_transform.DiagramToLogical(nullptr, {t, 0}, false).x, static_cast<double>(R.left),
                          static_cast<double>(R.right));
    };
    // Depths grow downwards, logical y upwards. A box below or above the window needs no times.
    auto take = [&](const ViewCaches::ChangedBox& b) {
        const int top = std::min(R.top, static_cast<int>(std::ceil(-b.d0)));
        const int bottom = std::max(R.bottom, static_cast<int>(std::floor(-b.d1)));
        if (!(top > bottom)) return;
        const LRect r{static_cast<int>(std::floor(x(b.t0))), top, static_cast<int>(std::ceil(x(b.t1))), bottom};
        if (r.left < r.right) area.push_back(r);
    };
    for (const ViewCaches::ChangedBox& b : m_caches.ChangedBoxes()) take(b);
    const double reach = std::fabs(m_transform.XDistanceToTime(kReachAcross));
    for (const SelectionItem& it : m_selection.GetSelection())
        take({std::min(it.boxLeft, it.boxRight) - reach, std::max(it.boxLeft, it.boxRight) + reach,
              std::min(it.boxTop, it.boxBottom) - kReach, std::max(it.boxTop, it.boxBottom) + kReach});
    if (area.size() > 8 * kMostRects) area = {R};
    // Rectangles that the one holding both covers nearly as well are painted as one.
    auto size = [](const LRect& r) { return static_cast<double>(r.right - r.left) * (r.top - r.bottom); };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < area.size(); ++i)
            for (std::size_t j = i + 1; j < area.size(); ++j) {
                const LRect both = Join(area[i], area[j]);
                if (RectsMeet(area[i], area[j]) && size(both) <= 1.25 * (size(area[i]) + size(area[j]))) {
                    area[i] = both;
                    area.erase(area.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    --j;
                }
            }
    }
    // Too many: neighbours from the top down are joined in pairs.
    while (area.size() > kMostRects) {
        std::sort(area.begin(), area.end(), [](const LRect& a, const LRect& b) { return a.top > b.top; });
        std::vector<LRect> fewer;
        for (std::size_t i = 0; i < area.size(); i += 2) fewer.push_back(i + 1 < area.size() ? Join(area[i], area[i + 1]) : area[i]);
        area = std::move(fewer);
    }
    return true;
}

}  // namespace view
