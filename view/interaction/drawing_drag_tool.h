#pragma once
// The pointer's drag of a drawing: by its body it moves, by a handle it is resized from the
// opposite corner, by its label the label moves. A rubber band shows the outline on the way.
#include "view/interaction/hover_tracker.h"
#include "view/interaction/rubber_band.h"

namespace view {

class DrawingDragTool {
public:
    DrawingDragTool(ToolContext& ctx, PressCandidates& candidates, RubberBand& band)
        : m_ctx(ctx), m_candidates(candidates), m_band(band) {}
    // A press on the hovered drawing.
    bool Press();
    void Move(MouseFlags flags);
    // False when an unmoved drawing is a selection click instead.
    bool Release();

private:
    ToolContext& m_ctx;
    PressCandidates& m_candidates;
    RubberBand& m_band;
};

}  // namespace view
