#pragma once
// Floating panes of a dock manager: which main window a floating pane's frame belongs to, and a
// dock manager that docks a pane the user dropped at an edge of its window under any window
// manager. Some (openbox, among others) move a frame without the stream of pointer events the
// manager's own docking follows, so that a dragged pane never docks; here the drop is judged once
// the frame has stopped moving with the button up.
#include <functional>

#include <wx/aui/framemanager.h>
#include <wx/timer.h>

#include "platform/dock_edges.h"

class wxWindow;

namespace platform {

// The top-level window a window belongs to; the frame of a floating pane counts as part of the
// window whose manager it belongs to.
wxWindow* OwningFrame(wxWindow* window);

class DockingAuiManager : public wxAuiManager {
public:
    // Lets a pane fit its new place (its buttons across or down) before the layout.
    using Docked = std::function<void(wxAuiPaneInfo& pane, DockEdge edge)>;

    DockingAuiManager();
    ~DockingAuiManager() override;
    void OnDocked(Docked docked) { m_docked = std::move(docked); }

    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
    // Docks the floating pane of a window when its frame lies at an edge of the managed window's
    // client area that the pane may dock at; whether it did.
    bool DockIfDroppedOnEdge(wxWindow* paneWindow);

private:
    void OnSettled(wxTimerEvent& event);

    Docked m_docked;
    wxTimer m_settle;
    wxWindow* m_moved = nullptr;  // the window of the pane whose frame moved last
};

}  // namespace platform
