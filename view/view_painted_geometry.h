#pragma once
// The document's questions about where a view painted its objects, answered from the places and
// label extents the view's caches keep.
#include "document/painted_geometry.h"

namespace view {

class ViewCaches;

// Where a paint puts an arrow from ts to te along a lane at laneDepth: a short one is drawn
// 4 units wide at least.
ArrowGeometry ArrowAlongLane(double ts, double te, double laneDepth, double unit);

class ViewPaintedGeometry final : public PaintedGeometry {
public:
    explicit ViewPaintedGeometry(ViewCaches& caches) : m_caches(caches) {}
    // Where the next paint puts the arrow: its times and lane as the lanes keep them now, so
    // that an arrow the window has not shown since its ends moved is stored where it stands.
    bool PaintedArrow(const Relationship* r, ArrowGeometry* g) const override;
    bool PaintedLane(const SampleEvent* e, double* laneDepth) const override;
    bool PaintedTop(const FlagEvent* f, double* topDepth) const override;
    bool PaintedLabel(const Drawing* d, BoxGeometry* g) const override;
    bool PaintedBox(const Annotation* a, BoxGeometry* g) const override;
    bool PaintedSpan(const CustomRuler* r, int* top, int* bottom) const override;

private:
    ViewCaches& m_caches;
};

}  // namespace view
