#pragma once
// The one-line facts about the object under a point that the information strip shows.
#include <string>

#include "view/interaction/hit_test.h"

namespace view {

class ViewTransform;

// The strip's text for a hit; empty for kinds that have none.
std::string HoverInfoText(const ViewTransform& view, const HitResult& hit);

// The time every read-out gives for the point: on an edge the edge's own time (the trailing
// edge's is the end of the last state), elsewhere the time under the mouse. One pixel spans a
// stretch of time, so the mouse on an edge drawn at 17.5 may stand at 17.4; the strip and the
// time cursor both read the edge then, and so round the same time the same way.
double ReadOutTime(const ViewTransform& view, const HitResult& hit, double mouseTime);
// A time in whole display units, halves away from zero: how the mouse's own time reads. 64 bits:
// a long row read in ps runs past the int range (2^31 ps is 2.1 ms).
long long ReadOutUnits(const ViewTransform& view, double time);
// A time the diagram holds (an edge's, a period, an uncertainty) in display units as every
// read-out writes it: whole where it is, with the decimals it takes where it is not.
std::string ReadOutText(const ViewTransform& view, double time);

}  // namespace view
