// A live drag's repaint: only the row bands whose records changed.
#include "document/model/row_heights.h"
#include "view/timing_view.h"

namespace view {

void DiagramRenderer::DrawWaveformBand(DrawSurface& dc, Waveform* w) {
    const RowDepths& depths = m_caches.Depths();
    if (!depths.Shown(w)) return;
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    dc.SetOrigin({R.left, R.top});
    const int P = m_transform.GetPanePosition(&dc);
    const int N = (P & 1) ? R.left : R.left + m_doc.NameColumnWidth();
    const int bottom = depths.Of(w);
    double depth = bottom - GetWaveformHeight(w, m_doc.Waveforms(), m_transform.Settings().Height);
    // The row's levels (the high level lies 400 above its line), not the relationship lanes
    // stacked above them, and a little below the line for the uncertainty bands' edges.
    const LRect band{N, -(bottom - 480), R.right, -bottom - 100};
    if (band.top < R.bottom || band.bottom > R.top) return;  // not in the window
    m_scope.BeginPaint(R, P);
    dc.SetRasterOp(RasterOp::Copy);
    dc.ClipIntersect(band);
    dc.FillRect(band, Rgb(255, 255, 255));
    DrawWaveform(dc, w, 0.0, depth, false);
    DrawWaveformGrid(dc, w, false);
    if (m_doc.TimeBreaks()) DrawTimeBreaks(dc, w);
    dc.ClipReset();
    m_scope.EndPaint();
}

}  // namespace view
