// View/Show Hidden and View/Show Locked Edges: the setting flips, the menu and toolbar follow,
// views redraw, and the diagram is not marked modified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_commands.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "fake_diagram_view.h"

TEST(DisplaySwitches, EachCommandFlipsItsSettingBackAndForth) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.SetTitle("d.vld");
    // The save point taken here makes the final IsModified check reflect only what the four switch
    // commands did.
    doc.Modified().TakeSavePoint();
    FakeDiagramView view;
    doc.AddView(&view);
    // The ids become text because app.calls records each call as its name followed by its
    // arguments, separated by spaces.
    const std::string hidden = std::to_string(doc_cmd::kViewShowHidden);
    const std::string locked = std::to_string(doc_cmd::kViewShowLockedEdges);
    // Both switches start on, so the first command of each pair turns it off and the second turns
    // it back on.
    ASSERT_EQ(app.Settings().ShowHidden, 1);
    ASSERT_EQ(app.Settings().ShowLockedEdge, 1);

    // Each check also requires the document to handle the update request and to keep the command
    // enabled.
    auto checked = [&](int id) {
        CommandState s;
        EXPECT_TRUE(doc.OnUpdateCommand(id, s)) << id;
        EXPECT_TRUE(s.enabled) << id;
        return s.checked;
    };
    EXPECT_TRUE(checked(doc_cmd::kViewShowHidden));
    ASSERT_TRUE(doc.OnCommand(doc_cmd::kViewShowHidden));
    EXPECT_EQ(app.Settings().ShowHidden, 0);
    EXPECT_FALSE(checked(doc_cmd::kViewShowHidden));
    ASSERT_TRUE(doc.OnCommand(doc_cmd::kViewShowHidden));
    EXPECT_EQ(app.Settings().ShowHidden, 1);

    ASSERT_TRUE(doc.OnCommand(doc_cmd::kViewShowLockedEdges));
    EXPECT_EQ(app.Settings().ShowLockedEdge, 0);
    EXPECT_FALSE(checked(doc_cmd::kViewShowLockedEdges));
    ASSERT_TRUE(doc.OnCommand(doc_cmd::kViewShowLockedEdges));
    EXPECT_TRUE(checked(doc_cmd::kViewShowLockedEdges));

    // rfind with position 0 is a prefix test, so only menu-check and toolbar-image calls are kept,
    // in the order they were made.
    std::vector<std::string> shown;
    for (const std::string& c : app.calls)
        if (c.rfind("SetMenuItemCheck", 0) == 0 || c.rfind("SetToolBarButtonImage", 0) == 0) shown.push_back(c);
    // Show Hidden sets both the menu check and the toolbar image (193 when off, 194 when on),
    // while Show Locked Edges sets only the menu check.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "SetMenuItemCheck " + hidden + " 0", "SetToolBarButtonImage " + hidden + " 193",
                         "SetMenuItemCheck " + hidden + " 1", "SetToolBarButtonImage " + hidden + " 194",
                         "SetMenuItemCheck " + locked + " 0", "SetMenuItemCheck " + locked + " 1"}));
    int updates = 0;
    for (const std::string& c : view.calls) updates += c == "OnUpdate";
    // Four commands were run, and each one redraws the view exactly once.
    EXPECT_EQ(updates, 4) << "every switch redraws the views";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "d.vld");
    // view was declared after doc, so it is destroyed first; detaching it here leaves doc holding
    // no pointer to it.
    doc.RemoveView(&view);
}

// The rows' hidden flags are saved with the diagram: Unhide All is a step its undo takes back.
TEST(DisplaySwitches, UnhideAllShowsEveryRowInOneStep) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.Modified().TakeSavePoint();
    ASSERT_TRUE(doc.OnCommand(doc_cmd::kUnhideAllWaveforms));
    // With no rows present, nothing is hidden and no history entry is pushed.
    EXPECT_EQ(doc.History().UndoDescription(), nullptr) << "nothing hidden: nothing to record";
    Waveform* w = NewWaveform();
    CopyName(w->name, "a");
    w->hidden = 1;
    w->edges = ListCreate();
    ListAppend(doc.m_waveforms, w);
    CustomRuler* r = NewCustomRuler();
    CopyName(r->name, "@&-Ruler1");
    r->hidden = 1;
    // The ruler sits in the same row list as the waveform, yet Unhide All leaves its hidden flag
    // set.
    ListAppend(doc.m_waveforms, r);
    ASSERT_TRUE(doc.OnCommand(doc_cmd::kUnhideAllWaveforms));
    EXPECT_EQ(w->hidden, 0);
    EXPECT_EQ(r->hidden, 1) << "rulers keep theirs";
    EXPECT_STREQ(doc.History().UndoDescription(), "Hide/Unhide Signals");
    EXPECT_TRUE(doc.IsModified());
    doc.History().Undo();
    EXPECT_EQ(w->hidden, 1);
    // Undo returns to the save point, so the diagram reads as unmodified again.
    EXPECT_FALSE(doc.IsModified());
}
