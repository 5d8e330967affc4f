/*
 * Carries out a drag of a drawing, from press to release. The press fixes the corner opposite the
 * grabbed handle and starts the rubber band there. Moves redraw the band, except while a label is
 * grabbed. The release erases the band, goes back to the pointer, and then moves the label, moves
 * the body or resizes from a corner. It returns false when nothing moved, so the caller can treat
 * the press as a selection click.
 */
#include "view/interaction/drawing_drag_tool.h"

#include <cmath>

#include "document/edit_operations.h"
#include "view/interaction/label_move.h"

namespace view {

bool DrawingDragTool::Press() {
    const Drawing* dr = m_candidates.drawing;
    if (!dr) return false;
    DiagPoint fixed;
    // Each corner handle keeps its opposite corner fixed; any other handle, the body included,
    // keeps (x1, y1).
    switch (m_candidates.handle) {
        case kHandleFirst: fixed = {dr->x2, dr->y2}; break;
        case kHandleX2Y1: fixed = {dr->x1, dr->y2}; break;
        case kHandleX1Y2: fixed = {dr->x2, dr->y1}; break;
        default: fixed = {dr->x1, dr->y1}; break;
    }
    // The fixed corner of a resize; the band starts at it.
    const DPoint2 w = m_ctx.transform.ToLogical(fixed);
    // The anchor is window-relative: the name width comes off when the names form a second column.
    const LPoint anchor{RoundHalf(w.x) - (m_ctx.SecondColumn() ? m_ctx.NameWidth() : 0), RoundHalf(w.y)};
    m_band.Start(anchor, dr->drawingKind == kDrawBrace, fixed);
    m_ctx.mode = ToolDragDrawing, m_ctx.buttonDown = true;
    return true;
}

void DrawingDragTool::Move(MouseFlags flags) {
    if (!m_candidates.grabPart) m_band.Draw(flags, m_candidates.drawing, m_candidates.handle);
}

bool DrawingDragTool::Release() {
    const DiagPoint r = m_ctx.mouse, press = m_ctx.press;
    const double unit = m_ctx.Unit();
    Drawing* dr = m_candidates.drawing;
    const int handle = m_candidates.handle;
    // The band is erased and the pointer mode restored before any early return, so no release
    // leaves the band drawn or the drag mode on.
    m_band.Erase();
    m_ctx.ToPointer();
    m_band.EndBrace();
    if (!dr) return true;
    // Time is compared in whole display units after rounding: with a unit of 1000, a press at
    // 12400 and a release at 12600 round to 12 and 13, so the drawing moved.
    const bool moved = RoundHalf(r.t / unit) != RoundHalf(press.t / unit) || r.depth != press.depth;
    if (m_candidates.grabPart) {
        if (!moved) return false;
        MoveLabel(m_ctx, m_candidates, dr, r, &EditOperations::MoveDrawingText);
    } else if (handle == kHandleBody) {
        const double dt = r.t - press.t, dd = r.depth - press.depth;
        // A body move smaller than 0.1 on both axes is treated as no move.
        if (std::fabs(dt) <= 0.1 && std::fabs(dd) <= 0.1) return false;
        m_ctx.edits.MoveDrawing(dr, dt, dd);
    } else {
        // The grabbed corner as it stands in the drawing, to compare with where the band leaves
        // it.
        const DiagPoint corner = handle == kHandleFirst    ? DiagPoint{dr->x1, dr->y1}
                                 : handle == kHandleSecond ? DiagPoint{dr->x2, dr->y2}
                                 : handle == kHandleX2Y1   ? DiagPoint{dr->x2, dr->y1}
                                                           : DiagPoint{dr->x1, dr->y2};
        const DiagPoint moving = m_band.Corner();
        if (!moved || (moving.t == corner.t && moving.depth == corner.depth)) return false;
        m_ctx.edits.ResizeDrawing(dr, moving.t, moving.depth, handle);
    }
    // Finish runs only after an edit; every early false return skips it.
    m_ctx.Finish();
    return true;
}

}  // namespace view
