// Zoom commands and the conversion of lengths to the unit shown in dialogs.
#include <gtest/gtest.h>

#include "document/diagram_zoom.h"
#include "document/doc_commands.h"
#include "document/drivers/command_dialogs.h"
#include "document/scripted_app_services.h"
#include "document/scripted_dialog_runner.h"
#include "document/system_units.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "fake_diagram_view.h"

// A shrink halves the zoom but never goes below 0.001, so both 0.002 and 0.001 end at 0.001. A
// grow from 128 leaves the zoom unchanged, yet one from 100 still doubles to 200: the limit is
// checked against the zoom before the step. Every case, even one that changes nothing, sends the
// view one OnUpdate.
TEST(TimingDocZoom, GrowAndShrinkStopAtTheirLimits) {
    ScriptedAppServices app;
    struct Case { double zoom; bool grow; double expected; };
    const Case cases[] = {
        {0.001, false, 0.001}, {0.002, false, 0.001}, {1.0, false, 0.5},
        {128.0, true, 128.0},  {100.0, true, 200.0},  {1.0, true, 2.0},
    };
    for (const Case& c : cases) {
        CTimingDoc doc;
        FakeDiagramView view;
        doc.AddView(&view);
        doc.m_diagramSettings.zoom = c.zoom;
        doc.OnCommand(c.grow ? doc_cmd::kViewGrow : doc_cmd::kViewShrink);
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, c.expected) << c.zoom << (c.grow ? " grow" : " shrink");
        EXPECT_EQ(view.calls, std::vector<std::string>{"OnUpdate"});
    }
}

// The 200 width of the first view sets the zoom, not the second view's 300. Only that first view
// is asked to refresh its layout. Both views then get new scroll sizes, are scrolled to time 0 and
// are repainted.
TEST(TimingDocZoom, FullViewFitsTheFirstViewAndScrollsEveryViewToTheStart) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 0.0;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    FakeDiagramView first(200), second(300);
    doc.AddView(&first);
    doc.AddView(&second);
    doc.OnCommand(doc_cmd::kViewFullView);
    // len = 40000000 / 1000000 = 40 units; zoom = width / (40 x 0.8)
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 200.0 / 32);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"RefreshLayout", "UpdateScrollSizes", "Scroll 0 -2", "Invalidate"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"UpdateScrollSizes", "Scroll 0 -2", "Invalidate"}));
}

// With no view, the fit divides the default diagram width by the same 32 units. GetFullViewZoom
// takes the width as its argument, so 64 / 32 gives 2.
TEST(TimingDocZoom, FullViewWithoutAnyViewUsesTheDefaultWidth) {
    ScriptedAppServices app;
    CTimingDoc doc;
    doc.m_diagramSettings.endOfDiagram = 0.0;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.Zoom().OnViewFullView();
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, kDefaultDiagramWidthMm / 32.0);
    EXPECT_DOUBLE_EQ(doc.Zoom().GetFullViewZoom(64), 2.0);
}

// The command is reported as handled either way. Only its enabled state depends on whether the
// range dialog template is offered.
TEST(TimingDocZoom, RangeViewIsEnabledOnlyWhenItsDialogExists) {
    ScriptedAppServices app;
    CTimingDoc doc;
    CommandState state;
    {
        ScriptedDialogRunner none;
        ASSERT_TRUE(doc.OnUpdateCommand(doc_cmd::kViewRangeView, state));
        EXPECT_FALSE(state.enabled);
    }
    ScriptedDialogRunner dialogs;
    dialogs.Offer<RangeViewFields>(kRangeViewTemplate);
    ASSERT_TRUE(doc.OnUpdateCommand(doc_cmd::kViewRangeView, state));
    EXPECT_TRUE(state.enabled);
}

// A cancelled dialog leaves the zoom at its default of 1.0, though the view is still repainted.
// Typing 10.4 to 60.4 spans 50 units, so the zoom becomes 200 / (50 × 0.8) = 5 and the view
// scrolls to the start, 10.4 rounded to 10.
TEST(TimingDocZoom, RangeViewZoomsToTheTypedRangeAndCancelKeepsTheZoom) {
    ScriptedAppServices app;
    ScriptedDialogRunner dialogs;
    dialogs.Offer<RangeViewFields>(kRangeViewTemplate);
    CTimingDoc doc;
    FakeDiagramView view(200);
    doc.AddView(&view);

    std::string opened;
    dialogs.Script<RangeViewFields>([&](RangeViewFields& f, const DialogRunner::Apply&) {
        opened = f.m_startTime + " " + f.m_endTime;
        return kDialogCancel;
    });
    doc.OnCommand(doc_cmd::kViewRangeView);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 1.0);
    EXPECT_EQ(view.calls, std::vector<std::string>{"Invalidate"});
    EXPECT_EQ(dialogs.calls.back(), "Run 159");
    EXPECT_EQ(opened, "0 500") << "the dialog opens on 0 to 500";

    view.calls.clear();
    dialogs.Script<RangeViewFields>([](RangeViewFields& f, const DialogRunner::Apply&) {
        f.m_startTime = "10.4";
        f.m_endTime = "60.4";
        return kDialogOk;
    });
    doc.Zoom().OnViewRangeView();
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 200.0 / (50 * 0.8));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Invalidate", "RefreshLayout", "UpdateScrollSizes", "Scroll 10 -2"}));
}

// The range 250.5 down to 50.5 is put in order first. Its span of 200 gives a zoom of 160 / (200 ×
// 0.8) = 1, and the start 50.5 rounds up to 51. 25e9 + 0.5 rounds to 25000000001, which no 32-bit
// int can hold. A range of zero length leaves the zoom at 3.
TEST(TimingDocZoom, TimeRangeIsOrderedAndAnEmptyRangeKeepsTheZoom) {
    ScriptedAppServices app;
    CTimingDoc doc;
    FakeDiagramView view(160);
    doc.AddView(&view);
    doc.Zoom().ZoomToTimeRange(250.5, 7, 50.5, 3);  // reversed
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 160.0 / (200 * 0.8));
    EXPECT_EQ(view.calls.back(), "Scroll 51 -2") << "the start rounded half away from zero";
    // A start far along a long row in ps is past the int range: the views still go there.
    doc.Zoom().ZoomToTimeRange(25e9 + 0.5, 0, 25e9 + 100, 0);
    EXPECT_EQ(view.calls.back(), "Scroll 25000000001 -2");

    doc.m_diagramSettings.zoom = 3.0;
    doc.Zoom().ZoomToTimeRange(20, 0, 20, 0);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 3.0);
}

// A view that scrolls across 1000 mm: a 1000 ns diagram with a name column of 38 mm (and 2 mm
// of margin) is at most 960 mm across 1020 units (20 past the end) at 0.8 mm each. Grow and
// Range View stop at that zoom and say so; below it they take the zoom asked for.
TEST(TimingDocZoom, GrowAndRangeViewStopWhereTheViewCanNoLongerScroll) {
    ScriptedAppServices app;
    ScopedMessageCapture messages;
    CTimingDoc doc;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = 1000e6;
    doc.m_diagramSettings.nameColumnWidth = 3800;
    FakeDiagramView view(200);
    view.widestMm = 1000;
    doc.AddView(&view);
    const double largest = 960 / (1020 * 0.8);
    EXPECT_NEAR(doc.Zoom().GetLargestZoom(), largest, 1e-6);
    struct Case {
        double zoom;       // before
        double rangeNs;    // Range View of this many ns, or Grow when 0
        double expected;
        bool said;
    } cases[] = {
        {0.5, 0, 1.0, false}, {0.9, 0, largest, true}, {largest, 0, largest, true},
        {1.0, 250, 1.0, false}, {1.0, 100, largest, true},
    };
    for (const Case& c : cases) {
        messages.Clear();
        doc.m_diagramSettings.zoom = c.zoom;
        if (c.rangeNs > 0) doc.Zoom().ZoomToRange(500, 500 + c.rangeNs);
        else doc.OnCommand(doc_cmd::kViewGrow);
        EXPECT_NEAR(doc.m_diagramSettings.zoom, c.expected, 1e-6) << c.zoom << " " << c.rangeNs;
        EXPECT_EQ(messages.Messages().size(), c.said ? 1u : 0u) << c.zoom << " " << c.rangeNs;
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"This diagram is too long to be drawn at that zoom: the view "
                                                         "shows 213 ns across its width, the closest it can."});
}

// Going to the system unit, unit 1 divides by 2.54 and unit 0 by 100, cutting toward zero: 99
// gives 0 and −150 gives −1. Going back, the result is rounded: 1 × 2.54 gives 3 and −1 gives −3.
TEST(TimingDocZoom, LengthsConvertToTheSystemUnit) {
    ScriptedAppServices app;
    struct Case { int systemUnit; int himetric; int shown; };
    const Case toShown[] = {{1, 254, 100}, {0, 254, 2}, {0, -150, -1}, {1, -254, -100}, {0, 99, 0}};
    for (const Case& c : toShown) {
        app.Settings().SystemUnit = c.systemUnit;
        EXPECT_EQ(HimetricToSystemUnits(c.himetric), c.shown) << c.systemUnit << " " << c.himetric;
    }
    const Case toHimetric[] = {{1, 254, 100}, {0, 10000, 100}, {1, 3, 1}, {1, -3, -1}};
    for (const Case& c : toHimetric) {
        app.Settings().SystemUnit = c.systemUnit;
        EXPECT_EQ(SystemUnitsToHimetric(c.shown), c.himetric) << c.systemUnit << " " << c.shown;
    }
}

// A fit made before any view exists is redone once with the width of the view it measures, the
// first one (300 / 32). It is not redone if a Grow or Shrink came in between. Showing the second
// view never triggers it.
TEST(TimingDocZoom, AFitWithoutAViewIsRedoneWhenTheFirstViewShows) {
    ScriptedAppServices app;
    struct Case {
        const char* name;
        int chosen;  // a zoom command given before the view shows, or 0
        bool fitsAgain;
    };
    const Case cases[] = {
        {"untouched", 0, true},
        {"grown", doc_cmd::kViewGrow, false},
        {"shrunk", doc_cmd::kViewShrink, false},
    };
    for (const Case& c : cases) {
        CTimingDoc doc;
        doc.m_diagramSettings.endOfDiagram = 0.0;
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.Zoom().OnViewFullView();  // as on opening: no view yet, the default width
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, kDefaultDiagramWidthMm / 32.0) << c.name;
        FakeDiagramView first(300), second(200);
        doc.AddView(&first);
        doc.AddView(&second);
        if (c.chosen) doc.OnCommand(c.chosen);
        const double before = doc.m_diagramSettings.zoom;
        doc.Zoom().OnViewShown(&second);  // not the view the fit measures
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, before) << c.name;
        doc.Zoom().OnViewShown(&first);
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, c.fitsAgain ? 300.0 / 32 : before) << c.name;
        // Once is enough: later showings keep whatever zoom the user picks.
        doc.m_diagramSettings.zoom = 1.0;
        doc.Zoom().OnViewShown(&first);
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.zoom, 1.0) << c.name;
        doc.RemoveView(&second);
        doc.RemoveView(&first);
    }
}
