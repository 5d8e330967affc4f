/*
 * Picks the geometry an object is shown with. Each helper first fills its result from the record's
 * stored fields, or with zeros for a lane, a top or a label height. When a PaintedGeometry is
 * given, it may then overwrite those values. The bool each Painted method returns is not checked,
 * so the result is whatever the view leaves in the out values.
 */
#include "document/painted_geometry.h"

#include "document/model/records.h"

ArrowGeometry ArrowOf(const PaintedGeometry* painted, const Relationship* r) {
    ArrowGeometry g{r->leftTime, r->laneDepth, r->span};
    if (painted) painted->PaintedArrow(r, &g);
    return g;
}

double LaneOf(const PaintedGeometry* painted, const SampleEvent* e) {
    double depth = 0.0;
    if (painted) painted->PaintedLane(e, &depth);
    return depth;
}

double TopOf(const PaintedGeometry* painted, const FlagEvent* f) {
    double depth = 0.0;
    if (painted) painted->PaintedTop(f, &depth);
    return depth;
}

double LabelHeightOf(const PaintedGeometry* painted, const Drawing* d) {
    BoxGeometry g;
    if (painted) painted->PaintedLabel(d, &g);
    return g.height;
}

BoxGeometry BoxOf(const PaintedGeometry* painted, const Annotation* a) {
    BoxGeometry g{a->boxWidth, a->boxHeight};
    if (painted) painted->PaintedBox(a, &g);
    return g;
}

void SpanOf(const PaintedGeometry* painted, const CustomRuler* r, int* top, int* bottom) {
    *top = r->spanTop, *bottom = r->spanBottom;
    if (painted) painted->PaintedSpan(r, top, bottom);
}
