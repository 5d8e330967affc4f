// Pressing the left button: the drag comes from the hover state of the last move and goes to
// the tool that owns it; only a press in the name column tests what lies under it.
#include "view/interaction/view_interaction.h"

namespace view {

void ViewInteraction::OnLButtonDown(int x, int y, MouseFlags flags) {
    // A press anywhere in the view ends an annotation's text edit with what was typed, and calls
    // off an editor waiting to see whether a double click comes.
    CommitTextEdit();
    m_inPlace.CancelSoon();
    m_ctx.pressState = ToolContext::Press::Held;
    m_ctx.pointerX = x, m_ctx.pointerY = y;
    EraseHoverInfo();
    m_objectMove.Forget();
    if (m_contextClick.Target() != kContextNone) {
        m_contextClick.Clear();
        return;
    }
    const ToolMode mode = m_ctx.mode;
    if (mode == ToolGrowRegion || mode == ToolMoveWaveform || mode == ToolMoveAnnotation) return;
    // A press that follows no processed move (the focus came back with this click) must not
    // start a drag on what was hovered before.
    if (!m_hoverTracker.StillThere()) OnDocumentChanged();
    if (x != m_ctx.hoverX || y != m_ctx.hoverY) {
        HoverOff(7);
        m_ctx.hoverX = x, m_ctx.hoverY = y;
        m_ctx.hoverLogical = m_ctx.ClientToLogical(x, y);
        HoverOn(7);
    }
    const DiagPoint d = m_ctx.ToDiagram(m_ctx.ClientToLogical(x, y));
    m_ctx.press = m_ctx.Snapped(d);
    m_ctx.mouse = m_ctx.press;
    const bool anchorTool = mode == ToolInsertAnnotation || mode == ToolRelationStart || mode == ToolRelationEnd ||
                            mode == ToolSampleEventStart || mode == ToolSampleEventEnd || mode == ToolFlagEventStart ||
                            mode == ToolFlagEventEnd || mode == ToolInsertTimeBreak;
    const bool nameColumn = !PressDrag(anchorTool, d) && !m_ctx.SecondColumn();
    m_ctx.view.m_toolMode = m_ctx.mode;
    if (nameColumn) PressNameColumn(x, y, d, flags);
    m_contextClick.Clear();
}

bool ViewInteraction::PressDrag(bool anchorTool, DiagPoint d) {
    const PressCandidates& c = m_hoverTracker.candidates;
    if (m_panZoom.PressPan()) return true;
    if (c.onBorder || c.onEndMarker || c.onRefCursor) {
        // The name column's border and the two markers keep their drag in every mode; a rubber
        // band of a two-click tool goes with the tool.
        if (anchorTool) m_band.Erase();
        return m_markers.PressBandMarker();
    }
    // Over the diagram the insertion tools never turn into a drag: they pick their anchors at
    // the release.
    if (anchorTool) return true;
    if (m_markers.PressMark() || m_objectMove.PressSample() || m_drawingDrag.Press() || m_objectMove.Press(d))
        return true;
    if (c.edgeTime >= 0 && c.wave) {
        m_edgeTool.Press();
        return true;
    }
    return false;
}

void ViewInteraction::PressNameColumn(int x, int y, DiagPoint d, MouseFlags flags) {
    CTimingView& view = m_ctx.view;
    if (view.Transform().PixelsToLogical(x) <= m_ctx.NameWidth() &&
        view.Transform().PixelsToLogical(y) <= view.Transform().GetTimeScaleHeight()) {
        // The corner above the names holds the time-unit selector, over the unit's text.
        m_contextClick.Clear();
        m_inPlace.ShowUnitSelector();
        return;
    }
    m_ctx.hover = HitTest(view, {d.t, d.depth, m_ctx.ColumnX(m_ctx.ClientToLogical(x, y)), true}, m_ctx.mode);
    if (m_ctx.hover.kind == kHoverName) m_rowDrag.PressName(flags);
}

}  // namespace view
