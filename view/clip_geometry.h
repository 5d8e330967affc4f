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

// Rounds half away from zero into the int range that the drawing layer accepts; not a number
// gives 0. Inline with no call to round: the paint rounds every point it draws. Within the range
// the part after the point is exact, so halves go away from zero as round sends them.
inline int RoundLogical(double v) {
    constexpr double kLimit = 1.0e9;
    if (v != v) return 0;
    if (v > kLimit) return static_cast<int>(kLimit);
    if (v < -kLimit) return -static_cast<int>(kLimit);
    const int whole = static_cast<int>(v);
    const double part = v - whole;
    return part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole;
}

}  // namespace view
