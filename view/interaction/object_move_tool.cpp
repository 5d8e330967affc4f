/*
 * Runs the pointer's drags of relationships, flags, sample events and annotations. A relationship
 * or flag press first sets a "pressed" mode, which Move turns into a drag once the mouse depth
 * changes. DragShapes and ShowAnnotationOutline draw a grey frame where the release would put the
 * object. Release dispatches on the mode to a step that returns to the pointer, records one edit
 * and calls Finish. A false return hands the release back as a selection click. m_pressAnnotation,
 * m_annotationAt and the outline fields hold an annotation's state between press and release.
 */
#include "view/interaction/object_move_tool.h"

#include <algorithm>
#include <cmath>

#include "document/diagram_content.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/interaction/in_place_edit.h"
#include "view/interaction/label_move.h"

namespace view {
namespace {
constexpr Colour kHoverGrey = Rgb(127, 127, 127);
}  // namespace

bool ObjectMoveTool::PressSample() {
    if (!m_hover.candidates.sample) return false;
    m_ctx.mode = ToolDragSampleEvent, m_ctx.buttonDown = true;
    return true;
}

bool ObjectMoveTool::Press(DiagPoint d) {
    const PressCandidates& c = m_hover.candidates;
    // relationshipY and flagY use -1 for none. A relationship wins over a flag, and a flag over an
    // annotation.
    if (c.relationshipY != -1) {
        m_ctx.mode = ToolRelationshipPressed;
    } else if (c.flagY != -1) {
        m_ctx.mode = ToolFlagPressed;
    } else if (c.annotation) {
        // The press is kept in whole display units of time and whole depth: t 1240 with unit 100
        // gives 12.
        m_pressAnnotation = {static_cast<double>(RoundHalf(d.t / m_ctx.Unit())), static_cast<double>(RoundHalf(d.depth))};
        m_ctx.mode = ToolDragAnnotation, m_ctx.buttonDown = true;
    } else {
        return false;
    }
    return true;
}

void ObjectMoveTool::Move() {
    const PressCandidates& c = m_hover.candidates;
    const int pressedAt = m_ctx.mode == ToolRelationshipPressed ? c.relationshipY : c.flagY;
    // While the mouse stays at the pressed depth the mode stays "pressed", so a plain click never
    // becomes a drag.
    if (m_ctx.mouse.depth == pressedAt) return;
    m_ctx.mode = m_ctx.mode == ToolRelationshipPressed ? ToolDragRelationship : ToolDragFlag;
    m_ctx.buttonDown = true;
}

bool ObjectMoveTool::Release(MouseFlags flags) {
    const DiagPoint r = m_ctx.mouse;
    switch (m_ctx.mode) {
        case ToolDragRelationship: return ReleaseRelationship(r);
        case ToolDragFlag: return ReleaseFlag(r);
        case ToolDragSampleEvent: return ReleaseSample(r);
        // Every other mode goes to the annotation step, which returns false when there is no
        // annotation or no move.
        default: return ReleaseAnnotation(r, flags);
    }
}

bool ObjectMoveTool::ReleaseRelationship(DiagPoint r) {
    PressCandidates& c = m_hover.candidates;
    m_ctx.ToPointer();
    Relationship* rel = c.relationship;
    // Cleared before any early return, so a later press does not see this relationship.
    c.relationshipY = -1;
    if (!rel) return true;
    // With grabPart set only the label's text moves. Otherwise the relationship goes to the
    // rounded release depth, unless that depth is refused as a bit row.
    if (c.grabPart) {
        MoveLabel(m_ctx, c, rel, r, &EditOperations::MoveRelationshipText);
    } else if (!m_ctx.RefuseDropOnBitRow(r.depth)) {
        m_ctx.edits.MoveRelationship(rel, RoundHalf(r.depth));
    }
    m_ctx.Finish();
    return true;
}

bool ObjectMoveTool::ReleaseFlag(DiagPoint r) {
    PressCandidates& c = m_hover.candidates;
    m_ctx.ToPointer();
    FlagEvent* f = c.flag;
    c.flagY = -1;
    if (!f) return true;
    if (c.grabPart) {
        MoveLabel(m_ctx, c, f, r, &EditOperations::MoveFlagText);
    } else {
        // A flag cannot be dropped above the lower boundary of its own row.
        const DiagramContent& content = m_ctx.content;
        const SListNode* n = FindWaveformByName(f->triggerRow, content.m_waveforms);
        const int bottom = n ? -GetWaveformTop(n->item, content.m_waveforms, m_ctx.transform.HiddenShown(),
                                               m_ctx.transform.Settings().Height)
                             : 0;
        // bottom is the trigger row's top, negated, or 0 when no row has that name. Only a release
        // deeper than bottom moves the flag; otherwise it stays.
        if (r.depth > bottom) m_ctx.edits.MoveFlagEvent(f, RoundHalf(r.depth));
    }
    m_ctx.Finish();
    return true;
}

bool ObjectMoveTool::ReleaseSample(DiagPoint r) {
    const PressCandidates& c = m_hover.candidates;
    const double unit = m_ctx.Unit();
    m_ctx.ToPointer();
    SampleEvent* e = c.sample;
    if (!e) return true;
    // An unmoved body or label is a selection click.
    if (RoundHalf(r.t / unit) == RoundHalf(m_ctx.press.t / unit) && r.depth == m_ctx.press.depth) return false;
    if (c.grabPart) {
        MoveLabel(m_ctx, c, e, r, &EditOperations::MoveSampleEventText);
        m_ctx.Finish();
        return true;
    }
    // The body's drop depth goes through SampleEventDropDepth, so a press on the stem keeps the
    // marker's height above it.
    const double depth = SampleEventDropDepth(r.depth);
    if (!m_ctx.RefuseDropOnBitRow(depth)) ReplaceSampleEvent(m_ctx.doc, e, r.t, RoundHalf(depth));
    m_ctx.Finish();
    return true;
}

bool ObjectMoveTool::ReleaseAnnotation(DiagPoint r, MouseFlags flags) {
    Annotation* a = m_hover.candidates.annotation;
    // Time is compared in whole units, so a release within the press's unit at the same depth
    // counts as unmoved.
    const bool moved = RoundHalf(r.t / m_ctx.Unit()) != m_pressAnnotation.t || r.depth != m_pressAnnotation.depth;
    const bool dragged = m_ctx.mode == ToolDragAnnotation;
    m_ctx.ToPointer();
    EraseOutline(false);
    // An unmoved click on a dragged annotation may start editing its text; StartTextSoon decides
    // from the flags.
    if (a && !moved && dragged && m_edit.StartTextSoon(a, flags)) return true;
    if (!a || !moved) return false;
    m_ctx.marks.Clear();
    m_ctx.view.Selection().ClearSelection();
    // The annotation goes to m_annotationAt, the place the outline last showed, not to the raw
    // release point.
    m_ctx.edits.MoveAnnotation(a, m_annotationAt.t, m_annotationAt.depth);
    m_ctx.Finish();
    return true;
}

void ObjectMoveTool::StartMove(Annotation* a) {
    m_hover.candidates.annotation = a;
    // The move starts from the annotation's own corner, where it stays when clicked unmoved.
    m_pressAnnotation = {static_cast<double>(RoundHalf(a->x / m_ctx.Unit())), static_cast<double>(RoundHalf(a->y))};
    ShowAnnotationOutline(a, {a->x, a->y});
    // Unlike Press, this leaves buttonDown as it is.
    m_ctx.mode = ToolMoveAnnotation;
}

double ObjectMoveTool::SampleEventDropDepth(double releaseDepth) const {
    // Pressed on the stem or the window below the marker, the marker keeps its height above the
    // press; pressed on the marker, it goes where the release is.
    const SampleEvent* sample = m_hover.candidates.sample;
    const DiagPoint press = m_ctx.press;
    const double lane = sample ? m_ctx.view.Caches().Places().Of(sample).depth : press.depth;
    // A press within half a row height of the lane counts as on the marker. With lane -500 and
    // height 100, a press at -520 drops at the release depth, and a press at -600 drops at the
    // release depth + 100.
    const bool onMarker = std::fabs(press.depth - lane) <= m_ctx.transform.Settings().Height / 2;
    return onMarker ? releaseDepth : releaseDepth + lane - press.depth;
}

bool ObjectMoveTool::DragShapes(std::vector<FeedbackShape>& shapes) {
    const PressCandidates& c = m_hover.candidates;
    const ToolMode mode = m_ctx.mode;
    // Without hover tracking there is no mouse point to follow.
    if (!m_hover.tracking) return false;
    const DiagPoint d = m_ctx.ToDiagram(m_ctx.hoverLogical);
    if ((mode == ToolDragAnnotation || mode == ToolMoveAnnotation) && c.annotation) {
        Annotation* a = c.annotation;
        // The new time is the annotation's x plus the snapped mouse time minus the press time,
        // never below 0. With x 300, a press at 12 units of 100 and the mouse at 1500, the result
        // is 1500 - 1200 + 300 = 600.
        const double nt = std::max(0.0, m_ctx.SnapTime(d.t) - m_pressAnnotation.t * m_ctx.Unit() + a->x);
        // Depth moves the same way but never goes below kTimeScaleHeight.
        const double nd = std::max<double>(kTimeScaleHeight, RoundHalf(d.depth) - m_pressAnnotation.depth + a->y);
        ShowAnnotationOutline(a, {nt, nd});
        return true;
    }
    if (mode != ToolDragSampleEvent || !c.sample) return false;
    // The frame of the dragged marker (or label) where the release would put it.
    const SampleEvent* sample = c.sample;
    double t0, t1, d0, d1;
    SampleEventBox(m_ctx.view, sample, c.grabPart != 0, t0, t1, d0, d1);
    const double mt = m_ctx.SnapTime(d.t), md = RoundHalf(d.depth);
    // A label moves by the mouse's shift from the press. The marker moves by the snapped time
    // minus its own time, and by the drop depth minus its cached lane.
    const double dt = c.grabPart ? mt - m_ctx.press.t : mt - sample->time;
    const double dd =
        c.grabPart ? md - m_ctx.press.depth : SampleEventDropDepth(md) - m_ctx.view.Caches().Places().Of(sample).depth;
    FeedbackShape frame;
    frame.kind = FeedbackKind::Frame;
    frame.a = m_ctx.PaneLogical({t0 + dt, d0 + dd});
    frame.b = m_ctx.PaneLogical({t1 + dt, d1 + dd});
    frame.colour = kHoverGrey;
    shapes.push_back(frame);
    return true;
}

void ObjectMoveTool::ShowAnnotationOutline(const Annotation* a, DiagPoint at) {
    m_annotationAt = at;
    // Each call replaces both the recorded place and the outline shape.
    m_outline = {};
    m_outline.kind = FeedbackKind::Frame;
    m_outline.a = m_ctx.PaneLogical(at);
    const DiagPoint box = m_ctx.view.Caches().AnnotationBox(a);
    m_outline.b = m_ctx.PaneLogical({at.t + box.t, at.depth + box.depth});
    m_outline.colour = kHoverGrey;
    // m_outlineShown lets EraseOutline remove this shape once; Forget clears the flag when a
    // repaint has already dropped it.
    m_ctx.feedback.Toggle(m_outline);
    m_outlineShown = true;
    m_ctx.host.RepaintFeedback();
}

void ObjectMoveTool::EraseOutline(bool repaint) {
    if (!m_outlineShown) return;
    m_ctx.feedback.Remove(m_outline);
    m_outlineShown = false;
    if (repaint) m_ctx.host.RepaintFeedback();
}

}  // namespace view
