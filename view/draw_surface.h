#pragma once
// The drawing interface every renderer of the view draws through. Coordinates are logical
// hundredths of a millimetre with y upwards; each implementation converts to its own device
// (screen pixels, printer dots, a recording for tests) itself.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_colour.h"

namespace view {

struct LPoint {
    int x = 0;
    int y = 0;
    bool operator==(const LPoint&) const = default;
};

// top > bottom when the rectangle lies the usual way up (y upwards).
struct LRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LRect&) const = default;
};
// Whether two rectangles (top above bottom) share a point, their edges included.
inline bool RectsMeet(const LRect& a, const LRect& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

struct DevPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevPoint&) const = default;
};

struct TextExtent {
    int cx = 0;
    int cy = 0;
};

enum class PenStyle : std::uint8_t { Solid, Dash /* device dash, 1 px */, Dots31 /* 3 on 1 off */ };

// width in logical units; any width shows at least one device pixel.
struct Pen {
    Colour colour = 0;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    bool roundEnds = false;
    bool operator==(const Pen&) const = default;
};

enum class BrushKind : std::uint8_t { Hollow, Solid, HatchBDiagonal, HatchFDiagonal, HatchCross };

struct Brush {
    BrushKind kind = BrushKind::Hollow;
    Colour colour = 0;
    bool operator==(const Brush&) const = default;
};

enum class HAlign : std::uint8_t { Left, Center };
enum class VAlign : std::uint8_t { Top, Bottom };
enum class RasterOp : std::uint8_t { Copy, Xor };

// A small pixel image: each pixel is background (0), ink (1) or white (2).
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row from the top
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

enum class GlyphBack : std::uint8_t { Transparent, Opaque };

class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    // Device facts.
    virtual double DevicePerLogical() const = 0;          // device pixels per 0.01 mm
    virtual DevPoint DeviceSize() const = 0;              // the drawable area in device pixels
    // The logical point that lies at device (0, 0); the view sets it from its scroll position or page.
    void SetOrigin(LPoint origin) { m_origin = origin; }
    LPoint Origin() const { return m_origin; }
    DevPoint ToDevice(LPoint p) const;
    LPoint ToLogical(DevPoint p) const;
    // The logical size of one device pixel (at least 1).
    int LogicalPixel() const;

    // State.
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const LogFont& font) = 0;  // height in logical units
    virtual void SetTextColour(Colour colour) = 0;
    virtual void SetBackground(bool opaque, Colour colour) = 0;
    virtual void SetTextAlign(HAlign h, VAlign v) = 0;
    virtual void SetRasterOp(RasterOp op) = 0;

    // Clipping in logical units.
    virtual void ClipIntersect(const LRect& r) = 0;
    // Intersects the clip with the union of the rectangles.
    virtual void ClipIntersectUnion(std::span<const LRect> rects) = 0;
    virtual void ClipExclude(const LRect& r) = 0;
    virtual void ClipReset() = 0;

    // Primitives in logical units.
    virtual void Line(LPoint a, LPoint b) = 0;
    virtual void Polyline(std::span<const LPoint> pts) = 0;
    virtual void Polygon(std::span<const LPoint> pts) = 0;  // brush fill, pen outline
    virtual void Rectangle(const LRect& r) = 0;             // brush fill, pen outline
    virtual void FillRect(const LRect& r, Colour colour) = 0;
    virtual void Ellipse(const LRect& r) = 0;
    // Arc of the ellipse in the box, counter-clockwise on the page from the start radial to the end one.
    virtual void Arc(const LRect& box, LPoint startRadial, LPoint endRadial) = 0;
    virtual void Text(LPoint at, std::string_view text) = 0;
    virtual TextExtent Measure(std::string_view text) = 0;

    // Device-pixel work: screen arrowheads, edge markers and glyphs copied pixel for pixel.
    virtual void PolygonDevice(std::span<const DevPoint> pts) = 0;
    virtual void DrawGlyph(const Glyph& g, DevPoint topLeft, Colour ink, GlyphBack back) = 0;
    virtual void DrawGlyphStretched(const Glyph& g, const LRect& dest, Colour ink, GlyphBack back) = 0;

private:
    LPoint m_origin;
};

}  // namespace view
