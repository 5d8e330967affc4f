// Sample events (dot, curve, vertical arrow, sampling window, glyph, label) and flag events
// (dot, pole, head shape, label).
#include <algorithm>
#include <cmath>
#include <optional>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/glyphs.h"
#include "view/styled_line.h"
#include "view/timing_view.h"

namespace view {

namespace {

// A label the user moved stands at its offsets from the anchor; keeps that diagram place with the
// label and gives its logical place.
template <class Event>
LPoint MovedLabelAt(const DiagramRenderer& view, DrawSurface& dc, const Event& e, LabelExtent& label, DiagPoint anchor,
                    bool rel) {
    // The label's cached diagram place becomes the anchor plus the user's offsets, so the cached
    // extent matches where the label is drawn. The returned point is that place transformed to
    // logical units and rounded.
    label.t = anchor.t + e.labelOffsetX;
    label.depth = anchor.depth + e.labelOffsetY;
    const DPoint2 lp = view.Transform().DiagramToLogical(&dc, {label.t, label.depth}, rel);
    return {RoundHalf(lp.x), RoundHalf(lp.y)};
}

// Writes a label, or when erasing blanks the box it was written in.
void WriteLabel(DrawSurface& dc, bool draw, LPoint at, const std::string& text, const TextExtent& lab, Colour c) {
    if (draw) {
        dc.SetTextColour(c);
        dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
        dc.Text(at, text);
    } else if (!text.empty()) {
        // Erasing fills the text's measured box in white. The text hangs on its bottom-left point,
        // so the box spans from at.y to cy above it. An empty label drew nothing, so nothing is
        // filled.
        dc.FillRect({at.x, at.y + lab.cy, at.x + lab.cx, at.y}, Rgb(255, 255, 255));
    }
}

}  // namespace

// Draws each sample event, or with draw false paints it over in white to erase it. rel is passed
// on to every diagram-to-logical transform.
void DiagramRenderer::DrawSampleEvents(DrawSurface& dc, bool draw, bool rel) {
    if (!ListCount(m_doc.SampleEvents())) return;
    const int showHidden = m_transform.HiddenShown();
    const Colour white = Rgb(255, 255, 255);
    const bool picture = m_transform.InPicture();
    const LRect R = m_transform.GetVisibleLogicalRect(&dc);
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(true, white);
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const RowDepths& depths = m_caches.Depths();
    const LaneLayout& lanes = m_caches.Lanes();
    // A window paint visits the sample events' entries alone, from the culling index.
    const std::vector<std::uint32_t>* samples =
        m_scope.Painting() && m_transform.Output().IsWindow() && m_scope.PaintCulling() ? &m_caches.SampleEntries()
                                                                                        : nullptr;
    // The culling index holds positions into lanes.entries; without it, every lane entry is
    // walked.
    const std::size_t count = samples ? samples->size() : lanes.entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        const LaneEntry& o = lanes.entries[samples ? (*samples)[k] : k];
        // The lanes hold other kinds of objects too, so anything that is not a sample event is
        // skipped.
        if (KindOf(o.object) != kKindSampleEvent) continue;
        auto* E = static_cast<SampleEvent*>(o.object);
        if (E->hidden && !showHidden) continue;
        const Waveform* W1 = o.first;
        const Waveform* W2 = o.second;
        const double D1 = depths.Of(W1), D2 = depths.Of(W2);
        const double L = m_caches.LaneDepth(o);
        // An offset above 999999 marks a label still at its default place, and only then may the
        // event be culled by its span: times o.t1 to o.t2 and depths from the least to the
        // greatest of the two rows and the lane. A label the user moved may stand outside that
        // box, so such events are never culled.
        if (E->labelOffsetY > 999999.0 && !m_scope.MayShow(o.t1, o.t2, std::min({D1, D2, L}), std::max({D1, D2, L})))
            continue;
        // Only an offset above 1.0 counts. With the edge at 1000 and startOffset 250, the dot
        // stands at 1250; an offset of 0.5 leaves it on the edge.
        const bool offset = E->startOffset > 1.0;
        const double tEdge = m_doc.EdgeTime(W1, E->edge);
        const double tt = tEdge + (offset ? E->startOffset : 0.0);
        const double ts = E->time;
        // The place's depth is set on every pass, erases included, so it follows the lane.
        m_caches.Places().At(E).depth = L;
        const LogFont font = GetZoomedFont(E->font, m_transform.Output().textScale);
        dc.SetFont(font);
        Colour c = PickColor(E->hidden ? m_transform.Settings().HiddenObjectColor : E->colour, false);
        // Erasing draws every part in white.
        if (!draw) c = white;
        dc.SetPen({c, 1});
        dc.SetBrush({BrushKind::Solid, c});
        const DPoint2 Tt = m_transform.DiagramToLogical(&dc, {tt, D1}, rel);
        // T is the dot's centre, 200 logical units off the trigger row's line; S is the sampling
        // point on the lane.
        const LPoint T{RoundHalf(Tt.x), RoundHalf(Tt.y) + 200};
        const DPoint2 Ss = m_transform.DiagramToLogical(&dc, {ts, L}, rel);
        const LPoint S{RoundHalf(Ss.x), RoundHalf(Ss.y)};
        if (offset) {
            const DPoint2 e0 = m_transform.DiagramToLogical(&dc, {tEdge, D1}, rel);
            DrawStyledLine(dc, {e0.x, static_cast<double>(T.y)}, {static_cast<double>(T.x), static_cast<double>(T.y)},
                           draw ? Rgb(200, 200, 200) : white, 2, 1, 1.0);
            // After the grey offset line, the pen is set back to the event's colour for the dot.
            dc.SetPen({c, 1});
        }
        dc.Ellipse({T.x - 50, T.y + 50, T.x + 50, T.y - 50});
        const int M = RoundHalf((S.x + T.x) / 2.0);
        LPoint P1, P2;
        bool up;
        // Picks the curve's control points and whether the arrowhead points up. When the ends are
        // less than 200 apart across, both control points sit 600 to the left. When the lane lies
        // between the two rows, the points take the opposite corners. When it lies beyond both
        // rows, the curve runs 1500 off S. For example, D1 = 1000, D2 = 3000 and L = 2000 takes
        // the second branch with up false.
        if (std::abs(T.x - S.x) < 200) {
            P1 = {T.x - 600, T.y}, P2 = {S.x - 600, S.y}, up = false;
        } else if (D2 <= D1 && D2 <= L && L <= D1) {
            P1 = {T.x, S.y}, P2 = {S.x, T.y}, up = true;
        } else if (D2 > D1 && D1 <= L && L < D2) {
            P1 = {T.x, S.y}, P2 = {S.x, T.y}, up = false;
        } else if ((D2 <= D1 && L > D1) || (D2 > D1 && L >= D2)) {
            P1 = {M, S.y - 1500}, P2 = {S.x, S.y - 1500}, up = true;
        } else {
            P1 = {M, S.y + 1500}, P2 = {S.x, S.y + 1500}, up = false;
        }
        const LPoint curve[4] = {T, P1, P2, S};
        dc.SetPen({c, 1});
        DrawBezier(dc, curve, 4);
        int endY;
        // y0 is the logical height of the host row, where the vertical line ends.
        const int y0 = RoundHalf(m_transform.DiagramToLogical(&dc, {0, D2}, rel).y);
        // A sampling window is drawn when either side exceeds 1.0. It spans from ts - boxMin to ts
        // + boxMax and from y0 - 100 to y0 + 500, as an ellipse for shape 0 and as an outline band
        // otherwise. The line then stops at y0 - 100 when up and at y0 + 500 otherwise.
        if (E->boxMin > 1.0 || E->boxMax > 1.0) {
            const int left = RoundHalf(m_transform.DiagramToLogical(&dc, {ts - E->boxMin, 0}, rel).x);
            const int right = RoundHalf(m_transform.DiagramToLogical(&dc, {ts + E->boxMax, 0}, rel).x);
            dc.SetBrush({BrushKind::Hollow, 0});
            if (E->boxShape == 0) dc.Ellipse({left, y0 + 500, right, y0 - 100});
            else DrawOutlineBand(dc, left, y0 + 500, right, y0 - 100, true);
            endY = up ? y0 - 100 : y0 + 500;
        } else {
            const EdgeOrState found = FindEdgeOrStateAtTime(W2, ts, false);
            int state = kStateHighZ;
            if (found.kind == kHoverEdge) state = kStateBounce;  // an edge counts as the middle level
            else if (found.kind == kHoverState) state = found.edge->state;
            else if (found.beforeStart) state = W2->initialState;
            else state = m_doc.StateAfterLastEdge(W2);  // after the last state: the state that follows it
            // Without a window, the line stops at the host's level at ts. Low adds nothing, high
            // impedance or an edge adds 200, and any other state adds 400. For example, a high
            // state gives endY = y0 + 400.
            const int lift = state == kStateLow ? 0 : (state == kStateHighZ || state == kStateBounce) ? 200 : 400;
            endY = y0 + lift;
        }
        dc.SetPen({c, 1});
        dc.Line(S, {S.x, endY});
        const std::string text = m_doc.SampleEventLabelText(E);
        const DiagPoint ext = m_transform.MeasureTextInDiagramUnits(dc, {0, 0}, text);
        // The label's size is cached in diagram units, with extentHeight matching height.
        LabelExtent& painted = m_caches.Labels().At(E);
        painted.width = ext.t;
        painted.height = painted.extentHeight = ext.depth;
        const TextExtent lab = dc.Measure(text);
        // Style 2 is a diamond, 1 an open head and 0 a filled head; any other value draws no head.
        if (E->arrowHeadStyle >= 0 && E->arrowHeadStyle <= 2) {
            GlyphId id = E->arrowHeadStyle == 2 ? GlyphId::VDiamond
                         : E->arrowHeadStyle == 1 ? (up ? GlyphId::VArrowOpenUp : GlyphId::VArrowOpenDown)
                                                  : (up ? GlyphId::VArrowFilledUp : GlyphId::VArrowFilledDown);
            // down holds only for an open or filled head that points down; the diamond never
            // counts as down.
            const bool down = !up && E->arrowHeadStyle != 2;
            const Glyph& g = GetGlyph(id);
            if (picture) {
                // In a picture, the glyph is stretched over a box 100 wide and 160 tall. A
                // downward head's box runs from endY to endY + 160 and any other from endY - 160
                // to endY, so the tip meets endY either way.
                const int top = down ? endY + 160 : endY;
                dc.DrawGlyphStretched(g, {S.x - 50, top, S.x + 50, top - 160}, c, GlyphBack::Transparent);
            } else {
                LPoint p{S.x, endY};
                // With rel, the visible rect's origin is added back before converting to device
                // pixels.
                if (rel) p = {p.x + R.left, p.y + R.top};
                const DevPoint d = dc.ToDevice(p);
                // The glyph is drawn at fixed device offsets: 2 pixels back across, and -2 down
                // for the diamond or -6 for a downward head.
                const int dy = E->arrowHeadStyle == 2 ? -2 : down ? -6 : 0;
                dc.DrawGlyph(g, {d.x - 2, d.y + dy}, c, GlyphBack::Transparent);
            }
        }
        // By default, the label stands a scaled gap right of S and is centred on S's height. Its
        // cached place is that gap converted to time past ts, at L plus half the text height.
        LPoint at{S.x + GetScaledGap(), S.y - lab.cy / 2};
        painted.t = ts + m_transform.XDistanceToTime(GetScaledGap());
        painted.depth = L + ext.depth / 2;
        if (!(E->labelOffsetY > 999999.0)) at = MovedLabelAt(*this, dc, *E, painted, {ts, L}, rel);
        WriteLabel(dc, draw, at, text, lab, c);
    }
    // Background filling is turned off again once every event is done.
    dc.SetBackground(false, white);
}

// Draws each flag event: a dot at the trigger row's level, a pole from the head down to the host
// row, the head and its label. With draw false, all of it is painted white to erase it.
void DiagramRenderer::DrawFlagEvents(DrawSurface& dc, bool draw, bool rel) {
    ListHeader* flags = m_doc.FlagEvents();
    if (!ListCount(flags)) return;
    const int showHidden = m_transform.HiddenShown();
    ListHeader* list = m_doc.Waveforms();
    const Colour white = Rgb(255, 255, 255);
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(true, white);
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const RowDepths& depths = m_caches.Depths();
    // The rows by name as the lanes were laid out (renames lay them out again): no walk of the
    // list for each flag.
    const LaneLayout& lanes = m_caches.Lanes();
    // A name table is built here only when the lanes hold none. The optional keeps it alive for
    // the whole loop.
    std::optional<WaveformNames> own;
    if (!lanes.names) own.emplace(list);
    const WaveformNames& names = lanes.names ? *lanes.names : *own;
    for (FlagEvent* F : SItems<FlagEvent>(flags)) {
        const Waveform* W1 = names.Find(F->triggerRow);
        const Waveform* W2 = names.Find(F->hostRow);
        // A flag whose trigger or host row name matches no row is not drawn.
        if (!W1 || !W2) continue;
        if (!showHidden && (F->hidden || W1->hidden || W2->hidden)) continue;
        const double D1 = depths.Of(W1), D2 = depths.Of(W2);
        // A stored top of 0 means none, and the head then stands 600 above the trigger row, at D1
        // - 600.
        const double DT = F->storedTop != 0 ? F->storedTop : D1 - 600;
        m_caches.Places().At(F).depth = DT;
        // The cull span reaches from the flag's time to time plus its offset, with negative
        // offsets taken as 0. As with sample events, a moved label keeps the flag from being
        // culled.
        if (F->labelOffsetY > 999999.0 && !m_scope.MayShow(F->time, F->time + std::max(0.0, F->startOffset),
                                                           std::min({D1, D2, DT}), std::max({D1, D2, DT})))
            continue;
        const bool offset = F->startOffset > 1.0;
        const double t = F->time + (offset ? F->startOffset : 0.0);
        const LogFont font = GetZoomedFont(F->font, m_transform.Output().textScale);
        dc.SetFont(font);
        Colour c = PickColor(F->hidden ? m_transform.Settings().HiddenObjectColor : F->colour, false);
        if (!draw) c = white;
        dc.SetPen({c, 1});
        dc.SetBrush({BrushKind::Solid, c});
        const EdgeOrState found = FindEdgeOrStateAtTime(W1, t, false);
        // Unlike sample events, a time past the last state counts as low here.
        int state = kStateLow;
        if (found.kind == kHoverState) state = found.edge->state;
        else if (found.kind == kHoverEdge) state = kStateBounce;
        else if (found.beforeStart) state = W1->initialState;
        // The dot sits on the trigger row's level: D1 for low, D1 - 400 for high and D1 - 200 for
        // anything else. For example, D1 = 5000 in a high state gives 4600.
        const double levelDepth = state == kStateHigh ? D1 - 400 : state == kStateLow ? D1 : D1 - 200;
        const DPoint2 Pt = m_transform.DiagramToLogical(&dc, {t, DT}, rel);
        const int X = RoundHalf(Pt.x), Y = RoundHalf(Pt.y);
        const DPoint2 F0 = m_transform.DiagramToLogical(&dc, {t, D2}, rel);
        if (offset) {
            // The offset line runs at depth D1 + 200 from the flag's own time to the pole.
            const DPoint2 a = m_transform.DiagramToLogical(&dc, {F->time, D1 + 200}, rel);
            DrawStyledLine(dc, {a.x, a.y}, {static_cast<double>(X), a.y}, draw ? Rgb(200, 200, 200) : white, 2, 1, 1.0);
            dc.SetPen({c, 1});
        }
        const DPoint2 lv = m_transform.DiagramToLogical(&dc, {t, levelDepth}, rel);
        const int lx = RoundHalf(lv.x), ly = RoundHalf(lv.y);
        dc.Ellipse({lx - 50, ly + 50, lx + 50, ly - 50});
        // Heads 4 to 7 are shapes of radius 100 centred on Y, so the pole starts at their edge, Y
        // - 100, instead of their centre.
        dc.Line({X, F->tackHeadStyle > 3 ? Y - 100 : Y}, {RoundHalf(F0.x), RoundHalf(F0.y)});
        // Heads are outlined by default; styles 5 and 7 switch to a solid brush to fill.
        dc.SetBrush({BrushKind::Hollow, 0});
        switch (F->tackHeadStyle) {
            case 1: dc.Line({X - 150, Y}, {X + 150, Y}); break;
            case 2: {
                const LPoint b[4] = {{X - 150, Y + 100}, {X - 150, Y - 200}, {X + 150, Y + 200}, {X + 150, Y - 100}};
                DrawBezier(dc, b, 4);
                break;
            }
            case 3: dc.Arc({X - 400, Y + 400, X + 400, Y}, {X - 400, Y}, {X + 400, Y}); break;
            case 4: dc.Ellipse({X - 100, Y + 100, X + 100, Y - 100}); break;
            case 5:
                dc.SetBrush({BrushKind::Solid, c});
                dc.Ellipse({X - 100, Y + 100, X + 100, Y - 100});
                break;
            case 6: {
                // The outlined diamond repeats its first point to close the polyline.
                const LPoint d[5] = {{X, Y + 100}, {X + 100, Y}, {X, Y - 100}, {X - 100, Y}, {X, Y + 100}};
                dc.Polyline(d);
                break;
            }
            case 7: {
                dc.SetBrush({BrushKind::Solid, c});
                const LPoint d[4] = {{X, Y + 100}, {X + 100, Y}, {X, Y - 100}, {X - 100, Y}};
                dc.Polygon(d);
                break;
            }
            // Style 0, and any style above 7, draws the pole with no head.
            default: break;
        }
        const std::string text = m_doc.FlagLabelText(F);
        const DiagPoint ext = m_transform.MeasureTextInDiagramUnits(dc, {0, 0}, text);
        LabelExtent& painted = m_caches.Labels().At(F);
        painted.width = ext.t;
        painted.height = painted.extentHeight = ext.depth;
        const TextExtent lab = dc.Measure(text);
        // The label is centred across on the pole and stands on a point 100 past the head. Its
        // cached place is half its width before t, at DT - 100.
        LPoint at{X - lab.cx / 2, Y + 100};
        painted.t = t - ext.t / 2;
        painted.depth = DT - 100;
        if (!(F->labelOffsetY > 999999.0)) at = MovedLabelAt(*this, dc, *F, painted, {t, DT}, rel);
        WriteLabel(dc, draw, at, text, lab, c);
    }
    dc.SetBackground(false, white);
}

}  // namespace view
