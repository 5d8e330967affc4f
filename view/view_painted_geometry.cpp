/*
 * Reads back the geometry of arrows, lanes, flags, labels, note boxes and ruler spans as the
 * view's caches hold it. Relationship arrows prefer their entry in the current lane layout and
 * otherwise fall back to the place the last paint recorded. Every other query looks only at the
 * painted places or labels. Each returns false and leaves its output untouched when nothing is
 * known.
 */
#include "view/view_painted_geometry.h"

#include <algorithm>
#include <cmath>

#include "document/model/records.h"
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

// Spans shorter than four units are widened, and the sign keeps the direction. For example, ts 10,
// te 4, unit 1 gives start 4 with span -6.
ArrowGeometry ArrowAlongLane(double ts, double te, double laneDepth, double unit) {
    const double span = std::max(std::fabs(te - ts), 4 * unit);
    return {std::min(ts, te), laneDepth, ts > te ? -span : span};
}

// Without a current lane entry, the place the last paint recorded is used instead.
bool ViewPaintedGeometry::PaintedArrow(const Relationship* r, ArrowGeometry* g) const {
    // A hidden arrow the view does not show keeps where it was last painted.
    if (!r->hidden || m_caches.Transform().HiddenShown())
        if (const LaneEntry* e = m_caches.CurrentEntryOf(r)) {
            *g = ArrowAlongLane(e->t1, e->t2, m_caches.LaneDepth(*e), m_caches.Transform().ValueUnitFactor());
            return true;
        }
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

// Both depths are truncated to int.
bool ViewPaintedGeometry::PaintedSpan(const CustomRuler* r, int* top, int* bottom) const {
    const PaintedPlace* p = m_caches.Places().Find(r);
    if (p) *top = static_cast<int>(p->depth), *bottom = static_cast<int>(p->bottom);
    return p != nullptr;
}

}  // namespace view
