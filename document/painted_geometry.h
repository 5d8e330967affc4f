#pragma once
// What a view worked out of an object's place when it last painted it, for the few things the
// document stores or anchors to it: a relationship's arrow (stored in the design file), a sample
// event's lane and a flag's top (label moves anchor to them), a drawing label's height and an
// annotation's text box (stored). Views keep these themselves; an object no view painted yet has
// what its record was loaded or made with where the record stores it, else zeros.
struct Relationship;
struct SampleEvent;
struct FlagEvent;
struct Drawing;
struct Annotation;
struct CustomRuler;

struct ArrowGeometry {
    double leftTime = 0.0;   // the earlier end's time
    double laneDepth = 0.0;  // the lane's depth
    double span = 0.0;       // later minus earlier end time, negative when reversed
};

struct BoxGeometry {
    double width = 0.0;  // a time span
    double height = 0.0;
};

class PaintedGeometry {
public:
    virtual ~PaintedGeometry() = default;
    // Each false when the object was not painted: the caller then takes the record's fields.
    virtual bool PaintedArrow(const Relationship* r, ArrowGeometry* g) const { return false; }
    virtual bool PaintedLane(const SampleEvent* e, double* laneDepth) const { return false; }
    virtual bool PaintedTop(const FlagEvent* f, double* topDepth) const { return false; }
    virtual bool PaintedLabel(const Drawing* d, BoxGeometry* g) const { return false; }
    virtual bool PaintedBox(const Annotation* a, BoxGeometry* g) const { return false; }
    // The depths the ruler's graduation lines run between (stored).
    virtual bool PaintedSpan(const CustomRuler* r, int* top, int* bottom) const { return false; }
};

// The painted geometry when there is some, else the record's stored fields (or zeros).
ArrowGeometry ArrowOf(const PaintedGeometry* painted, const Relationship* r);
double LaneOf(const PaintedGeometry* painted, const SampleEvent* e);
double TopOf(const PaintedGeometry* painted, const FlagEvent* f);
double LabelHeightOf(const PaintedGeometry* painted, const Drawing* d);
BoxGeometry BoxOf(const PaintedGeometry* painted, const Annotation* a);
void SpanOf(const PaintedGeometry* painted, const CustomRuler* r, int* top, int* bottom);
