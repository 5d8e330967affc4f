// What a window paint keeps of its merged start connectors for the next paint, and where the
// edits since moved them.
#include <algorithm>
#include <cmath>

#include "view/view_caches.h"

namespace view {

KeptStartSpans::Key ViewCaches::StartSpansKey(const ViewTransform::LogicalMap& toLogical, double margin,
                                              const LRect& window, double t0, double t1) {
    KeptStartSpans::Key key;
    std::size_t k = 0;
    for (const auto& row : toLogical.matrix.m)
        for (double v : row) key.placing[k++] = v;
    for (double v : {toLogical.offsetX, toLogical.paneX, toLogical.windowX, toLogical.windowY, t0, t1, margin})
        key.placing[k++] = v;
    key.window = window;
    Depths();
    key.depths = m_depthsMade;
    key.culling = m_culling.Builds();
    key.showHidden = m_view.HiddenShown();
    key.rowHeight = m_view.Settings().Height;
    return key;
}

bool ViewCaches::StartPlacesChanged(const ViewTransform::LogicalMap& toLogical, std::vector<int>& xs,
                                     std::vector<std::uint32_t>& entries) const {
    xs.clear();
    entries.clear();
    if (m_changed.whole || m_changed.startsLost) return false;
    // A connector's place is its start time's x alone, whatever its depth.
    if (toLogical({0.0, 0.0}).x != toLogical({0.0, 1e6}).x) return false;
    const double near = std::fabs(m_view.XDistanceToTime(2.0));
    for (double t : m_changed.starts) {
        if (!std::isfinite(t)) continue;  // drew no connector
        xs.push_back(RoundHalf(toLogical({t, 0.0}).x));
        m_culling.StartsNear(t - near, t + near, entries);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return true;
}

}  // namespace view
