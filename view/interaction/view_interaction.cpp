// Hover tracking: what lies under the mouse, what a press would drag, the cursor, the hover
// frame, the time cursor and the tip; entering and leaving the view; aborting a tool step.
#include "view/interaction/view_interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "platform/trace.h"
#include "view/commands/context_commands.h"
#include "view/commands/edit_commands.h"
#include "view/timing_view.h"

namespace view {
namespace {
bool g_focusTrace = false;
constexpr Colour kHoverGrey = Rgb(127, 127, 127);
constexpr Colour kMarkColour = Rgb(55, 255, 255);
constexpr Colour kDropGrey = Rgb(200, 200, 200);
constexpr int kTimeScaleHeight = 1400;

LPoint P(double x, double y) { return {RoundHalf(x), RoundHalf(y)}; }
}  // namespace

bool FocusTraceOn() { return g_focusTrace; }

ViewInteraction::ViewInteraction(CTimingView& view, CTimingDoc& doc, ViewHost& host)
    : m_view(view), m_doc(doc), m_content(ContentOf(doc)), m_edits(EditsOf(doc)), m_host(host),
      m_edit(std::make_unique<EditCommands>(view, doc, *this)),
      m_context(std::make_unique<ContextCommands>(view, doc)) {}

ViewInteraction::~ViewInteraction() {
    // An annotation left in the text editor of a closing view is drawn again in the others.
    if (Annotation* a = EditedAnnotation()) a->editor = nullptr;
}

// ---- coordinates ----

double ViewInteraction::Unit() const { return m_view.UnitFactor(); }
bool ViewInteraction::SecondColumn() const { return (m_view.GetPanePosition(nullptr) & 1) != 0; }
int ViewInteraction::NameWidth() const { return m_view.Doc().NameColumnWidth(); }

double ViewInteraction::SnapTime(double t) const {
    const double f = Unit();
    return RoundHalf(t / f) * f;
}

ViewInteraction::Logical ViewInteraction::ClientToLogical(int x, int y) const {
    const double k = m_view.ScreenDpi() / 2540.0;
    return {(x + m_view.GetHScrollPos()) / k, -(y + m_view.GetVScrollPos()) / k};
}

DiagPoint ViewInteraction::ToDiagram(Logical l) const {
    const double x = l.x + (SecondColumn() ? NameWidth() : 0);
    return m_view.LogicalToDiagram({x, l.y});
}

double ViewInteraction::ColumnX(Logical l) const {
    const double k = m_view.ScreenDpi() / 2540.0;
    return l.x - m_view.GetHScrollPos() / k + (SecondColumn() ? NameWidth() : 0);
}

DevPoint ViewInteraction::ToClient(double t, double depth) const {
    const DPoint2 l = m_view.ToLogical({t, depth});
    const double k = m_view.ScreenDpi() / 2540.0;
    const double x = l.x - (SecondColumn() ? NameWidth() : 0);
    return {RoundHalf(x * k) - m_view.GetHScrollPos(), RoundHalf(-l.y * k) - m_view.GetVScrollPos()};
}

int ViewInteraction::ScaleHeightBelowTop(int y) const { return m_view.PixelsToLogical(y); }

LPoint ViewInteraction::PaneLogical(DiagPoint p) const {
    const DPoint2 l = m_view.ToLogical(p);
    return P(l.x - (SecondColumn() ? NameWidth() : 0), l.y);
}

// ---- small helpers ----

void ViewInteraction::SetCursorIfChanged(int cursor) {
    if (cursor == m_cursor) return;
    m_cursor = cursor;
    m_host.SetCursor(cursor);
}

void ViewInteraction::ShowRefusal(const char* reason, const void* row) {
    m_refusal = reason;
    m_refusalRow = row;
    ShowStatus(reason);
}

void ViewInteraction::ShowStatus(const char* text) {
    if (m_status == text) return;
    m_status = text;
    m_host.SetStatusText(m_status);
}

void ViewInteraction::ToggleShapes(const std::vector<FeedbackShape>& shapes) {
    for (const FeedbackShape& s : shapes) m_feedback.Toggle(s);
    if (!shapes.empty()) m_host.RepaintFeedback();
}

void ViewInteraction::ResetCandidates() {
    m_hoverEdgeTime = -1.0;
    m_candidateWave = nullptr;
    m_candidateEdge = nullptr;
    m_hoverBreakTime = -1.0;
    m_hoverGraduationTime = -1.0;
    m_hoverRuler = nullptr;
    m_hoverGraduation = -1;
    m_hoverRelationship = nullptr;
    m_hoverRelY = -1;
    m_hoverSample = nullptr;
    m_hoverDrawing = nullptr;
    m_hoverHandle = 0;
    m_hoverFlag = nullptr;
    m_hoverFlagY = -1;
    m_grabPart = 0;
}

void ViewInteraction::SampleEventBox(const SampleEvent* e, bool label, double& t0, double& t1, double& d0, double& d1) const {
    const LabelExtent& painted = m_view.PaintedLabel(e);
    if (label) {
        t0 = painted.t, t1 = painted.t + painted.width, d0 = painted.depth - painted.height, d1 = painted.depth;
        return;
    }
    const int half = m_view.Settings().Height / 2;
    const double g = m_view.XDistanceToTime(m_view.GetScaledGap());
    const double lane = m_view.PaintedPlaceOf(e).depth;
    t0 = e->time - g, t1 = e->time + g, d0 = lane - half, d1 = lane + half;
}

double ViewInteraction::SampleEventDropDepth(double releaseDepth) const {
    // Pressed on the stem or the window below the marker, the marker keeps its height above the
    // press; pressed on the marker, it goes where the release is.
    const double lane = m_hoverSample ? m_view.PaintedPlaceOf(m_hoverSample).depth : m_press.depth;
    const bool onMarker = std::fabs(m_press.depth - lane) <= m_view.Settings().Height / 2;
    return onMarker ? releaseDepth : releaseDepth + lane - m_press.depth;
}

// The hover box of what the hit test found (times and depths); false when nothing is framed.
bool ViewInteraction::HoverBox(double& t0, double& t1, double& d0, double& d1) const {
    const HitResult& h = m_hover;
    t0 = t1 = d0 = d1 = 0;
    auto label = [&](double time, double width, double depth, double height) {
        t0 = time, t1 = time + width, d0 = depth - height, d1 = depth;
    };
    const int half = m_view.Settings().Height / 2;
    switch (h.kind) {
        case kHoverEdge:
        case kHoverState: {
            const Waveform* w = h.Wave();
            if (!w) return false;
            const DiagramSource& doc = m_view.Doc();
            const double s = m_view.GetSlopeTime(nullptr, w) / 2;
            if (h.kind == kHoverEdge) {
                const int k = doc.TransitionKind(w, h.edge, h.next);
                const double early = h.next ? doc.EdgeUncertainty(w, h.next, k == 2 ? 0 : 2) : 0.0;
                const double late = h.next ? doc.EdgeUncertainty(w, h.next, k == 2 ? 1 : 3) : 0.0;
                t0 = h.time - early - s, t1 = h.time + late + s;
            } else {
                t0 = h.time, t1 = h.time + (h.edge ? h.edge->duration : 0.0);
            }
            d0 = -h.rowY - 500, d1 = -h.rowY + 100;
            break;
        }
        case kHoverRelationship: {
            const Relationship* r = h.relationship;
            const LabelExtent& painted = m_view.PaintedLabel(r);
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.extentHeight);
            else {
                const PaintedPlace& arrow = m_view.PaintedPlaceOf(r);
                t0 = arrow.t, t1 = arrow.t + std::fabs(arrow.span), d0 = arrow.depth - painted.height, d1 = arrow.depth + 50;
            }
            break;
        }
        case kHoverSampleEvent: SampleEventBox(h.sampleEvent, h.onLabel != 0, t0, t1, d0, d1); break;
        case kHoverFlagEvent: {
            const FlagEvent* f = h.flagEvent;
            const LabelExtent& painted = m_view.PaintedLabel(f);
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.height);
            else {
                const double ft = f->time + (f->startOffset > 1.0 ? f->startOffset : 0.0);
                const double g = m_view.XDistanceToTime(100);
                const double top = m_view.PaintedPlaceOf(f).depth;
                t0 = ft - g, t1 = ft + g, d0 = top - 100 - half, d1 = top - 100;
            }
            break;
        }
        case kHoverDrawing: {
            const Drawing* d = h.drawing;
            const LabelExtent& painted = m_view.PaintedLabel(d);
            if (h.onLabel) label(painted.t, painted.width, painted.depth, painted.height);
            else t0 = std::min(d->x1, d->x2), t1 = std::max(d->x1, d->x2), d0 = std::min(d->y1, d->y2), d1 = std::max(d->y1, d->y2);
            break;
        }
        case kHoverAnnotation: {
            const Annotation* a = h.annotation;
            const DiagPoint box = m_view.AnnotationBox(a);
            t0 = a->x, t1 = a->x + box.t, d0 = a->y, d1 = a->y + box.depth;
            break;
        }
        case kHoverTimeBreak: {
            const double g = m_view.XDistanceToTime(150);
            t0 = h.time - g, t1 = h.time + g, d0 = -h.rowY - 500, d1 = -h.rowY + 100;
            break;
        }
        case kHoverGraduation: {
            const double g = m_view.XDistanceToTime(100);
            const double gt = m_hoverGraduationTime * Unit();
            const auto [top, bottom] = m_view.RulerSpan(h.ruler);
            t0 = gt - g, t1 = gt + g, d0 = top, d1 = bottom;
            break;
        }
        default: return false;
    }
    return true;
}

void ViewInteraction::HoverBoxShapes(std::vector<FeedbackShape>& out) const {
    if (m_hover.kind == kHoverState &&
        (m_mode == ToolRelationStart || m_mode == ToolRelationEnd || m_mode == ToolSampleEventStart))
        return;
    double t0, t1, d0, d1;
    if (!HoverBox(t0, t1, d0, d1)) return;
    FeedbackShape s;
    s.kind = FeedbackKind::Frame;
    s.a = PaneLogical({t0, d0});
    s.b = PaneLogical({t1, d1});
    s.colour = kHoverGrey;
    out.push_back(s);
}

void ViewInteraction::TimeCursorShapes(std::vector<FeedbackShape>& out) const {
    const Logical& l = m_hoverLogical;
    if (!m_view.m_showTimeCursor || (!SecondColumn() && ColumnX(l) <= NameWidth())) return;
    const SettingsRecord& set = m_view.Settings();
    const LRect r = m_view.GetVisibleLogicalRect(nullptr);
    const int x = RoundHalf(l.x);
    FeedbackShape top;
    top.kind = FeedbackKind::Line;
    top.a = {x, r.top};
    top.b = {x, r.top - 750};
    top.colour = set.SignalNameZoneColor;
    out.push_back(top);
    FeedbackShape below = top;
    below.a = {x, r.top - 750};
    below.b = {x, r.bottom};
    below.colour = set.CursorColor;
    out.push_back(below);
    const DiagPoint d = ToDiagram(l);
    char text[32];
    std::snprintf(text, sizeof text, "%d", std::max(0, RoundHalf(d.t / Unit())));
    const TextExtent e = m_host.MeasureText(text, GetZoomedFont(set.RulerFont, 1.0));
    FeedbackShape box;
    box.kind = FeedbackKind::LabelBox;
    box.a = {x + 400, r.top - 500};
    box.b = {box.a.x + e.cx + 150, box.a.y - (e.cy + 150)};
    box.fill = set.SignalNameZoneColor;
    box.colour = Rgb(0, 0, 0);
    box.text = text;
    out.push_back(box);
}

FeedbackShape ViewInteraction::DropMarker(int boundaryY) const {
    FeedbackShape s;
    s.kind = FeedbackKind::Line;
    const int L = boundaryY - 150;
    s.a = {400, L};
    s.b = {NameWidth() - 500, L};
    s.colour = kDropGrey;
    return s;
}

void ViewInteraction::SetDropMarker(int boundaryY) {
    if (m_dropShown) m_feedback.Remove(m_dropShape);
    m_dropShown = boundaryY != 0;
    if (m_dropShown) {
        m_dropShape = DropMarker(boundaryY);
        m_feedback.Toggle(m_dropShape);
    }
    m_host.RepaintFeedback();
}

// ---- hover ----

bool ViewInteraction::HoverOn(int reason) {
    if (g_focusTrace) Trace("Mouse On %d (level=%d)\n", reason, m_hoverLevel);
    const Logical l = m_hoverLogical;
    const DiagPoint d = ToDiagram(l);
    const int W = NameWidth();
    const bool names = !SecondColumn();
    int cursor = CursorOfMode(m_mode, m_relationTool, m_drawingShape);
    const double column = ColumnX(l);
    m_onBorder = names && (m_mode == ToolResizeNameColumn || (column >= W - 100 && column <= W));
    if (m_onBorder) cursor = kCursorSizeWE;
    m_onRefCursor = m_onEndMarker = false;
    if (m_mode != ToolDragAnnotation && m_mode != ToolMoveAnnotation) m_hoverAnnotation = nullptr;
    const bool ownCursor = m_mode == ToolDragAnnotation || m_mode == ToolDragReferenceCursor || m_mode == ToolDragDiagramEnd ||
                           m_mode == ToolDragTimeBreak || m_mode == ToolDragEdge || m_mode == ToolEdgePressed ||
                           m_mode == ToolDragSampleEvent || m_mode == ToolDragFlag || m_mode == ToolDragRelationship ||
                           m_mode == ToolPanTimeScale;
    const int below = ScaleHeightBelowTop(m_hoverY);
    if (!ownCursor) {
        m_scaleAnchor = -1.0;
        const double lx = l.x + (names ? 0 : W);
        if (column > W && below >= 1 && below <= 750) {
            auto near = [&](double t) { return std::fabs(lx - m_view.ToLogical({t, 0}).x) <= 100; };
            m_onRefCursor = m_view.m_refCursorTime > 0 && near(m_view.m_refCursorTime);
            m_onEndMarker = near(m_view.Doc().EndTime());
            if (m_onRefCursor || m_onEndMarker) {
                cursor = kCursorSizeWE;
            } else {
                m_scaleAnchor = d.t;
                m_anchorScroll = m_view.GetHScrollPos();
                cursor = kCursorPan;
            }
        }
    }
    m_relationIndex.Refresh(m_view);
    m_hover = HitTest(m_view, {d.t, d.depth, column, m_hoverX != -1}, m_mode, &m_relationIndex);
    {
        // The reference is made again only when something else is hit (making one walks the rows).
        const HitResult& was = m_refOf;
        const bool same = was.kind == m_hover.kind && was.row == m_hover.row && was.index == m_hover.index &&
                          was.Object() == m_hover.Object() && was.ruler == m_hover.ruler &&
                          was.graduation == m_hover.graduation &&
                          (m_hover.kind != kHoverTimeBreak || was.time == m_hover.time);
        if (!same) {
            m_hoverRef = m_hover.kind != kHoverNone ? m_hover.Ref(m_view.Doc().Waveforms()) : ObjectRef{};
            m_refOf = m_hover;
        }
    }
    if (!m_refusal.empty() && m_hover.row == m_refusalRow) {
        ShowStatus(m_refusal.c_str());
    } else {
        m_refusal.clear();
        ShowStatus(m_hover.hint);
    }
    if (m_hover.kind == kHoverName && m_mode != ToolResizeNameColumn) {
        if (m_mode == ToolPointer) cursor = NameCursorOf(m_hover.row);
    } else if (m_mode == ToolPointer || m_mode == ToolMoveWaveform || m_mode == ToolMoveAnnotation) {
        ResetCandidates();
        const double mt = SnapTime(d.t);
        const int my = RoundHalf(d.depth);
        auto grab = [&](double textT, double textD) {
            m_grabPart = m_hover.onLabel;
            m_grabOffset = {textT - mt, textD - my};
        };
        switch (m_hover.kind) {
            case kHoverGraduation:
                m_hoverGraduationTime = RoundHalf(d.t / Unit());
                m_hoverRuler = m_hover.ruler;
                m_hoverGraduation = m_hover.graduation;
                cursor = kCursorSizeWE;
                break;
            case kHoverAnnotation:
                if (m_mode != ToolMoveAnnotation) m_hoverAnnotation = m_hover.annotation;
                break;
            case kHoverTimeBreak:
                m_hoverBreakTime = m_hover.time;
                cursor = kCursorSizeWE;
                break;
            case kHoverSampleEvent:
                m_hoverSample = m_hover.sampleEvent;
                m_hoverSampleAt = {mt, static_cast<double>(my)};
                grab(m_view.PaintedLabel(m_hoverSample).t, m_view.PaintedLabel(m_hoverSample).depth);
                cursor = kCursorMove;
                break;
            case kHoverDrawing:
                m_hoverDrawing = m_hover.drawing;
                m_hoverHandle = m_hover.handle;
                grab(m_view.PaintedLabel(m_hoverDrawing).t, m_view.PaintedLabel(m_hoverDrawing).depth);
                cursor = kCursorMove;
                break;
            case kHoverFlagEvent:
                m_hoverFlag = m_hover.flagEvent;
                m_hoverFlagY = my;
                grab(m_view.PaintedLabel(m_hoverFlag).t, m_view.PaintedLabel(m_hoverFlag).depth);
                cursor = m_grabPart ? kCursorMove : kCursorSizeNS;
                break;
            case kHoverRelationship:
                m_hoverRelationship = m_hover.relationship;
                m_hoverRelY = my;
                grab(m_view.PaintedLabel(m_hoverRelationship).t, m_view.PaintedLabel(m_hoverRelationship).depth);
                cursor = m_grabPart ? kCursorMove : kCursorSizeNS;
                break;
            case kHoverEdge: {
                Waveform* w = m_hover.Wave();
                // The row's first transition has no record before it (its place is fixed) and
                // the trailing one has no record after it, which counts as unlocked.
                if (w && m_hover.edge && w->kind != kKindClock && !w->locked && !w->hidden &&
                    !(m_hover.next && m_hover.next->locked)) {
                    m_hoverEdgeTime = m_content.m_diagramSettings.markedWaveform[0] ? SnapTime(m_hover.time) : mt;
                    m_candidateWave = w;
                    m_candidateEdge = m_hover.edge;
                    m_candidateIndex = m_hover.index - 1;
                    cursor = kCursorSizeWE;
                }
                break;
            }
            default: break;
        }
    }
    if (m_rowDragFrom != 0) {
        int target = 0;
        if (m_hover.kind == kHoverName || m_hover.kind == kHoverBelowRows) {
            int rowY = 0;
            RowAtLogicalY(m_view, RoundHalf(l.y), &rowY);
            target = rowY;
        } else if (m_hover.kind == kHoverAboveRows) {
            target = kDiagramTopY + 500;
        }
        if (target != 0 && target != m_rowDragFrom) {
            m_dropTarget = target;
            SetDropMarker(target);
            SetCursorIfChanged(kCursorSizeNS);
            return false;
        }
    }
    SetCursorIfChanged(cursor);
    if (m_hoverLevel != -1) {
        ++m_hoverLevel;
        return true;
    }
    std::vector<FeedbackShape> shapes;
    if ((m_mode == ToolDragAnnotation || m_mode == ToolMoveAnnotation) && m_hoverAnnotation && m_tracking) {
        Annotation* a = m_hoverAnnotation;
        const double nt = std::max(0.0, SnapTime(d.t) - m_pressAnnotation.t * Unit() + a->x);
        const double nd = std::max<double>(kTimeScaleHeight, RoundHalf(d.depth) - m_pressAnnotation.depth + a->y);
        ShowAnnotationOutline(a, {nt, nd});
    } else if (m_mode == ToolDragSampleEvent && m_hoverSample && m_tracking) {
        // The frame of the dragged marker (or label) where the release would put it.
        double t0, t1, d0, d1;
        SampleEventBox(m_hoverSample, m_grabPart != 0, t0, t1, d0, d1);
        const double mt = SnapTime(d.t), md = RoundHalf(d.depth);
        const double dt = m_grabPart ? mt - m_press.t : mt - m_hoverSample->time;
        const double dd = m_grabPart ? md - m_press.depth : SampleEventDropDepth(md) - m_view.PaintedPlaceOf(m_hoverSample).depth;
        FeedbackShape frame;
        frame.kind = FeedbackKind::Frame;
        frame.a = PaneLogical({t0 + dt, d0 + dd});
        frame.b = PaneLogical({t1 + dt, d1 + dd});
        frame.colour = kHoverGrey;
        shapes.push_back(frame);
    } else if (!SuppressesHoverFrame(m_mode)) {
        HoverBoxShapes(shapes);
    }
    TimeCursorShapes(shapes);
    m_hoverShapes = shapes;
    ToggleShapes(shapes);
    ++m_hoverLevel;
    return true;
}

void ViewInteraction::ShowAnnotationOutline(const Annotation* a, DiagPoint at) {
    m_annotationAt = at;
    m_outline = {};
    m_outline.kind = FeedbackKind::Frame;
    m_outline.a = PaneLogical(at);
    const DiagPoint box = m_view.AnnotationBox(a);
    m_outline.b = PaneLogical({at.t + box.t, at.depth + box.depth});
    m_outline.colour = kHoverGrey;
    m_feedback.Toggle(m_outline);
    m_outlineShown = true;
    m_host.RepaintFeedback();
}

void ViewInteraction::HoverOff(int reason) {
    if (g_focusTrace) Trace("Mouse Off %d (level=%d)\n", reason, m_hoverLevel);
    if (m_dropShown && (m_hover.kind == kHoverName || m_hover.kind == kHoverAboveRows || m_hover.kind == kHoverBelowRows)) {
        SetDropMarker(0);
        return;
    }
    if (m_hoverLevel != 0) {
        if (m_hoverLevel > 0) --m_hoverLevel;
        return;
    }
    ToggleShapes(m_hoverShapes);
    m_hoverShapes.clear();
    if (m_outlineShown) {
        m_feedback.Remove(m_outline);
        m_outlineShown = false;
        m_host.RepaintFeedback();
    }
    --m_hoverLevel;
}

void ViewInteraction::OnMouseEnter(int x, int y, MouseFlags flags) {
    if (g_focusTrace) Trace("MouseEnter\n");
    SetCursorIfChanged(kCursorArrow);
    m_hoverX = x, m_hoverY = y;
    m_autoPanDirection = 0;
    // Whatever the last hover left on the screen goes before the count starts afresh.
    if (m_hoverLevel >= 0) ToggleShapes(m_hoverShapes);
    m_hoverLevel = -1;
    m_hoverShapes.clear();
    HoverOn(4);
    if (!flags.left) LostDragCheck(flags);
}

void ViewInteraction::LostDragCheck(MouseFlags) {
    const bool rowDrag = m_rowDragFrom != 0 && m_mode != ToolMoveWaveform;
    const bool lost = m_mode == ToolDragReferenceCursor || m_mode == ToolDragDiagramEnd || m_mode == ToolDragTimeBreak ||
                      m_mode == ToolPanTimeScale || m_mode == ToolDragEdge || m_mode == ToolDragAnnotation ||
                      m_mode == ToolDragRelationship;
    if (rowDrag || lost) AbortToolStep();
}

void ViewInteraction::OnMouseLeave() {
    // The tip goes with the mouse (to another tab, too), and none comes up once it is gone.
    m_host.KillTimer(kHoverTipTimer);
    if (m_tipShown) {
        m_feedback.Remove(m_tipShape);
        m_tipShown = false;
        m_host.RepaintFeedback();
    }
    HoverOff(3);
    m_hoverX = m_hoverY = -1;
    m_tracking = false;
    if (m_mode == ToolResizeNameColumn) m_mode = ToolPointer;
    AutoPan(0);
}

void ViewInteraction::OnFullRepaint() {
    m_feedback.Clear();
    m_hoverShapes.clear();
    m_hoverLevel = -1;
    m_outlineShown = m_bandShown = m_dropShown = m_tipShown = m_stripShown = false;
    m_selectionShown = false;
    m_selectionShapes.clear();
    if (m_growFirstSet) m_feedback.Toggle(m_growShape);
    DrawSelectionMarks();
}

bool ViewInteraction::HoverStillThere() const {
    if (m_hoverRef.IsNone()) return true;
    const ObjectLists lists = m_view.SelectableLists();
    switch (m_hover.kind) {
        case kHoverEdge:
        case kHoverState:
        case kHoverName: return ResolveRow(m_hoverRef, lists.rows) == m_hover.row;
        case kHoverGraduation: return ResolveRow(m_hoverRef, lists.rows) == m_hover.ruler;
        case kHoverTimeBreak: return Resolve(m_hoverRef, lists) != nullptr;
        default: return Resolve(m_hoverRef, lists) == m_hover.Object();
    }
}

void ViewInteraction::OnDocumentChanged() {
    if (m_edgeDrag.Active()) return;  // its own changes; the release records them
    m_hover = m_refOf = HitResult{};
    m_hoverRef = ObjectRef{};
    ResetCandidates();
    m_hoverAnnotation = nullptr;
    m_hoverX = m_hoverY = -1;
    OnFullRepaint();
}

void ViewInteraction::AbortToolStep() {
    if (m_mode == ToolGrowRegion && m_growFirstSet) {
        m_feedback.Remove(m_growShape);
        m_growFirstSet = false;
    }
    if (m_mode == ToolRelationEnd || m_mode == ToolSampleEventEnd || m_mode == ToolFlagEventEnd || m_mode == ToolDrawingEnd)
        EraseRubberBand();
    if (m_edgeDrag.Active()) {
        // The live changes go: the model is exactly as it was at the press.
        m_edgeDrag.Restore();
        for (Waveform* w : m_edgeDrag.ChangedRows()) m_view.RowTimesChanged(w);
        m_host.RepaintAll();
    }
    switch (m_mode) {
        case ToolDrawingEnd: m_mode = ToolDrawingStart; break;
        case ToolRelationEnd: m_mode = ToolRelationStart; break;
        case ToolSampleEventEnd: m_mode = ToolSampleEventStart; break;
        case ToolFlagEventEnd: m_mode = ToolFlagEventStart; break;
        default: m_mode = ToolPointer; break;
    }
    m_view.m_toolMode = m_mode;
    m_refusal.clear();
    if (m_outlineShown) {
        m_feedback.Remove(m_outline);
        m_outlineShown = false;
    }
    if (m_dropShown) SetDropMarker(0);
    m_rowDragFrom = m_dropTarget = 0;
    m_view.ClearSelection();
    ClearSelectionMarks();
    m_context->Clear();
    m_braceFlag = false;
    m_buttonDown = false;
    m_hoverEdgeTime = -1.0;
    CancelTextEdit();
    SetCursorIfChanged(kCursorArrow);
    m_host.RepaintFeedback();
}

bool ViewInteraction::TakeToolFrom(ViewInteraction& other, bool midStep) {
    const bool grow = other.m_mode == ToolGrowRegion;
    if (&other == this || (!grow && other.ActiveToolCommand() == 0)) return false;
    if (grow && other.m_growFirstSet && !midStep) return false;  // its rectangle is being drawn there
    ToolMode mode = other.m_mode;
    switch (mode) {
        case ToolRelationEnd: mode = ToolRelationStart; break;
        case ToolSampleEventEnd: mode = ToolSampleEventStart; break;
        case ToolFlagEventEnd: mode = ToolFlagEventStart; break;
        case ToolDrawingEnd: mode = ToolDrawingStart; break;
        default: break;
    }
    if (mode != other.m_mode && !midStep) return false;
    const RelationTool relation = other.m_relationTool;
    const int shape = other.m_drawingShape;
    // Back to the pointer there: one step back for a two-click tool, then out of the tool.
    other.AbortToolStep();
    if (other.m_mode != ToolPointer) other.AbortToolStep();
    EnterTool(mode, relation, shape);
    return true;
}

void ViewInteraction::SetTool(ToolMode mode, RelationTool relation, int drawingShape) {
    if (mode == ToolGrowRegion && m_growFirstSet) {
        // Grow Region starts again from its first corner.
        m_feedback.Remove(m_growShape);
        m_growFirstSet = false;
    }
    m_refusal.clear();
    m_mode = mode;
    m_view.m_toolMode = mode;
    m_relationTool = relation;
    m_drawingShape = drawingShape;
    SetCursorIfChanged(CursorOfMode(mode, relation, drawingShape));
}

void ViewInteraction::OnKeyUp(ViewKey key) {
    switch (key) {
        case ViewKey::A: g_focusTrace = true; break;
        case ViewKey::Escape: AbortToolStep(); break;
        case ViewKey::Delete:
            // The key reaches the view whatever is selected: say why nothing goes.
            if (!m_edit->CanDelete() && !m_view.GetSelection().empty())
                ShowStatus("Nothing to delete: Delete removes selected rows, states and objects, not edges");
            else
                m_edit->DeleteSelectedItems();
            break;
        case ViewKey::Right:
        case ViewKey::Down: OnViewReach(Reach::Next); break;
        case ViewKey::Left:
        case ViewKey::Up: OnViewReach(Reach::Previous); break;
        case ViewKey::Home: OnViewReach(Reach::First); break;
        case ViewKey::End: OnViewReach(Reach::Last); break;
        default: break;
    }
}

void ViewInteraction::OnSetFocus() {
    if (g_focusTrace) Trace("SET FOCUS\n");
}

void ViewInteraction::OnTimer(int id) {
    if (id != kHoverTipTimer) return;
    m_host.KillTimer(kHoverTipTimer);
    if (m_hoverX < 0) return;
    std::string text;
    LogFont font;
    const SettingsRecord& set = m_view.Settings();
    if (m_hover.kind == kHoverName) {
        const Waveform* w = m_hover.Wave();
        if (w && w->kind == kKindClock && w->sourceClock[0]) {
            text = std::string("Derived from '") + w->sourceClock + "'";
            font = GetZoomedFont(SettingsDefaultFont("Arial", 11), 1.0);
        }
    } else if (m_hover.kind == kHoverState && m_hover.edge) {
        // What the window shows of the label; the document's text where the paint drew none.
        const FittedLabel* fitted = m_view.FittedLabelOf(m_hover.edge);
        const char* shown = fitted ? fitted->text.c_str() : m_hover.edge->ShownLabel();
        if (shown && shown[0]) {
            text = shown;
            font = GetZoomedFont(set.LabelFont, 1.0);
        }
    }
    if (text.empty()) return;
    const TextExtent e = m_host.MeasureText(text, font);
    if (m_tipShown) m_feedback.Remove(m_tipShape);
    m_tipShape = {};
    m_tipShape.kind = FeedbackKind::LabelBox;
    m_tipShape.a = P(m_hoverLogical.x + 400, m_hoverLogical.y + 400 + e.cy + 150);
    m_tipShape.b = {m_tipShape.a.x + e.cx + 150, m_tipShape.a.y - (e.cy + 150)};
    m_tipShape.fill = set.TextLimitWindowColor;
    m_tipShape.colour = Rgb(0, 0, 0);
    m_tipShape.text = text;
    m_feedback.Toggle(m_tipShape);
    m_tipShown = true;
    m_host.RepaintFeedback();
}

// ---- selection marks ----

std::vector<FeedbackShape> ViewInteraction::SelectionShapes() const {
    std::vector<FeedbackShape> out;
    for (const SelectionItem& it : m_view.GetSelection()) {
        FeedbackShape s;
        s.kind = FeedbackKind::Frame;
        s.a = PaneLogical({it.boxLeft, it.boxTop});
        s.b = PaneLogical({it.boxRight, it.boxBottom});
        s.colour = kMarkColour;
        s.width = 2;
        out.push_back(s);
    }
    return out;
}

void ViewInteraction::DrawSelectionMarks() {
    if (m_selectionShown) ClearSelectionMarks();
    m_selectionShapes = SelectionShapes();
    for (const FeedbackShape& s : m_selectionShapes) m_feedback.Toggle(s);
    m_selectionShown = !m_selectionShapes.empty();
    m_host.RepaintFeedback();
}

void ViewInteraction::ClearSelectionMarks() {
    for (const FeedbackShape& s : m_selectionShapes) m_feedback.Remove(s);
    m_selectionShapes.clear();
    m_selectionShown = false;
}

}  // namespace view
