#pragma once
// The drags of the diagram's marks and borders: the name column's border, the reference cursor
// and the diagram's end in the time scale, a time break, and a ruler's graduation. The release
// records the new place.
#include "view/interaction/hover_tracker.h"

namespace view {

class MarkerDragTool {
public:
    MarkerDragTool(ToolContext& ctx, PressCandidates& candidates) : m_ctx(ctx), m_candidates(candidates) {}
    // A press on the name column's border or one of the two markers of the time scale.
    bool PressBandMarker();
    // A press on a time break or a graduation.
    bool PressMark();
    bool Release();
    // The reference cursor (flag 0) or the diagram's end (flag 1) at time t.
    void SetReferenceTime(double t, int flag);

private:
    ToolContext& m_ctx;
    PressCandidates& m_candidates;
    int m_pressColumnX = 0;  // where the name column's border was pressed (logical x)
};

}  // namespace view
