// Moving the mouse: the tip timer, entering the view, auto-pan, the feedback of the drag or tool
// the mode names, then the hover state again.
#include "view/interaction/view_interaction.h"

namespace view {

void ViewInteraction::OnMouseMove(int x, int y, MouseFlags flags) {
    if (!m_ctx.host.HasFocus()) {
        m_tips.Hide();  // a tip shown before the focus went does not stay under the moving mouse
        return;
    }
    m_ctx.pointerX = x, m_ctx.pointerY = y;
    m_tips.Restart();
    const LogicalPoint l = m_ctx.ClientToLogical(x, y);
    if (!m_hoverTracker.tracking) {
        m_ctx.hoverLogical = l;
        OnMouseEnter(x, y, flags);
        m_hoverTracker.tracking = true;
        m_panZoom.EnterView();
    } else if (!m_rowDrag.Active()) {
        m_panZoom.PanAtEdge(l, y);
    }
    m_ctx.mouse = m_ctx.Snapped(m_ctx.ToDiagram(l));
    m_ctx.hoverX = x, m_ctx.hoverY = y;
    m_ctx.hoverLogical = l;
    MoveFeedback(flags);
    HoverOff(5);
    if (m_ctx.hoverX < 0) m_ctx.hoverX = x, m_ctx.hoverY = y;  // auto-pan cleared the point
    m_ctx.hoverLogical = m_ctx.ClientToLogical(m_ctx.hoverX, m_ctx.hoverY);
    if (!HoverOn(6)) m_ctx.hoverX = m_ctx.hoverY = -1;
}

void ViewInteraction::MoveFeedback(MouseFlags flags) {
    switch (m_ctx.mode) {
        case ToolGrowRegion: m_panZoom.MoveGrow(); break;
        case ToolEdgePressed:
        case ToolDragEdge: m_edgeTool.Move(); break;
        case ToolPanTimeScale: m_panZoom.MovePan(); break;
        case ToolRelationshipPressed:
        case ToolFlagPressed: m_objectMove.Move(); break;
        case ToolRelationEnd:
        case ToolSampleEventEnd:
        case ToolFlagEventEnd:
        case ToolDrawingEnd: m_band.Draw(flags, nullptr, kHandleBody); break;
        case ToolDragDrawing: m_drawingDrag.Move(flags); break;
        default: break;
    }
    m_ctx.view.m_toolMode = m_ctx.mode;
}

}  // namespace view
