// Building a diagram from nothing: the Add commands with their defaults, and the insertion tools'
// last clicks with their dialogs, each one recorded action that Undo takes back; refusals leave
// the tool active and record nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "document/dialog_defaults.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/shape_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/scripted_dialog_runner.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "tests/document/hand_written_edges.h"
#include "view/commands/add_commands.h"
#include "view/commands/tool_commands.h"

using namespace viewtest;

namespace {

// Registers a template for each property dialog the tests below open, so the Add commands and the
// tools can run their dialogs with no window. Each test then queues the answers it wants with
// Answer, in the order the dialogs will open.
class InsertTest : public InteractionTest {
public:
    InsertTest() {
        // Every Fields type is paired with its template before any test body runs, so a command
        // can open any of these twelve dialogs however early in a test it comes.
        runner.Offer<SignalPropFields>(kSignalPropTemplate);
        runner.Offer<ClockPropFields>(kClockPropTemplate);
        runner.Offer<BusPropFields>(kBusPropTemplate);
        runner.Offer<CustomRulerPropFields>(kCustomRulerPropTemplate);
        runner.Offer<SeparatorPropFields>(kSeparatorPropTemplate);
        runner.Offer<DelayPropFields>(kDelayPropTemplate);
        runner.Offer<SampleEventPropFields>(kSampleEventPropTemplate);
        runner.Offer<FlagEventPropFields>(kFlagEventPropTemplate);
        runner.Offer<AnnotationPropFields>(kAnnotationPropTemplate);
        runner.Offer<ContactBouncePropFields>(kContactBouncePropTemplate);
        runner.Offer<ClockCyclesPropFields>(kClockCyclesPropTemplate);
        runner.Offer<DrawingPropFields>(kDrawingPropTemplate);
    }
    // Queues an OK answer that first checks or changes the fields.
    template <class Fields>
    void Answer(std::function<void(Fields&)> look, int result = kDialogOk) {
        // The queued callback gets the fields as the command filled them. Expectations inside look
        // therefore check the proposed defaults, and whatever look writes is what the command
        // reads back. The returned result picks OK or Cancel, and the Apply argument goes unused.
        runner.Script<Fields>([look, result](Fields& f, const DialogRunner::Apply&) {
            look(f);
            return result;
        });
    }
    // Walks every item of the waveform list, rows, rulers and separators alike, and compares the
    // names as strings. The first match wins, and null comes back when none matches, which the
    // tests use with EXPECT_FALSE to show that an Undo removed a row.
    void* Row(const char* name) {
        for (void* item : SItems<void>(doc.m_waveforms))
            if (std::string(GetObjectNamePtr(item)) == name) return item;
        return nullptr;
    }
    // A press and a release at the same time and depth with no Move between them, so no drag is
    // started.
    void Click(double ns, double depth) {
        Down(ns, depth);
        Up(ns, depth);
    }
    // runner.calls holds the dialogs opened so far; tests read its size to prove a dialog did or
    // did not open, and clear it between passes.
    ScriptedDialogRunner runner;
};

TEST_F(InsertTest, AddCommandsProposeDefaultsAndRecordOneAction) {
    // Sig1 and Sig3 already exist, so the proposed name must fill the gap: Sig2, not Sig4.
    AddSignal("Sig1", {{kStateHigh, 10}});
    AddSignal("Sig3", {{kStateHigh, 10}});
    // Captured by reference because look runs inside view::AddSignal, after which the name is
    // checked.
    std::string proposed;
    Answer<SignalPropFields>([&](SignalPropFields& f) {
        proposed = f.m_name;
        EXPECT_EQ(f.m_risingEarliest, "0");
        EXPECT_EQ(f.m_initialState, StateChoiceIndex(kStateLow));
        EXPECT_EQ(f.m_dashedInitialize, 1);
    });
    view::AddSignal(doc);
    EXPECT_EQ(proposed, "Sig2") << "the lowest free number";
    auto* sig2 = static_cast<Waveform*>(Row("Sig2"));
    ASSERT_TRUE(sig2);
    EXPECT_EQ(sig2->kind, kKindSignal);
    EXPECT_EQ(sig2->initialState, kStateLow);
    // The stored height is 700 although the dialog set nothing about it; the separator below shows
    // the same factor of 100 between a dialog's height text and the stored value.
    EXPECT_EQ(sig2->height, 700);
    EXPECT_EQ(UndoText(), "Add signal 'Sig2'");
    // A single Undo removes the row, which shows the Add was recorded as one action.
    doc.History().Undo();
    EXPECT_FALSE(Row("Sig2"));

    Answer<ClockPropFields>([](ClockPropFields& f) {
        EXPECT_EQ(f.m_name, "Clk1");
        // With unit index 1 the proposed text 50 is stored as 50 ns, as the check on clockPeriod
        // below shows.
        EXPECT_EQ(f.m_period, "50");
        EXPECT_EQ(f.m_unitIndex, 1);
    });
    view::AddClock(doc);
    auto* clk = static_cast<Waveform*>(Row("Clk1"));
    ASSERT_TRUE(clk);
    EXPECT_EQ(clk->kind, kKindClock);
    EXPECT_DOUBLE_EQ(clk->clockPeriod, 50 * kNs);
    EXPECT_EQ(clk->dutyCycle, 50);

    Answer<BusPropFields>([](BusPropFields& f) {
        EXPECT_EQ(f.m_name, "Bus1");
        // The comma operator sets both texts in one statement: 4 bits with the top bit 3 give a
        // bitCount of 4.
        f.m_bitCountText = "4", f.m_msbText = "3";
    });
    view::AddBus(doc);
    auto* bus = static_cast<Waveform*>(Row("Bus1"));
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->kind, kKindBus);
    EXPECT_EQ(bus->bitCount, 4);
    EXPECT_EQ(bus->initialState, kStateHighZ);

    Answer<CustomRulerPropFields>([](CustomRulerPropFields& f) {
        // The ruler's bar end is proposed as the diagram's end, shown here as 1000.
        EXPECT_EQ(f.m_barEnd, "1000") << "the diagram's end";
        EXPECT_EQ(f.m_steps, "10");
    });
    view::AddCustomRuler(doc);
    // Rulers and separators get names carrying the "@&-" prefix, then the kind and a number; Row
    // finds them by the full name.
    ASSERT_TRUE(Row("@&-Ruler1"));
    EXPECT_EQ(KindOf(Row("@&-Ruler1")), kKindCustomRuler);

    Answer<SeparatorPropFields>([](SeparatorPropFields& f) { EXPECT_EQ(f.m_heightText, "8"); });
    view::AddWaveformSeparator(doc);
    ASSERT_TRUE(Row("@&-Spacer1"));
    // The height text 8 becomes a stored height of 800.
    EXPECT_EQ(static_cast<WaveformSeparator*>(Row("@&-Spacer1"))->height, 800);

    // Cancel records nothing.
    const std::string before = UndoText();
    // Sig2 was undone above, so its name is free again; after the cancelled dialog neither the
    // history nor the rows change.
    Answer<SignalPropFields>([](SignalPropFields&) {}, kDialogCancel);
    view::AddSignal(doc);
    EXPECT_EQ(UndoText(), before);
    EXPECT_FALSE(Row("Sig2"));
}

// Built with no rows at all, so each enabled state reflects only which rows exist and which tool
// is on.
TEST_F(InsertTest, MenuStatesFollowTheRowsAndTheTool) {
    Make();
    CommandState s;
    ASSERT_TRUE(ui->OnUpdateCommand(tool_cmd::kStateHigh, s));
    EXPECT_FALSE(s.enabled) << "no signal with edges";
    ui->OnUpdateCommand(tool_cmd::kInsertPulse, s);
    EXPECT_FALSE(s.enabled);
    ui->OnUpdateCommand(tool_cmd::kAddCustomRuler, s);
    EXPECT_TRUE(s.enabled);
    // A signal with no records is enough for Insert Pulse, but a delay needs two rows and one row
    // is not enough.
    AddSignal("a", {});
    ui->OnUpdateCommand(tool_cmd::kInsertPulse, s);
    EXPECT_TRUE(s.enabled) << "a signal without edges is enough";
    ui->OnUpdateCommand(tool_cmd::kInsertDelay, s);
    EXPECT_FALSE(s.enabled) << "a delay needs two rows";
    // The measure tool starts in the same mode as the delay tool and differs in its cursor.
    ASSERT_TRUE(ui->OnCommand(tool_cmd::kInsertMeasure));
    EXPECT_EQ(ui->Mode(), ToolRelationStart);
    EXPECT_EQ(host.cursor, kCursorMeasure);
    // With a tool on, the Add commands are disabled while the Pointer stays enabled, so there is
    // always a way back.
    ui->OnUpdateCommand(tool_cmd::kAddSignal, s);
    EXPECT_FALSE(s.enabled) << "only with the pointer";
    ASSERT_TRUE(ui->OnUpdateCommand(view_cmd::kPointer, s));
    EXPECT_TRUE(s.enabled) << "the way back from a tool";
}

// Three rows for the tools. a falls at 100 ns and rises at 200 ns, b rises at 150 ns, and clk,
// with a 100 ns period at 50 percent duty, changes every 50 ns. So a click at 100 ns hits an edge
// on a and on clk.
class ToolTest : public InsertTest {
public:
    ToolTest() {
        a = AddSignal("a", {{kStateHigh, 100}, {kStateLow, 100}, {kStateHigh, 300}});
        b = AddSignal("b", {{kStateLow, 150}, {kStateHigh, 350}});
        clk = AddRow("clk", kKindClock, kStateLow, {});
        clk->clockPeriod = 100 * kNs;
        clk->dutyCycle = 50;
        BuildClockEdgesByHand(clk, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        Make();
    }
    // Counts the feedback lines drawn in light grey, the colour of the rubber band; 1 means a band
    // is shown and 0 that none is left behind.
    int Bands() const {
        int n = 0;
        for (const FeedbackShape& s : ui->Feedback().Shapes()) n += s.kind == FeedbackKind::Line && s.colour == Rgb(220, 220, 220);
        return n;
    }
    Waveform *a, *b, *clk;
};

TEST_F(ToolTest, RelationFromTwoEdgesAndTheClockRefusal) {
    // a's fall at 100 and b's rise at 150 both close the first record of their rows, so the dialog
    // names edge 1 at each end.
    Answer<DelayPropFields>([](DelayPropFields& f) {
        EXPECT_EQ(f.m_caption, "Delay Properties");
        EXPECT_EQ(f.m_startEdge, 1);
        EXPECT_EQ(f.m_endEdge, 1);
    });
    ui->OnCommand(tool_cmd::kInsertDelay);
    Click(100, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolRelationEnd);
    Click(150, Mid(b));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    ASSERT_EQ(ListCount(doc.m_relationships), 1);
    auto* r = static_cast<Relationship*>(SFirst(doc.m_relationships)->item);
    EXPECT_STREQ(r->startRow, "a");
    EXPECT_STREQ(r->endRow, "b");
    EXPECT_EQ(r->relKind, kRelDelay);
    EXPECT_STRNE(r->name, "");
    EXPECT_EQ(UndoText(), "Insert Delay");
    // The relationship gets a value expression even though its value was left empty in the dialog.
    EXPECT_TRUE(r->valueExpr) << "left empty, the value is the edges' distance";
    doc.History().Undo();
    EXPECT_EQ(ListCount(doc.m_relationships), 0);

    // The constraint family takes the kind chosen in the dialog, and its name.
    Answer<DelayPropFields>([](DelayPropFields& f) {
        EXPECT_EQ(f.m_caption, "RelationShip Properties");
        // Type index 1 of the shared dialog gives a setup constraint, and its name comes from that
        // kind: Setup1.
        f.m_typeIndex = 1;
        f.m_value = "10";
    });
    ui->OnCommand(tool_cmd::kInsertRelationship);
    Click(100, Mid(a));
    Click(150, Mid(b));
    ASSERT_EQ(ListCount(doc.m_relationships), 1);
    r = static_cast<Relationship*>(SFirst(doc.m_relationships)->item);
    EXPECT_EQ(r->relKind, kRelSetup);
    EXPECT_STREQ(r->name, "Setup1");
    doc.History().Undo();

    // A delay that ends on a clock is refused; the tool waits for another end.
    ScopedMessageCapture messages;
    Answer<DelayPropFields>([](DelayPropFields&) {});
    ui->OnCommand(tool_cmd::kInsertDelay);
    Paint();
    Click(100, Mid(a));
    // clk changes at 100 ns, so the second click lands on a clock edge. The refusal shows one
    // message, keeps the first end and records nothing.
    Click(100, Mid(clk));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "End Delay point cannot be a Clock");
    EXPECT_EQ(ui->Mode(), ToolRelationEnd);
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
    // Cancel keeps the first end: the next click opens the dialog again.
    Answer<DelayPropFields>([](DelayPropFields&) {}, kDialogCancel);
    Click(150, Mid(b));
    EXPECT_EQ(ui->Mode(), ToolRelationEnd);
    // The count covers every dialog opened since the test began, the cancelled one included.
    EXPECT_EQ(runner.calls.size(), 4u);
}

// The second end of a relation is another edge: the first one clicked again is refused at the
// click, with no dialog, and the tool waits on, saying what it waits for.
TEST_F(ToolTest, TheRelationToolsRefuseTheirFirstEdgeAsTheSecondEnd) {
    // Each relation tool has its own waiting text and refusal text, and the same clicks are run
    // for all three.
    const struct {
        int command;
        const char* waiting;
        const char* refusal;
    } cases[] = {
        {tool_cmd::kInsertDelay, "Click the edge where the delay ends (Escape cancels)",
         "A delay ends at another edge than the one it starts from"},
        {tool_cmd::kInsertRelationship, "Click the edge where the relationship ends (Escape cancels)",
         "A relationship ends at another edge than the one it starts from"},
        {tool_cmd::kInsertMeasure, "Click the edge where the measure ends (Escape cancels)",
         "A measure ends at another edge than the one it starts from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiting);
        ui->OnCommand(c.command);
        // The first end is a's fall at 100 ns; the status bar says what the tool waits for as soon
        // as the click is done.
        Click(100, Mid(a));
        ASSERT_EQ(ui->Mode(), ToolRelationEnd);
        EXPECT_EQ(host.status, c.waiting) << "at once after the first click";
        // Hovering another edge keeps the waiting text instead of the hover hint that edge would
        // give under the pointer.
        Move(150, Mid(b));
        EXPECT_EQ(host.status, c.waiting) << "over another edge, not its Edit Edge";
        // The same edge clicked again is refused before any dialog opens, and the tool goes on
        // waiting.
        Click(100, Mid(a));
        EXPECT_EQ(ui->Mode(), ToolRelationEnd);
        EXPECT_EQ(host.status, c.refusal);
        EXPECT_TRUE(runner.calls.empty()) << "no dialog for the edge it starts from";
        // Another edge of the same row is a good end.
        Answer<DelayPropFields>([](DelayPropFields& f) {
            EXPECT_EQ(f.m_startEdge, 1);
            EXPECT_EQ(f.m_endEdge, 3);
        });
        Click(200, Mid(a));
        EXPECT_EQ(ui->Mode(), ToolPointer);
        EXPECT_EQ(ListCount(doc.m_relationships), 1);
        // Undo and clearing the calls let each pass start with no relationship and an empty dialog
        // count.
        doc.History().Undo();
        runner.calls.clear();
    }
}

// Where two records of one level meet the row shows no transition: neither end of a relation
// is taken there, with why, and the tool waits on.
TEST_F(ToolTest, TheRelationToolsTakeNoEndWhereTheStateDoesNotChange) {
    // Record 2, a's low state, becomes high, so the records at 100 and 200 ns stay but the level
    // no longer changes at them.
    doc.Edits().SetStateLevel(a, 2, kStateHigh);  // a: high from 0 to 500
    Paint();
    const std::string refusal = "No transition at this edge of a: the state does not change there; click an edge where it does";
    ui->OnCommand(tool_cmd::kInsertDelay);
    // The edge at 200 ns is refused as a start: the mode stays at the start and the status gives
    // the reason.
    Click(200, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolRelationStart);
    EXPECT_EQ(host.status, refusal);
    Click(150, Mid(b));
    ASSERT_EQ(ui->Mode(), ToolRelationEnd);
    // After a valid start on b, the edge at 100 ns is refused as the end in the same way, with no
    // dialog.
    Click(100, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolRelationEnd);
    EXPECT_EQ(host.status, refusal);
    EXPECT_TRUE(runner.calls.empty()) << "no dialog for an end the row does not show";
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
}

TEST_F(ToolTest, SampleEventAnnotationAndTimeBreak) {
    Answer<SampleEventPropFields>([](SampleEventPropFields& f) {
        // The first sample event is proposed as SampleEvent1 with the trigger Unclocked.
        EXPECT_EQ(f.m_name, "SampleEvent1");
        EXPECT_EQ(f.m_triggerName, "Unclocked");
    });
    ui->OnCommand(tool_cmd::kInsertSampleEvent);
    // The start is a's fall at 100 ns and the end is at 160 ns on b.
    Click(100, Mid(a));
    Click(160, Mid(b));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    ASSERT_EQ(ListCount(doc.m_sampleEvents), 1);
    EXPECT_EQ(UndoText(), "Add Sample Event");

    Answer<AnnotationPropFields>([](AnnotationPropFields& f) { f.m_text = "note"; });
    ui->OnCommand(tool_cmd::kInsertAnnotation);
    EXPECT_TRUE(ui->ButtonDown());
    // 2000 units below the mid of clk, the last row, so the note lands below every row. It is
    // stored at the click's time and depth, within a nanosecond and one unit.
    const double below = Mid(clk) + 2000;
    Click(400, below);
    ASSERT_EQ(ListCount(doc.m_annotations), 1);
    auto* an = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    EXPECT_NEAR(an->x, 400 * kNs, kNs);
    EXPECT_NEAR(an->y, below, 1.0);
    EXPECT_EQ(UndoText(), "Add Annotation");

    ScopedMessageCapture messages;
    ui->OnCommand(tool_cmd::kInsertTimeBreak);
    // A break at time 0 is ignored and the tool stays on; 500 ns is taken and the tool ends.
    Click(0, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolInsertTimeBreak) << "time 0 is ignored";
    Click(500, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    ASSERT_EQ(ListCount(doc.m_timeBreaks), 1);
    ui->OnCommand(tool_cmd::kInsertTimeBreak);
    // A second break at the same time is refused with a message, and the tool stays on.
    Click(500, Mid(a));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "A break already exists at this position");
    EXPECT_EQ(ui->Mode(), ToolInsertTimeBreak);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 1);
}

// The far end of a sample event or a flag is never a bus's bit row, which shows its bus's bits
// only: the release there is refused with the reason, and the tool waits for another end.
TEST_F(ToolTest, AnEventEndOnABitRowIsRefused) {
    // Adds the bus D[1:0], whose first change is at 120 ns, with its bit row D_0 among the rows.
    AppendExpandedBus(doc, "D[1:0]", 1, {{kStateValid, 120}, {kStateValid, 200}, {kStateInvalid, 300}}, 1);
    Make();
    const void* bit = Row("D_0");
    const void* bus = Row("D[1:0]");
    const struct {
        int command;
        const void* first;  // the first end: a's fall at 100, or the bus's change at 120
        double at;
        ToolMode waiting;
    } tools[] = {
        {tool_cmd::kInsertSampleEvent, nullptr, 100, ToolSampleEventEnd},
        {tool_cmd::kInsertFlagEvent, bus, 120, ToolFlagEventEnd},
    };
    for (const auto& tool : tools) {
        ui->OnCommand(tool.command);
        // A null first row means a: the sample event starts on a's fall and the flag on the bus's
        // change.
        Click(tool.at, Mid(tool.first ? tool.first : a));
        ASSERT_EQ(ui->Mode(), tool.waiting);
        // The release on the bit row is refused. The status names D_0, no dialog opens and nothing
        // is recorded.
        Click(160, Mid(bit));
        EXPECT_EQ(ui->Mode(), tool.waiting) << "the tool no longer waits for an end";
        EXPECT_NE(ui->StatusText().find("D_0"), std::string::npos) << ui->StatusText();
        EXPECT_TRUE(runner.calls.empty()) << "a dialog opened for an end on a bit row";
        EXPECT_EQ(UndoText(), "(none)");
        // Setting the Pointer ends the waiting tool so the next pass starts from scratch.
        ui->SetTool(ToolPointer);
    }
}

// A click on no edge with the Sample Event tool says what the tool waits for.
TEST_F(ToolTest, ASampleEventsFirstClickOffAnEdgeSaysWhatItWaitsFor) {
    ui->OnCommand(tool_cmd::kInsertSampleEvent);
    // Neither a click below the rows nor one on a's state at 120 ns gives a start; only the edge
    // at 100 ns moves the tool on.
    Click(250, Mid(clk) + 2000);  // below every row
    EXPECT_EQ(ui->Mode(), ToolSampleEventStart);
    EXPECT_EQ(host.status, "No edge here: click the edge where the sample event starts (Escape cancels)");
    Click(120, Mid(a));  // a state
    EXPECT_EQ(ui->Mode(), ToolSampleEventStart);
    EXPECT_EQ(host.status, "No edge here: click the edge where the sample event starts (Escape cancels)");
    Click(100, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolSampleEventEnd);
}

// The tools that pick anchors do so over the diagram only: the name column's border and the time
// scale's two markers are dragged in them as with the pointer, which ends the tool.
TEST_F(ToolTest, TheBorderAndTheTimeMarkersAreDraggedInEveryAnchorTool) {
    struct Tool {
        const char* name;
        int command;
        // For the second-end cases the first end is clicked and the mouse moved over b with the
        // button flag set, so a band is showing before the press.
        bool firstEnd;  // the first end is clicked on a's rise at 200 ns
    };
    const Tool tools[] = {
        {"annotation", tool_cmd::kInsertAnnotation, false},   {"time break", tool_cmd::kInsertTimeBreak, false},
        {"relation start", tool_cmd::kInsertDelay, false},     {"relation end", tool_cmd::kInsertDelay, true},
        {"sample start", tool_cmd::kInsertSampleEvent, false}, {"sample end", tool_cmd::kInsertSampleEvent, true},
        {"flag start", tool_cmd::kInsertFlagEvent, false},     {"flag end", tool_cmd::kInsertFlagEvent, true},
    };
    // The diagram's end in nanoseconds, so the end marker can be pressed at it and released 100 ns
    // earlier.
    const double end = doc.m_diagramSettings.endOfDiagram / kNs;
    struct Target {
        const char* name;
        double at, depth, to;  // press at, in ns; the band's depth; release at
        ToolMode drag;
        std::function<bool(ToolTest&)> done;
    };
    // On the border row, -3.7 ns lies at x 3904, 96 units left of the border at 4000. The release
    // at 10 ns lies at x 5000, which becomes the new width. The end marker and the reference
    // cursor are pressed at depth 300 in the time scale band.
    const Target targets[] = {
        // x = 80 t + 4200: the border at 4000 lies at -2.5 ns, 5000 at 10 ns.
        {"border", -3.7, 0, 10, ToolResizeNameColumn,
         [](ToolTest& t) { return t.doc.m_diagramSettings.nameColumnWidth == 5000; }},
        {"end marker", end, 300, end - 100, ToolDragDiagramEnd,
         [end](ToolTest& t) { return t.doc.m_diagramSettings.endOfDiagram == (end - 100) * kNs; }},
        {"reference cursor", 600, 300, 650, ToolDragReferenceCursor,
         [](ToolTest& t) { return t.ui->ReferenceTime() == 650 * kNs; }},
    };
    for (const Target& target : targets) {
        for (const Tool& tool : tools) {
            SCOPED_TRACE(std::string(target.name) + " in " + tool.name);
            // Each pass resets the width and the end that the last pass changed and rebuilds the
            // view, then puts the reference cursor at 600 ns.
            doc.m_diagramSettings.nameColumnWidth = 4000;
            doc.m_diagramSettings.endOfDiagram = end * kNs;
            Make();
            ui->SetReferenceTime(600 * kNs, 0);
            ui->OnCommand(tool.command);
            if (tool.firstEnd) {
                Click(200, Mid(a));
                Move(400, Mid(b), {true});
                ASSERT_EQ(Bands(), 1);
            }
            // A depth of 0 stands for the border, which is pressed level with row a.
            const double depth = target.depth ? target.depth : Mid(a);
            Down(target.at, depth);
            // The press alone switches to the drag and removes the band; the release applies the
            // drag and leaves the Pointer on.
            EXPECT_EQ(ui->Mode(), target.drag);
            EXPECT_EQ(Bands(), 0) << "no rubber band is left behind";
            Move(target.to, depth, {true});
            Up(target.to, depth);
            EXPECT_TRUE(target.done(*this));
            EXPECT_EQ(ui->Mode(), ToolPointer);
        }
    }
}

TEST_F(ToolTest, FlagEventOnlyOnTheFirstRowOrBelow) {
    ui->OnCommand(tool_cmd::kInsertFlagEvent);
    // b rises at 150, so the start at 100 ns is on b's state.
    Click(100, Mid(b));
    ASSERT_EQ(ui->Mode(), ToolFlagEventEnd);
    // a lies above b, so the end is ignored with no dialog.
    Click(300, Mid(a));  // above: ignored, the tool waits, and the status bar says why
    EXPECT_EQ(ui->Mode(), ToolFlagEventEnd);
    EXPECT_TRUE(runner.calls.empty());
    const std::string why = "A flag ends on the row where it starts or on a row below";
    EXPECT_EQ(host.status, why);
    // The reason stays while the mouse is over a, goes when it moves to b, and does not come back
    // on returning to a.
    Move(320, Mid(a));
    EXPECT_EQ(host.status, why) << "kept while the mouse stays on that row";
    Move(320, Mid(b));
    EXPECT_NE(host.status, why);
    Move(320, Mid(a));
    EXPECT_NE(host.status, why) << "gone once the mouse left the row";
    Answer<FlagEventPropFields>([](FlagEventPropFields& f) {
        // The end text 100 is the time of the first click, which was on a state and not on an
        // edge.
        EXPECT_EQ(f.m_endText, "100") << "the first click on a state anchors at its point";
        EXPECT_EQ(f.m_flagType, "Wait");
    });
    Click(300, Mid(clk));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    ASSERT_EQ(ListCount(doc.m_flagEvents), 1);
    // rfind at position 0 checks only that the undo text begins with "Add Flag".
    EXPECT_EQ(UndoText().rfind("Add Flag", 0), 0u) << UndoText();
}

TEST_F(ToolTest, TheCommandOfTheToolThatIsOnShowsChecked) {
    // Reads the checked flag that OnUpdateCommand reports for a command.
    auto checked = [&](int id) {
        CommandState state;
        ui->OnUpdateCommand(id, state);
        return state.checked;
    };
    const int tools[] = {tool_cmd::kInsertDelay, tool_cmd::kInsertMeasure, tool_cmd::kInsertFlagEvent,
                         tool_cmd::kStateHigh, tool_cmd::kInsertTimeBreak, tool_cmd::kDrawBrace};
    EXPECT_TRUE(checked(view_cmd::kPointer));
    for (int id : tools) EXPECT_FALSE(checked(id)) << id;
    // Each tool in turn is the only command shown checked, the Pointer is unchecked while it is
    // on, and AbortToolStep ends it before the next.
    for (int on : tools) {
        ui->OnCommand(on);
        for (int id : tools) EXPECT_EQ(checked(id), id == on) << on << " on, " << id << " asked";
        EXPECT_FALSE(checked(view_cmd::kPointer));
        ui->AbortToolStep();
    }
    ui->OnCommand(tool_cmd::kInsertDelay);
    Click(100, Mid(a));
    ASSERT_EQ(ui->Mode(), ToolRelationEnd);
    // Still checked while the delay tool waits for its second click.
    EXPECT_TRUE(checked(tool_cmd::kInsertDelay)) << "through the second click's wait";
}

TEST_F(ToolTest, AnotherPaneTakesTheToolOver) {
    // A second pane on the same document, drawn once so that it has its layout, with its own host
    // to record cursor and status.
    CTimingView second(source, ViewEnvironment{&settings});
    second.Transform().SetScreenDpi(2540.0);
    second.Transform().SetClientSize(60000, 12000);
    second.Transform().SetPaneId(16);  // the pane below the first
    second.OnInitialUpdate();
    RecordingSurface dc(60000, 12000, 2540.0);
    second.OnDraw(dc);
    FakeHost secondHost;
    ViewInteraction other(second, doc, secondHost);

    // With no tool on there is nothing to take, whichever way the second argument is set.
    EXPECT_FALSE(other.TakeToolFrom(*ui, true)) << "no tool on: nothing to take";
    ui->OnCommand(tool_cmd::kInsertRelationship);
    // The tool moves over in its start mode, the first pane falls back to the Pointer, and the
    // cursor is set on the second pane's host.
    ASSERT_TRUE(other.TakeToolFrom(*ui, false));
    EXPECT_EQ(other.Mode(), ToolRelationStart);
    EXPECT_EQ(other.ActiveToolCommand(), tool_cmd::kInsertRelationship);
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(secondHost.cursor, kCursorRelationStart);

    // Waiting for its second click, the tool moves only on a click, and starts afresh.
    ui->OnCommand(tool_cmd::kInsertFlagEvent);
    Click(100, Mid(b));
    ASSERT_EQ(ui->Mode(), ToolFlagEventEnd);
    // Waiting for its second click, the tool does not move unless the second argument is true. It
    // then moves, starting again at its first click.
    EXPECT_FALSE(other.TakeToolFrom(*ui, false));
    EXPECT_EQ(ui->Mode(), ToolFlagEventEnd);
    ASSERT_TRUE(other.TakeToolFrom(*ui, true));
    EXPECT_EQ(other.Mode(), ToolFlagEventStart);
    EXPECT_EQ(ui->Mode(), ToolPointer);

    // The click tools keep their kind: a state tool stays a state tool.
    ui->OnCommand(tool_cmd::kStateHighZ);
    // A state tool moves as itself; AbortToolStep clears it before the next case.
    ASSERT_TRUE(other.TakeToolFrom(*ui, false));
    EXPECT_EQ(other.Mode(), ToolStateHighZ);
    other.AbortToolStep();

    // Grow Region too: it follows the mouse until its first corner is set.
    ui->SetTool(ToolGrowRegion);
    ASSERT_TRUE(other.TakeToolFrom(*ui, false));
    EXPECT_EQ(other.Mode(), ToolGrowRegion);
    EXPECT_EQ(ui->Mode(), ToolPointer);
    other.AbortToolStep();
    ui->SetTool(ToolGrowRegion);
    // Once Grow Region's first corner is set, it moves only on a click, like the waiting flag
    // tool.
    Click(100, Mid(a));  // the first corner
    ASSERT_EQ(ui->Mode(), ToolGrowRegion);
    EXPECT_FALSE(other.TakeToolFrom(*ui, false));
    ASSERT_TRUE(other.TakeToolFrom(*ui, true));
    EXPECT_EQ(other.Mode(), ToolGrowRegion);
    EXPECT_EQ(ui->Mode(), ToolPointer);
}

TEST_F(ToolTest, ContactBounceNeedsRoom) {
    ScopedMessageCapture messages;
    // 3 peaks on a rise: 6 units + both jitters + 1 unit; the next state lasts 100 ns.
    Answer<ContactBouncePropFields>([](ContactBouncePropFields& f) {
        f.m_peaks = "3";
        f.m_startJitter = "50";
        f.m_endJitter = "44";
    });
    ui->OnCommand(tool_cmd::kInsertContactBounce);
    Click(100, Mid(a));
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Not enough place to position this Contact Bounce");
    // After the refusal the tool stays on, and the next click opens the dialog again with the
    // second queued answer.
    EXPECT_EQ(ui->Mode(), ToolInsertContactBounce);
    Answer<ContactBouncePropFields>([](ContactBouncePropFields& f) {
        f.m_peaks = "3";
        f.m_startJitter = "50";
        f.m_endJitter = "43";
    });
    Click(100, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(UndoText(), "Add Bounce");
    // The peaks given in the dialog become the default for the next bounce.
    EXPECT_EQ(doc.Defaults().bouncePeaks, 3) << "the next bounce starts from these";
}

TEST_F(ToolTest, DrawingsBoxesNormalisedLinesKeepTheirDirection) {
    struct Case {
        int command;
        double x1, x2;
        int kind;
        double firstX;
    } cases[] = {{tool_cmd::kDrawBox, 600, 400, kDrawBox, 400}, {tool_cmd::kDrawLine, 600, 400, kDrawArrow, 600}};
    // The clicks go from the bottom to the top, so a line keeps y1 below y2 while a box is turned
    // round to y1 above y2.
    const double top = Mid(clk) + 1500, bottom = top + 1000;
    for (const Case& c : cases) {
        // A width of 0 from the dialog is stored as 1.
        Answer<DrawingPropFields>([](DrawingPropFields& f) { f.m_widthText = "0"; });
        ui->OnCommand(c.command);
        Click(c.x1, bottom);
        Click(c.x2, top);
        EXPECT_EQ(ui->Mode(), ToolPointer);
        auto* d = static_cast<Drawing*>(SLast(doc.m_drawings)->item);
        EXPECT_EQ(d->drawingKind, c.kind);
        EXPECT_NEAR(d->x1, c.firstX * kNs, kNs);
        EXPECT_EQ(d->lineWidth, 1) << "a width below 1 is stored as 1";
        EXPECT_EQ(c.kind == kDrawBox, d->y1 < d->y2);
    }
    EXPECT_EQ(ListCount(doc.m_drawings), 2);
    // Drawings are numbered in order, so the second is @&-Draw2.
    EXPECT_STREQ(static_cast<Drawing*>(SLast(doc.m_drawings)->item)->name, "@&-Draw2");
}

// The shape made ends where the band showed its free end: Shift turns a line to 15-degree
// steps, a brace keeps to one axis.
TEST_F(ToolTest, DrawnShapeEndsWhereTheBandShowedIt) {
    struct Case {
        int command;
        bool shift;
        double angle;  // of the stored line on the screen, in degrees
    } cases[] = {{tool_cmd::kDrawLine, false, 35}, {tool_cmd::kDrawLine, true, 30}, {tool_cmd::kDrawBrace, false, 0}};
    const double pi = 3.141592653589793, top = Mid(clk) + 1500;
    for (const Case& c : cases) {
        Answer<DrawingPropFields>([](DrawingPropFields&) {});
        ui->OnCommand(c.command);
        Click(400, top);
        const DevPoint p0 = At(400, top);
        // The free end is put 3000 device units from the first click at 35 degrees above the
        // horizontal; device y grows downwards, hence the minus.
        const int x = p0.x + static_cast<int>(std::lround(3000 * std::cos(35 * pi / 180)));
        const int y = p0.y - static_cast<int>(std::lround(3000 * std::sin(35 * pi / 180)));
        // The third flag carries Shift, passed the same way on the move, the press and the
        // release.
        ui->OnMouseMove(x, y, {true, false, c.shift});
        ui->OnLButtonDown(x, y, {true, false, c.shift});
        ui->OnLButtonUp(x, y, {false, false, c.shift});
        auto* d = static_cast<Drawing*>(SLast(doc.m_drawings)->item);
        const DevPoint a = At(d->x1 / kNs, d->y1), b = At(d->x2 / kNs, d->y2);
        // a.y - b.y turns the angle so that upwards counts as positive. With Shift, 35 snaps to
        // 30, the nearest 15-degree step. A brace keeps to the horizontal axis, since cos 35 is
        // larger than sin 35.
        const double angle = std::atan2(a.y - b.y, b.x - a.x) * 180 / pi;
        EXPECT_NEAR(angle, c.angle, 0.5) << "command " << c.command << " shift " << c.shift;
        // Longer than 2000 units shows that the end was not collapsed onto the start.
        EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 2000.0);
    }
}

TEST_F(ToolTest, ClockCyclesTakeTheDialogsValuesAsDefaults) {
    Answer<ClockCyclesPropFields>([](ClockCyclesPropFields& f) {
        // Unit index 1 is proposed, so the period text 10 is stored as 10 ns.
        EXPECT_EQ(f.m_unitIndex, 1);
        f.m_periods = "3";
        f.m_period = "10";
    });
    ui->OnCommand(tool_cmd::kInsertClockCycles);
    Click(300, Mid(b));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(UndoText(), "Add Clock Cycles");
    // The periods and the period from the dialog become the defaults for the next clock cycles.
    EXPECT_EQ(doc.Defaults().cyclesPeriods, 3);
    EXPECT_DOUBLE_EQ(doc.Defaults().cyclesPeriod, 10 * kNs);
}

// A two-click tool lets go: Escape takes back its first click and then ends it, the Pointer ends it
// at once, and neither leaves the rubber band drawn, also after the mouse went out of the view
// (with Auto Pan on, leaving the view looks for a scroll) or the dialog of the second click was
// cancelled.
TEST_F(ToolTest, EscapeAndThePointerEndARelationToolAndItsBand) {
    // With Auto Pan on, leaving the view looks for a scroll, so the band must survive that step
    // and still be cleared.
    settings.Autopan = 1;
    const std::string waiting = "Click the edge where the delay ends (Escape cancels)";
    // Starts a delay on a's fall, moves 3000 units below b with one band drawn, then leaves the
    // view.
    auto firstEnd = [&] {
        ui->OnCommand(tool_cmd::kInsertDelay);
        Click(100, Mid(a));
        Move(300, Mid(b) + 3000);
        ASSERT_EQ(Bands(), 1);
        ui->OnMouseLeave();
    };
    firstEnd();
    // The first Escape takes back the first click and its band and changes the status; the second
    // Escape ends the tool.
    ui->OnKeyUp(ViewKey::Escape);
    EXPECT_EQ(ui->Mode(), ToolRelationStart) << "the first click is taken back";
    EXPECT_EQ(Bands(), 0);
    EXPECT_NE(host.status, waiting);
    ui->OnKeyUp(ViewKey::Escape);
    EXPECT_EQ(ui->Mode(), ToolPointer);

    firstEnd();
    // The Pointer command ends the tool in one step from the waiting state.
    ui->OnCommand(view_cmd::kPointer);
    EXPECT_EQ(ui->Mode(), ToolPointer) << "the Pointer ends the tool in one go";
    EXPECT_EQ(Bands(), 0);

    // A cancelled dialog keeps the first end and the band; Escape still takes them back.
    firstEnd();
    // Cancelling the second end's dialog keeps the first end. The band comes back on the next move
    // and the waiting text is shown again.
    Answer<DelayPropFields>([](DelayPropFields&) {}, kDialogCancel);
    Click(150, Mid(b));
    ASSERT_EQ(ui->Mode(), ToolRelationEnd);
    Move(300, Mid(b) + 3000);
    EXPECT_EQ(Bands(), 1);
    EXPECT_EQ(host.status, waiting);
    // Escape still takes the first end back after the cancel, and no relationship was added.
    ui->OnKeyUp(ViewKey::Escape);
    EXPECT_EQ(ui->Mode(), ToolRelationStart);
    EXPECT_EQ(Bands(), 0);
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
}

}  // namespace
