// What an edge list means in time: edge times, transition kinds, uncertainties, the state after
// the last record, and the edge-time cache that must agree with them.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/edge_time_cache.h"
#include "tests/document/hand_written_edges.h"
#include "timing_fixture.h"

using EdgeTiming = TimingTest;

// Even indices name records and odd indices name transitions. Transition 2k+1 ends record k, and
// −1 is the change from the initial state into record 0, at time 0 or at the clock offset. For S
// (10, 20, 5), transition 3 falls at 10 + 20 = 30. kEndOfEdges and indices past the last
// transition (such as 99) give the end, 35. The clock's times all move by its 3 ns offset.
TEST_F(EdgeTiming, TimesCountFromTheStartTimeAndTheOddNumbersNameTransitions) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 5}});
    Waveform* c = AddRow("C", kKindClock, kStateLow, {{kStateHigh, 10}, {kStateLow, 10}});
    c->clockOffset = 3 * kNs;
    struct Case { const Waveform* w; std::int32_t index; double ns; };
    const Case cases[] = {
        {s, -1, 0}, {s, 0, 0}, {s, 1, 10}, {s, 2, 10}, {s, 3, 30}, {s, 5, 35}, {s, kEndOfEdges, 35}, {s, 99, 35},
        {c, -1, 3}, {c, 1, 13}, {c, kEndOfEdges, 23},
    };
    for (const Case& k : cases) EXPECT_DOUBLE_EQ(At(k.w, k.index), k.ns) << k.w->name << " " << k.index;
    Waveform* empty = AddRow("E", kKindClock, kStateLow, {});
    empty->clockOffset = 7 * kNs;
    EXPECT_DOUBLE_EQ(At(empty, kEndOfEdges), 7);
}

// The cases show where the two rules differ. Rule A gives a direction to changes among valid,
// invalid, high-Z and bounce, where rule B gives none. Rule B treats bounce to bounce as rising,
// where rule A gives none. A state outside the known set, such as 9, has no transition.
TEST_F(EdgeTiming, TheTwoTransitionRulesDifferWhereValidInvalidAndHighImpedanceMeet) {
    struct Case { std::int32_t from, to, ruleA, ruleB; };
    const Case cases[] = {
        {kStateHigh, kStateLow, kTransitionFalling, kTransitionFalling},
        {kStateLow, kStateValid, kTransitionRising, kTransitionRising},
        {kStateValid, kStateHighZ, kTransitionFalling, kTransitionNone},
        {kStateValid, kStateInvalid, kTransitionFalling, kTransitionNone},
        {kStateInvalid, kStateValid, kTransitionRising, kTransitionNone},
        {kStateBounce, kStateHighZ, kTransitionRising, kTransitionNone},
        {kStateBounce, kStateBounce, kTransitionNone, kTransitionRising},
        {kStateHighZ, kStateHighZ, kTransitionNone, kTransitionNone},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(TransitionKindOfStates(k.from, k.to), k.ruleA) << k.from << "->" << k.to;
        EXPECT_EQ(EdgeTransitionKindOfStates(k.from, k.to), k.ruleB) << k.from << "->" << k.to;
    }
    EXPECT_EQ(TransitionKindOfStates(9, kStateHigh), kTransitionNone);
}

// Each case pins the state for one row kind and set of records. A row with no records keeps its
// initial state.
TEST_F(EdgeTiming, StateAfterTheLastRecord) {
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("A", {{kStateHighZ, 5}})), kStateHigh);
    EXPECT_EQ(GetStateAfterLastEdge(AddRow("B", kKindBus, kStateHighZ, {{kStateHighZ, 5}})), kStateValid);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("C", {{kStateValid, 5}, {kStateHigh, 5}})), kStateValid);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("D", {{kStateBounce, 5}, {kStateHigh, 5}})), kStateLow);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("E", {}, kStateHighZ)), kStateHighZ);
}

// Record 2's own min (0.5 ns) is used in place of the falling default. Its unset max falls back to
// the row's falling max of 4 ns. With the last argument 1, the record's raw −1.0 is returned
// instead. With no record, the row's default is returned. So falling transition 1 at 10 ns has
// bounds 10 − 0.5 = 9.5 and 10 + 4 = 14.
TEST_F(EdgeTiming, UncertaintiesComeFromTheRecordATransitionOpensOrTheWaveformDefaults) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    s->risingMin = 1 * kNs;
    s->risingMax = 2 * kNs;
    s->fallingMin = 3 * kNs;
    s->fallingMax = 4 * kNs;
    Edge* e2 = FindEdgeByIndex(s, 2);
    e2->minUncertainty = 0.5 * kNs;  // its max stays unset (-1.0)
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(s, e2, kFallingMin, 0), 0.5 * kNs);
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(s, e2, kFallingMax, 0), 4 * kNs);
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(s, e2, kFallingMax, 1), -1.0);
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(s, nullptr, kRisingMax, 0), 2 * kNs);
    // Transition 1 falls (high to low): its own min on record 2, the falling default max.
    EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(s, 1, 0) / kNs, 9.5);
    EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(s, 1, 1) / kNs, 14);
    // Transition -1 rises from the initial low state into record 0.
    EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(s, -1, 0) / kNs, -1);
    // The last transition opens no record: its plain time.
    EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(s, 5, 1) / kNs, 30);
    // Closing uncertainties: record 0 closes with transition 1 (falling).
    std::int32_t kind = -1;
    EXPECT_DOUBLE_EQ(GetEdgeMinUncertainty(s, 0, &kind), 0.5 * kNs);
    EXPECT_EQ(kind, kTransitionFalling);
    // Record 2's minimum duration is 4 + 1 ns: the falling max of transition 1, which opens it,
    // plus the rising min of transition 3, which closes it.
    EXPECT_DOUBLE_EQ(GetEdgeMinDuration(s, 2), 4 * kNs + 1 * kNs);

    Waveform* b = AddSignal("B", {{kStateBounce, 3}, {kStateHigh, 3}});
    FindEdgeByIndex(b, 0)->minUncertainty = 9 * kNs;
    // The bounce record reads 0.0 even though its own min is set to 9 ns.
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(b, FindEdgeByIndex(b, 0), kRisingMin, 1), 0.0);
}

// A row read from a file may leave its defaults unset (-1.0) as well as its edges' own values:
// such an edge has no uncertainty, so every reader puts both of its ends at its time.
TEST_F(EdgeTiming, AnEdgeWithNeitherOwnNorDefaultUncertaintyHasNone) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    s->risingMin = s->risingMax = s->fallingMin = s->fallingMax = kUncertaintyUnset;
    EdgeTimeCache cache;
    for (std::int32_t t : {-1, 1, 3}) {
        for (int late = 0; late < 2; ++late) {
            EXPECT_DOUBLE_EQ(doc.GetEdgeTimeBound(s, t, late), GetEdgeTime(s, t)) << t << " late " << late;
            EXPECT_DOUBLE_EQ(cache.Bound(s, t, late), GetEdgeTime(s, t)) << t << " late " << late;
        }
    }
    for (std::int32_t which : {kRisingMin, kRisingMax, kFallingMin, kFallingMax}) {
        EXPECT_EQ(GetEdgeUncertainty(s, FindEdgeByIndex(s, 2), which, 0), 0.0) << which;
        EXPECT_EQ(GetEdgeUncertainty(s, nullptr, which, 0), 0.0) << which;
        EXPECT_EQ(GetEdgeUncertainty(s, FindEdgeByIndex(s, 2), which, 1), kUncertaintyUnset) << "raw stays unset";
    }
    EXPECT_EQ(GetEdgeMinDuration(s, 2), 0.0);
    // The last record's drag limit is its 10 ns times 1001.
    EXPECT_DOUBLE_EQ(GetEdgeDragLimit(s, 4), 10 * kNs * 1001.0);
}

// Record 0 may be dragged to its own 10 ns plus the next record's 10 ns. That is minus the 2 ns
// falling max of transition 1 and the 1 ns rising min of transition 3 that follow, giving 17.
TEST_F(EdgeTiming, DragLimitLeavesRoomForTheFollowingUncertainties) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    s->fallingMax = 2 * kNs;
    s->risingMin = 1 * kNs;
    EXPECT_DOUBLE_EQ(GetEdgeDragLimit(s, 0) / kNs, 10 + 10 - 2 - 1);
    EXPECT_DOUBLE_EQ(GetEdgeDragLimit(s, 4) / kNs, 10 * 1001.0 - 2);  // last record into low
}

// The seed is fixed, so every run builds the same 20 rows. Row kinds cycle through 0 to 2, and a
// row can have anywhere from none to 11 records. Some records carry their own uncertainties and
// only some row defaults are set. Transition indices from −3 to 25 fall outside the range at both
// ends, so out-of-range lookups are compared as well.
TEST_F(EdgeTiming, EdgeTimeCacheAgreesWithTheWalk) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> state(0, 5), len(1, 40), edge(-3, 25);
    for (int n = 0; n < 20; ++n) {
        Waveform* w = AddRow(("R" + std::to_string(n)).c_str(), n % 3, state(rng), {});
        for (int k = 0, m = len(rng) % 12; k < m; ++k) {
            Edge* e = AddEdge(nullptr, kLabelDefault, w->edges, state(rng), len(rng) * 0.37 * kNs);
            if (k % 3 == 0) e->maxUncertainty = len(rng) * kNs / 7;
            if (k % 4 == 1) e->minUncertainty = len(rng) * kNs / 9;
        }
        RenumberEdges(w);
        w->clockOffset = 1.25 * kNs;
        w->risingMax = 0.3 * kNs;
        w->fallingMin = 0.2 * kNs;
    }
    EdgeTimeCache cache;
    // Indices at the ends of the int range (a damaged file's) name no record on either path.
    const std::int32_t extremes[] = {kEndOfEdges, INT32_MAX, INT32_MAX - 1, INT32_MIN, INT32_MIN + 1};
    for (const Waveform* w : SItems<Waveform>(doc.m_waveforms))
        for (int i = 0; i < 40; ++i) {
            // The first five lookups of each row take the extreme indices and the rest are random.
            // ASSERT stops at the first row where the cache and the walk disagree.
            std::int32_t t = i < 5 ? extremes[i] : edge(rng);
            for (int late = 0; late < 2; ++late)
                ASSERT_EQ(cache.Bound(w, t, late), doc.GetEdgeTimeBound(w, t, late)) << w->name << " " << t;
        }
}

// After a change of one row's records, every transition whose bound moved is one the cache says
// may have moved since the version looked at before; a change it cannot place says so of all.
TEST_F(EdgeTiming, EdgeTimeCacheNamesEveryTransitionWhoseBoundMoved) {
    struct Change {
        const char* name;
        std::function<void(Waveform*)> apply;
        bool narrow;  // the cache can tell the records apart
    };
    // record(w, j) is record j, at index 2j. shift(j, by) lengthens record j − 1 and shortens
    // record j by the same amount, so only transition 2j − 1 moves. When there is no record j,
    // only the end moves.
    auto record = [](Waveform* w, int j) { return FindEdgeByIndex(w, 2 * j); };
    auto shift = [&](int j, double by) {
        return [=](Waveform* w) {
            record(w, j - 1)->duration += by;
            if (Edge* f = record(w, j)) f->duration -= by;
        };
    };
    const Change changes[] = {
        {"first transition moved", shift(1, 0.5 * kNs), true},
        {"middle transition moved", shift(5, -0.25 * kNs), true},
        {"last transition moved", shift(9, 0.5 * kNs), true},
        {"end moved", [&](Waveform* w) { record(w, 9)->duration += kNs; }, true},
        {"uncertainty", [&](Waveform* w) { record(w, 4)->maxUncertainty = 0.7 * kNs; }, true},
        {"state", [&](Waveform* w) { record(w, 2)->state = kStateLow; }, true},
        {"state a transition leaves", [&](Waveform* w) { record(w, 3)->state = kStateHigh; }, true},
        {"nothing moved", [](Waveform*) {}, true},
        {"record added", [](Waveform* w) { AddEdge(nullptr, kLabelDefault, w->edges, kStateHigh, kNs); }, false},
        {"row default uncertainty", [](Waveform* w) { w->risingMin = 0.4 * kNs; }, false},
        {"initial state", [](Waveform* w) { w->initialState = kStateHigh; }, false},
    };
    for (const Change& c : changes) {
        Waveform* w = AddSignal(c.name, {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10},
                                         {kStateValid, 10}, {kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10},
                                         {kStateLow, 10}, {kStateValid, 10}});
        // Rising and falling transitions take different uncertainties, so that a state matters.
        w->risingMin = 0.1 * kNs;
        w->risingMax = 0.2 * kNs;
        w->fallingMin = 0.3 * kNs;
        w->fallingMax = 0.4 * kNs;
        EdgeTimeCache cache;
        const EdgeTimeCache::View before = cache.Look(w);
        std::vector<std::int32_t> transitions{kEndOfEdges, -1};
        // The row has 10 records, so t runs from 0 to 22, beyond the last transition (19) and the
        // end.
        for (std::int32_t t = 0; t <= 2 * ListCount(w->edges) + 2; ++t) transitions.push_back(t);
        std::vector<double> bounds;
        for (std::int32_t t : transitions)
            for (int late = 0; late < 2; ++late) bounds.push_back(EdgeTimeCache::Bound(before, w, t, late));
        c.apply(w);
        RenumberEdges(w);
        StampHandWrittenEdges(w);
        const EdgeTimeCache::View after = cache.Look(w);
        int moved = 0, named = 0;
        for (size_t i = 0; i < transitions.size(); ++i) {
            const bool may = EdgeTimeCache::MayHaveMoved(after, before.version, transitions[i]);
            named += may ? 1 : 0;
            for (int late = 0; late < 2; ++late) {
                if (EdgeTimeCache::Bound(after, w, transitions[i], late) == bounds[2 * i + late]) continue;
                ++moved;
                EXPECT_TRUE(may) << c.name << ": transition " << transitions[i];
            }
        }
        // Changes the cache can place must name fewer than half the transitions. A new record, a
        // row default or the initial state must name all of them.
        if (c.narrow) {
            EXPECT_LT(named, static_cast<int>(transitions.size()) / 2) << c.name << " names only what is near it";
        } else {
            EXPECT_EQ(named, static_cast<int>(transitions.size())) << c.name;
        }
        EXPECT_EQ(moved == 0, std::string(c.name) == "nothing moved") << c.name;
        // Looked at again unchanged, nothing may have moved since the newer version.
        EXPECT_FALSE(EdgeTimeCache::MayHaveMoved(cache.Look(w), after.version, 3)) << c.name;
    }
}

// At 0.09 fs from a record's start, the record is found. At 0.1 fs, nothing is found, so the
// tolerance is strict.
TEST_F(EdgeTiming, FindEdgeAtTimeIsStrictlyWithinATenthOfAFemtosecond) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}});
    EXPECT_EQ(FindEdgeAtTime(s, 10 * kNs + 0.09), FindEdgeByIndex(s, 2));
    EXPECT_EQ(FindEdgeAtTime(s, -0.09), FindEdgeByIndex(s, 0));
    EXPECT_EQ(FindEdgeAtTime(s, 0.1), nullptr);
}

TEST_F(EdgeTiming, SearchesByTimeCountMatchingTransitions) {
    // Starts 0, 10 (low), 20 (high), 30 (low), 40 (V), ends 50.
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10}, {kStateValid, 10}});
    struct Case { double t; std::int32_t kind, n; double expected; };
    // From these cases, kind 0 counts falling transitions, kind 1 counts rising ones (the change
    // into V at 40 counts) and kind 2 counts any. A negative n searches backward, and a search
    // that runs out stops at the row's start or end.
    const Case cases[] = {
        {5, 2, 1, 10},  {5, 1, 1, 20},  {5, 0, 1, 10},  {5, 0, 2, 30},  {5, 1, 2, 40},
        {5, 1, 9, 50},  // runs out: end of the last record
        {25, 2, -1, 20}, {25, 0, -1, 10}, {35, 1, -1, 20},
        {45, 2, 1, 50},   // no record starts after the time
        {55, 2, -1, 40},  // beyond the last edge the backward search starts at the last record
        {3, 2, -1, 0},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(doc.FindEdgeTimeFrom(s, k.t * kNs, k.kind, k.n) / kNs, k.expected)
            << k.t << " kind " << k.kind << " n " << k.n;
    // The empty row has no transitions, so the nearest time after 44 ns is S's end at 50.
    AddSignal("Empty", {});
    EXPECT_DOUBLE_EQ(doc.FindNearestEdgeTime(44 * kNs, 1) / kNs, 50);
}

TEST_F(EdgeTiming, GridMarksCountTheSelectedEdges) {
    Waveform* s = AddSignal("S", {{kStateHigh, 1}, {kStateLow, 1}, {kStateHigh, 1}, {kStateLow, 1}, {kStateHigh, 1},
                                  {kStateLow, 1}, {kStateHigh, 1}, {kStateLow, 1}});
    s->gridShown = 1;
    s->gridEdges = 16;  // edges into high
    CopyName(s->gridEndEvent, "3");
    // With the end event "3", only the first three records that go into high (0, 2 and 4) are
    // marked; record 6 is left unmarked. Turning the grid off clears every mark.
    MarkGridEdges(s);
    std::vector<std::int32_t> marks;
    for (const Edge* e : SItems<Edge>(s->edges)) marks.push_back(e->gridMark);
    EXPECT_EQ(marks, (std::vector<std::int32_t>{1, 0, 1, 0, 1, 0, 0, 0}));
    s->gridShown = 0;
    MarkGridEdges(s);
    for (const Edge* e : SItems<Edge>(s->edges)) EXPECT_EQ(e->gridMark, 0);
}
