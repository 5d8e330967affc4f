// Delays at a clock's edges when the clock changes, and the checks of constraints, setups and
// holds against their measured distance.
#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "hand_written_edges.h"
#include "platform/message_service.h"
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
    int FollowClock(Waveform* copy, const ClockDelayTable& before, ListHeader** changed, Relationship** offending,
                    int apply) {
        return WriteEdgesByHand([&] { return doc.Delays().CheckClockDelays(copy, before, changed, offending, apply); });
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

    ListHeader* changed = nullptr;
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, &changed, &offending, 0), 1);
    EXPECT_DOUBLE_EQ(At(s, 1), 15);  // a check moves nothing for good
    EXPECT_EQ(FollowClock(copy, before, &changed, &offending, 1), 1);
    EXPECT_DOUBLE_EQ(At(s, 1), 25);
    EXPECT_DOUBLE_EQ(At(s, 3), 45);
    // The undo copies were taken before the other end moved.
    WriteEdgesByHand([&] { doc.Delays().RestoreWaveformEdges(&changed); });
    EXPECT_DOUBLE_EQ(At(s, 1), 15);
    (void)d;
    FreeWaveformItem(copy);
}

TEST_F(ClockDelays, AMoveBeyondTheStateBoundsFailsAndIsTakenBack) {
    Relationship* d = AddDelay("D", "C", 1, "S", 1, "5");
    ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
    Waveform* copy = ChangedClock(200);  // rises at 100: S's first state would need 105
    ListHeader* changed = nullptr;
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, &changed, &offending, 0), 0);
    EXPECT_EQ(offending, d);
    EXPECT_EQ(Durations(s), (std::vector<double>{15, 30, 55}));
    FreeWaveformItem(copy);
}

TEST_F(ClockDelays, ADelayEndingOnTheClockIsMeasuredFromItsOwnStart) {
    Waveform* t = AddSignal("T", {{kStateLow, 15}, {kStateHigh, 85}});
    AddDelay("E", "T", 1, "C", 3, "5");  // T rises at 15, the clock falls at 20
    ClockDelayTable before = doc.Delays().CollectClockDelayEdges(clock);
    Waveform* copy = ChangedClock(40);  // falls at 40
    ListHeader* changed = nullptr;
    Relationship* offending = nullptr;
    EXPECT_EQ(FollowClock(copy, before, &changed, &offending, 1), 1);
    EXPECT_DOUBLE_EQ(At(t, 1), 35);
    if (changed) ListDestroy(changed, FreeWaveformItem);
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
