#pragma once
// The document's questions about where a view painted its objects, answered from the places and
// label extents the view's caches keep.
#include "document/painted_geometry.h"

namespace view {

class ViewCaches;

class ViewPaintedGeometry final : public PaintedGeometry {
public:
    explicit ViewPaintedGeometry(const ViewCaches& caches) : m_caches(caches) {}
    bool PaintedArrow(const Relationship* r, ArrowGeometry* g) const override;
    bool PaintedLane(const SampleEvent* e, double* laneDepth) const override;
    bool PaintedTop(const FlagEvent* f, double* topDepth) const override;
    bool PaintedLabel(const Drawing* d, BoxGeometry* g) const override;
    bool PaintedBox(const Annotation* a, BoxGeometry* g) const override;
    bool PaintedSpan(const CustomRuler* r, int* top, int* bottom) const override;

private:
    const ViewCaches& m_caches;
};

}  // namespace view
