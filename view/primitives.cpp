// Small shared drawing operations: outline bands, handles, bevels, colour choice, the hatched
// polygons of uncertainty and undefined states, Bezier curves and angle helpers.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "view/clip_geometry.h"
#include "view/timing_view.h"
#include "view/transition_span.h"

namespace view {
namespace {
constexpr double kPi = 3.141592653589793;

// Setting 1, 2 or 3 picks one of the three hatches; any other value, 0 and out-of-range ones
// included, gives a solid brush.
BrushKind HatchOf(int setting) {
    switch (setting) {
        case 1: return BrushKind::HatchBDiagonal;
        case 2: return BrushKind::HatchFDiagonal;
        case 3: return BrushKind::HatchCross;
        default: return BrushKind::Solid;
    }
}
}  // namespace

// y is the low level: high-Z lies at y - 200, the low, valid and invalid states at y, and every
// other state, high included, at y - 400.
int StateLevelY(int y, int state) {
    switch (state) {
        case kStateHighZ: return y - 200;
        case kStateLow:
        case kStateValid:
        case kStateInvalid: return y;
        default: return y - 400;
    }
}

// Returns 0 with out set to the text when it measures narrower than width (an empty text gives 0
// and an empty out). Otherwise out becomes the most '*' that measure under width, at most one per
// character, and it returns 1. If only three stars fit, the fourth measures at least width, is
// popped, and out is "***".
int FitTextToWidth(DrawSurface& dc, const std::string& text, int width, std::string& out) {
    out.clear();
    if (text.empty()) return 0;
    if (dc.Measure(text).cx < width) {
        out = text;
        return 0;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += '*';
        if (dc.Measure(out).cx >= width) {
            out.pop_back();
            return 1;
        }
    }
    return 1;
}

// The point keeps its distance from (ox, oy), and its angle is rounded to the nearest multiple of
// stepDegrees; a step of 0 or less keeps the angle and only rounds the coordinates. From (0,0),
// the point (10,9) with a 45 degree step has angle 42 degrees, length 13.45, and lands on (10,10).
void SnapAngle(double ox, double oy, double& x, double& y, double stepDegrees) {
    const double dx = x - ox, dy = y - oy;
    const double a = std::atan2(dy, dx);
    // Dividing by the sine or cosine gives the length without a square root; the cosine is used
    // only where the sine is about zero, so neither division is by zero.
    const double len = std::fabs(std::sin(a)) < 1e-11 ? std::fabs(dx / std::cos(a)) : std::fabs(dy / std::sin(a));
    const double step = stepDegrees * 0.017453292519943295;
    const double r = step > 0 ? std::round(a / step) * step : a;
    x = std::round(ox + len * std::cos(r));
    y = std::round(oy + len * std::sin(r));
}

namespace {
// Each point keeps its distance len from (cx, cy); its angle is taken from the offset (x, -y),
// angle is added, and the new offset is len times its cosine and sine, rounded by RoundHalf.
template <typename P>
void RotateAll(std::vector<P>& pts, int cx, int cy, double angle) {
    for (P& p : pts) {
        const double x = p.x - cx, y = p.y - cy;
        const double a = std::atan2(-y, x);
        const double len = std::fabs(std::sin(a)) < 1e-11 ? std::fabs(x / std::cos(a)) : std::fabs(y / std::sin(a));
        p.x = RoundHalf(len * std::cos(a + angle)) + cx;
        p.y = RoundHalf(len * std::sin(a + angle)) + cy;
    }
}
}  // namespace

void RotatePoints(std::vector<LPoint>& pts, int cx, int cy, double angle) { RotateAll(pts, cx, cy, angle); }
void RotatePoints(std::vector<DevPoint>& pts, int cx, int cy, double angle) { RotateAll(pts, cx, cy, angle); }

// Any count other than 3 or 4 draws nothing; 3 points make a quadratic curve, 4 a cubic one. Of
// the 1001 samples, one that rounds to the same point as the sample before it is dropped.
void DrawBezier(DrawSurface& dc, const LPoint* p, int count) {
    if (count != 3 && count != 4) return;
    std::vector<LPoint> pts;
    pts.reserve(1001);
    // u = i / 1000 so the last step lands exactly on the end point.
    for (int i = 0; i <= 1000; ++i) {
        const double u = i / 1000.0, v = 1.0 - u;
        double x, y;
        if (count == 3) {
            x = v * v * p[0].x + 2 * u * v * p[1].x + u * u * p[2].x;
            y = v * v * p[0].y + 2 * u * v * p[1].y + u * u * p[2].y;
        } else {
            x = v * v * v * p[0].x + 3 * u * v * v * p[1].x + 3 * u * u * v * p[2].x + u * u * u * p[3].x;
            y = v * v * v * p[0].y + 3 * u * v * v * p[1].y + 3 * u * u * v * p[2].y + u * u * u * p[3].y;
        }
        const LPoint q{RoundHalf(x), RoundHalf(y)};
        if (pts.empty() || !(pts.back() == q)) pts.push_back(q);
    }
    // A curve whose samples all round to one point still reaches Polyline as two points.
    if (pts.size() == 1) pts.push_back(pts[0]);
    dc.Polyline(pts);
}

// With rect, the box's outline. Otherwise a band 300 wide around the segment: a vertical segment
// gets a box reaching 150 to each side and 150 past each end. Any other segment is swapped to run
// left to right and offset 150 along both normals, with no extension past its ends. For
// (0,0)-(1000,0), a is 0, and the corners are (0,150), (1000,150), (1000,-150) and (0,-150).
void DiagramRenderer::DrawOutlineBand(DrawSurface& dc, int x1, int y1, int x2, int y2, bool rect) const {
    std::vector<LPoint> p;
    if (rect) {
        p = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    } else if (x1 == x2) {
        const int lo = std::min(y1, y2), hi = std::max(y1, y2);
        p = {{x1 - 150, hi + 150}, {x1 + 150, hi + 150}, {x1 + 150, lo - 150}, {x1 - 150, lo - 150}, {x1 - 150, hi + 150}};
    } else {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const double a = std::atan2(y2 - y1, x2 - x1);
        const double o1x = 150 * std::cos(a + kPi / 2), o1y = 150 * std::sin(a + kPi / 2);
        const double o2x = 150 * std::cos(a + 3 * kPi / 2), o2y = 150 * std::sin(a + 3 * kPi / 2);
        p = {{RoundHalf(x1 + o1x), RoundHalf(y1 + o1y)}, {RoundHalf(x2 + o1x), RoundHalf(y2 + o1y)},
             {RoundHalf(x2 + o2x), RoundHalf(y2 + o2y)}, {RoundHalf(x1 + o2x), RoundHalf(y1 + o2y)}};
        p.push_back(p[0]);
    }
    dc.Polyline(p);
}

// Handles are squares 160 across. Kind 2 puts four of them at the corners of the box inset by 150;
// any other kind puts two on the end points.
void DiagramRenderer::DrawDrawingHandles(DrawSurface& dc, int x1, int y1, int x2, int y2, int kind) const {
    dc.SetBrush({BrushKind::Solid, Rgb(55, 255, 255)});
    const int d = kind == 2 ? 150 : 0;
    auto square = [&](int cx, int cy) { dc.Rectangle({cx - 80, cy + 80, cx + 80, cy - 80}); };
    square(x1 + d, y1 - d);
    square(x2 - d, y2 + d);
    if (kind == 2) {
        square(x2 - 150, y1 - 150);
        square(x1 + 150, y2 + 150);
    }
}

// Draws four lines one logical pixel apart. Sides 0 and 3 draw across from start to end at c, and
// sides 1 and 2 draw along. Sides 2 and 3 take the colours in reverse order. Unless kept, each end
// moves one pixel inward per line, so the lines shorten into a bevel.
void DiagramRenderer::DrawBevelLine(DrawSurface& dc, int start, int end, int c, int side, bool keepStart, bool keepEnd) const {
    const int px = dc.LogicalPixel(), py = px;
    Colour colours[4];
    const Colour zone = m_transform.Settings().SignalNameZoneColor;
    // On monochrome clipboard output, two white lines then two black ones; otherwise three in the
    // zone colour and one dark grey.
    if (m_transform.Output().clipboard && m_doc.Clipboard().monochrome) {
        colours[0] = colours[1] = Rgb(255, 255, 255);
        colours[2] = colours[3] = Rgb(0, 0, 0);
    } else {
        colours[0] = colours[1] = colours[2] = zone;
        colours[3] = Rgb(66, 65, 66);
    }
    for (int i = 0; i < 4; ++i) {
        const bool reverse = side == 2 || side == 3;
        Pen pen;
        pen.colour = colours[reverse ? 3 - i : i];
        dc.SetPen(pen);
        // Side 2 steps before drawing, so even its first line is one pixel off c; the other sides
        // step after drawing.
        if (side == 2) c -= py;
        if (side == 0 || side == 3) dc.Line({start, c}, {end, c});
        else dc.Line({c, start}, {c, end});
        if (side == 0) c -= py;
        else if (side == 1) c += py;
        else if (side == 3) c += py;
        if (side == 0 || side == 3) {
            if (!keepStart) start += px;
            if (!keepEnd) end -= px;
        } else {
            if (!keepStart) start -= px;
            if (!keepEnd) end += px;
        }
    }
}

// For a text scale of 1.5, the gap is 300.
int DiagramRenderer::GetScaledGap() const { return RoundHalf(m_transform.Output().textScale * 200); }

// Monochrome clipboard output forces backgrounds to white and everything else to black; any other
// output keeps c.
Colour DiagramRenderer::PickColor(Colour c, bool background) const {
    if (m_transform.Output().clipboard && m_doc.Clipboard().monochrome)
        return background ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    return c;
}

void DiagramRenderer::DrawUncertaintyBand(DrawSurface& dc, double Y, int fromState, int toState, double first,
                                      double last, double slope) const {
    // Corner times past the document's end are drawn at the end; fewer than three corners draw
    // nothing.
    const double end = m_doc.EndTime();
    std::vector<LPoint> pts;
    for (const DiagPoint& q : TransitionBandCorners(Y, fromState, toState, first, last, slope)) {
        const DPoint2 p = m_transform.ToLogical({std::min(q.t, end), q.depth});
        pts.push_back({RoundHalf(p.x), RoundHalf(p.y)});
    }
    if (pts.size() < 3) return;
    dc.SetBrush({HatchOf(m_doc.Look().uncertaintyHatch), PickColor(m_doc.Look().uncertaintyColour, false)});
    dc.Polygon(pts);
}

// t is read as the state's start and left at t3, where its closing edge ends. After prevShape 3 or
// 4 the opening slope is halved. A next state of high or low closes over the full slopeOut; high-Z
// closes over it to Y - 200; any other state closes over half of it to Y - 200. Take t = 1000,
// slopes of 100, topEnd 1050, prevShape 1 and nextState low: t1 = 1100, t2 = 1100, t3 = 1200, and
// t returns as 1200.
void DiagramRenderer::DrawUndefinedStatePolygon(DrawSurface& dc, double Y, double& t, double topEnd, int prevShape,
                                            int nextState, int state, double slopeIn, double slopeOut) const {
    const double t0 = t;
    const double prevLevel = prevShape == 0 ? Y - 400 : prevShape == 1 ? Y : Y - 200;
    const bool afterBand = prevShape == 3 || prevShape == 4;
    const double t1 = t + (afterBand ? slopeIn / 2 : slopeIn);
    // The top line ends where the closing edge may start at the earliest; a state shorter than its
    // edges still keeps its opening slope.
    const double t2 = std::max(topEnd, t1);
    double t3 = t2 + slopeOut, y3 = Y - 400;
    switch (nextState) {
        case kStateHigh: y3 = Y - 400; break;
        case kStateLow: y3 = Y; break;
        case kStateHighZ: y3 = Y - 200; break;
        default: t3 = t2 + slopeOut / 2; y3 = Y - 200; break;
    }
    t = t3;
    // The opening mirrors the closing: only after a low level does the bottom line go straight on;
    // from any other level both lines leave it along the slope, so the slope is centred on the
    // transition's time.
    const double bottomStart = prevShape == 1 ? t0 : t1;
    const LPoint pts[6] = {m_transform.L({t0, prevLevel}), m_transform.L({t1, Y - 400}),
                           m_transform.L({t2, Y - 400}),   m_transform.L({t3, y3}),
                           m_transform.L({t2, Y}),         m_transform.L({bottomStart, Y})};
    // A valid state is filled white; any other state is hatched in the invalid colour.
    if (state == kStateValid) dc.SetBrush({BrushKind::Solid, Rgb(255, 255, 255)});
    else dc.SetBrush({HatchOf(m_doc.Look().undefStateHatch), PickColor(m_doc.Look().invalidColour, false)});
    dc.Polygon(pts);
}

// The polygon starts three value units before t. For a high or low next state, the edge spans the
// slope time S centred on t; any other state gets half of that, meeting Y - 200. A valid state is
// drawn with a hollow brush.
void DiagramRenderer::DrawStateStartPolygon(DrawSurface& dc, const Waveform* w, double Y, double t, int nextState,
                                        Colour colour, int state) const {
    const double f = m_transform.ValueUnitFactor(), S = m_transform.GetSlopeTime(&dc, w);
    std::vector<LPoint> p = {m_transform.L({t - 3 * f, Y}), m_transform.L({t - 3 * f, Y - 400})};
    if (nextState == kStateHigh)
        p.insert(p.end(), {m_transform.L({t - S / 2, Y - 400}), m_transform.L({t + S / 2, Y - 400}),
                           m_transform.L({t - S / 2, Y})});
    else if (nextState == kStateLow)
        p.insert(p.end(),
                 {m_transform.L({t - S / 2, Y - 400}), m_transform.L({t + S / 2, Y}), m_transform.L({t - S / 2, Y})});
    else
        p.insert(p.end(), {m_transform.L({t - S / 4, Y - 400}), m_transform.L({t + S / 4, Y - 200}),
                           m_transform.L({t - S / 4, Y})});
    if (state == kStateValid) dc.SetBrush({BrushKind::Hollow, 0});
    else dc.SetBrush({HatchOf(m_doc.Look().undefStateHatch), colour});
    dc.Polygon(p);
}

}  // namespace view
