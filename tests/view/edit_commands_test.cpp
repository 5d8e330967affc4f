// The Edit menu's commands on a view's selection, reached through the view's command route:
// each command's effect, its recorded action and its menu state; and the Properties command and
// the double click opening the same filled dialog through the object's driver.
#include <gtest/gtest.h>

#include "dialogs/dialog_base.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/state_prop_dlg.h"
#include "document/drivers/command_dialogs.h"
#include "document/model/list.h"
#include "document/scripted_dialog_runner.h"
#include "document/model/lookups.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "view/commands/edit_commands.h"
#include "view/interaction/open_properties.h"

using namespace viewtest;

namespace {

class EditCommandTest : public InteractionTest {
public:
    EditCommandTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        b = AddSignal("b", {{kStateLow, 30}, {kStateHigh, 470}});
        clk = AddRow("clk", kKindClock, kStateLow, {{kStateLow, 10}, {kStateHigh, 10}});
    }
    CommandState Update(int id) const {
        CommandState s;
        EXPECT_TRUE(ui->OnUpdateCommand(id, s)) << id;
        return s;
    }
    Waveform *a, *b, *clk;
};

TEST_F(EditCommandTest, LockAndHideFollowTheFirstSelectedRowAndRenameTheirItems) {
    Make();
    EXPECT_FALSE(Update(edit_cmd::kLockWaveform).enabled) << "nothing selected";
    b->locked = 1;
    view->AddSelectedWaveform(b);
    view->AddSelectedWaveform(a);
    EXPECT_TRUE(Update(edit_cmd::kLockWaveform).enabled);
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "&Lock Waveform");
    ASSERT_TRUE(ui->OnCommand(edit_cmd::kLockWaveform));
    EXPECT_EQ(a->locked, 0);
    EXPECT_EQ(b->locked, 0) << "the locked first row unlocks both";
    EXPECT_EQ(UndoText(), "Lock/Unlock Signals");
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "&Lock Waveform");
    ui->OnCommand(edit_cmd::kLockWaveform);
    EXPECT_TRUE(a->locked && b->locked);
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "Unloc&k Waveform");

    ui->OnCommand(edit_cmd::kHide);
    EXPECT_TRUE(a->hidden && b->hidden);
    EXPECT_EQ(UndoText(), "Hide/Unhide Signals");
    EXPECT_EQ(Update(edit_cmd::kHide).text, "Un&hide Waveform");
    doc.Undo();
    EXPECT_FALSE(a->hidden || b->hidden);

    // A clock may be hidden but not locked.
    view->AddSelectedWaveform(clk);
    EXPECT_FALSE(Update(edit_cmd::kLockWaveform).enabled);
    EXPECT_TRUE(Update(edit_cmd::kHide).enabled);
}

TEST_F(EditCommandTest, DeleteTakesRowsElseEachSelectedObjectInOrder) {
    Make();
    EXPECT_FALSE(Update(edit_cmd::kDelete).enabled);
    // Two states of one row: two Del State actions, the selection's order kept.
    view->SelectState(a, 0);
    Selection one = view->GetSelection();
    view->SelectState(a, 4);
    view->GetSelection().insert(view->GetSelection().begin(), one.front());
    ASSERT_EQ(view->GetSelection().size(), 2u);
    EXPECT_TRUE(Update(edit_cmd::kDelete).enabled);
    const std::vector<std::int32_t> before = States(a);
    ui->OnKeyUp(ViewKey::Delete);
    // The first becomes low, the last goes.
    EXPECT_EQ(States(a), (std::vector<std::int32_t>{kStateLow, kStateLow}));
    EXPECT_EQ(UndoText(), "Del State");
    doc.Undo();
    EXPECT_EQ(States(a), (std::vector<std::int32_t>{kStateLow, kStateLow, kStateHigh}));
    doc.Undo();
    EXPECT_EQ(States(a), before);

    // The first selected item on a clock: refused, nothing deleted.
    ScopedMessageCapture messages;
    view->SelectState(clk, 2);
    const std::vector<std::int32_t> clockStates = States(clk);
    ui->OnCommand(edit_cmd::kDelete);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Not possible with Clock !");
    EXPECT_EQ(States(clk), clockStates);

    // Selected rows go before the objects.
    view->AddSelectedWaveform(b);
    ui->OnCommand(edit_cmd::kDelete);
    EXPECT_EQ(FindWaveformByName("b", doc.m_waveforms), nullptr);
    EXPECT_EQ(States(clk), clockStates);
}

TEST_F(EditCommandTest, SmoothGrowRegionAndPropertiesStates) {
    Make();
    ui->OnCommand(edit_cmd::kSmoothLevels);
    EXPECT_EQ(UndoText(), "Smooth All");
    ui->OnCommand(edit_cmd::kGrowRegion);
    EXPECT_EQ(ui->Mode(), ToolGrowRegion);
    EXPECT_FALSE(Update(edit_cmd::kProperties).enabled) << "not in the pointer tool";
    ui->AbortToolStep();
    EXPECT_FALSE(Update(edit_cmd::kProperties).enabled) << "nothing selected";
    view->SelectEdge(a, 0);
    EXPECT_TRUE(Update(edit_cmd::kProperties).enabled);
}

// Modify end event shows the end in whole display units with the unit, and moves it on OK only.
TEST_F(EditCommandTest, ModifyEndEventMovesTheDiagramEndOnOk) {
    Make();
    ScriptedDialogRunner dialogs;
    dialogs.Offer<EndEventValueFields>(kEndEventValueTemplate);
    doc.m_diagramSettings.endOfDiagram = 499.6 * kNs;
    std::string shown;
    dialogs.Script<EndEventValueFields>([&](EndEventValueFields& f, const DialogRunner::Apply&) {
        shown = f.m_time + " " + f.m_unitText;
        f.m_time = "300";
        return kDialogCancel;
    });
    EXPECT_TRUE(Update(edit_cmd::kModifyEndEvent).enabled);
    ui->OnCommand(edit_cmd::kModifyEndEvent);
    EXPECT_EQ(shown, "500 ns");
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 499.6 * kNs) << "Cancel keeps the end";
    dialogs.Script<EndEventValueFields>([](EndEventValueFields& f, const DialogRunner::Apply&) {
        f.m_time = "300";
        return kDialogOk;
    });
    ui->OnCommand(edit_cmd::kModifyEndEvent);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 300 * kNs);
}

// A second press on a selected name opens the editor; its text renames the row once.
TEST_F(EditCommandTest, NamesAreEditedInPlace) {
    Make();
    ScopedMessageCapture messages;
    auto open = [&] {
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        Down(-15, Mid(a));
        Up(-15, Mid(a));
    };
    open();
    ASSERT_EQ(host.nameEditor, "a");
    EXPECT_FALSE(Update(edit_cmd::kDelete).enabled) << "Delete is the editor's while it is open";
    ui->CommitNameEdit("A");
    EXPECT_EQ(host.nameEditor, "(hidden)");
    EXPECT_EQ(UndoText(), "(none)") << "a change of letter case alone is not recorded";
    open();
    ui->CommitNameEdit("B");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"This name is already in use. Choose a different one"});
    EXPECT_STREQ(a->name, "a");
    open();
    ui->CommitNameEdit("renamed");
    ui->CommitNameEdit("again");  // the editor losing the focus after Enter: already closed
    EXPECT_EQ(UndoText(), "Edit Signal 'a'");
    EXPECT_STREQ(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item)->name, "renamed");
    doc.Undo();
    EXPECT_EQ(UndoText(), "(none)");
}

// The unit chosen in the corner's selector is the diagram's, which then shows as modified.
TEST_F(EditCommandTest, TheTimeUnitSelectorSetsTheDiagramsUnit) {
    Make();
    ui->OnLButtonDown(10, 10, {true});
    ui->OnLButtonUp(10, 10, {});
    EXPECT_EQ(host.unitShown, kUnitNs);
    EXPECT_FALSE(doc.IsModified());
    ui->OnSelchangeTimeUnit(kUnitUs);
    EXPECT_EQ(host.unitShown, -1);
    EXPECT_EQ(doc.m_diagramSettings.displayUnit, kUnitUs);
    EXPECT_EQ(view->Unit(), kUnitUs);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(UndoText(), "(none)") << "not recorded";
}

// The double click and Edit/Properties open the same dialog, filled, and its OK records through
// the edit path.
TEST_F(EditCommandTest, DoubleClickAndPropertiesOpenTheFilledDialogOfTheObject) {
    Make();
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    std::vector<std::string> names;
    // The state under the mouse: its dialog, filled with its label text, and OK records Edit State.
    auto expectFilled = [&](Dialog& d) {
        names.push_back(d.Template().title);
        EXPECT_EQ(d.Text(state_dlg::kName), "a");
        EXPECT_EQ(d.Text(state_dlg::kLength), "20");
        d.Type(state_dlg::kText, "typed");
        d.Press(kIdOk);
    };
    dialogs.Then(expectFilled);
    Move(20, Mid(a));
    const DevPoint p = At(20, Mid(a));
    ui->OnLButtonDblClk(p.x, p.y, {});
    ASSERT_EQ(host.opened.size(), 1u);
    OpenProperties(doc, host.opened[0]);
    doc.Undo();
    dialogs.Then(expectFilled);
    view->SelectState(a, 2);
    ui->OnCommand(edit_cmd::kProperties);
    EXPECT_EQ(names, (std::vector<std::string>{"State Properties", "State Properties"}));
    EXPECT_EQ(UndoText(), "Edit State");
}

}  // namespace
