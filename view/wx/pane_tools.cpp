#include "view/wx/pane_tools.h"

#include <wx/event.h>

#include "view/interaction/view_interaction.h"
#include "view/wx/timing_view_window.h"

namespace view {

namespace {

bool TakeTool(TimingViewWindow* pane, const PaneList& panes, bool click) {
    for (TimingViewWindow* other : panes()) {
        if (!other || other == pane) continue;
        if (!pane->GetInteraction().TakeToolFrom(other->GetInteraction(), click)) continue;
        other->Refresh(false);
        return true;
    }
    return false;
}

}  // namespace

void ShareToolWithSiblingPanes(TimingViewWindow* pane, PaneList panes, ToolTaken taken) {
    // Bound after the pane's own mouse handling, so run before it: the press and the move then
    // find the tool already here.
    pane->Bind(wxEVT_MOTION, [pane, panes, taken](wxMouseEvent& event) {
        event.Skip();
        if (TakeTool(pane, panes, false) && taken) taken(pane);
    });
    pane->Bind(wxEVT_LEFT_DOWN, [pane, panes, taken](wxMouseEvent& event) {
        event.Skip();
        if (!TakeTool(pane, panes, true)) return;
        // What lies under the mouse is tested again in the tool before the press reads it.
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(event.GetPosition());
        move.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(move);
        if (taken) taken(pane);
    });
}

}  // namespace view
