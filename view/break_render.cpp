// Time breaks: a mark on every shown row at the row's level at the break time.
#include <algorithm>
#include <cmath>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/glyphs.h"
#include "view/styled_line.h"
#include "view/timing_view.h"

namespace view {
namespace {
// Covers the row's line from x1 to x2 in white, then draws a zigzag of four points from x1 to x1 +
// 400, reaching 150 units above and below y; with x1 = X - 200 it ends at x2.
void BreakZigzag(DrawSurface& dc, int x1, int x2, int y, Colour c) {
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetPen({Rgb(255, 255, 255), 1});
    dc.Line({x1, y}, {x2, y});
    dc.SetPen({c, 1});
    const LPoint z[4] = {{x1, y}, {x1 + 100, y + 150}, {x1 + 300, y - 150}, {x1 + 400, y}};
    dc.Polyline(z);
}

// The same white cover, then a dashed run from x1 to x2 with lengths 100 and 60.
void BreakDashes(DrawSurface& dc, int x1, int x2, int y, Colour c) {
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetPen({Rgb(255, 255, 255), 1});
    dc.Line({x1, y}, {x2, y});
    dc.SetPen({c, 1});
    DashPattern p;
    p.lengths = {100, 60};
    DrawDashedRun(dc, {static_cast<double>(x1), static_cast<double>(y)}, {static_cast<double>(x2), static_cast<double>(y)}, p, nullptr);
}
}  // namespace

// Walks the row list once per break, adding each shown row's height to D so D is that row's bottom
// depth. With only set, the window tests are skipped, the mark is drawn on that row alone with rel
// set, and the walk stops there.
void DiagramRenderer::DrawTimeBreaks(DrawSurface& dc, const void* only) {
    ListHeader* list = m_doc.Waveforms();
    const int shown = m_transform.HiddenShown();
    for (TimeBreak* B : SItems<TimeBreak>(m_doc.TimeBreaks())) {
        if (!only && !m_scope.MayShow(B->time, B->time, -1e300, 1e300)) continue;  // off the window
        double D = -GetDiagramTopY();
        for (SListNode* n = SFirst(list); n; n = n->next) {
            std::int32_t scratch = 0;
            if (!AdvanceRowY(n->item, &scratch, list, shown, m_transform.Settings().Height)) continue;
            const int kind = KindOf(n->item);
            D += kind == kKindCustomRuler ? static_cast<CustomRuler*>(n->item)->height
                 : kind == kKindSeparator
                     ? static_cast<WaveformSeparator*>(n->item)->height
                     : GetWaveformHeight(static_cast<Waveform*>(n->item), list, m_transform.Settings().Height);
            // A row is drawn when the break time and the 1000 depth units above its bottom may
            // show.
            if (IsWaveformKind(kind) && (!only || only == n->item) &&
                (only || m_scope.MayShow(B->time, B->time, D - 1000, D)))
                DrawTimeBreak(dc, static_cast<Waveform*>(n->item), B->time, RoundHalf(D), B->style, only != nullptr);
            if (only == n->item) break;
        }
    }
}

void DiagramRenderer::DrawTimeBreak(DrawSurface& dc, const Waveform* R, double t, int D, int style, bool rel) {
    std::int32_t scratch = 0;
    if (!AdvanceRowY(R, &scratch, m_doc.Waveforms(), m_transform.HiddenShown(), m_transform.Settings().Height)) return;
    const DPoint2 P = m_transform.DiagramToLogical(&dc, {t, static_cast<double>(D)}, rel);
    const int X = RoundHalf(P.x), Y = RoundHalf(P.y);
    // On screen paints only, a mark more than 2000 units beside the paint rectangle is dropped.
    if (!m_transform.InPicture() && (X < m_scope.PaintRect().left - 2000 || X > m_scope.PaintRect().right + 2000) &&
        m_scope.Painting() && !rel)
        return;
    const SettingsRecord& set = m_transform.Settings();
    const Colour c = PickColor(R->locked ? set.LockedSignalColor : R->hidden ? set.HiddenObjectColor : set.BreakColor, false);
    const EdgeOrState found = FindEdgeOrStateAtTime(R, t, false);
    // The level at t: at an edge, edge2's state or, without one, the state after the last edge;
    // inside a state, that state; before the start, the initial state; anywhere else nothing is
    // drawn.
    int s;
    if (found.kind == kHoverEdge) s = found.edge2 ? found.edge2->state : m_doc.StateAfterLastEdge(R);
    else if (found.kind == kHoverState) s = found.edge->state;
    else if (found.beforeStart) s = R->initialState;
    else return;
    const Colour breakColour = PickColor(set.BreakColor, false);
    const bool band = s == kStateValid || s == kStateInvalid || s == kStateBounce;
    // Styles 1 and 2 mark the high level at Y + 400, the low at Y, any other state midway at Y +
    // 200; valid, invalid and bounce states get both levels.
    if (style == 1 || style == 2) {
        auto mark = [&](int y) {
            if (style == 1) BreakZigzag(dc, X - 200, X + 200, y, breakColour);
            else BreakDashes(dc, X - 200, X + 200, y, breakColour);
        };
        if (band) {
            mark(Y + 400);
            mark(Y);
        } else {
            mark(s == kStateHigh ? Y + 400 : s == kStateLow ? Y : Y + 200);
        }
        return;
    }
    const Glyph& g = GetGlyph(band ? GlyphId::BreakTall : GlyphId::BreakShort);
    // At 96 dpi k is about 0.0378, so a glyph 10 pixels wide spans about 265 logical units.
    const double k = m_transform.ScreenDpi() / 2540.0;  // the glyph's size follows the screen in every output
    const double w = g.width / k, h = g.height / k;
    const double x0 = P.x - w / 2;
    const double y0 = s == kStateHigh ? P.y + 400 + h / 2 : s == kStateLow ? P.y + h / 2 : P.y + (h + 400) / 2;
    if (m_transform.InPicture()) {
        dc.DrawGlyphStretched(g, {RoundHalf(x0), RoundHalf(y0), RoundHalf(x0 + w), RoundHalf(y0 - h)}, c, GlyphBack::Transparent);
    } else {
        LPoint tl{RoundHalf(x0), RoundHalf(y0)};
        if (rel) {
            const LRect Rv = m_transform.GetVisibleLogicalRect(&dc);
            tl = {tl.x + Rv.left, tl.y + Rv.top};
        }
        dc.DrawGlyph(g, dc.ToDevice(tl), c, GlyphBack::Transparent);
    }
}

}  // namespace view
