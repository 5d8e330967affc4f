#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/diagram_view_sink.h"
#include "document/diagram_zoom.h"
#include "document/doc_commands.h"
#include "document/model/list.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view_fixture.h"

using namespace view;

namespace {
// A diagram 500 ns long in ns, at zoom 1.
void SetUp500Ns(CTimingDoc& doc) {
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = 5e8;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.zoom = 1.0;
}

// "Delay1" from A's first transition to B's, drawn on B.
Relationship* AddDelay1(CTimingDoc& doc) {
    Relationship* r = NewRelationship();
    CopyName(r->name, "Delay1");
    CopyName(r->startRow, "A");
    r->startEdge = 1;
    CopyName(r->endRow, "B");
    r->endEdge = 1;
    CopyName(r->hostRow, "B");
    r->font = MakeLogFont("Arial", 10);
    if (!doc.m_relationships) doc.m_relationships = ListCreate();
    ListAppend(doc.m_relationships, r);
    return r;
}
}  // namespace

// The view on a real document: rows, the document's edge timing, label texts and lane layout.
TEST(TimingDocSource, PaintsADocumentWithItsOwnEngine) {
    CTimingDoc doc;
    SetUp500Ns(doc);
    auto add = [&](const char* name, std::initializer_list<std::pair<int, double>> recs) {
        return viewtest::AppendRow(doc.m_waveforms, name, kKindSignal, kStateLow, recs);
    };
    add("A", {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    add("B", {{kStateLow, 30}, {kStateHigh, 470}});
    Relationship* r = AddDelay1(doc);
    r->labelType = kLabelName;
    doc.Layout().RecalcLayout(0);

    TimingDocSource source(doc);
    CTimingView view(source, ViewEnvironment{});
    view.OnInitialUpdate();
    RecordingSurface dc;
    view.OnDraw(dc);
    EXPECT_TRUE(dc.HasLine({4200, -2500}, {5800, -2500}));
    EXPECT_TRUE(dc.HasLine({5800, -2500}, {5800, -2100}));
    EXPECT_FALSE(dc.Texts("Delay1").empty());
    EXPECT_DOUBLE_EQ(view.Caches().Places().Of(r).t, 20e6);
    EXPECT_DOUBLE_EQ(view.Caches().Places().Of(r).span, 10e6);
}

// Measuring at the fit zoom leaves the view's zoom alone and scales with the fit: twice the width
// fits at twice the zoom, so the label spans half the time.
TEST(TimingDocSource, SampleTextAtTheFitZoomRestoresTheZoom) {
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = 5e8;
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
    doc.m_diagramSettings.zoom = 4.0;
    TimingDocSource source(doc);
    CTimingView view(source, ViewEnvironment{});
    view.OnInitialUpdate();
    RecordingSurface dc;
    const double narrow = view.Renderer().MeasureSampleTextAtFitZoom(dc, 100);
    const double wide = view.Renderer().MeasureSampleTextAtFitZoom(dc, 200);
    EXPECT_DOUBLE_EQ(view.Transform().Zoom(), 4.0);
    ASSERT_GT(narrow, 0.0);
    EXPECT_NEAR(wide, narrow / 2, narrow * 0.01);
    view.Transform().SetZoom(doc.Zoom().GetFullViewZoom(100));
    EXPECT_DOUBLE_EQ(view.Renderer().MeasureSampleText(dc), narrow);
}

// Full View fits the whole diagram into the first view's time area: the end of the diagram and the
// letter of its marker stay in view at every window width, and the diagram fills the area.
TEST(TimingDocSource, FullViewShowsTheEndAndItsMarkerAtEveryWidth) {
    struct Window : DiagramViewSink {
        CTimingView* view = nullptr;
        int GetDiagramWidthMm() const override { return view->Transform().GetDiagramWidthMm(); }
        void RefreshLayout() override { view->Transform().SetZoom(view->Transform().Doc().Zoom()); }
    };
    for (double endNs : {500.0, 2000.0, 30000.0}) {
        for (int width : {800, 1200, 1700}) {
            const std::string where = std::to_string(static_cast<int>(endNs)) + " ns in " + std::to_string(width) + " px";
            CTimingDoc doc;
            doc.ApplyDefaultSettings();
            doc.m_diagramSettings.endOfDiagram = endNs * 1e6;
            doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
            viewtest::AppendRow(doc.m_waveforms, "A", kKindSignal, kStateLow,
                                {{kStateHigh, endNs / 2}, {kStateLow, endNs / 2}});
            doc.Layout().RecalcLayout(0);
            TimingDocSource source(doc);
            CTimingView view(source, ViewEnvironment{});
            view.Transform().SetScreenDpi(96.0);
            view.Transform().SetClientSize(width, 700);
            view.OnInitialUpdate();
            Window window;
            window.view = &view;
            doc.AddView(&window);
            doc.OnCommand(doc_cmd::kViewFullView);
            doc.RemoveView(&window);

            RecordingSurface dc(width, 700, 96.0);
            view.OnDraw(dc);
            // The marker's pictures are the only ones drawn in XOR.
            int markers = 0, reach = 0;
            for (const RecordedOp* op : dc.OfKind(OpKind::Glyph)) {
                if (op->rop != RasterOp::Xor) continue;
                ++markers;
                reach = std::max(reach, op->dev[0].x + op->glyphWidth);
            }
            EXPECT_EQ(markers, 2) << where << ": the end marker's triangle and letter";
            EXPECT_LE(reach, width) << where;
            const double end = view.Transform().DiagramToLogical(&dc, {endNs * 1e6, 0}, true).x;
            const double area = width * 2540.0 / 96.0 - doc.m_diagramSettings.nameColumnWidth - 200;
            EXPECT_GT(end - doc.m_diagramSettings.nameColumnWidth - 200, 0.85 * area) << where << ": fills the area";
        }
    }
}

// The snap clock's icon stands where a locked row shows its lock: beside the clock's name, also
// when rows above it are taller than their default for the arrows between them.
TEST(TimingDocSource, TheSnapClocksIconStandsBesideItsName) {
    CTimingDoc doc;
    SetUp500Ns(doc);
    viewtest::AppendRow(doc.m_waveforms, "A", kKindSignal, kStateLow, {{kStateLow, 20}, {kStateHigh, 480}});
    viewtest::AppendRow(doc.m_waveforms, "B", kKindSignal, kStateLow, {{kStateLow, 30}, {kStateHigh, 470}});
    Waveform* clk = viewtest::AppendRow(doc.m_waveforms, "CLK", kKindClock, kStateLow, {{kStateHigh, 250}, {kStateLow, 250}});
    AddDelay1(doc);
    doc.Layout().RecalcLayout(0);
    TimingDocSource source(doc);
    CTimingView view(source, ViewEnvironment{});
    view.Transform().SetScreenDpi(96.0);
    view.Transform().SetClientSize(900, 600);
    view.OnInitialUpdate();
    view.Transform().SetScrollPos(0, 30);  // scrolled down a little: the icon scrolls with its row
    // The icons in the name column, each with whether a clip kept out of it was in force then.
    auto glyphsAt = [&] {
        RecordingSurface dc(900, 600, 96.0);
        view.OnDraw(dc);
        std::vector<std::pair<DevPoint, bool>> at;
        bool excluded = false;
        for (const RecordedOp& op : dc.Ops()) {
            if (op.kind == OpKind::ClipReset) excluded = false;
            if (op.kind == OpKind::ClipExclude && op.pts[0].x <= 50) excluded = true;
            if (op.kind == OpKind::Glyph && op.dev[0].x < 40) at.push_back({op.dev[0], excluded});
        }
        return at;
    };
    clk->locked = 1;
    const auto lock = glyphsAt();
    ASSERT_EQ(lock.size(), 1u) << "the lock icon";
    clk->locked = 0;
    CopyName(doc.m_diagramSettings.markedWaveform, "CLK");
    const auto snap = glyphsAt();
    ASSERT_EQ(snap.size(), 1u) << "the snap clock's icon";
    EXPECT_EQ(snap[0].first.x, lock[0].first.x);
    EXPECT_EQ(snap[0].first.y, lock[0].first.y);
    EXPECT_FALSE(snap[0].second) << "drawn where the window shows it, not under a clip that keeps the names out";
}
