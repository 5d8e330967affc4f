// Delay propagation: delays move the transitions they end on, check mode reports why a delay
// cannot hold, and apply mode never breaks what check mode guards.
#include <functional>
#include <utility>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/object_copies.h"
#include "hand_written_edges.h"
#include "platform/message_service.h"
#include "timing_fixture.h"

namespace {

class Delays : public TimingTest {
protected:
    Delays() {
        // A rises at 10; B rises at 20 and falls at 40; C rises at 30.
        a = AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 20}});
        b = AddSignal("B", {{kStateLow, 20}, {kStateHigh, 20}, {kStateLow, 20}});
        c = AddSignal("C", {{kStateLow, 30}, {kStateHigh, 20}});
    }
    double Check(Relationship* r, Relationship** offending = nullptr) {
        ListHeader* changed = nullptr;
        double st = doc.Delays().PropagateDelayFresh(r, 0, 1, nullptr, &changed, offending);
        EXPECT_EQ(changed, nullptr) << "check mode copies nothing";
        return st;
    }
    double Apply(Relationship* r, ListHeader** changed, Relationship** offending = nullptr) {
        return WriteEdgesByHand([&] { return doc.Delays().PropagateDelayFresh(r, 1, 1, nullptr, changed, offending); });
    }
    // The rows put back from the copies an apply took (as an undo does).
    void Restore(ListHeader** changed) {
        WriteEdgesByHand([&] { doc.Delays().RestoreWaveformEdges(changed); });
    }
    double ApplyAtEdge(Waveform* w, std::int32_t transition, ListHeader** changed) {
        return WriteEdgesByHand([&] { return doc.Delays().PropagateDelaysAtEdge(w, transition, changed, nullptr); });
    }
    Waveform *a, *b, *c;
};

}  // namespace

TEST_F(Delays, ACoupleMovesTheEndToTheMinimumAndWidensItsUncertaintyByTheRange) {
    a->risingMin = 0.5 * kNs;
    a->risingMax = 1 * kNs;
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "[2, 5]");
    EXPECT_EQ(Check(d), 0.0);
    ListHeader* changed = nullptr;
    EXPECT_EQ(Apply(d, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(b, 1), 12);
    EXPECT_DOUBLE_EQ(At(b, 3), 40);  // the state after the edge absorbs the move
    const Edge* opened = FindEdgeByIndex(b, 2);
    EXPECT_DOUBLE_EQ(opened->maxUncertainty / kNs, 3 + 1);
    EXPECT_DOUBLE_EQ(opened->minUncertainty / kNs, 0.5);
    // The undo copy holds B as it was; restoring gives it back.
    ASSERT_EQ(ListCount(changed), 1);
    Restore(&changed);
    EXPECT_EQ(changed, nullptr);
    EXPECT_DOUBLE_EQ(At(b, 1), 20);
}

// A row's last transition has no record after it to hold a band: the first propagation adds one
// in the state the row keeps there, up to the diagram's end, and one again writes nothing. Undo
// takes the record away; a transition put past the end gets none.
TEST_F(Delays, ACoupleOnARowsLastTransitionGetsItsBandAtOnce) {
    struct Case {
        const char* value;
        double at, late;  // C's last transition and its latest time, ns
        int records;
    } cases[] = {
        {"[40, 60]", 50, 70, 3},  // holds already: only the band
        {"[30, 45]", 40, 55, 3},
        {"[995, 1005]", 1005, 1005, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        Relationship* d = AddDelay("D", "A", 1, "C", 3, k.value);
        ListHeader* changed = nullptr;
        EXPECT_EQ(Apply(d, &changed), 0.0);
        EXPECT_DOUBLE_EQ(At(c, 3), k.at);
        EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(c, 3, 1) / kNs, k.late);
        EXPECT_EQ(ListCount(c->edges), k.records);
        if (k.records == 3) {
            const Edge* after = FindEdgeByIndex(c, 4);
            EXPECT_EQ(after->state, kStateLow);  // the state C kept after its last transition
            EXPECT_DOUBLE_EQ(At(c, 5), 1000);
        }
        ListHeader* again = nullptr;
        EXPECT_EQ(Apply(d, &again), 0.0);
        EXPECT_EQ(again, nullptr) << "a second propagation moves nothing";
        Restore(&changed);
        EXPECT_EQ(ListCount(c->edges), 2);
        EXPECT_DOUBLE_EQ(At(c, 3), 50);
        ListDestroy(doc.m_relationships, FreeRelationship);
        doc.m_relationships = nullptr;
    }
}

// A delay that already holds changes no record: no undo copy, and the row keeps its edge stamp,
// so that what was laid out for it still serves. Its check, which tries the move, leaves the
// stamp too.
TEST_F(Delays, ADelayThatAlreadyHoldsWritesNothing) {
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "10");
    const std::uint64_t stamp = b->edgeStamp;
    EXPECT_EQ(Check(d), 0.0);
    ListHeader* changed = nullptr;
    EXPECT_EQ(Apply(d, &changed), 0.0);
    EXPECT_EQ(changed, nullptr);
    EXPECT_EQ(b->edgeStamp, stamp);
    EXPECT_DOUBLE_EQ(At(b, 1), 20);
    // One that moves the edge still does both.
    SetHeapText(&d->valueExpr, "12");
    EXPECT_EQ(Apply(d, &changed), 0.0);
    EXPECT_EQ(ListCount(changed), 1);
    EXPECT_NE(b->edgeStamp, stamp);
    EXPECT_DOUBLE_EQ(At(b, 1), 22);
    Restore(&changed);
}

TEST_F(Delays, ACoupleWithItsMaximumBelowItsMinimum) {
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "[5, 3]");
    EXPECT_EQ(Check(d), kDelayMaxBelowMin);
    ListHeader* changed = nullptr;
    Apply(d, &changed);
    EXPECT_DOUBLE_EQ(At(b, 1), 15);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(b, 2)->maxUncertainty, -1.0);  // a negative range widens nothing
    Restore(&changed);
}

TEST_F(Delays, CheckModeFailureCodes) {
    b->fallingMax = 3 * kNs;
    b->fallingMin = 2 * kNs;
    struct Case { const char* value; int code; };
    const Case cases[] = {
        {"nosuch +", kDelayNotEvaluable},
        {"-9.5", kDelayStateBeforeTooShort},  // B's first state would last 0.5
        {"29.5", kDelayStateAfterTooShort},   // its second state would last 0.5
        {"27.5", kDelayUncertaintyRoom},      // 2.5 left; 1 unit + 2 of falling uncertainty needed
        {"10", kDelayOk},
    };
    for (const Case& k : cases) {
        Relationship* d = AddDelay(k.value, "A", 1, "B", 1, k.value);
        EXPECT_EQ(Check(d), k.code) << k.value;
        ListDestroy(doc.m_relationships, FreeRelationship);
        doc.m_relationships = nullptr;
    }
    EXPECT_DOUBLE_EQ(At(b, 1), 20);
}

TEST_F(Delays, LockedAndClockEdgesMoveOnlyWithinAFemtosecond) {
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "10");
    b->locked = 1;
    FindEdgeByIndex(b, 0)->duration += 0.5;  // needs a 0.5 fs move: within the tolerance
    EXPECT_EQ(Check(d), 0.0);
    FindEdgeByIndex(b, 0)->duration += 1.5;  // now 2 fs
    EXPECT_EQ(Check(d), kDelayLocked);
    b->locked = 0;
    FindEdgeByIndex(b, 2)->locked = 1;  // the edge that the transition opens
    EXPECT_EQ(Check(d), kDelayLocked);
    FindEdgeByIndex(b, 2)->locked = 0;
    b->kind = kKindClock;
    EXPECT_EQ(Check(d), kDelayOnClock);

    // Apply mode leaves them too, and reports the delay as one that does not hold.
    ListHeader* changed = nullptr;
    Relationship* offending = nullptr;
    EXPECT_EQ(Apply(d, &changed, &offending), kDelayCannotHold);
    EXPECT_EQ(offending, d);
    EXPECT_DOUBLE_EQ(GetEdgeTime(b, 1), 20 * kNs + 2.0);  // where it was
    EXPECT_EQ(doc.Delays().m_skippedDelays, std::vector<Relationship*>{d});
    if (changed) ListDestroy(changed, FreeWaveformItem);
}

TEST_F(Delays, ApplyModeMovesNothingForAValueThatFailsOrADurationThatWouldGoNegative) {
    struct Case { const char* value; };
    for (const Case& k : {Case{"nosuch +"}, Case{"-15"}, Case{"45"}}) {
        Relationship* d = AddDelay(k.value, "A", 1, "B", 1, k.value);
        ListHeader* changed = nullptr;
        Apply(d, &changed);
        EXPECT_EQ(Durations(b), (std::vector<double>{20, 20, 20})) << k.value;
        for (double x : Durations(b)) EXPECT_GE(x, 0.0);
        if (changed) ListDestroy(changed, FreeWaveformItem);
        ListDestroy(doc.m_relationships, FreeRelationship);
        doc.m_relationships = nullptr;
    }
}

TEST_F(Delays, DelaysThatCannotHoldAtAll) {
    ScopedMessageCapture messages;
    // A row name that no waveform has.
    Relationship* unknown = AddDelay("Unknown", "A", 1, "Nope", 1, "3");
    Relationship* offending = nullptr;
    EXPECT_EQ(Check(unknown, &offending), kDelayNoRow);
    EXPECT_EQ(doc.Delays().CheckDelayApplies(unknown, 1, 1), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Cannot apply. Delay 'Unknown' ties a row that is not in the diagram");
    messages.Clear();
    ListHeader* changed = nullptr;
    Apply(unknown, &changed);
    EXPECT_EQ(changed, nullptr);
    ListDestroy(doc.m_relationships, FreeRelationship);
    doc.m_relationships = nullptr;

    // The transition out of the initial state has nothing before it to absorb a move.
    Relationship* initial = AddDelay("Initial", "A", 1, "B", -1, "3");
    EXPECT_EQ(Check(initial), kDelayCannotHold);
    Apply(initial, &changed);
    EXPECT_EQ(Durations(b), (std::vector<double>{20, 20, 20}));
    if (changed) ListDestroy(changed, FreeWaveformItem);
    changed = nullptr;
    ListDestroy(doc.m_relationships, FreeRelationship);
    doc.m_relationships = nullptr;

    // A delay from a transition to itself never holds.
    Relationship* self = AddDelay("Self", "B", 1, "B", 1, "3");
    EXPECT_EQ(Check(self), kDelayCannotHold);
    EXPECT_EQ(doc.Delays().CheckDelayApplies(self, 1, 1), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Cannot apply. Offending delay 'Self'");
    EXPECT_EQ(messages.Messages()[0].caption, "Error found");
}

TEST_F(Delays, ACycleThatCannotHoldFailsAndNamesTheBrokenDelay) {
    Relationship* d1 = AddDelay("D1", "A", 1, "B", 1, "5");
    Relationship* d2 = AddDelay("D2", "B", 1, "C", 1, "5");
    Relationship* d3 = AddDelay("D3", "C", 1, "A", 1, "-15");
    Relationship* offending = nullptr;
    EXPECT_EQ(Check(d1, &offending), kDelayCannotHold);
    EXPECT_EQ(offending, d1);
    // The check put every duration back in place.
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 20}));
    EXPECT_EQ(Durations(b), (std::vector<double>{20, 20, 20}));
    EXPECT_EQ(Durations(c), (std::vector<double>{30, 20}));
    EXPECT_EQ(doc.Delays().CheckDelayApplies(d1, 1, 0), 0);
    EXPECT_EQ(EvalErrorText.rfind("Cannot apply. Offending delay '", 0), 0u) << EvalErrorText;

    // A consistent cycle passes, and applying it makes every delay hold.
    SetHeapText(&d3->valueExpr, "-10");
    EXPECT_EQ(Check(d1), 0.0);
    ListHeader* changed = nullptr;
    EXPECT_EQ(Apply(d1, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(b, 1), 15);
    EXPECT_DOUBLE_EQ(At(c, 1), 20);
    (void)d2;
    Restore(&changed);
}

TEST_F(Delays, DelaysSharingATransitionAreAppliedTogether) {
    Relationship* d1 = AddDelay("D1", "A", 1, "B", 1, "4");
    AddDelay("Unrelated", "B", 3, "C", 3, "1");
    AddDelay("D2", "a", 1, "c", 1, "7");
    ListHeader* changed = nullptr;
    EXPECT_EQ(Apply(d1, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(b, 1), 14);
    EXPECT_DOUBLE_EQ(At(c, 1), 17);
    EXPECT_EQ(ListCount(changed), 2);
    ListDestroy(changed, FreeWaveformItem);
    WriteEdgesByHand([this] { doc.Delays().PropagateAllDelays(); });  // every delay, the unrelated one too
    EXPECT_DOUBLE_EQ(At(c, 3), At(b, 3) + 1);
}

TEST_F(Delays, CheckDelayAppliesShowsOrKeepsTheMessage) {
    ScopedMessageCapture messages;
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "nosuch +");
    EXPECT_EQ(doc.Delays().CheckDelayApplies(d, 1, 0), 0);
    EXPECT_EQ(EvalErrorText, "Error Evaluating Expression\nnosuch +");
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(doc.Delays().CheckDelayApplies(d, 1, 1), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].caption, "Error found");
    EXPECT_EQ(messages.Messages()[0].flags, kMsgOk | kMsgIconError);
    SetHeapText(&d->valueExpr, "5");
    EXPECT_EQ(doc.Delays().CheckDelayApplies(d, 1, 1), 1);
}

TEST_F(Delays, ARelationshipEditedBetweenPropagationsIsFollowed) {
    Relationship* d1 = AddDelay("D1", "A", 1, "B", 1, "4");
    Relationship* d2 = AddDelay("D2", "B", 3, "C", 1, "7");
    ListHeader* changed = nullptr;
    EXPECT_EQ(Apply(d1, &changed), 0.0);  // D2 (which does not hold) is not reached
    ListDestroy(changed, FreeWaveformItem);
    changed = nullptr;
    EXPECT_DOUBLE_EQ(At(c, 1), 30);
    // D2 now starts where D1 ends: the next propagation reaches it.
    CopyName(d2->startRow, "b");
    d2->startEdge = 1;
    SetHeapText(&d1->valueExpr, "5");
    EXPECT_EQ(Apply(d1, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(b, 1), 15);
    EXPECT_DOUBLE_EQ(At(c, 1), 22);
    ListDestroy(changed, FreeWaveformItem);
}

TEST_F(Delays, PropagationFromAnEdgeTakesTheFirstRelationshipThere) {
    AddDelay("D1", "A", 1, "B", 1, "4");
    AddDelay("D2", "B", 3, "C", 3, "2");
    ListHeader* changed = nullptr;
    // B's transition 3 is where D2 starts: D2 moves C's transition 3.
    EXPECT_EQ(ApplyAtEdge(b, 3, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(c, 3), 42);
    EXPECT_DOUBLE_EQ(At(b, 1), 20);  // D1 is not tied to that transition
    // At B's transition 1 the first relationship ends there (D1): its start side moves.
    EXPECT_EQ(ApplyAtEdge(b, 1, &changed), 0.0);
    EXPECT_DOUBLE_EQ(At(a, 1), 16);
    EXPECT_EQ(ApplyAtEdge(a, 5, &changed), 0.0);  // nothing there
    ListDestroy(changed, FreeWaveformItem);
}

// A move of an edge that leaves room for a delay that could not hold gives the delay its place in
// the same step, whether the edge was dragged or its time typed, and undo gives every edge back.
TEST_F(Delays, AnEdgeMovedOutOfTheWayLetsABrokenDelayHoldInTheSameStep) {
    // D wants B's rise at 45, past B's fall at 40: it cannot hold until the fall moves out.
    AddDelay("D", "C", 1, "B", 1, "15");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_DOUBLE_EQ(At(b, 1), 20);
    const std::vector<double> before = Durations(b);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"dragged", [&] { doc.Edits().EditEdge(b, 2, 50); }},
        {"typed", [&] {
             Commit(doc)
                 .Stage(EditRequest(kActEditEdgeTime).TargetName("B").With(CopyEdge(FindEdgeByIndex(b, 4))).Numbers(50, -1))
                 .Push();
         }},
    };
    for (const auto& [how, move] : moves) {
        SCOPED_TRACE(how);
        move();
        EXPECT_DOUBLE_EQ(At(b, 3), 50);
        EXPECT_DOUBLE_EQ(At(b, 1), 45);
        EXPECT_TRUE(BrokenDelays().empty());
        doc.History().Undo();
        EXPECT_EQ(Durations(b), before);
        doc.History().Redo();
        EXPECT_DOUBLE_EQ(At(b, 1), 45);
        doc.History().Undo();
    }
}

// A move the step's delays make in turn frees room for a delay of another network on another row:
// that delay holds after the step too, the edge dragged or its time typed.
TEST_F(Delays, RoomAMoveOfTheSettleFreesIsTakenInTheSameStep) {
    Waveform* p = AddSignal("P", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 60}});  // 10, 30, 90
    Waveform* q = AddSignal("Q", {{kStateLow, 20}, {kStateHigh, 20}, {kStateLow, 40}});  // 20, 40, 80
    AddSignal("R", {{kStateLow, 30}, {kStateHigh, 20}});                                 // 30, 50
    AddDelay("Stuck", "R", 1, "Q", 1, "25");     // Q's rise at 55, past its fall at 40
    AddDelay("Follows", "Q", 1, "P", 3, "10");   // holds
    AddDelay("Freed", "R", 3, "P", 1, "-10");    // P's rise at 40, past its fall at 30
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_EQ(BrokenDelays(), (std::vector<std::string>{"Stuck", "Freed"}));
    const std::vector<double> p0 = Durations(p), q0 = Durations(q);
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"dragged", [&] { doc.Edits().EditEdge(q, 2, 60); }},
        {"typed", [&] {
             Commit(doc)
                 .Stage(EditRequest(kActEditEdgeTime).TargetName("Q").With(CopyEdge(FindEdgeByIndex(q, 4))).Numbers(60, -1))
                 .Push();
         }},
    };
    for (const auto& [how, move] : moves) {
        SCOPED_TRACE(how);
        move();
        // Q's fall at 60 lets Stuck move Q's rise, Follows takes P's fall along, which lets Freed
        // move P's rise.
        EXPECT_DOUBLE_EQ(At(q, 1), 55);
        EXPECT_DOUBLE_EQ(At(p, 3), 65);
        EXPECT_DOUBLE_EQ(At(p, 1), 40);
        EXPECT_TRUE(BrokenDelays().empty());
        doc.History().Undo();
        EXPECT_EQ(Durations(p), p0);
        EXPECT_EQ(Durations(q), q0);
    }
}

// The first record's edge is the row's start: a time typed for it shortens the record, and every
// transition after it moves. The delays starting and ending on any of them hold after the step,
// its undo and its redo, so that propagating them all again moves nothing.
TEST_F(Delays, AFirstRecordsTimeTypedSettlesTheDelaysOnTheWholeRow) {
    AddDelay("Starts", "B", 1, "C", 1, "10");  // C's rise follows B's rise
    AddDelay("Ends", "A", 1, "B", 3, "30");    // B's fall stays 30 after A's rise
    ASSERT_TRUE(BrokenDelays().empty());
    const std::vector<double> b0 = Durations(b), c0 = Durations(c);
    auto settled = [&] {
        EXPECT_TRUE(BrokenDelays().empty());
        const std::vector<double> bNow = Durations(b), cNow = Durations(c);
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        EXPECT_EQ(Durations(b), bNow);
        EXPECT_EQ(Durations(c), cNow);
    };
    Commit(doc)
        .Stage(EditRequest(kActEditEdgeTime).TargetName("B").With(CopyEdge(FindEdgeByIndex(b, 0))).Numbers(5, -1))
        .Push();
    EXPECT_DOUBLE_EQ(At(b, 1), 15);
    EXPECT_DOUBLE_EQ(At(c, 1), 25);
    EXPECT_DOUBLE_EQ(At(b, 3), 40);
    settled();
    doc.History().Undo();
    EXPECT_EQ(Durations(b), b0);
    EXPECT_EQ(Durations(c), c0);
    doc.History().Redo();
    EXPECT_DOUBLE_EQ(At(c, 1), 25);
    settled();
}

// Two delays in a cycle that cannot both hold, each stuck where its edges leave no room: a drag
// that frees the room would set one moving the other for ever, so it is put back whole.
TEST_F(Delays, ADragThatWouldSetAStuckCycleMovingIsPutBack) {
    AddDelay("D1", "A", 1, "B", 1, "35");   // B's rise at 45, past its fall at 40
    AddDelay("D2", "B", 1, "A", 1, "-30");  // A's rise at -10, before the row starts
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    const std::vector<double> a0 = Durations(a), b0 = Durations(b);
    doc.Edits().EditEdge(b, 2, 60);
    EXPECT_EQ(Durations(a), a0);
    EXPECT_EQ(Durations(b), b0);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr) << "nothing recorded";
}
