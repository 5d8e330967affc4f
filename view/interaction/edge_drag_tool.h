#pragma once
// The pointer's drag of an edge: pressed on a candidate edge, it becomes a live drag past the
// threshold, repainting the rows each accepted move changed; the release commits it, Escape or
// a lost drag puts the records back.
#include "view/interaction/edge_drag.h"
#include "view/interaction/hover_tracker.h"

namespace view {

class EdgeDragTool {
public:
    EdgeDragTool(ToolContext& ctx, PressCandidates& candidates) : m_ctx(ctx), m_candidates(candidates) {}
    // A press on the hovered candidate edge.
    void Press();
    // A move while pressed or dragging.
    void Move();
    // The release: the drag's step recorded, or nothing when the edge stands where it stood or
    // the delays cannot settle after it (then it is put back).
    void Commit();
    // A press that never became a drag ends.
    void EndPress() { m_drag.End(); }
    // The live changes go: the model is exactly as it was at the press.
    void Abort();
    bool Active() const { return m_drag.Active(); }
    const EdgeDrag& Drag() const { return m_drag; }

private:
    // The views show the rows the drag changed as they are again, after it was put back.
    void PutBack();

    ToolContext& m_ctx;
    PressCandidates& m_candidates;
    EdgeDrag m_drag;
};

}  // namespace view
