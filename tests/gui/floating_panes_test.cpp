// A floating pane of the dock manager: its clicks belong to the main window, and dropped at an
// edge of the window it docks there, with no pointer events from a window manager to go by.
#include <gtest/gtest.h>


#include <wx/aui/auibar.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "platform/wx/floating_panes.h"
#include "tests/gui/wx_test_app.h"

namespace {

}  // namespace

TEST(FloatingPanes, AFloatingPaneBelongsToItsWindowAndDocksWhereItIsDropped) {
    ASSERT_TRUE(EnsureWx());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "docking", wxPoint(0, 0), wxSize(900, 600));
    platform::DockingAuiManager manager;
    manager.SetManagedWindow(frame);
    manager.AddPane(new wxPanel(frame), wxAuiPaneInfo().CenterPane());
    auto* bar = new wxAuiToolBar(frame, wxID_ANY);
    bar->AddTool(wxID_HIGHEST + 1, "tool", wxBitmap(16, 16));
    bar->Realize();
    platform::DockEdge docked = platform::DockEdge::None;
    manager.OnDocked([&](wxAuiPaneInfo&, platform::DockEdge edge) { docked = edge; });
    manager.AddPane(bar, wxAuiPaneInfo().ToolbarPane().Float().FloatingPosition(400, 300).BottomDockable(false));
    manager.Update();
    frame->Show();
    wxAuiPaneInfo& pane = manager.GetPane(bar);
    ASSERT_TRUE(PumpUntil([&] { return pane.frame && pane.frame->IsShownOnScreen(); }));

    EXPECT_EQ(platform::OwningFrame(bar), frame);
    EXPECT_EQ(platform::OwningFrame(pane.frame), frame);
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    EXPECT_EQ(platform::OwningFrame(other), other);
    other->Destroy();

    EXPECT_FALSE(manager.DockIfDroppedOnEdge(bar)) << "in the middle it stays floating";
    EXPECT_TRUE(pane.IsFloating());

    // Moved onto the left edge of the window's client area, the way a window manager moves it.
    const wxPoint edge = frame->ClientToScreen(wxPoint(0, 120));
    pane.frame->Move(edge);
    ASSERT_TRUE(PumpUntil([&] { return manager.GetPane(bar).IsDocked(); })) << "the dropped pane did not dock";
    EXPECT_EQ(manager.GetPane(bar).dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(docked, platform::DockEdge::Left);

    manager.UnInit();
    frame->Destroy();
    wxYield();
}
