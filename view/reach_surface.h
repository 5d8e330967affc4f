#pragma once
// A surface that draws nothing and notes how far down what is painted on it reaches: a paint on
// it finds the lowest point of everything the paint draws (lines with their pens, shapes, texts
// by their measured extent, device-pixel marks), whatever the object.
#include <climits>

#include "view/print/measuring_surface.h"

namespace view {

class ReachSurface : public MeasuringSurface {
public:
    explicit ReachSurface(DrawSurface& measure) : MeasuringSurface(measure) {}

    // The lowest logical y drawn (y grows upwards); INT_MAX while nothing was drawn.
    int Lowest() const { return m_lowest; }

    void SetPen(const Pen& pen) override { m_penHalf = pen.width / 2; }
    void SetTextAlign(HAlign, VAlign v) override { m_valign = v; }

    void Line(LPoint a, LPoint b) override;
    void Polyline(std::span<const LPoint> pts) override;
    void Polygon(std::span<const LPoint> pts) override;
    void Rectangle(const LRect& r) override;
    void FillRect(const LRect& r, Colour) override;
    void Ellipse(const LRect& r) override;
    void Arc(const LRect& box, LPoint, LPoint) override;
    void Text(LPoint at, std::string_view text) override;

    void PolygonDevice(std::span<const DevPoint> pts) override;
    void DrawGlyph(const Glyph& g, DevPoint topLeft, Colour, GlyphBack) override;
    void DrawGlyphStretched(const Glyph&, const LRect& dest, Colour, GlyphBack) override;

private:
    void Reach(int y) { m_lowest = y < m_lowest ? y : m_lowest; }
    void ReachDevice(int deviceY);

    int m_lowest = INT_MAX;
    int m_penHalf = 0;
    VAlign m_valign = VAlign::Top;
};

}  // namespace view
