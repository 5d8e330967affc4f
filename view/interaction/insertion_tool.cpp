/*
 * Handles the mouse release for every insertion mode. Release dispatches on the context's mode. A
 * first-end mode (drawing, relation, sample event, flag event) records m_anchor, starts the rubber
 * band, sets buttonDown and switches to its end mode. The next release then runs that end mode's
 * creating step at the hovered row or the mouse point. StartAtEdge and RefusedWithoutTransition
 * refuse clicks that miss a transition of a shown, non-bit row: they write why to the status line
 * and leave the mode unchanged, so the user can click again. m_anchor, m_firstRow and
 * m_firstTransition carry the first end to the second release.
 */
#include "view/interaction/insertion_tool.h"

#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "platform/number_format.h"

namespace view {

bool InsertionTool::Release(MouseFlags flags) {
    const HitResult& hover = m_ctx.hover;
    const DiagPoint r = m_ctx.mouse;
    // The sample-event end and clock-cycle insertion act only over a row's edge or state; an
    // annotation is placed only where nothing is hovered.
    const bool onRow = hover.kind == kHoverEdge || hover.kind == kHoverState;
    switch (m_ctx.mode) {
        case ToolDrawingStart: StartDrawing(); return true;
        case ToolRelationStart:
        case ToolSampleEventStart: StartAtEdge(); return true;
        case ToolFlagEventStart: StartFlagEvent(); return true;
        case ToolRelationEnd: {
            const Waveform* w = hover.Wave();
            // Either end is a transition the row shows: no arrow to where the state does not change.
            if (hover.kind == kHoverEdge && w && !w->bitRow && !w->hidden && !RefusedWithoutTransition(false))
                CreateRelationFromTool();
            return true;
        }
        case ToolSampleEventEnd:
            if (onRow && hover.Wave() && !m_ctx.RefuseEventEndOnBitRow(hover.Wave())) PlaceSampleEvent(r.t);
            return true;
        // The flag event is placed at the first click's time, m_anchor.t, not at the release time.
        case ToolFlagEventEnd: PlaceFlagEvent(m_anchor.t); return true;
        case ToolDrawingEnd: CreateDrawing(m_band.FreeEnd(r, flags, nullptr)); return true;
        case ToolInsertAnnotation:
            if (hover.kind == kHoverNone) CreateAnnotationAt(r.t, r.depth);
            return true;
        case ToolInsertTimeBreak: InsertTimeBreakAt(r.t); return true;
        case ToolInsertContactBounce: InsertContactBounce(); return true;
        case ToolInsertClockCycles:
            // The offset is the mouse time minus the hovered item's time: the mouse at 130 over an
            // edge at 100 gives 30.
            if (onRow) InsertClockCycles(r.t - hover.time);
            return true;
        // Not an insertion step: false lets the caller handle the release.
        default: return false;
    }
}

void InsertionTool::StartDrawing() {
    m_anchor = m_ctx.mouse;
    // The second argument is true only for the brace shape.
    m_band.Start(m_ctx.PaneLogical(m_anchor), m_ctx.drawingShape == kDrawBrace);
    m_ctx.buttonDown = true;
    m_ctx.mode = ToolDrawingEnd;
}

// The first end of a relation or a sample event: a transition of a shown row. A click that
// cannot be one says why in the status line.
void InsertionTool::StartAtEdge() {
    const HitResult& hover = m_ctx.hover;
    const Waveform* w = hover.Wave();
    // Names the object in the refusal messages: "sample event", or RelationNoun of the chosen
    // relation tool.
    const std::string what =
        m_ctx.mode == ToolSampleEventStart ? std::string("sample event") : RelationNoun(m_ctx.relationTool);
    if (hover.kind != kHoverEdge || !w || w->hidden) {
        m_ctx.ShowRefusal(("No edge here: click the edge where the " + what + " starts (Escape cancels)").c_str(),
                          hover.row);
        return;
    }
    if (w->bitRow) {
        m_ctx.ShowRefusal(StringPrintf("%s is a bit row of a bus: start the %s on the bus's own edge", w->name,
                                       what.c_str())
                              .c_str(),
                          hover.row);
        return;
    }
    // For a sample event, a band's change of value does not count as a transition.
    if (RefusedWithoutTransition(m_ctx.mode == ToolSampleEventStart)) return;
    m_anchor = {hover.time, -hover.rowY - 200.0};
    m_band.Start(m_ctx.PaneLogical(m_anchor), false);
    m_ctx.buttonDown = true;
    m_firstRow = w->name;
    // The transition number is the hovered edge's index plus one, so edge index 2 gives 3. It is
    // -1 when the hover carries no edge.
    m_firstTransition = hover.edge ? hover.edge->index + 1 : -1;
    // Any mode other than ToolRelationStart becomes ToolSampleEventEnd.
    m_ctx.mode = m_ctx.mode == ToolRelationStart ? ToolRelationEnd : ToolSampleEventEnd;
    m_ctx.ShowHint();
}

bool InsertionTool::RefusedWithoutTransition(bool sampleEvent) {
    const HitResult& hover = m_ctx.hover;
    const Waveform* w = hover.Wave();
    // The edge after the hovered one is looked up at index + 1; when it is absent, TransitionKind
    // gets null for it.
    const SListNode* after = FindEdgeNodeByIndex(w, hover.index + 1);
    const int kind =
        m_ctx.transform.Doc().TransitionKind(w, hover.edge, after ? static_cast<Edge*>(after->item) : nullptr);
    auto banded = [](const Edge* e) { return e && (e->state == kStateValid || e->state == kStateInvalid); };
    const bool band = banded(hover.edge) || banded(hover.next);
    // The click passes when TransitionKind is non-zero, or when it is not for a sample event and
    // either edge is in a valid or invalid band state. A band edge of kind 0 therefore passes for
    // a relation but is refused for a sample event.
    if (kind != 0 || (!sampleEvent && band)) return false;
    m_ctx.ShowRefusal(StringPrintf("No transition at this edge of %s: the state does not change there; click an "
                                   "edge where it does",
                                   w->name)
                          .c_str(),
                      hover.row);
    return true;
}

void InsertionTool::StartFlagEvent() {
    const HitResult& hover = m_ctx.hover;
    const Waveform* w = hover.Wave();
    // Only an edge or state of a shown, non-bit row starts a flag. Other clicks return with no
    // message and the mode unchanged.
    if ((hover.kind != kHoverEdge && hover.kind != kHoverState) || !w || w->bitRow || w->hidden) return;
    m_anchor = hover.kind == kHoverState ? m_ctx.mouse : DiagPoint{hover.time, -hover.rowY - 200.0};
    m_firstRow = w->name;
    // A start at or after the diagram's end time leaves the mode and band as they were, though
    // m_firstRow is already set.
    if (m_anchor.t < m_ctx.transform.Doc().EndTime()) {
        m_band.Start(m_ctx.PaneLogical(m_anchor), false);
        m_ctx.buttonDown = true;
        m_ctx.mode = ToolFlagEventEnd;
    }
}

}  // namespace view
