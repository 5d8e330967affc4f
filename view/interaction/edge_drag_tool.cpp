#include "view/interaction/edge_drag_tool.h"

#include "document/diagram_content.h"

namespace view {

void EdgeDragTool::Press() {
    m_drag.Begin(m_ctx.doc, m_candidates.wave, m_candidates.record, m_ctx.Unit());
    m_ctx.mode = ToolEdgePressed, m_ctx.buttonDown = true;
}

void EdgeDragTool::Move() {
    if (!m_drag.Active()) return;
    const EdgeDrag::Step step = m_drag.MoveTo(m_ctx.mouse.t);
    if (step == EdgeDrag::Step::BelowThreshold) return;
    if (m_ctx.mode == ToolEdgePressed) m_ctx.SetMode(ToolDragEdge);
    if (step != EdgeDrag::Step::Moved) return;
    m_candidates.edgeTime = m_ctx.SnapTime(m_drag.EdgeTimeNow());
    for (Waveform* w : m_drag.LastMoved()) m_ctx.view.Caches().RowTimesChanged(w);
    m_ctx.host.RepaintRows(m_drag.LastMoved());
    if (m_ctx.content.m_diagramSettings.markedWaveform[0]) {
        const DevPoint p = m_ctx.ToClient(m_drag.EdgeTimeNow(), m_ctx.mouse.depth);
        m_ctx.host.WarpPointer(p.x, m_ctx.hoverY);
        // The hover point, and so the time cursor, goes with the pointer onto the edge: the box
        // then reads the time the edge landed at, not where the mouse was before the jump.
        m_ctx.hoverX = p.x;
    }
}

void EdgeDragTool::Commit() {
    if (m_drag.LeftAsFound()) Abort();
    else if (!m_drag.Commit()) PutBack();
}

void EdgeDragTool::Abort() {
    if (!m_drag.Active()) return;
    m_drag.Restore();
    PutBack();
}

void EdgeDragTool::PutBack() {
    for (Waveform* w : m_drag.ChangedRows()) m_ctx.view.Caches().RowTimesChanged(w);
    m_ctx.host.RepaintAll();
}

}  // namespace view
