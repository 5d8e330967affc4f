/*
 * Runs three gestures that change what the view shows, all through the shared tool context. For
 * Grow Region, the first release in the diagram records a corner and draws a frame with a time
 * scale, each move redraws it to the mouse, and the second release removes it, goes back to the
 * pointer and zooms to the rectangle's times. A time-scale pan saves the current mode, scrolls on
 * each move so the anchored time stays under the mouse, and restores the mode at the release.
 * Auto-pan scrolls a quarter of the visible range towards the side a drag leaves by, erasing the
 * shared rubber band first.
 */
#include "view/interaction/pan_zoom_tool.h"

#include <algorithm>

#include "document/diagram_zoom.h"
#include "platform/trace.h"

namespace view {

void PanZoomTool::ReleaseGrow(DiagPoint d, LogicalPoint l, int y) {
    if (!m_growFirstSet) {
        // Only a first release below the time scale and right of the name column starts the
        // rectangle, with both corners on that point; anywhere else it is ignored and the tool
        // keeps waiting. The second release makes no such check.
        if (m_ctx.ScaleHeightBelowTop(y) > kTimeScaleHeight && m_ctx.ColumnX(l) > m_ctx.NameWidth()) {
            m_growFirstSet = true;
            m_growA = m_growB = d;
            m_growShapes = GrowShapes();
            m_ctx.ToggleShapes(m_growShapes);
            m_ctx.buttonDown = true;
        }
        return;
    }
    // DropGrow clears m_growFirstSet, so the release after this one starts a new rectangle.
    m_ctx.buttonDown = false;
    DropGrow();
    m_ctx.SetMode(ToolPointer);
    const double unit = m_ctx.Unit();
    // Corner times become whole units, e.g. t 12340 with a unit of 10 gives 1234. Depths pass
    // unchanged, and the corners are not put in order here.
    ZoomOf(m_ctx.doc).ZoomToTimeRange(RoundHalf(m_growA.t / unit), m_growA.depth, RoundHalf(m_growB.t / unit), m_growB.depth);
}

void PanZoomTool::MoveGrow() {
    if (!m_growFirstSet) {
        m_ctx.SetCursorIfChanged(kCursorGrowRegion);
        return;
    }
    // Moves into the time scale or over the names leave the second corner where it last was.
    if (m_ctx.ScaleHeightBelowTop(m_ctx.hoverY) <= kTimeScaleHeight) return;
    if (m_ctx.OverNames(m_ctx.hoverLogical)) return;
    // The old frame and scale are removed before the new pair is toggled in, so one rectangle
    // shows at a time.
    for (const FeedbackShape& s : m_growShapes) m_ctx.feedback.Remove(s);
    m_growB = m_ctx.ToDiagram(m_ctx.hoverLogical);
    m_growShapes = GrowShapes();
    m_ctx.ToggleShapes(m_growShapes);
}

std::vector<FeedbackShape> PanZoomTool::GrowShapes() const {
    const LPoint a = m_ctx.PaneLogical(m_growA), b = m_ctx.PaneLogical(m_growB);
    FeedbackShape frame;
    frame.kind = FeedbackKind::Frame;
    frame.a = a;
    frame.b = b;
    frame.colour = Rgb(127, 127, 127);
    // The scale runs over the rectangle's width, the height of the view's own from its top.
    FeedbackShape scale;
    scale.kind = FeedbackKind::TimeScale;
    // The top is the larger logical y, and the scale reaches 750 logical units below it.
    const int top = std::max(a.y, b.y);
    scale.a = {std::min(a.x, b.x), top};
    scale.b = {std::max(a.x, b.x), top - 750};
    // Sorted so the scale reads from the earlier time to the later, whichever corner came first.
    scale.first = std::min(m_growA.t, m_growB.t);
    scale.last = std::max(m_growA.t, m_growB.t);
    return {frame, scale};
}

void PanZoomTool::DropGrow() {
    if (!m_growFirstSet) return;
    for (const FeedbackShape& s : m_growShapes) m_ctx.feedback.Remove(s);
    m_growFirstSet = false;
}

void PanZoomTool::RedrawGrow() {
    if (m_growFirstSet)
        for (const FeedbackShape& s : m_growShapes) m_ctx.feedback.Toggle(s);
}

bool PanZoomTool::PressPan() {
    // A negative anchor means the press was not in the time scale. A press on the name column's
    // border is left to the markers.
    if (m_candidates.scaleAnchor < 0 || m_candidates.onBorder) return false;
    // The time scale pans in every mode; the tool comes back at the release.
    m_savedMode = m_ctx.mode;
    // buttonDown is set so the following moves reach MovePan.
    m_ctx.mode = ToolPanTimeScale, m_ctx.buttonDown = true;
    return true;
}

void PanZoomTool::MovePan() {
    const ViewTransform& transform = m_ctx.transform;
    const int names = m_ctx.NameWidth();
    // Finds the time span between the names' edge and the mouse and starts the view that much
    // before the anchor, keeping the anchored time under the mouse. For example, anchor 5000 and
    // span 1200 give 3800, while a span of 6000 clamps to 0.
    const double x = transform.PixelsToLogical(m_ctx.hoverX) + (m_ctx.SecondColumn() ? names : 0) - 200;
    const double span = transform.XDistanceToTime(x - names);
    const double left = std::max(0.0, m_candidates.scaleAnchor - span);
    int px = 0, py = 0;
    // A vertical position of -2 leaves the vertical scroll as it is, as AutoPan also uses it.
    if (transform.ScrollToPosition(left / transform.ValueUnitFactor(), -2, true, px, py)) m_ctx.host.ScrollTo(px, py);
}

bool PanZoomTool::ReleasePan() {
    m_ctx.buttonDown = false;
    m_ctx.mode = m_savedMode;
    // Until the hover tracker sets a new anchor, PressPan refuses.
    m_candidates.scaleAnchor = -1.0;
    m_ctx.Finish();
    return true;
}

void PanZoomTool::EnterView() { m_inBand = true; }

void PanZoomTool::PanAtEdge(LogicalPoint l, int y) {
    const int below = m_ctx.ScaleHeightBelowTop(y);
    // In the first column, a drag over the names forces a pan to the left once (direction 1).
    // Below the scale, m_inBand clears. Back in the scale after that, a drag forces a pan up once
    // (direction 2). The direction stops repeats until ResetDirection.
    if (!m_ctx.SecondColumn() && m_ctx.ColumnX(l) <= m_ctx.NameWidth()) {
        if (m_ctx.buttonDown && m_autoPanDirection != 1) {
            m_band.Erase();
            AutoPan(1);
            m_autoPanDirection = 1;
        }
    } else if (below > kTimeScaleHeight) {
        m_inBand = false;
    } else if (!m_inBand && m_ctx.buttonDown && m_autoPanDirection != 2) {
        m_band.Erase();
        AutoPan(2);
        m_autoPanDirection = 2;
    }
}

void PanZoomTool::AutoPan(int forced) {
    if (FocusTraceOn()) Trace("MouseLeave\n");
    const ViewTransform& transform = m_ctx.transform;
    // The trace is written even when nothing scrolls: without the button down or the Autopan
    // setting, this returns here.
    if (!m_ctx.buttonDown || !transform.Settings().Autopan) return;
    const LRect r = transform.GetVisibleLogicalRect(nullptr);
    const int margin = transform.PixelsToLogical(20);
    const double x = m_ctx.hoverLogical.x, y = m_ctx.hoverLogical.y;
    // Bit 1 of forced means left and bit 2 means up. Other sides come from a 20-pixel margin. Up
    // means a larger y, as the top is the largest.
    const bool left = (forced & 1) || x < r.left + margin;
    const bool right = x > r.right - margin;
    const bool up = (forced & 2) || y > r.top - margin;
    const bool down = y < r.bottom + margin;
    // With the hover reset, the next move is taken as a new position.
    m_ctx.hoverX = m_ctx.hoverY = -1;
    double t0, t1, y0, y1;
    transform.GetVisibleDiagramRange(t0, t1, y0, y1);
    double nt = -2, ny = -2;
    // Right wins over left and down over up, each moving a quarter of the visible span. For
    // example, t0 400 and t1 800 give 500 to the right and 300 to the left. Going left or up
    // clamps to 0 when the start is below 1 or would turn negative.
    if (right) nt = t0 + (t1 - t0) * 0.25;
    else if (left) nt = (t0 < 1.0 || t0 - (t1 - t0) * 0.25 < 0) ? 0.0 : t0 - (t1 - t0) * 0.25;
    if (down) ny = y0 + (y1 - y0) * 0.25;
    else if (up) ny = (y0 < 1.0 || y0 - (y1 - y0) * 0.25 < 0) ? 0.0 : y0 - (y1 - y0) * 0.25;
    if (nt == -2 && ny == -2) return;
    // Only the time is converted to whole units; the depth goes to the scroll as it is.
    if (nt != -2) nt = RoundHalf(nt / transform.ValueUnitFactor());
    int px = 0, py = 0;
    // When no scroll position results, the band stays drawn.
    if (!transform.ScrollToPosition(nt, ny, true, px, py)) return;
    // The band goes with the scroll; the next move draws it again where it then lies. A band
    // merely forgotten would stay drawn after its tool ends.
    m_band.Erase();
    m_ctx.host.ScrollTo(px, py);
}

}  // namespace view
