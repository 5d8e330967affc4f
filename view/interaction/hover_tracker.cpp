/*
 * Works out, for each mouse move, what lies under the mouse and what that means. Probe takes the
 * tool mode's cursor and lets the time-scale band and the name border override it. It then
 * hit-tests the point into the shared hover, remakes the hover's object reference only when the
 * hit changed, and fills PressCandidates for the pointer tools. HoverBox and the shape builders
 * turn that hit into a grey frame, and the mouse position into a time cursor with its read-out.
 * Drawn shapes are toggled, so Show, Off and Enter keep a nesting level: -1 means nothing drawn, 0
 * means one outermost hover, and each Counted adds one.
 */
#include "view/interaction/hover_tracker.h"

#include "view/interaction/hover_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/diagram_content.h"
#include "document/model/list.h"
#include "platform/number_format.h"
#include "view/transition_span.h"

namespace view {
namespace {
constexpr Colour kHoverGrey = Rgb(127, 127, 127);
}  // namespace

// Record, grabOffset, annotation, scaleAnchor and the band flags keep their values here;
// TakeCandidates sets record and grabOffset only together with wave and grabPart.
void PressCandidates::Reset() {
    edgeTime = -1.0;
    wave = nullptr;
    breakTime = -1.0;
    graduationTime = -1.0;
    ruler = nullptr;
    graduation = -1;
    relationship = nullptr;
    relationshipY = -1;
    sample = nullptr;
    drawing = nullptr;
    handle = 0;
    flag = nullptr;
    flagY = -1;
    grabPart = 0;
}

void SampleEventBox(const CTimingView& view, const SampleEvent* e, bool label, double& t0, double& t1, double& d0,
                    double& d1) {
    const LabelExtent& painted = view.Caches().Labels().Of(e);
    // For the label, the frame is the extent the paint recorded: its width along time, and its
    // height counted back from its depth.
    if (label) {
        t0 = painted.t, t1 = painted.t + painted.width, d0 = painted.depth - painted.height, d1 = painted.depth;
        return;
    }
    // The marker's frame is the scaled gap, converted to time, on each side of its time, and half
    // the row height (integer division, so 501 gives 250) on each side of its lane.
    const int half = view.Transform().Settings().Height / 2;
    const double g = view.Transform().XDistanceToTime(view.Renderer().GetScaledGap());
    const double lane = view.Caches().Places().Of(e).depth;
    t0 = e->time - g, t1 = e->time + g, d0 = lane - half, d1 = lane + half;
}

int HoverTracker::Probe() {
    const LogicalPoint l = m_ctx.hoverLogical;
    const DiagPoint d = m_ctx.ToDiagram(l);
    const ToolMode mode = m_ctx.mode;
    int cursor = CursorOfMode(mode, m_ctx.relationTool, m_ctx.drawingShape);
    // An annotation candidate is kept only through the annotation drag and move modes, so the drag
    // still sees what the press took.
    if (mode != ToolDragAnnotation && mode != ToolMoveAnnotation) candidates.annotation = nullptr;
    // The order matters: the band may replace the mode's cursor, and TakeCandidates may replace
    // either one when an object is hovered.
    cursor = ScaleBandCursor(l, d, cursor);
    HitAt(d, m_ctx.ColumnX(l));
    m_ctx.ShowHint();
    return TakeCandidates(d, cursor);
}

// The name column's border, the reference cursor and the diagram's end in the time scale, and
// the scale's panning; the cursor each shows.
int HoverTracker::ScaleBandCursor(LogicalPoint l, DiagPoint d, int cursor) {
    const ToolMode mode = m_ctx.mode;
    PressCandidates& c = candidates;
    const int W = m_ctx.NameWidth();
    const bool names = !m_ctx.SecondColumn();
    const double column = m_ctx.ColumnX(l);
    // With W = 3000 the border counts from column 2900 to 3000, and everywhere while the column is
    // being resized; it never counts when the names column is not shown.
    c.onBorder = names && (mode == ToolResizeNameColumn || (column >= W - 100 && column <= W));
    if (c.onBorder) cursor = kCursorSizeWE;
    // Both marks are cleared before the early return, but scaleAnchor is not, so a pan in progress
    // keeps the anchor its press set.
    c.onRefCursor = c.onEndMarker = false;
    const bool ownCursor = mode == ToolDragAnnotation || mode == ToolDragReferenceCursor || mode == ToolDragDiagramEnd ||
                           mode == ToolDragTimeBreak || mode == ToolDragEdge || mode == ToolEdgePressed ||
                           mode == ToolDragSampleEvent || mode == ToolDragFlag || mode == ToolDragRelationship ||
                           mode == ToolPanTimeScale;
    if (ownCursor) return cursor;
    const int below = m_ctx.ScaleHeightBelowTop(m_ctx.hoverY);
    const CTimingView& view = m_ctx.view;
    c.scaleAnchor = -1.0;
    const double lx = l.x + (names ? 0 : W);
    // The band is right of the names and 1 to 750 units below the scale's top. Within 100 units of
    // the reference cursor (only when its time is positive) or of the document's end the cursor
    // sizes; elsewhere in the band a press pans from time d.t.
    if (column > W && below >= 1 && below <= 750) {
        auto near = [&](double t) { return std::fabs(lx - view.Transform().ToLogical({t, 0}).x) <= 100; };
        c.onRefCursor = view.m_refCursorTime > 0 && near(view.m_refCursorTime);
        c.onEndMarker = near(view.Transform().Doc().EndTime());
        if (c.onRefCursor || c.onEndMarker) {
            cursor = kCursorSizeWE;
        } else {
            c.scaleAnchor = d.t;
            cursor = kCursorPan;
        }
    }
    return cursor;
}

void HoverTracker::HitAt(DiagPoint d, double column) {
    HitResult& hover = m_ctx.hover;
    m_relationIndex.Refresh(m_ctx.view);
    hover = HitTest(m_ctx.view, {d.t, d.depth, column, m_ctx.hoverX != -1}, m_ctx.mode, &m_relationIndex);
    // The reference is made again only when something else is hit (making one walks the rows).
    const HitResult& was = m_refOf;
    // Identity ignores the time except for time breaks, so moving along one edge or state keeps
    // the reference, while a break is told apart by its time.
    const bool same = was.kind == hover.kind && was.row == hover.row && was.index == hover.index &&
                      was.Object() == hover.Object() && was.ruler == hover.ruler && was.graduation == hover.graduation &&
                      (hover.kind != kHoverTimeBreak || was.time == hover.time);
    if (!same) {
        m_hoverRef = hover.kind != kHoverNone ? hover.Ref(m_ctx.view.Selection().SelectableLists()) : ObjectRef{};
        m_refOf = hover;
    }
}

// What a press would drag in the pointer tools, and its cursor.
int HoverTracker::TakeCandidates(DiagPoint d, int cursor) {
    const ToolMode mode = m_ctx.mode;
    const HitResult& hover = m_ctx.hover;
    const CTimingView& view = m_ctx.view;
    // A name hover returns before Reset, so the candidates keep what an earlier hover set; only
    // the pointer shows the name's own cursor.
    if (hover.kind == kHoverName && mode != ToolResizeNameColumn) {
        if (mode == ToolPointer) cursor = NameCursorOf(hover.row);
        return cursor;
    }
    // Other tools leave the candidates as they were and keep the cursor.
    if (mode != ToolPointer && mode != ToolMoveWaveform && mode != ToolMoveAnnotation) return cursor;
    PressCandidates& c = candidates;
    c.Reset();
    const double mt = m_ctx.SnapTime(d.t);
    const int my = RoundHalf(d.depth);
    auto grab = [&](const void* object) {
        const LabelExtent& text = view.Caches().Labels().Of(object);
        c.grabPart = hover.onLabel;
        // The offset is the label's corner measured from the snapped press: a label at t = 120
        // with mt = 100 gives 20.
        c.grabOffset = {text.t - mt, text.depth - my};
    };
    switch (hover.kind) {
        case kHoverGraduation:
            // Stored in whole display units: with Unit() of 10, d.t = 247 gives 25, and HoverBox
            // multiplies it back.
            c.graduationTime = RoundHalf(d.t / m_ctx.Unit());
            c.ruler = hover.ruler;
            c.graduation = hover.graduation;
            cursor = kCursorSizeWE;
            break;
        case kHoverAnnotation:
            // In the move mode the annotation taken earlier stays, since Reset leaves it.
            if (mode != ToolMoveAnnotation) c.annotation = hover.annotation;
            break;
        case kHoverTimeBreak:
            c.breakTime = hover.time;
            cursor = kCursorSizeWE;
            break;
        case kHoverSampleEvent:
            c.sample = hover.sampleEvent;
            grab(c.sample);
            cursor = kCursorMove;
            break;
        case kHoverDrawing:
            c.drawing = hover.drawing;
            c.handle = hover.handle;
            grab(c.drawing);
            cursor = kCursorMove;
            break;
        case kHoverFlagEvent:
            c.flag = hover.flagEvent;
            c.flagY = my;
            grab(c.flag);
            // On the label it shows the move cursor, elsewhere the vertical size cursor; flagY is
            // the rounded depth of the press.
            cursor = c.grabPart ? kCursorMove : kCursorSizeNS;
            break;
        case kHoverRelationship:
            c.relationship = hover.relationship;
            c.relationshipY = my;
            grab(c.relationship);
            cursor = c.grabPart ? kCursorMove : kCursorSizeNS;
            break;
        case kHoverEdge: {
            Waveform* w = hover.Wave();
            // The row's first transition has no record before it (its place is fixed) and
            // the trailing one has no record after it, which counts as unlocked.
            if (w && hover.edge && w->kind != kKindClock && !w->locked && !w->hidden && !(hover.next && hover.next->locked)) {
                // With a marked waveform set, the edge's own time is snapped; otherwise the
                // snapped mouse time is used. record is the index just before the transition. An
                // edge that fails the test leaves the cursor as it was.
                c.edgeTime = m_ctx.content.m_diagramSettings.markedWaveform[0] ? m_ctx.SnapTime(hover.time) : mt;
                c.wave = w;
                c.record = hover.index - 1;
                cursor = kCursorSizeWE;
            }
            break;
        }
        default: break;
    }
    return cursor;
}

bool HoverTracker::Counted() {
    // At -1 nothing is drawn and no level is added; otherwise a nested hover adds one.
    if (m_level == -1) return false;
    ++m_level;
    return true;
}

void HoverTracker::Show(const std::vector<FeedbackShape>& shapes) {
    m_shapes = shapes;
    m_ctx.ToggleShapes(shapes);
    // The outermost Show takes the level from -1 to 0.
    ++m_level;
}

bool HoverTracker::Off() {
    // Inner levels only count down: Show, Counted, Off, Off gives levels 0, 1, 0, and then the
    // shapes are toggled off and the level becomes -1; at -1 it stays there and returns false.
    if (m_level != 0) {
        if (m_level > 0) --m_level;
        return false;
    }
    m_ctx.ToggleShapes(m_shapes);
    m_shapes.clear();
    --m_level;
    return true;
}

void HoverTracker::Enter() {
    // Shapes still drawn are toggled off before the count starts again at -1.
    if (m_level >= 0) m_ctx.ToggleShapes(m_shapes);
    m_level = -1;
    m_shapes.clear();
}

void HoverTracker::Forget() {
    // No toggle here: the repaint already dropped the shapes, and toggling would draw them back.
    m_shapes.clear();
    m_level = -1;
}

void HoverTracker::ForgetHit() {
    m_ctx.hover = m_refOf = HitResult{};
    m_hoverRef = ObjectRef{};
    candidates.Reset();
    // Reset keeps the annotation, so it is cleared separately; hoverX = -1 also makes
    // HoverTips::OnTimer show no tip.
    candidates.annotation = nullptr;
    m_ctx.hoverX = m_ctx.hoverY = -1;
}

bool HoverTracker::StillThere() const {
    // Having no reference (nothing was hit) counts as still there.
    if (m_hoverRef.IsNone()) return true;
    const HitResult& hover = m_ctx.hover;
    const ObjectLists lists = m_ctx.view.Selection().SelectableLists();
    switch (hover.kind) {
        case kHoverEdge:
        case kHoverState:
        // Rows are compared through the row the reference finds; a time break only needs its
        // reference to resolve.
        case kHoverName: return ResolveRow(m_hoverRef, lists.rows) == hover.row;
        case kHoverGraduation: return ResolveRow(m_hoverRef, lists.rows) == hover.ruler;
        case kHoverTimeBreak: return Resolve(m_hoverRef, lists) != nullptr;
        default: return Resolve(m_hoverRef, lists) == hover.Object();
    }
}

bool HoverTracker::HoverBox(double& t0, double& t1, double& d0, double& d1) const {
    const HitResult& h = m_ctx.hover;
    const CTimingView& view = m_ctx.view;
    t0 = t1 = d0 = d1 = 0;
    auto label = [&](double time, double width, double depth, double height) {
        t0 = time, t1 = time + width, d0 = depth - height, d1 = depth;
    };
    const int half = view.Transform().Settings().Height / 2;
    switch (h.kind) {
        case kHoverEdge:
        case kHoverState: {
            const Waveform* w = h.Wave();
            if (!w) return false;
            const DiagramSource& doc = view.Transform().Doc();
            // Half the row's slope time widens an edge's frame on both sides of its transition
            // span; a state's frame runs from its time over its duration, which is 0 without an
            // edge.
            const double s = view.Transform().GetSlopeTime(nullptr, w) / 2;
            if (h.kind == kHoverEdge) {
                // The frame covers the band as it is drawn.
                const TransitionSpan span = SpanOfTransition(doc, w, h.edge ? h.edge->state : w->initialState, h.next);
                t0 = h.time - span.early - s, t1 = h.time + span.late + s;
            } else {
                t0 = h.time, t1 = h.time + (h.edge ? h.edge->duration : 0.0);
            }
            d0 = -h.rowY - 500, d1 = -h.rowY + 100;
            break;
        }
        case kHoverRelationship: {
            const Relationship* r = h.relationship;
            const LabelExtent& painted = view.Caches().Labels().Of(r);
            // A relationship's label uses extentHeight; its arrow runs over the absolute span from
            // the painted start, from the label's height before its depth to 50 past it.
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.extentHeight);
            else {
                const PaintedPlace& arrow = view.Caches().Places().Of(r);
                t0 = arrow.t, t1 = arrow.t + std::fabs(arrow.span), d0 = arrow.depth - painted.height, d1 = arrow.depth + 50;
            }
            break;
        }
        case kHoverSampleEvent: SampleEventBox(view, h.sampleEvent, h.onLabel != 0, t0, t1, d0, d1); break;
        case kHoverFlagEvent: {
            const FlagEvent* f = h.flagEvent;
            const LabelExtent& painted = view.Caches().Labels().Of(f);
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.height);
            else {
                // The flag's start offset counts only when it is above 1.0. Its frame is 100
                // logical units on each side, half a row deep, and ends 100 short of its painted
                // depth.
                const double ft = f->time + (f->startOffset > 1.0 ? f->startOffset : 0.0);
                const double g = view.Transform().XDistanceToTime(100);
                const double top = view.Caches().Places().Of(f).depth;
                t0 = ft - g, t1 = ft + g, d0 = top - 100 - half, d1 = top - 100;
            }
            break;
        }
        case kHoverDrawing: {
            const Drawing* d = h.drawing;
            const LabelExtent& painted = view.Caches().Labels().Of(d);
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.height);
            else t0 = std::min(d->x1, d->x2), t1 = std::max(d->x1, d->x2), d0 = std::min(d->y1, d->y2), d1 = std::max(d->y1, d->y2);
            break;
        }
        case kHoverAnnotation: {
            const Annotation* a = h.annotation;
            const DiagPoint box = view.Caches().AnnotationBox(a);
            t0 = a->x, t1 = a->x + box.t, d0 = a->y, d1 = a->y + box.depth;
            break;
        }
        case kHoverTimeBreak: {
            const double g = view.Transform().XDistanceToTime(150);
            t0 = h.time - g, t1 = h.time + g, d0 = -h.rowY - 500, d1 = -h.rowY + 100;
            break;
        }
        case kHoverGraduation: {
            const double g = view.Transform().XDistanceToTime(100);
            // graduationTime is in whole units from TakeCandidates: 25 with Unit() of 10 frames
            // time 250, 100 logical units on each side, across the ruler's painted span.
            const double gt = candidates.graduationTime * m_ctx.Unit();
            const auto [top, bottom] = view.Caches().RulerSpan(h.ruler);
            t0 = gt - g, t1 = gt + g, d0 = top, d1 = bottom;
            break;
        }
        default: return false;
    }
    return true;
}

void HoverTracker::HoverBoxShapes(std::vector<FeedbackShape>& out) const {
    const ToolMode mode = m_ctx.mode;
    // A state gets no frame in the tools that start a relationship or a sample event.
    if (m_ctx.hover.kind == kHoverState && (mode == ToolRelationStart || mode == ToolRelationEnd || mode == ToolSampleEventStart))
        return;
    double t0, t1, d0, d1;
    if (!HoverBox(t0, t1, d0, d1)) return;
    FeedbackShape s;
    s.kind = FeedbackKind::Frame;
    s.a = m_ctx.PaneLogical({t0, d0});
    s.b = m_ctx.PaneLogical({t1, d1});
    s.colour = kHoverGrey;
    out.push_back(s);
}

void HoverTracker::TimeCursorShapes(std::vector<FeedbackShape>& out) const {
    const LogicalPoint& l = m_ctx.hoverLogical;
    const CTimingView& view = m_ctx.view;
    if (!view.m_showTimeCursor || m_ctx.OverNames(l)) return;
    const SettingsRecord& set = view.Transform().Settings();
    const LRect r = view.Transform().GetVisibleLogicalRect(nullptr);
    const int x = RoundHalf(l.x);
    FeedbackShape top;
    top.kind = FeedbackKind::Line;
    top.a = {x, r.top};
    // The line is split 750 units down from the view's top, the same depth ScaleBandCursor uses;
    // the upper part takes the name zone colour.
    top.b = {x, r.top - 750};
    top.colour = set.SignalNameZoneColor;
    out.push_back(top);
    FeedbackShape below = top;
    below.a = {x, r.top - 750};
    below.b = {x, r.bottom};
    below.colour = set.CursorColor;
    out.push_back(below);
    const DiagPoint d = m_ctx.ToDiagram(l);
    // With the Pointer the edge under the mouse is what a click or What's This names, and its
    // time reads as the strip reads it; a tool that places something at the mouse keeps the
    // mouse's own time, in whole units.
    const bool onEdge = m_ctx.mode == ToolPointer && m_ctx.hover.kind == kHoverEdge && m_ctx.hover.Wave();
    const std::string text = onEdge ? ReadOutText(view.Transform(), ReadOutTime(view.Transform(), m_ctx.hover, d.t))
                                    : FormatInt(std::max(0LL, ReadOutUnits(view.Transform(), d.t)));
    const TextExtent e = m_ctx.host.MeasureText(text, GetZoomedFont(set.RulerFont, 1.0));
    FeedbackShape box;
    box.kind = FeedbackKind::LabelBox;
    // Right of the line; where that would run past the window's right edge, left of it.
    const int width = e.cx + 150;
    int left = x + 400;
    // With x = 5000, width 1150 and r.right = 6000, the box would end at 6550, past the edge, so
    // left becomes 3450; the clamp then keeps it inside the visible rect.
    if (left + width > r.right) left = x - 400 - width;
    left = std::max(r.left, std::min(left, r.right - width));
    box.a = {left, r.top - 500};
    box.b = {left + width, box.a.y - (e.cy + 150)};
    box.fill = set.SignalNameZoneColor;
    box.colour = Rgb(0, 0, 0);
    box.text = text;
    out.push_back(box);
}

}  // namespace view
