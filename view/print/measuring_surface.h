#pragma once
// A surface that measures texts on another one and draws nothing: a paint on it lays the diagram
// out (the geometry the paint writes into the records) as a page of that surface would.
#include "view/draw_surface.h"

namespace view {

class MeasuringSurface : public DrawSurface {
public:
    explicit MeasuringSurface(DrawSurface& measure) : m_measure(measure) {}

    double DevicePerLogical() const override { return m_measure.DevicePerLogical(); }
    DevPoint DeviceSize() const override { return m_measure.DeviceSize(); }

    void SetPen(const Pen&) override {}
    void SetBrush(const Brush&) override {}
    void SetFont(const LogFont& font) override { m_measure.SetFont(font); }
    void SetTextColour(Colour) override {}
    void SetBackground(bool, Colour) override {}
    void SetTextAlign(HAlign, VAlign) override {}
    void SetRasterOp(RasterOp) override {}

    void ClipIntersect(const LRect&) override {}
    void ClipIntersectUnion(std::span<const LRect>) override {}
    void ClipExclude(const LRect&) override {}
    void ClipReset() override {}

    void Line(LPoint, LPoint) override {}
    void Polyline(std::span<const LPoint>) override {}
    void Polygon(std::span<const LPoint>) override {}
    void Rectangle(const LRect&) override {}
    void FillRect(const LRect&, Colour) override {}
    void Ellipse(const LRect&) override {}
    void Arc(const LRect&, LPoint, LPoint) override {}
    void Text(LPoint, std::string_view) override {}
    TextExtent Measure(std::string_view text) override { return m_measure.Measure(text); }

    void PolygonDevice(std::span<const DevPoint>) override {}
    void DrawGlyph(const Glyph&, DevPoint, Colour, GlyphBack) override {}
    void DrawGlyphStretched(const Glyph&, const LRect&, Colour, GlyphBack) override {}

private:
    DrawSurface& m_measure;
};

}  // namespace view
