// User drawings: lines, arrows, boxes and braces with their labels.
#include <algorithm>
#include <cmath>

#include "view/rich_text.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr double kPi = 3.141592653589793;

// The quarter circle between two points, drawn counter-clockwise whichever point is given first.
void QuarterArc(DrawSurface& dc, int cx, int cy, int r, LPoint a, LPoint b) {
    // The sweep from a to b is taken counter-clockwise and brought into [0, 2π); with a at 90° and
    // b at 0° it is 270°, so the points swap and only the quarter is drawn.
    double sweep = std::atan2(b.y - cy, b.x - cx) - std::atan2(a.y - cy, a.x - cx);
    while (sweep < 0) sweep += 2 * kPi;
    if (sweep > kPi) std::swap(a, b);
    // The box's top is cy + r and its bottom cy - r, because logical y runs upwards.
    dc.Arc({cx - r, cy + r, cx + r, cy - r}, a, b);
}

// A brace from P1 to P2 (put in order, for the label to stand by): a straight line when short,
// else quarter circles out to its tip at the middle, on the side the drawing asks for.
void DrawBrace(DrawSurface& dc, const Drawing* D, DPoint2& P1, DPoint2& P2, Colour c, int wl, bool horizontalBrace) {
    dc.SetPen({c, wl, PenStyle::Solid, true});
    if (horizontalBrace) {
        // P1 and P2 are references, so this ordering also reaches the label that DrawDrawings
        // draws afterwards.
        if (P1.x > P2.x) std::swap(P1, P2);
        const double len = P2.x - P1.x;
        // Logical units are 0.01 mm, so braces shorter than 5 mm become a straight line.
        if (len < 500) {
            dc.Line({RoundHalf(P1.x), RoundHalf(P1.y)}, {RoundHalf(P2.x), RoundHalf(P2.y)});
        } else {
            // For example, a length of 800 gives bends of radius 50 and a length of 2000 gives
            // radius 200.
            const int r = len < 1000 ? 50 : 200;
            const int X1 = RoundHalf(P1.x), X2 = RoundHalf(P2.x), Xm = RoundHalf((P1.x + P2.x) / 2), Y = RoundHalf(P1.y);
            const int s = D->braceSide == 0 ? 1 : -1;  // 0: tip down
            auto arc = [&](int cx, int cy, LPoint a, LPoint b) { QuarterArc(dc, cx, cy, r, a, b); };
            // The left end bends by r on one side, a straight part runs to the middle, two arcs
            // meet at the tip (Xm, Y - s*r) on the other side, and a mirrored straight part and
            // end follow.
            arc(X1 + r, Y + s * r, {X1, Y + s * r}, {X1 + r, Y});
            dc.Line({X1 + r, Y}, {Xm - r, Y});
            arc(Xm - r, Y - s * r, {Xm - r, Y}, {Xm, Y - s * r});
            arc(Xm + r, Y - s * r, {Xm, Y - s * r}, {Xm + r, Y});
            dc.Line({Xm + r, Y}, {X2 - r, Y});
            arc(X2 - r, Y + s * r, {X2 - r, Y}, {X2, Y + s * r});
        }
    } else {
        // This puts the higher point first, so P1 is the top end in y-up coordinates.
        if (P1.y < P2.y) std::swap(P1, P2);
        const double len = P1.y - P2.y;
        if (len < 500) {
            dc.Line({RoundHalf(P1.x), RoundHalf(P1.y)}, {RoundHalf(P2.x), RoundHalf(P2.y)});
        } else {
            const int r = len < 1000 ? 50 : 200;
            const int X = RoundHalf(P1.x), Y1 = RoundHalf(P1.y), Y2 = RoundHalf(P2.y), Ym = RoundHalf((P1.y + P2.y) / 2);
            const int s = D->braceSide == 0 ? 1 : -1;  // 0: tip right
            auto arc = [&](int cx, int cy, LPoint a, LPoint b) { QuarterArc(dc, cx, cy, r, a, b); };
            // This mirrors the horizontal case, with the tip at (X + s*r, Ym).
            arc(X - s * r, Y1 - r, {X - s * r, Y1}, {X, Y1 - r});
            dc.Line({X, Y1 - r}, {X, Ym + r});
            arc(X + s * r, Ym + r, {X, Ym + r}, {X + s * r, Ym});
            arc(X + s * r, Ym - r, {X + s * r, Ym}, {X, Ym - r});
            dc.Line({X, Ym - r}, {X, Y2 + r});
            arc(X - s * r, Y2 + r, {X, Y2 + r}, {X - s * r, Y2});
        }
    }
}

// A drawing's label: at its set place, or beside the shape (P1, P2 as the shape was drawn) in
// pane P; its painted extent and place are noted for the mouse.
void DrawDrawingLabel(DiagramRenderer& v, DrawSurface& dc, const Drawing* D, DPoint2 P1, DPoint2 P2, int P, bool draw,
                      bool rel) {
    const int kind = D->drawingKind;
    // A brace counts as vertical only when both ends round to the same x.
    const bool horizontalBrace = RoundHalf(P1.x) != RoundHalf(P2.x);
    const std::string text = D->labelText;
    dc.SetFont(GetZoomedFont(D->font, v.Transform().Output().textScale));
    const DiagPoint ext = v.Transform().MeasureTextInDiagramUnits(dc, {0, 0}, text);
    // The painted extent is stored in diagram units, with width along time and height along depth.
    LabelExtent& painted = v.Caches().Labels().At(D);
    painted.width = ext.t;
    painted.height = painted.extentHeight = ext.depth;
    TextExtent e;
    // e.cx and e.cy are used below as the text's width and as the step between lines.
    const std::vector<std::string> lines = v.SplitLinesMeasured(dc, text, D->font, e);
    const int n = static_cast<int>(lines.size());
    Colour tc = D->hidden ? v.Transform().Settings().HiddenObjectColor : v.PickColor(D->colour, false);
    // When draw is false, the text is painted white, and its extent and place are still noted.
    if (!draw) tc = Rgb(255, 255, 255);
    int x, y;
    // An offset of 999999 or more means the label has no set place, so it is placed beside the
    // shape, using the text's top left with y upwards.
    if (D->labelOffsetY >= 999999.0) {
        const int Xm = RoundHalf((P1.x + P2.x) / 2), Ym = RoundHalf((P1.y + P2.y) / 2);
        if (kind == kDrawBrace && horizontalBrace) {
            x = RoundHalf((P1.x + P2.x - e.cx) / 2);
            // With P1.y 3000, e.cy 300 and side 1, y is 3700, so the text spans 3700 to 3400 and
            // sits 400 above the brace; on side 0 the top of the text is 400 below it.
            y = D->braceSide == 0 ? RoundHalf(P1.y) - 400 : RoundHalf(P1.y) + e.cy + 400;
        } else if (kind == kDrawBrace) {
            x = D->braceSide == 0 ? RoundHalf(P1.x) + 400 : RoundHalf(P1.x) - e.cx - 400;
            // Adding e.cy to the two ends' sum puts the text's top half a text height above the
            // middle, which centres the text vertically.
            y = RoundHalf((e.cy + P1.y + P2.y) / 2);
        } else if (kind == kDrawBox) {
            x = Xm - e.cx / 2;
            y = Ym + e.cy / 2;
        } else if (RoundHalf(P1.x) == RoundHalf(P2.x)) {
            x = Xm + 400;
            y = Ym + e.cy / 2;
        } else if (RoundHalf(P1.y) == RoundHalf(P2.y)) {
            x = Xm - e.cx / 2;
            y = Ym + e.cy / 2 + 400;
        } else {
            // For a slanted line the text goes 400 to the right of the midpoint: above it when the
            // line falls to the right, and below it otherwise.
            const DPoint2 left = P1.x <= P2.x ? P1 : P2, right = P1.x <= P2.x ? P2 : P1;
            x = Xm + 400;
            y = left.y >= right.y ? Ym + e.cy : Ym;
        }
        double lx = x;
        // Odd pane positions add the name column's width, and relative drawing adds the visible
        // rectangle's origin, before the point is mapped back to diagram units.
        if (P & 1) lx += v.Transform().Doc().NameColumnWidth();
        if (rel) {
            const LRect R = v.Transform().GetVisibleLogicalRect(&dc);
            lx += R.left;
        }
        const DPoint2 back =
            MatrixTransformPoint(&v.Transform().Inverse(),
                                 {lx - v.Transform().Output().pictureOffsetX,
                                  static_cast<double>(y) + (rel ? v.Transform().GetVisibleLogicalRect(&dc).top : 0)});
        const double f = v.Transform().ValueUnitFactor();
        // The time is snapped to whole value units; with f 1000, 12345.6 becomes 12000.
        painted.t = std::round(back.x / f) * f;
        painted.depth = std::round(back.y);
    } else {
        // A set place is the shape's midpoint plus the stored offsets, mapped to logical units for
        // drawing.
        painted.t = (D->x1 + D->x2) / 2 + D->labelOffsetX;
        painted.depth = (D->y1 + D->y2) / 2 + D->labelOffsetY;
        const DPoint2 lp = v.Transform().DiagramToLogical(&dc, {painted.t, painted.depth}, rel);
        x = RoundHalf(lp.x);
        y = RoundHalf(lp.y);
    }
    // The noted depth is moved by all the lines, so 3 lines of 350 add 1050.
    painted.depth += n * e.cy;
    dc.SetTextColour(tc);
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    // x is already where the pane puts it: no second name-column shift.
    for (int i = 0; i < n; ++i) v.DrawRichText(dc, x, y - i * e.cy, lines[static_cast<std::size_t>(i)], tc, D->font, false, nullptr, false);
}
}

void DiagramRenderer::DrawArrowHead(DrawSurface& dc, int x, int y, Colour c, int w, double angle, bool rel) const {
    dc.SetPen({c, 1});
    dc.SetBrush({BrushKind::Solid, c});
    dc.SetRasterOp(RasterOp::Copy);
    // In a picture the triangle is built in logical units, base at (x, y) and tip L + 40 to the
    // left, and is turned by -angle because logical y runs upwards.
    if (m_transform.InPicture()) {
        const int L = m_transform.PixelsToLogical(w) + 120;
        std::vector<LPoint> tri = {{x, y - L / 2}, {x, y + L / 2}, {x - L - 40, y}};
        if (std::fabs(angle) > 0.0001) RotatePoints(tri, x, y, -angle);
        dc.Polygon(tri);
        return;
    }
    LPoint p{x, y};
    // Relative coordinates get the visible rectangle's origin added before the device conversion.
    if (rel) {
        const LRect R = m_transform.GetVisibleLogicalRect(&dc);
        p = {x + R.left, y + R.top};
    }
    const DevPoint d = dc.ToDevice(p);
    // The device triangle is sized by width: w 1 gives 5 pixels and w 4 gives 8.
    const int n = w >= 4 ? 2 * w : w + 4;
    std::vector<DevPoint> tri = {{d.x, d.y - n / 2}, {d.x, d.y + n / 2}, {d.x - n, d.y}};
    if (std::fabs(angle) > 0.0001) RotatePoints(tri, d.x, d.y, angle);
    dc.PolygonDevice(tri);
}

void DiagramRenderer::DrawDrawings(DrawSurface& dc, bool draw, bool rel) {
    ListHeader* drawings = m_doc.Drawings();
    if (!ListCount(drawings)) return;
    const int P = m_transform.GetPanePosition(&dc);
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(false, Rgb(255, 255, 255));
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    for (Drawing* D : SItems<Drawing>(drawings)) {
        // Hidden drawings appear only while hidden objects are shown, and then in the
        // hidden-object colour.
        if (D->hidden && !m_transform.HiddenShown()) continue;
        const Colour c = PickColor(D->hidden ? m_transform.Settings().HiddenObjectColor : D->lineColour, false);
        DPoint2 P1 = m_transform.DiagramToLogical(&dc, {D->x1, D->y1}, rel);
        DPoint2 P2 = m_transform.DiagramToLogical(&dc, {D->x2, D->y2}, rel);
        const int w = std::max(1, D->lineWidth);
        // w is the width in device pixels; wl is the same width in logical units, and neither is
        // below 1.
        const int wl = std::max(1, m_transform.PixelsToLogical(w));
        const int kind = D->drawingKind;
        // This is worked out before DrawBrace reorders the points; reordering does not change
        // whether the x values differ.
        const bool horizontalBrace = RoundHalf(P1.x) != RoundHalf(P2.x);
        if (kind == kDrawBox) {
            const LPoint a{RoundHalf(P1.x), RoundHalf(P1.y)}, b{RoundHalf(P2.x), RoundHalf(P2.y)};
            if (D->filled) {
                // XOR with the inverse colour shows c on white and vanishes when drawn twice.
                const Colour inv = (c ^ 0xFFFFFFu) & 0xFFFFFFu;
                dc.SetPen({inv, wl});
                dc.SetBrush({BrushKind::Solid, inv});
                dc.SetRasterOp(RasterOp::Xor);
                // The corners are normalised so that left is below right and top is above bottom.
                dc.Rectangle({std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)});
                dc.SetRasterOp(RasterOp::Copy);
            } else {
                // The open box is drawn as four segments through the other two corners, so the
                // line style applies to each side.
                const DPoint2 q1{P2.x, P1.y}, q2{P1.x, P2.y};
                DrawStyledSlantedLine(dc, P1, q1, c, D->lineStyle, w, 1.0);
                DrawStyledSlantedLine(dc, q1, P2, c, D->lineStyle, w, 1.0);
                DrawStyledSlantedLine(dc, P2, q2, c, D->lineStyle, w, 1.0);
                DrawStyledSlantedLine(dc, q2, P1, c, D->lineStyle, w, 1.0);
            }
        } else if (kind == kDrawBrace) {
            DrawBrace(dc, D, P1, P2, c, wl, horizontalBrace);
        } else {
            DrawStyledSlantedLine(dc, P1, P2, c, D->lineStyle, w, 1.0);
            if (kind == kDrawArrow) {
                // The y difference is negated, so a is the line's direction with y downwards, and
                // the end arrow turns a further π.
                const double a = std::atan2(P1.y - P2.y, P2.x - P1.x);
                if (D->endArrow) DrawArrowHead(dc, RoundHalf(P2.x), RoundHalf(P2.y), c, w, a + kPi, rel);
                if (D->startArrow) DrawArrowHead(dc, RoundHalf(P1.x), RoundHalf(P1.y), c, w, a, rel);
            }
        }

        // The label receives P1 and P2 after any reordering done by DrawBrace.
        if (D->labelText && *D->labelText) DrawDrawingLabel(*this, dc, D, P1, P2, P, draw, rel);
    }
}

}  // namespace view
