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
#include "view/view_painted_geometry.h"

namespace view {
namespace {
bool ConstraintLike(int k) { return k == kRelConstraint || k == kRelGuarantee || k == kRelMeasure; }

constexpr Colour kWhite = Rgb(255, 255, 255);

// The arrowhead glyphs of r at its arrow's end Pe (and at its start Ps for a constraint-like
// one), its times running from ts0 to te0; a label labelWidth wide decides which way a
// constraint's heads point. On a window-relative paint the glyphs stand relative to window.
void DrawRelationshipArrowHeads(DrawSurface& dc, const Relationship& r, DPoint2 Ps, DPoint2 Pe, double ts0, double te0,
                                int labelWidth, Colour c, bool picture, const LRect* window) {
    GlyphId endG, startG;
    int endPx, startPx, endLg, startLg;
    if (r.arrowHeadStyle == 2) {
        endG = GlyphId::ArrowNarrowRight, startG = GlyphId::ArrowNarrowLeft;
        endPx = -5, startPx = -2, endLg = 0, startLg = 0;
    } else {
        bool F;
        if (!ConstraintLike(r.relKind)) F = ts0 < te0;
        else F = (std::abs(RoundHalf(Pe.x - Ps.x)) > labelWidth) != (ts0 > te0);
        const bool open = r.arrowHeadStyle == 1;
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
            if (window) p = {p.x + window->left, p.y + window->top};
            const DevPoint d = dc.ToDevice(p);
            dc.DrawGlyph(gl, {d.x + offPx, d.y - 2}, c, GlyphBack::Opaque);
        }
    };
    glyph(endG, Pe, endPx, endLg);
    if (ConstraintLike(r.relKind)) glyph(startG, Ps, startPx, startLg);
}

}  // namespace

TextExtent DiagramRenderer::MeasureRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript,
                                                 const LogFont& font) const {
    const DiagramLook& look = m_doc.Look();
    if (!subscript || text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return dc.Measure(text);
    const std::size_t n = std::max(0, look.subscriptFirstChars);
    const std::string head = text.substr(0, std::min(n, text.size()));
    const std::string tail = n < text.size() ? text.substr(n) : std::string();
    const TextExtent he = dc.Measure(head);
    LogFont small = font;
    small.height = font.height * look.subscriptPercent / 100;
    const LogFont headFont = GetZoomedFont(font, m_transform.Output().textScale);
    dc.SetFont(GetZoomedFont(small, m_transform.Output().textScale));
    const TextExtent te = dc.Measure(tail);
    dc.SetFont(headFont);
    const int O = look.subscriptOffset;
    int cy = std::max(he.cy, te.cy + 10 * O);
    if (O < 0) cy -= 10 * O;
    return {he.cx + te.cx, cy};
}

void DiagramRenderer::DrawRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript, const LogFont& font,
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
    dc.SetFont(GetZoomedFont(small, m_transform.Output().textScale));
    dc.Text({x + he.cx, y}, tail);
    dc.SetFont(GetZoomedFont(font, m_transform.Output().textScale));
}

// A relationship a paint draws: its times, lane and end depths, and what of it is drawn.
struct RelationshipGeo {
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

// One paint of the relationships: what it draws on and how, and what it found to draw.
struct RelationshipPass {
    DrawSurface& dc;
    bool draw, rel;
    const LaneLayout& lanes;
    const RowDepths& depths;
    int showHidden;
    double f;  // the unit's femtoseconds
    bool picture;
    LRect R;
    ViewTransform::LogicalMap toLogical;
    // Most arrows of a long diagram lie outside the window's times: they are passed over before
    // their depths are looked up, as MayShowInWindow would pass them over after.
    bool window;
    double margin;
    // A screen paint visits only the entries that may reach the window. There a start connector
    // matters only where its time lies within the window's (then every connector merged with it
    // does too); an arrow, its label and end connector only where they may show.
    bool culled;
    double x0, x1;
    // An area paint of the window merges again only the start connectors at the places edits
    // moved one, and takes the others from the paint before.
    const ConnectorSpans* kept = nullptr;
    std::vector<int> regrouped{};             // those places
    std::vector<std::uint32_t> regrouping{};  // the entries that may start there
    KeptStartSpans::Key key{};
    std::vector<RelationshipGeo> geos{};
    ConnectorSpans spans{};
};

void DiagramRenderer::DrawRelationships(DrawSurface& dc, bool draw, bool rel) {
    ListHeader* rels = m_doc.Relationships();
    if (!ListCount(rels)) return;
    dc.SetRasterOp(RasterOp::Copy);
    dc.SetBackground(true, kWhite);
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    const bool window = m_scope.Painting() && !m_transform.Output().IsPicture() && m_scope.PaintCulling();
    const double margin = window ? m_transform.XDistanceToTime(5000) : 0.0;
    RelationshipPass p{dc, draw, rel, m_caches.Lanes(), m_caches.Depths(), m_transform.HiddenShown(),
                       m_transform.ValueUnitFactor(), m_transform.InPicture(), m_transform.GetVisibleLogicalRect(&dc),
                       m_transform.LogicalMapOf(&dc, rel), window, margin,
                       m_scope.Painting() && m_transform.Output().IsWindow() && m_scope.PaintCulling(),
                       m_scope.VisibleT0() - margin, m_scope.VisibleT1() + margin};
    if (p.culled) CollectRelationshipsNearWindow(p);
    else
        for (const LaneEntry& o : p.lanes.entries) ConsiderRelationship(p, o);

    // Pass 1: the start connectors, merged by x, direction, line style and short-arrow sign.
    MergeStartConnectors(p);
    // Pass 2: arrows, end connectors, glyphs and labels.
    for (const RelationshipGeo& g : p.geos)
        if (g.inArea) DrawRelationship(p, g);  // outside the area painted: its geometry stays as it was
    // Pass 3: merged start connectors.
    DrawStartConnectors(p);
    dc.SetBackground(false, kWhite);
    if (p.culled && !rel) m_caches.KeepSpans(p.key, std::move(p.spans));
}

void DiagramRenderer::ConsiderRelationship(RelationshipPass& p, const LaneEntry& o) {
    if (KindOf(o.object) != kKindRelationship) return;
    auto* r = static_cast<Relationship*>(o.object);
    if (r->hidden && !p.showHidden) return;
    if (p.window && r->labelOffsetY > 999999.0 &&
        (std::max(o.t1, o.t2) + p.margin < m_scope.VisibleT0() ||
         std::min(o.t1, o.t2) - p.margin > m_scope.VisibleT1()))
        return;
    RelationshipGeo g{r, o.t1, o.t2, m_caches.LaneDepth(o), 0, static_cast<double>(p.depths.OfRow(o.firstRow)),
                      static_cast<double>(p.depths.OfRow(o.secondRow))};
    g.constraint = ConstraintLike(r->relKind);
    g.lineStyle = r->lineStyle;
    const double hostDepth = o.host ? p.depths.OfRow(o.row) : g.L + m_transform.Settings().Height;
    g.dir = hostDepth > g.startDepth ? 1 : hostDepth < g.startDepth ? -1 : 0;
    // Off the window: nothing of it shows, its geometry stays as the last paint left it.
    const bool manualLabel = r->labelOffsetY <= 999999.0;
    const double top = std::min({g.startDepth, g.endDepth, g.L}), bottom = std::max({g.startDepth, g.endDepth, g.L});
    // Its label hangs below its lane at most by its height.
    if (!manualLabel && m_scope.AboveReachFloor(bottom, 2100.0 + m_caches.TallestLabel())) return;
    // Start connectors merge across relationships: those of the whole window are worked
    // out even when only an area is painted, so that a merged one is drawn whole there.
    if (!manualLabel && !m_scope.MayShowInWindow(g.ts, g.te, top, bottom)) return;
    if (!p.culled) {
        // Of an area, the arrow along its lane with its label and the connector at each end.
        g.inArea = manualLabel || !m_scope.AreaPaint() || m_scope.MayShow(g.ts, g.te, g.L, g.L) ||
                   m_scope.MayShow(g.ts, g.ts, g.startDepth, g.L) || m_scope.MayShow(g.te, g.te, g.endDepth, g.L);
    } else {
        g.spans = g.ts >= p.x0 && g.ts <= p.x1 &&
                  (!p.kept || std::binary_search(p.regrouped.begin(), p.regrouped.end(), RoundHalf(p.toLogical({g.ts, g.L}).x)));
        // Where the last paint left its geometry counts too, so that nothing is found there
        // by the mouse once it went.
        const LabelExtent& painted = m_caches.Labels().Of(r);
        const PaintedPlace& was = m_caches.Places().Of(r);
        g.inArea =
            manualLabel || m_scope.MayShow(g.ts, g.te, g.L, g.L) || m_scope.MayShow(g.te, g.te, g.endDepth, g.L) ||
            m_scope.MayShow(was.t, was.t + std::fabs(was.span), was.depth - painted.height, was.depth + 50) ||
            m_scope.MayShow(painted.t, painted.t + painted.width, painted.depth - painted.extentHeight, painted.depth);
        if (!g.spans && !g.inArea) return;
    }
    p.geos.push_back(g);
}

void DiagramRenderer::CollectRelationshipsNearWindow(RelationshipPass& p) {
    // The window's depths, and the same test as MayShowInWindow's on the entry's own times
    // and depths, to pass over an arrow before its record is read.
    const LRect shown = m_scope.PaintedDepths();
    const double top = -shown.top - 2000.0, bottom = -shown.bottom + 2000.0;
    const int H = m_transform.Settings().Height;
    const double unhosted = p.depths.below + StackedRowsHeight(p.lanes.laneCounts.empty() ? 0 : p.lanes.laneCounts.back()) + H;
    m_caches.CurrentCulling();  // the start places below look in it
    p.key =
        m_caches.StartSpansKey(p.toLogical, p.margin, m_scope.PaintRect(), m_scope.VisibleT0(), m_scope.VisibleT1());
    if (m_scope.AreaPaint() && !p.rel) p.kept = m_caches.KeptSpansBefore(p.key);
    if (p.kept && !m_caches.StartPlacesChanged(p.toLogical, p.regrouped, p.regrouping)) p.kept = nullptr;
    // With the spans kept, an entry that reaches the area by its start connector alone is
    // passed over: its arrow, label and end connector lie by its lane and end row. One
    // written over since the index was made may have been painted elsewhere last time.
    const double labelReach = 2100.0 + m_caches.TallestLabel();
    // Then the index is asked for the entries whose end and host rows (all their rows when
    // the spans are not kept) reach the area's depths with their labels, those written over
    // (which it gives always) and those that may start where start connectors are merged again.
    std::vector<LRect> asked{shown};
    if (p.kept && !m_scope.Area().empty()) {
        // Each part of the area alone (their box may span the window), so many at most.
        constexpr std::size_t kParts = 16;
        const int reach = static_cast<int>(std::ceil(labelReach));
        asked.clear();
        for (const PaintScope::AreaPart& a :
             m_scope.Area().size() <= kParts ? m_scope.Area() : std::vector<PaintScope::AreaPart>{m_scope.AreaBounds()})
            asked.push_back({shown.left, std::min(shown.top, a.rect.top + reach), shown.right,
                             std::max(shown.bottom, a.rect.bottom - reach)});
    }
    const std::vector<std::uint32_t>& near = m_caches.EntriesNear(
        m_scope.VisibleT0() - m_scope.PaintMargin(), m_scope.VisibleT1() + m_scope.PaintMargin(), asked,
        p.kept ? &p.regrouping : nullptr, p.kept ? LaneCulling::RowSpan::EndRows : LaneCulling::RowSpan::Whole);
    // Depths first, from the index's small copy of the rows: most entries the window's times
    // reach lie far above or below it. The entries left are read after, a few ahead of use.
    std::vector<std::uint32_t> left;
    left.reserve(near.size());
    for (std::uint32_t i : near) {
        if (!m_caches.Culling().LabelAtSetPlace(i)) {
            const LaneCulling::Brief& b = m_caches.Culling().BriefOf(i);
            // The window's times, then its depths.
            if (std::max(b.t1, b.t2) + p.margin < m_scope.VisibleT0() ||
                std::min(b.t1, b.t2) - p.margin > m_scope.VisibleT1())
                continue;
            const double s = p.depths.OfRow(b.first), e = p.depths.OfRow(b.second);
            const double L = (b.host != LaneCulling::kNoHost ? p.depths.OfRow(b.host) : unhosted) - H -
                             static_cast<double>(b.lane) * (H / 2);
            if (std::max({s, e, L}) < top || std::min({s, e, L}) > bottom) continue;
            if (p.kept && !m_caches.Culling().WrittenOver(i) &&
                !m_scope.AreaShowsDepths(std::min(e, L) - labelReach, std::max(e, L) + labelReach) &&
                !std::binary_search(p.regrouping.begin(), p.regrouping.end(), i))
                continue;
        }
        left.push_back(i);
    }
    p.geos.reserve(left.size());
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < left.size(); ++k) {
        if (k + kAhead < left.size()) {
            // The entry, and the fields of its record that consider reads, from the index's
            // copy of its object: an address only, so any record will do (a prefetch never
            // faults).
            const std::uint32_t ahead = left[k + kAhead];
            __builtin_prefetch(&p.lanes.entries[ahead]);
            __builtin_prefetch(m_caches.Culling().BriefOf(ahead).object);
        }
        ConsiderRelationship(p, p.lanes.entries[left[k]]);
    }
}

void DiagramRenderer::MergeStartConnectors(RelationshipPass& p) {
    if (p.kept) p.spans.AllBut(*p.kept, p.regrouped);
    p.spans.Reserve(p.spans.All().size() + p.geos.size() + 8);
    for (const RelationshipGeo& g : p.geos) {
        if (!g.spans) continue;
        const DPoint2 Ps = p.toLogical({g.ts, g.L});
        const DPoint2 Pe = p.toLogical({g.te, g.L});
        int s = 0;
        const int d = RoundHalf(Pe.x - Ps.x);
        if (!g.constraint && std::abs(d) < 200) s = d > 0 ? 1 : -1;
        const int x = RoundHalf(Ps.x);
        const int yS = RoundHalf(p.toLogical({0, g.startDepth}).y) + 200;
        double yL = Ps.y;
        if (g.constraint) yL += g.dir > 0 ? -200 : 200;
        p.spans.Add(g.dir, x, yS, RoundHalf(yL), g.lineStyle, s);
    }
}

void DiagramRenderer::DrawRelationship(RelationshipPass& p, const RelationshipGeo& g) {
    Relationship* r = g.r;
    const double ts0 = g.ts, te0 = g.te;
    const LogFont font = GetZoomedFont(r->font, m_transform.Output().textScale);
    p.dc.SetFont(font);
    Colour c = PickColor(r->hidden ? m_transform.Settings().HiddenObjectColor : r->colour, false);
    const double m = std::round((te0 - ts0) / p.f);
    // A violation stays red in a monochrome picture too: it is what the picture must show.
    if (m_doc.CheckConstraintValue(r, m) == 0) c = Rgb(255, 0, 0);
    if (!p.draw) c = kWhite;  // erasing paints everything in the background colour
    const Colour ink = p.draw ? Rgb(0, 0, 0) : kWhite;
    const std::string text = m_doc.RelationshipLabelText(r);
    const DiagPoint ext = m_transform.MeasureTextInDiagramUnits(p.dc, {0, 0}, text);
    PaintedPlace& place = m_caches.Places().At(r);
    const ArrowGeometry arrow = ArrowAlongLane(ts0, te0, g.L, p.f);
    place.t = arrow.leftTime;
    place.depth = arrow.laneDepth;
    place.span = arrow.span;
    LabelExtent& painted = m_caches.Labels().At(r);
    painted.width = ext.t;
    painted.height = painted.extentHeight = ext.depth;
    const DPoint2 Ps = p.toLogical({ts0, g.L});
    const DPoint2 Pe = p.toLogical({te0, g.L});
    p.dc.SetPen({c, 1});
    const int sign = p.spans.Find(g.dir, RoundHalf(Ps.x));
    LPoint from{RoundHalf(Ps.x), RoundHalf(Ps.y)};
    if (sign == 1) from.x -= 200;
    else if (sign == -1) from.x += 200;
    const LPoint to{RoundHalf(Pe.x), RoundHalf(Pe.y)};
    p.dc.Line(from, to);
    const int yE = RoundHalf(p.toLogical({0, g.endDepth}).y) + 200;
    int yA;
    if (!ConstraintLike(r->relKind) && te0 < ts0) yA = RoundHalf(Ps.y) + 200;
    else yA = g.L > g.endDepth ? RoundHalf(Pe.y) - 150 : RoundHalf(Pe.y) + 150;
    DrawStyledLine(p.dc, {Pe.x, static_cast<double>(yA)}, {Pe.x, static_cast<double>(yE)}, ink, r->lineStyle + 1, 1, 2.0);
    p.dc.SetFont(font);
    const TextExtent lab = MeasureRelationshipLabel(p.dc, text, r->subscriptEffects != 0, r->font);
    m_caches.LabelPainted(std::max(ext.depth, static_cast<double>(lab.cy)));

    if (r->arrowHeadStyle >= 0 && r->arrowHeadStyle <= 2)
        DrawRelationshipArrowHeads(p.dc, *r, Ps, Pe, ts0, te0, lab.cx, c, p.picture, p.rel ? &p.R : nullptr);

    // Label place.
    int x, y;
    const int laneY = RoundHalf(Ps.y);
    if (r->labelOffsetY > 999999.0) {
        if (std::abs(RoundHalf(Pe.x - Ps.x)) - 320 > lab.cx) {
            painted.t = (ts0 + te0) / 2 - ext.t / 2;
            x = RoundHalf(Pe.x + Ps.x) / 2 - lab.cx / 2;
        } else if (ts0 < te0) {
            painted.t = te0 + m_transform.XDistanceToTime(GetScaledGap());
            x = RoundHalf(Pe.x) + GetScaledGap();
        } else {
            painted.t = ts0 + m_transform.XDistanceToTime(GetScaledGap());
            x = RoundHalf(Ps.x) + GetScaledGap();
        }
        if (r->labelPosition == 1) y = laneY;
        else if (r->labelPosition == 2) y = laneY - lab.cy - 20;
        else y = laneY - lab.cy / 2;
        painted.depth = -y;
    } else {
        painted.t = ts0 + r->labelOffsetX;
        painted.depth = g.L + r->labelOffsetY;
        const DPoint2 lp = p.toLogical({painted.t, painted.depth});
        x = RoundHalf(lp.x);
        y = RoundHalf(lp.y);
    }
    if (p.draw) {
        p.dc.SetTextColour(c);
        p.dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
        DrawRelationshipLabel(p.dc, text, r->subscriptEffects != 0, r->font, x, y);
    } else if (!text.empty()) {
        p.dc.FillRect({x, y + lab.cy, x + lab.cx, y}, kWhite);  // the box where the label was written
    }
}

void DiagramRenderer::DrawStartConnectors(RelationshipPass& p) {
    // Of an area, those that reach it, and the dashes of a straight one only where it crosses
    // the area's parts (the rest would be clipped away; each dash stands where the whole line has
    // it).
    const bool area = m_scope.AreaPaint() && !p.rel;
    const int reach = 400 + 2 * p.dc.LogicalPixel();  // a short arrow's step aside, and the pen
    std::vector<std::pair<double, double>> runs;  // logical heights, from the bottom up
    // A window paint passes over the spans wholly beyond the rectangle its lines are cut to.
    const DBox cut = m_scope.PaintClip();
    for (const ConnectorSpan& s : p.spans.All()) {
        if (p.culled && !p.rel && (s.x + reach < cut.x0 || s.x - reach > cut.x1 || std::max(s.high, s.low) + reach < cut.y0 ||
                       std::min(s.high, s.low) - 400 - reach > cut.y1))
            continue;
        if (area && !m_scope.AreaMeets({s.x - reach, std::max(s.high, s.low) + reach, s.x + reach,
                                        std::min(s.high, s.low) - 400 - reach}))
            continue;
        const Colour ink = p.draw ? Rgb(0, 0, 0) : kWhite;
        if (s.value == 0) {
            const DPoint2 a{static_cast<double>(s.x), static_cast<double>(s.high)}, b{static_cast<double>(s.x), static_cast<double>(s.low)};
            if (!area || !IsDashedStyle(s.tag + 1)) {
                DrawStyledLine(p.dc, a, b, ink, s.tag + 1, 1, 2.0);
                continue;
            }
            runs.clear();
            for (const PaintScope::AreaPart& part : m_scope.Area())
                if (part.rect.left - reach <= s.x && s.x <= part.rect.right + reach)
                    runs.emplace_back(static_cast<double>(part.rect.bottom) - reach, static_cast<double>(part.rect.top) + reach);
            std::sort(runs.begin(), runs.end());
            const DBox window = m_scope.PaintClip();
            for (std::size_t k = 0; k < runs.size();) {
                double y0 = runs[k].first, y1 = runs[k].second;
                for (++k; k < runs.size() && runs[k].first <= y1; ++k) y1 = std::max(y1, runs[k].second);
                const DBox clip{window.x0, std::max(window.y0, y0), window.x1, std::min(window.y1, y1)};
                if (clip.y0 < clip.y1) DrawStyledLine(p.dc, a, b, ink, s.tag + 1, 1, 2.0, &clip);
            }
        } else {
            p.dc.SetPen({ink, 1});
            const int xs = s.value == 1 ? s.x - 200 : s.x + 200;
            const LPoint up[] = {{s.x, s.high}, {xs, s.high}, {xs, s.low}, {s.x, s.low}};
            const LPoint down[] = {{s.x, s.high}, {s.x, s.high - 200}, {xs, s.high - 400}, {xs, s.low}, {s.x, s.low}};
            if (s.lane == -1) p.dc.Polyline(up);
            else p.dc.Polyline(down);
        }
    }
}

}  // namespace view
