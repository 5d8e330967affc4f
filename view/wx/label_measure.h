#pragma once
// The surface a diagram window measures label texts on between paints. It lives as long as the
// window and keeps the fonts it made and what each text measured in each font: every layout (each
// zoom, for one) measures every automatic label again, and a text measures the same in the same
// font at any zoom.
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "view/draw_surface.h"
#include "view/wx/wx_surface.h"

namespace view {

class LabelMeasure {
public:
    explicit LabelMeasure(double dpi);
    ~LabelMeasure();
    LabelMeasure(const LabelMeasure&) = delete;
    LabelMeasure& operator=(const LabelMeasure&) = delete;

    DrawSurface& Surface();
    // The fonts and extents measured here, for the window's paint surfaces to share.
    KeptTextMetrics& Metrics() { return m_metrics; }

private:
    KeptTextMetrics m_metrics;
    wxBitmap m_scratch;
    wxMemoryDC m_dc;
    std::unique_ptr<WxSurface> m_surface;
};

}  // namespace view
