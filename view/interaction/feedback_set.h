#pragma once
// Mouse feedback (hover frame, time cursor and its label, rubber bands, drop marker, outlines,
// the information strip) as a set of shapes drawn over the cached picture. Drawing a shape that
// is already there removes it, so every draw is paired with its erase as with an XOR pen.
#include <functional>
#include <string>
#include <vector>

#include "view/draw_surface.h"

namespace view {

enum class FeedbackKind { Frame, Line, LabelBox, Triangle, TimeScale };

// Points are logical coordinates of the whole scrolled diagram (0.01 mm, y upwards).
struct FeedbackShape {
    FeedbackKind kind = FeedbackKind::Frame;
    LPoint a, b, c;  // frame, label box and time scale: corners a and b; line: a to b; triangle: a, b, c
    double first = 0.0, last = 0.0;  // time scale: the times it numbers (fs)
    Colour colour = 0;
    Colour fill = 0;
    int width = 1;  // pixels
    std::string text;
    bool operator==(const FeedbackShape& o) const {
        return kind == o.kind && a == o.a && b == o.b && c == o.c && colour == o.colour && fill == o.fill &&
               width == o.width && text == o.text && first == o.first && last == o.last;
    }
};

class FeedbackSet {
public:
    // Adds the shape, or removes it when it is there; true when it is now shown.
    bool Toggle(const FeedbackShape& shape);
    void Remove(const FeedbackShape& shape);
    void Clear() { m_shapes.clear(); }
    const std::vector<FeedbackShape>& Shapes() const { return m_shapes; }
    bool Empty() const { return m_shapes.empty(); }
    // Draws a time scale for the times first..last (fs) in the band, given relative to the
    // window's top-left corner as the view's overlays draw on the window.
    using TimeScalePainter = std::function<void(DrawSurface& dc, const LRect& band, double first, double last)>;
    // Draws the shapes on a window's surface scrolled to the logical point origin; time scales
    // only with a painter.
    void Draw(DrawSurface& dc, LPoint origin, const LogFont& font, const TimeScalePainter& scale = {}) const;

private:
    std::vector<FeedbackShape> m_shapes;
};

}  // namespace view
