/*
 * Turns a line style into a dash pattern scaled by the pen width and dash scale, and builds the
 * pen that draws such lines. It then draws a run from a to b as separate solid segments.
 * DrawDashedRun clips the run to the box first, then walks the pattern from a whole period before
 * the visible start, so the dashes keep the phase they would have on the full run. maxSegments
 * caps the number of dashes drawn.
 */
#include "view/styled_line.h"

#include <algorithm>
#include <cmath>

namespace view {

// The sum of all lengths; 0 for a solid pattern.
double DashPattern::Period() const {
    double p = 0.0;
    for (double l : lengths) p += l;
    return p;
}

// A width below 1 counts as 1 and a scale that is not positive counts as 1. Example: w 2, scale 1
// gives dash 10, gap 6, dot 50 and dotGap 102.
DashPattern MakeDashPattern(int style, int w, double scale) {
    const double ww = std::max(1, w);
    const double s = scale > 0.0 ? scale : 1.0;
    const double dash = 5.0 * ww * s, gap = 3.0 * ww * s, dot = 50.0 * s, dotGap = (ww + 100.0) * s;
    DashPattern p;
    if (!IsDashedStyle(style)) return p;
    switch (style) {
        case 2: p.lengths = {dash, gap}; break;
        case 3: p.lengths = {dot, dotGap}; break;
        case 4: p.lengths = {dash, gap, dot, dotGap}; break;
        case 5: p.lengths = {dash, gap, dot, dotGap, dot, dotGap}; break;
        default: break;
    }
    // Raising every length to at least 1 keeps pos advancing in DrawDashedRun, so its loop always
    // ends.
    for (double& l : p.lengths) l = std::max(1.0, l);
    return p;
}

Pen StyledLinePen(Colour colour, int widthPixels, int w) {
    Pen pen;
    pen.colour = colour;
    // Below 2 pixels the pen is 1 unit wide, whatever w is.
    pen.width = widthPixels < 2 ? 1 : std::max(1, w);
    pen.roundEnds = true;
    return pen;
}

namespace {
// hypot, without its cost along an axis, where it is the other side's size exactly: most runs
// drawn are level or upright.
double Distance(double dx, double dy) {
    if (dx == 0.0) return std::fabs(dy);
    if (dy == 0.0) return std::fabs(dx);
    return std::hypot(dx, dy);
}
}  // namespace

void DrawDashedRun(DrawSurface& dc, DXY a, DXY b, const DashPattern& pattern, const DBox* clip, int maxSegments) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = Distance(dx, dy);
    // A NaN length fails the test and an infinite one is rejected, so nothing is drawn for either.
    if (!(length >= 0.0) || !std::isfinite(length)) return;
    // A zero-length run is still drawn as a single point.
    if (length == 0.0) {
        dc.Line({RoundLogical(a.x), RoundLogical(a.y)}, {RoundLogical(b.x), RoundLogical(b.y)});
        return;
    }
    const double ux = dx / length, uy = dy / length;
    double p0 = 0.0, p1 = length;
    if (clip) {
        DXY c0 = a, c1 = b;
        // A run wholly outside the clip draws nothing. p0 and p1 are the clipped ends' distances
        // from a, swapped into order.
        if (!ClipSegment(c0, c1, *clip)) return;
        p0 = Distance(c0.x - a.x, c0.y - a.y);
        p1 = Distance(c1.x - a.x, c1.y - a.y);
        if (p0 > p1) std::swap(p0, p1);
    }
    auto at = [&](double p) { return LPoint{RoundLogical(a.x + ux * p), RoundLogical(a.y + uy * p)}; };
    if (pattern.Solid()) {
        dc.Line(at(p0), at(p1));
        return;
    }
    // Start at the first whole period before the visible part so the phase stays that of the full line.
    const double period = pattern.Period();
    // Example: period 16 and p0 50 give pos 48 with i at 0, the same phase as from a. Even indices
    // are dashes and odd ones gaps. A dash that ends before p0 is skipped, and a dash is cut at
    // the run's end, which ends the loop.
    double pos = std::floor(p0 / period) * period;
    std::size_t i = 0;
    int drawn = 0;
    while (pos < p1 && drawn < maxSegments) {
        const double len = pattern.lengths[i];
        if (i % 2 == 0) {
            const double end = std::min(pos + len, length);
            if (end > p0) {
                dc.Line(at(std::max(pos, 0.0)), at(end));
                ++drawn;
            }
            if (end >= length) break;
        }
        pos += len;
        i = (i + 1) % pattern.lengths.size();
    }
}

}  // namespace view
