#pragma once
// Dashed, dotted, dash-dot and dash-dot-dot lines cut into short solid segments, so the pattern
// is the same on the screen, on paper and in pictures. The line is clipped to the visible box
// before it is cut, with the pattern kept in phase, so the cost follows what can be seen.
#include <vector>

#include "view/clip_geometry.h"
#include "view/draw_surface.h"

namespace view {

struct DashPattern {
    std::vector<double> lengths;  // dash, gap, dash, gap ... (logical units, each at least 1)
    bool Solid() const { return lengths.empty(); }
    double Period() const;
};

// Styles 0, 1 and above 5 are solid; 2 dashed, 3 dotted, 4 dash-dot, 5 dash-dot-dot.
// w is the pen width in logical units (at least 1 is used), scale the caller's dash scale.
DashPattern MakeDashPattern(int style, int w, double scale);
inline bool IsDashedStyle(int style) { return style >= 2 && style <= 5; }

// The geometric pen of a styled line: w wide, or 1 unit when the width is below 2 pixels.
Pen StyledLinePen(Colour colour, int widthPixels, int w);

// Draws the run from a to b with the pattern; clip (logical, may be null) limits the work to
// what lies inside it. At most maxSegments dashes are drawn whatever the input.
void DrawDashedRun(DrawSurface& dc, DXY a, DXY b, const DashPattern& pattern, const DBox* clip,
                   int maxSegments = 200000);

}  // namespace view
