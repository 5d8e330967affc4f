// Arrow lanes of relationships and sample events, lane counts of rows, and the row and lane
// lookups by position.
#include <memory>

#include "document/diagram_timing.h"
#include "document/diagram_view_sink.h"
#include "document/model/row_heights.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"
#include "timing_fixture.h"

namespace {

// Only the times matter to lane placement here, so the span carries no object.
ArrowSpan Span(std::int32_t first, std::int32_t last) { return ArrowSpan{first, last, nullptr}; }

// Places spans one after another in free lanes; the lane each took (-1 when none had room).
std::vector<int> Lay(std::initializer_list<ArrowSpan> spans, int* count = nullptr) {
    // Clear runs before the first placement because every test below relies on all lanes starting
    // empty.
    auto table = std::make_unique<LaneTable>();
    table->Clear();
    int n = 0;
    std::vector<int> lanes;
    for (const ArrowSpan& s : spans) {
        // The lane that took a span is found by comparing each lane's span count before and after
        // placing it. Only one count can change, so the changed index is the lane, and -1 stays
        // when placement fails.
        int before[kArrowLaneCount];
        std::copy(table->count, table->count + kArrowLaneCount, before);
        int lane = -1;
        if (PlaceSpanInFreeLane(*table, s, n))
            for (int k = 0; k < kArrowLaneCount; ++k)
                if (table->count[k] != before[k]) lane = k;
        lanes.push_back(lane);
    }
    // n comes back as the number of lanes in use. For three identical spans 0..10 it is 3, one
    // lane each.
    if (count) *count = n;
    return lanes;
}

// The label size is fixed: width is labelNs nanoseconds and height is 300. A distance of 100 units
// maps to 1 ns, which lets the label widening below be traced by hand.
class MeasuringView : public DiagramViewSink {
public:
    void MeasureObjectLabel(const void*, double* width, double* height) override {
        *width = labelNs * kNs;
        *height = 300;
    }
    double XDistanceToTime(int dx) const override { return dx * kNs / 100.0; }  // 1 ns per 100 units
    double labelNs = 0;
};

class Lanes : public TimingTest {
protected:
    // laneCount is only brought up to date by a layout, so the layout is recomputed before it is
    // read.
    std::int32_t LanesOf(const char* row) {
        doc.Layout().RecalcLayout(0);
        return static_cast<Waveform*>(doc.FindWaveformNode(row)->item)->laneCount;
    }
};

}  // namespace

// The rule is not symmetric. A span starting at another's last time needs a new lane (0..10 then
// 10..20 gives lanes 0, 1). A span ending at another's first time shares the lane (10..20 then
// 0..10 gives 0, 0).
TEST(LaneTable, ASpanFitsOnlyAfterOneThatEndsStrictlyBeforeIt) {
    EXPECT_EQ(Lay({Span(0, 10), Span(5, 20)}), (std::vector<int>{0, 1}));
    EXPECT_EQ(Lay({Span(0, 10), Span(10, 20)}), (std::vector<int>{0, 1}));   // touching: next lane
    EXPECT_EQ(Lay({Span(0, 10), Span(11, 20)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(Lay({Span(10, 20), Span(0, 10)}), (std::vector<int>{0, 0}));   // before a span starting at its end
    EXPECT_EQ(Lay({Span(-1, -1), Span(-3, -2), Span(5, 6)}), (std::vector<int>{0, 0, 0}));  // -1 is a time, not an end mark
    int count = 0;
    EXPECT_EQ(Lay({Span(0, 10), Span(0, 10), Span(0, 10)}, &count), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(count, 3);
}

// The limits are kArrowLaneCount lanes, and kArrowLaneSpans spans in one lane.
TEST(LaneTable, ThirtyLanesOfFortyNineSpansAtMost) {
    auto table = std::make_unique<LaneTable>();
    table->Clear();
    int n = 0;
    for (int i = 0; i < kArrowLaneCount; ++i) EXPECT_TRUE(PlaceSpanInFreeLane(*table, Span(0, 5), n));
    // Once every lane holds a span over 0..5, a further overlapping span has nowhere to go.
    // Placement fails, and n stays at the lane count.
    EXPECT_FALSE(PlaceSpanInFreeLane(*table, Span(0, 5), n));
    EXPECT_EQ(n, kArrowLaneCount);
    table->Clear();
    int lane = 0;
    // lane is reset to 0 in the call itself, so each span is offered lane 0 first. The spans 10*i
    // .. 10*i+1 never touch, so all of them land there.
    for (int i = 0; i < kArrowLaneSpans; ++i) EXPECT_TRUE(PlaceSpanInLane(*table, Span(10 * i, 10 * i + 1), lane = 0));
    EXPECT_EQ(table->count[0], kArrowLaneSpans);
    lane = 0;
    // lane is both the first lane tried and a value written back. With lane 0 full, the test
    // expects 2.
    EXPECT_TRUE(PlaceSpanInLane(*table, Span(1000, 1001), lane));
    EXPECT_EQ(lane, 2);  // lane 0 is full: the span went to lane 1
}

// D1 and D2 both end on B, so their lanes count for B and none for A. Two lanes give B a height of
// (2 + 1) * 350 + 500 = 1550.
TEST_F(Lanes, RowsCountTheLanesOfTheArrowsEndingOnThem) {
    AddSignal("A", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    AddSignal("B", {{kStateHigh, 12}, {kStateLow, 10}, {kStateHigh, 10}});
    AddDelay("D1", "A", 1, "B", 1, "");   // 10 .. 12
    AddDelay("D2", "A", -1, "B", 3, "");  // 0 .. 22: overlaps
    EXPECT_EQ(LanesOf("A"), 0);
    EXPECT_EQ(LanesOf("B"), 2);
    EXPECT_EQ(GetWaveformHeight(static_cast<Waveform*>(doc.FindWaveformNode("B")->item), doc.m_waveforms, GetDefaultWaveformHeight()),
              3 * 350 + 500);

    // A fixed lane puts the arrow on its host row; an automatic one then takes lane 0.
    Relationship* fixed = AddDelay("F", "A", 1, "A", 3, "");
    // A fixed lane of 3 reserves lanes 0 to 3 on the host row, four in all. The host is named "a",
    // so row names match regardless of case.
    fixed->fixedLane = 3;
    CopyName(fixed->hostRow, "a");
    EXPECT_EQ(LanesOf("A"), 4);
    // The automatic arrow fits into lane 0 below the fixed one, so A's count does not grow.
    AddDelay("Auto", "B", 1, "A", 3, "");
    EXPECT_EQ(LanesOf("A"), 4);
    // A fixed lane from a file outside the 30 lanes is kept within them.
    fixed->fixedLane = 100;
    // Lane 100 is brought down to the last of the 30 lanes, giving A 30 lanes.
    EXPECT_EQ(LanesOf("A"), 30);
    fixed->fixedLane = -5;
    // A negative fixed lane no longer reserves lanes up to 3, and A ends with two lanes.
    EXPECT_EQ(LanesOf("A"), 2);
}

TEST_F(Lanes, HiddenArrowsAndRowsCountOnlyWhileHiddenObjectsAreShown) {
    Waveform* a = AddSignal("A", {{kStateHigh, 10}, {kStateLow, 10}});
    AddSignal("B", {{kStateHigh, 12}, {kStateLow, 10}});
    Relationship* d = AddDelay("D", "A", 1, "B", 1, "");
    d->hidden = 1;
    app.Settings().ShowHidden = 1;
    EXPECT_EQ(LanesOf("B"), 1);
    app.Settings().ShowHidden = 0;
    EXPECT_EQ(LanesOf("B"), 0);
    d->hidden = 0;
    // Hiding A, the row the delay starts from, removes the arrow from B even though the delay
    // itself is visible.
    a->hidden = 1;
    EXPECT_EQ(LanesOf("B"), 0);
    PrintContext printing;
    printing.kind = OutputKind::kPrinter;
    // Printer output is set before ShowHidden is turned back on, so the next check shows that
    // printing overrides the setting.
    app.SetOutput(printing);
    app.Settings().ShowHidden = 1;
    EXPECT_EQ(LanesOf("B"), 0);  // never while printing
}

// Only with a view attached are label widths measured and added to spans.
TEST_F(Lanes, WithAViewAShortArrowReservesRoomForItsLabel) {
    AddSignal("A", {{kStateHigh, 10}, {kStateLow, 40}});
    AddSignal("B", {{kStateHigh, 12}, {kStateLow, 40}});
    AddDelay("Short", "A", 1, "B", 1, "");   // 10 .. 12
    AddDelay("Long", "A", -1, "B", 3, "");   // 0 .. 52: room enough for its label
    SampleEvent* ev = NewSampleEvent();
    // The event list is created before the event is appended.
    doc.m_sampleEvents = ListCreate();
    ListAppend(doc.m_sampleEvents, ev);
    CopyName(ev->secondRow, "B");
    ev->time = 25 * kNs;
    // Short ends at 12 and the event sits at 25. Unwidened, the event shares Short's lane and Long
    // takes the other.
    EXPECT_EQ(LanesOf("B"), 2);  // headless: no label widening, the event fits after Short
    MeasuringView view;
    view.labelNs = 8;
    doc.AddView(&view);
    // Short grows by its label (8) and the margin (3.6 -> 4 units); the event by 3 + 8.
    ListHeader* layout = doc.Layout().BuildArrowLayout();
    ArrowRow* row = FindArrowRow(layout, "b");
    ASSERT_NE(row, nullptr);
    std::vector<std::pair<int, int>> spans;
    for (const ArrowSpan* s : SItems<ArrowSpan>(row->spans)) spans.push_back({s->first, s->last});
    // Short's widened span: 12 + 8 + 4 = 24. The event's: 25 + 3 + 8 = 36. The event starts at 25,
    // after 24, so it still fits in Short's lane. Long keeps 0..52 unchanged.
    EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{10, 24}, {0, 52}, {25, 36}}));
    // The layout from BuildArrowLayout is a separate list and is freed here.
    FreeArrowLayout(layout);
    EXPECT_EQ(LanesOf("B"), 2);
    // The view lives on the stack, so it is detached before the test ends.
    doc.RemoveView(&view);
}

// Going down from A into B, lanes are counted upward within a row. At 1449 A is in lane 1, while
// from 1500 on it is in lane 0. From 2651 the position falls in B, and at 3351 it is below every
// row, so no name is returned.
TEST_F(Lanes, RowsAndLanesByPosition) {
    AddSignal("A", {{kStateHigh, 10}});
    AddSignal("B", {{kStateHigh, 10}});
    struct Case { std::int32_t v; const char* row; std::int32_t lane; };
    const Case cases[] = {
        {1900, "A", 0}, {2500, "A", 0}, {1500, "A", 0}, {1449, "A", 1}, {2650, "A", 0},
        {2651, "B", 0}, {3200, "B", 0}, {3351, "", 0},
    };
    for (const Case& k : cases) {
        char name[kNameSize];
        std::int32_t lane = -1;
        doc.Layout().GetRowAndLaneAtY(k.v, &lane, name);
        EXPECT_STREQ(name, k.row) << k.v;
        // The lane is only checked where a row was found.
        if (k.row[0]) {
            EXPECT_EQ(lane, k.lane) << k.v;
        }
    }
    std::int32_t bottom = 0;
    // WaveformAtY works on negative y. For -2400 it returns A, whose bottom is -2500, and -9000
    // lies beyond every row.
    EXPECT_EQ(doc.Layout().WaveformAtY(-2400, &bottom), doc.FindWaveformNode("A")->item);
    EXPECT_EQ(bottom, -2500);
    EXPECT_EQ(doc.Layout().WaveformAtY(-9000, &bottom), nullptr);
}

TEST_F(Lanes, ExtentAndAnnotationsThatFollowTheirRow) {
    AddSignal("A", {{kStateHigh, 10}});
    Waveform* b = AddSignal("B", {{kStateHigh, 10}});
    doc.m_diagramSettings.endOfDiagram = 123 * kNs;
    std::int32_t height = 0;
    double end = 0;
    doc.Layout().GetDiagramExtent(&height, &end);
    // Two default rows give a height of 3900, and the end is the diagram's set end time.
    EXPECT_EQ(height, 3200 + 700);
    EXPECT_DOUBLE_EQ(end, 123 * kNs);

    doc.m_annotations = ListCreate();
    Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
    ListAppend(doc.m_annotations, a);
    CopyName(a->anchorRow, "A");
    a->anchorDistance = 100;
    doc.Layout().RecalcLayout(1);
    // A's bottom is at 2500, so an anchor distance of 100 puts the annotation at 2600.
    EXPECT_DOUBLE_EQ(a->y, 2600);
    b->height = 5000;
    a->anchorDistance = 6000;
    doc.Layout().RecalcLayout(1);
    doc.Layout().GetDiagramExtent(&height, &end);
    // The annotation sits at 2500 + 6000 = 8500, further down than B's bottom with its 5000
    // height, so it sets the extent.
    EXPECT_EQ(height, 8500);  // below the last row: the annotation
}

TEST_F(Lanes, RelationshipsAndAnnotationsAtEdges) {
    Waveform* a = AddSignal("A", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
    AddSignal("B", {{kStateHigh, 12}, {kStateLow, 10}});
    AddRelationship("K", kRelConstraint, "A", 3, "B", 1, "1");
    Relationship* d1 = AddDelay("D1", "a", 1, "B", 1, "2");
    Relationship* d2 = AddDelay("D2", "B", 3, "A", 5, "2");
    // D1 names its row "a", and the lookup by "A" still finds it.
    EXPECT_EQ(doc.Layout().FindRelationshipAtEdge("A", 1)->item, d1);
    EXPECT_EQ(doc.Layout().FindRelationshipBesideEdge("A", 2)->item, SFirst(doc.m_relationships)->item);  // K at 3
    EXPECT_EQ(doc.Layout().FindRelationshipBesideEdge("A", 6)->item, d2);  // D2 ends at 5
    EXPECT_EQ(doc.Layout().FindRelationshipBesideEdge("A", 10), nullptr);
    // K comes first in the relationship list, so it is returned for row "b".
    EXPECT_EQ(doc.Layout().FindRelationshipOnRow("b")->item, SFirst(doc.m_relationships)->item);

    int starts = -1;
    EXPECT_EQ(doc.Layout().FindDelayAtEdge("A", 1, &starts, nullptr, 0)->item, d1);
    // starts is 1 when the delay begins at the edge and 0 when it ends there.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(doc.Layout().FindDelayAtEdge("A", 5, &starts, nullptr, 0)->item, d2);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(doc.Layout().FindDelayAtEdge("A", 3, &starts, nullptr, 0), nullptr);  // a constraint is no delay
    // Delays of edges being dragged are skipped; a delay at the transition after a dragged
    // record is found.
    MovedEdgeEntry moved[] = {{a, 0, d1}, {a, 4, nullptr}};
    EXPECT_EQ(doc.Layout().FindDelayAtEdge("A", 1, &starts, moved, 1), nullptr);
    // The row "X" and edge 9 do not find D2. The moved entry for A's record 4 does, since D2 ends
    // at A's edge 5.
    EXPECT_EQ(doc.Layout().FindDelayAtEdge("X", 9, &starts, moved + 1, 1)->item, d2);
    EXPECT_EQ(starts, 0);

    doc.m_annotations = ListCreate();
    for (std::int32_t edge : {1, 3, 1}) {
        Annotation* n = NewAnnotation(doc.m_annotations, LogFont{});
        ListAppend(doc.m_annotations, n);
        CopyName(n->rowName, "A");
        n->edgeIndex = edge;
        // The annotation at edge 3 has attach mode 0, so it stays free while the two at edge 1 are
        // attached.
        n->attachMode = edge == 3 ? 0 : 1;
    }
    SListNode* first = doc.Layout().FindEdgeAnnotation(nullptr, "a", 1);
    ASSERT_NE(first, nullptr);
    // Passing the node already found resumes the search after it, which yields the second
    // annotation at edge 1.
    SListNode* second = doc.Layout().FindEdgeAnnotation(first, "a", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(doc.Layout().FindEdgeAnnotation(second, "A", kAnyEdge), nullptr);  // the free one is not attached
}

TEST_F(Lanes, FlagRowsAreKeptTopToBottom) {
    AddSignal("Top", {{kStateHigh, 1}});
    AddSignal("Bottom", {{kStateHigh, 1}});
    doc.m_flagEvents = ListCreate();
    FlagEvent* f = NewFlagEvent();
    ListAppend(doc.m_flagEvents, f);
    CopyName(f->triggerRow, "Bottom");
    CopyName(f->hostRow, "Top");
    FlagEvent* missing = NewFlagEvent();
    ListAppend(doc.m_flagEvents, missing);
    CopyName(missing->triggerRow, "Bottom");
    CopyName(missing->hostRow, "Gone");
    // The flag's trigger and host rows are swapped so that the trigger is the upper row. The flag
    // whose host "Gone" matches no row keeps its names.
    doc.Timing().NormalizeFlagRows();
    EXPECT_STREQ(f->triggerRow, "Top");
    EXPECT_STREQ(f->hostRow, "Bottom");
    EXPECT_STREQ(missing->triggerRow, "Bottom");
    // The lookup matches the host row name regardless of case.
    EXPECT_EQ(doc.FindFlagOnRow("gone")->item, missing);
}
