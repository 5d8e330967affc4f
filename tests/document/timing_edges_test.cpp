// What an edge list means in time: edge times, transition kinds, uncertainties, the state after
// the last record, and the edge-time cache that must agree with them.
#include <random>

#include "document/edge_time_cache.h"
#include "timing_fixture.h"

using EdgeTiming = TimingTest;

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

TEST_F(EdgeTiming, StateAfterTheLastRecord) {
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("A", {{kStateHighZ, 5}})), kStateHigh);
    EXPECT_EQ(GetStateAfterLastEdge(AddRow("B", kKindBus, kStateHighZ, {{kStateHighZ, 5}})), kStateValid);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("C", {{kStateValid, 5}, {kStateHigh, 5}})), kStateValid);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("D", {{kStateBounce, 5}, {kStateHigh, 5}})), kStateLow);
    EXPECT_EQ(GetStateAfterLastEdge(AddSignal("E", {}, kStateHighZ)), kStateHighZ);
}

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
    EXPECT_DOUBLE_EQ(GetEdgeMinDuration(s, 2), 4 * kNs + 1 * kNs);

    Waveform* b = AddSignal("B", {{kStateBounce, 3}, {kStateHigh, 3}});
    FindEdgeByIndex(b, 0)->minUncertainty = 9 * kNs;
    EXPECT_DOUBLE_EQ(GetEdgeUncertainty(b, FindEdgeByIndex(b, 0), kRisingMin, 1), 0.0);
}

TEST_F(EdgeTiming, DragLimitLeavesRoomForTheFollowingUncertainties) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    s->fallingMax = 2 * kNs;
    s->risingMin = 1 * kNs;
    EXPECT_DOUBLE_EQ(GetEdgeDragLimit(s, 0) / kNs, 10 + 10 - 2 - 1);
    EXPECT_DOUBLE_EQ(GetEdgeDragLimit(s, 4) / kNs, 10 * 1001.0 - 2);  // last record into low
}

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
            std::int32_t t = i < 5 ? extremes[i] : edge(rng);
            for (int late = 0; late < 2; ++late)
                ASSERT_EQ(cache.Bound(w, t, late), doc.GetEdgeTimeBound(w, t, late)) << w->name << " " << t;
        }
}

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
    AddSignal("Empty", {});
    EXPECT_DOUBLE_EQ(doc.FindNearestEdgeTime(44 * kNs, 1) / kNs, 50);
}

TEST_F(EdgeTiming, GridMarksCountTheSelectedEdges) {
    Waveform* s = AddSignal("S", {{kStateHigh, 1}, {kStateLow, 1}, {kStateHigh, 1}, {kStateLow, 1}, {kStateHigh, 1},
                                  {kStateLow, 1}, {kStateHigh, 1}, {kStateLow, 1}});
    s->gridShown = 1;
    s->gridEdges = 16;  // edges into high
    CopyName(s->gridEndEvent, "3");
    MarkGridEdges(s);
    std::vector<std::int32_t> marks;
    for (const Edge* e : SItems<Edge>(s->edges)) marks.push_back(e->gridMark);
    EXPECT_EQ(marks, (std::vector<std::int32_t>{1, 0, 1, 0, 1, 0, 0, 0}));
    s->gridShown = 0;
    MarkGridEdges(s);
    for (const Edge* e : SItems<Edge>(s->edges)) EXPECT_EQ(e->gridMark, 0);
}
