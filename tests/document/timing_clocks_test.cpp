// Clock edges from period, duty cycle and offset; derived clocks; inserted clock cycles;
// smoothing and unsmoothing with the references that follow them.
#include "document/diagram_timing.h"
#include "document/object_copies.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

using ClockEdges = TimingTest;

namespace {

// Scales the period from nanoseconds by kNs but stores the offset as given; the duty cycle is a
// percentage. It returns the row so that a call can wrap AddRow.
Waveform* Clock(Waveform* w, double periodNs, double offsetFs, int duty = 50) {
    w->clockPeriod = periodNs * kNs;
    w->clockOffset = offsetFs;
    w->dutyCycle = duty;
    return w;
}

}  // namespace

TEST_F(ClockEdges, RecordsAlternateFromTheOffsetAndLastUntilTheEnd) {
    // Each case gives the end of the diagram, the offset, the number of records expected, the
    // times At gives for index -1 and for kEndOfEdges, and the last record's duration, in ns.
    // Example: a 10 ns period at 50% makes 5 ns records, and an end of 100 ns gives 20 of them. An
    // end of 97.5 ns also gives 20, and the last one is cut to 2.5.
    struct Case { double endNs, offsetFs; std::size_t records; double firstNs, lastEndNs, lastNs; };
    const Case cases[] = {
        {100, 0, 20, 0, 100, 5},
        {97.5, 0, 20, 0, 97.5, 2.5},
        {100, 0.05, 20, 0.05 / kNs, 100, 5 - 0.05 / kNs},  // offset at most 0.1 fs: the first start
        {100, 0.2, 22, 0.2 / kNs, 110, 5 - 0.2 / kNs},     // else one period earlier, running past the end
        {100, 25 * kNs, 21, 25, 130, 5},                   // 2.5 periods: built from half a period
    };
    for (const Case& k : cases) {
        Waveform* c = Clock(AddRow("C", kKindClock, kStateHigh, {}), 10, k.offsetFs);
        BuildClockEdgesByHand(c, k.endNs * kNs, kNs);
        ASSERT_EQ(static_cast<std::size_t>(ListCount(c->edges)), k.records) << k.endNs << " " << k.offsetFs;
        // The records alternate from low to high even though AddRow gave the row a high initial
        // state.
        EXPECT_EQ(States(c)[0], kStateLow);
        EXPECT_EQ(States(c)[1], kStateHigh);
        EXPECT_NEAR(At(c, -1), k.firstNs, 1e-9);
        EXPECT_NEAR(At(c, kEndOfEdges), k.lastEndNs, 1e-9);
        EXPECT_NEAR(Durations(c).back(), k.lastNs, 1e-9);
        // Edge indices rise by two for each record, so 20 records end at index 38.
        EXPECT_EQ(GetLastEdgeIndex(c), 2 * (static_cast<int>(k.records) - 1));
    }
}

TEST_F(ClockEdges, LimitsAndPeriodsThatCannotMakeRecords) {
    Waveform* longClock = Clock(AddRow("L", kKindClock, kStateLow, {}), 10, 0);
    // An end of 1e6 ns at 5 ns a record would need 200000 records, so the count stops at
    // kMaxClockRecords.
    BuildClockEdgesByHand(longClock, 1e6 * kNs, kNs);
    EXPECT_EQ(ListCount(longClock->edges), kMaxClockRecords);

    // A period of 0 makes no records (not 501 empty ones); a period below one display unit with
    // a larger offset keeps its offset (no remainder by a zero-unit period).
    Waveform* zero = Clock(AddRow("Z", kKindClock, kStateLow, {{kStateHigh, 3}}), 0, 0);
    // The 3 ns record the row started with is dropped as well, so nothing is left.
    BuildClockEdgesByHand(zero, 100 * kNs, kNs);
    EXPECT_EQ(ListCount(zero->edges), 0);
    // A 0.4 ns period rounds to no whole display unit. The 5 ns offset must still place the first
    // edge at 5.
    Waveform* tiny = Clock(AddRow("T", kKindClock, kStateLow, {}), 0.4, 5 * kNs);
    BuildClockEdgesByHand(tiny, 10 * kNs, kNs);
    EXPECT_GT(ListCount(tiny->edges), 0);
    EXPECT_DOUBLE_EQ(At(tiny, -1), 5);

    Waveform* signal = AddSignal("S", {});
    // This row has no edge list at all, and building must leave it an empty list rather than null.
    ListDestroy(signal->edges, FreeEdge);
    signal->edges = nullptr;
    BuildClockEdgesByHand(signal, 100 * kNs, kNs);
    ASSERT_NE(signal->edges, nullptr);
    EXPECT_EQ(ListCount(signal->edges), 0);
}

// Record 2 carries a grid mark and value text. After the period changes from 10 to 8 ns, its
// duration follows the new period (4 ns at 50%) while the mark and the text stay.
TEST_F(ClockEdges, RebuiltRecordsKeepWhatTheOldRecordsCarried) {
    Waveform* c = Clock(AddRow("C", kKindClock, kStateHigh, {}), 10, 0);
    BuildClockEdgesByHand(c, 20 * kNs, kNs);
    FindEdgeByIndex(c, 2)->gridMark = 1;
    SetEdgeExpressionText(FindEdgeByIndex(c, 2), "A+1");
    c->clockPeriod = 8 * kNs;
    BuildClockEdgesByHand(c, 20 * kNs, kNs);
    EXPECT_EQ(FindEdgeByIndex(c, 2)->gridMark, 1);
    EXPECT_STREQ(FindEdgeByIndex(c, 2)->ValueExpr(), "A+1");
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(c, 2)->duration / kNs, 4);
}

// Regenerating keeps a clock's records and edge stamp while they are what building would make,
// and otherwise gives exactly what building them afresh gives.
TEST_F(ClockEdges, RegeneratedClocksKeepRecordsAsBuiltAndRebuildAnyOther) {
    using Change = void (*)(Waveform*);
    // Each change is applied to two clocks built alike. One is regenerated through
    // RegenerateClockEdges and the other is rebuilt by hand, and the records of both must match.
    const std::pair<const char*, Change> changes[] = {
        {"none", [](Waveform*) {}},
        {"marks and label kept", [](Waveform* c) {
             FindEdgeByIndex(c, 2)->gridMark = 1;
             SetEdgeExpressionText(FindEdgeByIndex(c, 2), "A+1");
         }},
        {"duration", [](Waveform* c) { FindEdgeByIndex(c, 2)->duration += kNs; }},
        {"uncertainty", [](Waveform* c) { FindEdgeByIndex(c, 4)->maxUncertainty = 2 * kNs; }},
        {"locked", [](Waveform* c) { FindEdgeByIndex(c, 0)->locked = 1; }},
        {"empty value text", [](Waveform* c) { TakeEdgeHeapText(FindEdgeByIndex(c, 2), &EdgeTexts::valueExpr, CopyHeapText("")); }},
        {"extra record", [](Waveform* c) { AddEdge(nullptr, kLabelDefault, c->edges, kStateLow, kNs); }},
        {"record gone", [](Waveform* c) { ListPopBack(c->edges, FreeEdge); }},
        {"period", [](Waveform* c) { c->clockPeriod = 8 * kNs; }},
        {"duty cycle", [](Waveform* c) { c->dutyCycle = 30; }},
    };
    // Every field of every record goes into one string, so a failed comparison shows which field
    // differs. Value text is quoted and missing text prints as none, so a missing text and an
    // empty one do not look alike.
    auto describe = [](const Waveform* c) {
        std::string out;
        for (const Edge* e : SItems<const Edge>(c->edges))
            out += std::to_string(e->index) + ":" + std::to_string(e->state) + ":" + std::to_string(e->duration) + ":" +
                   std::to_string(e->minUncertainty) + ":" + std::to_string(e->maxUncertainty) + ":" +
                   std::to_string(e->locked) + ":" + std::to_string(e->gridMark) + ":" +
                   (e->ValueExpr() ? std::string("'") + e->ValueExpr() + "'" : "none") + " ";
        return out;
    };
    for (const auto& [name, change] : changes) {
        Waveform* kept = Clock(AddRow((std::string("K ") + name).c_str(), kKindClock, kStateHigh, {}), 10, 0);
        Waveform* built = Clock(AddRow((std::string("B ") + name).c_str(), kKindClock, kStateHigh, {}), 10, 0);
        for (Waveform* c : {kept, built}) {
            BuildClockEdgesByHand(c, 100 * kNs, kNs);
            change(c);
        }
        // The list pointer and the stamp are noted before regeneration, which tells whether the
        // records were kept or replaced.
        const ListHeader* records = kept->edges;
        const std::uint64_t stamp = kept->edgeStamp;
        BuildClockEdgesByHand(built, 100 * kNs, kNs);
        doc.m_diagramSettings.endOfDiagram = 100 * kNs;
        doc.Timing().RegenerateClockEdges();  // every clock so far, this one among them
        EXPECT_EQ(describe(kept), describe(built)) << name;
        // Building carries marks and value text over, as the test above shows. Those cases, and
        // the case with no change, therefore already match a fresh build and must keep their list
        // and stamp. Every other case must be replaced.
        const bool asBuilt = std::string(name) == "none" || std::string(name) == "marks and label kept";
        EXPECT_EQ(kept->edges == records && kept->edgeStamp == stamp, asBuilt) << name;
    }
}

TEST_F(ClockEdges, DerivedClocksDivideTheSourcePeriod) {
    Waveform* src = Clock(AddRow("Src", kKindClock, kStateLow, {}), 10, 0);
    Waveform* derived = AddRow("D", kKindClock, kStateLow, {});
    // The name is given here in upper case, while the row is "Src" and the lookup below uses
    // "src", so matching must ignore letter case.
    CopyName(derived->sourceClock, "SRC");
    derived->frequencyFactor = 4;
    Waveform* other = Clock(AddRow("O", kKindClock, kStateLow, {}), 7, 0);
    // The source's 10 ns divided by frequencyFactor 4 gives 2.5 ns. Row O names no source and
    // keeps its own 7 ns.
    doc.Timing().UpdateDerivedClockPeriods(src);
    EXPECT_DOUBLE_EQ(derived->clockPeriod / kNs, 2.5);
    EXPECT_DOUBLE_EQ(other->clockPeriod / kNs, 7);
    EXPECT_EQ(doc.FindClockDerivedFrom("src")->item, derived);
}

TEST_F(ClockEdges, InsertedCyclesSplitTheRecordAndTakeHalfTheJitter) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}});
    // Read from the results: two cycles of 10 ns at 30% duty, with jitters of 2 and 4 ns, inserted
    // 4 ns into record 0. The first 10 ns record splits into 4, then 3 low and 7 high twice, then
    // the 6 ns that remain. Seven records give a last index of 12.
    ClockCyclesRequest q{2, 10 * kNs, 30, 2 * kNs, 4 * kNs};
    doc.Timing().InsertClockCycles(s, q, FindEdgeNodeByIndex(s, 0), 4 * kNs);
    EXPECT_EQ(Durations(s), (std::vector<double>{4, 3, 7, 3, 7, 6, 10}));
    EXPECT_EQ(States(s), (std::vector<std::int32_t>{kStateHigh, kStateLow, kStateHigh, kStateLow, kStateHigh,
                                                    kStateHigh, kStateLow}));
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(s, 2)->maxUncertainty / kNs, 2);  // low part: falling jitter / 2
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(s, 4)->minUncertainty / kNs, 1);  // high part: rising jitter / 2
    EXPECT_EQ(GetLastEdgeIndex(s), 12);

    Waveform* t = AddSignal("T", {{kStateHigh, 10}});
    // A duty cycle of 0 would make a low part of no length, so it is raised to 1 ns and the high
    // part takes the other 9. The cycle goes in at the start, before the untouched 10 ns record.
    ClockCyclesRequest narrow{1, 10 * kNs, 0, 0, 0};  // the first part is at least one unit
    doc.Timing().InsertClockCycles(t, narrow, nullptr, 0);
    EXPECT_EQ(Durations(t), (std::vector<double>{1, 9, 10}));
    EXPECT_EQ(States(t)[0], kStateHigh);  // after the initial low
}

TEST_F(ClockEdges, SmoothingMergesEqualLevelsKeepsTheOpeningTransitionAndShiftsReferences) {
    // Neighbouring highs (10+5) and lows (3+2) merge, but the two valid records stay apart, which
    // gives 15, 5, 4, 4.
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateHigh, 5}, {kStateLow, 3}, {kStateLow, 2},
                                  {kStateValid, 4}, {kStateValid, 4}});
    // Record 0 opens the merged high and keeps its 2 ns. The 7 ns on the record merged into it is
    // dropped.
    FindEdgeByIndex(s, 0)->maxUncertainty = 2 * kNs;
    FindEdgeByIndex(s, 2)->maxUncertainty = 7 * kNs;
    ListHeader* before = ListCreate();
    ListAppend(before, CopyWaveform(s, 1));
    AddSignal("Other", {{kStateHigh, 5}});
    std::vector<Relationship*> refs;
    // References sit at edges -1, 3, 7, 9 and 11. Each merged-away record below an index (indices
    // 2 and 6) lowers that index by two, so 7 becomes 7−4=3, and -1 stays where it is.
    for (std::int32_t t : {-1, 3, 7, 9, 11}) refs.push_back(AddDelay(("R" + std::to_string(t)).c_str(), "Other", 1, "s", t, ""));
    Relationship* startRef = AddDelay("Start", "S", 7, "Other", 1, "");
    doc.m_annotations = ListCreate();
    Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
    ListAppend(doc.m_annotations, a);
    CopyName(a->rowName, "S");
    a->attachMode = 1;
    a->edgeIndex = 9;
    doc.m_sampleEvents = ListCreate();
    SampleEvent* ev = NewSampleEvent();
    ListAppend(doc.m_sampleEvents, ev);
    CopyName(ev->triggerRow, "S");
    ev->edge = 11;

    doc.Timing().SmoothWaveform(s);
    EXPECT_EQ(Durations(s), (std::vector<double>{15, 5, 4, 4}));
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(s, 0)->maxUncertainty / kNs, 2);  // the merged state's own opening
    std::vector<std::int32_t> ends;
    for (Relationship* r : refs) ends.push_back(r->endEdge);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{-1, 1, 3, 5, 7}));
    EXPECT_EQ(startRef->startEdge, 3);
    EXPECT_EQ(a->edgeIndex, 5);
    EXPECT_EQ(ev->edge, 7);
    EXPECT_EQ(s->laneCount, 5);  // the layout ran after the merges: five overlapping arrows

    // The copy taken before smoothing lets the merged records be split back, and every reference
    // moves back to its old index.
    doc.Timing().UnsmoothWaveform(s, before);
    EXPECT_EQ(Durations(s), (std::vector<double>{10, 5, 3, 2, 4, 4}));
    ends.clear();
    for (Relationship* r : refs) ends.push_back(r->endEdge);
    EXPECT_EQ(ends, (std::vector<std::int32_t>{-1, 3, 7, 9, 11}));
    EXPECT_EQ(a->edgeIndex, 9);
    ListDestroy(before, FreeWaveformItem);
}

// The copy holds only one 10 ns high record, which cannot split the 15 ns one, so the row is left
// as it was.
TEST_F(ClockEdges, UnsmoothingStopsWhenTheEarlierCopyRunsOut) {
    Waveform* s = AddSignal("S", {{kStateHigh, 15}, {kStateLow, 5}});
    ListHeader* before = ListCreate();
    Waveform* copy = CopyWaveform(s, 1);
    ListAppend(before, copy);
    ListDestroy(copy->edges, FreeEdge);
    copy->edges = ListCreate();
    AddEdge(nullptr, kLabelDefault, copy->edges, kStateHigh, 10 * kNs);
    doc.Timing().UnsmoothWaveform(s, before);
    EXPECT_EQ(Durations(s), (std::vector<double>{15, 5}));
    ListDestroy(before, FreeWaveformItem);
}

// Two documents are built alike. One smooths each row in turn, the other smooths all rows through
// SmoothRows, and the relationship edges, durations and lane counts must match.
TEST(SmoothRows, GivesWhatSmoothingEachRowInTurnGives) {
    ScriptedAppServices app;
    auto build = [](CTimingDoc& d) {
        d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
        const std::int32_t states[2][8] = {
            {kStateHigh, kStateHigh, kStateLow, kStateLow, kStateLow, kStateHighZ, kStateHighZ, kStateValid},
            {kStateLow, kStateHigh, kStateHigh, kStateValid, kStateValid, kStateLow, kStateLow, kStateHigh},
        };
        for (int row = 0; row < 2; ++row) {
            Waveform* w = NewWaveform();
            CopyName(w->name, row ? "B" : "A");
            w->edges = ListCreate();
            // Each record of row A lasts 3 ns and each record of row B 4 ns, so the two rows merge
            // at different times.
            for (std::int32_t st : states[row]) AddEdge(nullptr, kLabelDefault, w->edges, st, (3 + row) * kNs);
            RenumberEdges(w);
            ListAppend(d.m_waveforms, w);
        }
        d.m_relationships = ListCreate();
        // Start edges run over the odd indices -1 to 15 on row A, and end edges run from 16−t on
        // row B, so both rows' references shift.
        for (int t = -1; t <= 15; t += 2) {
            Relationship* r = NewRelationship();
            // The lower-case "a" names row A, so the match on the row name must ignore case.
            CopyName(r->startRow, "a");
            CopyName(r->endRow, "B");
            r->startEdge = t;
            r->endEdge = 16 - t;
            ListAppend(d.m_relationships, r);
        }
    };
    CTimingDoc one, all;
    build(one);
    build(all);
    std::vector<Waveform*> rows;
    for (Waveform* w : SItems<Waveform>(one.m_waveforms)) one.Timing().SmoothWaveform(w);
    for (Waveform* w : SItems<Waveform>(all.m_waveforms)) rows.push_back(w);
    all.Timing().SmoothRows(rows);
    std::vector<std::int32_t> a, b;
    for (Relationship* r : SItems<Relationship>(one.m_relationships)) a.insert(a.end(), {r->startEdge, r->endEdge});
    for (Relationship* r : SItems<Relationship>(all.m_relationships)) b.insert(b.end(), {r->startEdge, r->endEdge});
    EXPECT_EQ(a, b);
    // The rows are paired in list order, and the loop stops at the end of the shorter list.
    for (SListNode *x = SFirst(one.m_waveforms), *y = SFirst(all.m_waveforms); x && y; x = x->next, y = y->next) {
        EXPECT_EQ(TimingTest::Durations(static_cast<Waveform*>(x->item)), TimingTest::Durations(static_cast<Waveform*>(y->item)));
        EXPECT_EQ(static_cast<Waveform*>(x->item)->laneCount, static_cast<Waveform*>(y->item)->laneCount);
    }
}
