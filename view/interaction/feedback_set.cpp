/*
 * Holds the mouse feedback as a list of shapes kept in insertion order. Toggle and Remove find a
 * shape by full equality, so drawing the same shape again takes it away. Draw paints every shape
 * over the window in list order, so later shapes cover earlier ones.
 */
#include "view/interaction/feedback_set.h"

#include <algorithm>

namespace view {

bool FeedbackSet::Toggle(const FeedbackShape& shape) {
    // Equality covers every field, so a shape differing in any field, text or time range included,
    // counts as another shape; only the first match is removed.
    auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it != m_shapes.end()) {
        m_shapes.erase(it);
        return false;
    }
    m_shapes.push_back(shape);
    return true;
}

void FeedbackSet::Remove(const FeedbackShape& shape) {
    auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it != m_shapes.end()) m_shapes.erase(it);
}

void FeedbackSet::Draw(DrawSurface& dc, LPoint origin, const LogFont& font, const TimeScalePainter& scale) const {
    dc.SetOrigin(origin);
    // Shapes are copied, not XORed: a shape is erased by removing it from the set and drawing
    // again.
    dc.SetRasterOp(RasterOp::Copy);
    dc.ClipReset();
    for (const FeedbackShape& s : m_shapes) {
        // Widths are kept in pixels and turned into logical units with the surface's pixel size.
        dc.SetPen({s.colour, s.width * dc.LogicalPixel()});
        switch (s.kind) {
            case FeedbackKind::Frame:
                dc.SetBrush({BrushKind::Hollow, 0});
                // Corners are put in order; y grows upwards, so the rectangle's top is the larger
                // y.
                dc.Rectangle({std::min(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::min(s.a.y, s.b.y)});
                break;
            case FeedbackKind::Line: dc.Line(s.a, s.b); break;
            case FeedbackKind::Triangle: {
                dc.SetBrush({BrushKind::Solid, s.fill});
                const LPoint pts[3] = {s.a, s.b, s.c};
                // The triangle is filled with s.fill and outlined with the pen's colour.
                dc.Polygon(pts);
                break;
            }
            case FeedbackKind::LabelBox: {
                const LRect r{std::min(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::min(s.a.y, s.b.y)};
                dc.SetBrush({BrushKind::Solid, s.fill});
                dc.Rectangle(r);
                dc.SetFont(font);
                dc.SetTextColour(Rgb(0, 0, 0));
                dc.SetBackground(false, s.fill);
                dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
                // Text is anchored at its bottom-left, 50 logical units inside the box's left and
                // bottom edges.
                dc.Text({r.left + 50, r.bottom + 50}, s.text);
                break;
            }
            case FeedbackKind::TimeScale: {
                // Without a painter, time scale shapes stay in the set but are not drawn.
                if (!scale) break;
                // The painter draws in window coordinates, so the band is shifted by the origin
                // and the surface is drawn with a zero origin.
                const LRect band{std::min(s.a.x, s.b.x) - origin.x, std::max(s.a.y, s.b.y) - origin.y,
                                 std::max(s.a.x, s.b.x) - origin.x, std::min(s.a.y, s.b.y) - origin.y};
                dc.SetOrigin({0, 0});
                dc.SetBackground(false, Rgb(255, 255, 255));
                scale(dc, band, s.first, s.last);
                // The origin is restored for the shapes that follow.
                dc.SetOrigin(origin);
                break;
            }
        }
    }
}

}  // namespace view
