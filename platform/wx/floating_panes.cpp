#include "platform/wx/floating_panes.h"

#include <wx/aui/floatpane.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace platform {

namespace {
// A dropped frame docks when its edge lies this close to the window's.
constexpr int kDockReach = 32;
// The frame counts as dropped when it has not moved for this long with the button up.
constexpr int kSettleMs = 250;
}  // namespace

wxWindow* OwningFrame(wxWindow* window) {
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    if (auto* floating = dynamic_cast<wxAuiFloatingFrame*>(top))
        if (wxAuiManager* manager = floating->GetOwnerManager())
            if (wxWindow* managed = manager->GetManagedWindow()) return wxGetTopLevelParent(managed);
    return top;
}

DockingAuiManager::DockingAuiManager() {
    m_settle.SetOwner(this);
    Bind(wxEVT_TIMER, &DockingAuiManager::OnSettled, this);
}

DockingAuiManager::~DockingAuiManager() { m_settle.Stop(); }

wxAuiFloatingFrame* DockingAuiManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    // A toolbar's frame fits the toolbar as it floats now. The size its last frame had is kept
    // while it was docked, and may be of its other shape (a column floated before, a row now),
    // which left most of the frame empty.
    wxAuiPaneInfo fitted = pane;
    if (pane.IsToolbar()) {
        fitted.FloatingSize(wxDefaultSize);
        GetPane(pane.window).FloatingSize(wxDefaultSize);
    }
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, fitted);
    wxWindow* window = pane.window;
    frame->Bind(wxEVT_MOVE, [this, window](wxMoveEvent& event) {
        event.Skip();
        m_moved = window;
        m_settle.StartOnce(kSettleMs);
    });
    return frame;
}

void DockingAuiManager::OnSettled(wxTimerEvent&) {
    if (wxGetMouseState().LeftIsDown()) {
        m_settle.StartOnce(kSettleMs);  // still being dragged
        return;
    }
    wxWindow* moved = m_moved;
    m_moved = nullptr;
    if (moved) DockIfDroppedOnEdge(moved);
}

bool DockingAuiManager::DockIfDroppedOnEdge(wxWindow* paneWindow) {
    wxAuiPaneInfo& pane = GetPane(paneWindow);
    wxWindow* managed = GetManagedWindow();
    if (!pane.IsOk() || !pane.IsFloating() || !pane.frame || !managed) return false;
    wxRect client = managed->GetClientRect();
    client.SetPosition(managed->ClientToScreen(client.GetPosition()));
    const wxRect frame = pane.frame->GetScreenRect();
    const wxPoint pointer = wxGetMousePosition();
    const DockEdge edge = DockEdgeForDrop({frame.x, frame.y, frame.x + frame.width, frame.y + frame.height},
                                          {client.x, client.y, client.x + client.width, client.y + client.height},
                                          managed->FromDIP(kDockReach), {pointer.x, pointer.y});
    switch (edge) {
        case DockEdge::Left:
            if (!pane.IsLeftDockable()) return false;
            pane.Dock().Left();
            break;
        case DockEdge::Right:
            if (!pane.IsRightDockable()) return false;
            pane.Dock().Right();
            break;
        case DockEdge::Top:
            if (!pane.IsTopDockable()) return false;
            pane.Dock().Top();
            break;
        case DockEdge::None: return false;
    }
    pane.Row(0).Position(0);
    if (m_docked) m_docked(pane, edge);
    Update();
    return true;
}

}  // namespace platform
