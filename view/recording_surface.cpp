/*
 * Records each drawing and clipping call as a RecordedOp for tests and benchmarks. Every op
 * carries a snapshot of the pen, brush, font, colours, alignment and raster operation current at
 * the call. The query methods filter the stored list by kind, text, colour or endpoints. Count
 * includes every call even while recording is off. Clear empties the list but leaves the count.
 */
#include "view/recording_surface.h"

#include <algorithm>
#include <cmath>

namespace view {

// Fixed metrics: per character lround(0.55 × h), times 1.1 when bold, then rounded over the whole
// text. Height -20 gives h = 20 and per = 11; bold gives 12.1, so "abc" measures 36 by 20.
TextExtent RecordedTextExtent(const LogFont& font, std::string_view text) {
    const int h = std::abs(font.height);
    double per = std::lround(0.55 * h);
    if (font.weight >= kFontWeightBold) per *= 1.1;
    return {static_cast<int>(std::lround(per * static_cast<double>(text.size()))), h};
}

// Y grows upwards, so top takes the largest y and bottom the smallest. An op with no points, such
// as ClipReset, gives a default rectangle.
LRect RecordedOp::Bounds() const {
    if (pts.empty()) return {};
    LRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const LPoint& p : pts) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::max(r.top, p.y);
        r.bottom = std::min(r.bottom, p.y);
    }
    return r;
}

// A logical unit is 0.01 mm, 2540 per inch, so 96 dpi gives about 0.0378 device pixels per unit.
RecordingSurface::RecordingSurface(int deviceWidth, int deviceHeight, double dpi)
    : m_width(deviceWidth), m_height(deviceHeight), m_k(dpi / 2540.0) {}

// The state is copied at the call, so later setter calls leave ops already recorded unchanged.
RecordedOp RecordingSurface::Snapshot(OpKind kind) const {
    RecordedOp op;
    op.kind = kind;
    op.pen = m_pen;
    op.brush = m_brush;
    op.font = m_font;
    op.textColour = m_textColour;
    op.opaque = m_opaque;
    op.background = m_background;
    op.halign = m_halign;
    op.valign = m_valign;
    op.rop = m_rop;
    return op;
}

void RecordingSurface::Add(RecordedOp&& op) {
    // The count grows even when the op is then discarded.
    ++m_count;
    if (m_recording) m_ops.push_back(std::move(op));
}

void RecordingSurface::ClipIntersect(const LRect& r) {
    RecordedOp op = Snapshot(OpKind::ClipIntersect);
    op.pts = {{r.left, r.top}, {r.right, r.bottom}};
    Add(std::move(op));
}
void RecordingSurface::ClipIntersectUnion(std::span<const LRect> rects) {
    RecordedOp op = Snapshot(OpKind::ClipIntersect);
    // All rectangles go into one op as consecutive corner pairs, top-left then bottom-right.
    for (const LRect& r : rects) op.pts.insert(op.pts.end(), {{r.left, r.top}, {r.right, r.bottom}});
    Add(std::move(op));
}
void RecordingSurface::ClipExclude(const LRect& r) {
    RecordedOp op = Snapshot(OpKind::ClipExclude);
    op.pts = {{r.left, r.top}, {r.right, r.bottom}};
    Add(std::move(op));
}
void RecordingSurface::ClipReset() { Add(Snapshot(OpKind::ClipReset)); }

void RecordingSurface::Line(LPoint a, LPoint b) {
    // With recording off, the op is not built at all; the count still grows.
    if (!m_recording) { ++m_count; return; }
    RecordedOp op = Snapshot(OpKind::Line);
    op.pts = {a, b};
    Add(std::move(op));
}
void RecordingSurface::Polyline(std::span<const LPoint> pts) {
    if (!m_recording) { ++m_count; return; }
    RecordedOp op = Snapshot(OpKind::Polyline);
    op.pts.assign(pts.begin(), pts.end());
    Add(std::move(op));
}
void RecordingSurface::Polygon(std::span<const LPoint> pts) {
    if (!m_recording) { ++m_count; return; }
    RecordedOp op = Snapshot(OpKind::Polygon);
    op.pts.assign(pts.begin(), pts.end());
    Add(std::move(op));
}
void RecordingSurface::Rectangle(const LRect& r) {
    RecordedOp op = Snapshot(OpKind::Rectangle);
    op.pts = {{r.left, r.top}, {r.right, r.bottom}};
    Add(std::move(op));
}
void RecordingSurface::FillRect(const LRect& r, Colour colour) {
    RecordedOp op = Snapshot(OpKind::FillRect);
    op.pts = {{r.left, r.top}, {r.right, r.bottom}};
    op.fillColour = colour;
    Add(std::move(op));
}
void RecordingSurface::Ellipse(const LRect& r) {
    RecordedOp op = Snapshot(OpKind::Ellipse);
    op.pts = {{r.left, r.top}, {r.right, r.bottom}};
    Add(std::move(op));
}
void RecordingSurface::Arc(const LRect& box, LPoint startRadial, LPoint endRadial) {
    RecordedOp op = Snapshot(OpKind::Arc);
    op.pts = {{box.left, box.top}, {box.right, box.bottom}, startRadial, endRadial};
    Add(std::move(op));
}
void RecordingSurface::Text(LPoint at, std::string_view text) {
    if (!m_recording) { ++m_count; return; }
    RecordedOp op = Snapshot(OpKind::Text);
    op.pts = {at};
    op.text = std::string(text);
    Add(std::move(op));
}
TextExtent RecordingSurface::Measure(std::string_view text) { return RecordedTextExtent(m_font, text); }

void RecordingSurface::PolygonDevice(std::span<const DevPoint> pts) {
    RecordedOp op = Snapshot(OpKind::PolygonDevice);
    op.dev.assign(pts.begin(), pts.end());
    // Logical copies of the device points let Bounds and logical queries work on device-pixel ops
    // too.
    for (const DevPoint& d : pts) op.pts.push_back(ToLogical(d));
    Add(std::move(op));
}
void RecordingSurface::DrawGlyph(const Glyph& g, DevPoint topLeft, Colour ink, GlyphBack back) {
    RecordedOp op = Snapshot(OpKind::Glyph);
    op.dev = {topLeft};
    // Only the glyph's top-left is kept as a point; its size is stored in glyph pixels, not
    // logical units.
    op.pts = {ToLogical(topLeft)};
    op.fillColour = ink;
    // The glyph's own back mode replaces the background mode taken in the snapshot.
    op.opaque = back == GlyphBack::Opaque;
    op.glyphWidth = g.width;
    op.glyphHeight = g.height;
    Add(std::move(op));
}
void RecordingSurface::DrawGlyphStretched(const Glyph& g, const LRect& dest, Colour ink, GlyphBack back) {
    RecordedOp op = Snapshot(OpKind::GlyphStretched);
    op.pts = {{dest.left, dest.top}, {dest.right, dest.bottom}};
    op.fillColour = ink;
    op.opaque = back == GlyphBack::Opaque;
    op.glyphWidth = g.width;
    op.glyphHeight = g.height;
    Add(std::move(op));
}

// The pointers point into m_ops and become invalid once Clear runs or a later op makes the vector
// grow.
std::vector<const RecordedOp*> RecordingSurface::OfKind(OpKind kind) const {
    std::vector<const RecordedOp*> r;
    for (const RecordedOp& op : m_ops)
        if (op.kind == kind) r.push_back(&op);
    return r;
}
std::vector<const RecordedOp*> RecordingSurface::Texts(std::string_view text) const {
    std::vector<const RecordedOp*> r;
    for (const RecordedOp& op : m_ops)
        if (op.kind == OpKind::Text && op.text == text) r.push_back(&op);
    return r;
}
std::vector<const RecordedOp*> RecordingSurface::TextsContaining(std::string_view part) const {
    std::vector<const RecordedOp*> r;
    for (const RecordedOp& op : m_ops)
        if (op.kind == OpKind::Text && op.text.find(part) != std::string::npos) r.push_back(&op);
    return r;
}
std::vector<const RecordedOp*> RecordingSurface::LinesWithColour(Colour colour) const {
    std::vector<const RecordedOp*> r;
    for (const RecordedOp& op : m_ops)
        if ((op.kind == OpKind::Line || op.kind == OpKind::Polyline) && op.pen.colour == colour) r.push_back(&op);
    return r;
}
// Only Line ops are searched, not polylines. A line matches whether it was drawn from a to b or
// from b to a.
bool RecordingSurface::HasLine(LPoint a, LPoint b) const {
    for (const RecordedOp& op : m_ops) {
        if (op.kind != OpKind::Line) continue;
        if ((op.pts[0] == a && op.pts[1] == b) || (op.pts[0] == b && op.pts[1] == a)) return true;
    }
    return false;
}

}  // namespace view
