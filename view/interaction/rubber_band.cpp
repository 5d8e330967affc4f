/*
 * Keeps one grey line or frame in the feedback from an anchor to the mouse. Start records the
 * anchor and brace flag without drawing. Draw erases the band, builds the new one and stores in
 * m_corner the diagram point a release uses. Erase removes the band only while m_shown says it is
 * in the feedback, so it never removes it twice.
 */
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

bool RubberBand::IsBox(const Drawing* dr) const {
    const ToolMode mode = m_ctx.mode;
    // A frame is drawn when the Drawing End tool places a box, or when a box drawing is dragged.
    return (mode == ToolDrawingEnd && m_ctx.drawingShape == kDrawBox) ||
           (mode == ToolDragDrawing && dr && dr->drawingKind == kDrawBox);
}

DiagPoint RubberBand::FreeEnd(DiagPoint mouse, MouseFlags flags, const Drawing* dr, LPoint* endOut) const {
    LPoint end = m_ctx.PaneLogical(mouse);
    DiagPoint corner = mouse;
    const bool drawing = m_ctx.mode == ToolDrawingEnd || m_ctx.mode == ToolDragDrawing;
    if (drawing && m_brace) {
        // A brace keeps to the axis along which the mouse moved more.
        if (std::abs(end.x - m_anchor.x) < std::abs(end.y - m_anchor.y)) end.x = m_anchor.x;
        else end.y = m_anchor.y;
        corner = m_ctx.Snapped(m_ctx.ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)}));
    } else if (drawing && flags.shift && !IsBox(dr)) {
        double ex = end.x, ey = end.y;
        // Shift snaps a line's angle to 15-degree steps, and the corner is taken from the snapped
        // end. Boxes are not snapped.
        SnapAngle(m_anchor.x, m_anchor.y, ex, ey, 15.0);
        end = {RoundHalf(ex), RoundHalf(ey)};
        corner = m_ctx.Snapped(m_ctx.ToDiagram({static_cast<double>(end.x), static_cast<double>(end.y)}));
    }
    if (endOut) *endOut = end;
    return corner;
}

void RubberBand::Draw(MouseFlags flags, const Drawing* dr, int handle) {
    Erase();
    const DiagPoint mouse = m_ctx.mouse, press = m_ctx.press;
    FeedbackShape band;
    band.colour = kBandGrey;
    band.kind = FeedbackKind::Line;
    LPoint end{};
    DiagPoint corner = mouse;
    if (dr && handle == kHandleBody) {
        // A moved drawing: its outline shifted by the mouse's offset from the press.
        if (mouse.t == press.t && mouse.depth == press.depth) return;
        const double dt = mouse.t - press.t, dd = mouse.depth - press.depth;
        band.kind = dr->drawingKind == kDrawBox ? FeedbackKind::Frame : FeedbackKind::Line;
        band.a = m_ctx.PaneLogical({dr->x1 + dt, dr->y1 + dd});
        band.b = m_ctx.PaneLogical({dr->x2 + dt, dr->y2 + dd});
    } else {
        band.a = m_anchor;
        band.kind = IsBox(dr) ? FeedbackKind::Frame : FeedbackKind::Line;
        corner = FreeEnd(mouse, flags, dr, &end);
        band.b = end;
    }
    // The corner is kept for the release to use.
    m_corner = corner;
    m_band = band;
    m_ctx.feedback.Toggle(m_band);
    m_shown = true;
    m_ctx.host.RepaintFeedback();
}

}  // namespace view
