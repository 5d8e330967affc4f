// Delays at a clock's edges when the clock changes, and the checks of constraints, setups and
// holds against their measured distance.
#include <cmath>
#include <filesystem>
#include <functional>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/diagram_parameters.h"
#include "document/drivers/waveform_dialogs.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/kept_edge_times.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "document/scripted_dialog_runner.h"
#include "hand_written_edges.h"
#include "platform/message_service.h"
#include "tests/unique_temp.h"
#include "timing_fixture.h"

namespace {

class ClockDelays : public TimingTest {
protected:
    ClockDelays() {
        clock = AddRow("C", kKindClock, kStateHigh, {});
        clock->clockPeriod = 20 * kNs;
        clock->dutyCycle = 50;
        // rises at 10, 30, ...; falls at 20, 40, ...
        BuildClockEdgesByHand(clock, 100 * kNs, kNs);
        s = AddSignal("S", {{kStateLow, 15}, {kStateHigh, 30}, {kStateLow, 55}});
    }
    // A changed copy of the clock with another period, as the clock dialog makes it.
    Waveform* ChangedClock(double periodNs) {
        Waveform* copy = CopyWaveform(clock, 1);
        copy->clockPeriod = periodNs * kNs;
        BuildClockEdgesByHand(copy, 100 * kNs, kNs);
        return copy;
    }
    // The delays' other ends checked (apply 0) or moved (1) after the clock changed to copy.
    int FollowClock(Waveform* copy, const ClockDelayTable& before, KeptEdgeTimes* kept, Relationship** offending,
                    int apply) {
        return WriteEdgesByHand([&] { return doc.Delays().CheckClockDelays(copy, before, kept, offending, apply); });
    }
    Waveform* clock;
    Waveform* s;
};

}  // namespace

TEST_F(ClockDelays, TheOtherEndFollowsTheClockAndUndoRestoresIt) {
    Relationship* d = AddDelay("D", "C", 1, "S", 1, "5");
    ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].time, 10);
    Waveform* copy = ChangedClock(40);  // rises at 20

    KeptEdgeTimes kept;
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, &kept, &offending, 0), 1);
    EXPECT_TRUE(kept.Empty());
    EXPECT_DOUBLE_EQ(At(s, 1), 15);  // a check moves nothing for good
    EXPECT_EQ(FollowClock(copy, before, &kept, &offending, 1), 1);
    EXPECT_DOUBLE_EQ(At(s, 1), 25);
    EXPECT_DOUBLE_EQ(At(s, 3), 45);
    // Only the two records around the moved end were kept, as they were before it moved.
    ListHeader* written = kept.Release();
    EXPECT_EQ(ListCount(written), 2);
    WriteEdgesByHand([&] { PutEdgeTimes(doc, written, false, false); });
    FreeSimpleList(written);
    EXPECT_EQ(Durations(s), (std::vector<double>{15, 30, 55}));
    (void)d;
    FreeWaveformItem(copy);
}

TEST_F(ClockDelays, AMoveBeyondTheStateBoundsFailsAndIsTakenBack) {
    Relationship* d = AddDelay("D", "C", 1, "S", 1, "5");
    ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
    Waveform* copy = ChangedClock(200);  // rises at 100: S's first state would need 105
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, nullptr, &offending, 0), 0);
    EXPECT_EQ(offending, d);
    EXPECT_EQ(Durations(s), (std::vector<double>{15, 30, 55}));
    FreeWaveformItem(copy);
}

TEST_F(ClockDelays, ADelayEndingOnTheClockIsMeasuredFromItsOwnStart) {
    Waveform* t = AddSignal("T", {{kStateLow, 15}, {kStateHigh, 85}});
    AddDelay("E", "T", 1, "C", 3, "5");  // T rises at 15, the clock falls at 20
    ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
    Waveform* copy = ChangedClock(40);  // falls at 40
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, nullptr, &offending, 1), 1);
    EXPECT_DOUBLE_EQ(At(t, 1), 35);
    FreeWaveformItem(copy);
}

TEST_F(ClockDelays, TheTablePairsDelaysByRelationshipWhateverTheirTime) {
    // An edge at -1 display unit is on the clock too.
    clock->clockOffset = -11 * kNs;
    AddDelay("D", "C", 1, "S", 1, "26");
    AddRelationship("K", kRelConstraint, "C", 1, "S", 1, "1");
    ClockDelayTable table = doc.Delays().CollectClockDelayEdges(clock);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].time, -1);
}

// The table lists the clock's delays in list order, also one that a delay edit moved onto the
// clock after the delay index was made.
TEST_F(ClockDelays, TheTableKeepsListOrderAfterADelayMovedOntoTheClock) {
    AddSignal("T", {{kStateLow, 15}, {kStateHigh, 85}});
    Relationship* first = AddDelay("A", "T", 1, "S", 1, "0");    // T rises at 15, S at 15
    Relationship* second = AddDelay("B", "C", 1, "S", 3, "35");  // the clock rises at 10, S falls at 45
    ASSERT_EQ(doc.Delays().CollectClockDelayEdges(clock).size(), 1u);
    Relationship* edited = CopyRelationship(first);
    CopyName(edited->startRow, "C");
    SetHeapText(&edited->valueExpr, "5");
    Commit(doc).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(first)).Push();
    ASSERT_EQ(std::string(first->startRow), "C");
    ClockDelayTable table = doc.Delays().CollectClockDelayEdges(clock);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].delay, first);
    EXPECT_EQ(table[1].delay, second);
    EXPECT_DOUBLE_EQ(At(s, 1), 15);
}

using Constraints = TimingTest;

TEST_F(Constraints, ValuesAgainstTheMeasuredDistance) {
    Relationship* hold = AddRelationship("H", kRelHold, "A", 1, "B", 1, "3");
    Relationship* con = AddRelationship("K", kRelConstraint, "A", 1, "B", 1, "[2.4, 5.5]");
    Relationship* measure = AddRelationship("M", kRelMeasure, "A", 1, "B", 1, "nosuch +");
    struct Case { Relationship* r; std::int32_t m; int pass; };
    const Case cases[] = {
        {hold, -3, 1}, {hold, 3, 0}, {con, 2, 1}, {con, 6, 1}, {con, 1, 0}, {con, 7, 0}, {measure, 99, 1},
    };
    for (const Case& k : cases) EXPECT_EQ(doc.Delays().CheckConstraintValue(k.r, k.m), k.pass) << k.r->name << " " << k.m;

    doc.m_parameters = ListCreate();
    Parameter* tsu = NewParameter();
    tsu->name = CopyHeapText("Tsu");
    tsu->expression = CopyHeapText("3");
    tsu->minimum = 3;
    DListAppend(doc.m_parameters, tsu);
    Relationship* setup = AddRelationship("S", kRelSetup, "A", 1, "B", 1, "tsu");
    EXPECT_EQ(doc.Delays().CheckConstraintValue(setup, 4), 0);
    EXPECT_EQ(tsu->violated, 1);
    EXPECT_EQ(doc.Delays().CheckConstraintValue(setup, 3), 1);
    EXPECT_EQ(tsu->violated, 0);
}

TEST_F(Constraints, MarginMeasuresLatestToLatest) {
    Waveform* a = AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}});
    Waveform* b = AddSignal("B", {{kStateLow, 20}, {kStateHigh, 20}});
    b->risingMax = 2 * kNs;
    (void)a;
    Relationship* k = AddRelationship("K1", kRelConstraint, "A", 1, "B", 1, "[2, 5]");
    EXPECT_EQ(doc.Delays().CheckConstraintMargin(k), 0);
    EXPECT_EQ(EvalErrorText, "Not a qualified constraint 'K1'");
    SetHeapText(&k->valueExpr, "12");  // 22 - 10
    EXPECT_EQ(doc.Delays().CheckConstraintMargin(k), 1);
}

TEST_F(Constraints, ClockCyclesAfterADelayAreRefusedAndAfterOtherRelationshipsAsked) {
    ScopedMessageCapture messages;
    Waveform* s = AddSignal("S", {{kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10}});
    AddSignal("T", {{kStateLow, 10}});
    AddRelationship("K", kRelConstraint, "T", 1, "S", 3, "2");
    messages.Answer(kAnswerNo);
    EXPECT_EQ(doc.Delays().CheckClockCycleInsertion(s, 1), 0);
    messages.Answer(kAnswerYes);
    EXPECT_EQ(doc.Delays().CheckClockCycleInsertion(s, 1), 1);
    EXPECT_EQ(doc.Delays().CheckClockCycleInsertion(s, 3), 1);  // nothing after transition 3
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].caption, "Warning");

    AddDelay("D", "T", 1, "S", 3, "2");
    messages.Answer(kAnswerYes);
    EXPECT_EQ(doc.Delays().CheckClockCycleInsertion(s, 1), 0);
    EXPECT_EQ(messages.Messages().back().caption, "Error found");
    EXPECT_EQ(messages.Messages().back().text.rfind("Delay 'D' found in the Clock Cycle boundaries\n", 0), 0u);
}

// The Edit Signal action of a clock with a delay ending on an expanded bus: the bus's transition
// follows the clock's edge, and its bit rows show it; undo puts both back.
TEST_F(ClockDelays, AnEditedClockMovesTheBitRowsOfTheBusItsDelayEndsOn) {
    Waveform* bus = AppendExpandedBus(doc, "B[1:0]", 1, {{kStateValid, 15}, {kStateValid, 85}}, 1);
    AddDelay("D", "C", 1, "B[1:0]", 1, "5");
    auto bitRow = [this] { return static_cast<Waveform*>(FindWaveformByName("B_0", doc.m_waveforms)->item); };
    ASSERT_DOUBLE_EQ(At(bitRow(), 1), 15);
    Waveform* edited = CopyWaveform(clock, 1);
    edited->clockPeriod = 40 * kNs;  // rises at 20
    doc.Edits().EditWaveform(edited, "C", 0);
    EXPECT_DOUBLE_EQ(At(bus, 1), 25);
    EXPECT_DOUBLE_EQ(At(bitRow(), 1), 25);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(bus, 1), 15);
    EXPECT_DOUBLE_EQ(At(bitRow(), 1), 15);
}

namespace {

// Rows timed from the clock's rising edges as users draw them: several rows on one edge.
class RowsOnClockEdges : public TimingTest {
protected:
    RowsOnClockEdges() {
        // Not named after the test: a parameterised test's name holds a '/', which would leave
        // the folder above it behind.
        dir = UniqueTempPath("clock-rows");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~RowsOnClockEdges() override { std::filesystem::remove_all(dir); }

    Waveform* AddClock(double periodNs) {
        clock = AddRow("C", kKindClock, kStateLow, {});  // rising at each whole period
        clock->clockPeriod = periodNs * kNs;
        clock->dutyCycle = 50;
        BuildClockEdgesByHand(clock, doc.m_diagramSettings.endOfDiagram, kNs);
        return clock;
    }
    // The delays made to hold, as the program leaves a diagram it drew or read.
    void PropagateAll() {
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    }
    // What the clock dialog checks before it records a new period: a copy of the clock with it,
    // under the clock's name, with the delays' other ends tried and put back.
    int CheckPeriod(double periodNs, Relationship** offending) {
        Waveform* copy = CopyWaveform(clock, 1);
        copy->clockPeriod = periodNs * kNs;
        BuildClockEdgesByHand(copy, doc.m_diagramSettings.endOfDiagram, kNs);
        ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
        *offending = nullptr;
        int ok = WriteEdgesByHand([&] { return doc.Delays().CheckClockDelays(copy, before, nullptr, offending, 0); });
        FreeWaveformItem(copy);
        return ok;
    }
    // The new period recorded as the dialog's OK records it.
    void EditPeriod(double periodNs) {
        Waveform* edited = CopyWaveform(clock, 1);
        edited->clockPeriod = periodNs * kNs;
        doc.Edits().EditWaveform(edited, "C", 0);
    }
    std::vector<std::uint8_t> Saved(const std::string& name) {
        const std::string path = (dir / name).string();
        EXPECT_TRUE(doc.Files().StoreDesign(path)) << name;
        std::vector<std::uint8_t> bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }
    Waveform* Row(const char* name) { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
    bool DelaysHold() {
        const std::vector<std::string> broken = BrokenDelays();
        for (const std::string& name : broken) ADD_FAILURE() << "delay " << name << " broken";
        return broken.empty();
    }

    std::filesystem::path dir;
    Waveform* clock = nullptr;
};

// Two rows each tied to both rises of an 8 ns clock (8 and 16 ns) by a delay of 1 to 5 ns.
class TwoRowsOnClockEdges : public RowsOnClockEdges {
protected:
    TwoRowsOnClockEdges() {
        AddClock(8);
        // Each falls again at 30 ns, a time tied to nothing.
        s = AddSignal("S", {{kStateLow, 9}, {kStateHigh, 8}, {kStateLow, 13}, {kStateHigh, 970}});
        s2 = AddSignal("S2", {{kStateLow, 9}, {kStateHigh, 8}, {kStateLow, 13}, {kStateHigh, 970}});
        AddDelay("Delay1", "C", kRise8, "S", 1, "1,5");
        AddDelay("Delay2", "C", kRise16, "S", 3, "1,5");
        AddDelay("Delay3", "C", kRise8, "S2", 1, "1,5");
        AddDelay("Delay4", "C", kRise16, "S2", 3, "1,5");
        PropagateAll();
    }
    static constexpr std::int32_t kRise8 = 3, kRise16 = 7;
    Waveform* s;
    Waveform* s2;
};

}  // namespace

TEST_F(TwoRowsOnClockEdges, ANewPeriodMovesEveryRowOnTheEdgeAndUndoRedoGiveBackTheFiles) {
    ASSERT_DOUBLE_EQ(At(clock, kRise8), 8);
    ASSERT_DOUBLE_EQ(At(clock, kRise16), 16);
    ASSERT_DOUBLE_EQ(At(s2, 3), 17);
    const std::vector<std::uint8_t> original = Saved("original.vld");

    Relationship* offending = nullptr;
    EXPECT_EQ(CheckPeriod(10, &offending), 1) << (offending ? offending->name : "");
    // The check moved nothing for good.
    EXPECT_EQ(Saved("checked.vld"), original);

    EditPeriod(10);
    // Undo keeps the records the delays moved (two states around each of two transitions, one
    // shared, on each row), no copy of the rows.
    const EditAction* step = doc.History().Current();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(ListCount(step->written.List()), 6);
    EXPECT_EQ(step->kept.List(), nullptr);
    for (const Waveform* w : {s, s2}) {
        EXPECT_DOUBLE_EQ(At(w, 1), 11) << w->name;
        EXPECT_DOUBLE_EQ(At(w, 3), 21) << w->name;
        // Each edge carries the delay's band: 4 ns late at most.
        EXPECT_DOUBLE_EQ(GetEdgeMaxUncertainty(w, 0) / kNs, 4) << w->name;
        EXPECT_DOUBLE_EQ(GetEdgeMaxUncertainty(w, 2) / kNs, 4) << w->name;
    }
    const std::vector<std::uint8_t> edited = Saved("edited.vld");
    EXPECT_NE(edited, original);
    CTimingDoc reopened;
    ASSERT_TRUE(reopened.Files().LoadDesign((dir / "edited.vld").string()));
    EXPECT_DOUBLE_EQ(At(static_cast<Waveform*>(FindWaveformByName("S2", reopened.m_waveforms)->item), 3), 21);

    doc.History().Undo();
    EXPECT_EQ(Saved("undone.vld"), original);
    doc.History().Redo();
    EXPECT_EQ(Saved("redone.vld"), edited);
}

namespace {

// A write cycle: a clock of 10 ns (rises at 10, 20, 30, ...) and five rows tied to its edges by
// delays, one of them through another row, with a setup and a hold on the data.
class WriteCycle : public RowsOnClockEdges {
protected:
    WriteCycle() {
        AddClock(10);
        AddRow("ADDR", kKindBus, kStateInvalid, {{kStateInvalid, 12}, {kStateValid, 20}, {kStateInvalid, 968}});
        AddSignal("CS", {{kStateHigh, 11}, {kStateLow, 20}, {kStateHigh, 969}});
        AddSignal("WE", {{kStateHigh, 21}, {kStateLow, 5}, {kStateHigh, 974}});
        AddRow("DATA", kKindBus, kStateHighZ, {{kStateHighZ, 24}, {kStateValid, 18}, {kStateHighZ, 958}});
        AddSignal("READY", {{kStateLow, 22}, {kStateHigh, 10}, {kStateLow, 968}});
        AddDelay("Tad", "C", 3, "ADDR", 1, "2,4");
        AddDelay("Tcs", "C", 3, "CS", 1, "1,3");
        AddDelay("Tah", "C", 11, "ADDR", 3, "2");
        AddDelay("Tcsh", "C", 11, "CS", 3, "1");
        AddDelay("Twe", "C", 7, "WE", 1, "1");
        AddDelay("Tweh", "C", 9, "WE", 3, "1");
        AddDelay("Tdv", "WE", 1, "DATA", 1, "3");
        AddDelay("Trdy", "C", 7, "READY", 1, "2");
        AddDelay("Trdyh", "C", 11, "READY", 3, "2");
        AddDelay("Tdz", "C", 15, "DATA", 3, "2");
        AddRelationship("Tsu", kRelSetup, "DATA", 1, "C", 11, "[1, 20]");
        AddRelationship("Th", kRelHold, "C", 11, "DATA", 3, "[-20, -1]");
        PropagateAll();
    }
};

}  // namespace

TEST_F(WriteCycle, EveryPeriodTheRowsCanFollowIsAccepted) {
    ASSERT_TRUE(DelaysHold());
    const std::vector<std::uint8_t> before = Saved("before.vld");
    for (double period : {8.0, 9.0, 12.0}) {
        SCOPED_TRACE(period);
        Relationship* offending = nullptr;
        EXPECT_EQ(CheckPeriod(period, &offending), 1) << (offending ? offending->name : "");
        EditPeriod(period);
        EXPECT_TRUE(DelaysHold());
        EXPECT_DOUBLE_EQ(At(Row("CS"), 1), period + 1);
        EXPECT_DOUBLE_EQ(At(Row("DATA"), 1), 2 * period + 1 + 3);
        doc.History().Undo();
        EXPECT_EQ(Saved("undone.vld"), before);
    }
}

namespace {

// What the rows cannot follow, added to the two rows.
enum class Obstacle { kNone, kTightState, kDelayToClock, kChainToClock, kLockedEdge, kWideBand };
struct Refusal {
    const char* what;
    Obstacle obstacle;
    double period;
    const char* offending;
    const char* message;  // what the Clock dialog's OK says
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class ClockRefusals : public TwoRowsOnClockEdges, public ::testing::WithParamInterface<Refusal> {
protected:
    void AddClockD() {
        Waveform* d = AddRow("D", kKindClock, kStateHigh, {});
        d->clockPeriod = 8 * kNs;
        d->dutyCycle = 50;
        BuildClockEdgesByHand(d, doc.m_diagramSettings.endOfDiagram, kNs);
    }
    void Add(Obstacle o) {
        switch (o) {
            case Obstacle::kNone: break;
            case Obstacle::kTightState:
                // T rises 1 ns after the first rise and falls 1.5 ns later, a time tied to nothing.
                AddSignal("T", {{kStateLow, 9}, {kStateHigh, 1.5}, {kStateLow, 989.5}});
                AddDelay("Tight", "C", kRise8, "T", 1, "1");
                break;
            case Obstacle::kDelayToClock:
                AddClockD();
                AddDelay("ToClock", "C", kRise8, "D", 3, "0");
                break;
            case Obstacle::kChainToClock:
                AddClockD();
                AddDelay("SToClock", "S", 1, "D", 3, "-1");  // S rises at 9, D's edge is at 8
                break;
            case Obstacle::kLockedEdge: FindEdgeByIndex(s2, 2)->locked = 1; break;
            case Obstacle::kWideBand:
                // U rises with a band of 4 ns after the first rise and falls at 16 ns, untied.
                AddSignal("U", {{kStateLow, 9}, {kStateHigh, 7}, {kStateLow, 984}});
                AddDelay("Lone", "C", kRise8, "U", 1, "1,5");
                break;
        }
        PropagateAll();
    }
    // The period typed in the Clock dialog and OK pressed: the message it gave, if any.
    std::string DialogRefusal(double periodNs) {
        ScriptedDialogRunner dialogs;
        dialogs.Offer<ClockPropFields>(kClockPropTemplate);
        dialogs.Script<ClockPropFields>([periodNs](ClockPropFields& f, const DialogRunner::Apply&) {
            f.m_period = FormatFixed(periodNs, 3);
            return kDialogOk;
        });
        ScopedMessageCapture messages;
        EditWaveformProperties(doc, clock);
        if (messages.Messages().empty()) return "(accepted)";
        EXPECT_EQ(messages.Messages().back().caption, "Error found");
        return messages.Messages().back().text;
    }
};

}  // namespace

// Still refused, naming the delay, with nothing moved.
TEST_P(ClockRefusals, IsRefusedNamingTheDelay) {
    const Refusal& k = GetParam();
    Add(k.obstacle);
    const std::vector<std::uint8_t> before = Saved("before.vld");
    Relationship* offending = nullptr;
    EXPECT_EQ(CheckPeriod(k.period, &offending), 0);
    EXPECT_STREQ(offending ? offending->name : "(none)", k.offending);
    EXPECT_EQ(DialogRefusal(k.period), k.message);
    EXPECT_EQ(Saved("after.vld"), before);
}

INSTANTIATE_TEST_SUITE_P(
    ClockDelays, ClockRefusals,
    ::testing::Values(
        Refusal{"an edge passing its neighbour", Obstacle::kNone, 40, "Delay2",
                "Cannot apply. Offending delay 'Delay2': S's edge would move to 81 ns, past its next edge at 30 ns"},
        // The clock's edge at 80.8 ns: the edge goes where the delay puts it, 1 ns later.
        Refusal{"a period of a fraction of a unit", Obstacle::kNone, 40.4, "Delay2",
                "Cannot apply. Offending delay 'Delay2': S's edge would move to 81.8 ns, past its next edge at 30 ns"},
        Refusal{"a period too short for the rows", Obstacle::kNone, 2, "Delay1",
                "Cannot apply. Offending delay 'Delay1': a period of 2 ns would squeeze S: its edge would move to 3 ns, "
                "2 ns from its next edge at 5 ns, where it needs 6 ns"},
        Refusal{"a period in the wrong unit", Obstacle::kNone, 0.02, "Delay1",
                "Cannot apply. Offending delay 'Delay1': a period of 0.02 ns would squeeze S: its edge would move to "
                "1.02 ns, 1.02 ns from the start of the row at 0 ns, where it needs 2 ns"},
        Refusal{"a state shorter than a unit", Obstacle::kTightState, 9, "Tight",
                "Cannot apply. Offending delay 'Tight': T's edge would move to 10 ns, 0.5 ns from its next edge at "
                "10.5 ns, where it needs 2 ns"},
        Refusal{"one unit of stable time left", Obstacle::kWideBand, 10, "Lone",
                "Cannot apply. Offending delay 'Lone': U's edge would move to 11 ns, 5 ns from its next edge at 16 ns, "
                "where it needs 6 ns"},
        Refusal{"a delay ending on another clock", Obstacle::kDelayToClock, 10, "ToClock",
                "Cannot apply. Offending delay 'ToClock': D's edge would have to move to 10 ns, and D is a clock"},
        Refusal{"a delay on from a row onto a clock", Obstacle::kChainToClock, 10, "SToClock",
                "Cannot apply. Offending delay 'SToClock': D's edge would have to move to 10 ns, and D is a clock"},
        Refusal{"a locked edge", Obstacle::kLockedEdge, 10, "Delay3",
                "Cannot apply. Offending delay 'Delay3': S2's edge would have to move to 11 ns, and it is locked"}));

// A clock derived from the edited one follows it, and so do the rows on its edges; undo puts
// both back.
TEST_F(RowsOnClockEdges, RowsOnADerivedClockFollowItsSource) {
    AddClock(8);
    Waveform* derived = AddRow("D", kKindClock, kStateLow, {});
    derived->clockPeriod = 4 * kNs;
    derived->dutyCycle = 50;
    CopyName(derived->sourceClock, "C");
    derived->frequencyFactor = 2;
    BuildClockEdgesByHand(derived, doc.m_diagramSettings.endOfDiagram, kNs);
    Waveform* s = AddSignal("S", {{kStateLow, 9}, {kStateHigh, 8}, {kStateLow, 13}, {kStateHigh, 970}});
    AddDelay("Dly", "D", 3, "S", 1, "1");  // D rises at 4 ns... its transition 3 at 4
    PropagateAll();
    const double before = At(s, 1);
    ASSERT_DOUBLE_EQ(before, At(derived, 3) + 1);
    const std::vector<std::uint8_t> original = Saved("original.vld");
    EditPeriod(10);
    EXPECT_DOUBLE_EQ(derived->clockPeriod, 5 * kNs);
    EXPECT_DOUBLE_EQ(At(derived, 3), 5);
    EXPECT_DOUBLE_EQ(At(s, 1), 6);
    const std::vector<std::uint8_t> edited = Saved("edited.vld");
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(s, 1), before);
    EXPECT_EQ(Saved("undone.vld"), original);
    doc.History().Redo();
    EXPECT_EQ(Saved("redone.vld"), edited);
}
