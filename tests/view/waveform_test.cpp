#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "view_fixture.h"

using namespace viewtest;

namespace {
// Lines drawn in black with a solid pen: the waveform's own lines.
int CountLine(const RecordingSurface& dc, LPoint a, LPoint b) {
    int n = 0;
    for (const RecordedOp& op : dc.Ops())
        if (op.kind == OpKind::Line && ((op.pts[0] == a && op.pts[1] == b) || (op.pts[0] == b && op.pts[1] == a))) ++n;
    return n;
}
}  // namespace

TEST(Waveform, LevelsAndEdgesAtTwoZoomsAndUnits) {
    struct Case {
        double zoom;
        int unit;
        double unitsPerNs;
    } cases[] = {{1.0, kUnitNs, 1.0}, {2.0, kUnitNs, 1.0}, {0.001, kUnitPs, 1000.0}};
    for (const Case& c : cases) {
        Painted p;
        BuildF(p.doc);
        p.doc.SetUnit(c.unit);
        p.doc.zoom = c.zoom;
        p.Make();
        p.Paint();
        const double per = 80.0 * c.zoom * c.unitsPerNs;  // logical units per ns
        auto x = [&](double ns) { return static_cast<int>(std::lround(4200 + ns * per)); };
        // Row A: bottom line at depth 2500, high level 400 above it.
        EXPECT_EQ(CountLine(p.dc, {x(0), -2500}, {x(20), -2500}), 1) << c.zoom;
        EXPECT_EQ(CountLine(p.dc, {x(20), -2500}, {x(20), -2100}), 1) << c.zoom;
        EXPECT_EQ(CountLine(p.dc, {x(20), -2100}, {x(50), -2100}), 1) << c.zoom;
        EXPECT_EQ(CountLine(p.dc, {x(50), -2100}, {x(50), -2500}), 1) << c.zoom;
        // Row B grows to 1200 for its lane: bottom at 3700.
        EXPECT_EQ(CountLine(p.dc, {x(0), -3700}, {x(30), -3700}), 1) << c.zoom;
        const Waveform* b = static_cast<Waveform*>(SFirst(p.doc.waveforms)->next->item);
        EXPECT_EQ(p.view->Caches().Places().Of(b).depth, 3700);
        const auto solid = p.dc.LinesWithColour(Rgb(0, 0, 0));
        EXPECT_FALSE(solid.empty());
    }
}

TEST(Waveform, SlopedEdgesUncertaintyBandsAndValidStates) {
    Painted p;
    Waveform* w = p.doc.AddWave("S", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    w->slopedEdges = 1;
    Waveform* bus = p.doc.AddWave("D", kStateInvalid, {{kStateInvalid, 10}, {kStateValid, 40}, {kStateInvalid, 450}}, kKindBus);
    Edge* uncertain = static_cast<Edge*>(SFirst(w->edges)->next->next->item);  // opens the fall at 50 ns
    uncertain->minUncertainty = 2e6;
    uncertain->maxUncertainty = 3e6;
    p.Make();
    p.Paint();
    // Sloped rise at 20 ns: 1 mm wide, centred on the transition as its selection box is.
    EXPECT_EQ(CountLine(p.dc, {5750, -2500}, {5850, -2100}), 1);
    // No edge into the state after the last record where the diagram ends; the level runs to the end.
    EXPECT_EQ(CountLine(p.dc, {44100, -2500}, {44200, -2100}), 0);
    bool lastLevel = false;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Line))
        lastLevel = lastLevel || (op->pts[1] == (LPoint{44200, -2500}) && op->pts[0].y == -2500);
    EXPECT_TRUE(lastLevel);
    // The uncertain fall at 50 ns is a hatched band 5 ns (400 units) wide plus the slope.
    const auto polys = p.dc.OfKind(OpKind::Polygon);
    bool band = false, validWhite = false, invalidHatched = false;
    for (const RecordedOp* op : polys) {
        const LRect r = op->Bounds();
        if (op->brush.colour == Rgb(125, 125, 125) && r.right - r.left == 500 && r.top == -2100 && r.bottom == -2500) band = true;
        if (op->brush.kind == BrushKind::Solid && op->brush.colour == Rgb(255, 255, 255) && r.top == -2800 && r.bottom == -3200) validWhite = true;
        if (op->brush.colour == Rgb(80, 80, 80) && r.top == -2800) invalidHatched = true;
    }
    EXPECT_TRUE(band);
    EXPECT_TRUE(validWhite);
    EXPECT_TRUE(invalidHatched);
    (void)bus;
}

TEST(Waveform, DenseRowIsOneThickLineAndSingleRecordIsNot) {
    Painted p;
    p.doc.AddWave("CLK", kStateLow, {{kStateHigh, 0.5}, {kStateLow, 0.5}, {kStateHigh, 499}}, kKindClock);
    p.doc.AddWave("ONE", kStateLow, {{kStateHigh, 500}});
    p.Make();
    p.Paint();
    int thick = 0;
    for (const RecordedOp& op : p.dc.Ops())
        if (op.kind == OpKind::Line && op.pen.width == 400) ++thick;
    EXPECT_EQ(thick, 1);
    EXPECT_EQ(CountLine(p.dc, {4200, -3200}, {4200, -2800}), 1);  // the single record's rise
}

// A dense row's bar ends with the row's last record, or at the end of the diagram (44200) when the
// records run on; never at the window's right edge (50800).
TEST(Waveform, DenseRowBarEndsWithTheRow) {
    struct Case {
        double lastNs;
        int kind;
        double offsetNs;
        int right;
    } cases[] = {{99, kKindSignal, 0, 12200}, {599, kKindSignal, 0, 44200}, {99, kKindClock, 50, 16200}};
    for (const Case& c : cases) {
        Painted p;
        Waveform* w = p.doc.AddWave("D", kStateLow, {{kStateHigh, 0.5}, {kStateLow, 0.5}, {kStateHigh, c.lastNs}}, c.kind);
        w->clockOffset = c.offsetNs * 1e6;
        p.Make();
        p.Paint();
        std::vector<const RecordedOp*> bars;
        for (const RecordedOp& op : p.dc.Ops())
            if (op.kind == OpKind::Line && op.pen.width == 400) bars.push_back(&op);
        ASSERT_EQ(bars.size(), 1u) << c.lastNs;
        EXPECT_EQ(bars[0]->pts[0].x, 4200) << c.lastNs;
        EXPECT_EQ(bars[0]->pts[1].x, c.right) << c.lastNs;
    }
}

// The walk stops past the window's right edge, in a right-hand pane too, whose times stand the
// name column further right: the edge nearest the edge (logical 21000 of 21167) is drawn in both.
TEST(Waveform, WalkReachesTheRightEdgeInEitherPane) {
    for (int pane : {0, 1}) {
        Painted p;
        Waveform* w = p.doc.AddWave("T", kStateLow, {});
        for (int i = 0; i < 50; ++i) {
            Edge* e = NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, 10e6);
            e->index = 2 * i;
            ListAppend(w->edges, e);
        }
        p.Make();
        p.view->Transform().SetClientSize(800, 600);
        p.view->Transform().SetPaneId(pane);
        p.Paint();
        EXPECT_TRUE(p.dc.HasLine({21000, -2500}, {21000, -2100})) << pane;  // 210 ns, or 260 ns in pane 1
    }
}

TEST(Waveform, ContactBounceEndsWhateverItsPeaks) {
    for (int peaks : {0, -4, 1, 3}) {
        Painted p;
        Waveform* w = p.doc.AddWave("K", kStateLow, {{kStateLow, 10}, {kStateBounce, 10}, {kStateHigh, 480}});
        static_cast<Edge*>(SFirst(w->edges)->next->item)->peakCount = peaks;
        p.Make();
        p.Paint();
        bool zigzag = false;
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Polyline)) {
            const LRect r = op->Bounds();
            if (r.left == 5000 && r.right == 5800 && r.top == -2100 && r.bottom == -2500) zigzag = true;
        }
        EXPECT_TRUE(zigzag) << peaks;
    }
}

TEST(Waveform, LabelsFitAndLockedEdgesAreRed) {
    // The stand-in engine: the bus's label texts are set by hand, where the document makes them.
    StandInPainted p;
    Waveform* bus = p.doc.AddWave("D", kStateInvalid, {{kStateValid, 100}, {kStateValid, 1}, {kStateInvalid, 399}}, kKindBus);
    bus->labelType = kLabelValue;
    Edge* first = static_cast<Edge*>(SFirst(bus->edges)->item);
    Edge* second = static_cast<Edge*>(SFirst(bus->edges)->next->item);
    SetEdgeHeapText(first, &EdgeTexts::text, "0xAB");
    SetEdgeHeapText(second, &EdgeTexts::text, "0x1234");
    Waveform* s = p.doc.AddWave("S", kStateLow, {{kStateLow, 20}, {kStateHigh, 480}});
    static_cast<Edge*>(SFirst(s->edges)->next->item)->locked = 1;
    p.Make();
    p.Paint();
    ASSERT_EQ(p.dc.Texts("0xAB").size(), 1u);
    // The fitted labels are the view's.
    ASSERT_NE(p.view->Caches().Fitted().Find(first), nullptr);
    ASSERT_NE(p.view->Caches().Fitted().Find(second), nullptr);
    EXPECT_EQ(p.view->Caches().Fitted().Find(first)->text, "0xAB");
    EXPECT_FALSE(p.view->Caches().Fitted().Find(first)->truncated);
    EXPECT_TRUE(p.view->Caches().Fitted().Find(second)->truncated);
    EXPECT_EQ(first->ShownLabel(), nullptr) << "the paint leaves the record's label alone";
    EXPECT_TRUE(p.dc.Texts("0x1234").empty());
    bool red = false;
    for (const RecordedOp* op : p.dc.LinesWithColour(Rgb(255, 0, 0)))
        red = red || (op->pts[0] == (LPoint{5800, -3200}) && op->pts[1] == (LPoint{5800, -2800}));
    EXPECT_TRUE(red);
}

TEST(TimeScale, LabelsTicksAndFineStepsWhenZoomedIn) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.Paint();
    EXPECT_EQ(p.view->Renderer().m_timeScaleStep, 5);
    // Ruler font: 388 high, 213 per character; labels centred above the major ticks.
    const auto l25 = p.dc.Texts("25");
    ASSERT_EQ(l25.size(), 1u);
    EXPECT_EQ(l25[0]->pts[0], (LPoint{6200 - 213, -600 + 200 + 388}));
    EXPECT_TRUE(p.dc.HasLine({6200, -600}, {6200, -400}));
    EXPECT_TRUE(p.dc.HasLine({6600, -600}, {6600, -500}));
    // Zoomed in 16 times the labels come every unit and stay on screen.
    p.view->Transform().SetZoom(16.0);
    p.Paint();
    EXPECT_EQ(p.dc.Texts("1").size(), 1u);
    EXPECT_EQ(p.dc.Texts("1")[0]->pts[0].x, 4200 + 1280 - 106);
}

TEST(TimeScale, EveryLabelOfAScaleHasTheSameDecimals) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    for (double zoom : {16.0, 40.0, 100.0, 320.0, 1000.0, 4000.0, 30000.0}) {
        p.view->Transform().SetZoom(zoom);
        p.Paint();
        const int labelY = p.view->Transform().GetVisibleLogicalRect(nullptr).top - 600 + 200 + 388;
        std::set<std::size_t> decimals;
        std::vector<std::string> labels;
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Text)) {
            if (op->pts[0].y != labelY || op->text.find_first_not_of("0123456789.") != std::string::npos) continue;
            const std::size_t dot = op->text.find('.');
            decimals.insert(dot == std::string::npos ? 0 : op->text.size() - dot - 1);
            labels.push_back(op->text);
        }
        EXPECT_GE(labels.size(), 2u) << zoom;
        EXPECT_EQ(decimals.size(), 1u) << zoom << ": " << ::testing::PrintToString(labels);
    }
}

TEST(TimeScale, StartsAtTheFirstVisibleTickFarToTheRight) {
    Painted p;
    p.doc.SetUnit(kUnitPs);
    p.doc.endTime = 1e12;  // 1 ms in ps: a billion units
    p.doc.AddWave("A", kStateLow, {{kStateLow, 1e6}});
    p.Make();
    p.view->Transform().SetScrollPos(20000000, 0);  // about 5 km to the right
    p.Paint();
    int ticks = 0;
    for (const RecordedOp& op : p.dc.Ops())
        if (op.kind == OpKind::Line && op.pts[0].y == p.view->Transform().GetVisibleLogicalRect(nullptr).top - 600 &&
            op.pts[0].x == op.pts[1].x)
            ++ticks;
    EXPECT_GT(ticks, 10);
    EXPECT_LT(ticks, 400);
}

// Scrolled to any place, a scale's labels lie wholly in the time area: a label cut at the name
// column or the window's edge would show another number.
TEST(TimeScale, LabelsAtTheEdgesStayWhole) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    const LogFont font = p.view->Transform().Settings().RulerFont;
    for (int scroll = 0; scroll < 40000; scroll += 173) {
        p.view->Transform().SetScrollPos(scroll, 0);
        p.Paint();
        const LRect R = p.view->Transform().GetVisibleLogicalRect(nullptr);
        const int labelY = R.top - 600 + 200 + 388;
        const int left = R.left + p.doc.NameColumnWidth();
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Text)) {
            if (op->pts[0].y != labelY || op->text.find_first_not_of("0123456789") != std::string::npos) continue;
            const TextExtent e = RecordedTextExtent(font, op->text);
            EXPECT_GE(op->pts[0].x, left) << op->text << " at scroll " << scroll;
            EXPECT_LE(op->pts[0].x + e.cx, R.right) << op->text << " at scroll " << scroll;
        }
    }
}

TEST(Waveform, HighZoomKeepsCoordinatesInRange) {
    Painted p;
    BuildF(p.doc);
    p.doc.SetUnit(kUnitPs);
    p.Make();
    p.view->Transform().SetZoom(1e6);
    p.Paint();
    for (const RecordedOp& op : p.dc.Ops())
        for (const LPoint& pt : op.pts) {
            EXPECT_LE(std::abs(pt.x), 1000000000);
            EXPECT_LE(std::abs(pt.y), 1000000000);
        }
}

TEST(Waveform, GridLinesAndEdgeMarkers) {
    Painted p;
    BuildF(p.doc);
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    a->gridShown = 1;
    a->gridLineStyle = 3;  // dotted
    a->gridLineWidth = 1;
    a->gridEdges = 0x10;   // rising edges
    CopyName(a->gridStartWaveform, "A");
    CopyName(a->gridEndWaveform, "B");
    Edge* rise = static_cast<Edge*>(SFirst(a->edges)->next->item);
    rise->gridMark = 1;
    rise->arrowHead = 1;
    p.Make();
    p.output.kind = OutputKind::kPicture;  // markers in logical units
    p.output.pictureSize[0] = 60000;
    p.output.pictureSize[1] = -20000;
    p.Paint();
    // From 1.5 mm + 4 mm above A's line to 1.5 mm below B's, dots 50 long.
    EXPECT_TRUE(p.dc.HasLine({5800, -1950}, {5800, -2000}));
    bool marker = false;
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Polygon))
        marker = marker || (op->pts.size() == 3 && op->pts[0] == (LPoint{5750, -1980}) && op->pts[2] == (LPoint{5800, -1820}));
    EXPECT_TRUE(marker);
}

TEST(TimeBreaks, OneRowOnlyRelativeToTheWindow) {
    Painted p;
    BuildF(p.doc);
    TimeBreak* b = NewTimeBreak();
    b->time = 40e6;
    b->style = 2;
    ListAppend(p.doc.timeBreaks, b);
    p.Make();
    p.view->Transform().SetScrollPos(0, 10);  // 10 pixels down: 265 units
    p.Paint();
    p.dc.Clear();
    Waveform* row = static_cast<Waveform*>(SLast(p.doc.waveforms)->item);
    p.view->Renderer().DrawTimeBreaks(p.dc, row);
    ASSERT_FALSE(p.dc.Ops().empty());
    for (const RecordedOp* op : p.dc.OfKind(OpKind::Line)) EXPECT_EQ(op->pts[0].y, -3300 + 265);
}
