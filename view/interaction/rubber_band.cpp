#include "view/interaction/rubber_band.h"

#include <cmath>
#include <cstdlib>

namespace view {
namespace {
constexpr Colour kBandGrey = Rgb(220, 220, 220);
}  // namespace

void RubberBand::Start(LPoint anchor, bool brace, DiagPoint corner) {
    m_anchor = anchor;
    m_shown = false;
    m_brace = brace;
    m_corner = corner;
}

void RubberBand::Erase() {
    if (!m_shown) return;
    m_ctx.feedback.Remove(m_band);
    m_shown = false;
    m_ctx.host.RepaintFeedback();
}

void RubberBand::Draw(MouseFlags flags, const Drawing* dr, int handle) {
    Erase();
    const DiagPoint mouse = m_ctx.mouse, press = m_ctx.press;
    const ToolMode mode = m_ctx.mode;
    FeedbackShape band;
    band.colour = kBandGrey;
    band.kind = FeedbackKind::Line;
    LPoint end = m_ctx.PaneLogical(mouse);
    DiagPoint corner = mouse;
    const bool drawing = mode == ToolDrawingEnd || mode == ToolDragDrawing;
    if (dr && handle == kHandleBody) {
        // A moved drawing: its outline shifted by the mouse's offset from the press.
        if (mouse.t == press.t && mouse.depth == press.depth) return;
        const double dt = mouse.t - press.t, dd = mouse.depth - press.depth;
        band.kind = dr->drawingKind == kDrawBox ? FeedbackKind::Frame : FeedbackKind::Line;
        band.a = m_ctx.PaneLogical({dr->x1 + dt, dr->y1 + dd});
        band.b = m_ctx.PaneLogical({dr->x2 + dt, dr->y2 + dd});
    } else {
        band.a = m_anchor;
        const bool box =
            drawing && ((mode == ToolDrawingEnd && m_ctx.drawingShape == kDrawBox) || (dr && dr->drawingKind == kDrawBox));
        if (drawing && m_brace) {
            // A brace keeps to the axis along which the mouse moved more.
            if (std::abs(end.x - band.a.x) < std::abs(end.y - band.a.y)) end.x = band.a.x;
            else end.y = band.a.y;
            corner = m_ctx.Snapped(m_ctx.ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)}));
        } else if (drawing && flags.shift && !box) {
            double ex = end.x, ey = end.y;
            SnapAngle(band.a.x, band.a.y, ex, ey, 15.0);
            end = {RoundHalf(ex), RoundHalf(ey)};
            corner = m_ctx.Snapped(m_ctx.ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)}));
        }
        band.kind = box ? FeedbackKind::Frame : FeedbackKind::Line;
        band.b = end;
    }
    m_corner = corner;
    m_band = band;
    m_ctx.feedback.Toggle(m_band);
    m_shown = true;
    m_ctx.host.RepaintFeedback();
}

}  // namespace view
