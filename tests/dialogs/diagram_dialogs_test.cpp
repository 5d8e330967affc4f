// The drivers of the dialogs of the whole diagram, run through the real dialogs: Diagram
// Properties, Search && Replace Waveform Name and a time break's properties.
#include "dialogs/option_dialogs.h"
#include "document/drivers/diagram_dialogs.h"
#include "document/edit_operations.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

// The fixture adds nothing to DialogTest; each test queues a dialog script with host.Then and then
// calls the driver, which opens the dialog that runs it.
class DiagramDialogsTest : public DialogTest {};

TEST_F(DiagramDialogsTest, DiagramPropertiesStartsFromTheFileNameAndKeepsAuthorAndCompany) {
    // The title carries the extension and a trailing " *"; the dialog is expected to start from
    // the bare stem, "memory_read".
    doc.SetTitle("memory_read.vld *");
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(1282), "memory_read");
        d.Type(1292, "R. Ferrand");
        d.Type(1293, "Orbis");
        d.Select(1361, 2);
        d.Type(1300, "2027");
        d.Press(kIdOk);
    });
    // The values the script entered reach the document only after OK.
    EditDiagramProperties(doc);
    EXPECT_EQ(doc.m_diagramSettings.properties[kPropAuthor], "R. Ferrand");
    EXPECT_EQ(doc.m_diagramSettings.month, 2);
    EXPECT_EQ(doc.m_diagramSettings.year, 2027);
    // The company goes to the application's settings, not the document's, while the author stays
    // with the diagram.
    EXPECT_EQ(app.Settings().Company, "Orbis");
    EXPECT_TRUE(doc.IsModified());
    // The document is marked modified, but the change is no undo step.
    EXPECT_EQ(UndoText(), "(none)");
}

TEST_F(DiagramDialogsTest, ATimeBreakMovesOrGoesBelowOneUnit) {
    // The break is inserted through Edits(), so it is itself a history step before the dialog
    // opens.
    doc.Edits().InsertTimeBreak(50 * kNs, 0);
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(1060), "50");
        EXPECT_EQ(d.Text(1050), "ns");
        d.Select(1063, 2);
        d.Type(1060, "30");
        d.Press(kIdOk);
    });
    // Typing 30 for the break at 50 moves it rather than adding a second one, so one "Edit Break"
    // step covers both the time and the chosen style.
    EditTimeBreakProperties(doc, 50 * kNs);
    ASSERT_NE(doc.FindTimeBreakAt(30 * kNs), nullptr);
    EXPECT_EQ(doc.FindTimeBreakAt(30 * kNs)->style, 2);
    EXPECT_EQ(UndoText(), "Edit Break");

    host.Then([](Dialog& d) {
        // 0.5 is below one ns, the diagram's unit, so the break is removed rather than moved.
        d.Type(1060, "0.5");
        d.Press(kIdOk);
    });
    EditTimeBreakProperties(doc, 30 * kNs);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 0);
    EXPECT_EQ(UndoText(), "Delete Break");
}

TEST_F(DiagramDialogsTest, ATimeBreakIsNotMovedOntoAnotherBreak) {
    doc.Edits().InsertTimeBreak(30 * kNs, 0);
    doc.Edits().InsertTimeBreak(50 * kNs, 0);
    host.Then([](Dialog& d) {
        d.Type(1060, "30");
        d.Press(kIdOk);
    });
    // Moving the break at 50 onto the one at 30 is refused with a message, and both breaks stay.
    EditTimeBreakProperties(doc, 50 * kNs);
    EXPECT_EQ(Shown(), std::vector<std::string>{"A break already exists at this position"});
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 2);
    EXPECT_NE(doc.FindTimeBreakAt(50 * kNs), nullptr);
    // The last step is still the second insert from the setup, so the refusal added none.
    EXPECT_EQ(UndoText(), "Insert Break");

    // Its own time with another style is an edit of the break.
    host.Then([](Dialog& d) {
        d.Select(1063, 1);
        d.Press(kIdOk);
    });
    // The break's own time is not treated as a collision with itself.
    EditTimeBreakProperties(doc, 50 * kNs);
    ASSERT_NE(doc.FindTimeBreakAt(50 * kNs), nullptr);
    EXPECT_EQ(doc.FindTimeBreakAt(50 * kNs)->style, 1);
    EXPECT_EQ(doc.m_diagramSettings.breakStyle, 1) << "the style of the next break inserted";
    EXPECT_EQ(UndoText(), "Edit Break");
    // Still only the earlier refusal: this OK showed no message.
    EXPECT_EQ(Shown().size(), 1u);
    // The diagram's style, which its file keeps, is part of the step.
    doc.History().Undo();
    EXPECT_EQ(doc.FindTimeBreakAt(50 * kNs)->style, 0);
    EXPECT_EQ(doc.m_diagramSettings.breakStyle, 0);
    doc.History().Redo();
    EXPECT_EQ(doc.m_diagramSettings.breakStyle, 1);
}

TEST_F(DiagramDialogsTest, SearchAndReplaceRenamesTheRows) {
    AddSignal("DATA_IN", {{kStateLow, 10}});
    AddSignal("DATA_OUT", {{kStateLow, 10}});
    host.Then([](Dialog& d) {
        d.Type(1056, "DATA");
        d.Type(1057, "BUS");
        d.Press(kIdOk);
    });
    // Each name containing the search text has it replaced, so DATA_IN becomes BUS_IN and DATA_OUT
    // becomes BUS_OUT, all in one step.
    SearchReplaceWaveformName(doc);
    EXPECT_EQ(UndoText(), "Search & Replace");
    EXPECT_STREQ(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item)->name, "BUS_IN");
}

TEST_F(DiagramDialogsTest, SearchAndReplaceRefusesDuplicateNamesAndIgnoresAnUnchangedText) {
    AddSignal("Clk", {{kStateLow, 10}});
    AddSignal("Clock", {{kStateLow, 10}});
    host.Then([](Dialog& d) {
        d.Type(1056, "Clk");
        d.Type(1057, "Clock");
        d.Press(kIdOk);
    });
    // Replacing Clk with Clock would give two rows named Clock, so nothing is renamed and no step
    // is recorded.
    SearchReplaceWaveformName(doc);
    EXPECT_EQ(Shown(),
              std::vector<std::string>{"Cannot proceed.\nThis operation will result in duplicate waveform names"});
    // Every captured message, not only the first, must carry this caption.
    for (const MessageRequest& m : messages.Messages()) EXPECT_EQ(m.caption, "Error found");
    EXPECT_EQ(UndoText(), "(none)");

    host.Then([](Dialog& d) {
        d.Type(1056, "Clk");
        d.Type(1057, "Clk");
        d.Press(kIdOk);
    });
    // Replacing a text with itself changes nothing: no step and no new message, so the earlier
    // error is still the only one captured.
    SearchReplaceWaveformName(doc);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_EQ(Shown().size(), 1u);
}

}  // namespace
