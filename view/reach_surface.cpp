/*
 * Each drawing call can only lower the recorded lowest y. Lines, outlines and shapes reach half
 * the pen's width below their lowest point. Fills and stretched glyphs reach only their lower
 * edge. Device-pixel marks are converted to logical y first.
 */
#include "view/reach_surface.h"

#include <algorithm>

namespace view {

// Y grows upwards, so the lower end is the smaller y, and the pen spreads half its width beyond
// it.
void ReachSurface::Line(LPoint a, LPoint b) { Reach(std::min(a.y, b.y) - m_penHalf); }

void ReachSurface::Polyline(std::span<const LPoint> pts) {
    for (const LPoint& p : pts) Reach(p.y - m_penHalf);
}

void ReachSurface::Polygon(std::span<const LPoint> pts) { Polyline(pts); }

void ReachSurface::Rectangle(const LRect& r) { Reach(std::min(r.top, r.bottom) - m_penHalf); }

void ReachSurface::FillRect(const LRect& r, Colour) { Reach(std::min(r.top, r.bottom)); }

void ReachSurface::Ellipse(const LRect& r) { Rectangle(r); }

void ReachSurface::Arc(const LRect& box, LPoint, LPoint) { Rectangle(box); }

void ReachSurface::Text(LPoint at, std::string_view text) {
    // A text hangs below its point when aligned by its top; one aligned by its bottom ends there.
    Reach(m_valign == VAlign::Top ? at.y - Measure(text).cy : at.y);
}

// Only the y of the converted point is used, so x is passed as 0.
void ReachSurface::ReachDevice(int deviceY) { Reach(ToLogical({0, deviceY}).y); }

void ReachSurface::PolygonDevice(std::span<const DevPoint> pts) {
    for (const DevPoint& p : pts) ReachDevice(p.y);
}

// Device y grows downwards, so the glyph's bottom row is its top plus its height.
void ReachSurface::DrawGlyph(const Glyph& g, DevPoint topLeft, Colour, GlyphBack) { ReachDevice(topLeft.y + g.height); }

void ReachSurface::DrawGlyphStretched(const Glyph&, const LRect& dest, Colour, GlyphBack) {
    Reach(std::min(dest.top, dest.bottom));
}

}  // namespace view
