/*
 * Clips a segment to an axis-aligned box with the Liang–Barsky parameter test, and a polygon with
 * Sutherland–Hodgman, one box side after another; the box sides count as inside.
 */
#include "view/clip_geometry.h"

#include <cmath>

namespace view {

// Keeps the part t0..t1 of a + t(b - a) with p·t ≤ q for each side; a parallel side (p = 0)
// rejects only when the start lies outside it. Example: a = (-5, 0), b = (5, 0), x0 = 0, x1 = 10
// gives t0 = 0.5, so a becomes (0, 0). false leaves a and b unchanged.
bool ClipSegment(DXY& a, DXY& b, const DBox& box) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const DXY a0 = a;
    if (t1 < 1.0) b = {a0.x + t1 * dx, a0.y + t1 * dy};
    if (t0 > 0.0) a = {a0.x + t0 * dx, a0.y + t0 * dy};
    return true;
}

namespace {
template <typename Inside, typename Cross>
std::vector<DXY> ClipEdge(const std::vector<DXY>& in, Inside inside, Cross cross) {
    std::vector<DXY> out;
    if (in.empty()) return out;
    DXY prev = in.back();
    bool prevIn = inside(prev);
    for (const DXY& cur : in) {
        const bool curIn = inside(cur);
        if (curIn) {
            if (!prevIn) out.push_back(cross(prev, cur));
            out.push_back(cur);
        } else if (prevIn) {
            out.push_back(cross(prev, cur));
        }
        prev = cur;
        prevIn = curIn;
    }
    return out;
}
// Called only for points on opposite sides, so the divisor is never 0.
DXY AtX(const DXY& a, const DXY& b, double x) { return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }
DXY AtY(const DXY& a, const DXY& b, double y) { return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }
}  // namespace

std::vector<DXY> ClipPolygon(const std::vector<DXY>& poly, const DBox& box) {
    std::vector<DXY> r = ClipEdge(poly, [&](const DXY& p) { return p.x >= box.x0; },
                                  [&](const DXY& a, const DXY& b) { return AtX(a, b, box.x0); });
    r = ClipEdge(r, [&](const DXY& p) { return p.x <= box.x1; }, [&](const DXY& a, const DXY& b) { return AtX(a, b, box.x1); });
    r = ClipEdge(r, [&](const DXY& p) { return p.y >= box.y0; }, [&](const DXY& a, const DXY& b) { return AtY(a, b, box.y0); });
    r = ClipEdge(r, [&](const DXY& p) { return p.y <= box.y1; }, [&](const DXY& a, const DXY& b) { return AtY(a, b, box.y1); });
    return r;
}

}  // namespace view
