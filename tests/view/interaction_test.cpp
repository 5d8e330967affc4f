// The interaction core driven by synthetic mouse and key events on a real document: live edge
// drags from press to release with their recorded action, aborts that leave the model exactly
// as before, the other drags' commits, hover feedback, hints and the strip's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "dialogs/dialog_base.h"
#include "dialogs/page_setup_dlgs.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/diagram_view_sink.h"
#include "document/change_set.h"
#include "document/edit_changes.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "platform/number_format.h"
#include "platform/trace.h"
#include "view/interaction/hover_info.h"
#include "view/interaction/open_properties.h"
#include "view/view_painted_geometry.h"
#include "view/view_updater.h"

using namespace viewtest;

namespace {

class DragTest : public InteractionTest {
public:
    DragTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        b = AddSignal("b", {{kStateLow, 30}, {kStateHigh, 470}});
        // b's rise follows a's first fall... a's rise at 10 by 20 ns.
        delay = AddDelay("D1", "a", 1, "b", 1, "20");
        CopyName(delay->hostRow, "b");
    }
    // A sample event at 100 ns from a's first edge to b, with a sampling window of that many ns
    // either side (0: none).
    void AddSampleEvent(double windowNs) {
        doc.m_sampleEvents = ListCreate();
        SampleEvent* e = NewSampleEvent();
        CopyName(e->name, "SampleEvent1");
        CopyName(e->triggerRow, "a");
        e->edge = 1;
        CopyName(e->secondRow, "b");
        e->time = 100 * kNs;
        if (windowNs > 0) e->boxMin = e->boxMax = windowNs * kNs;
        ListAppend(doc.m_sampleEvents, e);
    }
    int Shapes(FeedbackKind kind, Colour colour) const {
        int n = 0;
        for (const FeedbackShape& s : ui->Feedback().Shapes()) n += s.kind == kind && s.colour == colour;
        return n;
    }
    // The text of the time cursor's box; empty when none is drawn.
    std::string CursorBox() const {
        std::string text;
        for (const FeedbackShape& s : ui->Feedback().Shapes())
            if (s.kind == FeedbackKind::LabelBox) text = s.text;
        return text;
    }
    Waveform *a, *b;
    Relationship* delay;
};

struct EdgeDragCase {
    const char* name;
    double from;
    std::vector<double> moves;
    std::vector<double> a;  // a's durations after the release
    std::vector<double> b;
    std::string undo;
};

TEST_F(DragTest, EdgeDragsFromPressToRelease) {
    const EdgeDragCase cases[] = {
        {"moved, the delay's far end follows", 10, {12, 14}, {14, 16, 30}, {34, 466}, "Edit Edge"},
        {"below one display unit: a click", 10, {10.4}, {10, 20, 30}, {30, 470}, "(none)"},
        {"past the next edge: stays at the last accepted place", 10, {25, 35}, {25, 5, 30}, {45, 455}, "Edit Edge"},
        {"the trailing edge has no state after it", 60, {65}, {10, 20, 35}, {30, 470}, "Edit Edge"},
        {"the row's first transition does not move", 0, {4}, {10, 20, 30}, {30, 470}, "(none)"},
    };
    for (const EdgeDragCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        Drag(Mid(a), c.from, c.moves);
        EXPECT_EQ(ui->Mode(), ToolPointer);
        EXPECT_EQ(Durations(a), c.a);
        EXPECT_EQ(Durations(b), c.b);
        EXPECT_EQ(UndoText(), c.undo);
        if (c.undo != "(none)") {
            doc.History().Undo();
            EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
            EXPECT_EQ(Durations(b), (std::vector<double>{30, 470}));
            doc.History().Redo();
            EXPECT_EQ(Durations(a), c.a);
            doc.History().Undo();
        }
    }
}

TEST_F(DragTest, LiveDragRepaintsOnlyTheRowsItMoves) {
    Make();
    Down(10, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolEdgePressed);
    EXPECT_EQ(host.cursor, kCursorSizeWE);
    Move(13, Mid(a), {true});
    EXPECT_EQ(ui->Mode(), ToolDragEdge);
    EXPECT_EQ(Durations(a), (std::vector<double>{13, 17, 30})) << "the model changes while the button is held";
    ASSERT_EQ(host.bands.size(), 2u);  // a's band and b's band
    EXPECT_EQ(host.fullRepaints, 0);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    // The window paints those bands again: a's fall now stands at 13 ns, within a's band only.
    RecordingSurface dc(60000, 12000, 2540.0);
    view->Renderer().DrawWaveformBand(dc, a);
    const int x = RoundHalf(view->Transform().ToLogical({13 * kNs, 0}).x);
    int atEdge = 0;
    for (const RecordedOp* op : dc.OfKind(OpKind::Line)) atEdge += op->pts[0].x == x && op->pts[1].x == x;
    for (const RecordedOp* op : dc.OfKind(OpKind::Polyline))
        for (std::size_t i = 1; i < op->pts.size(); ++i) atEdge += op->pts[i - 1].x == x && op->pts[i].x == x;
    EXPECT_GT(atEdge, 0);
    ASSERT_FALSE(dc.OfKind(OpKind::FillRect).empty());
    const RecordedOp* fill = dc.OfKind(OpKind::FillRect)[0];
    EXPECT_EQ(fill->pts[0].y, -(view->Caches().Depths().Of(a) - 480)) << "the row's levels, not the lanes above";
}

// The release tells the views which rows the drag changed, as any edit of rows' edges does, so
// that they lay out again only those and what is tied to them.
TEST_F(DragTest, TheReleaseIsAnEditOfTheRowsTheDragChanged) {
    struct Views : DiagramViewSink {
        CTimingDoc* doc = nullptr;
        int updates = 0;
        bool local = false;
        std::vector<const Waveform*> rows;
        void OnDiagramChanged(const ChangeSet& change) override {
            ++updates;
            local = !change.whole;
            rows = change.rows;
        }
    } views;
    Make();
    views.doc = &doc;
    doc.AddView(&views);
    Drag(Mid(a), 10, {12, 14});
    doc.RemoveView(&views);
    EXPECT_EQ(views.updates, 1);
    EXPECT_TRUE(views.local);
    EXPECT_EQ(views.rows, (std::vector<const Waveform*>{a, b}));
    EXPECT_FALSE(ChangesOf(doc).Local()) << "later updates are no longer this drag's";
}

// Escape (with the release that follows it, which is no click), and a drag lost outside the
// view (the release unseen, the mouse back without the button), leave the model exactly as at
// the press and record nothing.
TEST_F(DragTest, AbortedAndLostDragsPutTheLengthsBack) {
    const std::function<void(DragTest&)> endings[] = {
        [](DragTest& t) { t.ui->OnKeyUp(ViewKey::Escape); },
        [](DragTest& t) {
            t.ui->OnKeyUp(ViewKey::Escape);
            t.Up(18, t.Mid(t.a));
        },
        [](DragTest& t) {
            t.ui->OnMouseLeave();
            t.Move(20, t.Mid(t.a), {false});
        },
    };
    for (const auto& end : endings) {
        Make();
        Down(10, Mid(a));
        Move(15, Mid(a), {true});
        Move(18, Mid(a), {true});
        ASSERT_EQ(Durations(b), (std::vector<double>{38, 462}));
        end(*this);
        EXPECT_EQ(ui->Mode(), ToolPointer);
        EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(Durations(b), (std::vector<double>{30, 470}));
        EXPECT_EQ(doc.History().UndoDescription(), nullptr);
        EXPECT_EQ(Shapes(FeedbackKind::Frame, Rgb(55, 255, 255)), 0) << "no selection marks left";
    }
}

TEST_F(DragTest, SnapToClockWaitsThreeUnitsAndLandsOnTheClocksEdges) {
    Waveform* clk = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 8}, {kStateLow, 8}, {kStateHigh, 8}, {kStateLow, 8}});
    clk->clockPeriod = 16 * kNs;
    CopyName(doc.m_diagramSettings.markedWaveform, "clk");
    Make();
    Down(10, Mid(a));
    Move(12, Mid(a), {true});
    EXPECT_EQ(ui->Mode(), ToolEdgePressed) << "2 units: below the snap threshold";
    Move(13.2, Mid(a), {true});
    EXPECT_EQ(Durations(a), (std::vector<double>{16, 14, 30})) << "the next clock edge after 13 ns";
    ASSERT_FALSE(host.warps.empty());
    EXPECT_EQ(host.warps.back().x, At(16, 0).x) << "the pointer follows the edge";
}

// The pointer is put on the edge where it landed, and the time cursor reads that edge's time, not
// the mouse's time before the jump: after it the mouse, the box and the edge agree.
TEST_F(DragTest, SnappedDragsLandBeforeTheMouseLeftAndAfterItRightAndTheBoxReadsTheEdge) {
    Waveform* clk = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 8}, {kStateLow, 8}, {kStateHigh, 8}, {kStateLow, 8}});
    clk->clockPeriod = 16 * kNs;
    CopyName(doc.m_diagramSettings.markedWaveform, "clk");
    Make();
    auto box = [&] {
        for (const FeedbackShape& s : ui->Feedback().Shapes())
            if (s.kind == FeedbackKind::LabelBox) return s.text;
        return std::string();
    };
    Down(30, Mid(a));
    Move(21, Mid(a), {true});
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 6, 44})) << "left to 21 ns: the clock edge at 16, before it";
    ASSERT_FALSE(host.warps.empty());
    EXPECT_EQ(host.warps.back().x, At(16, 0).x);
    EXPECT_EQ(box(), "16") << "the box reads where the pointer now is";
    Move(27, Mid(a), {true});
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 22, 28})) << "right to 27 ns: the clock edge at 32, after it";
    EXPECT_EQ(box(), "32");
    Up(32, Mid(a));
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 22, 28}));
}

TEST_F(DragTest, LockedOrClockEndsOfATiedDelayForbidTheDrag) {
    b->locked = 1;
    Make();
    Drag(Mid(a), 10, {14});
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
}

// A level line from 100 to 140 ns across a's band.
void AddLine(DragTest& t) {
    Drawing* d = NewDrawing();
    CopyName(d->name, "@&-Draw1");
    d->drawingKind = kDrawLine;
    d->x1 = 100 * kNs, d->x2 = 140 * kNs, d->y1 = d->y2 = t.Mid(t.a);
    ListAppend(t.doc.m_drawings, d);
}

// Other drags: (press, move, release) -> the recorded action.
TEST_F(DragTest, ObjectDragsCommitOneAction) {
    struct Case {
        const char* name;
        std::function<void(DragTest&)> setUp;   // after Make: run-time geometry where wanted
        double depth;                           // relative to a's band
        double from, to;
        std::string undo;
        ToolMode pressMode;
    };
    const Case cases[] = {
        {"annotation", [](DragTest& t) {
             Annotation* n = NewAnnotation(t.doc.m_annotations, MakeLogFont("Arial", 10));
             n->x = 100 * kNs, n->y = t.Mid(t.a) - 100, n->boxWidth = 20 * kNs, n->boxHeight = 200;
             ListAppend(t.doc.m_annotations, n);
         }, 0, 105, 130, "Move Annotation", ToolDragAnnotation},
        {"drawing body", AddLine, 0, 120, 125, "Move Draw", ToolDragDrawing},
        {"drawing end", AddLine, 0, 140, 150, "ReSize Draw", ToolDragDrawing},
        {"time break", [](DragTest& t) {
             TimeBreak* k = NewTimeBreak();
             k->time = 100 * kNs;
             ListAppend(t.doc.m_timeBreaks, k);
         }, 0, 100, 110, "Edit Break", ToolDragTimeBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.m_annotations = doc.m_annotations ? doc.m_annotations : ListCreate();
        doc.m_drawings = doc.m_drawings ? doc.m_drawings : ListCreate();
        doc.m_timeBreaks = doc.m_timeBreaks ? doc.m_timeBreaks : ListCreate();
        Make();
        c.setUp(*this);
        Down(c.from, Mid(a) + c.depth);
        EXPECT_EQ(ui->Mode(), c.pressMode);
        Move(c.to, Mid(a) + c.depth, {true});
        Up(c.to, Mid(a) + c.depth);
        EXPECT_EQ(ui->Mode(), ToolPointer);
        EXPECT_EQ(UndoText(), c.undo);
        while (doc.History().UndoDescription()) doc.History().Undo();
        ListDestroy(doc.m_annotations, FreeAnnotation);
        ListDestroy(doc.m_drawings, FreeDrawing);
        ListDestroy(doc.m_timeBreaks, FreeTimeBreak);
        doc.m_annotations = doc.m_drawings = doc.m_timeBreaks = nullptr;
    }
}

// A selected label dragged elsewhere lands where it was dropped and stays selected, its mark
// with it: in the picture's marks and in those drawn over the picture. An arrow that runs
// backwards (its start the later end) sets its label off from its start too.
TEST_F(DragTest, ASelectedLabelLandsWhereDroppedWithItsMark) {
    // The window's part: the document places a moved label against what its first view painted,
    // and a change goes through the view's updater (which drops the selection), then to the core.
    struct PaintingView : DiagramViewSink {
        PaintingView(DragTest& t) : test(t), geometry(t.view->Caches()), updater(t.doc, *t.view) {}
        void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
        void OnDiagramChanged(const ChangeSet& change) override {
            updater.Update(change, nullptr);
            test.ui->OnDocumentChanged();
        }
        const PaintedGeometry* Painted() const override { return &geometry; }
        DragTest& test;
        ViewPaintedGeometry geometry;
        ViewUpdater updater;
    };
    Relationship* backwards = AddRelationship("M1", kRelMeasure, "b", 1, "a", 1, nullptr);
    CopyName(backwards->hostRow, "b");
    const struct {
        const char* name;
        Relationship* r;
    } cases[] = {{"forwards", delay}, {"backwards", backwards}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delay->labelType = backwards->labelType = kLabelName;
        Make();
        PaintingView painting(*this);
        doc.AddView(&painting);
        const LabelExtent was = view->Caches().Labels().Of(c.r);
        ASSERT_GT(was.width, 0.0);
        const double t = (was.t + was.width / 2) / kNs, d = was.depth - was.extentHeight / 2;
        Down(t, d);
        Up(t, d);
        ASSERT_EQ(view->Selection().GetSelection().size(), 1u);
        ASSERT_TRUE(view->Selection().GetSelection()[0].onLabel);
        auto markFrames = [&] {
            std::vector<FeedbackShape> frames;
            for (const FeedbackShape& f : ui->Feedback().Shapes())
                if (f.kind == FeedbackKind::Frame && f.colour == Rgb(55, 255, 255)) frames.push_back(f);
            return frames;
        };
        const std::vector<FeedbackShape> before = markFrames();
        ASSERT_EQ(before.size(), 1u);

        Down(t, d);
        Move(t + 10, d + 150, {true});
        Move(t + 30, d + 300, {true});
        Up(t + 30, d + 300);
        ASSERT_EQ(UndoText(), "Move RelationShip Text");
        Paint();
        const LabelExtent now = view->Caches().Labels().Of(c.r);
        EXPECT_NEAR(now.t - was.t, 30 * kNs, 1);
        EXPECT_NEAR(now.depth - was.depth, 300, 1);
        ASSERT_EQ(view->Selection().GetSelection().size(), 1u);
        const SelectionItem& it = view->Selection().GetSelection()[0];
        EXPECT_NEAR(it.boxLeft, now.t, 1);
        EXPECT_NEAR(it.boxRight, now.t + now.width, 1);
        EXPECT_NEAR(it.boxTop, now.depth - now.extentHeight, 1);
        EXPECT_NEAR(it.boxBottom, now.depth, 1);
        // The mark drawn over the picture moved as far as the label did.
        const std::vector<FeedbackShape> after = markFrames();
        ASSERT_EQ(after.size(), 1u);
        const DPoint2 from = view->Transform().ToLogical({was.t, was.depth}),
                      to = view->Transform().ToLogical({now.t, now.depth});
        EXPECT_NEAR(after[0].a.x - before[0].a.x, to.x - from.x, 1);
        EXPECT_NEAR(after[0].b.y - before[0].b.y, to.y - from.y, 1);
        doc.RemoveView(&painting);
        while (doc.History().UndoDescription()) doc.History().Undo();
    }
}

// The time cursor's box stands right of its line, and left of it where it would run past the
// window's right edge: it is always whole in the window.
TEST_F(DragTest, TheTimeCursorBoxStaysWholeInTheWindow) {
    Make();
    const LRect r = view->Transform().GetVisibleLogicalRect(nullptr);
    const int y = At(20, Mid(a)).y;
    struct Case {
        int x;  // client x of the mouse
        bool leftOfLine;
    };
    for (const Case c : {Case{30000, false}, Case{r.right - r.left - 2000, false}, Case{r.right - r.left - 600, true},
                         Case{r.right - r.left - 10, true}}) {
        ui->OnMouseMove(c.x, y, {});
        std::vector<FeedbackShape> boxes;
        for (const FeedbackShape& s : ui->Feedback().Shapes())
            if (s.kind == FeedbackKind::LabelBox) boxes.push_back(s);
        ASSERT_EQ(boxes.size(), 1u) << c.x;
        const FeedbackShape& box = boxes[0];
        const int line = c.x + r.left;
        EXPECT_GE(box.a.x, r.left + doc.m_diagramSettings.nameColumnWidth) << c.x;
        EXPECT_LE(box.b.x, r.right) << c.x;
        if (c.leftOfLine) EXPECT_EQ(box.b.x, line - 400) << c.x;
        else EXPECT_EQ(box.a.x, line + 400) << c.x;
        EXPECT_EQ(box.b.x - box.a.x, static_cast<int>(box.text.size()) * 100 + 150) << "the text and its margin";
    }
}

// Grow Region: while the rectangle follows the mouse, a time scale of the range between its two
// times runs over its width along its top, drawn as the view draws its own (its axis 600 below
// the top, its numbers in the display unit within the rectangle). It follows the corner, and the
// second click takes it away with the rectangle.
TEST_F(DragTest, GrowRegionDrawsATimeScaleOverItsRectangle) {
    Make();
    ui->SetTool(ToolGrowRegion);
    Down(300, Mid(a));
    Up(300, Mid(a));  // the first corner
    for (double corner : {100.0, 400.0}) {
        SCOPED_TRACE(corner);
        Move(corner, Mid(b));
        RecordingSurface dc(60000, 12000, 2540.0);
        ui->DrawFeedback(dc, LogFont{});
        // One pixel is one logical unit: the scale's points are client pixels, y upwards.
        const DevPoint from = At(std::min(corner, 300.0), Mid(a)), to = At(std::max(corner, 300.0), Mid(b));
        const int axis = -from.y - 600;
        bool axisDrawn = false;
        for (const RecordedOp* op : dc.LinesWithColour(settings.RulerColor))
            axisDrawn = axisDrawn || (op->pts.front().y == axis && op->pts.back().y == axis &&
                                      std::abs(std::min(op->pts.front().x, op->pts.back().x) - from.x) <= 1 &&
                                      std::abs(std::max(op->pts.front().x, op->pts.back().x) - to.x) <= 1);
        EXPECT_TRUE(axisDrawn);
        int numbers = 0;
        for (const RecordedOp* op : dc.OfKind(OpKind::Text)) {
            if (op->pts[0].y > -from.y || op->pts[0].y <= axis) continue;  // not in the scale's band
            const int n = std::atoi(op->text.c_str());
            EXPECT_GE(n, std::min(corner, 300.0)) << op->text;
            EXPECT_LE(n, std::max(corner, 300.0)) << op->text;
            EXPECT_GE(op->pts[0].x, from.x - 1) << op->text;
            EXPECT_LE(op->pts[0].x + RecordedTextExtent(op->font, op->text).cx, to.x + 1) << op->text;
            ++numbers;
        }
        EXPECT_GE(numbers, 2);
    }
    Down(400, Mid(b));
    Up(400, Mid(b));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(Shapes(FeedbackKind::TimeScale, 0), 0);
}

TEST_F(DragTest, HoverFrameTimeCursorAndStatusFollowTheMouse) {
    Make();
    Move(20, Mid(a));
    EXPECT_EQ(host.status, "Edit State");
    EXPECT_EQ(Shapes(FeedbackKind::Frame, Rgb(127, 127, 127)), 1);
    EXPECT_EQ(Shapes(FeedbackKind::LabelBox, settings.SignalNameZoneColor), 0);  // the label box's pen is black
    int labels = 0;
    for (const FeedbackShape& s : ui->Feedback().Shapes()) labels += s.kind == FeedbackKind::LabelBox && s.text == "20";
    EXPECT_EQ(labels, 1) << "the time under the mouse in the time-scale band";
    Move(10, Mid(a));
    EXPECT_EQ(host.status, "Edit Edge");
    EXPECT_EQ(host.cursor, kCursorSizeWE);
    EXPECT_EQ(Shapes(FeedbackKind::Frame, Rgb(127, 127, 127)), 1) << "the old frame went with the move";
    ui->OnMouseLeave();
    EXPECT_TRUE(ui->Feedback().Empty());
    // A click selects: the mark replaces nothing else.
    Down(20, Mid(a));
    Up(20, Mid(a));
    EXPECT_EQ(view->Selection().GetSelection().size(), 1u);
    EXPECT_EQ(Shapes(FeedbackKind::Frame, Rgb(55, 255, 255)), 1);
}

TEST_F(DragTest, EscapeStepsBackOneStepInTwoClickTools) {
    Make();
    const std::pair<ToolMode, ToolMode> steps[] = {
        {ToolRelationStart, ToolRelationStart}, {ToolDrawingStart, ToolDrawingStart}, {ToolStateHigh, ToolPointer}};
    for (auto [tool, after] : steps) {
        ui->SetTool(tool);
        Down(10, Mid(a));
        Up(10, Mid(a));
        ui->OnKeyUp(ViewKey::Escape);
        EXPECT_EQ(ui->Mode(), after);
    }
}

TEST_F(DragTest, StripTexts) {
    Waveform* clk = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 10}, {kStateLow, 10}});
    clk->clockPeriod = 20 * kNs;
    clk->dutyCycle = 50;
    clk->clockOffset = 5 * kNs;
    Make();
    auto text = [&](double ns, const void* row) { return HoverInfoText(view->Transform(), HitAt(ns, Mid(row))); };
    EXPECT_EQ(text(-15, clk), "Period:20, Duty:50%, Offset:5");
    EXPECT_EQ(text(10, clk), "Period:20, Duty:50%, Offset:5");
    EXPECT_EQ(text(-15, a), "Initial State:L, Rising:0, Falling:0");
    EXPECT_EQ(text(20, a), "State:L, Start:10 ns, End:30 ns");
    EXPECT_EQ(text(10, a), "Time:10 ns, Earl Uncert:0 ns, Lat Uncert:0 ns");
    EXPECT_EQ(text(60, a), "Time:60 ns, Earl Uncert:0 ns, Lat Uncert:0 ns") << "the trailing edge's own time";
    // Shown on the screen and erased before the next one.
    const DevPoint p = At(20, Mid(a));
    ui->ShowHoverInfo(p.x, p.y);
    ui->ShowHoverInfo(p.x, p.y);
    int strips = 0;
    for (const FeedbackShape& s : ui->Feedback().Shapes()) strips += s.text == "State:L, Start:10 ns, End:30 ns";
    EXPECT_EQ(strips, 1);
}

// An edge between two whole units reads the same in the strip and in the time cursor's box, with
// the mouse on either side of it: both give the edge's own time, not a whole number near it; so
// do the state and the row's default uncertainty.
TEST_F(DragTest, StripAndTimeCursorReadAnEdgeBetweenUnitsAlike) {
    Waveform* u = AddSignal("u", {{kStateLow, 17.5}, {kStateHigh, 20}});
    u->risingMin = u->risingMax = 0.25 * kNs;
    Make();
    for (double ns : {17.4, 17.6}) {
        ui->OnMouseLeave();
        Move(ns, Mid(u));
        ASSERT_EQ(host.status, "Edit Edge") << ns;
        EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(ns, Mid(u))),
                  "Time:17.5 ns, Earl Uncert:0.25 ns, Lat Uncert:0.25 ns")
            << ns;
        EXPECT_EQ(CursorBox(), "17.5") << ns;
    }
    EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(30, Mid(u))), "State:H, Start:17.5 ns, End:37.5 ns");
    EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(-15, Mid(u))), "Initial State:L, Rising:0.5, Falling:0");
    // Off the edge the box keeps the time under the mouse.
    ui->OnMouseLeave();
    Move(27.4, Mid(u));
    EXPECT_EQ(CursorBox(), "27");
}

// Far along a row read in ps (1.2 ms, past the int range of picoseconds' thousand millions) the
// strip and the time cursor's box give the times the records hold, not a number they were cut to.
TEST_F(DragTest, StripAndTimeCursorReadFarTimesInPs) {
    Waveform* u = AddSignal("u", {{kStateLow, 1234567.891}, {kStateHigh, 100}});
    doc.m_diagramSettings.endOfDiagram = 2e6 * kNs;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs;
    Make(60000 / (80 * 1e6));  // a microsecond across the window
    int x = 0, y = 0;
    ASSERT_TRUE(view->Transform().ScrollToPosition(1234567000, -2, true, x, y));
    view->Transform().SetScrollPos(x, y);
    Paint();
    Move(1234567.891, Mid(u));
    ASSERT_EQ(host.status, "Edit Edge");
    EXPECT_EQ(CursorBox(), "1234567891");
    EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(1234567.891, Mid(u))),
              "Time:1234567891 ps, Earl Uncert:0 ps, Lat Uncert:0 ps");
    EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(1234600, Mid(u))),
              "State:H, Start:1234567891 ps, End:1234667891 ps");
    // Off the edge the box reads the mouse's own time, to within a pixel (17 ps here).
    ui->OnMouseLeave();
    Move(1234600, Mid(u));
    double shown = 0;
    ASSERT_TRUE(ParseDouble(CursorBox(), &shown)) << CursorBox();
    EXPECT_NEAR(shown, 1234600000, 20);
}

// An edge without uncertainty of its own takes its row's default, in the strip as in the band and
// in the hover frame around it; the trailing edge too.
TEST_F(DragTest, StripAndFrameGiveTheUncertaintyTheBandIsDrawnWith) {
    Waveform* u = AddSignal("u", {{kStateLow, 100}, {kStateHigh, 100}, {kStateLow, 100}});
    u->risingMin = 4 * kNs;
    u->risingMax = 6 * kNs;
    u->fallingMin = 3 * kNs;
    u->fallingMax = 5 * kNs;
    FindEdgeByIndex(u, 4)->minUncertainty = 1 * kNs;  // its own earliest, the row's latest
    Make();
    struct Case {
        double ns;
        int early, late;
    } cases[] = {{100, 4, 6}, {200, 1, 5}, {300, 4, 6}};
    for (const Case& c : cases) {
        char want[96];
        std::snprintf(want, sizeof want, "Time:%d ns, Earl Uncert:%d ns, Lat Uncert:%d ns", static_cast<int>(c.ns),
                      c.early, c.late);
        EXPECT_EQ(HoverInfoText(view->Transform(), HitAt(c.ns, Mid(u))), want);
        ui->OnMouseLeave();
        Move(c.ns, Mid(u));
        int frames = 0;
        for (const FeedbackShape& s : ui->Feedback().Shapes()) {
            if (s.kind != FeedbackKind::Frame || s.colour != Rgb(127, 127, 127)) continue;
            ++frames;
            EXPECT_EQ(s.b.x - s.a.x, (c.early + c.late) * 80) << c.ns << " ns: the frame spans the band";
        }
        EXPECT_EQ(frames, 1) << c.ns;
    }
}

TEST_F(DragTest, ReachWalksTheSelectedRow) {
    Make();
    Down(20, Mid(a));
    Up(20, Mid(a));
    CommandState can;
    ASSERT_TRUE(ui->OnUpdateCommand(view_cmd::kReachNext, can));
    ASSERT_TRUE(can.enabled);
    EXPECT_TRUE(ui->OnCommand(view_cmd::kReachNext));
    EXPECT_EQ(view->Selection().GetSelection()[0].index, 4);
    EXPECT_TRUE(ui->OnCommand(view_cmd::kReachFirst));
    EXPECT_EQ(view->Selection().GetSelection()[0].index, 0);
    ui->OnCommand(view_cmd::kReachPrevious);
    EXPECT_EQ(view->Selection().GetSelection()[0].index, 0) << "nothing before the first state";
    // From the row's first transition, Next reaches the transition that ends record 0.
    view->Selection().SelectEdge(a, -2);
    ui->OnKeyUp(ViewKey::Right);
    EXPECT_EQ(view->Selection().GetSelection()[0].index, 0);
}

TEST_F(DragTest, DoubleClickOpensWhatLiesUnderTheMouse) {
    Make();
    struct Case {
        double ns;
        PropertyTarget::Kind kind;
        int index;
    } cases[] = {{20, PropertyTarget::State, 2}, {10, PropertyTarget::Edge, 2}, {0, PropertyTarget::Edge, 0},
                 {-15, PropertyTarget::Waveform, 0}};
    for (const Case& c : cases) {
        host.opened.clear();
        Move(c.ns, Mid(a));
        const DevPoint p = At(c.ns, Mid(a));
        ui->OnLButtonDblClk(p.x, p.y, {});
        ASSERT_EQ(host.opened.size(), 1u) << c.ns;
        EXPECT_EQ(host.opened[0].kind, c.kind);
        EXPECT_EQ(host.opened[0].object, a);
        if (c.kind != PropertyTarget::Waveform) {
            EXPECT_EQ(host.opened[0].index, c.index);
        }
    }
    a->locked = 1;
    host.opened.clear();
    Move(20, Mid(a));
    const DevPoint p = At(20, Mid(a));
    ui->OnLButtonDblClk(p.x, p.y, {});
    EXPECT_TRUE(host.opened.empty()) << "a locked row's state opens nothing";
}

}  // namespace

namespace {

TEST_F(DragTest, NameColumnCursorsSelectionAndRowDrop) {
    Waveform* c = AddSignal("c", {{kStateHigh, 10}});
    Make();
    // x = 80 t + 4200: the border at 4000 is t = -2.5 ns; 100 units left of it is -3.75 ns.
    Move(-3.7, Mid(a));
    EXPECT_EQ(host.cursor, kCursorSizeWE) << "within 100 units of the border";
    Move(-3.77, Mid(a));
    EXPECT_EQ(host.cursor, kCursorSignalName) << "101 units left of it";
    EXPECT_EQ(host.status, "Edit Signal");

    // Shift-click below the topmost selected name selects the rows between.
    Down(-15, Mid(a));
    Up(-15, Mid(a));
    Down(-15, Mid(c), {false, false, true});
    Up(-15, Mid(c), {false, false, true});
    std::vector<void*> selected = view->Selection().SelectedWaveforms();
    std::sort(selected.begin(), selected.end());
    std::vector<void*> rows{a, b, c};
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(selected, rows);
    // A press on a selected name renames it in place: the selection goes.
    Down(-15, Mid(a));
    Up(-15, Mid(a));
    EXPECT_TRUE(view->Selection().SelectedWaveforms().empty());

    // A row pressed and dragged below c moves there as one recorded action.
    Down(-15, Mid(a));
    Move(-15, Mid(c), {true});
    EXPECT_EQ(host.cursor, kCursorSizeNS);
    Up(-15, Mid(c));
    EXPECT_EQ(static_cast<void*>(SLast(doc.m_waveforms)->item), a);
    EXPECT_EQ(UndoText().rfind("Move", 0), 0u) << UndoText();
}

TEST_F(DragTest, TheEndOfTheDiagramDraggedInTheTimeScale) {
    Make();
    // The time-scale band: 1 to 750 units below the top of the window.
    const double end = doc.m_diagramSettings.endOfDiagram / kNs;
    Down(end, 300);
    EXPECT_EQ(ui->Mode(), ToolDragDiagramEnd);
    Move(end - 100, 300, {true});
    Up(end - 100, 300);
    EXPECT_EQ(UndoText(), "Fix end Diagram");
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, (end - 100) * kNs);
}

// The reference cursor set by a command outside the view (Measure from Ref sets the view's
// time) is dragged like the end marker: at any height of the band, within 100 units, any tool.
TEST_F(DragTest, TheReferenceCursorSetByACommandIsDraggedInTheTimeScale) {
    Make();
    struct Case {
        double depth, offsetNs;
        ToolMode tool;
    } cases[] = {{20, 0, ToolPointer}, {300, 1, ToolPointer}, {700, -1, ToolPointer}, {300, 0, ToolInsertAnnotation}};
    const double end = doc.m_diagramSettings.endOfDiagram;
    for (const Case& c : cases) {
        view->m_refCursorTime = 40 * kNs;
        ui->SetTool(c.tool);
        Down(40 + c.offsetNs, c.depth);
        EXPECT_EQ(ui->Mode(), ToolDragReferenceCursor) << c.depth << " " << c.offsetNs;
        Move(60, c.depth, {true});
        Up(60, c.depth);
        EXPECT_DOUBLE_EQ(view->m_refCursorTime, 60 * kNs) << c.depth << " " << c.offsetNs;
        EXPECT_DOUBLE_EQ(ui->ReferenceTime(), 60 * kNs);
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, end) << "the end marker stays";
    }
}

// Scrolled, the diagram runs on under the fixed name column: a point there is the row's name for
// the hover, the double click, the right click and the press, whatever state lies beneath it.
TEST_F(DragTest, OverTheNameColumnOfAScrolledViewNamesWin) {
    Make();
    view->Transform().SetScrollPos(3000, 0);
    const int y = At(0, Mid(a)).y;
    const int x = 2000;  // 2000 units from the window's left edge: in the 4000-unit name column
    ASSERT_GT(view->Transform().LogicalToDiagram({x + 3000.0, 0}).t, 0) << "a state of a lies under the names";
    ui->OnMouseMove(x, y, {});
    EXPECT_EQ(ui->Hover().kind, kHoverName);
    EXPECT_EQ(ui->Hover().row, a);
    EXPECT_EQ(host.status, "Edit Signal");
    ui->OnLButtonDblClk(x, y, {});
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].kind, PropertyTarget::Waveform);
    ui->OnLButtonDown(x, y, {true});
    ui->OnLButtonUp(x, y, {});
    EXPECT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
    EXPECT_TRUE(view->Selection().GetSelection().empty());
    host.menus.clear();
    ui->OnRButtonUp(x, y);
    ASSERT_EQ(host.menus.size(), 1u);
    const auto& menu = host.menus.back();
    EXPECT_TRUE(std::any_of(menu.begin(), menu.end(), [](const MenuItem& m) { return m.text.find("Move") != std::string::npos; }))
        << "the row's menu (with Move), not a state's";
    // The column's border is where the window shows it, and right of it the diagram is hit.
    ui->OnMouseMove(3950, y, {});
    EXPECT_EQ(host.cursor, kCursorSizeWE);
    ui->OnMouseMove(4500, y, {});
    EXPECT_EQ(ui->Hover().kind, kHoverState);
}

// A click on a mark, a label or an object, or a drag that ends where it began, leaves the diagram
// as it was: nothing is recorded and the diagram does not show as modified. The press lies anywhere
// within reach of a mark, not exactly on it.
TEST_F(DragTest, ClicksAndDragsBackLeaveTheDiagramAsItWas) {
    doc.m_diagramSettings.nameColumnWidth = 5000;
    doc.m_timeBreaks = ListCreate();
    TimeBreak* k = NewTimeBreak();
    k->time = 100 * kNs;
    ListAppend(doc.m_timeBreaks, k);
    AddSampleEvent(0);
    auto* sample = static_cast<SampleEvent*>(SFirst(doc.m_sampleEvents)->item);
    sample->labelType = delay->labelType = kLabelName;
    Make();
    const double end = doc.m_diagramSettings.endOfDiagram / kNs;
    const std::vector<double> aWas = Durations(a), bWas = Durations(b);
    const LabelExtent sampleLabel = view->Caches().Labels().Of(sample), delayLabel = view->Caches().Labels().Of(delay);
    ASSERT_GT(sampleLabel.width, 0.0);
    ASSERT_GT(delayLabel.width, 0.0);
    ArrowGeometry arrow;
    ASSERT_TRUE(ViewPaintedGeometry(view->Caches()).PaintedArrow(delay, &arrow));
    auto pressAt = [&](double ns, double depth) {
        Down(ns, depth);
        return At(ns, depth);
    };
    auto middle = [](const LabelExtent& e) { return DiagPoint{(e.t + e.width / 2) / kNs, e.depth - e.extentHeight / 2}; };
    const int rowY = At(0, Mid(a)).y;
    const struct {
        const char* name;
        ToolMode pressed;  // the drag the press starts
        std::function<DevPoint()> press;  // presses (and moves): the client point the mouse ends at
    } cases[] = {
        {"on a time break", ToolDragTimeBreak, [&] { return pressAt(100, Mid(a)); }},
        {"beside a time break", ToolDragTimeBreak, [&] { return pressAt(101, Mid(a)); }},
        {"on the diagram's end", ToolDragDiagramEnd, [&] { return pressAt(end, 300); }},
        {"beside the diagram's end", ToolDragDiagramEnd, [&] { return pressAt(end + 1, 300); }},
        {"beside the name column's border", ToolResizeNameColumn, [&] {
             ui->OnMouseMove(4960, rowY, {});
             ui->OnLButtonDown(4960, rowY, {true});
             return DevPoint{4960, rowY};
         }},
        {"a sample event's label", ToolDragSampleEvent, [&] { return pressAt(middle(sampleLabel).t, middle(sampleLabel).depth); }},
        {"a relationship's label away and back", ToolDragRelationship, [&] {
             const DiagPoint p = middle(delayLabel);
             Down(p.t, p.depth);
             Move(p.t + 20, p.depth + 300, {true});
             Move(p.t, p.depth, {true});
             return At(p.t, p.depth);
         }},
        {"a relationship away and back", ToolDragRelationship, [&] {
             const double t = (arrow.leftTime + arrow.span / 2) / kNs;
             Down(t, arrow.laneDepth);
             Move(t, arrow.laneDepth + 400, {true});
             Move(t, arrow.laneDepth, {true});
             return At(t, arrow.laneDepth);
         }},
        {"an edge away and back", ToolDragEdge, [&] {
             Down(10, Mid(a));
             Move(15, Mid(a), {true});
             Move(10, Mid(a), {true});
             return At(10, Mid(a));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DevPoint p = c.press();
        EXPECT_EQ(ui->Mode(), c.pressed);
        ui->OnLButtonUp(p.x, p.y, {});
        EXPECT_EQ(ui->Mode(), ToolPointer);
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_DOUBLE_EQ(k->time, 100 * kNs);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, end * kNs);
    EXPECT_EQ(doc.m_diagramSettings.nameColumnWidth, 5000);
    EXPECT_EQ(Durations(a), aWas);
    EXPECT_EQ(Durations(b), bWas);

    // With the click recording nothing, the double click it begins opens the break's dialog.
    Down(100, Mid(a));
    Up(100, Mid(a));
    DoubleClick(100, Mid(a));
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].kind, PropertyTarget::TimeBreak);
    EXPECT_DOUBLE_EQ(host.opened[0].time, 100 * kNs);
}

// A double click on a selected row's name or annotation opens its properties: the first click of
// it opens no in-place editor. A second single click opens the editor once the double-click time
// has passed.
TEST_F(DragTest, ADoubleClickOnASelectedNameOrNoteOpensItsPropertiesAndASecondClickEditsIt) {
    doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&note->text, "note");
    ListAppend(doc.m_annotations, note);
    Make();
    note->x = 100 * kNs, note->y = Mid(b), note->boxWidth = 20 * kNs, note->boxHeight = 400;
    Down(105, Mid(b) + 100);
    Up(105, Mid(b) + 100);
    Down(105, Mid(b) + 100);
    Up(105, Mid(b) + 100);
    DoubleClick(105, Mid(b) + 100);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].kind, PropertyTarget::Annotation);
    EXPECT_FALSE(RunOut(kEditorTimer));
    EXPECT_EQ(host.textEditor, "(hidden)");
    host.opened.clear();

    Down(-15, Mid(a));
    Up(-15, Mid(a));
    ASSERT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
    Down(-15, Mid(a));
    Up(-15, Mid(a));
    DoubleClick(-15, Mid(a));
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].kind, PropertyTarget::Waveform);
    EXPECT_EQ(host.opened[0].object, a);
    EXPECT_FALSE(RunOut(kEditorTimer)) << "the rename was called off";
    EXPECT_EQ(host.nameEditor, "(hidden)");

    host.opened.clear();
    Down(-15, Mid(a));
    Up(-15, Mid(a));
    Down(-15, Mid(a));
    Up(-15, Mid(a));
    EXPECT_EQ(host.nameEditor, "(hidden)") << "not before the double-click time";
    ASSERT_TRUE(RunOut(kEditorTimer));
    EXPECT_EQ(host.nameEditor, "a");
    EXPECT_TRUE(host.opened.empty());
    ui->CommitNameEdit("a");

    // The same for the annotation: selected, then clicked again.
    Down(105, Mid(b) + 100);
    Up(105, Mid(b) + 100);
    Down(105, Mid(b) + 100);
    Up(105, Mid(b) + 100);
    EXPECT_EQ(host.textEditor, "(hidden)");
    ASSERT_TRUE(RunOut(kEditorTimer));
    EXPECT_EQ(host.textEditor, "note");
}

// A key pressed while a rename waits for the double-click time is not lost: it opens the editor at
// once and goes into it, as it would have with the editor open; Escape calls the rename off.
TEST_F(DragTest, KeysPressedWhileTheRenameWaitsGoIntoTheEditor) {
    Make();
    const auto secondClickOnName = [&] {
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        ASSERT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        ASSERT_TRUE(host.timers.count(kEditorTimer)) << "the rename waits";
    };
    ASSERT_NO_FATAL_FAILURE(secondClickOnName());
    ui->OnKeyDown(ViewKey::Other);
    EXPECT_TRUE(ui->OnTyped("x"));
    EXPECT_FALSE(host.timers.count(kEditorTimer)) << "opened at once, not again when the time is up";
    EXPECT_TRUE(ui->OnTyped("y")) << "the next key still reaches the view";
    EXPECT_EQ(host.nameEditor, "xy") << "over the old name, which the editor opens selected";
    ui->CommitEditor(InPlaceEditor::Name);
    EXPECT_STREQ(a->name, "xy");
    EXPECT_FALSE(ui->OnTyped("z")) << "with no rename waiting or open the view takes no text";
    doc.History().Undo();
    ASSERT_STREQ(a->name, "a");

    // Delete clears the selected name; its release is the editor's, not the diagram's.
    const int rows = ListCount(doc.m_waveforms);
    ASSERT_NO_FATAL_FAILURE(secondClickOnName());
    ui->OnKeyDown(ViewKey::Delete);
    EXPECT_EQ(host.nameEditor, "");
    ui->OnKeyUp(ViewKey::Delete);
    EXPECT_TRUE(ui->OnTyped("q"));
    ui->CommitEditor(InPlaceEditor::Name);
    EXPECT_STREQ(a->name, "q");
    EXPECT_EQ(ListCount(doc.m_waveforms), rows);
    doc.History().Undo();

    for (ViewKey key : {ViewKey::Left, ViewKey::Right, ViewKey::Home, ViewKey::End}) {
        SCOPED_TRACE(static_cast<int>(key));
        ASSERT_NO_FATAL_FAILURE(secondClickOnName());
        host.keysInEditor.clear();
        ui->OnKeyDown(key);
        EXPECT_EQ(host.nameEditor, "a");
        EXPECT_EQ(host.keysInEditor, std::vector<ViewKey>{key});
        EXPECT_FALSE(host.timers.count(kEditorTimer));
        ui->CommitEditor(InPlaceEditor::Name);
    }

    ASSERT_NO_FATAL_FAILURE(secondClickOnName());
    ui->OnKeyDown(ViewKey::Escape);
    ui->OnKeyUp(ViewKey::Escape);
    EXPECT_FALSE(RunOut(kEditorTimer)) << "called off";
    EXPECT_EQ(host.nameEditor, "(hidden)");
}

// Every end of a tool step lets the selected names go, a committed rename too: the next single
// click on the name selects it again and opens no rename.
TEST_F(DragTest, TheEndOfAToolStepLetsTheSelectedNamesGo) {
    Make();
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"Escape",
         [&] {
             ui->OnKeyDown(ViewKey::Escape);
             ui->OnKeyUp(ViewKey::Escape);
         }},
        {"Pointer", [&] { ui->OnCommand(view_cmd::kPointer); }},
        {"the context menu",
         [&] {
             // A command chosen, so that the next press is a click, not the menu's end.
             host.choose = [](const std::vector<MenuItem>&) { return context_cmd::kSelectValue; };
             const DevPoint p = At(100, Mid(b));
             ui->OnRButtonUp(p.x, p.y);
             host.choose = nullptr;
         }},
        {"a rename committed with Enter",
         [&] {
             Down(-15, Mid(a));
             Up(-15, Mid(a));
             ASSERT_TRUE(RunOut(kEditorTimer));
             host.nameEditor = "a2";
             ui->OnEditorKeyUp(InPlaceEditor::Name, ViewKey::Enter);
             ASSERT_STREQ(a->name, "a2");
         }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        ASSERT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
        const int repaints = host.fullRepaints;
        end();
        EXPECT_TRUE(view->Selection().SelectedWaveforms().empty());
        EXPECT_GT(host.fullRepaints, repaints) << "the names are drawn again";

        Down(-15, Mid(a));
        Up(-15, Mid(a));
        EXPECT_EQ(view->Selection().SelectedWaveforms(), std::vector<void*>{a});
        EXPECT_FALSE(RunOut(kEditorTimer)) << "no rename waits";
        EXPECT_EQ(host.nameEditor, "(hidden)");
        ui->OnKeyUp(ViewKey::Escape);
    }
}

// A time break dropped onto another break stays where it was, and nothing is recorded.
TEST_F(DragTest, ATimeBreakIsNotDroppedOntoAnotherBreak) {
    doc.m_timeBreaks = ListCreate();
    for (double t : {100.0, 150.0}) {
        TimeBreak* k = NewTimeBreak();
        k->time = t * kNs;
        ListAppend(doc.m_timeBreaks, k);
    }
    Make();
    Down(100, Mid(a));
    ASSERT_EQ(ui->Mode(), ToolDragTimeBreak);
    Move(150, Mid(a), {true});
    Up(150, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_NE(doc.FindTimeBreakAt(100 * kNs), nullptr);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 2);
}

// What the pointer last hovered names no press of a tool chosen after it: a press of State High
// on a state sets the state, and does not drag the time break hovered before the tool was chosen.
TEST_F(DragTest, AToolChosenAfterAHoverDoesNotDragWhatWasHovered) {
    doc.m_timeBreaks = ListCreate();
    TimeBreak* k = NewTimeBreak();
    k->time = 100 * kNs;
    ListAppend(doc.m_timeBreaks, k);
    Make();
    Move(100, Mid(a));
    ASSERT_EQ(ui->Hover().kind, kHoverTimeBreak);
    ui->SetTool(ToolStateHigh);
    Down(45, Mid(a));
    EXPECT_NE(ui->Mode(), ToolDragTimeBreak);
    Up(45, Mid(a));
    EXPECT_NE(UndoText(), "Edit Break");
    EXPECT_NE(doc.FindTimeBreakAt(100 * kNs), nullptr);
}

// A sample event's body dragged elsewhere takes the release time as its sample time and the row
// and lane under the release as its place, as one recorded edit of the event.
TEST_F(DragTest, ASampleEventDraggedByItsBodyIsPlacedAtTheRelease) {
    AddSampleEvent(0);
    Make();
    auto event = [&] { return static_cast<SampleEvent*>(SFirst(doc.m_sampleEvents)->item); };
    const double lane = view->Caches().Places().Of(event()).depth;
    Down(100, lane);
    ASSERT_EQ(ui->Mode(), ToolDragSampleEvent);
    // Dropped on a's band, the arrow takes the first lane under a, which belongs to b.
    Move(200, Mid(a), {true});
    Up(200, Mid(a));
    EXPECT_EQ(ui->Mode(), ToolPointer);
    EXPECT_EQ(UndoText(), "Edit Sample Event");
    EXPECT_DOUBLE_EQ(event()->time, 200 * kNs);
    EXPECT_STREQ(event()->hostRow, "b");
    EXPECT_EQ(event()->fixedLane, 0);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(event()->time, 100 * kNs);

    // Not before the edge it starts from.
    Paint();
    Down(100, lane);
    ASSERT_EQ(ui->Mode(), ToolDragSampleEvent);
    Move(2, lane, {true});
    Up(2, lane);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_DOUBLE_EQ(event()->time, 100 * kNs);
}

// A bit row only shows its bus's bits: a sample event or an arrow dropped where its lane would be
// a bit row's stays where it was, and the status says why.
TEST_F(DragTest, NothingIsDroppedOnTheLanesOfABitRow) {
    AddSampleEvent(0);
    AppendExpandedBus(doc, "D[1:0]", 1, {{kStateValid, 120}, {kStateValid, 200}, {kStateInvalid, 300}}, 1);
    Make();
    auto* sample = static_cast<SampleEvent*>(SFirst(doc.m_sampleEvents)->item);
    ArrowGeometry arrow;
    ASSERT_TRUE(ViewPaintedGeometry(view->Caches()).PaintedArrow(delay, &arrow));
    const double arrowAt = (arrow.leftTime + arrow.span / 2) / kNs;
    const struct {
        const char* name;
        double t, depth;
        ToolMode drag;
    } drops[] = {
        {"the sample event", 100, view->Caches().Places().Of(sample).depth, ToolDragSampleEvent},
        {"the delay", arrowAt, arrow.laneDepth, ToolDragRelationship},
    };
    // Dropped on b's band, the lane is the first under b, which belongs to the bit row D_0.
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.name);
        Paint();
        Down(drop.t, drop.depth);
        Move(drop.t + 50, Mid(b), {true});
        EXPECT_EQ(ui->Mode(), drop.drag);
        Up(drop.t + 50, Mid(b));
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_NE(ui->StatusText().find("D_0"), std::string::npos) << ui->StatusText();
    }
    EXPECT_STREQ(sample->hostRow, "");
    EXPECT_STREQ(delay->hostRow, "b");
}

// The stem and the sampling window below a sample event's marker grab it too; while dragged a
// frame shows where it goes, and it keeps its lane when moved along it.
TEST_F(DragTest, ASampleEventIsGrabbedByItsStemAndWindowWithAFrameFollowing) {
    AddSampleEvent(5);
    Make();
    auto event = [&] { return static_cast<SampleEvent*>(SFirst(doc.m_sampleEvents)->item); };
    const double lane = view->Caches().Places().Of(event()).depth;
    ASSERT_GT(std::fabs(lane - Mid(b)), settings.Height / 2.0) << "b's band lies off the marker";
    for (double ns : {100.0, 104.0, 96.0}) EXPECT_EQ(HitAt(ns, Mid(b)).kind, kHoverSampleEvent) << ns;
    EXPECT_NE(HitAt(110, Mid(b)).kind, kHoverSampleEvent) << "beside the window";
    Down(104, Mid(b));
    ASSERT_EQ(ui->Mode(), ToolDragSampleEvent);
    Move(150, Mid(b), {true});
    EXPECT_EQ(Shapes(FeedbackKind::Frame, Rgb(127, 127, 127)), 1) << "the dragged marker's frame";
    Up(150, Mid(b));
    EXPECT_EQ(UndoText(), "Edit Sample Event");
    EXPECT_DOUBLE_EQ(event()->time, 150 * kNs);
    view->Caches().DropLayout();
    Paint();
    EXPECT_DOUBLE_EQ(view->Caches().Places().Of(event()).depth, lane) << "its lane kept";
}

// A hovered object that an edit removed is forgotten: a press at the same point finds nothing
// to drag.
TEST_F(DragTest, AStaleHoverItemIsNotDragged) {
    doc.m_drawings = ListCreate();
    Drawing* d = NewDrawing();
    CopyName(d->name, "@&-Draw1");
    d->x1 = 100 * kNs, d->x2 = 140 * kNs, d->y1 = d->y2 = 0;
    ListAppend(doc.m_drawings, d);
    Make();
    d->y1 = d->y2 = Mid(a);
    Move(120, Mid(a));
    ASSERT_EQ(ui->Hover().kind, kHoverDrawing);
    const DevPoint p = At(120, Mid(a));
    doc.Edits().DeleteDrawing(d);  // no window here tells the core; the press finds out itself
    ui->OnLButtonDown(p.x, p.y, {true});
    EXPECT_EQ(ui->Mode(), ToolPointer);
    ui->OnLButtonUp(p.x, p.y, {});
    EXPECT_NE(UndoText(), "Move Draw");
}

// The A key switches the focus trace on for the rest of the run: hover, enter, leave and focus.
TEST_F(DragTest, TheAKeyTurnsTheFocusTraceOn) {
    Make();
    Move(20, Mid(a));
    ScopedTraceCapture trace;
    if (!FocusTraceOn()) {
        Move(25, Mid(a));
        EXPECT_TRUE(trace.Lines().empty()) << "off until the key";
    }
    ui->OnKeyUp(ViewKey::A);
    ui->OnMouseLeave();
    Move(20, Mid(a));
    ui->OnSetFocus();
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"Mouse Off 3 (level=0)\n", "MouseLeave\n", "MouseEnter\n",
                                                       "Mouse On 4 (level=-1)\n", "Mouse Off 5 (level=0)\n",
                                                       "Mouse On 6 (level=-1)\n", "SET FOCUS\n"}));
    ui->OnKeyUp(ViewKey::Escape);
    EXPECT_TRUE(FocusTraceOn()) << "never switched off";
}

// The page header's and footer's properties are those of the Print Headers & Footers dialog.
TEST_F(DragTest, HeadersAndFootersOpenTheirDialog) {
    Make();
    ScriptedDialogHost dialogs;
    dialogs.Then([](Dialog& d) {
        d.Type(header_footer_dlg::kEdits[0], "Top");
        d.Press(kIdOk);
    });
    OpenProperties(doc, PropertyTarget{PropertyTarget::HeadersFooters, nullptr, 0, 0.0});
    EXPECT_EQ(doc.m_diagramSettings.headerFooterText[0], "Top");
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace

namespace {

TEST_F(DragTest, ViewCommandsAndTheirMenuStates) {
    Make();
    ui->SetSettings(&settings);
    CommandState state;
    ASSERT_TRUE(ui->OnUpdateCommand(view_cmd::kReachNext, state));
    EXPECT_FALSE(state.enabled) << "no single edge or state selected";
    Down(20, Mid(a));
    Up(20, Mid(a));
    ui->OnUpdateCommand(view_cmd::kReachNext, state);
    EXPECT_TRUE(state.enabled);
    EXPECT_TRUE(ui->OnCommand(view_cmd::kReachLast));
    EXPECT_EQ(view->Selection().GetSelection()[0].index, 4);

    settings.ShowCursor = 1;
    view->m_showTimeCursor = true;
    ui->OnCommand(view_cmd::kShowTimeCursor);
    EXPECT_EQ(settings.ShowCursor, 0);
    ui->OnUpdateCommand(view_cmd::kShowTimeCursor, state);
    EXPECT_FALSE(state.checked);
    Move(30, Mid(a));
    for (const FeedbackShape& s : ui->Feedback().Shapes()) EXPECT_NE(s.kind, FeedbackKind::LabelBox) << "no time label";

    const int autopan = settings.Autopan;
    ui->OnCommand(view_cmd::kAutoPan);
    EXPECT_EQ(settings.Autopan, !autopan);
    EXPECT_FALSE(ui->OnCommand(12345));
}

// The tip of a state shows its label as the window drew it, cut short where it did not fit; the
// record keeps the document's text.
TEST_F(DragTest, TheTipOfAStateShowsItsLabelAsTheWindowDrewIt) {
    Waveform* bus = AddRow("bus", kKindBus, kStateInvalid, {{kStateValid, 100}, {kStateValid, 10}, {kStateInvalid, 390}});
    bus->labelType = kLabelValue;
    bus->bitCount = 32;
    Edge* wide = static_cast<Edge*>(SFirst(bus->edges)->item);
    Edge* narrow = static_cast<Edge*>(SFirst(bus->edges)->next->item);
    doc.Labels().SetEdgeValueExpression(bus, wide, "5");
    doc.Labels().SetEdgeValueExpression(bus, narrow, "1234567890");
    Make();
    auto tipShown = [&](const std::string& text) {
        for (const FeedbackShape& s : ui->Feedback().Shapes())
            if (s.text == text) return true;
        return false;
    };
    for (const Edge* e : {wide, narrow}) {
        const FittedLabel* fitted = view->Caches().Fitted().Find(e);
        ASSERT_NE(fitted, nullptr);
        EXPECT_EQ(fitted->truncated, e == narrow);
        EXPECT_FALSE(fitted->text.empty());
        Move(e == wide ? 50 : 105, Mid(bus));
        ui->OnTimer(kHoverTipTimer);
        EXPECT_TRUE(tipShown(fitted->text)) << fitted->text;
    }
    EXPECT_STREQ(narrow->ShownLabel(), "1234567890") << "the paint leaves the record's label alone";
}

TEST_F(DragTest, TheTipNamesADerivedClocksSource) {
    Waveform* derived = AddRow("half", kKindClock, kStateLow, {{kStateHigh, 20}, {kStateLow, 20}});
    CopyName(derived->sourceClock, "base");
    Make();
    Move(-15, Mid(derived));
    EXPECT_EQ(host.timer, 500);
    ui->OnTimer(kHoverTipTimer);
    int tips = 0;
    for (const FeedbackShape& s : ui->Feedback().Shapes()) tips += s.text == "Derived from 'base'";
    EXPECT_EQ(tips, 1);
    Move(-15, Mid(a));  // a move takes the tip away; a signal's name has none
    ui->OnTimer(kHoverTipTimer);
    for (const FeedbackShape& s : ui->Feedback().Shapes()) EXPECT_EQ(s.text.find("Derived"), std::string::npos);

    // Leaving the view (for another tab, say) takes the tip away and stops the wait for one.
    auto tipShown = [&] {
        for (const FeedbackShape& s : ui->Feedback().Shapes())
            if (s.text == "Derived from 'base'") return true;
        return false;
    };
    Move(-15, Mid(derived));
    ui->OnTimer(kHoverTipTimer);
    ASSERT_TRUE(tipShown());
    ui->OnMouseLeave();
    EXPECT_FALSE(tipShown());
    Move(-15, Mid(derived));
    ASSERT_EQ(host.timer, 500);
    ui->OnMouseLeave();
    EXPECT_EQ(host.timer, 0) << "no tip comes up in a view the mouse left";

    // A tip does not stay: it goes after a while where the mouse rests, and at a move while the
    // keyboard is in another window (the view follows no mouse then).
    Move(-15, Mid(derived));
    ui->OnTimer(kHoverTipTimer);
    ASSERT_TRUE(tipShown());
    ASSERT_TRUE(RunOut(kHoverTipEndTimer)) << "the tip's time runs";
    EXPECT_FALSE(tipShown());
    Move(-15, Mid(derived) + 10);
    ui->OnTimer(kHoverTipTimer);
    ASSERT_TRUE(tipShown());
    host.focused = false;
    Move(-15, Mid(a));
    EXPECT_FALSE(tipShown());
    EXPECT_EQ(host.timer, 0);
}

}  // namespace

namespace {

TEST_F(DragTest, ClicksSelectWithCtrlAndShiftAndCycleAStatesLevel) {
    Make();
    Down(20, Mid(a));
    Up(20, Mid(a));
    Down(30, Mid(a), {false, true, false});
    Up(30, Mid(a), {false, true, false});
    ASSERT_EQ(view->Selection().GetSelection().size(), 2u) << "Ctrl adds the edge to the state";
    EXPECT_EQ(view->Selection().GetSelection()[1].kind, kHoverEdge);
    Down(30, Mid(a), {false, true, false});
    Up(30, Mid(a), {false, true, false});
    EXPECT_EQ(view->Selection().GetSelection().size(), 2u) << "an item already there is not added again";
    // Ctrl on the only selected state cycles its level instead.
    Down(45, Mid(a));
    Up(45, Mid(a));
    Down(45, Mid(a), {false, true, false});
    Up(45, Mid(a), {false, true, false});
    EXPECT_EQ(UndoText(), "Modif State level");
}

TEST_F(DragTest, TheTimeScalePansDuringAToolAndGivesTheToolBack) {
    Make();
    ui->SetTool(ToolStateHigh);
    view->Transform().SetScrollPos(800, 0);
    Down(40, 300);
    EXPECT_EQ(ui->Mode(), ToolPanTimeScale);
    Move(30, 300, {true});
    ASSERT_FALSE(host.scrolls.empty());
    Up(30, 300);
    EXPECT_EQ(ui->Mode(), ToolStateHigh);
}

}  // namespace

namespace {

// A row hovered and then taken away by an edit is not pressed on: a press at the same point,
// with no move between, finds by the hover item's reference that the row is gone.
TEST_F(DragTest, AHoveredRowThatWentAwayIsNotDragged) {
    Make();
    Move(30, Mid(b));
    ASSERT_EQ(ui->Hover().kind, kHoverEdge);
    ASSERT_EQ(ui->Hover().row, b);
    const DevPoint p = At(30, Mid(b));
    doc.Edits().DeleteWaveform("b");
    view->Caches().DropLayout();  // the layout goes with the document's change, as the window asks
    ui->OnLButtonDown(p.x, p.y, {true});
    EXPECT_NE(ui->Mode(), ToolEdgePressed);
    EXPECT_NE(ui->Hover().row, static_cast<void*>(b));
    ui->OnLButtonUp(p.x, p.y, {});
}

}  // namespace
