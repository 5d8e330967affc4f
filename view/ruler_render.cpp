// Styled lines on the view, custom rulers and their graduation lines, the snap-clock icon.
#include <algorithm>
#include <cmath>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/glyphs.h"
#include "view/styled_line.h"
#include "view/timing_view.h"

namespace view {

// Drops lines that are not vertical or horizontal after rounding. Endpoints are ordered so a
// vertical run goes from the larger y to the smaller, and a horizontal run from the smaller x to
// the larger. A given line is therefore always drawn from the same end, whichever way its points
// are passed.
void DiagramRenderer::DrawStyledLine(DrawSurface& dc, DPoint2 a, DPoint2 b, Colour c, int style, int widthPx, double scale,
                                 const DBox* clip) const {
    const bool vertical = RoundHalf(a.x) == RoundHalf(b.x);
    const bool horizontal = RoundHalf(a.y) == RoundHalf(b.y);
    if (!vertical && !horizontal) return;
    if (vertical ? a.y < b.y : a.x > b.x) std::swap(a, b);
    DrawStyledSlantedLine(dc, a, b, c, style, widthPx, scale, clip);
}

void DiagramRenderer::DrawStyledSlantedLine(DrawSurface& dc, DPoint2 a, DPoint2 b, Colour c, int style, int widthPx,
                                        double scale, const DBox* clip) const {
    widthPx = std::max(1, widthPx);  // a zero or negative width from a file would never advance the pattern
    // The pixel width is converted to logical units, at least 1, and that value sets both the pen
    // and the dash lengths.
    const int w = std::max(1, m_transform.PixelsToLogical(widthPx));
    dc.SetPen(StyledLinePen(c, widthPx, w));
    const DashPattern pattern = MakeDashPattern(style, w, scale);
    // The caller's clip takes priority; otherwise the paint window is used while painting, and
    // there is no clip otherwise.
    const DBox window = m_scope.PaintClip();
    DrawDashedRun(dc, {a.x, a.y}, {b.x, b.y}, pattern, clip ? clip : m_scope.Painting() ? &window : nullptr);
}

void DiagramRenderer::DrawTimeLine(DrawSurface& dc, double t, double y1, double y2, int style, Colour c, int widthPx,
                               bool windowRelative) const {
    // Times past the document end draw nothing.
    if (t > m_doc.EndTime()) return;
    const DPoint2 a = m_transform.DiagramToLogical(&dc, {t, y1}, windowRelative);
    const DPoint2 b = m_transform.DiagramToLogical(&dc, {t, y2}, windowRelative);
    DrawStyledLine(dc, a, b, c, style, widthPx, 1.0);
}

// A ruler that is hidden while hidden objects are not shown returns before depth grows, so it
// takes no space. Otherwise depth is advanced first, and the bar spans h units ending at the new
// depth.
void DiagramRenderer::DrawCustomRuler(DrawSurface& dc, CustomRuler* ruler, double& depth) {
    if (ruler->hidden && !m_transform.HiddenShown()) return;
    depth += ruler->height;
    const LogFont font = GetZoomedFont(ruler->font, m_transform.Output().textScale);
    dc.SetFont(font);
    // Bar height is the height of "dp" in the zoomed font, but never less than 400 logical units.
    const int h = std::max(400, dc.Measure("dp").cy);
    const int shift = (m_transform.GetPanePosition(&dc) & 1) ? m_doc.NameColumnWidth() : 0;
    LPoint p1 = m_transform.L({ruler->startTime, depth - h});
    LPoint p2 = m_transform.L({ruler->endTime, depth});
    p1.x -= shift;
    p2.x -= shift;
    const Colour line = PickColor(ruler->hidden ? m_transform.Settings().HiddenObjectColor : ruler->barColour, false);
    dc.SetPen({line, 1});
    // barStyle 2 draws a white-filled outlined box, 1 draws a line through the middle, and any
    // other value draws no bar.
    if (ruler->barStyle == 2) {
        dc.SetBrush({BrushKind::Solid, Rgb(255, 255, 255)});
        dc.Rectangle({p1.x, p1.y, p2.x, p2.y});
    } else if (ruler->barStyle == 1) {
        const int my = (p1.y + p2.y) / 2;
        dc.Line({p1.x, my}, {p2.x, my});
    }
    if (!ListCount(ruler->graduations)) return;
    dc.SetFont(font);
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    dc.SetBackground(ruler->barStyle == 1, Rgb(255, 255, 255));
    dc.SetTextColour(ruler->hidden ? m_transform.Settings().HiddenObjectColor : ruler->fontColour);
    // The cached span is the starting value. Only when GetRulerSpan succeeds is the stored place
    // updated, with depth as the smaller value and bottom as the larger.
    auto [top, bottom] = m_caches.RulerSpan(ruler);
    if (GetRulerSpan(ruler, h, ruler->startWaveform, ruler->endWaveform, top, bottom)) {
        PaintedPlace& span = m_caches.Places().At(ruler);
        span.depth = std::min(top, bottom);
        span.bottom = std::max(top, bottom);
    }
    // The label template carries forward: a graduation with non-empty text sets it for itself and
    // for every later graduation, until another one replaces it.
    std::string templ = ruler->labelText ? ruler->labelText : "";
    int number = 0;
    for (SListNode* n = SFirst(ruler->graduations); n; n = n->next, ++number) {
        RulerGraduation* g = static_cast<RulerGraduation*>(n->item);
        if (g->text && *g->text) templ = g->text;
        const int lt = g->labelType >= 0 ? g->labelType : ruler->labelType;
        std::string label = m_doc.RulerLabelText(ruler, lt, templ, number, g->time);
        // With no bar, labels get a space on each side.
        if (ruler->barStyle == 0) label = " " + label + " ";
        const TextExtent e = dc.Measure(label);
        LPoint at = m_transform.L({g->time, depth});
        at.x -= shift;
        const int location = g->location == 2 ? ruler->labelPosition : g->location;
        // Location 0 puts the label 150 units right of the graduation. Otherwise the label is
        // centred between this graduation and the next one, or the ruler end for the last.
        // Example: x 1000 and 3000 with a 400-wide label gives x 1800.
        if (location == 0) {
            at.x += 150;
        } else {
            const double other = n->next ? static_cast<RulerGraduation*>(n->next->item)->time : ruler->endTime;
            const int ox = m_transform.L({other, depth}).x - shift;
            at.x = (at.x + ox) / 2 - e.cx / 2;
        }
        at.y += e.cy;
        dc.Text(at, label);
    }
    // Turns the opaque text background off again so later text is unaffected.
    dc.SetBackground(false, Rgb(255, 255, 255));
}

void DiagramRenderer::DrawRulerGraduationLines(DrawSurface& dc, CustomRuler* ruler) {
    if (ruler->hidden && !m_transform.HiddenShown()) return;
    dc.SetFont(GetZoomedFont(ruler->font, m_transform.Output().textScale));
    const int h = std::max(400, dc.Measure("dp").cy);
    if (ListCount(ruler->graduations)) {
        auto [top, bottom] = m_caches.RulerSpan(ruler);
        if (GetRulerSpan(ruler, h, ruler->startWaveform, ruler->endWaveform, top, bottom)) {
            PaintedPlace& span = m_caches.Places().At(ruler);
            span.depth = std::min(top, bottom);
            span.bottom = std::max(top, bottom);
        }
    }
    // Reads the span from the cache whether or not it was just refreshed.
    const auto [spanTop, spanBottom] = m_caches.RulerSpan(ruler);
    for (const RulerGraduation* g : SItems<RulerGraduation>(ruler->graduations)) {
        // A hidden ruler or a graduation that is not shown uses the hidden-object colour. A line
        // is drawn only when verticalLineStyle is non-zero and the graduation is shown or hidden
        // objects are displayed.
        const Colour c = PickColor(
            (!ruler->hidden && g->shown) ? ruler->verticalLineColour : m_transform.Settings().HiddenObjectColor, false);
        if (ruler->verticalLineStyle != 0 && (g->shown || m_transform.HiddenShown()))
            DrawTimeLine(dc, g->time, spanTop, spanBottom, ruler->verticalLineStyle, c,
                         ruler->graduationWidth, false);
    }
}

void DiagramRenderer::DrawMarkedWaveformIcon(DrawSurface& dc, bool show) {
    // Drawn only in even pane positions, and only when a snap clock name is set and matches a
    // waveform.
    if ((m_transform.GetPanePosition(&dc) & 1) || m_doc.Look().snapClockName.empty()) return;
    const SListNode* n = FindWaveformByName(m_doc.Look().snapClockName.c_str(), m_doc.Waveforms());
    if (!n) return;
    const int b = GetWaveformTop(n->item, m_doc.Waveforms(), m_transform.HiddenShown(), m_transform.Settings().Height);
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    const Glyph& g = GetGlyph(GlyphId::IconSnapClock);
    const DevPoint at = dc.ToDevice({R.left + 50, b + 300});
    if (show) {
        dc.DrawGlyph(g, at, Rgb(0, 0, 0), GlyphBack::Transparent);
    } else {
        const LPoint tl = dc.ToLogical(at);
        const LPoint br = dc.ToLogical({at.x + g.width, at.y + g.height});
        dc.FillRect({tl.x, tl.y, br.x, br.y}, m_transform.Settings().SignalNameZoneColor);
    }
}

}  // namespace view
