// The action history: numbering and the modified mark, depth, undo/redo texts, repeat, and
// codes the table does not know.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/doc_commands.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/unique_names.h"
#include "document/modified_state.h"
#include "platform/trace.h"
#include "tests/document/fake_diagram_view.h"
#include "tests/document/timing_fixture.h"

namespace {

// Fixture: a titled document with one fake view attached, so tests can read the modified star in
// the title and the calls the view received.
class HistoryTest : public TimingTest {
protected:
    HistoryTest() {
        doc.SetTitle("d.vld");
        doc.AddView(&view);
    }
    // Detaches the view while the fixture's view member still exists.
    ~HistoryTest() override { doc.RemoveView(&view); }

    // Each call pushes one Insert Break record, the simplest history action these tests use.
    void Break(double ns) { doc.Edits().InsertTimeBreak(ns * kNs, 0); }
    int Breaks() const { return ListCount(doc.m_timeBreaks); }
    // Gives "(none)" when the history has no description, so tests compare strings without a null
    // check.
    std::string Undo() const { return doc.History().UndoDescription() ? doc.History().UndoDescription() : "(none)"; }
    std::string Redo() const { return doc.History().RedoDescription() ? doc.History().RedoDescription() : "(none)"; }

    FakeDiagramView view;
};


}  // namespace

TEST_F(HistoryTest, ModifiedMarkNeverLiesAfterUndoAndANewAction) {
    // Saved after A; undo A and make B: B differs from the file, so the diagram is modified
    // even though the history was rebuilt from empty.
    Break(10);
    doc.Modified().TakeSavePoint();
    EXPECT_EQ(doc.GetTitle(), "d.vld");
    // Undoing the saved action puts the star back.
    doc.History().Undo();
    EXPECT_EQ(doc.GetTitle(), "d.vld*");
    // This break replaces the undone one in the history, so no redo can lead back to the saved
    // state.
    Break(20);
    EXPECT_EQ(doc.GetTitle(), "d.vld*");
    EXPECT_TRUE(doc.IsModified());

    // Saved after two actions; undo the second and make another one in its place.
    Break(30);
    // The save point holds breaks 20 and 30; break 40 then takes the place of 30.
    doc.Modified().TakeSavePoint();
    doc.History().Undo();
    Break(40);
    EXPECT_TRUE(doc.IsModified());
    // Back to the saved state by undo and redo: not modified.
    doc.History().Undo();
    EXPECT_TRUE(doc.IsModified()) << "the saved action was cut off; nothing leads back to it";
}

// Saved after both breaks; undo leaves one break and adds the star, and redo brings back the saved
// state and clears it.
TEST_F(HistoryTest, UndoAndRedoBackToTheSaveReturnToUnmodified) {
    Break(10);
    Break(20);
    doc.Modified().TakeSavePoint();
    doc.History().Undo();
    EXPECT_EQ(doc.GetTitle(), "d.vld*");
    doc.History().Redo();
    EXPECT_EQ(doc.GetTitle(), "d.vld");
    EXPECT_EQ(Breaks(), 2);
}

TEST_F(HistoryTest, ChangeOutsideTheHistoryStaysModifiedUntilSaved) {
    Break(10);
    doc.Modified().TakeSavePoint();
    // Mark records a change that no history record holds, so getting back to the save point by
    // undo and redo keeps the diagram modified until it is saved again.
    doc.Modified().Mark();
    doc.History().Undo();
    doc.History().Redo();
    EXPECT_TRUE(doc.IsModified());
    doc.Modified().TakeSavePoint();
    EXPECT_FALSE(doc.IsModified());
}

// With depth 50, 51 breaks keep only 50 records; fifty undos leave the first break, which no
// record can take back.
TEST_F(HistoryTest, DepthKeepsTheLastFiftyActions) {
    ASSERT_EQ(App().Settings().UndoDepth, 50);
    for (int i = 1; i <= 51; ++i) Break(i);
    EXPECT_EQ(ListCount(doc.History().Records()), 50);
    int undone = 0;
    while (doc.History().UndoDescription()) {
        doc.History().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 50);
    EXPECT_EQ(Breaks(), 1) << "the oldest break can no longer be undone";
    doc.History().Undo();  // nothing to undo: nothing happens
    EXPECT_EQ(Breaks(), 1);
}

TEST_F(HistoryTest, UndoRedoTextsAndCuttingTheRedoBranch) {
    EXPECT_EQ(Undo(), "(none)");
    EXPECT_EQ(Redo(), "(none)");
    Break(10);
    // The Add State record follows the break, and its description heads the undo text.
    doc.Edits().AddState(AddSignal("a", {{kStateHigh, 5}}), 5 * kNs);
    EXPECT_EQ(Undo(), "Add State");
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(Undo(), "(none)");
    EXPECT_EQ(Redo(), "Insert Break");
    EXPECT_EQ(Breaks(), 0);
    doc.History().Redo();
    EXPECT_EQ(Breaks(), 1);
    EXPECT_EQ(Redo(), "Add State");
    Break(20);  // cuts the undone Add State
    EXPECT_EQ(Redo(), "(none)");
    // Two records remain, the first break and the second; the undone Add State is gone.
    EXPECT_EQ(ListCount(doc.History().Records()), 2);
    doc.History().Redo();
    EXPECT_EQ(Breaks(), 2);
}

// The first break took sequence 1; after an undo and a new action the sequence is 2, not 1 again.
TEST_F(HistoryTest, SequencesOnlyGrow) {
    Break(10);
    doc.History().Undo();
    Break(20);  // history rebuilt from empty
    EXPECT_EQ(doc.History().CurrentSequence(), 2);
}

// The insert ends with the view's OnUpdate; undo starts with ClearSelection and ends with OnUpdate
// too.
TEST_F(HistoryTest, UndoClearsTheSelectionAndPerformRedraws) {
    Break(10);
    EXPECT_EQ(view.calls.back(), "OnUpdate");
    view.calls.clear();
    doc.History().Undo();
    ASSERT_GE(view.calls.size(), 2u);
    EXPECT_EQ(view.calls.front(), "ClearSelection");
    EXPECT_EQ(view.calls.back(), "OnUpdate");
}

// An undone break leaves a redo branch and a fresh save point, which the refused requests below
// must not disturb.
TEST_F(HistoryTest, UnknownCodesAreTracedAndRefused) {
    Break(10);
    doc.History().Undo();
    doc.Modified().TakeSavePoint();
    ScopedTraceCapture trace;
    // Each unknown code is pushed through a commit of its own and traces one line.
    for (int code : {7, 29, 97, 131, -1}) Commit(doc).Stage(EditRequest(code)).Push();
    EditRequest wrongUndo(kActInsertBreak);
    // The sixth request uses a known code but an undo code different from its own, and it is
    // refused the same way.
    wrongUndo.undoCode = kActInsertBreak + 3;
    Commit(doc).Stage(std::move(wrongUndo)).Push();
    EXPECT_EQ(trace.Lines(), std::vector<std::string>(6, kActionDoesNotExist));
    // Nothing was pushed: the redo branch survives and the diagram is not modified.
    EXPECT_EQ(Redo(), "Insert Break");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Breaks(), 0);
}

TEST_F(HistoryTest, RepeatAddSignalCopiesUnderTheNextFreeName) {
    // Sig1 is given one high edge, so the copy made by repeat has something to copy.
    Waveform* w = NewWaveform();
    CopyName(w->name, "Sig1");
    w->edges = ListCreate();
    AddEdge(nullptr, kLabelDefault, w->edges, kStateHigh, 5 * kNs);
    doc.Edits().AddWaveform(w);
    CommandState state;
    doc.OnUpdateCommand(doc_cmd::kEditRepeat, state);
    EXPECT_TRUE(state.enabled);
    doc.History().Repeat();
    ASSERT_NE(FindWaveformByName("Sig2", doc.m_waveforms), nullptr);
    // The undo text still names Sig1, the record that was repeated.
    EXPECT_EQ(Undo(), "Add signal 'Sig1'");
    doc.History().Undo();
    EXPECT_EQ(FindWaveformByName("Sig2", doc.m_waveforms), nullptr);
    EXPECT_NE(FindWaveformByName("Sig1", doc.m_waveforms), nullptr);
    // Repeat still copies the last record after an undo, dropping the undone one first.
    doc.History().Repeat();
    EXPECT_NE(FindWaveformByName("Sig2", doc.m_waveforms), nullptr);
    // Sig1's record and the repeated copy; the undone one was dropped.
    EXPECT_EQ(ListCount(doc.History().Records()), 2);
}

TEST_F(HistoryTest, RepeatInsertBreakStopsBeforeTheEnd) {
    Break(990);  // 10 units before the end of 1000
    // At 990 the repeated break would reach 1000, the end, so nothing is added; at 989 it lands at
    // 999, making three breaks.
    doc.History().Repeat();
    EXPECT_EQ(Breaks(), 1);
    Break(989);
    doc.History().Repeat();
    ASSERT_EQ(Breaks(), 3);
    EXPECT_DOUBLE_EQ(static_cast<TimeBreak*>(SLast(doc.m_timeBreaks)->item)->time, 999 * kNs);
}

TEST_F(HistoryTest, RepeatAddStateIsClippedAtTheEnd) {
    Waveform* w = AddSignal("a", {{kStateHigh, 992}});
    doc.Edits().AddState(w, 5 * kNs);  // ends at 997
    // Add State from 992 ends at 997, so the repeat has only the 3 units up to 1000.
    doc.History().Repeat();        // 3 units left
    EXPECT_EQ(Durations(w), (std::vector<double>{992, 5, 3}));
    doc.History().Repeat();  // already at the end
    EXPECT_EQ(ListCount(w->edges), 3);
}

TEST_F(HistoryTest, RepeatOnlyForRepeatableLastRecord) {
    AddSignal("a", {});
    AddSignal("b", {});
    Break(10);
    doc.Edits().MoveWaveform("a", "b");
    CommandState state;
    doc.OnUpdateCommand(doc_cmd::kEditRepeat, state);
    EXPECT_FALSE(state.enabled) << "an earlier repeatable record does not count";
    ScopedTraceCapture trace;
    // Repeat is refused with a trace line and pushes nothing, which leaves the break and the move
    // as the two records.
    doc.History().Repeat();
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{kActionCannotBeRepeated});
    EXPECT_EQ(ListCount(doc.History().Records()), 2);
}

TEST_F(HistoryTest, MoveDescriptionNamesWhatMoved) {
    AddSignal("clk", {});
    CustomRuler* r = NewCustomRuler();
    CopyName(r->name, "@&-Ruler1");
    ListAppend(doc.m_waveforms, r);
    WaveformSeparator* s = NewWaveformSeparator();
    CopyName(s->name, "@&-Spacer1");
    ListAppend(doc.m_waveforms, s);
    // The description names the kind that moved: a signal with its name, a ruler or a spacer,
    // whatever the target of the move.
    doc.Edits().MoveWaveform("clk", "@&-Spacer1");
    EXPECT_EQ(Undo(), "Move Signal 'clk'");
    doc.Edits().MoveWaveform("@&-Ruler1", "clk");
    EXPECT_EQ(Undo(), "Move Ruler");
    doc.Edits().MoveWaveform("@&-Spacer1", "@&-Ruler1");
    EXPECT_EQ(Undo(), "Move Spacer");
}

TEST(HistoryDescriptions, ThreeWayTextsFollowTheObjectKind) {
    // FindActionDescription picks a text by action code and variant; for relationships the variant
    // comes from the relationship kind.
    EXPECT_STREQ(FindActionDescription(kActInsertRelationship, RelationshipDescriptionVariant(kRelMeasure))->text,
                 "Insert Measure");
    EXPECT_STREQ(FindActionDescription(kActDeleteRelationship, RelationshipDescriptionVariant(kRelConstraint))->text,
                 "Delete RelationShip");
    EXPECT_STREQ(FindActionDescription(kActEditRelationship, RelationshipDescriptionVariant(kRelSetup))->text,
                 "Edit Delay");
    EXPECT_STREQ(FindActionDescription(kActCut, 1)->text, "Cut Draws");
    EXPECT_STREQ(FindActionDescription(kActCut, 7)->text, "Cut Waveforms");
    EXPECT_STREQ(FindActionDescription(kActInsertDrawing, 3)->text, "Insert Box");
    EXPECT_EQ(FindActionDescription(kActInsertDrawing, 0)->id, 62181);
}

TEST_F(HistoryTest, RepeatRulersAndSeparatorsTakeTheNextFreeName) {
    CustomRuler* r = NewCustomRuler();
    CopyName(r->name, "@&-Ruler1");
    r->endTime = 100 * kNs;
    r->steps = 2;
    doc.Edits().AddCustomRuler(r);
    doc.History().Repeat();
    ASSERT_NE(FindCustomRulerByName("@&-Ruler2", doc.m_waveforms, 0), nullptr);
    EXPECT_EQ(Undo(), "Add Custom Ruler '@&-Ruler1'");
    auto* copy = static_cast<CustomRuler*>(FindCustomRulerByName("@&-Ruler2", doc.m_waveforms, 0)->item);
    // The copy of a ruler with two steps has two graduations.
    EXPECT_EQ(ListCount(copy->graduations), 2);

    WaveformSeparator* s = NewWaveformSeparator();
    CopyName(s->name, "@&-Spacer1");
    doc.Edits().AddWaveformSeparator(s);
    doc.History().Repeat();
    EXPECT_NE(FindSeparatorByName("@&-Spacer2", doc.m_waveforms), nullptr);
    doc.History().Undo();
    EXPECT_EQ(FindSeparatorByName("@&-Spacer2", doc.m_waveforms), nullptr);
    EXPECT_NE(FindSeparatorByName("@&-Spacer1", doc.m_waveforms), nullptr);
}

TEST_F(HistoryTest, UndoAndRedoItemsFollowTheHistory) {
    struct Item {
        bool enabled;
        std::string text;
    };
    // Each item must be answered by the document, and its enabled state and text are returned
    // together.
    auto item = [&](int id) {
        CommandState s;
        EXPECT_TRUE(doc.OnUpdateCommand(id, s));
        return Item{s.enabled, s.text};
    };
    Item undo = item(doc_cmd::kEditUndo), redo = item(doc_cmd::kEditRedo);
    EXPECT_FALSE(undo.enabled);
    EXPECT_EQ(undo.text, "&Undo\tCtrl+Z");
    EXPECT_FALSE(redo.enabled);
    EXPECT_EQ(redo.text, "&Redo\tCtrl+Y");

    Break(10);
    Break(20);
    doc.History().Undo();
    undo = item(doc_cmd::kEditUndo);
    redo = item(doc_cmd::kEditRedo);
    EXPECT_TRUE(undo.enabled);
    // The undo text quotes the description with double quotes and the redo text with single
    // quotes.
    EXPECT_EQ(undo.text, "&Undo \"Insert Break\"\tCtrl+Z");
    EXPECT_TRUE(redo.enabled);
    EXPECT_EQ(redo.text, "&Redo 'Insert Break'\tCtrl+Y");
}

TEST_F(HistoryTest, CommandsTheDiagramCarriesOutAreAvailable) {
    // Unanswered, the main window greys a command: zoom and file commands must answer.
    for (int id : {doc_cmd::kViewShrink, doc_cmd::kViewGrow, doc_cmd::kViewFullView, doc_cmd::kFileSave,
                   doc_cmd::kFileSaveAs, doc_cmd::kFileClose, doc_cmd::kExportTdml}) {
        CommandState s;
        // Starts disabled, so only the document's answer can enable the command.
        s.enabled = false;
        EXPECT_TRUE(doc.OnUpdateCommand(id, s)) << id;
        EXPECT_TRUE(s.enabled) << id;
    }
}
