// Undo and redo of every drag, and of the edits a release or a dialog makes, on a diagram whose
// times are not whole display units (as files from other tools, parameters and delays leave
// them): the saved file comes back byte for byte, and the "*" shows exactly when the diagram
// differs from its file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/design_files.h"
#include "document/doc_commands.h"
#include "document/diagram_views.h"
#include "document/diagram_view_sink.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "interaction_fixture.h"
#include "view/commands/waveform_commands.h"
#include "saved_diagram.h"
#include "tests/unique_temp.h"

using namespace viewtest;

namespace {

// A case's name as a test's name: its letters and digits, the rest as '_'.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class ExactUndoTest;

struct UndoCase {
    const char* name;
    std::function<void(ExactUndoTest&)> edit;
    const char* undo;  // the step's Undo text
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class ExactUndoTest : public InteractionTest, public ::testing::WithParamInterface<UndoCase> {
public:
    ExactUndoTest() {
        // Transitions at 10.25, 23.58 and 54.18 ns.
        a = AddSignal("a", {{kStateHigh, 10.25}, {kStateLow, 40.0 / 3}, {kStateHigh, 30.6}});
        b = AddSignal("b", {{kStateLow, 30.5}, {kStateHigh, 469.75}});
        Edge* rise = FindEdgeByIndex(b, 2);
        rise->minUncertainty = 0.3 * kNs;
        rise->maxUncertainty = 0.7 * kNs;
        Relationship* delay = AddDelay("D1", "a", 1, "b", 1, "20.25");
        CopyName(delay->hostRow, "b");
        measure = AddRelationship("M1", kRelMeasure, "a", 3, "b", 1, nullptr);
        measure->labelOffsetX = 1.5 * kNs;
        measure->labelOffsetY = 300.25;

        // A bus shown with its bit rows: a drag of its edge gives them new records.
        bus = AppendExpandedBus(doc, "d", 1, {{kStateValid, 12.75}, {kStateValid, 20.5}, {kStateValid, 40}}, 1);

        ruler = NewCustomRuler();
        CopyName(ruler->name, "@&-Ruler1");
        ruler->startTime = 0.0;
        ruler->endTime = 100.5 * kNs;
        ruler->steps = 4;
        RebuildRulerGraduations(ruler, -1);
        ListAppend(doc.m_waveforms, ruler);

        doc.m_sampleEvents = ListCreate();
        sample = NewSampleEvent();
        CopyName(sample->name, "SampleEvent1");
        CopyName(sample->triggerRow, "a");
        sample->edge = 1;
        CopyName(sample->secondRow, "b");
        sample->time = 300.3 * kNs;
        ListAppend(doc.m_sampleEvents, sample);

        doc.m_flagEvents = ListCreate();
        flag = NewFlagEvent();
        CopyName(flag->name, "Flag1");
        CopyName(flag->triggerRow, "b");
        flag->time = 350.35 * kNs;
        ListAppend(doc.m_flagEvents, flag);

        doc.m_timeBreaks = ListCreate();
        TimeBreak* k = NewTimeBreak();
        k->time = 150.25 * kNs;
        ListAppend(doc.m_timeBreaks, k);
        doc.m_diagramSettings.endOfDiagram = 560.75 * kNs;

        Make();
        // Placed against the rows as the layout put them.
        doc.m_annotations = ListCreate();
        Annotation* n = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
        n->x = 400.3 * kNs, n->y = Mid(a) - 100, n->boxWidth = 20 * kNs, n->boxHeight = 200;
        SetHeapText(&n->text, "setup time");
        ListAppend(doc.m_annotations, n);
        // One under b, which follows b down when b's arrows take another lane.
        Annotation* under = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
        under->x = 200.3 * kNs, under->y = Mid(bus) - 100, under->boxWidth = 20 * kNs, under->boxHeight = 200;
        SetHeapText(&under->text, "hold");
        ListAppend(doc.m_annotations, under);
        doc.m_drawings = ListCreate();
        Drawing* d = NewDrawing();
        CopyName(d->name, "@&-Draw1");
        d->drawingKind = kDrawLine;
        // Its start moved 5 ns and back by the same distance is not the number it was.
        d->x1 = 450.0 / 7 * kNs, d->x2 = 100 * kNs, d->y1 = d->y2 = Mid(a);
        SetHeapText(&d->labelText, "wait");
        ListAppend(doc.m_drawings, d);
        Paint();

        painting = std::make_unique<PaintingView>(*this);
        doc.AddView(painting.get());
        doc.SetPathName((folder / "diagram.vld").string());
        doc.SetTitle("diagram.vld");
    }
    ~ExactUndoTest() override {
        doc.RemoveView(painting.get());
        std::filesystem::remove_all(folder);
    }

    std::vector<char> Save() { return SaveDiagram(doc); }
    std::vector<char> WouldSave() { return viewtest::WouldSave(doc, folder / "scratch.vld"); }
    bool Starred() const { return viewtest::Starred(doc); }

    std::filesystem::path folder = [] {
        const std::filesystem::path p = UniqueTempPath("exact-undo");
        std::filesystem::create_directories(p);
        return p;
    }();
    Waveform *a, *b, *bus;
    Relationship* measure;
    CustomRuler* ruler;
    SampleEvent* sample;
    FlagEvent* flag;
    std::unique_ptr<PaintingView> painting;
};

const UndoCase kCases[] = {
    // Drags through the view.
    {"edge with a delay's far end", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 10.25, {12, 14}); }, "Edit Edge"},
    {"edge a third of a unit off", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 23.5833, {28}); }, "Edit Edge"},
    {"trailing edge", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 54.1833, {60}); }, "Edit Edge"},
    {"bus edge", [](ExactUndoTest& t) { t.Drag(t.Mid(t.bus), 12.75, {16}); }, "Edit Edge"},
    // The bus is made again from its bits: undo gives back its own values and texts.
    {"bit row edge",
     [](ExactUndoTest& t) { t.Drag(t.Mid(FindWaveformByName("d_0", t.doc.m_waveforms)->item), 12.75, {16}); },
     "Edit Edge"},
    {"time break", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 150.25, {160}); }, "Edit Break"},
    {"annotation", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 405, {430}); }, "Move Annotation"},
    {"drawing body", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 80, {85}); }, "Move Draw"},
    {"drawing end", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), 100, {110}); }, "ReSize Draw"},
    {"sample event body",
     [](ExactUndoTest& t) {
         const double lane = t.view->Caches().Places().Of(t.sample).depth;
         t.Down(300.3, lane);
         t.Move(200, t.Mid(t.a), {true});
         t.Up(200, t.Mid(t.a));
     },
     "Edit Sample Event"},
    {"end of the diagram, cutting a row", [](ExactUndoTest& t) { t.Drag(300, 560.75, {450}); }, "Fix end Diagram"},
    // The delay, the measure and the sample event go with b's lanes: the rows below and the note
    // under b move up.
    {"end of the diagram, cutting relationships",
     [](ExactUndoTest& t) {
         const std::int32_t lanes = t.b->laneCount;
         t.Drag(300, 560.75, {20});
         ASSERT_LT(t.b->laneCount, lanes);
     },
     "Fix end Diagram"},
    {"name column", [](ExactUndoTest& t) { t.Drag(t.Mid(t.a), -2.5, {10}); }, "Resize Name Column"},
    // The edits the other releases and the dialogs make.
    {"relationship to another lane",
     [](ExactUndoTest& t) { t.doc.Edits().MoveRelationship(t.measure, RoundHalf(t.Mid(t.b) + 300)); },
     "Move Measure 'M1'"},
    {"relationship label",
     [](ExactUndoTest& t) { t.doc.Edits().MoveRelationshipText(t.measure, 40.3 * kNs, t.Mid(t.b) + 0.5); },
     "Move RelationShip Text"},
    {"sample event label",
     [](ExactUndoTest& t) { t.doc.Edits().MoveSampleEventText(t.sample, 310.7 * kNs, t.Mid(t.b) + 0.5); },
     "Move Sample Event Text"},
    {"flag", [](ExactUndoTest& t) { t.doc.Edits().MoveFlagEvent(t.flag, RoundHalf(t.Mid(t.b) + 400)); },
     "Move Flag 'Flag1'"},
    {"flag label", [](ExactUndoTest& t) { t.doc.Edits().MoveFlagText(t.flag, 355.1 * kNs, t.Mid(t.b) + 0.5); },
     "Move Text Flag"},
    {"drawing label",
     [](ExactUndoTest& t) {
         t.doc.Edits().MoveDrawingText(static_cast<Drawing*>(SFirst(t.doc.m_drawings)->item), 70.3 * kNs,
                                       t.Mid(t.a) + 0.5);
     },
     "Move Text Draw"},
    {"ruler graduation", [](ExactUndoTest& t) { t.doc.Edits().MoveRulerGraduation(t.ruler->name, 1, 30); },
     "Move Ruler Grad"},
    // A measure over b's others takes a lane of its own: the rows below and the note under b move.
    {"relationship taking a new lane",
     [](ExactUndoTest& t) {
         const std::int32_t lanes = t.b->laneCount;
         t.doc.Edits().InsertRelationship(MakeRelationship("M2", kRelMeasure, "a", 1, "b", 2, nullptr));
         ASSERT_GT(t.b->laneCount, lanes);
     },
     "Insert Measure"},
    {"edge by the drag's edit operation", [](ExactUndoTest& t) { t.doc.Edits().EditEdge(t.a, 2, 40); }, "Edit Edge"},
    {"edge time typed in its dialog",
     [](ExactUndoTest& t) {
         Commit(t.doc)
             .Stage(EditRequest(kActEditEdgeTime)
                        .TargetName(t.a->name)
                        .With(CopyEdge(FindEdgeByIndex(t.a, 4)))
                        .Numbers(28, -1))
             .Push();
     },
     "Edit Edge"},
};

TEST_P(ExactUndoTest, UndoGivesTheFileBackAndRedoTheEditedOne) {
    const UndoCase& c = GetParam();
    const std::vector<char> original = Save();
    c.edit(*this);
    ASSERT_EQ(UndoText(), c.undo);
    EXPECT_TRUE(Starred());
    const std::vector<char> made = WouldSave();

    // Back at the save point: the diagram is its file again.
    doc.History().Undo();
    EXPECT_EQ(Difference(WouldSave(), original), "");
    EXPECT_FALSE(Starred());
    doc.History().Redo();
    EXPECT_TRUE(Starred());
    const std::vector<char> edited = Save();
    EXPECT_NE(Difference(edited, original), "");
    EXPECT_EQ(Difference(edited, made), "") << "Redo gives another diagram than the edit made";
    EXPECT_FALSE(Starred());

    // Saved at the edit: Undo differs from the file, and saved it is the original again.
    doc.History().Undo();
    EXPECT_TRUE(Starred());
    EXPECT_EQ(Difference(Save(), original), "");
    doc.History().Redo();
    EXPECT_TRUE(Starred());
    EXPECT_EQ(Difference(Save(), edited), "");
}

INSTANTIATE_TEST_SUITE_P(EveryDragAndEdit, ExactUndoTest, ::testing::ValuesIn(kCases), CaseName<UndoCase>);

}  // namespace

namespace {

using DragUnderwayTest = ExactUndoTest;

// A command that comes while the button is still held after a drag takes the drag as its release
// there would have recorded it; whatever the mouse and keys do afterwards, the "*" shows exactly
// when the diagram differs from its file.
TEST_F(DragUnderwayTest, ACommandDuringADragTakesItAsReleasedWhereTheMouseIs) {
    struct Case {
        const char* name;
        double from, to;  // ns, along the middle of a's row
        std::function<void(DragUnderwayTest&)> command;
        bool escapeAfter;
        const char* undo;  // the Undo text at the end
        bool starred;
    };
    const auto save = [](DragUnderwayTest& t) { t.doc.OnCommand(doc_cmd::kFileSave); };
    const Case cases[] = {
        {"edge: save, dragged back, released", 23.5833, 28, save, false, "Edit Edge", false},
        {"edge: save, Escape, released", 23.5833, 28, save, true, "Edit Edge", false},
        {"drawing: save, dragged back, released", 80, 85, save, false, "Move Draw", false},
        {"edge: Undo, dragged back, released", 23.5833, 28, [](DragUnderwayTest& t) { t.doc.OnCommand(doc_cmd::kEditUndo); },
         false, "(none)", false},
        {"edge: a print starts, dragged back, released", 23.5833, 28,
         [](DragUnderwayTest& t) { t.ui->EndToolStepForOutput(); }, false, "Edit Edge", true},
    };
    const std::vector<char> original = Save();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double y = Mid(a);
        Down(c.from, y);
        Move(c.to, y, {true});
        c.command(*this);
        Move(c.from, y, {true});
        if (c.escapeAfter) ui->OnKeyUp(ViewKey::Escape);
        Up(c.from, y);
        EXPECT_EQ(UndoText(), c.undo);
        EXPECT_EQ(Starred(), c.starred);
        EXPECT_EQ(Difference(WouldSave(), ReadBytes(doc.GetPathName())) != "", Starred());
        // Back to the original for the next case.
        while (doc.History().UndoDescription()) doc.History().Undo();
        EXPECT_EQ(Difference(Save(), original), "");
    }
}

// An arrow the window does not show when a drag moves its ends is saved where they stand now,
// as the window paints it once it shows it: the delay's lane on a tall row b lies below a window
// that shows row a only.
TEST_F(DragUnderwayTest, AnArrowOutOfTheWindowIsSavedWhereItsEndsStand) {
    const auto* delay = static_cast<const Relationship*>(FindRelationshipByName("D1", doc.m_relationships)->item);
    b->height = 10000;  // its lane far below its top
    painting->InvalidateView();
    const int height = At(0, view->Caches().Depths().Of(a)).y;
    view->Transform().SetClientSize(60000, height);
    painting->InvalidateView();
    const double lane = view->Caches().LaneDepth(*view->Caches().CurrentEntryOf(delay));
    ASSERT_GT(At(0, lane - 4000).y, height) << "the lane lies well below the window";
    const double span = ArrowOf(painting->Painted(), delay).span;
    Down(10.25, Mid(a));
    Move(12, Mid(a), {true});
    Up(12, Mid(a));
    ASSERT_EQ(UndoText(), "Edit Edge");
    const ArrowGeometry arrow = ArrowOf(painting->Painted(), delay);
    EXPECT_DOUBLE_EQ(arrow.leftTime, 12 * kNs);
    EXPECT_DOUBLE_EQ(arrow.span, span) << "the delay moved its far end with it";
    const std::vector<char> saved = WouldSave();
    // Shown whole, the window paints it where the save put it.
    view->Transform().SetClientSize(60000, 12000);
    painting->InvalidateView();
    EXPECT_EQ(Difference(WouldSave(), saved), "");
}

// A relationship on its automatic lane, dragged off it and back onto the lane it is drawn in, is
// where it was: nothing is recorded and it stays automatic.
TEST_F(DragUnderwayTest, ARelationshipDroppedBackOnItsAutomaticLaneRecordsNothing) {
    ASSERT_EQ(measure->fixedLane, kAutomaticLane);
    Save();
    const PaintedPlace& drawn = view->Caches().Places().Of(measure);
    // Pressed in the middle of its arrow; away: the lanes under the bus's last bit row, which
    // are the bus's own (a bit row's lanes take nothing).
    const double lane = drawn.depth, away = Mid(FindWaveformByName("d_1", doc.m_waveforms)->item) + 300, at = (drawn.t + drawn.span / 2) / kNs;
    Down(at, lane);
    Move(at, away, {true});
    Move(at, lane, {true});
    Up(at, lane);
    doc.Edits().MoveRelationship(measure, RoundHalf(lane));
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_EQ(measure->fixedLane, kAutomaticLane);
    EXPECT_FALSE(Starred());
    // Dropped on another lane it is moved.
    Down(at, lane);
    Move(at, away, {true});
    Up(at, away);
    EXPECT_EQ(UndoText(), "Move Measure 'M1'");
}

// An edit of a shown bus's bit row that the bus follows at the end of the step, and its Undo that
// gives the bus back: a measure to the bus is saved where the bus's transition stands at the end,
// not where it stood while the step ran. The bit row's own rise and fall times, which a bus made
// from its bits takes, make the two apart.
TEST_F(DragUnderwayTest, BitRowStepsAndTheirUndoSaveWhereTheBusEnds) {
    AddRelationship("M2", kRelMeasure, "a", 1, "d", 3, nullptr);
    Waveform* bit = static_cast<Waveform*>(FindWaveformByName("d_0", doc.m_waveforms)->item);
    bit->risingMax = bit->fallingMax = bit->risingMin = bit->fallingMin = 1 * kNs;
    doc.Views().InvalidateAllViews();
    const std::vector<char> original = Save();
    const struct {
        const char* undo;
        std::function<void()> edit;
    } cases[] = {
        {"Add Pulse", [&] { doc.Edits().AddPulse(bit, 0, 5 * kNs); }},
        {"Add State", [&] { doc.Edits().AddState(bit, 5 * kNs); }},
        {"Edit Edge",
         [&] {
             Edge* edited = CopyEdge(FindEdgeByIndex(bit, 2));
             edited->minUncertainty = edited->maxUncertainty = 2 * kNs;
             Commit(doc).Stage(EditRequest(kActEditEdge).TargetName(bit->name).With(edited)).Push();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.undo);
        c.edit();
        ASSERT_EQ(UndoText(), c.undo);
        doc.History().Undo();
        EXPECT_EQ(Difference(WouldSave(), original), "");
        EXPECT_FALSE(Starred());
    }
}


// A bit row holds its bus's records: a drag of one of its boundaries where its bit does not
// change moves no transition of the bit, records no step and leaves the diagram as it was.
TEST_F(DragUnderwayTest, ABitRowDragWhereItsBitDoesNotChangeIsNoStep) {
    Waveform* bit = static_cast<Waveform*>(FindWaveformByName("d_1", doc.m_waveforms)->item);
    const std::vector<char> original = Save();
    // d holds 1, 2, 3: bit 1 stays high across the transition at 33.25 ns.
    const double y = Mid(bit);
    Down(33.25, y);
    Move(36, y, {true});
    Up(36, y);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_EQ(Difference(WouldSave(), original), "");
    EXPECT_FALSE(Starred());
}


// A note whose top lies just above b's bottom follows the row above b. Deleting b's delay takes
// b's lane away: the note, left where it was, now lies under b and a paint anchors it to b. Undo
// gives b its lane back and puts the note back where it stood, not a lane lower with b.
TEST_F(DragUnderwayTest, UndoOfADeletedDelayPutsANoteBackWhereItStood) {
    ASSERT_GT(b->laneCount, 0);
    Annotation* n = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    n->x = 20 * kNs, n->y = view->Caches().Depths().Of(b) - 100, n->boxWidth = 20 * kNs, n->boxHeight = 200;
    SetHeapText(&n->text, "near b");
    ListAppend(doc.m_annotations, n);
    painting->OnUpdate(nullptr, 0, nullptr);
    const std::vector<char> original = Save();
    doc.Edits().DeleteRelationship(static_cast<Relationship*>(SFirst(doc.m_relationships)->item));
    ASSERT_EQ(UndoText(), "Delete Delay");
    const std::vector<char> deleted = WouldSave();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        doc.History().Undo();
        EXPECT_EQ(Difference(WouldSave(), original), "");
        doc.History().Redo();
        EXPECT_EQ(Difference(WouldSave(), deleted), "");
    }
}

}  // namespace

namespace {

// A row taken out of a shipped example, and put back by Undo: the notes and drawings below it
// stand where they stood, byte for byte in the saved file, however often it is redone and undone.
struct RowRemoval {
    const char* name;
    const char* file;
    std::vector<const char*> rows;  // selected, and taken out
    int command;    // what takes the selected row out (0: the Delete key)
    bool busShown;  // DATA[7:0] shown with its bit rows first
    int bitRowHeight = 0;  // then given to its top bit rows, a height of their own
    const char* rulerUnder = nullptr;  // the row @&-Ruler1 (whose span ends on SCLK) is moved under first
};
void PrintTo(const RowRemoval& c, std::ostream* os) { *os << c.name; }

class RowRemovalUndoTest : public InteractionTest, public ::testing::WithParamInterface<RowRemoval> {
public:
    RowRemovalUndoTest() {
        const RowRemoval& c = GetParam();
        const std::filesystem::path source =
            std::filesystem::path(VELMORA_TEST_DATA) / ".." / ".." / "resources" / "examples" / c.file;
        app.programFolder = folder.string() + "/";  // where a cut leaves its copy
        EXPECT_TRUE(doc.Files().LoadDesign(source.string()));
        Make(doc.m_diagramSettings.zoom);
        painting = std::make_unique<PaintingView>(*this);
        doc.AddView(painting.get());
        painting->OnUpdate(nullptr, 0, nullptr);  // as the window opened on the file does
        doc.SetPathName((folder / c.file).string());
        doc.SetTitle(c.file);
    }
    ~RowRemovalUndoTest() override {
        doc.RemoveView(painting.get());
        std::filesystem::remove_all(folder);
    }
    Waveform* Row(const char* name) const {
        SListNode* n = FindWaveformByName(name, doc.m_waveforms);
        return n ? static_cast<Waveform*>(n->item) : nullptr;
    }

    std::filesystem::path folder = [] {
        const std::filesystem::path p = UniqueTempPath("row-removal-undo");
        std::filesystem::create_directories(p);
        return p;
    }();
    std::unique_ptr<PaintingView> painting;
};

TEST_P(RowRemovalUndoTest, UndoGivesBackTheFileAndRedoTheRemoval) {
    const RowRemoval& c = GetParam();
    if (c.busShown) {
        Waveform* shown = CopyWaveform(Row("DATA[7:0]"), 1);
        shown->condensed = 0;
        doc.Edits().EditWaveform(shown, "DATA[7:0]", 0);
        ASSERT_NE(Row("DATA_0"), nullptr);
        if (c.bitRowHeight != 0) {
            for (const char* bit : {"DATA_0", "DATA_1", "DATA_2"}) Row(bit)->height = c.bitRowHeight;
            doc.Layout().RecalcLayout(1);
            painting->OnUpdate(nullptr, 0, nullptr);
        }
    }
    if (c.rulerUnder) {
        doc.Edits().MoveWaveform("@&-Ruler1", c.rulerUnder);
        ASSERT_EQ(doc.FindWaveformNode(c.rulerUnder)->next, doc.FindWaveformNode("@&-Ruler1"));
    }
    const std::vector<char> original = SaveDiagram(doc);
    for (const char* name : c.rows) {
        SListNode* row = doc.FindWaveformNode(name);
        ASSERT_NE(row, nullptr) << name;
        view->Selection().AddSelectedWaveform(row->item);
    }
    if (c.command == 0)
        ui->OnKeyUp(ViewKey::Delete);
    else
        ui->OnCommand(c.command);
    for (const char* name : c.rows) ASSERT_EQ(doc.FindWaveformNode(name), nullptr) << name;
    const std::vector<char> removed = WouldSave(doc, folder / "scratch.vld");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        doc.History().Undo();
        EXPECT_EQ(Difference(WouldSave(doc, folder / "scratch.vld"), original), "");
        EXPECT_FALSE(Starred(doc));
        doc.History().Redo();
        EXPECT_EQ(Difference(WouldSave(doc, folder / "scratch.vld"), removed), "");
    }
}

const RowRemoval kRemovals[] = {
    {"ACK deleted", "bus_write.vld", {"ACK"}, 0, false},
    {"ACK deleted beside a shown bus", "bus_write.vld", {"ACK"}, 0, true},
    {"ACK cut", "bus_write.vld", {"ACK"}, view::view_cmd::kEditCutWaveform, false},
    {"ACK cut beside a shown bus", "bus_write.vld", {"ACK"}, view::view_cmd::kEditCutWaveform, true},
    {"REQ and ACK deleted", "bus_write.vld", {"REQ", "ACK"}, 0, false},
    {"shown bus deleted", "bus_write.vld", {"DATA[7:0]"}, 0, true, 780},
    {"SCLK deleted above drawings", "events_and_drawings.vld", {"SCLK"}, 0, false},
    {"ruler deleted", "events_and_drawings.vld", {"@&-Ruler1"}, 0, false},
    {"separator deleted", "events_and_drawings.vld", {"@&-Spacer1"}, 0, false},
    {"KEY and OE cut", "events_and_drawings.vld", {"KEY", "OE"}, view::view_cmd::kEditCutWaveform, false},
    // A ruler standing right under a row its span names goes with the row and comes back under it.
    {"SCLK cut above its ruler", "events_and_drawings.vld", {"SCLK"}, view::view_cmd::kEditCutWaveform, false, 0, "SCLK"},
    {"SCLK and OE deleted, SCLK above its ruler", "events_and_drawings.vld", {"SCLK", "OE"}, 0, false, 0, "SCLK"},
    {"SCLK deleted above its ruler", "events_and_drawings.vld", {"SCLK"}, 0, false, 0, "SCLK"},
};

INSTANTIATE_TEST_SUITE_P(Examples, RowRemovalUndoTest, ::testing::ValuesIn(kRemovals), CaseName<RowRemoval>);

}  // namespace
