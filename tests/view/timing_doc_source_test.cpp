#include <gtest/gtest.h>

#include "document/diagram_zoom.h"
#include "document/model/list.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view_fixture.h"

using namespace view;

// The view on a real document: rows, the document's edge timing, label texts and lane layout.
TEST(TimingDocSource, PaintsADocumentWithItsOwnEngine) {
    CTimingDoc doc;
    doc.ApplyDefaultSettings();
    doc.m_diagramSettings.endOfDiagram = 5e8;
    doc.m_diagramSettings.displayUnit = kUnitNs;
    doc.m_diagramSettings.zoom = 1.0;
    auto add = [&](const char* name, std::initializer_list<std::pair<int, double>> recs) {
        return viewtest::AppendRow(doc.m_waveforms, name, kKindSignal, kStateLow, recs);
    };
    add("A", {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    add("B", {{kStateLow, 30}, {kStateHigh, 470}});
    Relationship* r = NewRelationship();
    CopyName(r->name, "Delay1");
    CopyName(r->startRow, "A");
    r->startEdge = 1;
    CopyName(r->endRow, "B");
    r->endEdge = 1;
    CopyName(r->hostRow, "B");
    r->labelType = kLabelName;
    r->font = MakeLogFont("Arial", 10);
    if (!doc.m_relationships) doc.m_relationships = ListCreate();
    ListAppend(doc.m_relationships, r);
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
    doc.m_diagramSettings.displayUnit = kUnitNs;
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
