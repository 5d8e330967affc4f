// Cut, copy, paste and merge through the temporary design file, with their undo and redo.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/bus_rows.h"
#include "document/clipboard_transfer.h"
#include "document/delay_propagation.h"
#include "document/design_files.h"
#include "document/drivers/waveform_dialogs.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/merged_values.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "tests/document/timing_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder under the system temp directory, and the scripted
// application's programFolder points at it; the copy writes its temporary design file there. The
// messages member captures raised message boxes so tests can count them.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep separate tests and parallel runs apart. remove_all
        // clears whatever is already at that path before the folder is made.
        dir = fs::temp_directory_path() / ("velmora_clipboard_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.programFolder = dir.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Builds a row straight into the document's list, not through an edit, so nothing is recorded
    // for undo. The row holds one high state lasting 5e6, is condensed, and has bitIndex -1.
    static Waveform* AddRow(CTimingDoc& doc, const char* name, std::int32_t kind = kKindSignal) {
        Waveform* w = NewWaveform();
        w->kind = kind;
        CopyName(w->name, name);
        w->height = 900;
        w->condensed = 1;
        w->bitIndex = -1;
        w->edges = ListCreate();
        ListAppend(w->edges, NewEdge(nullptr, -1, kStateHigh, 5e6));
        ListAppend(doc.m_waveforms, w);
        return w;
    }
    // The annotation list is created on first use, so tests that add none leave m_annotations
    // null.
    static Annotation* AddAnnotation(CTimingDoc& doc, std::int32_t id) {
        if (!doc.m_annotations) doc.m_annotations = ListCreate();
        Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
        a->id = id;
        a->text = CopyHeapText("note");
        ListAppend(doc.m_annotations, a);
        return a;
    }
    // Names come from the records in list order, which is the row order the assertions compare.
    static std::vector<std::string> Rows(const CTimingDoc& doc) {
        std::vector<std::string> names;
        for (const void* item : SItems<const void>(doc.m_waveforms)) names.push_back(GetObjectNamePtr(item));
        return names;
    }
    // A selection as the view hands it over: a list of the selected records.
    static ListHeader* Select(std::initializer_list<void*> items) {
        // The caller owns the returned list. Callers destroy it with a null item function, so the
        // selected records stay in the document.
        ListHeader* list = ListCreate();
        for (void* item : items) ListAppend(list, item);
        return list;
    }
    // A bus of two bits with its bit rows shown above it.
    static void AddShownBus(CTimingDoc& doc, const char* name) {
        // AddRow makes the bus condensed. Reopening it with condensed 0, bitCount 2 and msb 1 lets
        // UpdateAllBusRows add its two bit rows above it.
        Waveform* bus = AddRow(doc, name, kKindBus);
        bus->condensed = 0;
        bus->bitCount = 2;
        bus->msb = 1;
        doc.Buses().UpdateAllBusRows();
    }
    // The name must exist; the node's item is returned as it is.
    static void* Row(CTimingDoc& doc, const char* name) { return doc.FindWaveformNode(name)->item; }

    fs::path dir;
    ScriptedAppServices app;
    ScopedMessageCapture messages;
};

// A copy records no undo step. Paste appends the copies after the existing rows, and a clashing
// name gets the suffix -1. One undo and one redo take both pasted rows out and back as a single
// step.
TEST_F(Clipboard, PastedRowsTakeNewNamesAndUndoRedoTakeThemOutAndBack) {
    CTimingDoc doc;
    AddRow(doc, "Sig1");
    AddRow(doc, "Sig2");
    AddRow(doc, "Other");
    ListHeader* selection = Select({Row(doc, "Sig1"), Row(doc, "Sig2")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr) << "copy records nothing";

    // The clipboard file is the user's own, in the user's folder.
    struct stat info {};
    // The copy left the temporary design file in the program folder, and its permission bits must
    // be owner read and write only.
    ASSERT_EQ(::stat((dir / "tmp_$00$.vld").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Sig1", "Sig2", "Other", "Sig1-1", "Sig2-1"}));
    EXPECT_STREQ(doc.History().UndoDescription(), "Paste");
    EXPECT_TRUE(doc.IsModified());
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Sig1", "Sig2", "Other"}));
    doc.History().Redo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Sig1", "Sig2", "Other", "Sig1-1", "Sig2-1"}));
    // No message box was raised anywhere in the sequence.
    EXPECT_TRUE(messages.Messages().empty());
}

// The redo brings back A-1 although B was copied after the undo, so the redo step replays the rows
// it pasted rather than whatever the clipboard now holds.
TEST_F(Clipboard, RedoPastesWhatWasPastedWhateverWasCopiedSince) {
    CTimingDoc doc;
    AddRow(doc, "A");
    AddRow(doc, "B");
    ListHeader* selection = Select({Row(doc, "A")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.Clipboard().Paste(0.0, 0.0);
    doc.History().Undo();
    selection = Select({Row(doc, "B")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.History().Redo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"A", "B", "A-1"}));
}

// The three rows and the annotation go in one step, described "Cut Annotation", and CutSelection
// takes the selection by address and nulls it. After top is copied, undo returns r1 to r3 between
// top and bottom in their order, plus the annotation with id 1. The paste that follows yields
// top-1, so the undo left the clipboard as top's copy.
TEST_F(Clipboard, CutRowsComeBackInTheirOrderAndTheClipboardKeepsTheLastCopy) {
    CTimingDoc doc;
    for (const char* name : {"top", "r1", "r2", "r3", "bottom"}) AddRow(doc, name);
    Annotation* note = AddAnnotation(doc, 1);
    ListHeader* selection = Select({Row(doc, "r1"), Row(doc, "r2"), Row(doc, "r3"), note});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(selection, nullptr);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"top", "bottom"}));
    EXPECT_EQ(ListCount(doc.m_annotations), 0);
    EXPECT_STREQ(doc.History().UndoDescription(), "Cut Annotation");

    // Something else is copied; undoing the cut must not overwrite it.
    selection = Select({Row(doc, "top")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"top", "r1", "r2", "r3", "bottom"}));
    ASSERT_EQ(ListCount(doc.m_annotations), 1);
    EXPECT_EQ(static_cast<Annotation*>(SFirst(doc.m_annotations)->item)->id, 1);
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc).back(), "top-1");
}

// With the bus shown the order is s, bus_0, bus_1, bus. After cutting s, undo must give back
// exactly that order, with s above the bit rows.
TEST_F(Clipboard, CutRowAboveAnExpandedBusReturnsAboveItsBitRows) {
    CTimingDoc doc;
    AddRow(doc, "s");
    AddShownBus(doc, "bus");
    const std::vector<std::string> before = Rows(doc);
    ASSERT_EQ(before.size(), 4u) << "two bit rows stand above the bus";
    ListHeader* selection = Select({Row(doc, "s")});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(Rows(doc).size(), 3u);
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), before);
}

// A bit row alone is not removed by a cut and no step is recorded, yet it is still copied, since
// the following paste records "Paste".
TEST_F(Clipboard, CutOfBitRowsAloneCopiesThemAndRecordsNothing) {
    CTimingDoc doc;
    AddShownBus(doc, "bus");
    const std::vector<std::string> before = Rows(doc);
    ListHeader* selection = Select({Row(doc, "bus_0")});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(selection, nullptr);
    EXPECT_EQ(Rows(doc), before);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_STREQ(doc.History().UndoDescription(), "Paste");
}

// Rows longer than the diagram they are pasted into are cut at its end, and the status bar says
// so, with the end in the diagram's unit; a paste that fits says nothing.
TEST_F(Clipboard, PasteSaysWhereItCutRowsAtTheDiagramsEnd) {
    // SDA runs 5e6 plus eleven alternating 80e6 states, 885e6 in all, past the target's 500e6 end.
    // Short keeps just its 5e6 state and fits.
    CTimingDoc source;
    source.m_diagramSettings.endOfDiagram = 1e9;
    Waveform* sda = AddRow(source, "SDA");
    for (int bit = 0; bit < 11; ++bit)
        ListAppend(sda->edges, NewEdge(nullptr, -1, bit % 2 ? kStateHigh : kStateLow, 80e6));
    RenumberEdges(sda);
    AddRow(source, "Short");
    // Each call puts one source row in the shared clipboard file, which the target document then
    // pastes.
    const auto copy = [&](const char* name) {
        ListHeader* selection = Select({Row(source, name)});
        source.Clipboard().CopySelection(selection);
        ListDestroy(selection, nullptr);
    };

    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 500e6;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    copy("Short");
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_TRUE(app.statusTexts.empty()) << app.statusTexts.front();

    copy("SDA");
    doc.Clipboard().Paste(0.0, 0.0);
    ASSERT_EQ(app.statusTexts.size(), 1u);
    EXPECT_EQ(app.statusTexts[0], "Pasted rows cut at the end of the diagram, 500 ns");
    double end = 0.0;
    // The pasted SDA's durations sum to exactly 500e6. The end falls 15e6 into its seventh 80e6
    // state (5e6 + 6 × 80e6 = 485e6), so that state is shortened and the rest dropped.
    for (const Edge* e : SItems<const Edge>(static_cast<Waveform*>(Row(doc, "SDA"))->edges)) end += e->duration;
    EXPECT_DOUBLE_EQ(end, 500e6) << "the cut is kept";

    doc.History().Undo();
    // Undoing the paste that cut takes its notice away, and the status line shows "Ready" again.
    EXPECT_EQ(app.status.Shown(), "Ready") << "the word goes with the cut";

    // In microseconds, on an end that is no whole unit.
    doc.m_diagramSettings.endOfDiagram = 512.5e6;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitUs;
    doc.m_numberFormat = NumberFormat{2};
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(app.status.Shown(), "Pasted rows cut at the end of the diagram, 0.5125 us");  // not 0.51
}

// The word of a cut goes once it is no longer true: after the undo of the step that cut, or a
// later paste or merge that cut nothing; the status the pointer gave last shows again. Merge
// says where it cut as paste does.
TEST_F(Clipboard, TheWordOfACutAtTheEndLastsAsLongAsTheCut) {
    // LONG runs 5e6 + 395e6 = 400e6, past the target's 300e6 end. The clipboard is left holding
    // SHORT alone, whose 5e6 fits, so the later paste here cuts nothing.
    const std::string longer = (dir / "longer.vld").string();
    {
        CTimingDoc d;
        d.m_diagramSettings.endOfDiagram = 400e6;
        ListAppend(AddRow(d, "LONG")->edges, NewEdge(nullptr, -1, kStateLow, 395e6));
        AddRow(d, "SHORT");
        ASSERT_TRUE(d.Files().StoreDesign(longer));
        ListHeader* selection = Select({Row(d, "SHORT")});
        d.Clipboard().CopySelection(selection);
        ListDestroy(selection, nullptr);
    }
    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 300e6;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    // "Ready" is set as the last status the pointer gave, which the cut notice covers and its undo
    // shows again.
    app.SetStatusText("Ready");
    const std::string merged = "Merged rows cut at the end of the diagram, 300 ns";

    // The scripted file chooser answers from fileNameAnswers in order, so MergeDiagrams opens
    // longer.vld without a dialog.
    app.fileNameAnswers.push_back(longer);
    doc.Clipboard().MergeDiagrams();
    EXPECT_EQ(app.status.Shown(), merged);
    doc.History().Undo();
    EXPECT_EQ(app.status.Shown(), "Ready") << "undone, nothing is cut";
    doc.History().Redo();
    EXPECT_EQ(app.status.Shown(), merged);
    // The paste records a new step that cut nothing, so the merge's notice is cleared.
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(app.status.Shown(), "Ready") << "the later paste cut nothing";
    // Two undos remove the paste and then the merge.
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(app.status.Shown(), "Ready");

    // The pointer's word replaces the notice, and an undo then leaves it alone; the undo of a
    // later step that cut nothing keeps the word of the one that did.
    doc.History().Redo();
    app.SetStatusText("Edit Edge");
    doc.History().Undo();
    EXPECT_EQ(app.status.Shown(), "Edit Edge");
    doc.History().Redo();
    EXPECT_EQ(app.status.Shown(), merged);
    // Moving SHORT cuts nothing. Undoing it leaves the merge standing, so the merge's notice shows
    // again.
    doc.Edits().MoveWaveform("SHORT", nullptr);
    doc.History().Undo();
    EXPECT_EQ(app.status.Shown(), merged);
}

// In the fresh folder there is no clipboard file yet. Paste raises exactly one "Failed to open
// document." message, records no step, and leaves the document unmodified.
TEST_F(Clipboard, PasteWithNothingCopiedRecordsNothing) {
    CTimingDoc doc;
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Failed to open document.");
}

// A program folder that does not exist makes the temporary file unwritable. The cut then keeps the
// row, records no step, and raises one save failure, so nothing is removed that could not be
// pasted back.
TEST_F(Clipboard, CutRemovesNothingWhenTheTemporaryFileCannotBeWritten) {
    CTimingDoc doc;
    AddRow(doc, "keep");
    app.programFolder = (dir / "missing" / "folder").string() + "/";
    ListHeader* selection = Select({Row(doc, "keep")});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Failed to save document.");
}

// Both clocks name "base", which is not copied and does not exist in the empty target. The paste
// clears each sourceClock and raises a single warning for the two.
TEST_F(Clipboard, DerivedClockWithoutItsSourceBecomesABaseClockWithOneWarning) {
    CTimingDoc source;
    AddRow(source, "base", kKindClock);
    Waveform* d1 = AddRow(source, "d1", kKindClock);
    Waveform* d2 = AddRow(source, "d2", kKindClock);
    CopyName(d1->sourceClock, "base");
    CopyName(d2->sourceClock, "base");
    ListHeader* selection = Select({d1, d2});
    source.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);

    CTimingDoc target;
    target.Clipboard().Paste(0.0, 0.0);
    ASSERT_EQ(Rows(target), (std::vector<std::string>{"d1", "d2"}));
    for (void* row : SItems<void>(target.m_waveforms)) EXPECT_STREQ(static_cast<Waveform*>(row)->sourceClock, "");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Some derived clock are being pasted without their source reference clock, they have been translated "
              "to Basic clock");
}

// Copied together with its source, the derived clock's link follows the source's new name, clk-1,
// while the original half still names clk.
TEST_F(Clipboard, PastedClockAndItsDerivedClockKeepTheirLinkUnderNewNames) {
    CTimingDoc doc;
    AddRow(doc, "clk", kKindClock);
    Waveform* derived = AddRow(doc, "half", kKindClock);
    CopyName(derived->sourceClock, "clk");
    ListHeader* selection = Select({Row(doc, "clk"), derived});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"clk", "half", "clk-1", "half-1"}));
    EXPECT_STREQ(static_cast<Waveform*>(Row(doc, "half-1"))->sourceClock, "clk-1");
    EXPECT_STREQ(derived->sourceClock, "clk") << "the diagram's own clock is not renamed";
    EXPECT_TRUE(messages.Messages().empty());
}

// Measure1 refers to rows a and b. Cutting a takes the relationship with it; undo restores row and
// relationship in one step, and redo removes both again.
TEST_F(Clipboard, CutSignalComesBackWithTheRelationshipThatReferredToIt) {
    CTimingDoc doc;
    AddRow(doc, "a");
    AddRow(doc, "b");
    doc.m_relationships = ListCreate();
    Relationship* r = NewRelationship();
    r->relKind = kRelMeasure;
    CopyName(r->name, "Measure1");
    CopyName(r->startRow, "a");
    CopyName(r->endRow, "b");
    r->startEdge = -1;
    r->endEdge = -1;
    ListAppend(doc.m_relationships, r);
    ListHeader* selection = Select({Row(doc, "a")});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"b"}));
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(ListCount(doc.m_relationships), 1);
    EXPECT_STREQ(static_cast<Relationship*>(SFirst(doc.m_relationships)->item)->name, "Measure1");
    doc.History().Redo();
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
}

// Existing ids are 1, 3 and 4. The two pasted annotations take the free ids 2 and then 5, and the
// first one lands at the paste point 500, 700. The drawing gets a new name, its centre on the
// paste point and its width kept at 100.
TEST_F(Clipboard, PastedAnnotationsAndDrawingsTakeFreeIdsAndThePastePosition) {
    CTimingDoc doc;
    AddAnnotation(doc, 1);
    Annotation* three = AddAnnotation(doc, 3);
    Annotation* second = AddAnnotation(doc, 4);
    doc.m_drawings = ListCreate();
    Drawing* box = NewDrawing();
    CopyName(box->name, "@&-Draw1");
    box->x2 = 100;
    box->y2 = 40;
    ListAppend(doc.m_drawings, box);
    ListHeader* selection = Select({three, second, box});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);

    doc.Clipboard().Paste(500.0, 700.0);
    ASSERT_EQ(ListCount(doc.m_annotations), 5);
    // Three steps from the head reach the fourth annotation, the first one pasted.
    SListNode* n = SFirst(doc.m_annotations)->next->next->next;
    auto* p1 = static_cast<Annotation*>(n->item);
    auto* p2 = static_cast<Annotation*>(n->next->item);
    EXPECT_EQ(p1->id, 2);
    EXPECT_EQ(p2->id, 5);
    EXPECT_DOUBLE_EQ(p1->x, 500.0);
    EXPECT_DOUBLE_EQ(p1->y, 700.0);
    ASSERT_EQ(ListCount(doc.m_drawings), 2);
    auto* pasted = static_cast<Drawing*>(SLast(doc.m_drawings)->item);
    EXPECT_STRNE(pasted->name, "@&-Draw1");
    EXPECT_DOUBLE_EQ((pasted->x1 + pasted->x2) / 2, 500.0);
    EXPECT_DOUBLE_EQ((pasted->y1 + pasted->y2) / 2, 700.0);
    EXPECT_DOUBLE_EQ(pasted->x2 - pasted->x1, 100.0);

    doc.History().Undo();
    EXPECT_EQ(ListCount(doc.m_annotations), 3);
    EXPECT_EQ(ListCount(doc.m_drawings), 1);
}

// other.vld holds row m, breaks at 1000 and 2000, and tpd and tsu both at 99. The merge adds m-1,
// the 2000 break and tsu only. The diagram's tpd keeps 1 and its break at 1000 is not doubled.
// Undo leaves the very same break record and one parameter.
TEST_F(Clipboard, MergeKeepsOneBreakPerTimeAndNoDuplicateParameters) {
    const std::string other = (dir / "other.vld").string();
    {
        CTimingDoc d;
        AddRow(d, "m");
        d.m_timeBreaks = ListCreate();
        for (double t : {1000.0, 2000.0}) {
            TimeBreak* b = NewTimeBreak();
            b->time = t;
            ListAppend(d.m_timeBreaks, b);
        }
        d.m_parameters = ListCreate();
        for (const char* name : {"tpd", "tsu"}) {
            Parameter* p = NewParameter();
            p->name = CopyHeapText(name);
            p->expression = CopyHeapText("99");
            DListAppend(d.m_parameters, p);
        }
        ASSERT_TRUE(d.Files().StoreDesign(other));
    }
    CTimingDoc doc;
    AddRow(doc, "m");
    doc.m_timeBreaks = ListCreate();
    TimeBreak* mine = NewTimeBreak();
    mine->time = 1000.0;
    ListAppend(doc.m_timeBreaks, mine);
    doc.m_parameters = ListCreate();
    Parameter* tpd = NewParameter();
    tpd->name = CopyHeapText("tpd");
    tpd->expression = CopyHeapText("1");
    DListAppend(doc.m_parameters, tpd);

    app.fileNameAnswers.push_back(other);
    doc.Clipboard().MergeDiagrams();
    EXPECT_STREQ(doc.History().UndoDescription(), "Merge Diagrams");
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"m", "m-1"}));
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 2);
    ASSERT_EQ(ListCount(doc.m_parameters), 2);
    EXPECT_STREQ(static_cast<Parameter*>(DFirst(doc.m_parameters)->item)->expression, "1") << "the diagram's own stays";

    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"m"}));
    ASSERT_EQ(ListCount(doc.m_timeBreaks), 1);
    EXPECT_EQ(SFirst(doc.m_timeBreaks)->item, mine);
    EXPECT_EQ(ListCount(doc.m_parameters), 1);
    doc.History().Redo();
    EXPECT_EQ(ListCount(doc.m_parameters), 2);
}

// A merged delay valued by a parameter the diagram has already takes the diagram's value, not the
// one its file placed its edges by: the merge moves those edges so that the delay holds.
TEST_F(Clipboard, MergedDelaysHoldWithTheDiagramsParameterOfTheirName) {
    // tD is evaluated as soon as it is added, so the delay naming it has a value before the file
    // is stored or merged.
    auto parameter = [](CTimingDoc& d, const char* value) {
        if (!d.m_parameters) d.m_parameters = ListCreate();
        Parameter* p = NewParameter();
        p->name = CopyHeapText("tD");
        p->expression = CopyHeapText(value);
        DListAppend(d.m_parameters, p);
        EvaluateParameter(d.m_parameters, p);
    };
    // Both diagrams end at 100 ns and read values in ns, so merging converts no values here.
    auto diagram = [](CTimingDoc& d) {
        d.m_diagramSettings.endOfDiagram = 100 * kNs;
        d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
    };
    const std::string other = (dir / "delayed.vld").string();
    {
        CTimingDoc d;
        diagram(d);
        // A first changes at 10 ns and B at 15 ns, 5 ns later, matching tD = 5 in this file. D1
        // joins edge 1 of A to edge 1 of B.
        AppendTimingRow(d, "A", kKindSignal, kStateLow, {{kStateLow, 10}, {kStateHigh, 90}});
        AppendTimingRow(d, "B", kKindSignal, kStateLow, {{kStateLow, 15}, {kStateHigh, 85}});
        d.m_relationships = ListCreate();
        ListAppend(d.m_relationships, MakeRelationship("D1", kRelDelay, "A", 1, "B", 1, "tD"));
        parameter(d, "5");
        ASSERT_TRUE(d.Files().StoreDesign(other));
    }
    CTimingDoc doc;
    diagram(doc);
    AddRow(doc, "m");
    parameter(doc, "8");
    app.fileNameAnswers.push_back(other);
    doc.Clipboard().MergeDiagrams();
    ASSERT_STREQ(doc.History().UndoDescription(), "Merge Diagrams");
    // B's first state lasts until its first transition, so its duration divided by kNs is that
    // transition's time in ns; -1 means B is missing.
    auto firstTransition = [&doc] {
        SListNode* b = doc.FindWaveformNode("B");
        return b ? static_cast<Edge*>(SFirst(static_cast<Waveform*>(b->item)->edges)->item)->duration / kNs : -1.0;
    };
    // The document's tD is 8, so B's transition moves to 10 + 8 = 18 ns instead of the file's 15.
    EXPECT_DOUBLE_EQ(firstTransition(), 18.0);
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"m"}));
    doc.History().Redo();
    EXPECT_DOUBLE_EQ(firstTransition(), 18.0);
}

// A relationship of an older file gives its value a parameter as it is merged: undo takes that
// parameter away with the rest of what the merge added, and redo brings it back.
TEST_F(Clipboard, UndoOfAMergeTakesAwayTheParametersItMadeOfValues) {
    // The stored delay has the plain value 0 and the document has no parameters. The one parameter
    // present after the merge is therefore the one it made; undo empties the list and redo
    // restores it.
    const std::string other = (dir / "older.vld").string();
    {
        CTimingDoc d;
        AddRow(d, "a");
        AddRow(d, "b");
        d.m_relationships = ListCreate();
        ListAppend(d.m_relationships, MakeRelationship("D1", kRelDelay, "a", 1, "b", 1, "0"));
        ASSERT_TRUE(d.Files().StoreDesign(other));
    }
    CTimingDoc doc;
    AddRow(doc, "m");
    app.fileNameAnswers.push_back(other);
    doc.Clipboard().MergeDiagrams();
    ASSERT_STREQ(doc.History().UndoDescription(), "Merge Diagrams");
    ASSERT_EQ(ListCount(doc.m_parameters), 1);
    EXPECT_STREQ(static_cast<Parameter*>(DFirst(doc.m_parameters)->item)->expression, "0");
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"m"}));
    EXPECT_EQ(ListCount(doc.m_parameters), 0);
    doc.History().Redo();
    EXPECT_EQ(ListCount(doc.m_parameters), 1);
}

// A file in ps (a user's RGMII skew diagram) merged into a diagram in ns: its values read in ps.
// Its plain numbers and ranges are written in ns, so that every setup, hold and delay keeps its
// time; what cannot be told to be a time is named. Alone or merged, each check holds.
TEST_F(Clipboard, MergeReadsTheMergedFilesValuesInItsUnit) {
    // Loading the file alone records each relationship's name and constraint margin. After merging
    // it into an ns diagram the same list must result, so every check keeps its time across the
    // conversion.
    const std::string rgmii = std::string(VELMORA_TEST_DATA) + "/rgmii_tx.vld";
    CTimingDoc alone;
    ASSERT_TRUE(alone.Files().LoadDesign(rgmii));
    ASSERT_EQ(alone.m_diagramSettings.valueUnit, kUnitPs);
    std::vector<std::string> checks;
    for (Relationship* r : SItems<Relationship>(alone.m_relationships))
        checks.push_back(std::string(r->name) + " " + std::to_string(alone.Delays().CheckConstraintMargin(r)));

    CTimingDoc doc;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = 100e6;
    app.fileNameAnswers.push_back(rgmii);
    doc.Clipboard().MergeDiagrams();
    std::vector<std::string> merged, expressions;
    for (Relationship* r : SItems<Relationship>(doc.m_relationships))
        merged.push_back(std::string(r->name) + " " + std::to_string(doc.Delays().CheckConstraintMargin(r)));
    EXPECT_EQ(merged, checks);
    // Plain values are rewritten from ps to ns by dividing by 1000, for example 800 to 0.8. tSETUP
    // and tHOLD refer to other parameters and keep their text unchanged.
    for (const Parameter* p : DItems<Parameter>(doc.m_parameters)) expressions.push_back(std::string(p->name) + " = " + p->expression);
    EXPECT_EQ(expressions, (std::vector<std::string>{"tSKT = -0.5,0.5", "tSU = 1", "tH = 0.8", "tSETUP = tSU,1000000",
                                                     "tHOLD = tH,1000000", "tTXC = 8", "tCLK250 = 4", "tDLY = 2"}));
    double mn = 0, mx = 0;
    // The range evaluates as a couple, its two ends given back as minimum and maximum.
    ASSERT_EQ(doc.Parameters().EvaluateParameterValue("tSKT", &mn, &mx), kEvalCouple);
    EXPECT_DOUBLE_EQ(mn, -0.5);
    EXPECT_DOUBLE_EQ(mx, 0.5);
    // A single message reports both the values rewritten and those kept as written.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "'rgmii_tx.vld' reads its values in ps, this diagram in ns: its plain numbers and ranges were read as "
              "times and written in ns.\n"
              "No relationship reads these as times; a count or a ratio among them needs its number back:\n"
              "    parameter 'tSU' = 1000 -> 1\n    parameter 'tH' = 800 -> 0.8\n    parameter 'tTXC' = 8000 -> 8\n"
              "    parameter 'tCLK250' = 4000 -> 4\n    parameter 'tDLY' = 2000 -> 2\n"
              "These were kept as written and now read in ns; check them:\n"
              "    parameter 'tSETUP' = tSU,1000000\n    parameter 'tHOLD' = tH,1000000");
}

// A merged plain number or range keeps its digits, moved by the powers of ten between the units;
// any other text is none of them.
TEST(MergedValues, PlainNumbersAndRangesShiftDigitByDigit) {
    // The digits field is the power of ten the value moves by: -3 turns 5 into 0.005, and 3 turns
    // .5 into 500. A number with an exponent changes only its exponent, so 2.5e3 by -3 gives
    // 2.5e0. A range keeps its two ends without the space, and -0 becomes 0. Names, expressions,
    // three ends, empty text, two points and a bare e are rejected.
    struct Case {
        const char* text;
        int digits;
        const char* shifted;  // none: not a plain value
    } cases[] = {
        {"5", -3, "0.005"},   {"-500, 500", -3, "-0.5,0.5"}, {"2.5", 3, "2500"},   {".5", 3, "500"},
        {"+1.25", 6, "1250000"}, {"-0", 3, "0"},            {"2.5e3", -3, "2.5e0"}, {"1e-2", 3, "1e1"},
        {"tA", 3, nullptr},   {"2*3", 3, nullptr},          {"1,2,3", 3, nullptr},  {"", 3, nullptr},
        {"1.2.3", 3, nullptr}, {"5e", 3, nullptr},
    };
    for (const Case& c : cases) {
        std::string shifted;
        // The result says whether the text was a plain value, and the shifted text is checked only
        // when it was.
        EXPECT_EQ(ShiftPlainValue(c.text, c.digits, &shifted), c.shifted != nullptr) << c.text;
        if (c.shifted) EXPECT_EQ(shifted, c.shifted) << c.text;
    }
}

// The file ends at 1e9 with breaks at 1e6 and 5e8. In a diagram ending at 1e8 the 5e8 break lies
// past the end and is dropped, and the diagram's own end is kept.
TEST_F(Clipboard, MergeLeavesOutWhatLiesBeyondTheDiagramsEnd) {
    const std::string other = (dir / "long.vld").string();
    {
        CTimingDoc d;
        d.m_diagramSettings.endOfDiagram = 1e9;
        d.m_timeBreaks = ListCreate();
        for (double t : {1e6, 5e8}) {
            TimeBreak* b = NewTimeBreak();
            b->time = t;
            ListAppend(d.m_timeBreaks, b);
        }
        ASSERT_TRUE(d.Files().StoreDesign(other));
    }
    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 1e8;
    app.fileNameAnswers.push_back(other);
    doc.Clipboard().MergeDiagrams();
    ASSERT_EQ(ListCount(doc.m_timeBreaks), 1);
    EXPECT_DOUBLE_EQ(static_cast<TimeBreak*>(SFirst(doc.m_timeBreaks)->item)->time, 1e6);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 1e8) << "the diagram keeps its own settings";
}

// A file that is not a design leaves the rows as they were and m_relationships null. One error
// naming the path is raised, and m_notLoading reads 1 afterwards.
TEST_F(Clipboard, MergeOfABadFileChangesNothing) {
    const std::string bad = (dir / "bad.vld").string();
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a design", f);
    std::fclose(f);
    CTimingDoc doc;
    AddRow(doc, "mine");
    app.fileNameAnswers.push_back(bad);
    doc.Clipboard().MergeDiagrams();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"mine"}));
    EXPECT_EQ(doc.m_relationships, nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Error reading file '" + bad + "' \nNot a Velmora valid file");
    EXPECT_EQ(doc.m_notLoading, 1);
}

// A file with a clock marked for snapping and a 2-bit bus shown with its bit rows, as a user saved
// it (a bit row made taller, so that bit rows made again from the bus would differ); the document
// has it open.
class ShownBus : public Clipboard {
protected:
    // The design is stored from a separate document, then loaded into doc so every test starts
    // from what loading gives. saved holds the bytes doc writes right after loading, the reference
    // each undo must reproduce.
    void SetUp() override {
        Clipboard::SetUp();
        file = (dir / "shown_bus.vld").string();
        {
            CTimingDoc d;
            d.m_diagramSettings.endOfDiagram = 200e6;
            d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
            Waveform* clk = AppendTimingRow(d, "Clk1", kKindClock, kStateLow, {});
            clk->clockPeriod = 20e6;
            clk->dutyCycle = 50;
            AppendExpandedBus(d, "Bus2", 1, {{kStateValid, 40}, {kStateValid, 60}}, 1);
            // A bit row taller than the others makes any rebuilt bit rows differ from the saved
            // file.
            static_cast<Waveform*>(Row(d, "Bus2_0"))->height = 1500;
            AppendTimingRow(d, "Sig", kKindSignal, kStateLow, {{kStateHigh, 30}});
            CopyName(d.m_diagramSettings.markedWaveform, "Clk1");
            ASSERT_TRUE(d.Files().StoreDesign(file));
        }
        ASSERT_TRUE(doc.Files().LoadDesign(file));
        saved = Saved();
    }
    // The diagram as the document's own save writes it.
    std::string Saved() {
        // Each call overwrites now.vld in the test folder and returns the whole file read as
        // binary.
        const std::string path = (dir / "now.vld").string();
        EXPECT_TRUE(doc.Files().StoreDesign(path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Copy(const char* row) {
        ListHeader* selection = Select({Row(doc, row)});
        doc.Clipboard().CopySelection(selection);
        ListDestroy(selection, nullptr);
    }
    std::string file;
    std::string saved;
    CTimingDoc doc;
};

// Pasting a copy of Clk1 leaves Clk1 as the marked row. The undo must reproduce the saved bytes
// and clear the modified flag, and a later AddState and its undo must keep them equal.
TEST_F(ShownBus, UndoOfAPasteGivesBackTheFileAndTheMarkedRow) {
    Copy("Clk1");
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Bus2_0", "Bus2_1", "Bus2", "Sig", "Clk1-1"}));
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "Clk1") << "the diagram's marked row is its own";
    doc.History().Undo();
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Bus2_0", "Bus2_1", "Bus2", "Sig"}));
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "Clk1");
    EXPECT_TRUE(Saved() == saved) << "the file differs after the undo (bit rows, marked row or an empty list)";
    EXPECT_FALSE(doc.IsModified());
    // A later change and its undo keep it so.
    doc.Edits().AddState(static_cast<Waveform*>(Row(doc, "Sig")), 10e6);
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);
}

// Copied without its bus, Bus2_1 is pasted at the end as a plain signal, not a bit row. Deleting
// its state 2 is an ordinary edit, and two undos, the delete then the paste, restore the file.
TEST_F(ShownBus, ABitRowPastedWithoutItsBusArrivesAsASignal) {
    Copy("Bus2_1");
    doc.Clipboard().Paste(0.0, 0.0);
    auto* pasted = static_cast<Waveform*>(Row(doc, "Bus2_1-1"));
    EXPECT_EQ(pasted->kind, kKindSignal);
    EXPECT_EQ(pasted->bitRow, 0);
    EXPECT_EQ(Rows(doc).back(), "Bus2_1-1");
    // Its states are its own: deleting one is an edit of the pasted row.
    doc.Edits().DeleteState(pasted, 2);
    EXPECT_STREQ(doc.History().UndoDescription(), "Del State");
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);

    // With its bus it goes with the bus, which arrives shown with them, named from the bus's new
    // name as expanding it names them.
    ListHeader* selection = Select({Row(doc, "Bus2_0"), Row(doc, "Bus2_1"), Row(doc, "Bus2")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Bus2_0", "Bus2_1", "Bus2", "Sig", "Bus2-1_0", "Bus2-1_1",
                                                   "Bus2-1"}));
    EXPECT_EQ(static_cast<Waveform*>(Row(doc, "Bus2-1"))->condensed, 0);
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);
}

// A shown bus cut and pasted back comes back shown, its bit rows with their own heights; undo
// of both gives back the file.
TEST_F(ShownBus, ACutShownBusIsPastedBackWithItsBitRows) {
    // Cutting the bus alone also removes its bit rows. Paste puts all three back at the end,
    // Bus2_0 still 1500 tall, and two undos, the paste then the cut, restore the file.
    ListHeader* selection = Select({Row(doc, "Bus2")});
    doc.Clipboard().CutSelection(&selection);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Sig"}));
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Sig", "Bus2_0", "Bus2_1", "Bus2"}));
    EXPECT_EQ(static_cast<Waveform*>(Row(doc, "Bus2"))->condensed, 0);
    EXPECT_EQ(static_cast<Waveform*>(Row(doc, "Bus2_0"))->height, 1500);
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);
}

// A bus with its bit range in its name pasted beside itself keeps the range last, so that its
// bit rows take names of their own, as expanding the copy names them.
TEST_F(Clipboard, ABusCopyKeepsItsBitRangeLastAndItsBitRowsTheirOwnNames) {
    // The suffix goes before the bit range, giving D-1[1:0], and the copy's bit rows are D-1_0 and
    // D-1_1.
    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 200e6;
    AppendExpandedBus(doc, "D[1:0]", 1, {{kStateValid, 40}, {kStateValid, 60}}, 1);
    ListHeader* selection = Select({Row(doc, "D[1:0]")});
    doc.Clipboard().CopySelection(selection);
    ListDestroy(selection, nullptr);
    doc.Clipboard().Paste(0.0, 0.0);
    EXPECT_EQ(Rows(doc), (std::vector<std::string>{"D_0", "D_1", "D[1:0]", "D-1_0", "D-1_1", "D-1[1:0]"}));
}

// The dialog is filled from the bus's edge 2 and only the latest text is changed. Applying records
// "Edit Edge" and leaves Bus2_0 at 1500. Undo, redo and undo again each bring back the saved file.
TEST_F(ShownBus, UndoOfTheEdgeDialogOnTheBusGivesBackItsBitRows) {
    auto* bus = static_cast<Waveform*>(Row(doc, "Bus2"));
    EdgePropFields dlg;
    FillEdgePropDlg(doc, bus, 2, dlg);
    dlg.m_initialTime = 40;
    dlg.m_timeText = "40";
    dlg.m_latestText = "0.5";
    ASSERT_TRUE(ApplyToEdge(doc, dlg));
    EXPECT_STREQ(doc.History().UndoDescription(), "Edit Edge");
    EXPECT_EQ(static_cast<Waveform*>(Row(doc, "Bus2_0"))->height, 1500) << "the bit rows stay as they are";
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);
    doc.History().Redo();
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);

    // A new time: the bit rows follow the bus, and come back with it.
    FillEdgePropDlg(doc, bus, 2, dlg);
    dlg.m_initialTime = 40;
    dlg.m_timeText = "45";
    ASSERT_TRUE(ApplyToEdge(doc, dlg));
    EXPECT_DOUBLE_EQ(GetEdgeTime(static_cast<Waveform*>(Row(doc, "Bus2_1")), 1), 45e6);
    doc.History().Undo();
    EXPECT_TRUE(Saved() == saved);
}

// Edits of the rows around a shown bus and of the bus itself, each undone, leave the file as it
// was: the bit rows stay the bus's, with their own heights.
TEST_F(ShownBus, EditsAroundTheBusAndTheirUndoLeaveTheFileAsItWas) {
    // The cases run in turn on one doc, each starting where the previous undo left off. Each must
    // record a step, so an edit that recorded nothing fails instead of passing untouched.
    auto bus = [](CTimingDoc& d) { return static_cast<Waveform*>(Row(d, "Bus2")); };
    auto selection = [](CTimingDoc& d, std::initializer_list<const char*> names) {
        ListHeader* list = ListCreate();
        for (const char* name : names) ListAppend(list, Row(d, name));
        return list;
    };
    const struct {
        const char* name;
        std::function<void(CTimingDoc&)> edit;
    } cases[] = {
        {"a row moved to the top", [](CTimingDoc& d) { d.Edits().MoveWaveform("Sig", nullptr); }},
        {"the bus moved down", [](CTimingDoc& d) { d.Edits().MoveWaveform("Bus2", "Sig"); }},
        {"a state added to the bus", [&](CTimingDoc& d) { d.Edits().AddState(bus(d), 10e6); }},
        {"a pulse added to the bus", [&](CTimingDoc& d) { d.Edits().AddPulse(bus(d), 2, 10e6); }},
        {"a row cut",
         [&](CTimingDoc& d) {
             ListHeader* list = selection(d, {"Sig"});
             d.Clipboard().CutSelection(&list);
         }},
        {"rows deleted",
         [&](CTimingDoc& d) {
             ListHeader* list = selection(d, {"Clk1", "Sig"});
             d.Edits().DeleteSelection(&list);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CurrentSequence identifies the latest recorded step, so a change after the edit shows a
        // step was recorded.
        const std::int32_t step = doc.History().CurrentSequence();
        c.edit(doc);
        ASSERT_NE(doc.History().CurrentSequence(), step) << "nothing was recorded";
        doc.History().Undo();
        EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Clk1", "Bus2_0", "Bus2_1", "Bus2", "Sig"}));
        EXPECT_TRUE(Saved() == saved);
        EXPECT_FALSE(doc.IsModified());
    }
}

}  // namespace
