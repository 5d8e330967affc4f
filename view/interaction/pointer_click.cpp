/*
 * Turns a click that dragged nothing into a selection. An edge or state on a waveform is selected
 * on its row, with Ctrl adding one and Shift taking a range of states. Any other hovered object
 * becomes the only selection item, framed by the hover tracker's box. A click on nothing clears
 * the selection and returns true, after which the caller may use AppendStateAt to add a state
 * running up to the click. Selection marks are cleared before each change and drawn again after
 * it.
 */
#include "view/interaction/pointer_click.h"

#include <algorithm>

#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/interaction/hover_tracker.h"

namespace view {

bool PointerClick::Select(MouseFlags flags) {
    const HitResult& hover = m_ctx.hover;
    Waveform* w = hover.Wave();
    // An edge or state without a waveform falls through to the object case.
    if ((hover.kind == kHoverEdge || hover.kind == kHoverState) && w) {
        m_ctx.marks.Clear();
        SelectOnRow(w, flags);
        return false;
    }
    if (void* object = hover.Object()) {
        m_ctx.marks.Clear();
        SelectionItem it;
        it.kind = hover.kind;
        // The item holds a reference resolved against the selectable lists, not the pointer.
        // handleMode is 2 for box drawings, 1 for other drawings, and otherwise left at its
        // default.
        it.ref = RefToObject(object, m_ctx.view.Selection().SelectableLists());
        if (hover.drawing) it.handleMode = hover.drawing->drawingKind == kDrawBox ? 2 : 1;
        it.onLabel = hover.onLabel != 0;
        m_hover.HoverBox(it.boxLeft, it.boxRight, it.boxTop, it.boxBottom);
        // The whole selection is replaced by this one item.
        m_ctx.view.Selection().GetSelection().assign(1, it);
        m_ctx.marks.Draw();
        return false;
    }
    m_ctx.marks.Clear();
    m_ctx.view.Selection().ClearSelection();
    return true;
}

void PointerClick::SelectOnRow(Waveform* w, MouseFlags flags) {
    CTimingView& view = m_ctx.view;
    const HitResult& hover = m_ctx.hover;
    Selection& sel = view.Selection().GetSelection();
    // Whether a selected edge or state lies on row w.
    auto OnRow = [&](const SelectionItem& it) { return ResolveRow(it.ref, view.Transform().Doc().Waveforms()) == w; };
    const int kind = hover.kind;
    // A Ctrl or Shift click on the single selected state sets that state's level to -1 through the
    // edits and leaves the selection unchanged.
    if (sel.size() == 1 && sel[0].kind == kHoverState && kind == kHoverState && OnRow(sel[0]) &&
        sel[0].index == hover.index && (flags.ctrl || flags.shift)) {
        m_ctx.edits.SetStateLevel(w, hover.index, -1);
        return;
    }
    // A copy is needed because select() replaces sel with the new item.
    const Selection old = sel;
    // A selected edge is held by the record before its transition (-2 for the row's first).
    const int index = kind == kHoverEdge ? std::max(-2, hover.index - 1) : hover.index;
    auto select = [&](int k, int i) {
        return k == kHoverEdge ? view.Selection().SelectEdge(w, i) : view.Selection().SelectState(w, i);
    };
    // With Ctrl on the same row, the new item (left by select() as sel.back()) is added to the old
    // selection. If it was already there, or selecting failed, the old selection comes back, so
    // Ctrl never removes an item.
    if (!old.empty() && OnRow(old[0]) && flags.ctrl) {
        const bool there =
            std::any_of(old.begin(), old.end(), [&](const SelectionItem& it) { return it.kind == kind && it.index == index; });
        if (!there && select(kind, index)) {
            Selection merged = old;
            merged.push_back(sel.back());
            sel = merged;
        } else {
            sel = old;
        }
    } else if (!old.empty() && OnRow(old[0]) && flags.shift) {
        // With Shift, the range runs from the lowest to the highest index of the old items and the
        // click, selecting states only at even indices. For example, 3 to 8 selects 4, 6 and 8.
        int lo = index, hi = index;
        for (const SelectionItem& it : old) lo = std::min(lo, it.index), hi = std::max(hi, it.index);
        Selection range;
        for (int i = lo + (lo & 1); i <= hi; i += 2)
            if (view.Selection().SelectState(w, i)) range.push_back(sel.back());
        sel = range;
    } else {
        // With no modifier, or a selection on another row, the new item replaces the selection,
        // and a failed select is ignored.
        select(kind, index);
    }
    m_ctx.marks.Draw();
}

void PointerClick::AppendStateAt(double t) {
    CTimingView& view = m_ctx.view;
    int rowY = 0;
    // The row lies under the click's depth, negated into logical y. Only visible, unlocked signal
    // or bus rows take a state.
    void* row = RowAtLogicalY(view, -RoundHalf(m_ctx.mouse.depth), &rowY);
    if (!row || (KindOf(row) != kKindSignal && KindOf(row) != kKindBus)) return;
    auto* w = static_cast<Waveform*>(row);
    if (w->locked || w->hidden) return;
    const double end = view.Transform().Doc().EndTime();
    double last = GetWaveformStartTime(w);
    // last ends as the end time of the row's last state.
    for (const Edge* e : SItems<Edge>(w->edges)) last += e->duration;
    const double slope = w->slopedEdges ? view.Transform().XDistanceToTime(100) : 0.0;
    // A sloped row needs the click past its last edge's slope width. A row that already reaches
    // the diagram's end takes nothing.
    if (t <= last + slope || last >= end) return;
    const DiagramContent& content = m_ctx.content;
    const DiagramSettings& s = content.m_diagramSettings;
    // When a waveform is marked by name, t snaps to that waveform's edge found from t.
    if (s.markedWaveform[0])
        if (SListNode* ref = FindWaveformByName(s.markedWaveform, content.m_waveforms))
            if (IsWaveformKind(KindOf(ref->item)))
                t = content.FindEdgeTimeFrom(static_cast<Waveform*>(ref->item), t, s.snapEdges, 1);
    double duration = t - last;
    // For example, last 1000, click 1003, a minimum of 5 and a unit of 1 give 7; with the end at
    // 1005 it becomes 5, because the end wins.
    duration = std::max(duration, GetEdgeMinDuration(w, GetLastEdgeIndex(w)) + 2 * content.ValueUnitFactor());
    duration = std::min(duration, end - last);
    m_ctx.edits.AddState(w, duration);
}

}  // namespace view
