#pragma once
// A drawing surface that records what is drawn where, for tests and benchmarks: no display.
// Text metrics are fixed so results do not depend on the machine's fonts: a character is
// round(0.55 x height) wide (x 1.1 when bold) and a line is one height high.
#include <string>
#include <vector>

#include "view/draw_surface.h"

namespace view {

enum class OpKind : std::uint8_t {
    Line, Polyline, Polygon, Rectangle, FillRect, Ellipse, Arc, Text, PolygonDevice, Glyph, GlyphStretched,
    ClipIntersect, ClipExclude, ClipReset
};

struct RecordedOp {
    OpKind kind = OpKind::Line;
    std::vector<LPoint> pts;     // logical points (rectangles as two corners: left-top, right-bottom)
    std::vector<DevPoint> dev;   // device points of the device-pixel operations
    std::string text;
    Pen pen;
    Brush brush;
    LogFont font;
    Colour textColour = 0;
    Colour fillColour = 0;       // FillRect, glyph ink
    bool opaque = false;
    Colour background = 0;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    RasterOp rop = RasterOp::Copy;
    int glyphWidth = 0;
    int glyphHeight = 0;
    // Rectangle-like bounds of the op's geometry in logical units.
    LRect Bounds() const;
};

class RecordingSurface : public DrawSurface {
public:
    RecordingSurface(int deviceWidth = 1920, int deviceHeight = 1080, double dpi = 96.0);

    double DevicePerLogical() const override { return m_k; }
    DevPoint DeviceSize() const override { return {m_width, m_height}; }

    void SetPen(const Pen& pen) override { m_pen = pen; }
    void SetBrush(const Brush& brush) override { m_brush = brush; }
    void SetFont(const LogFont& font) override { m_font = font; }
    void SetTextColour(Colour colour) override { m_textColour = colour; }
    void SetBackground(bool opaque, Colour colour) override { m_opaque = opaque; m_background = colour; }
    void SetTextAlign(HAlign h, VAlign v) override { m_halign = h; m_valign = v; }
    void SetRasterOp(RasterOp op) override { m_rop = op; }

    void ClipIntersect(const LRect& r) override;
    void ClipIntersectUnion(std::span<const LRect> rects) override;  // one op, two corners a rectangle
    void ClipExclude(const LRect& r) override;
    void ClipReset() override;

    void Line(LPoint a, LPoint b) override;
    void Polyline(std::span<const LPoint> pts) override;
    void Polygon(std::span<const LPoint> pts) override;
    void Rectangle(const LRect& r) override;
    void FillRect(const LRect& r, Colour colour) override;
    void Ellipse(const LRect& r) override;
    void Arc(const LRect& box, LPoint startRadial, LPoint endRadial) override;
    void Text(LPoint at, std::string_view text) override;
    TextExtent Measure(std::string_view text) override;

    void PolygonDevice(std::span<const DevPoint> pts) override;
    void DrawGlyph(const Glyph& g, DevPoint topLeft, Colour ink, GlyphBack back) override;
    void DrawGlyphStretched(const Glyph& g, const LRect& dest, Colour ink, GlyphBack back) override;

    // What was drawn.
    const std::vector<RecordedOp>& Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }
    void SetRecording(bool on) { m_recording = on; }  // off: count only (benchmarks)
    std::size_t Count() const { return m_count; }

    std::vector<const RecordedOp*> OfKind(OpKind kind) const;
    std::vector<const RecordedOp*> Texts(std::string_view text) const;      // exact text
    std::vector<const RecordedOp*> TextsContaining(std::string_view part) const;
    std::vector<const RecordedOp*> LinesWithColour(Colour colour) const;    // lines and polylines
    bool HasLine(LPoint a, LPoint b) const;                                  // either direction

private:
    RecordedOp Snapshot(OpKind kind) const;
    void Add(RecordedOp&& op);

    int m_width;
    int m_height;
    double m_k;
    bool m_recording = true;
    std::size_t m_count = 0;
    Pen m_pen;
    Brush m_brush;
    LogFont m_font;
    Colour m_textColour = 0;
    bool m_opaque = false;
    Colour m_background = Rgb(255, 255, 255);
    HAlign m_halign = HAlign::Left;
    VAlign m_valign = VAlign::Top;
    RasterOp m_rop = RasterOp::Copy;
    std::vector<RecordedOp> m_ops;
};

// The fixed text metrics of the recording surface, shared with tests.
TextExtent RecordedTextExtent(const LogFont& font, std::string_view text);

}  // namespace view
