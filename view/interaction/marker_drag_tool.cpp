/*
 * Starts and ends the drags of the name column's border, the time scale's two markers, time breaks
 * and ruler graduations. A press picks the mode from the shared PressCandidates. Release reads the
 * mode, returns to the pointer, records the new place through the edit operations, then calls
 * Finish.
 */
#include "view/interaction/marker_drag_tool.h"

#include "document/diagram_content.h"
#include "document/edit_operations.h"

namespace view {

bool MarkerDragTool::PressBandMarker() {
    const PressCandidates& c = m_candidates;
    // The border's rounded position at the press lets the release skip the edit when the width is
    // unchanged.
    m_pressColumnX = RoundHalf(m_ctx.ColumnX(m_ctx.hoverLogical));
    // The border resize runs with buttonDown false; every other drag here sets it true.
    if (c.onBorder) m_ctx.mode = ToolResizeNameColumn, m_ctx.buttonDown = false;
    else if (c.onEndMarker) m_ctx.mode = ToolDragDiagramEnd, m_ctx.buttonDown = true;
    else if (c.onRefCursor) m_ctx.mode = ToolDragReferenceCursor, m_ctx.buttonDown = true;
    else return false;
    return true;
}

bool MarkerDragTool::PressMark() {
    if (m_candidates.breakTime >= 0) m_ctx.mode = ToolDragTimeBreak, m_ctx.buttonDown = true;
    else if (m_candidates.graduationTime >= 0) m_ctx.mode = ToolDragGraduation, m_ctx.buttonDown = true;
    else return false;
    return true;
}

bool MarkerDragTool::Release() {
    const DiagPoint r = m_ctx.mouse;
    // A click moves no mark: the press lies anywhere within reach of it, not on it.
    const bool moved = r.t != m_ctx.press.t;
    switch (m_ctx.mode) {
        case ToolResizeNameColumn: {
            m_ctx.mode = ToolPointer;
            const int width = RoundHalf(m_ctx.ColumnX(m_ctx.hoverLogical));
            if (width != m_pressColumnX) m_ctx.edits.SetNameColumnWidth(width);
            break;
        }
        case ToolDragDiagramEnd:
            m_ctx.ToPointer();
            // The diagram's end is set only after a move, and only to a positive time.
            if (moved && r.t > 0) SetReferenceTime(r.t, 1);
            break;
        case ToolDragReferenceCursor:
            m_ctx.ToPointer();
            // Unlike the end marker, the reference cursor is set even on an unmoved click, and to
            // any time.
            SetReferenceTime(r.t, 0);
            break;
        case ToolDragTimeBreak: {
            m_ctx.ToPointer();
            // Dropped onto another break it stays: two breaks at one time could not be told apart.
            const TimeBreak* there = m_ctx.content.FindTimeBreakAt(r.t);
            // The move is recorded when no break lies at the release time, or when the break found
            // is at the dragged break's own time.
            if (moved && (!there || r.t == m_candidates.breakTime))
                m_ctx.edits.ModifyTimeBreak(r.t, m_candidates.breakTime, -1);
            break;
        }
        default: {  // a graduation
            m_ctx.ToPointer();
            // The graduation's new place is in whole display units: a release at t 2340 with unit
            // 100 gives 23.
            const int at = RoundHalf(r.t / m_ctx.Unit());
            if (moved && m_candidates.ruler && at >= 0 && at != m_candidates.graduationTime)
                m_ctx.edits.MoveRulerGraduation(m_candidates.ruler->name, m_candidates.graduation, at);
            // Cleared so that a later PressMark does not take this graduation for a new press.
            m_candidates.graduationTime = -1.0;
            break;
        }
    }
    m_ctx.Finish();
    return true;
}

void MarkerDragTool::SetReferenceTime(double t, int flag) {
    if (flag == 1) {
        // The diagram's end is stored in whole units; the reference cursor keeps the raw time.
        m_ctx.edits.SetDiagramEnd(RoundHalf(t / m_ctx.Unit()));
        return;
    }
    // The view keeps the reference time: the Measure commands set it there too.
    CTimingView& view = m_ctx.view;
    view.m_refCursorTime = t;
    // A positive time shows the cursor, in the settings too when they exist, and scrolls the host
    // when ScrollToTime reports a new position.
    if (t > 0) {
        view.m_showTimeCursor = true;
        if (m_ctx.settings) m_ctx.settings->ShowCursor = 1;
        int px = 0, py = 0;
        if (view.Transform().ScrollToTime(t, false, px, py)) m_ctx.host.ScrollTo(px, py);
    }
    m_ctx.host.RepaintAll();
}

}  // namespace view
