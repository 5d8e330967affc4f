// Where an edit of some rows and relationships changed the picture: the window paints that
// part again instead of the whole diagram.
#include <cmath>
#include <unordered_set>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {
namespace {
// Labels, arrowheads, edge markers and glyphs reach this far beside what they belong to.
constexpr double kReach = 2000.0;
}  // namespace

void CTimingView::MarkRowChanged(const Waveform* w) {
    const RowDepths& depths = Depths();
    if (!depths.bottom.count(w)) return;  // not shown
    const double bottom = depths.Of(w);
    const double top = bottom - GetWaveformHeight(w, m_doc.Waveforms(), Settings().Height);
    m_changed.Add(top - kReach, bottom + kReach);
}

void CTimingView::MarkEntryChanged(const LaneEntry& e) {
    const RowDepths& depths = Depths();
    const double L = LaneDepth(e);
    const double d1 = depths.Of(e.first), d2 = depths.Of(e.second);
    m_changed.Add(std::min({L, d1, d2}) - kReach, std::max({L, d1, d2}) + kReach);
    // A label at a set place lies off the lane.
    double labelOffset = 1e300;
    if (KindOf(e.object) == kKindRelationship) labelOffset = static_cast<const Relationship*>(e.object)->labelOffsetY;
    else if (KindOf(e.object) == kKindSampleEvent) labelOffset = static_cast<const SampleEvent*>(e.object)->labelOffsetY;
    if (labelOffset <= 999999.0) m_changed.Add(L + labelOffset - kReach, L + labelOffset + kReach);
}

bool CTimingView::ChangesReachFurther(const std::vector<const Waveform*>& rows) const {
    if (rows.empty()) return false;
    for (const Waveform* w : rows)
        if (w->gridShown && w->gridLineStyle != 0) return true;  // grid lines cross other rows
    const std::unordered_set<const Waveform*> changed(rows.begin(), rows.end());
    const WaveformNames names(m_doc.Waveforms());
    // Notes placed at or tied to an edge of a changed row move with it, wherever they are.
    for (const Annotation* a : SItems<Annotation>(m_doc.Annotations()))
        if ((a->attachMode != 0 || a->anchorMode == 4) && changed.count(names.Find(a->rowName))) return true;
    for (const FlagEvent* f : SItems<FlagEvent>(m_doc.FlagEvents()))
        if (changed.count(names.Find(f->triggerRow)) || changed.count(names.Find(f->hostRow))) return true;
    return false;
}

bool CTimingView::ChangedArea(LRect& area) const {
    if (m_changed.whole) return false;
    double top = m_changed.top, bottom = m_changed.bottom;
    for (const SelectionItem& it : m_selection) {
        top = std::min({top, it.boxTop - kReach, it.boxBottom - kReach});
        bottom = std::max({bottom, it.boxTop + kReach, it.boxBottom + kReach});
    }
    const LRect R = GetVisibleLogicalRect(nullptr);
    area = {R.left, R.top, R.right, R.top};  // none
    if (top > bottom) return true;
    // Depths grow downwards, logical y upwards; the area spans the window's width.
    const double yTop = -top, yBottom = -bottom;
    if (yBottom > R.top || yTop < R.bottom) return true;
    area.top = std::min(R.top, static_cast<int>(std::ceil(yTop)));
    area.bottom = std::max(R.bottom, static_cast<int>(std::floor(yBottom)));
    return true;
}

}  // namespace view
