// Delays, constraints, guarantees, measures, setups and holds: arrows in the lanes of their host
// row, merged start connectors, end connectors, arrowhead glyphs and labels.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/glyphs.h"
#include "view/styled_line.h"
#include "view/timing_view.h"

namespace view {
namespace {
bool ConstraintLike(int k) { return k == kRelConstraint || k == kRelGuarantee || k == kRelMeasure; }

}  // namespace

TextExtent CTimingView::MeasureRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript,
                                                 const LogFont& font) const {
    const DiagramLook& look = m_doc.Look();
    if (!subscript || text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return dc.Measure(text);
    const std::size_t n = std::max(0, look.subscriptFirstChars);
    const std::string head = text.substr(0, std::min(n, text.size()));
    const std::string tail = n < text.size() ? text.substr(n) : std::string();
    const TextExtent he = dc.Measure(head);
    LogFont small = font;
    small.height = font.height * look.subscriptPercent / 100;
    const LogFont headFont = GetZoomedFont(font, Output().textScale);
    dc.SetFont(GetZoomedFont(small, Output().textScale));
    const TextExtent te = dc.Measure(tail);
    dc.SetFont(headFont);
    const int O = look.subscriptOffset;
    int cy = std::max(he.cy, te.cy + 10 * O);
    if (O < 0) cy -= 10 * O;
    return {he.cx + te.cx, cy};
}

void CTimingView::DrawRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript, const LogFont& font,
                                        int x, int y) const {
    const DiagramLook& look = m_doc.Look();
    if (!subscript || text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) {
        dc.Text({x, y}, text);
        return;
    }
    const std::size_t n = std::max(0, look.subscriptFirstChars);
    const std::string head = text.substr(0, std::min(n, text.size()));
    const std::string tail = n < text.size() ? text.substr(n) : std::string();
    const int O = look.subscriptOffset;
    dc.Text({x, O < 0 ? y - 10 * O : y}, head);
    const TextExtent he = dc.Measure(head);
    LogFont small = font;
    small.height = font.height * look.subscriptPercent / 100;
    dc.SetFont(GetZoomedFont(small, Output().textScale));
    dc.Text({x + he.cx, y}, tail);
    dc.SetFont(GetZoomedFont(font, Output().textScale));
}

void CTimingView::DrawRelationships(DrawSurface& dc, bool draw, bool rel) {
    ListHeader* rels = m_doc.Relationships();
    if (!ListCount(rels)) return;
    const int showHidden = HiddenShown();
    const LaneLayout& lanes = Lanes();
    const RowDepths& depths = Depths();
    const double f = UnitFactor();
    const Colour white = Rgb(255, 255, 255);
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(true, white);
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const bool picture = InPicture();
    const LRect R = GetVisibleLogicalRect(&dc);
    const LogicalMap toLogical = LogicalMapOf(&dc, rel);

    struct Geo {
        Relationship* r;
        double ts, te, L;
        int dir;
        double startDepth, endDepth;
        bool inArea = true;  // its arrow, label or end connector is drawn
        bool spans = true;   // its start connector is merged and drawn
        // Of the record, read while it is at hand: the merge reads no record again.
        bool constraint = false;
        int lineStyle = 0;
    };
    std::vector<Geo> geos;
    KeptStartSpans::Key key;
    // Most arrows of a long diagram lie outside the window's times: they are passed over before
    // their depths are looked up, as MayShowInWindow would pass them over after.
    const bool window = m_painting && !Output().IsPicture() && m_cullPaint;
    const double margin = window ? XDistanceToTime(5000) : 0.0;
    // A screen paint visits only the entries that may reach the window. There a start connector
    // matters only where its time lies within the window's (then every connector merged with it
    // does too); an arrow, its label and end connector only where they may show.
    const bool culled = m_painting && Output().IsWindow() && m_cullPaint;
    const double x0 = m_visibleT0 - margin, x1 = m_visibleT1 + margin;
    // An area paint of the window merges again only the start connectors at the places edits
    // moved one, and takes the others from the paint before.
    const ConnectorSpans* kept = nullptr;
    std::vector<int> regrouped;             // those places
    std::vector<std::uint32_t> regrouping;  // the entries that may start there
    auto consider = [&](const LaneEntry& o) {
        if (KindOf(o.object) != kKindRelationship) return;
        auto* r = static_cast<Relationship*>(o.object);
        if (r->hidden && !showHidden) return;
        if (window && r->labelOffsetY > 999999.0 &&
            (std::max(o.t1, o.t2) + margin < m_visibleT0 || std::min(o.t1, o.t2) - margin > m_visibleT1))
            return;
        Geo g{r, o.t1, o.t2, LaneDepth(o), 0, static_cast<double>(depths.OfRow(o.firstRow)),
              static_cast<double>(depths.OfRow(o.secondRow))};
        g.constraint = ConstraintLike(r->relKind);
        g.lineStyle = r->lineStyle;
        const double hostDepth = o.host ? depths.OfRow(o.row) : g.L + Settings().Height;
        g.dir = hostDepth > g.startDepth ? 1 : hostDepth < g.startDepth ? -1 : 0;
        // Off the window: nothing of it shows, its geometry stays as the last paint left it.
        const bool manualLabel = r->labelOffsetY <= 999999.0;
        const double top = std::min({g.startDepth, g.endDepth, g.L}), bottom = std::max({g.startDepth, g.endDepth, g.L});
        // Start connectors merge across relationships: those of the whole window are worked
        // out even when only an area is painted, so that a merged one is drawn whole there.
        if (!manualLabel && !MayShowInWindow(g.ts, g.te, top, bottom)) return;
        if (!culled) {
            // Of an area, the arrow along its lane with its label and the connector at each end.
            g.inArea = manualLabel || !m_areaPaint || MayShow(g.ts, g.te, g.L, g.L) ||
                       MayShow(g.ts, g.ts, g.startDepth, g.L) || MayShow(g.te, g.te, g.endDepth, g.L);
        } else {
            g.spans = g.ts >= x0 && g.ts <= x1 &&
                      (!kept || std::binary_search(regrouped.begin(), regrouped.end(), RoundHalf(toLogical({g.ts, g.L}).x)));
            // Where the last paint left its geometry counts too, so that nothing is found there
            // by the mouse once it went.
            const LabelExtent& painted = m_paintedLabels.Of(r);
            const PaintedPlace& was = m_paintedPlaces.Of(r);
            g.inArea = manualLabel || MayShow(g.ts, g.te, g.L, g.L) || MayShow(g.te, g.te, g.endDepth, g.L) ||
                       MayShow(was.t, was.t + std::fabs(was.span), was.depth - painted.height, was.depth + 50) ||
                       MayShow(painted.t, painted.t + painted.width, painted.depth - painted.extentHeight, painted.depth);
            if (!g.spans && !g.inArea) return;
        }
        geos.push_back(g);
    };
    if (culled) {
        // The window's depths, and the same test as MayShowInWindow's on the entry's own times
        // and depths, to pass over an arrow before its record is read.
        const LRect shown = PaintedDepths();
        const double top = -shown.top - 2000.0, bottom = -shown.bottom + 2000.0;
        const int H = Settings().Height;
        const double unhosted = depths.below + StackedRowsHeight(lanes.laneCounts.empty() ? 0 : lanes.laneCounts.back()) + H;
        const std::vector<std::uint32_t>& near = EntriesNearWindow();
        key = StartSpansKey(toLogical, margin);
        if (m_areaPaint && !rel) kept = m_keptSpans.Before(key, m_screenPaints);
        if (kept && !StartPlacesChanged(toLogical, regrouped, regrouping)) kept = nullptr;
        // With the spans kept, an entry that reaches the area by its start connector alone is
        // passed over: its arrow, label and end connector lie by its lane and end row. One
        // written over since the index was made may have been painted elsewhere last time.
        const double labelReach = 2100.0 + m_tallestLabel;
        // Depths first, from the index's small copy of the rows: most entries the window's times
        // reach lie far above or below it. The entries left are read after, a few ahead of use.
        std::vector<std::uint32_t> left;
        left.reserve(near.size());
        for (std::uint32_t i : near) {
            if (!m_culling.LabelAtSetPlace(i)) {
                const LaneCulling::Brief& p = m_culling.BriefOf(i);
                // The window's times, then its depths.
                if (std::max(p.t1, p.t2) + margin < m_visibleT0 || std::min(p.t1, p.t2) - margin > m_visibleT1) continue;
                const double s = depths.OfRow(p.first), e = depths.OfRow(p.second);
                const double L = (p.host != LaneCulling::kNoHost ? depths.OfRow(p.host) : unhosted) - H -
                                 static_cast<double>(p.lane) * (H / 2);
                if (std::max({s, e, L}) < top || std::min({s, e, L}) > bottom) continue;
                if (kept && !m_culling.WrittenOver(i) &&
                    !AreaShowsDepths(std::min(e, L) - labelReach, std::max(e, L) + labelReach) &&
                    !std::binary_search(regrouping.begin(), regrouping.end(), i))
                    continue;
            }
            left.push_back(i);
        }
        geos.reserve(left.size());
        constexpr std::size_t kAhead = 8;
        for (std::size_t k = 0; k < left.size(); ++k) {
            if (k + kAhead < left.size()) {
                // The entry, and the fields of its record that consider reads, from the index's
                // copy of its object: an address only, so any record will do (a prefetch never
                // faults).
                const std::uint32_t ahead = left[k + kAhead];
                __builtin_prefetch(&lanes.entries[ahead]);
                __builtin_prefetch(m_culling.BriefOf(ahead).object);
            }
            consider(lanes.entries[left[k]]);
        }
    } else {
        for (const LaneEntry& o : lanes.entries) consider(o);
    }

    // Pass 1: the start connectors, merged by x, direction, line style and short-arrow sign.
    ConnectorSpans spans;
    if (kept) spans.AllBut(*kept, regrouped);
    spans.Reserve(spans.All().size() + geos.size() + 8);
    for (const Geo& g : geos) {
        if (!g.spans) continue;
        const DPoint2 Ps = toLogical({g.ts, g.L});
        const DPoint2 Pe = toLogical({g.te, g.L});
        int s = 0;
        const int d = RoundHalf(Pe.x - Ps.x);
        if (!g.constraint && std::abs(d) < 200) s = d > 0 ? 1 : -1;
        const int x = RoundHalf(Ps.x);
        const int yS = RoundHalf(toLogical({0, g.startDepth}).y) + 200;
        double yL = Ps.y;
        if (g.constraint) yL += g.dir > 0 ? -200 : 200;
        spans.Add(g.dir, x, yS, RoundHalf(yL), g.lineStyle, s);
    }

    // Pass 2: arrows, end connectors, glyphs and labels.
    for (const Geo& g : geos) {
        if (!g.inArea) continue;  // outside the area painted: its geometry stays as it was
        Relationship* r = g.r;
        const double ts0 = g.ts, te0 = g.te;
        const double tmin = std::min(ts0, te0), tmax = std::max(ts0, te0);
        const LogFont font = GetZoomedFont(r->font, Output().textScale);
        dc.SetFont(font);
        Colour c = PickColor(r->hidden ? Settings().HiddenObjectColor : r->colour, false);
        const double m = std::round((te0 - ts0) / f);
        // A violation stays red in a monochrome picture too: it is what the picture must show.
        if (m_doc.CheckConstraintValue(r, m) == 0) c = Rgb(255, 0, 0);
        if (!draw) c = white;  // erasing paints everything in the background colour
        const Colour ink = draw ? Rgb(0, 0, 0) : white;
        const std::string text = m_doc.RelationshipLabelText(r);
        const DiagPoint ext = MeasureTextInDiagramUnits(dc, {0, 0}, text);
        PaintedPlace& place = m_paintedPlaces.At(r);
        place.t = tmin;
        place.depth = g.L;
        place.span = std::max(tmax - tmin, 4 * f);
        LabelExtent& painted = m_paintedLabels.At(r);
        painted.width = ext.t;
        painted.height = painted.extentHeight = ext.depth;
        const DPoint2 Ps = toLogical({ts0, g.L});
        const DPoint2 Pe = toLogical({te0, g.L});
        dc.SetPen({c, 1});
        const int sign = spans.Find(g.dir, RoundHalf(Ps.x));
        LPoint from{RoundHalf(Ps.x), RoundHalf(Ps.y)};
        if (sign == 1) from.x -= 200;
        else if (sign == -1) from.x += 200;
        const LPoint to{RoundHalf(Pe.x), RoundHalf(Pe.y)};
        dc.Line(from, to);
        const int yE = RoundHalf(toLogical({0, g.endDepth}).y) + 200;
        int yA;
        if (!ConstraintLike(r->relKind) && te0 < ts0) yA = RoundHalf(Ps.y) + 200;
        else yA = g.L > g.endDepth ? RoundHalf(Pe.y) - 150 : RoundHalf(Pe.y) + 150;
        DrawStyledLine(dc, {Pe.x, static_cast<double>(yA)}, {Pe.x, static_cast<double>(yE)}, ink, r->lineStyle + 1, 1, 2.0);
        dc.SetFont(font);
        const TextExtent lab = MeasureRelationshipLabel(dc, text, r->subscriptEffects != 0, r->font);
        m_tallestLabel = std::max({m_tallestLabel, ext.depth, static_cast<double>(lab.cy)});

        // Arrowheads.
        if (r->arrowHeadStyle >= 0 && r->arrowHeadStyle <= 2) {
            GlyphId endG, startG;
            int endPx, startPx, endLg, startLg;
            if (r->arrowHeadStyle == 2) {
                endG = GlyphId::ArrowNarrowRight, startG = GlyphId::ArrowNarrowLeft;
                endPx = -5, startPx = -2, endLg = 0, startLg = 0;
            } else {
                bool F;
                if (!ConstraintLike(r->relKind)) F = ts0 < te0;
                else F = (std::abs(RoundHalf(Pe.x - Ps.x)) > lab.cx) != (ts0 > te0);
                const bool open = r->arrowHeadStyle == 1;
                if (F) {
                    endG = open ? GlyphId::ArrowOpenRight : GlyphId::ArrowFilledRight;
                    startG = open ? GlyphId::ArrowOpenLeft : GlyphId::ArrowFilledLeft;
                    endPx = -8, endLg = -160, startPx = 0, startLg = 0;
                } else {
                    endG = open ? GlyphId::ArrowOpenLeft : GlyphId::ArrowFilledLeft;
                    startG = open ? GlyphId::ArrowOpenRight : GlyphId::ArrowFilledRight;
                    endPx = 0, endLg = 0, startPx = -7, startLg = -160;
                }
            }
            auto glyph = [&](GlyphId id, DPoint2 at, int offPx, int offLg) {
                const Glyph& gl = GetGlyph(id);
                if (picture) {
                    const int lx = RoundHalf(at.x) + offLg, ty = RoundHalf(at.y) + 50;
                    dc.DrawGlyphStretched(gl, {lx, ty, lx + 160, ty - 100}, c, GlyphBack::Opaque);
                } else {
                    LPoint p{RoundHalf(at.x), RoundHalf(at.y)};
                    if (rel) p = {p.x + R.left, p.y + R.top};
                    const DevPoint d = dc.ToDevice(p);
                    dc.DrawGlyph(gl, {d.x + offPx, d.y - 2}, c, GlyphBack::Opaque);
                }
            };
            glyph(endG, Pe, endPx, endLg);
            if (ConstraintLike(r->relKind)) glyph(startG, Ps, startPx, startLg);
        }

        // Label place.
        int x, y;
        const int laneY = RoundHalf(Ps.y);
        if (r->labelOffsetY > 999999.0) {
            if (std::abs(RoundHalf(Pe.x - Ps.x)) - 320 > lab.cx) {
                painted.t = (ts0 + te0) / 2 - ext.t / 2;
                x = RoundHalf(Pe.x + Ps.x) / 2 - lab.cx / 2;
            } else if (ts0 < te0) {
                painted.t = te0 + XDistanceToTime(GetScaledGap());
                x = RoundHalf(Pe.x) + GetScaledGap();
            } else {
                painted.t = ts0 + XDistanceToTime(GetScaledGap());
                x = RoundHalf(Ps.x) + GetScaledGap();
            }
            if (r->labelPosition == 1) y = laneY;
            else if (r->labelPosition == 2) y = laneY - lab.cy - 20;
            else y = laneY - lab.cy / 2;
            painted.depth = -y;
        } else {
            painted.t = ts0 + r->labelOffsetX;
            painted.depth = g.L + r->labelOffsetY;
            const DPoint2 lp = toLogical({painted.t, painted.depth});
            x = RoundHalf(lp.x);
            y = RoundHalf(lp.y);
        }
        if (ts0 > te0) place.span = -place.span;
        if (draw) {
            dc.SetTextColour(c);
            dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
            DrawRelationshipLabel(dc, text, r->subscriptEffects != 0, r->font, x, y);
        } else if (!text.empty()) {
            dc.FillRect({x, y + lab.cy, x + lab.cx, y}, white);  // the box where the label was written
        }
    }

    // Pass 3: merged start connectors; of an area, those that reach it, and the dashes of a
    // straight one only where it crosses the area's parts (the rest would be clipped away; each
    // dash stands where the whole line has it).
    const bool area = m_areaPaint && !rel;
    const int reach = 400 + 2 * dc.LogicalPixel();  // a short arrow's step aside, and the pen
    std::vector<std::pair<double, double>> runs;  // logical heights, from the bottom up
    // A window paint passes over the spans wholly beyond the rectangle its lines are cut to.
    const DBox cut = PaintClip();
    for (const ConnectorSpan& s : spans.All()) {
        if (culled && !rel && (s.x + reach < cut.x0 || s.x - reach > cut.x1 || std::max(s.high, s.low) + reach < cut.y0 ||
                       std::min(s.high, s.low) - 400 - reach > cut.y1))
            continue;
        if (area && !AreaMeets({s.x - reach, std::max(s.high, s.low) + reach, s.x + reach, std::min(s.high, s.low) - 400 - reach}))
            continue;
        const Colour ink = draw ? Rgb(0, 0, 0) : white;
        if (s.value == 0) {
            const DPoint2 a{static_cast<double>(s.x), static_cast<double>(s.high)}, b{static_cast<double>(s.x), static_cast<double>(s.low)};
            if (!area || !IsDashedStyle(s.tag + 1)) {
                DrawStyledLine(dc, a, b, ink, s.tag + 1, 1, 2.0);
                continue;
            }
            runs.clear();
            for (const AreaPart& p : m_area)
                if (p.rect.left - reach <= s.x && s.x <= p.rect.right + reach)
                    runs.emplace_back(static_cast<double>(p.rect.bottom) - reach, static_cast<double>(p.rect.top) + reach);
            std::sort(runs.begin(), runs.end());
            const DBox window = PaintClip();
            for (std::size_t k = 0; k < runs.size();) {
                double y0 = runs[k].first, y1 = runs[k].second;
                for (++k; k < runs.size() && runs[k].first <= y1; ++k) y1 = std::max(y1, runs[k].second);
                const DBox clip{window.x0, std::max(window.y0, y0), window.x1, std::min(window.y1, y1)};
                if (clip.y0 < clip.y1) DrawStyledLine(dc, a, b, ink, s.tag + 1, 1, 2.0, &clip);
            }
        } else {
            dc.SetPen({ink, 1});
            const int xs = s.value == 1 ? s.x - 200 : s.x + 200;
            const LPoint up[] = {{s.x, s.high}, {xs, s.high}, {xs, s.low}, {s.x, s.low}};
            const LPoint down[] = {{s.x, s.high}, {s.x, s.high - 200}, {xs, s.high - 400}, {xs, s.low}, {s.x, s.low}};
            if (s.lane == -1) dc.Polyline(up);
            else dc.Polyline(down);
        }
    }
    dc.SetBackground(false, white);
    if (culled && !rel) m_keptSpans.Keep(key, m_screenPaints, std::move(spans));
}

}  // namespace view
