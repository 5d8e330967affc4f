#include "view/view_painted_geometry.h"

#include "view/view_caches.h"

namespace view {
namespace {

bool Depth(const PaintedPlaces& places, const void* object, double* depth) {
    const PaintedPlace* p = places.Find(object);
    if (p) *depth = p->depth;
    return p != nullptr;
}

bool Box(const PaintedLabels& labels, const void* object, BoxGeometry* g) {
    const LabelExtent* e = labels.Find(object);
    if (e) *g = {e->width, e->height};
    return e != nullptr;
}

}  // namespace

bool ViewPaintedGeometry::PaintedArrow(const Relationship* r, ArrowGeometry* g) const {
    const PaintedPlace* p = m_caches.Places().Find(r);
    if (p) *g = {p->t, p->depth, p->span};
    return p != nullptr;
}

bool ViewPaintedGeometry::PaintedLane(const SampleEvent* e, double* laneDepth) const {
    return Depth(m_caches.Places(), e, laneDepth);
}

bool ViewPaintedGeometry::PaintedTop(const FlagEvent* f, double* topDepth) const {
    return Depth(m_caches.Places(), f, topDepth);
}

bool ViewPaintedGeometry::PaintedLabel(const Drawing* d, BoxGeometry* g) const {
    return Box(m_caches.Labels(), d, g);
}

bool ViewPaintedGeometry::PaintedBox(const Annotation* a, BoxGeometry* g) const {
    return Box(m_caches.Labels(), a, g);
}

bool ViewPaintedGeometry::PaintedSpan(const CustomRuler* r, int* top, int* bottom) const {
    const PaintedPlace* p = m_caches.Places().Find(r);
    if (p) *top = static_cast<int>(p->depth), *bottom = static_cast<int>(p->bottom);
    return p != nullptr;
}

}  // namespace view
