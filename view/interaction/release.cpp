// Releasing the button: the tool or drag the mode names commits its step as one recorded
// action; a click without a drag selects what lies under the mouse.
#include "view/interaction/view_interaction.h"

namespace view {

void ViewInteraction::OnLButtonUp(int x, int y, MouseFlags flags) {
    // The press state is reset before returning, so a release cancelled by EndGesture is swallowed
    // and the next one counts.
    const bool cancelled = m_ctx.pressState == ToolContext::Press::Cancelled;
    m_ctx.pressState = ToolContext::Press::None;
    if (cancelled) return;
    const LogicalPoint l = m_ctx.ClientToLogical(x, y);
    const DiagPoint d = m_ctx.ToDiagram(l);
    // Grow Region takes the unsnapped point and skips the click handling and the view's mode
    // update.
    if (m_ctx.mode == ToolGrowRegion) {
        m_panZoom.ReleaseGrow(d, l, y);
        return;
    }
    m_ctx.mouse = m_ctx.Snapped(d);
    const bool belowBand = m_ctx.ScaleHeightBelowTop(y) > kTimeScaleHeight;
    // False from ReleaseDrag means no drag took the release, so it is handled as a click.
    if (!ReleaseDrag(flags)) SelectionClick(flags, belowBand);
    // The release may have changed the mode, so the view is given it again.
    m_ctx.view.m_toolMode = m_ctx.mode;
}

void ViewInteraction::EndGesture() {
    if (!GestureUnderway()) return;
    // Releases at the last press position with no modifiers. Cancelled is set after the call
    // because OnLButtonUp resets the state to None, and it makes the button's real release do
    // nothing.
    OnLButtonUp(m_ctx.pointerX, m_ctx.pointerY, {});
    m_ctx.pressState = ToolContext::Press::Cancelled;
}

bool ViewInteraction::ReleaseDrag(MouseFlags flags) {
    PressCandidates& c = m_hoverTracker.candidates;
    switch (m_ctx.mode) {
        case ToolResizeNameColumn:
        case ToolDragDiagramEnd:
        case ToolDragReferenceCursor:
        case ToolDragTimeBreak:
        case ToolDragGraduation: return m_markers.Release();
        case ToolPanTimeScale: return m_panZoom.ReleasePan();
        case ToolRelationshipPressed:
        case ToolFlagPressed:
        case ToolEdgePressed:
            // A press that never became a drag is a selection click.
            m_edgeTool.EndPress();
            m_ctx.ToPointer();
            c.edgeTime = -1.0;
            return false;
        case ToolDragEdge:
            m_ctx.ToPointer();
            c.edgeTime = -1.0;
            // The hover frame goes before the edge commits, so none is left drawn over the changed
            // edge.
            HoverOff(8);
            m_edgeTool.Commit();
            m_ctx.Finish();
            return true;
        case ToolDragRelationship:
        case ToolDragFlag:
        case ToolDragSampleEvent:
        case ToolDragAnnotation:
        case ToolMoveAnnotation: return m_objectMove.Release(flags);
        case ToolDragDrawing: return m_drawingDrag.Release();
        case ToolStateLow:
        case ToolStateHigh:
        case ToolStateHighZ:
        case ToolStateValid:
        case ToolStateInvalid:
        case ToolInsertPulse: return m_stateTool.Release();
        default: return m_insertion.Release(flags);
    }
}

void ViewInteraction::SelectionClick(MouseFlags flags, bool belowBand) {
    // A release inside the time scale only finishes; it selects nothing.
    if (!belowBand) {
        m_ctx.Finish();
        return;
    }
    // Over the names the release belongs to the row drag; elsewhere it selects what was hit.
    if (m_ctx.OverNames(m_ctx.hoverLogical)) m_rowDrag.Release();
    else SelectHit(flags);
}

void ViewInteraction::SelectHit(MouseFlags flags) {
    // The hover frame goes while the selection changes under it.
    HoverOff(9);
    const bool background = m_pointerClick.Select(flags);
    HoverOn(9);
    // A state is appended only when the click hit nothing, at the snapped release time.
    if (background) m_pointerClick.AppendStateAt(m_ctx.mouse.t);
}

}  // namespace view
