// Uncertain transitions are drawn where their bounds are: a band from the earliest to the latest
// time, the levels and states meeting it at its two ends, with nothing drifting along a row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "view_fixture.h"

using namespace viewtest;

namespace {
constexpr double kNs = 1e6;
const Colour kBandColour = Rgb(125, 125, 125);

int X(const Painted& p, double ns) {
    return static_cast<int>(std::lround(p.view->Transform().ToLogical({ns * kNs, 0}).x));
}

std::vector<const RecordedOp*> Bands(const RecordingSurface& dc) {
    std::vector<const RecordedOp*> out;
    for (const RecordedOp* op : dc.OfKind(OpKind::Polygon))
        if (op->brush.colour == kBandColour) out.push_back(op);
    return out;
}

// Whether anything but a band has a corner or line end at (x, y), one unit either way.
bool Meets(const RecordingSurface& dc, int x, int y) {
    for (const RecordedOp& op : dc.Ops()) {
        if (op.kind != OpKind::Line && op.kind != OpKind::Polygon) continue;
        if (op.kind == OpKind::Polygon && op.brush.colour == kBandColour) continue;
        for (const LPoint& q : op.pts)
            if (std::abs(q.x - x) <= 1 && std::abs(q.y - y) <= 1) return true;
    }
    return false;
}

Edge* Record(Waveform* w, int n) {
    SListNode* node = SFirst(w->edges);
    while (n-- > 0) node = node->next;
    return static_cast<Edge*>(node->item);
}
}  // namespace

// Each kind of transition at 50 ns that may come 2 ns early and 6 ns late: one band from 48 to
// 56 ns, the state before it ending at 48 and the state after it starting at 56.
TEST(UncertaintyBand, CornersAtEarliestAndLatestForEveryKind) {
    struct Case {
        const char* name;
        int kind;
        int initial;
        int before, after;      // the states either side of the transition at 50 ns
        int fromDepth, toDepth;  // where the band meets them, above the row's line
        bool jitter;             // the row's default pair (a clock's jitter), else the record's own
        bool bitRow;
    } cases[] = {
        {"rise", kKindSignal, kStateLow, kStateLow, kStateHigh, 0, 400, false, false},
        {"fall", kKindSignal, kStateHigh, kStateHigh, kStateLow, 400, 0, false, false},
        {"to Z", kKindSignal, kStateLow, kStateLow, kStateHighZ, 0, 200, false, false},
        {"from Z", kKindSignal, kStateHighZ, kStateHighZ, kStateHigh, 200, 400, false, false},
        {"Z to valid", kKindBus, kStateHighZ, kStateHighZ, kStateValid, 200, 400, false, false},
        {"valid to Z", kKindBus, kStateValid, kStateValid, kStateHighZ, 400, 200, false, false},
        {"low to invalid", kKindBus, kStateLow, kStateLow, kStateInvalid, 0, 400, false, false},
        {"invalid to high", kKindBus, kStateInvalid, kStateInvalid, kStateHigh, 400, 400, false, false},
        {"valid to invalid", kKindBus, kStateValid, kStateValid, kStateInvalid, 400, 400, false, false},
        {"valid to valid", kKindBus, kStateValid, kStateValid, kStateValid, 400, 400, false, false},
        {"clock jitter", kKindClock, kStateLow, kStateLow, kStateHigh, 0, 400, true, false},
        {"bus bit row", kKindSignal, kStateHigh, kStateHigh, kStateLow, 400, 0, false, true},
    };
    for (double zoom : {1.0, 4.0}) {
        for (const Case& c : cases) {
            Painted p;
            Waveform* w = p.doc.AddWave("W", c.initial, {}, c.kind);
            for (auto [state, ns] : {std::pair{c.before, 50.0}, {c.after, 450.0}}) ListAppend(w->edges, NewEdge(nullptr, -1, state, ns * kNs));
            w->bitRow = c.bitRow ? 1 : 0;
            // The first record is certain, so only one band is drawn.
            Record(w, 0)->minUncertainty = Record(w, 0)->maxUncertainty = 0.0;
            Edge* at50 = Record(w, 1);
            if (c.jitter) {
                at50->minUncertainty = at50->maxUncertainty = -1.0;
                w->risingMin = 2 * kNs;
                w->risingMax = 6 * kNs;
            } else {
                at50->minUncertainty = 2 * kNs;
                at50->maxUncertainty = 6 * kNs;
            }
            p.doc.zoom = zoom;
            p.Make();
            p.Paint();
            const std::string where = std::string(c.name) + " at zoom " + std::to_string(zoom);
            const auto bands = Bands(p.dc);
            ASSERT_EQ(bands.size(), 1u) << where;
            const LRect r = bands[0]->Bounds();
            EXPECT_NEAR(r.left, X(p, 48), 1) << where;
            EXPECT_NEAR(r.right, X(p, 56), 1) << where;
            const int Y = -static_cast<int>(p.view->Caches().Places().Of(w).depth);
            EXPECT_TRUE(Meets(p.dc, X(p, 48), Y + c.fromDepth)) << where << ": the state before ends at the band";
            EXPECT_TRUE(Meets(p.dc, X(p, 56), Y + c.toDepth)) << where << ": the state after starts at the band";
        }
    }
}

// Sloped edges keep their slope at both ends of the band, each centred on its bound.
TEST(UncertaintyBand, SlopedBandIsCentredOnItsBounds) {
    Painted p;
    Waveform* w = p.doc.AddWave("S", kStateLow, {{kStateLow, 50}, {kStateHigh, 450}});
    w->slopedEdges = 1;
    Record(w, 1)->minUncertainty = 2 * kNs;
    Record(w, 1)->maxUncertainty = 6 * kNs;
    p.Make();
    p.Paint();
    const double half = p.view->Transform().GetSlopeTime(nullptr, w) / 2 / kNs;
    const auto bands = Bands(p.dc);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(bands[0]->Bounds().left, X(p, 48 - half), 1);
    EXPECT_NEAR(bands[0]->Bounds().right, X(p, 56 + half), 1);
    const int Y = -static_cast<int>(p.view->Caches().Places().Of(w).depth);
    EXPECT_TRUE(Meets(p.dc, X(p, 48 - half), Y));
    EXPECT_TRUE(Meets(p.dc, X(p, 56 + half), Y + 400));
}

// Five pairs of uncertain transitions into valid states (in: 1 early, 3 late) and out of them (1
// and 1), between high-impedance or invalid states, and then certain states: the certain valid
// state of 250-300 ns is drawn at 250-300, and every uncertain one between its own bounds.
TEST(UncertaintyBand, BusStatesDoNotDriftAlongTheRow) {
    struct Case {
        int between;
        bool sloped;
    } cases[] = {{kStateHighZ, false}, {kStateHighZ, true}, {kStateInvalid, false}, {kStateInvalid, true}};
    for (const Case& c : cases) {
        Painted p;
        Waveform* bus = p.doc.AddWave("D", c.between, {}, kKindBus);
        bus->slopedEdges = c.sloped ? 1 : 0;
        auto add = [&](int state, double ns, double early, double late) {
            Edge* e = NewEdge(nullptr, -1, state, ns * kNs);
            e->minUncertainty = early * kNs;
            e->maxUncertainty = late * kNs;
            ListAppend(bus->edges, e);
        };
        add(c.between, 20, 0, 0);
        for (int i = 0; i < 5; ++i) {
            add(kStateValid, 20, 1, 3);
            add(c.between, i == 4 ? 50 : 20, 1, 1);
        }
        add(kStateValid, 50, 0, 0);   // 250-300 ns
        add(kStateHighZ, 200, 0, 0);  // 300-500 ns
        p.Make();
        p.Paint();
        const std::string where = std::to_string(c.between) + (c.sloped ? " sloped" : "");
        // A state opens from a level with a whole slope, from another state with a half one (its tip).
        const double S = p.view->Transform().GetSlopeTime(nullptr, bus) / kNs;
        const double h = c.between == kStateHighZ ? S / 2 : 0.0;
        std::vector<LRect> states;
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Polygon))
            if (op->brush.kind == BrushKind::Solid && op->brush.colour == Rgb(255, 255, 255)) states.push_back(op->Bounds());
        ASSERT_EQ(states.size(), 6u) << where;
        for (int i = 0; i < 5; ++i) {
            const double start = 20 + 40 * i;
            // Opens at its latest start, closes from its earliest end.
            EXPECT_NEAR(states[i].left, X(p, start + 3 - h), 1) << where << " state " << i;
            EXPECT_NEAR(states[i].right, X(p, start + 20 - 1 + h), 1) << where << " state " << i;
        }
        EXPECT_NEAR(states[5].left, X(p, 250 - h), 1) << where;
        EXPECT_NEAR(states[5].right, X(p, 300 + S / 2), 1) << where;
        const int Y = -static_cast<int>(p.view->Caches().Places().Of(bus).depth);
        EXPECT_TRUE(Meets(p.dc, X(p, 300 + S / 2), Y + 200)) << where << ": the level after starts at 300 ns";
        EXPECT_EQ(Bands(p.dc).size(), 10u) << where;
    }
}

// A delay from a clock edge at 20 ns to a data edge at 25 ns that may come 2 ns early and 3 ns
// late: its arrow ends on the side of the data edge's band that it measures.
TEST(UncertaintyBand, RelationshipArrowEndsOnTheBandSideItMeasures) {
    for (int late : {1, 0}) {
        Painted p;
        p.doc.AddWave("CLK", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
        Waveform* d = p.doc.AddWave("D", kStateLow, {{kStateLow, 25}, {kStateHigh, 475}});
        Record(d, 1)->minUncertainty = 2 * kNs;
        Record(d, 1)->maxUncertainty = 3 * kNs;
        Relationship* r = p.doc.AddRelationship("tCO", kRelDelay, "CLK", 1, "D", 1, "D");
        r->endPoint = late;
        d->laneCount = 1;
        p.Make();
        p.Paint();
        const auto bands = Bands(p.dc);
        ASSERT_EQ(bands.size(), 1u);
        const int side = late ? bands[0]->Bounds().right : bands[0]->Bounds().left;
        EXPECT_EQ(side, X(p, late ? 28 : 23));
        EXPECT_GT(bands[0]->Bounds().left, X(p, 20)) << "the data edge is drawn after the clock edge";
        // The arrow: a line at the lane from the clock edge to the measured side.
        bool arrow = false;
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Line))
            arrow = arrow || (op->pts[0].y == op->pts[1].y && std::min(op->pts[0].x, op->pts[1].x) == X(p, 20) &&
                              std::max(op->pts[0].x, op->pts[1].x) == side);
        EXPECT_TRUE(arrow) << late;
    }
}
