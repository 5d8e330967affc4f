#pragma once
// Moving what the view shows: Grow Region zooms to a rectangle drawn by two clicks, a press in
// the time scale pans it (the tool comes back at the release), and a drag that leaves the
// diagram scrolls the view after it (auto-pan).
#include "view/interaction/hover_tracker.h"
#include "view/interaction/rubber_band.h"

#include <vector>

namespace view {

class PanZoomTool {
public:
    PanZoomTool(ToolContext& ctx, PressCandidates& candidates, RubberBand& band)
        : m_ctx(ctx), m_candidates(candidates), m_band(band) {}

    // ---- Grow Region ----
    // A release in Grow Region: the first corner, or the zoom to the rectangle.
    void ReleaseGrow(DiagPoint d, LogicalPoint l, int y);
    void MoveGrow();
    // The tool is left or started again: the rectangle goes.
    void DropGrow();
    bool GrowStarted() const { return m_growFirstSet; }
    // A full repaint dropped the feedback: the rectangle is drawn again.
    void RedrawGrow();

    // ---- panning the time scale ----
    // A press in the time scale away from its markers.
    bool PressPan();
    void MovePan();
    bool ReleasePan();

    // ---- auto-pan ----
    void EnterView();  // the mouse came in
    void ResetDirection() { m_autoPanDirection = 0; }
    // A move with the button down over the names or above the diagram scrolls once that way.
    void PanAtEdge(LogicalPoint l, int y);
    // Scrolls a quarter of the view towards where the mouse left it (or the forced sides).
    void AutoPan(int forced);

private:
    ToolContext& m_ctx;
    PressCandidates& m_candidates;
    RubberBand& m_band;
    ToolMode m_savedMode = ToolPointer;  // the tool a pan of the scale interrupted
    bool m_growFirstSet = false;
    // The rectangle between the two corners and, along its top, a time scale of its times.
    std::vector<FeedbackShape> GrowShapes() const;
    DiagPoint m_growA, m_growB;
    std::vector<FeedbackShape> m_growShapes;
    bool m_inBand = false;
    int m_autoPanDirection = 0;
};

}  // namespace view
