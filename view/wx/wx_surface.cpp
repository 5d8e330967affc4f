/*
 * Implements a DrawSurface on a wxDC. Callers give points in logical units with y pointing up;
 * DevXY turns them into device pixels with y pointing down, scaling by m_k, the device pixels per
 * logical unit. Drawing calls convert and cut their geometry against the device area widened by
 * kMargin. ApplyPen and ApplyBrush then set the DC's pen and brush only when these changed.
 * Straight lines wait in m_lines and are stroked together on the DC's graphics context; other
 * drawing calls, pen and clip changes and the destructor flush them first, so drawing order is
 * kept. Fonts and text extents are cached in a KeptTextMetrics, the surface's own or one shared.
 */
#include "view/wx/wx_surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/bitmap.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "view/clip_geometry.h"

namespace view {
namespace {
// Lets strokes and text starting just off the area still show their visible part, while converted
// coordinates stay small.
constexpr double kMargin = 64.0;  // device pixels of slack around the area before clipping

// Invalid UTF-8 comes back from wx as an empty string, so non-empty input that decodes to nothing
// is read as ISO-8859-1, where every byte is a character.
wxString FromBytes(std::string_view s) {
    wxString w = wxString::FromUTF8(s.data(), s.size());
    if (w.empty() && !s.empty()) w = wxString(s.data(), wxConvISO8859_1, s.size());
    return w;
}
}  // namespace

wxColour ToWx(Colour c) { return wxColour(RedOf(c), GreenOf(c), BlueOf(c)); }

// An inch is 2540 hundredths of a millimetre, so m_k is dpi/2540; at 96 dpi, 1000 units (1 cm)
// become 1000*96/2540, about 37.8 pixels.
WxSurface::WxSurface(wxDC& dc, double dpi, wxSize size, bool keepMapping)
    : m_dc(dc), m_k(dpi / 2540.0), m_size(size) {
    // A printer's context keeps the mapping the print framework gave it (the preview scales it).
    if (!keepMapping) {
        // Resetting the mapping, scale and origins makes the DC's logical units equal device
        // pixels, which every coordinate computed here assumes.
        m_dc.SetMapMode(wxMM_TEXT);
        m_dc.SetUserScale(1.0, 1.0);
        m_dc.SetLogicalOrigin(0, 0);
        m_dc.SetDeviceOrigin(0, 0);
    }
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The clip starts as the whole area, but m_clipped stays false until a Clip call, so the DC
    // starts with no clipping region.
    m_clip = wxRegion(0, 0, size.x, size.y);
    // May be null; Line then draws each line at once instead of batching it.
    m_gc = m_dc.GetGraphicsContext();
}

// Waiting lines are stroked before the surface goes, and the clip is removed so the DC is left
// unclipped.
WxSurface::~WxSurface() {
    FlushLines();
    m_dc.DestroyClippingRegion();
}

void WxSurface::FlushLines() {
    // Only Line fills m_lines, and only when m_gc is set, so m_gc is non-null past this point.
    // Points come in pairs, each pair one separate subpath.
    if (m_lines.empty()) return;
    // One path for the whole run: each line on its own costs a path, a stroke set-up and more
    // than the few pixels it paints.
    wxGraphicsPath path = m_gc->CreatePath();
    for (std::size_t i = 0; i + 1 < m_lines.size(); i += 2) {
        path.MoveToPoint(m_lines[i].x, m_lines[i].y);
        path.AddLineToPoint(m_lines[i + 1].x, m_lines[i + 1].y);
    }
    m_gc->StrokePath(path);
    m_lines.clear();
}

// Under Xor the low 24 bits are complemented, e.g. 0x00FF00 becomes 0xFF00FF; under Copy c is
// returned unchanged.
Colour WxSurface::Ink(Colour c) const { return m_rop == RasterOp::Xor ? (c ^ 0xFFFFFFu) & 0xFFFFFFu : c; }

void WxSurface::DevXY(LPoint p, double& x, double& y) const {
    x = (static_cast<double>(p.x) - Origin().x) * m_k;
    y = (static_cast<double>(Origin().y) - p.y) * m_k;
}

// Corners are ordered with min and max, because y flips, and clamped to the margin box before
// rounding. A huge logical rectangle thus still yields small int coordinates, and one wholly
// outside collapses onto a margin edge.
wxRect WxSurface::DeviceRect(const LRect& r) const {
    double x0, y0, x1, y1;
    DevXY({r.left, r.top}, x0, y0);
    DevXY({r.right, r.bottom}, x1, y1);
    const double lo = -kMargin;
    const double hiX = m_size.x + kMargin;
    const double hiY = m_size.y + kMargin;
    auto cl = [](double v, double a, double b) { return std::clamp(v, a, b); };
    const double l = cl(std::min(x0, x1), lo, hiX), rr = cl(std::max(x0, x1), lo, hiX);
    const double t = cl(std::min(y0, y1), lo, hiY), b = cl(std::max(y0, y1), lo, hiY);
    return wxRect(static_cast<int>(std::lround(l)), static_cast<int>(std::lround(t)),
                  static_cast<int>(std::lround(rr - l)), static_cast<int>(std::lround(b - t)));
}

void WxSurface::ApplyPen() {
    // Making a pen costs more than the line it draws: set it only when it changed.
    if (m_penApplied && m_appliedPen == m_pen && m_appliedRop == m_rop) return;
    FlushLines();  // the waiting lines keep the pen they were drawn with
    m_penApplied = true;
    m_appliedPen = m_pen;
    m_appliedRop = m_rop;
    // The width is scaled to pixels and kept at least 1: width 10 at m_k 0.0378 gives 0.378, which
    // rounds to 0 and becomes 1.
    const int w = std::max(1, static_cast<int>(std::lround(m_pen.width * m_k)));
    wxPen pen(ToWx(Ink(m_pen.colour)), w, wxPENSTYLE_SOLID);
    // Static, because wx needs a pen's dash array to stay valid while the pen is in use.
    static wxDash dash[] = {6, 2};
    static wxDash dots[] = {3, 1};
    if (m_pen.style == PenStyle::Dash) {
        pen.SetStyle(wxPENSTYLE_USER_DASH);
        pen.SetDashes(2, dash);
    } else if (m_pen.style == PenStyle::Dots31) {
        pen.SetStyle(wxPENSTYLE_USER_DASH);
        pen.SetDashes(2, dots);
    }
    // Without round ends, a 1-pixel line projects its caps by half its width and wider lines stop
    // exactly at their end points.
    pen.SetCap(m_pen.roundEnds ? wxCAP_ROUND : (w > 1 ? wxCAP_BUTT : wxCAP_PROJECTING));
    pen.SetJoin(m_pen.roundEnds ? wxJOIN_ROUND : wxJOIN_MITER);
    m_dc.SetPen(pen);
}

void WxSurface::ApplyBrush() {
    // Keyed also on the raster op, because Ink changes the colour under Xor. Unlike ApplyPen it
    // does not flush, since batched lines use no brush.
    if (m_brushApplied && m_appliedBrush == m_brush && m_appliedBrushRop == m_rop) return;
    m_brushApplied = true;
    m_appliedBrush = m_brush;
    m_appliedBrushRop = m_rop;
    const wxColour c = ToWx(Ink(m_brush.colour));
    switch (m_brush.kind) {
        case BrushKind::Hollow: m_dc.SetBrush(*wxTRANSPARENT_BRUSH); break;
        case BrushKind::Solid: m_dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_SOLID)); break;
        case BrushKind::HatchBDiagonal: m_dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_BDIAGONAL_HATCH)); break;
        case BrushKind::HatchFDiagonal: m_dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_FDIAGONAL_HATCH)); break;
        case BrushKind::HatchCross: m_dc.SetBrush(wxBrush(c, wxBRUSHSTYLE_CROSSDIAG_HATCH)); break;
    }
}

void WxSurface::ApplyClip() {
    // Lines waiting in the batch are stroked under the clip in force when they were drawn. The
    // DC's region is then rebuilt from m_clip, the one record of the current clip.
    FlushLines();
    m_dc.DestroyClippingRegion();
    if (m_clipped) m_dc.SetDeviceClippingRegion(m_clip);
}

void WxSurface::ClipIntersect(const LRect& r) {
    // Clip calls accumulate: each one narrows or cuts m_clip further until ClipReset.
    m_clip.Intersect(DeviceRect(r));
    m_clipped = true;
    ApplyClip();
}
void WxSurface::ClipIntersectUnion(std::span<const LRect> rects) {
    // The union of the rects is built first, and m_clip is intersected with it once.
    wxRegion area;
    for (const LRect& r : rects) area.Union(DeviceRect(r));
    m_clip.Intersect(area);
    m_clipped = true;
    ApplyClip();
}
void WxSurface::ClipExclude(const LRect& r) {
    m_clip.Subtract(DeviceRect(r));
    m_clipped = true;
    ApplyClip();
}
void WxSurface::ClipReset() {
    // Back to the full area with m_clipped false, so ApplyClip leaves the DC with no clipping
    // region.
    m_clip = wxRegion(0, 0, m_size.x, m_size.y);
    m_clipped = false;
    ApplyClip();
}

void WxSurface::SetFont(const LogFont& font) {
    // Forwarded first so the measuring surface measures in the same font.
    if (m_measureOn) m_measureOn->SetFont(font);
    m_font = font;
    // The struct's raw bytes are the key, so two fonts share a cache entry only when they match
    // byte for byte.
    m_fontKey.assign(reinterpret_cast<const char*>(&font), sizeof font);
    std::string key = m_fontKey;
    auto it = m_metrics->fonts.find(key);
    if (it != m_metrics->fonts.end()) {
        // A cached font is not set on the DC here; Text and MeasureNow set m_wxFont before they
        // use it.
        m_wxFont = it->second;
        return;
    }
    // The stored height is a cell height (ascent and descent). Faces differ in how tall a cell
    // their points make, and so do the screen and a printer: the face is measured on this
    // context at a reference size and set to the fractional size whose cell is the one asked.
    constexpr double kReference = 100.0;
    wxFontInfo info(kReference);
    const std::string face(font.faceName, strnlen(font.faceName, kFaceNameSize));
    if (!face.empty()) info.FaceName(face);
    info.Bold(font.weight >= kFontWeightBold).Italic(font.italic != 0).Underlined(font.underline != 0)
        .Strikethrough(font.strikeOut != 0);
    m_wxFont = wxFont(info);
    if (!m_wxFont.IsOk()) m_wxFont = *wxNORMAL_FONT;
    m_dc.SetFont(m_wxFont);
    wxCoord w = 0, cell = 0;
    m_dc.GetTextExtent("Xg", &w, &cell);
    const double wanted = std::abs(font.height) * m_k;
    // If 'Xg' measures a 150-pixel cell at 100 points and 30 pixels are wanted, the size becomes
    // 100*30/150 = 20 points. The 0.1 floor keeps the size positive for a zero height; with no
    // measured cell the reference size stays.
    if (cell > 0) m_wxFont.SetFractionalPointSize(std::max(0.1, m_wxFont.GetFractionalPointSize() * wanted / cell));
    m_metrics->fonts.emplace(std::move(key), m_wxFont);
}

void WxSurface::Line(LPoint a, LPoint b) {
    DXY p, q;
    DevXY(a, p.x, p.y);
    DevXY(b, q.x, q.y);
    // Clipped in doubles before rounding, so far-off endpoints never reach the int conversion; a
    // segment wholly outside draws nothing and leaves the pen unapplied.
    if (!ClipSegment(p, q, {-kMargin, -kMargin, m_size.x + kMargin, m_size.y + kMargin})) return;
    ApplyPen();
    const wxPoint a2(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    const wxPoint b2(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)));
    // Without a graphics context the DC draws the line at once. Otherwise it joins the batch,
    // stroked when it reaches kLineBatch points (2048 lines) or at the next flush.
    if (!m_gc) {
        m_dc.DrawLine(a2, b2);
        return;
    }
    m_lines.push_back(a2);
    m_lines.push_back(b2);
    if (m_lines.size() >= kLineBatch) FlushLines();
}

// Each segment is clipped alone. Visible segments that meet at the same rounded point join one
// run, drawn with one DrawLines call; a clipped-away segment or a new start point ends the run. If
// segment 2 of 3 lies outside, segments 1 and 3 become two runs.
void WxSurface::Polyline(std::span<const LPoint> pts) {
    FlushLines();
    if (pts.size() < 2) return;
    ApplyPen();
    const DBox box{-kMargin, -kMargin, m_size.x + kMargin, m_size.y + kMargin};
    std::vector<wxPoint> run;
    auto flush = [&] {
        if (run.size() >= 2) m_dc.DrawLines(static_cast<int>(run.size()), run.data());
        run.clear();
    };
    for (std::size_t i = 1; i < pts.size(); ++i) {
        DXY p, q;
        DevXY(pts[i - 1], p.x, p.y);
        DevXY(pts[i], q.x, q.y);
        if (!ClipSegment(p, q, box)) {
            flush();
            continue;
        }
        const wxPoint wp(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
        const wxPoint wq(static_cast<int>(std::lround(q.x)), static_cast<int>(std::lround(q.y)));
        if (run.empty() || run.back() != wp) {
            flush();
            run.push_back(wp);
        }
        run.push_back(wq);
    }
    flush();
}

void WxSurface::Polygon(std::span<const LPoint> pts) {
    FlushLines();
    if (pts.size() < 3) return;
    std::vector<DXY> poly;
    poly.reserve(pts.size());
    for (const LPoint& p : pts) {
        DXY d;
        DevXY(p, d.x, d.y);
        poly.push_back(d);
    }
    // Cut as a whole, not per edge, so the fill stays a closed shape; fewer than three points left
    // means nothing is visible.
    poly = ClipPolygon(poly, {-kMargin, -kMargin, m_size.x + kMargin, m_size.y + kMargin});
    if (poly.size() < 3) return;
    std::vector<wxPoint> w;
    for (const DXY& d : poly) w.emplace_back(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
    ApplyPen();
    ApplyBrush();
    m_dc.DrawPolygon(static_cast<int>(w.size()), w.data(), 0, 0, wxODDEVEN_RULE);
}

void WxSurface::Rectangle(const LRect& r) {
    FlushLines();
    // DeviceRect clamps to the margin box, so the outline on a clamped side lies beyond the device
    // area.
    const wxRect d = DeviceRect(r);
    ApplyPen();
    ApplyBrush();
    m_dc.DrawRectangle(d);
}

void WxSurface::FillRect(const LRect& r, Colour colour) {
    FlushLines();
    const wxRect d = DeviceRect(r);
    // The pen and brush are set directly, and clearing both applied flags makes the next ApplyPen
    // and ApplyBrush set theirs again.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxBrush(ToWx(Ink(colour))));
    m_penApplied = m_brushApplied = false;
    m_dc.DrawRectangle(d);
}

// Ellipses and arcs become point lists in doubles, so that parts far off the device are cut
// like any polygon: cairo would be left unusable by a clamped or enormous ellipse.
namespace {
// Points come roughly one per 3 pixels of the approximate arc length, (rx+ry)*k*sweep, kept
// between 8 and 512. A full turn with rx = ry = 3000 and k 1 gives 6000*6.28/3, about 12566,
// clamped to 512. n+1 points are returned so the end angle is included.
std::vector<DXY> EllipsePoints(double cx, double cy, double rx, double ry, double a0, double sweep, double k) {
    const double perimeter = (std::fabs(rx) + std::fabs(ry)) * k * std::fabs(sweep);
    const int n = std::clamp(static_cast<int>(perimeter / 3.0), 8, 512);
    std::vector<DXY> pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}
}  // namespace

void WxSurface::Ellipse(const LRect& r) {
    FlushLines();
    double x0, y0, x1, y1;
    DevXY({r.left, r.top}, x0, y0);
    DevXY({r.right, r.bottom}, x1, y1);
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = std::fabs(x1 - x0) / 2, ry = std::fabs(y1 - y0) / 2;
    // Skipped when the bounding box lies wholly outside the margin box.
    if (cx + rx < -kMargin || cx - rx > m_size.x + kMargin || cy + ry < -kMargin || cy - ry > m_size.y + kMargin) return;
    // Up to 2000-pixel radii the DC draws the ellipse itself; larger ones become a clipped
    // polygon.
    if (rx < 2000 && ry < 2000) {
        const wxRect d(static_cast<int>(std::lround(cx - rx)), static_cast<int>(std::lround(cy - ry)),
                       std::max(1, static_cast<int>(std::lround(2 * rx))), std::max(1, static_cast<int>(std::lround(2 * ry))));
        ApplyPen();
        ApplyBrush();
        m_dc.DrawEllipse(d);
        return;
    }
    std::vector<DXY> poly = ClipPolygon(EllipsePoints(cx, cy, rx, ry, 0.0, 2 * M_PI, 1.0),
                                        {-kMargin, -kMargin, m_size.x + kMargin, m_size.y + kMargin});
    if (poly.size() < 3) return;
    std::vector<wxPoint> w;
    for (const DXY& d : poly) w.emplace_back(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
    ApplyPen();
    ApplyBrush();
    m_dc.DrawPolygon(static_cast<int>(w.size()), w.data());
}

void WxSurface::Arc(const LRect& box, LPoint s, LPoint e) {
    // Angles on the page (y up), counter-clockwise from the start radial to the end radial.
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double rx = std::fabs(box.right - box.left) / 2.0, ry = std::fabs(box.top - box.bottom) / 2.0;
    if (rx <= 0 || ry <= 0) return;
    // Radials are divided by the half-axes before atan2, giving the ellipse's parameter angle
    // rather than the geometric one.
    const double a0 = std::atan2((s.y - cy) / ry, (s.x - cx) / rx);
    double a1 = std::atan2((e.y - cy) / ry, (e.x - cx) / rx);
    while (a1 <= a0) a1 += 2 * M_PI;
    // The end angle is raised by full turns until it exceeds the start, so equal radials draw a
    // full turn. The points are in logical units, so m_k makes their count follow the arc's size
    // in pixels.
    const std::vector<DXY> page = EllipsePoints(cx, cy, rx, ry, a0, a1 - a0, m_k);
    std::vector<LPoint> pts;
    pts.reserve(page.size());
    for (const DXY& p : page) pts.push_back({RoundLogical(p.x), RoundLogical(p.y)});
    const Brush keep = m_brush;
    Polyline(pts);
    m_brush = keep;
}

void WxSurface::Text(LPoint at, std::string_view text) {
    FlushLines();
    if (text.empty()) return;
    const wxString s = FromBytes(text);
    m_dc.SetFont(m_wxFont);
    wxCoord w = 0, h = 0;
    // With a measuring surface, its logical extent is scaled to this device, so alignment follows
    // that surface's layout.
    if (m_measureOn) {
        const TextExtent e = m_measureOn->Measure(text);
        w = static_cast<wxCoord>(std::lround(e.cx * m_k));
        h = static_cast<wxCoord>(std::lround(e.cy * m_k));
    } else {
        m_dc.GetTextExtent(s, &w, &h);
    }
    double x, y;
    DevXY(at, x, y);
    if (m_halign == HAlign::Center) x -= w / 2.0;
    if (m_valign == VAlign::Bottom) y -= h;
    // Text wholly beyond the margin is skipped after alignment has shifted it.
    if (x > m_size.x + kMargin || y > m_size.y + kMargin || x + w < -kMargin || y + h < -kMargin) return;
    m_dc.SetTextForeground(ToWx(Ink(m_textColour)));
    if (m_opaque) {
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        m_dc.SetTextBackground(ToWx(m_background));
    } else {
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    m_dc.DrawText(s, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    // Left transparent, as the constructor set it, for whatever draws next.
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

TextExtent WxSurface::Measure(std::string_view text) {
    if (m_measureOn) return m_measureOn->Measure(text);
    std::string key;
    // The key is the font's bytes followed by the text, so the same text in another font is a
    // separate entry. At kKeptExtents (65536) entries the whole cache is emptied.
    if (m_keepExtents) {
        key.reserve(m_fontKey.size() + text.size());
        key.append(m_fontKey).append(text);
        auto& extents = m_metrics->extents;
        if (auto it = extents.find(key); it != extents.end()) return it->second;
        // Bounded: a long session's texts do not pile up.
        if (extents.size() >= kKeptExtents) extents.clear();
    }
    const TextExtent e = MeasureNow(text);
    if (m_keepExtents) m_metrics->extents.emplace(std::move(key), e);
    return e;
}

void WxSurface::ShareTextMetrics(KeptTextMetrics& kept) {
    // A cache made at another scale holds fonts sized for it, so it is emptied and retagged when
    // m_k differs by any amount.
    if (kept.devicePerLogical != m_k) {
        kept.fonts.clear();
        kept.extents.clear();
        kept.devicePerLogical = m_k;
    }
    m_metrics = &kept;
    m_keepExtents = true;
}

void WxSurface::MeasureTextsOn(WxSurface& other) {
    m_measureOn = &other;
    // Passes on the current font at once; SetFont passes on later ones.
    other.SetFont(m_font);
}

TextExtent WxSurface::MeasureNow(std::string_view text) {
    m_dc.SetFont(m_wxFont);
    wxCoord w = 0, h = 0;
    // For empty text 'd' is measured for the line height and its width dropped, so an empty text
    // still reports a height. Pixels are divided by m_k back into logical units.
    if (text.empty()) {
        m_dc.GetTextExtent("d", &w, &h);
        w = 0;
    } else {
        m_dc.GetTextExtent(FromBytes(text), &w, &h);
    }
    return {static_cast<int>(std::lround(w / m_k)), static_cast<int>(std::lround(h / m_k))};
}

void WxSurface::PolygonDevice(std::span<const DevPoint> pts) {
    FlushLines();
    if (pts.size() < 3) return;
    std::vector<wxPoint> w;
    // Already device pixels: no conversion or clipping. Clearing m_penApplied after the fixed
    // 1-pixel pen makes the next ApplyPen set the user's pen again.
    for (const DevPoint& p : pts) w.emplace_back(p.x, p.y);
    m_dc.SetPen(wxPen(ToWx(Ink(m_pen.colour)), 1));
    m_penApplied = false;
    ApplyBrush();
    m_dc.DrawPolygon(static_cast<int>(w.size()), w.data());
}

namespace {
wxImage GlyphImage(const Glyph& g, Colour ink, GlyphBack back) {
    wxImage img(g.width, g.height);
    img.InitAlpha();
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const std::uint8_t v = g.At(x, y);
            // Value 1 is opaque ink and 2 opaque white; any other value is white, opaque only with
            // GlyphBack::Opaque and otherwise fully transparent.
            if (v == 1) {
                img.SetRGB(x, y, RedOf(ink), GreenOf(ink), BlueOf(ink));
                img.SetAlpha(x, y, 255);
            } else {
                img.SetRGB(x, y, 255, 255, 255);
                img.SetAlpha(x, y, (v == 2 || back == GlyphBack::Opaque) ? 255 : 0);
            }
        }
    return img;
}
}  // namespace

void WxSurface::DrawGlyph(const Glyph& g, DevPoint topLeft, Colour ink, GlyphBack back) {
    FlushLines();
    // Skipped only when wholly off the device; a partly visible glyph is drawn whole.
    if (topLeft.x > m_size.x || topLeft.y > m_size.y || topLeft.x + g.width < 0 || topLeft.y + g.height < 0) return;
    m_dc.DrawBitmap(wxBitmap(GlyphImage(g, Ink(ink), back)), topLeft.x, topLeft.y, true);
}

void WxSurface::DrawGlyphStretched(const Glyph& g, const LRect& dest, Colour ink, GlyphBack back) {
    FlushLines();
    const wxRect d = DeviceRect(dest);
    // Nothing is drawn for an empty destination or one over four times the device size plus 1000
    // pixels, which bounds the scaled image; nearest-neighbour scaling keeps pixel edges sharp.
    if (d.width <= 0 || d.height <= 0 || d.width > 4 * m_size.x + 1000 || d.height > 4 * m_size.y + 1000) return;
    wxImage img = GlyphImage(g, Ink(ink), back).Scale(d.width, d.height, wxIMAGE_QUALITY_NEAREST);
    m_dc.DrawBitmap(wxBitmap(img), d.x, d.y, true);
}

}  // namespace view
