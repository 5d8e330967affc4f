#pragma once
// Clipping of segments and polygons to a rectangle in doubles, so that far-off geometry at high
// zoom never reaches a device as out-of-range integers.
#include <vector>

namespace view {

struct DXY {
    double x = 0.0;
    double y = 0.0;
};

struct DBox {
    double x0, y0, x1, y1;  // x0 < x1, y0 < y1
};

// Cuts the segment to the box; false when nothing of it is inside.
bool ClipSegment(DXY& a, DXY& b, const DBox& box);
// Cuts the polygon to the box (Sutherland-Hodgman); an empty result when nothing is inside.
std::vector<DXY> ClipPolygon(const std::vector<DXY>& poly, const DBox& box);

// Rounds half away from zero into the int range that the drawing layer accepts.
int RoundLogical(double v);

}  // namespace view
