// Two panes of one diagram, as a split window holds them: a tool started in one works in the
// other, driven by the real mouse under Xvfb.
#include <gtest/gtest.h>

#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "tests/gui/wx_test_app.h"
#include "view/commands/tool_commands.h"
#include "view/wx/pane_splitter.h"
#include "view/wx/pane_tools.h"
#include "view/wx/timing_view_window.h"

namespace {

constexpr double kNs = 1e6;

struct SplitWindow {
    CTimingDoc doc;
    Waveform* a = nullptr;
    wxFrame* frame = nullptr;
    std::vector<view::TimingViewWindow*> panes;
    view::TimingViewWindow* taken = nullptr;

    SplitWindow() {
        doc.ApplyDefaultSettings();
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 200 * kNs;
        doc.m_diagramSettings.zoom = 2.0;
        a = NewWaveform();
        a->kind = kKindSignal;
        CopyName(a->name, "a");
        a->height = 700;
        a->condensed = 1;
        a->bitIndex = -1;
        a->initialState = kStateLow;
        a->edges = ListCreate();
        for (auto [s, ns] : std::vector<std::pair<int, double>>{{kStateHigh, 20}, {kStateLow, 40}, {kStateHigh, 60}})
            AddEdge(nullptr, kLabelDefault, a->edges, s, ns * kNs);
        RenumberEdges(a);
        ListAppend(doc.m_waveforms, a);
        doc.Layout().RecalcLayout(1);
        frame = new wxFrame(nullptr, wxID_ANY, "split", wxPoint(0, 0), wxSize(1000, 600));
        auto* rows = new wxSplitterWindow(frame, wxID_ANY);
        panes = {new view::TimingViewWindow(rows, doc, 0), new view::TimingViewWindow(rows, doc, 16)};
        rows->SplitHorizontally(panes[0], panes[1], 300);
        for (view::TimingViewWindow* pane : panes)
            view::ShareToolWithSiblingPanes(pane, [this] { return panes; },
                                            [this](view::TimingViewWindow* p) { taken = p; });
        frame->Show();
        PumpUntil([this] { return panes[1]->IsShownOnScreen() && panes[1]->GetClientSize().y > 100; });
    }
    ~SplitWindow() {
        frame->Destroy();
        wxYield();
    }
    // The screen point of a time (ns) on row a's band in a pane.
    wxPoint At(view::TimingViewWindow* pane, double ns) {
        const double depth = pane->GetView().Caches().Depths().Of(a) - 200;
        const view::DevPoint p = pane->GetInteraction().ToClient(ns * kNs, depth);
        return pane->ClientToScreen(wxPoint(p.x, p.y));
    }
};

}  // namespace

TEST(SplitPanes, AToolStartedInOnePaneWorksInTheOther) {
    ASSERT_TRUE(EnsureWx());
    SplitWindow w;
    view::ViewInteraction& top = w.panes[0]->GetInteraction();
    view::ViewInteraction& bottom = w.panes[1]->GetInteraction();
    wxUIActionSimulator sim;

    // Started in the top pane; the mouse comes into the bottom one and the tool follows it.
    top.OnCommand(view::tool_cmd::kStateHigh);
    sim.MouseMove(w.At(w.panes[1], 30));
    ASSERT_TRUE(PumpUntil([&] { return bottom.Mode() == view::ToolStateHigh; })) << "the tool follows the mouse";
    EXPECT_EQ(top.Mode(), view::ToolPointer);
    EXPECT_EQ(w.taken, w.panes[1]);

    // The click in the bottom pane uses it: the low state at 20-40 ns turns high.
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return w.doc.History().UndoDescription() != nullptr; })) << "the click made no edit";
    EXPECT_EQ(bottom.Mode(), view::ToolStateHigh) << "a state tool stays on after its click";

    // Between the two clicks of a two-click tool, a click in the other pane takes it afresh.
    bottom.OnCommand(view::tool_cmd::kInsertDelay);
    bottom.SetTool(view::ToolRelationEnd, view::RelationTool::Delay);
    sim.MouseMove(w.At(w.panes[0], 30));
    const wxPoint there = w.At(w.panes[0], 30);
    ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == there; }));
    EXPECT_EQ(bottom.Mode(), view::ToolRelationEnd) << "a move alone does not break off a tool step";
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return top.Mode() != view::ToolPointer; }));
    EXPECT_EQ(bottom.Mode(), view::ToolPointer);
    EXPECT_EQ(w.taken, w.panes[0]);
}

// A window split into two columns (each of two rows) whose splitters were made at a first size
// larger than the window: the columns split where asked, and the right one gets its share.
TEST(SplitPanes, ColumnsMadeAtALargerFirstSizeSplitWhereAsked) {
    ASSERT_TRUE(EnsureWx());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "columns", wxPoint(0, 0), wxSize(800, 500));
    const wxSize first(1600, 1000);
    wxSplitterWindow* columns = view::NewPaneSplitter(frame, first, 64);
    wxSplitterWindow* left = view::NewPaneSplitter(columns, first, 64);
    wxSplitterWindow* right = view::NewPaneSplitter(columns, first, 64);
    for (wxSplitterWindow* column : {left, right})
        column->SplitHorizontally(new wxWindow(column, wxID_ANY), new wxWindow(column, wxID_ANY), 200);
    columns->Initialize(left);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return columns->IsShownOnScreen() && columns->GetClientSize().x < 1000; }));
    const int width = columns->GetClientSize().x;
    ASSERT_TRUE(columns->SplitVertically(left, right, width / 2));
    EXPECT_NEAR(columns->GetSashPosition(), width / 2, 2);
    EXPECT_TRUE(PumpUntil([&] { return right->GetSize().x > width / 3 && left->GetSize().x < width * 2 / 3; }))
        << "left " << left->GetSize().x << ", right " << right->GetSize().x << " of " << width;
    frame->Destroy();
    wxYield();
}
