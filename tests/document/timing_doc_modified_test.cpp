// The modified mark "*" in the title follows the save point and changes made outside the history.
#include <gtest/gtest.h>

#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/modified_state.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"

TEST(TimingDocModified, MarkAppearsOnceAndGoesWithTheSave) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.SetTitle("Timing1");
    doc.Modified().Update();
    EXPECT_EQ(doc.GetTitle(), "Timing1");
    EXPECT_FALSE(doc.IsModified());

    doc.Modified().Mark();
    EXPECT_EQ(doc.GetTitle(), "Timing1*");
    EXPECT_TRUE(doc.IsModified());
    doc.Modified().Mark();
    EXPECT_EQ(doc.GetTitle(), "Timing1*") << "never two marks";

    doc.Modified().TakeSavePoint();
    EXPECT_EQ(doc.GetTitle(), "Timing1");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(app.mainTitleUpdates, 4) << "the main window's caption follows every update";
}

TEST(TimingDocModified, ChangeOutsideTheHistoryIsNotForgottenByAReturnToTheSavePoint) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.SetTitle("d.vld");
    doc.Modified().TakeSavePoint();
    doc.Modified().Mark();
    // Undo and redo back to the saved action end with this recomputation: the diagram still
    // differs from its file, so the mark must stay.
    doc.Modified().Update();
    EXPECT_EQ(doc.GetTitle(), "d.vld*");
    EXPECT_TRUE(doc.IsModified());
}

TEST(TimingDocModified, StrayMarksInTheTitleAreRemoved) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.SetTitle("a*b.vld**");
    doc.Modified().Update();
    EXPECT_EQ(doc.GetTitle(), "ab.vld");
    EXPECT_EQ(doc.Modified().TitleWithoutMark(), "ab.vld");
}

TEST(TimingDocModified, ActionSequenceNumbersNeverRepeat) {
    // An action recorded after an undo must not take the number of the saved one, or the
    // diagram would show as unmodified while it differs from its file.
    ScriptedAppServices app;
    CTimingDoc doc;
    const std::int32_t first = doc.Modified().NextActionSequence();
    const std::int32_t second = doc.Modified().NextActionSequence();
    const std::int32_t third = doc.Modified().NextActionSequence();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

namespace {

constexpr double kNs = 1e6;

struct HistoryFixture {
    ScriptedAppServices app;
    CTimingDoc doc;
    HistoryFixture() {
        doc.SetTitle("T.vld");
        doc.Modified().Update();
    }
    void Act(double ns) { doc.Edits().InsertTimeBreak(ns * kNs, 0); }
    std::string Title() const { return doc.GetTitle(); }
};

}  // namespace

TEST(TimingDocModified, MarkFollowsRecordedActionsUndoAndRedo) {
    HistoryFixture f;
    EXPECT_EQ(f.Title(), "T.vld");
    f.Act(100);
    EXPECT_EQ(f.Title(), "T.vld*");
    f.doc.History().Undo();
    EXPECT_EQ(f.Title(), "T.vld");
    EXPECT_FALSE(f.doc.IsModified());
    f.doc.History().Redo();
    EXPECT_EQ(f.Title(), "T.vld*");
    f.doc.Modified().TakeSavePoint();
    EXPECT_EQ(f.Title(), "T.vld");
    f.doc.History().Undo();
    EXPECT_EQ(f.Title(), "T.vld*") << "undoing the saved action changes the diagram";
    f.doc.History().Redo();
    EXPECT_EQ(f.Title(), "T.vld");
}

TEST(TimingDocModified, NewActionAfterUndoNeverLooksLikeTheSavedOne) {
    // Saved after A: undo A, then record B.
    {
        HistoryFixture f;
        f.Act(100);
        f.doc.Modified().TakeSavePoint();
        f.doc.History().Undo();
        f.Act(200);
        EXPECT_EQ(f.Title(), "T.vld*");
    }
    // Saved after A and B: undo B, then record C.
    {
        HistoryFixture f;
        f.Act(100);
        f.Act(200);
        f.doc.Modified().TakeSavePoint();
        f.doc.History().Undo();
        f.Act(300);
        EXPECT_EQ(f.Title(), "T.vld*");
    }
}

TEST(TimingDocModified, UndoAndRedoBackToTheSaveKeepAChangeMadeOutsideTheHistory) {
    HistoryFixture f;
    f.Act(100);
    f.doc.Modified().TakeSavePoint();
    f.doc.Modified().Mark();  // e.g. new diagram properties
    EXPECT_EQ(f.Title(), "T.vld*");
    f.doc.History().Undo();
    f.doc.History().Redo();
    EXPECT_EQ(f.Title(), "T.vld*") << "the properties still differ from the file";
    f.doc.Modified().TakeSavePoint();
    EXPECT_EQ(f.Title(), "T.vld");
}
