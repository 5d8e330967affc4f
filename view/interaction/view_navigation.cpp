// Reach navigation along a row and the view options the mouse code reads.
#include "view/interaction/view_navigation.h"

#include <algorithm>

#include "document/edge_timing.h"
#include "document/model/list.h"
#include "view/timing_view.h"

namespace view {

bool ViewNavigation::CanReach() const {
    const Selection& sel = m_ctx.view.Selection().GetSelection();
    if (sel.size() != 1) return false;
    const SelectionItem& it = sel[0];
    const void* row = ResolveRow(it.ref, m_ctx.transform.Doc().Waveforms());
    return row && (it.kind == kHoverState || it.kind == kHoverEdge) && IsWaveformKind(KindOf(row));
}

bool ViewNavigation::ReachTo(Reach which) {
    if (!CanReach()) return false;
    const SelectionItem it = m_ctx.view.Selection().GetSelection()[0];
    auto* w = static_cast<Waveform*>(ResolveRow(it.ref, m_ctx.transform.Doc().Waveforms()));
    const bool state = it.kind == kHoverState;
    // The first link's index: the state's record, or the record before the edge; the row's
    // first transition has none and stands before record 0 (-2), so Next reaches record 0's end.
    const int k = it.index;
    int i = 0;
    switch (which) {
        case Reach::First: i = state ? 0 : -2; break;
        case Reach::Last: i = GetLastEdgeIndex(w); break;
        case Reach::Next: i = k + 2; break;
        case Reach::Previous: i = k - 2; break;
    }
    m_ctx.marks.Clear();
    const bool ok = state ? m_ctx.view.Selection().SelectState(w, i) : m_ctx.view.Selection().SelectEdge(w, i);
    if (!ok) {
        // Past the row's first or last record: the selection stays where it was.
        m_ctx.view.Selection().GetSelection().assign(1, it);
        m_ctx.marks.Draw();
        return false;
    }
    int px = 0, py = 0;
    if (m_ctx.transform.ScrollToTime(m_ctx.transform.Doc().EdgeTime(w, std::max(0, state ? i : i + 2)), false, px, py))
        m_ctx.host.ScrollTo(px, py);
    m_ctx.marks.Draw();
    return true;
}

void ViewNavigation::ToggleTimeCursor() {
    // The setting serves every view; this view's copy follows at once, the others at their
    // next update.
    const bool on = !(m_ctx.settings ? m_ctx.settings->ShowCursor != 0 : m_ctx.view.m_showTimeCursor);
    if (m_ctx.settings) m_ctx.settings->ShowCursor = on ? 1 : 0;
    m_ctx.view.m_showTimeCursor = on;
}

void ViewNavigation::ToggleAutoPan() {
    if (m_ctx.settings) m_ctx.settings->Autopan = m_ctx.settings->Autopan ? 0 : 1;
}

bool ViewNavigation::OnCommand(int id) {
    switch (id) {
        case view_cmd::kReachFirst: ReachTo(Reach::First); return true;
        case view_cmd::kReachLast: ReachTo(Reach::Last); return true;
        case view_cmd::kReachNext: ReachTo(Reach::Next); return true;
        case view_cmd::kReachPrevious: ReachTo(Reach::Previous); return true;
        case view_cmd::kShowTimeCursor: ToggleTimeCursor(); return true;
        case view_cmd::kAutoPan: ToggleAutoPan(); return true;
        default: return false;
    }
}

bool ViewNavigation::OnUpdateCommand(int id, CommandState& state) const {
    switch (id) {
        case view_cmd::kReachFirst:
        case view_cmd::kReachLast:
        case view_cmd::kReachNext:
        case view_cmd::kReachPrevious: state.enabled = CanReach(); return true;
        case view_cmd::kShowTimeCursor: state.checked = m_ctx.view.m_showTimeCursor; return true;
        case view_cmd::kAutoPan: state.checked = m_ctx.transform.Settings().Autopan != 0; return true;
        default: return false;
    }
}

}  // namespace view
