// Releasing the button: each drag is committed as one recorded action; a click without a drag
// selects what lies under the mouse.
#include <algorithm>
#include <cmath>

#include "document/diagram_content.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/drivers/object_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
constexpr int kTimeScaleHeight = 1400;

int StateLevelOfTool(ToolMode m) {
    switch (m) {
        case ToolStateLow: return kStateLow;
        case ToolStateHigh: return kStateHigh;
        case ToolStateHighZ: return kStateHighZ;
        case ToolStateValid: return kStateValid;
        default: return kStateInvalid;
    }
}

bool IsStateTool(ToolMode m) { return m >= ToolStateLow && m <= ToolStateInvalid; }
}  // namespace

void ViewInteraction::Finish() {
    m_view.ClearSelectedWaveforms();
    m_host.RepaintFeedback();
}

ViewInteraction::LabelMove ViewInteraction::LabelMoveTo(const void* object, DiagPoint release) const {
    const LabelExtent& painted = m_view.PaintedLabel(object);
    LabelMove move{RefToObject(object), {painted.t, painted.depth},
                   {m_grabOffset.t + release.t, m_grabOffset.depth + release.depth}, {}};
    for (const SelectionItem& it : m_view.GetSelection())
        if (it.onLabel && it.ref == move.object) move.selected.push_back(it);
    return move;
}

void ViewInteraction::FollowLabel(const LabelMove& move) {
    // The views drop their selection with every change of the diagram; a label selected when its
    // drag began stays selected, its mark where the label went.
    if (move.selected.empty()) return;
    const double dt = move.to.t - move.from.t, dd = move.to.depth - move.from.depth;
    Selection& sel = m_view.GetSelection();
    std::erase_if(sel, [&](const SelectionItem& it) { return it.onLabel && it.ref == move.object; });
    for (SelectionItem it : move.selected) {
        it.boxLeft += dt, it.boxRight += dt;
        it.boxTop += dd, it.boxBottom += dd;
        sel.push_back(it);
    }
    DrawSelectionMarks();
}

void ViewInteraction::OnLButtonUp(int x, int y, MouseFlags flags) {
    const Logical l = ClientToLogical(x, y);
    const DiagPoint d = ToDiagram(l);
    if (m_mode == ToolGrowRegion) {
        if (!m_growFirstSet) {
            if (ScaleHeightBelowTop(y) > kTimeScaleHeight && ColumnX(l) > NameWidth()) {
                m_growFirstSet = true;
                m_growA = m_growB = d;
                m_growShape = {};
                m_growShape.kind = FeedbackKind::Frame;
                m_growShape.a = m_growShape.b = PaneLogical(d);
                m_growShape.colour = Rgb(127, 127, 127);
                m_feedback.Toggle(m_growShape);
                m_host.RepaintFeedback();
                m_buttonDown = true;
            }
            return;
        }
        m_buttonDown = false;
        m_feedback.Remove(m_growShape);
        m_growFirstSet = false;
        m_mode = ToolPointer;
        m_view.m_toolMode = m_mode;
        ZoomOf(m_doc).ZoomToTimeRange(RoundHalf(m_growA.t / Unit()), m_growA.depth, RoundHalf(m_growB.t / Unit()), m_growB.depth);
        return;
    }
    m_mouse = {SnapTime(d.t), static_cast<double>(RoundHalf(d.depth))};
    const bool belowBand = ScaleHeightBelowTop(y) > kTimeScaleHeight;
    if (!CommitDrag(flags)) SelectionClick(flags, belowBand);
    m_view.m_toolMode = m_mode;
}

// The commit of the current mode; false when the release is a selection click instead.
bool ViewInteraction::CommitDrag(MouseFlags flags) {
    const DiagPoint r = m_mouse;
    const double unit = Unit();
    auto toPointer = [&] {
        m_buttonDown = false;
        m_mode = ToolPointer;
    };
    switch (m_mode) {
        case ToolResizeNameColumn: {
            m_mode = ToolPointer;
            m_edits.SetNameColumnWidth(RoundHalf(ColumnX(m_hoverLogical)));
            Finish();
            return true;
        }
        case ToolRelationshipPressed:
        case ToolFlagPressed:
        case ToolEdgePressed:
            m_edgeDrag.End();
            toPointer();
            m_hoverEdgeTime = -1.0;
            return false;
        case ToolDragDiagramEnd:
            toPointer();
            if (r.t > 0) SetReferenceTime(r.t, 1);
            Finish();
            return true;
        case ToolDragReferenceCursor:
            toPointer();
            SetReferenceTime(r.t, 0);
            Finish();
            return true;
        case ToolDragTimeBreak: {
            toPointer();
            // Dropped onto another break it stays: two breaks at one time could not be told apart.
            const TimeBreak* there = m_content.FindTimeBreakAt(r.t);
            if (!there || r.t == m_hoverBreakTime) m_edits.ModifyTimeBreak(r.t, m_hoverBreakTime, -1);
            Finish();
            return true;
        }
        case ToolPanTimeScale:
            m_buttonDown = false;
            m_mode = m_savedMode;
            m_scaleAnchor = -1.0;
            Finish();
            return true;
        case ToolDragEdge: {
            toPointer();
            m_hoverEdgeTime = -1.0;
            HoverOff(8);
            m_edgeDrag.Commit();
            Finish();
            return true;
        }
        case ToolDragRelationship: {
            toPointer();
            Relationship* rel = m_hoverRelationship;
            m_hoverRelY = -1;
            if (!rel) return true;
            if (m_grabPart) {
                const LabelMove move = LabelMoveTo(rel, r);
                m_edits.MoveRelationshipText(rel, move.to.t, move.to.depth);
                FollowLabel(move);
            } else {
                m_edits.MoveRelationship(rel, RoundHalf(r.depth));
            }
            Finish();
            return true;
        }
        case ToolDragFlag: {
            toPointer();
            FlagEvent* f = m_hoverFlag;
            m_hoverFlagY = -1;
            if (!f) return true;
            if (m_grabPart) {
                const LabelMove move = LabelMoveTo(f, r);
                m_edits.MoveFlagText(f, move.to.t, move.to.depth);
                FollowLabel(move);
            } else {
                // A flag cannot be dropped above the lower boundary of its own row.
                const SListNode* n = FindWaveformByName(f->triggerRow, m_content.m_waveforms);
                const int bottom =
                    n ? -GetWaveformTop(n->item, m_content.m_waveforms, m_view.HiddenShown(), m_view.Settings().Height) : 0;
                if (r.depth > bottom) m_edits.MoveFlagEvent(f, RoundHalf(r.depth));
            }
            Finish();
            return true;
        }
        case ToolDragDrawing: {
            Drawing* dr = m_hoverDrawing;
            EraseRubberBand();
            toPointer();
            m_braceFlag = false;
            if (!dr) return true;
            const bool moved = RoundHalf(r.t / unit) != RoundHalf(m_press.t / unit) || r.depth != m_press.depth;
            if (m_grabPart) {
                const LabelMove move = LabelMoveTo(dr, r);
                m_edits.MoveDrawingText(dr, move.to.t, move.to.depth);
                FollowLabel(move);
            } else if (m_hoverHandle == kHandleBody) {
                const double dt = r.t - m_press.t, dd = r.depth - m_press.depth;
                if (std::fabs(dt) <= 0.1 && std::fabs(dd) <= 0.1) return false;
                m_edits.MoveDrawing(dr, dt, dd);
            } else {
                const DiagPoint corner = m_hoverHandle == kHandleFirst    ? DiagPoint{dr->x1, dr->y1}
                                         : m_hoverHandle == kHandleSecond ? DiagPoint{dr->x2, dr->y2}
                                         : m_hoverHandle == kHandleX2Y1   ? DiagPoint{dr->x2, dr->y1}
                                                                          : DiagPoint{dr->x1, dr->y2};
                if (!moved || (m_movingCorner.t == corner.t && m_movingCorner.depth == corner.depth)) return false;
                m_edits.ResizeDrawing(dr, m_movingCorner.t, m_movingCorner.depth, m_hoverHandle);
            }
            Finish();
            return true;
        }
        case ToolDragGraduation: {
            toPointer();
            const int at = RoundHalf(r.t / unit);
            if (m_hoverRuler && at >= 0 && at != m_hoverGraduationTime)
                m_edits.MoveRulerGraduation(m_hoverRuler->name, m_hoverGraduation, at);
            m_hoverGraduationTime = -1.0;
            Finish();
            return true;
        }
        case ToolDragSampleEvent: {
            toPointer();
            SampleEvent* e = m_hoverSample;
            if (!e) return true;
            if (m_grabPart) {
                const LabelMove move = LabelMoveTo(e, r);
                m_edits.MoveSampleEventText(e, move.to.t, move.to.depth);
                FollowLabel(move);
                Finish();
                return true;
            }
            // An unmoved body is a selection click.
            if (RoundHalf(r.t / unit) == RoundHalf(m_press.t / unit) && r.depth == m_press.depth) return false;
            ReplaceSampleEvent(m_doc, e, r.t, RoundHalf(SampleEventDropDepth(r.depth)));
            Finish();
            return true;
        }
        case ToolDragAnnotation:
        case ToolMoveAnnotation: {
            Annotation* a = m_hoverAnnotation;
            const bool moved = RoundHalf(r.t / unit) != m_pressAnnotation.t || r.depth != m_pressAnnotation.depth;
            const bool dragged = m_mode == ToolDragAnnotation;
            toPointer();
            if (m_outlineShown) {
                m_feedback.Remove(m_outline);
                m_outlineShown = false;
            }
            if (a && !moved && dragged && StartTextEditOnSelected(a, flags)) return true;
            if (!a || !moved) return false;
            ClearSelectionMarks();
            m_view.ClearSelection();
            m_edits.MoveAnnotation(a, m_annotationAt.t, m_annotationAt.depth);
            Finish();
            return true;
        }
        case ToolStateLow:
        case ToolStateHigh:
        case ToolStateHighZ:
        case ToolStateValid:
        case ToolStateInvalid: {
            Waveform* w = m_hover.Wave();
            const Edge* e = m_hover.edge;
            if (m_hover.kind != kHoverState || !w || !e || w->kind == kKindClock || w->locked || w->hidden) return true;
            const int level = StateLevelOfTool(m_mode);
            if (e->state == level || e->state == kStateBounce) return true;
            if (level == kStateValid || level == kStateInvalid) {
                const Edge* prev = FindEdgeByIndex(w, m_hover.index - 2);
                if (w->bitRow || (m_hover.next && m_hover.next->state == kStateBounce) ||
                    (prev && prev->state == kStateBounce))
                    return true;
            }
            m_edits.SetStateLevel(w, m_hover.index, level);
            Finish();
            return true;
        }
        case ToolInsertPulse: {
            Waveform* w = m_hover.Wave();
            const Edge* e = m_hover.edge;
            if (m_hover.kind != kHoverState || !w || !e || w->kind == kKindClock || w->locked || w->hidden ||
                e->state == kStateBounce)
                return true;
            const double dt = r.t - m_hover.time, u = 2 * unit;
            if (GetEdgeMinDuration(w, m_hover.index) + u < dt && dt < e->duration - u)
                m_edits.AddPulse(w, m_hover.index, dt);
            Finish();
            return true;
        }
        case ToolDrawingStart:
            m_anchor = r;
            m_anchorWindow = PaneLogical(r);
            m_bandShown = false;
            m_buttonDown = true;
            m_braceFlag = m_drawingShape == kDrawBrace;
            m_mode = ToolDrawingEnd;
            return true;
        case ToolRelationStart:
        case ToolSampleEventStart: {
            const Waveform* w = m_hover.Wave();
            if (m_hover.kind != kHoverEdge || !w || w->bitRow || w->hidden) return true;
            const SListNode* after = FindEdgeNodeByIndex(w, m_hover.index + 1);
            const int kind = m_view.Doc().TransitionKind(w, m_hover.edge, after ? static_cast<Edge*>(after->item) : nullptr);
            const bool band = (m_hover.edge && (m_hover.edge->state == kStateValid || m_hover.edge->state == kStateInvalid)) ||
                              (m_hover.next && (m_hover.next->state == kStateValid || m_hover.next->state == kStateInvalid));
            if (kind == 0 && (m_mode == ToolSampleEventStart || !band)) return true;
            m_anchor = {m_hover.time, -m_hover.rowY - 200.0};
            m_anchorWindow = PaneLogical(m_anchor);
            m_bandShown = false;
            m_buttonDown = true;
            m_firstRow = w->name;
            m_firstTransition = m_hover.edge ? m_hover.edge->index + 1 : -1;
            m_mode = m_mode == ToolRelationStart ? ToolRelationEnd : ToolSampleEventEnd;
            return true;
        }
        case ToolFlagEventStart: {
            const Waveform* w = m_hover.Wave();
            if ((m_hover.kind != kHoverEdge && m_hover.kind != kHoverState) || !w || w->bitRow || w->hidden) return true;
            m_anchor = m_hover.kind == kHoverState ? r : DiagPoint{m_hover.time, -m_hover.rowY - 200.0};
            m_anchorWindow = PaneLogical(m_anchor);
            m_firstRow = w->name;
            if (m_anchor.t < m_view.Doc().EndTime()) {
                m_bandShown = false;
                m_buttonDown = true;
                m_mode = ToolFlagEventEnd;
            }
            return true;
        }
        case ToolRelationEnd: {
            const Waveform* w = m_hover.Wave();
            if (m_hover.kind == kHoverEdge && w && !w->bitRow && !w->hidden) CreateRelationFromTool();
            return true;
        }
        case ToolSampleEventEnd:
            if ((m_hover.kind == kHoverEdge || m_hover.kind == kHoverState) && m_hover.Wave()) PlaceSampleEvent(r.t);
            return true;
        case ToolFlagEventEnd: PlaceFlagEvent(m_anchor.t); return true;
        case ToolDrawingEnd: CreateDrawing(r); return true;
        case ToolInsertAnnotation:
            if (m_hover.kind == kHoverNone) CreateAnnotationAt(r.t, r.depth);
            return true;
        case ToolInsertTimeBreak: InsertTimeBreakAt(r.t); return true;
        case ToolInsertContactBounce: InsertContactBounce(); return true;
        case ToolInsertClockCycles:
            if (m_hover.kind == kHoverEdge || m_hover.kind == kHoverState) InsertClockCycles(r.t - m_hover.time);
            return true;
        default: return IsStateTool(m_mode);
    }
}

void ViewInteraction::SelectionClick(MouseFlags flags, bool belowBand) {
    if (!belowBand) {
        Finish();
        return;
    }
    const bool names = !SecondColumn() && ColumnX(m_hoverLogical) <= NameWidth();
    if (!names) {
        SelectHit(flags);
        return;
    }
    // Move from the context menu ends with any release in the name column.
    if (m_rowDragFrom != 0 && (m_dropTarget != 0 || m_mode == ToolMoveWaveform)) {
        DropRow();
        return;
    }
    m_rowDragFrom = 0;
    m_buttonDown = false;
}

void ViewInteraction::SelectHit(MouseFlags flags) {
    Selection& sel = m_view.GetSelection();
    // Whether a selected edge or state lies on row w.
    auto OnRow = [&](const SelectionItem& it, const Waveform* w) { return ResolveRow(it.ref, m_view.Doc().Waveforms()) == w; };
    Waveform* w = m_hover.Wave();
    const int kind = m_hover.kind;
    if ((kind == kHoverEdge || kind == kHoverState) && w) {
        HoverOff(9);
        ClearSelectionMarks();
        if (sel.size() == 1 && sel[0].kind == kHoverState && kind == kHoverState && OnRow(sel[0], w) &&
            sel[0].index == m_hover.index && (flags.ctrl || flags.shift)) {
            m_edits.SetStateLevel(w, m_hover.index, -1);
            HoverOn(9);
            return;
        }
        const Selection old = sel;
        // A selected edge is held by the record before its transition (-2 for the row's first).
        const int index = kind == kHoverEdge ? std::max(-2, m_hover.index - 1) : m_hover.index;
        auto select = [&](int k, int i) { return k == kHoverEdge ? m_view.SelectEdge(w, i) : m_view.SelectState(w, i); };
        if (!old.empty() && OnRow(old[0], w) && flags.ctrl) {
            const bool there =
                std::any_of(old.begin(), old.end(), [&](const SelectionItem& it) { return it.kind == kind && it.index == index; });
            if (!there && select(kind, index)) {
                Selection merged = old;
                merged.push_back(sel.back());
                sel = merged;
            } else {
                sel = old;
            }
        } else if (!old.empty() && OnRow(old[0], w) && flags.shift) {
            int lo = index, hi = index;
            for (const SelectionItem& it : old) lo = std::min(lo, it.index), hi = std::max(hi, it.index);
            Selection range;
            for (int i = lo + (lo & 1); i <= hi; i += 2)
                if (m_view.SelectState(w, i)) range.push_back(sel.back());
            sel = range;
        } else {
            select(kind, index);
        }
        DrawSelectionMarks();
        HoverOn(9);
        return;
    }
    if (void* object = m_hover.Object()) {
        HoverOff(9);
        ClearSelectionMarks();
        SelectionItem it;
        it.kind = kind;
        it.ref = RefToObject(object);
        if (m_hover.drawing) it.handleMode = m_hover.drawing->drawingKind == kDrawBox ? 2 : 1;
        it.onLabel = m_hover.onLabel != 0;
        HoverBox(it.boxLeft, it.boxRight, it.boxTop, it.boxBottom);
        sel.assign(1, it);
        DrawSelectionMarks();
        HoverOn(9);
        return;
    }
    HoverOff(9);
    ClearSelectionMarks();
    m_view.ClearSelection();
    HoverOn(9);
    AppendStateAt(m_mouse.t);
}

void ViewInteraction::AppendStateAt(double t) {
    int rowY = 0;
    void* row = RowAtLogicalY(m_view, -RoundHalf(m_mouse.depth), &rowY);
    if (!row || (KindOf(row) != kKindSignal && KindOf(row) != kKindBus)) return;
    auto* w = static_cast<Waveform*>(row);
    if (w->locked || w->hidden) return;
    const double end = m_view.Doc().EndTime();
    double last = GetWaveformStartTime(w);
    for (const Edge* e : SItems<Edge>(w->edges)) last += e->duration;
    const double slope = w->slopedEdges ? m_view.XDistanceToTime(100) : 0.0;
    if (t <= last + slope || last >= end) return;
    const DiagramSettings& s = m_content.m_diagramSettings;
    if (s.markedWaveform[0])
        if (SListNode* ref = FindWaveformByName(s.markedWaveform, m_content.m_waveforms))
            if (IsWaveformKind(KindOf(ref->item)))
                t = m_content.FindEdgeTimeFrom(static_cast<Waveform*>(ref->item), t, s.snapEdges, 1);
    double duration = t - last;
    duration = std::max(duration, GetEdgeMinDuration(w, GetLastEdgeIndex(w)) + 2 * Unit());
    duration = std::min(duration, end - last);
    m_edits.AddState(w, duration);
}

void ViewInteraction::DropRow() {
    const std::vector<void*>& selected = m_view.SelectedWaveforms();
    if (m_dropShown) SetDropMarker(0);
    if (selected.size() == 1) {
        // R: the row that ends at the drop target (none above the first row).
        void* R = nullptr;
        void* afterR = nullptr;
        std::int32_t y = kDiagramTopY;
        const ListHeader* list = m_content.m_waveforms;
        bool takeNext = false;
        for (void* item : SItems<void>(list)) {
            if (!AdvanceRowY(item, &y, list, m_view.HiddenShown(), m_view.Settings().Height)) continue;
            if (takeNext) {
                afterR = item;
                break;
            }
            if (y == m_dropTarget) R = item, takeNext = true;
        }
        if (!R && m_dropTarget == kDiagramTopY + 500) afterR = SFirst(list) ? SFirst(list)->item : nullptr;
        void* moved = selected[0];
        if (moved != R && moved != afterR && (R || m_dropTarget == kDiagramTopY + 500))
            m_edits.MoveWaveform(GetObjectNamePtr(moved), R ? GetObjectNamePtr(R) : nullptr);
    }
    m_mode = ToolPointer;
    m_dropTarget = 0;
    m_rowDragFrom = 0;
    m_buttonDown = false;
    Finish();
}

}  // namespace view
