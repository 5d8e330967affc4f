#pragma once
// The drawing surface over a wx device context: converts logical hundredths of a millimetre to
// device pixels itself (the DC stays in its identity mapping), clips far-off geometry before it
// reaches cairo, keeps its own clip region and emulates text alignment.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/region.h>

#include "view/draw_surface.h"

class wxGraphicsContext;

namespace view {

// The fonts a surface made and what texts measured in them. A window's surfaces share one for the
// window's life: each paint would otherwise make its fonts and measure its labels anew. Valid for
// one scale and one kind of context.
struct KeptTextMetrics {
    double devicePerLogical = 0.0;
    std::map<std::string, wxFont> fonts;                     // by the font's bytes
    std::unordered_map<std::string, TextExtent> extents;     // font bytes + text
};

class WxSurface : public DrawSurface {
public:
    // dpi: device pixels per inch of the DC; size: its drawable area in pixels.
    // keepMapping: the context is a printer's, whose mapping the print framework set.
    WxSurface(wxDC& dc, double dpi, wxSize size, bool keepMapping = false);
    ~WxSurface() override;

    double DevicePerLogical() const override { return m_k; }
    DevPoint DeviceSize() const override { return {m_size.x, m_size.y}; }

    void SetPen(const Pen& pen) override { m_pen = pen; }
    void SetBrush(const Brush& brush) override { m_brush = brush; }
    void SetFont(const LogFont& font) override;
    void SetTextColour(Colour colour) override { m_textColour = colour; }
    void SetBackground(bool opaque, Colour colour) override { m_opaque = opaque; m_background = colour; }
    void SetTextAlign(HAlign h, VAlign v) override { m_halign = h; m_valign = v; }
    void SetRasterOp(RasterOp op) override { m_rop = op; }

    void ClipIntersect(const LRect& r) override;
    void ClipIntersectUnion(std::span<const LRect> rects) override;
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
    // Keeps what each text measured in each font for the surface's life: for a surface that only
    // measures, and measures the same labels again at every layout.
    void KeepTextExtents() { m_keepExtents = true; }
    // Takes its fonts and extents from `kept` and adds to it (kept for the surface's scale).
    void ShareTextMetrics(KeptTextMetrics& kept);
    // Measures (and aligns) texts as `other`, a surface of the same page at another resolution,
    // does: a preview's small picture of a printed page lays its texts out as the page does,
    // not as its coarse pixels would. `other` outlives this surface.
    void MeasureTextsOn(WxSurface& other);

    void PolygonDevice(std::span<const DevPoint> pts) override;
    void DrawGlyph(const Glyph& g, DevPoint topLeft, Colour ink, GlyphBack back) override;
    void DrawGlyphStretched(const Glyph& g, const LRect& dest, Colour ink, GlyphBack back) override;

private:
    Colour Ink(Colour c) const;  // XOR has no GTK3 form: marks show in the colour XOR gives over white
    void ApplyPen();
    void ApplyBrush();
    void ApplyClip();
    wxRect DeviceRect(const LRect& r) const;
    void DevXY(LPoint p, double& x, double& y) const;
    // Strokes the lines that wait for their pen.
    void FlushLines();
    TextExtent MeasureNow(std::string_view text);
    static constexpr std::size_t kKeptExtents = 1 << 16;

    wxDC& m_dc;
    double m_k;
    wxSize m_size;
    Pen m_pen;
    Brush m_brush;
    LogFont m_font;
    wxFont m_wxFont;
    KeptTextMetrics m_ownMetrics;
    KeptTextMetrics* m_metrics = &m_ownMetrics;
    WxSurface* m_measureOn = nullptr;
    std::string m_fontKey;  // the font's bytes, the key of both caches
    bool m_keepExtents = false;
    Colour m_textColour = 0;
    bool m_opaque = false;
    Colour m_background = 0xFFFFFF;
    HAlign m_halign = HAlign::Left;
    VAlign m_valign = VAlign::Top;
    RasterOp m_rop = RasterOp::Copy;
    // What the DC holds now, so that an unchanged pen or brush is not made again.
    Pen m_appliedPen;
    RasterOp m_appliedRop = RasterOp::Copy;
    bool m_penApplied = false;
    Brush m_appliedBrush;
    RasterOp m_appliedBrushRop = RasterOp::Copy;
    bool m_brushApplied = false;
    // Lines drawn with the applied pen and not yet stroked (two points each), on the DC's
    // graphics context when it has one.
    static constexpr std::size_t kLineBatch = 4096;
    std::vector<wxPoint> m_lines;
    wxGraphicsContext* m_gc = nullptr;
    wxRegion m_clip;
    bool m_clipped = false;
};

wxColour ToWx(Colour c);

}  // namespace view
