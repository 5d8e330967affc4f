/*
 * Measures on a WxSurface drawn over a memory DC on a small scratch bitmap. The surface keeps what
 * it measures in m_metrics.
 */
#include "view/wx/label_measure.h"

namespace view {

namespace {
const wxSize kScratchSize(8, 8);
}

LabelMeasure::LabelMeasure(double dpi)
    : m_scratch(kScratchSize), m_dc(m_scratch), m_surface(std::make_unique<WxSurface>(m_dc, dpi, kScratchSize)) {
    m_surface->ShareTextMetrics(m_metrics);
}

LabelMeasure::~LabelMeasure() = default;

DrawSurface& LabelMeasure::Surface() { return *m_surface; }

}  // namespace view
