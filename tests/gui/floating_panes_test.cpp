// A floating pane of the dock manager: its clicks belong to the main window, and dropped at an
// edge of the window it docks there, with no pointer events from a window manager to go by.
#include <gtest/gtest.h>

#include <memory>


#include <wx/aui/auibar.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "platform/wx/floating_panes.h"
#include "tests/gui/wx_test_app.h"

namespace {

// A toolbar whose buttons run across or down as the code turns it.
class TurningBar : public wxAuiToolBar {
public:
    using wxAuiToolBar::SetOrientation;
    using wxAuiToolBar::wxAuiToolBar;
};

// A main window whose dock manager holds a centre pane.
class FloatingPanes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureWx());
        frame = new wxFrame(nullptr, wxID_ANY, "docking", wxPoint(0, 0), wxSize(900, 600));
        owned = std::make_unique<platform::DockingAuiManager>();
        owned->SetManagedWindow(frame);
        owned->AddPane(new wxPanel(frame), wxAuiPaneInfo().CenterPane());
    }
    void TearDown() override {
        if (!frame) return;
        // A floating pane's frame goes with its pane, not with the main window.
        while (!owned->GetAllPanes().empty()) owned->DetachPane(owned->GetAllPanes()[0].window);
        owned->UnInit();
        frame->Destroy();
        wxYield();
        owned.reset();
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<platform::DockingAuiManager> owned;
};

}  // namespace

TEST_F(FloatingPanes, AFloatingPaneBelongsToItsWindowAndDocksWhereItIsDropped) {
    platform::DockingAuiManager& manager = *owned;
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

}

// A toolbar floated as a column, docked at the top as a row and floated again: its new frame
// fits the row, not the column's old frame (a row of buttons in a tall, mostly empty frame).
TEST_F(FloatingPanes, AToolbarFloatedAgainGetsAFrameOfItsNewShape) {
    platform::DockingAuiManager& manager = *owned;
    auto* bar = new TurningBar(frame, wxID_ANY);
    for (int i = 0; i < 12; ++i) bar->AddTool(wxID_HIGHEST + 1 + i, "tool", wxBitmap(16, 16));
    bar->SetOrientation(wxVERTICAL);
    bar->Realize();
    manager.OnDocked([bar](wxAuiPaneInfo& pane, platform::DockEdge edge) {
        const bool across = edge == platform::DockEdge::Top;
        bar->SetOrientation(across ? wxHORIZONTAL : wxVERTICAL);
        bar->Realize();
        pane.BestSize(bar->GetHintSize(across ? wxAUI_DOCK_TOP : wxAUI_DOCK_LEFT));
    });
    manager.AddPane(bar, wxAuiPaneInfo()
                             .ToolbarPane()
                             .Float()
                             .FloatingPosition(400, 100)
                             .BestSize(bar->GetHintSize(wxAUI_DOCK_LEFT))
                             .BottomDockable(false));
    manager.Update();
    frame->Show();
    wxAuiPaneInfo& pane = manager.GetPane(bar);
    ASSERT_TRUE(PumpUntil([&] { return pane.frame && pane.frame->IsShownOnScreen(); }));
    ASSERT_GT(pane.frame->GetSize().y, pane.frame->GetSize().x) << "floats as a column";

    pane.frame->Move(frame->ClientToScreen(wxPoint(200, 0)));
    ASSERT_TRUE(PumpUntil([&] { return manager.GetPane(bar).IsDocked(); })) << "the dropped pane did not dock";
    ASSERT_EQ(manager.GetPane(bar).dock_direction, wxAUI_DOCK_TOP);

    manager.GetPane(bar).Float().FloatingPosition(300, 300);
    manager.Update();
    wxAuiPaneInfo& again = manager.GetPane(bar);
    ASSERT_TRUE(PumpUntil([&] { return again.frame && again.frame->IsShownOnScreen(); }));
    const wxSize size = again.frame->GetSize();
    EXPECT_GT(size.x, size.y) << "a row of buttons in a frame of " << size.x << " x " << size.y;
    EXPECT_LT(size.y, 2 * bar->GetSize().y + 60) << "a row of buttons in a frame of " << size.x << " x " << size.y;

}
