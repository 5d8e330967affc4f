// The diagram's extent as the scroll range follows it.
#include "view/diagram_extent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace view {

void DiagramExtent::GetDiagramExtent(double& cx, double& cy) const {
    const DiagramSource& doc = m_transform.Doc();
    double depth = 0.0, end = 0.0;
    // On screen, lanes and depths the view keeps current give the extent without a walk down
    // every row, as the paint takes it. Depths an edit dropped are worked out here once and kept
    // for the paint and the edits that follow, instead of a walk of every row for each extent.
    const bool screen = m_transform.Output().IsWindow();
    const LaneLayout* lanes = screen ? m_caches.CurrentLanes() : nullptr;
    if (lanes && !lanes->laneCounts.empty())
        doc.DiagramExtentWithLanes(depth, end, m_transform.HiddenShown(), m_transform.Settings().Height,
                                   lanes->laneCounts.back(), -m_caches.Depths().below, &m_caches.Labels());
    else
        doc.DiagramExtent(depth, end, m_transform.HiddenShown(), m_transform.Settings().Height, &m_caches.Labels());
    end = std::max(end, doc.EndTime());
    const double x = end + 20 * m_transform.ValueUnitFactor();
    if (m_transform.Settings().ShowPrintHeadersFooters) {
        int tallest = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string& text = doc.Look().footerText[i];
            int lines = 1;
            for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
            tallest = std::max(tallest, RoundHalf(doc.Look().footerFont[i].height * 35.277 * lines));
        }
        depth += tallest;
    }
    cx = std::fabs(std::round(MatrixTransformPoint(&m_transform.Matrix(), {x, 0}).x + m_transform.OriginX()));
    cy = std::fabs(std::round(MatrixTransformPoint(&m_transform.Matrix(), {0, depth}).y));
}

}  // namespace view
