#pragma once
// The document's questions about where a view painted its objects, answered from the view's own
// places and label extents.
#include "document/painted_geometry.h"

namespace view {

class CTimingView;

class ViewPaintedGeometry final : public PaintedGeometry {
public:
    explicit ViewPaintedGeometry(const CTimingView& view) : m_view(view) {}
    bool PaintedArrow(const Relationship* r, ArrowGeometry* g) const override;
    bool PaintedLane(const SampleEvent* e, double* laneDepth) const override;
    bool PaintedTop(const FlagEvent* f, double* topDepth) const override;
    bool PaintedLabel(const Drawing* d, BoxGeometry* g) const override;
    bool PaintedBox(const Annotation* a, BoxGeometry* g) const override;
    bool PaintedSpan(const CustomRuler* r, int* top, int* bottom) const override;

private:
    const CTimingView& m_view;
};

}  // namespace view
