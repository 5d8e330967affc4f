// What the hit test finds at a point: each kind, its precedence and its tolerances, at two
// zooms and in a pane without the name column.
#include <gtest/gtest.h>

#include "document/model/lookups.h"
#include "interaction_fixture.h"
#include "tests/document/hand_written_edges.h"

using namespace viewtest;

namespace {

class HitTestTest : public InteractionTest {
protected:
    HitTestTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        clk = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 10}, {kStateLow, 10}});
        clk->clockOffset = 5 * kNs;
        clk->clockPeriod = 20 * kNs;
        clk->dutyCycle = 50;
        locked = AddSignal("locked", {{kStateHigh, 10}, {kStateLow, 20}});
        locked->locked = 1;
        // A state shorter than half a display unit, then edges at 10.4 and 20.4 ns.
        shortRow = AddSignal("short", {{kStateHigh, 0.4}, {kStateLow, 10}, {kStateHigh, 10}});
    }
    Waveform *a, *clk, *locked, *shortRow;
};

struct EdgeCase {
    const char* row;
    double ns;
    ToolMode mode;
    int kind;
    int index;
    const char* hint;
};

TEST_F(HitTestTest, EdgesAndStatesByTheirZones) {
    Make(1.0);
    // At zoom 1 a nanosecond is 80 units: the 100-unit margins are 1.25 ns.
    const EdgeCase cases[] = {
        {"a", 0.0, ToolPointer, kHoverEdge, -1, "Edit Edge"},      // the row's first transition
        {"a", 10.0, ToolPointer, kHoverEdge, 1, "Edit Edge"},
        {"a", 11.25, ToolPointer, kHoverEdge, 1, "Edit Edge"},     // 100 units past the edge
        {"a", 11.27, ToolPointer, kHoverState, 2, "Edit State"},   // one unit further
        {"a", 28.7, ToolPointer, kHoverState, 2, "Edit State"},
        {"a", 28.8, ToolPointer, kHoverEdge, 3, "Edit Edge"},      // within 100 units before the next
        {"a", 61.2, ToolPointer, kHoverEdge, 5, "Edit Edge"},      // the trailing edge after the last state
        {"a", 62.0, ToolPointer, kHoverNone, 0, "Edit Signal"},
        {"clk", 3.0, ToolPointer, kHoverNone, 0, "Edit Clock"},    // before the clock's offset
        {"clk", 15.0, ToolPointer, kHoverEdge, 1, "Edit Edge"},
        {"locked", 10.0, ToolPointer, kHoverNone, 0, "Edit Signal"},
        {"locked", 10.0, ToolRelationStart, kHoverEdge, 1, "Edit Edge"},
        // The skipped short state still takes its time: the next edges stay where they are drawn.
        {"short", 10.4, ToolPointer, kHoverEdge, 3, "Edit Edge"},
        {"short", 20.4, ToolPointer, kHoverEdge, 5, "Edit Edge"},
    };
    for (const EdgeCase& c : cases) {
        const SListNode* n = FindWaveformByName(c.row, doc.m_waveforms);
        const HitResult h = HitAt(c.ns, Mid(n->item), c.mode);
        SCOPED_TRACE(std::string(c.row) + " at " + std::to_string(c.ns));
        EXPECT_EQ(h.kind, c.kind);
        if (c.kind != kHoverNone) {
            EXPECT_EQ(h.index, c.index);
        }
        EXPECT_STREQ(h.hint, c.hint);
        EXPECT_EQ(h.row, n->item);
    }
    // The trailing edge: links (last record, none) and its own time, the end of the last state.
    const HitResult trailing = HitAt(60.0, Mid(a));
    EXPECT_EQ(trailing.edge, static_cast<Edge*>(SLast(a->edges)->item));
    EXPECT_EQ(trailing.next, nullptr);
    EXPECT_DOUBLE_EQ(trailing.time, 60 * kNs);
    // The first transition: no record before it.
    EXPECT_EQ(HitAt(0.0, Mid(a)).edge, nullptr);
}

// A 2.5 MHz clock shown in us puts five edges in two whole units: each is taken where it is
// drawn, at a zoom where the edges lie far apart and at one where their zones overlap (the last
// edge of the clock was taken for any of them).
TEST_F(HitTestTest, EveryEdgeOfAFastClockInACoarseUnitIsTakenWhereItIsDrawn) {
    Waveform* mdc = AddRow("MDC", kKindClock, kStateLow, {});
    mdc->clockPeriod = 400 * kNs;
    mdc->dutyCycle = 50;
    doc.m_diagramSettings.shownUnit = kUnitUs;
    doc.m_diagramSettings.endOfDiagram = 17000 * kNs;
    BuildClockEdgesByHand(mdc, doc.m_diagramSettings.endOfDiagram, doc.ShownUnitFactor());
    for (double zoom : {12.5, 1.0}) {
        SCOPED_TRACE(zoom);
        Make(zoom);
        for (double ns = 200; ns < 17000; ns += 200) {
            const HitResult h = HitAt(ns, Mid(mdc));
            ASSERT_EQ(h.kind, kHoverEdge) << ns << " ns";
            EXPECT_NEAR(h.time / kNs, ns, 0.5);
        }
        // Off an edge where zones overlap: the nearer edge.
        if (zoom == 1.0) EXPECT_NEAR(HitAt(2060, Mid(mdc)).time / kNs, 2000, 0.5);
    }
}

TEST_F(HitTestTest, MarginsShrinkWithTheZoomAndHoldInAPaneWithoutNames) {
    for (int pane : {0, 1}) {
        Make(4.0, pane);
        SCOPED_TRACE(pane);
        // 320 units a nanosecond: 100 units are 0.3125 ns.
        EXPECT_EQ(HitAt(10.31, Mid(a)).kind, kHoverEdge);
        EXPECT_EQ(HitAt(10.32, Mid(a)).kind, kHoverState);
        EXPECT_EQ(HitAt(29.69, Mid(a)).kind, kHoverEdge);
    }
}

TEST_F(HitTestTest, NameColumnRowsAboveAndBelow) {
    Make(1.0);
    // x = 80 t + 4200: -15 ns lies at x 3000, inside the names.
    EXPECT_EQ(HitAt(-15, Mid(a)).kind, kHoverName);
    EXPECT_STREQ(HitAt(-15, Mid(clk)).hint, "Edit Clock");
    EXPECT_EQ(HitAt(-15, 20000).kind, kHoverBelowRows);
    EXPECT_EQ(HitAt(-15, 1000).kind, kHoverAboveRows);
    EXPECT_STREQ(HitAt(-15, 20000).hint, "Ready");
    // A hidden row offers nothing even when hidden rows are shown.
    a->hidden = 1;
    settings.ShowHidden = 1;
    view->Caches().DropLayout();
    const HitResult h = HitAt(10, Mid(a));
    EXPECT_EQ(h.row, a);
    EXPECT_EQ(h.kind, kHoverNone);
}

// A delay's arrow starts at the edge it leaves, in that edge's row or below the rows: the pointer
// takes the delay there, the tools that pick an edge or a row take the edge under the arrow, or
// the edge its end runs on from.
TEST_F(HitTestTest, ToolsThatPickAnEdgeTakeItUnderARelationshipsArrow) {
    const struct {
        Waveform* row;
        double edgeNs, depthBelowMid;
        int index;
    } cases[] = {{clk, 15, 0, 1}, {shortRow, 20.4, 600, 5}};  // short is the last row
    std::vector<Relationship*> arrows;
    for (const auto& c : cases) {
        arrows.push_back(AddRelationship("D1", kRelDelay, c.row->name, c.index, "a", 3, nullptr));
        CopyName(arrows.back()->hostRow, c.row->name);
    }
    Make(1.0);
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        const auto& c = cases[i];
        view->Caches().Places().At(arrows[i]) = {c.edgeNs * kNs, Mid(c.row) + c.depthBelowMid, 15 * kNs};
        view->Caches().Labels().At(arrows[i]) = {0, 100, 0, 0, 0};
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row->name);
        const double y = Mid(c.row) + c.depthBelowMid;
        const double at = c.edgeNs + 0.5;
        EXPECT_EQ(HitAt(at, y).kind, kHoverRelationship);
        for (ToolMode mode : {ToolRelationStart, ToolRelationEnd, ToolSampleEventStart, ToolSampleEventEnd,
                              ToolFlagEventStart, ToolFlagEventEnd}) {
            const HitResult h = HitAt(at, y, mode);
            EXPECT_EQ(h.kind, kHoverEdge) << mode;
            EXPECT_EQ(h.row, c.row) << mode;
            EXPECT_EQ(h.index, c.index) << mode;
            EXPECT_EQ(h.rowY, -view->Caches().Depths().Of(c.row)) << mode;
        }
        // Under the arrow between its ends: the row's state in its row, nothing below the rows.
        EXPECT_EQ(HitAt(c.edgeNs + 5, y, ToolSampleEventStart).kind, c.depthBelowMid ? kHoverNone : kHoverState);
    }
}

TEST_F(HitTestTest, ObjectsByPrecedence) {
    Relationship* rel = AddRelationship("D1", kRelDelay, "a", 1, "locked", 1, nullptr);
    CopyName(rel->hostRow, "a");
    doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    ListAppend(doc.m_annotations, note);
    doc.m_drawings = ListCreate();
    Drawing* box = NewDrawing();
    box->drawingKind = kDrawBox;
    ListAppend(doc.m_drawings, box);
    doc.m_timeBreaks = ListCreate();
    TimeBreak* brk = NewTimeBreak();
    brk->time = 41 * kNs;
    ListAppend(doc.m_timeBreaks, brk);
    Make(1.0);
    // The run-time geometry a paint leaves, set here where the test wants it.
    const double y = Mid(a);
    view->Caches().Places().At(rel) = {30 * kNs, y, -10 * kNs};
    view->Caches().Labels().At(rel) = {0, 100, 0, 0, 0};
    note->x = 35 * kNs, note->y = y - 100;
    view->Caches().Labels().At(note) = {10 * kNs, 300, 300, 0, 0};
    box->x1 = 42 * kNs, box->x2 = 50 * kNs, box->y1 = y - 200, box->y2 = y + 200;
    view->Caches().Labels().At(box) = {};

    struct Case {
        double ns;
        int kind;
        const char* hint;
    } cases[] = {
        {33, kHoverRelationship, "Edit Delay"},   // a reversed arrow is hit on its own side
        {37, kHoverAnnotation, "Edit Annotation"}, // the note covers the arrow's end
        {43, kHoverDrawing, "Edit Draw"},         // the box covers the note
        {41, kHoverAnnotation, "Edit Annotation"}, // a note covers the time break
        {52, kHoverState, "Edit State"},
    };
    for (const Case& c : cases) {
        const HitResult h = HitAt(c.ns, y);
        SCOPED_TRACE(c.ns);
        EXPECT_EQ(h.kind, c.kind);
        EXPECT_STREQ(h.hint, c.hint);
    }
    // Without the note the time break is hit at any height of its row.
    note->hidden = 1;
    settings.ShowHidden = 0;
    EXPECT_EQ(HitAt(41, y).kind, kHoverTimeBreak);
    EXPECT_EQ(HitAt(41, y + 300).kind, kHoverTimeBreak);
    // The box's corners name their handles.
    EXPECT_EQ(HitAt(42.1, y - 190).handle, kHandleFirst);
    EXPECT_EQ(HitAt(49.9, y - 190).handle, kHandleX2Y1);
    EXPECT_EQ(HitAt(42.1, y + 190).handle, kHandleX1Y2);
    EXPECT_EQ(HitAt(49.9, y + 190).handle, kHandleSecond);
    EXPECT_EQ(HitAt(46, y).handle, kHandleBody);

    // The index by depth finds what the walk of the list finds, a label far from its arrow too.
    Relationship* far = AddRelationship("D2", kRelDelay, "a", 3, "locked", 3, nullptr);
    view->Caches().Places().At(far) = {26 * kNs, y + 150, 20 * kNs};
    view->Caches().Labels().At(far) = {5 * kNs, 100, 200, 30 * kNs, y + 40000};
    RelationshipIndex index;
    index.Refresh(*view);
    for (double ns = 25; ns <= 55; ns += 0.5)
        for (double dy : {-300.0, -100.0, 0.0, 100.0, 150.0, 250.0, 39900.0}) {
            const HitResult h = HitAt(ns, y + dy);
            const DevPoint p = At(ns, y + dy);
            const DiagPoint d =
                view->Transform().LogicalToDiagram({static_cast<double>(p.x), -static_cast<double>(p.y)});
            const HitResult hi = HitTest(*view, {d.t, d.depth, static_cast<double>(p.x), true}, ToolPointer, &index);
            EXPECT_EQ(h.kind, hi.kind) << ns << " " << dy;
            EXPECT_EQ(h.relationship, hi.relationship) << ns << " " << dy;
        }
}

}  // namespace
