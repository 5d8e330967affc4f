// Moving the mouse: the tip timer, entering the view, auto-pan, the feedback of each drag mode,
// the live edge drag, rubber bands, then the hover state again.
#include <algorithm>
#include <cmath>

#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/diagram_content.h"
#include "platform/trace.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr Colour kBandGrey = Rgb(220, 220, 220);
constexpr int kTimeScaleHeight = 1400;
}  // namespace

void ViewInteraction::OnMouseMove(int x, int y, MouseFlags flags) {
    if (!m_host.HasFocus()) return;
    m_host.KillTimer(kHoverTipTimer);
    if (m_tipShown) {
        m_feedback.Remove(m_tipShape);
        m_tipShown = false;
        m_host.RepaintFeedback();
    }
    m_host.StartTimer(kHoverTipTimer, 500);
    const Logical l = ClientToLogical(x, y);
    if (!m_tracking) {
        m_hoverLogical = l;
        OnMouseEnter(x, y, flags);
        m_tracking = true;
        m_inBand = true;
    } else if (m_rowDragFrom == 0) {
        const double lx = ColumnX(l);
        const int below = ScaleHeightBelowTop(y);
        if (!SecondColumn() && lx <= NameWidth()) {
            if (m_buttonDown && m_autoPanDirection != 1) {
                EraseRubberBand();
                AutoPan(1);
                m_autoPanDirection = 1;
            }
        } else if (below > kTimeScaleHeight) {
            m_inBand = false;
        } else if (!m_inBand && m_buttonDown && m_autoPanDirection != 2) {
            EraseRubberBand();
            AutoPan(2);
            m_autoPanDirection = 2;
        }
    }
    const DiagPoint d = ToDiagram(l);
    m_mouse = {SnapTime(d.t), static_cast<double>(RoundHalf(d.depth))};
    m_hoverX = x, m_hoverY = y;
    m_hoverLogical = l;
    MoveFeedback(flags);
    HoverOff(5);
    if (m_hoverX < 0) m_hoverX = x, m_hoverY = y;  // auto-pan cleared the point
    m_hoverLogical = ClientToLogical(m_hoverX, m_hoverY);
    if (!HoverOn(6)) m_hoverX = m_hoverY = -1;
}

void ViewInteraction::MoveFeedback(MouseFlags flags) {
    switch (m_mode) {
        case ToolGrowRegion: {
            if (!m_growFirstSet) {
                SetCursorIfChanged(kCursorGrowRegion);
                break;
            }
            if (ScaleHeightBelowTop(m_hoverY) <= kTimeScaleHeight) break;
            if (!SecondColumn() && ColumnX(m_hoverLogical) <= NameWidth()) break;
            m_feedback.Remove(m_growShape);
            m_growB = ToDiagram(m_hoverLogical);
            m_growShape.a = PaneLogical(m_growA);
            m_growShape.b = PaneLogical(m_growB);
            m_feedback.Toggle(m_growShape);
            m_host.RepaintFeedback();
            break;
        }
        case ToolEdgePressed:
        case ToolDragEdge: {
            if (!m_edgeDrag.Active()) break;
            const EdgeDrag::Step step = m_edgeDrag.MoveTo(m_mouse.t);
            if (step == EdgeDrag::Step::BelowThreshold) break;
            if (m_mode == ToolEdgePressed) {
                m_mode = ToolDragEdge;
                m_view.m_toolMode = m_mode;
            }
            if (step != EdgeDrag::Step::Moved) break;
            m_hoverEdgeTime = SnapTime(m_edgeDrag.EdgeTimeNow());
            for (Waveform* w : m_edgeDrag.LastMoved()) m_view.RowTimesChanged(w);
            m_host.RepaintRows(m_edgeDrag.LastMoved());
            if (m_content.m_diagramSettings.markedWaveform[0]) {
                const DevPoint p = ToClient(m_edgeDrag.EdgeTimeNow(), m_mouse.depth);
                m_host.WarpPointer(p.x, m_hoverY);
            }
            break;
        }
        case ToolPanTimeScale: {
            const double x = m_view.PixelsToLogical(m_hoverX) + (SecondColumn() ? NameWidth() : 0) - 200;
            const double span = m_view.XDistanceToTime(x - NameWidth());
            const double left = std::max(0.0, m_scaleAnchor - span);
            int px = 0, py = 0;
            if (m_view.ScrollToPosition(left / Unit(), -2, true, px, py)) m_host.ScrollTo(px, py);
            break;
        }
        case ToolRelationshipPressed:
            if (m_mouse.depth != m_hoverRelY) {
                m_mode = ToolDragRelationship;
                m_buttonDown = true;
            }
            break;
        case ToolFlagPressed:
            if (m_mouse.depth != m_hoverFlagY) {
                m_mode = ToolDragFlag;
                m_buttonDown = true;
            }
            break;
        case ToolRelationEnd:
        case ToolSampleEventEnd:
        case ToolFlagEventEnd:
        case ToolDrawingEnd: DrawRubberBand(flags); break;
        case ToolDragDrawing:
            if (!m_grabPart) DrawRubberBand(flags);
            break;
        default: break;
    }
    m_view.m_toolMode = m_mode;
}

void ViewInteraction::EraseRubberBand() {
    if (!m_bandShown) return;
    m_feedback.Remove(m_band);
    m_bandShown = false;
    m_host.RepaintFeedback();
}

void ViewInteraction::DrawRubberBand(MouseFlags flags) {
    EraseRubberBand();
    FeedbackShape band;
    band.colour = kBandGrey;
    band.kind = FeedbackKind::Line;
    LPoint end = PaneLogical(m_mouse);
    DiagPoint corner = m_mouse;
    const bool drawing = m_mode == ToolDrawingEnd || m_mode == ToolDragDrawing;
    const Drawing* dr = m_mode == ToolDragDrawing ? m_hoverDrawing : nullptr;
    if (dr && m_hoverHandle == kHandleBody) {
        // A moved drawing: its outline shifted by the mouse's offset from the press.
        if (m_mouse.t == m_press.t && m_mouse.depth == m_press.depth) return;
        const double dt = m_mouse.t - m_press.t, dd = m_mouse.depth - m_press.depth;
        band.kind = dr->drawingKind == kDrawBox ? FeedbackKind::Frame : FeedbackKind::Line;
        band.a = PaneLogical({dr->x1 + dt, dr->y1 + dd});
        band.b = PaneLogical({dr->x2 + dt, dr->y2 + dd});
    } else {
        band.a = m_anchorWindow;
        const bool box = drawing && ((m_mode == ToolDrawingEnd && m_drawingShape == kDrawBox) ||
                                     (dr && dr->drawingKind == kDrawBox));
        if (drawing && m_braceFlag) {
            // A brace keeps to the axis along which the mouse moved more.
            if (std::abs(end.x - band.a.x) < std::abs(end.y - band.a.y)) end.x = band.a.x;
            else end.y = band.a.y;
            corner = ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)});
            corner = {SnapTime(corner.t), static_cast<double>(RoundHalf(corner.depth))};
        } else if (drawing && flags.shift && !box) {
            double ex = end.x, ey = end.y;
            SnapAngle(band.a.x, band.a.y, ex, ey, 15.0);
            end = {RoundHalf(ex), RoundHalf(ey)};
            corner = ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)});
            corner = {SnapTime(corner.t), static_cast<double>(RoundHalf(corner.depth))};
        }
        band.kind = box ? FeedbackKind::Frame : FeedbackKind::Line;
        band.b = end;
    }
    m_movingCorner = corner;
    m_band = band;
    m_feedback.Toggle(m_band);
    m_bandShown = true;
    m_host.RepaintFeedback();
}

void ViewInteraction::AutoPan(int forced) {
    if (FocusTraceOn()) Trace("MouseLeave\n");
    if (!m_buttonDown || !m_view.Settings().Autopan) return;
    const LRect r = m_view.GetVisibleLogicalRect(nullptr);
    const int margin = m_view.PixelsToLogical(20);
    const double x = m_hoverLogical.x, y = m_hoverLogical.y;
    const bool left = (forced & 1) || x < r.left + margin;
    const bool right = x > r.right - margin;
    const bool up = (forced & 2) || y > r.top - margin;
    const bool down = y < r.bottom + margin;
    m_hoverX = m_hoverY = -1;
    m_bandShown = false;
    double t0, t1, y0, y1;
    m_view.GetVisibleDiagramRange(t0, t1, y0, y1);
    double nt = -2, ny = -2;
    if (right) nt = t0 + (t1 - t0) * 0.25;
    else if (left) nt = (t0 < 1.0 || t0 - (t1 - t0) * 0.25 < 0) ? 0.0 : t0 - (t1 - t0) * 0.25;
    if (down) ny = y0 + (y1 - y0) * 0.25;
    else if (up) ny = (y0 < 1.0 || y0 - (y1 - y0) * 0.25 < 0) ? 0.0 : y0 - (y1 - y0) * 0.25;
    if (nt == -2 && ny == -2) return;
    if (nt != -2) nt = RoundHalf(nt / Unit());
    int px = 0, py = 0;
    if (m_view.ScrollToPosition(nt, ny, true, px, py)) m_host.ScrollTo(px, py);
}

}  // namespace view
