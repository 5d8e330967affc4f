#include <gtest/gtest.h>

#include <cmath>

#include "document/edge_timing.h"
#include "platform/number_format.h"
#include "view/affine_matrix.h"
#include "view_fixture.h"

using namespace viewtest;

TEST(AffineMatrix, TranslateScaleAndInverseRoundTrip) {
    AffineMatrix m, inv;
    MatrixSetIdentity(&m);
    MatrixSetIdentity(&inv);
    MatrixTranslate(&m, 30, -7, &inv);
    EXPECT_DOUBLE_EQ(MatrixTransformPoint(&m, {0, 0}).x, 30.0);
    EXPECT_DOUBLE_EQ(MatrixTransformPoint(&m, {0, 0}).y, -7.0);
    MatrixScale(&m, 2.5, -1.0, &inv);
    EXPECT_EQ(m.m[2][2], -1.0);
    MatrixTranslate(&m, 5, 5, &inv);
    EXPECT_EQ(m.m[2][2], -1.0);
    const DPoint2 p = MatrixTransformPoint(&m, {123.25, -456.5});
    const DPoint2 back = MatrixTransformPoint(&inv, p);
    EXPECT_NEAR(back.x, 123.25, 1e-9);
    EXPECT_NEAR(back.y, -456.5, 1e-9);
    MatrixScale(&m, -1.0, 1.0);
    EXPECT_EQ(m.m[2][2], 1.0);
}

TEST(ViewTransform, TimesMapByZoomAndUnit) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    struct Case {
        double zoom;
        int unit;
        double t;
        double x;
    } cases[] = {
        {1.0, kUnitNs, 0.0, 4200}, {1.0, kUnitNs, 20e6, 5800}, {1.0, kUnitNs, 500e6, 44200},
        {2.0, kUnitNs, 20e6, 7400}, {1.0, kUnitPs, 20e3, 5800}, {0.5, kUnitUs, 10e9, 4600},
    };
    for (const Case& c : cases) {
        p.view->Transform().SetUnit(c.unit);
        p.view->Transform().SetZoom(c.zoom);
        EXPECT_DOUBLE_EQ(p.view->Transform().ToLogical({c.t, 0}).x, c.x) << c.zoom << " " << c.unit;
        EXPECT_DOUBLE_EQ(p.view->Transform().ToLogical({c.t, 2500}).y, -2500);
        const DiagPoint back = p.view->Transform().LogicalToDiagram({c.x, -2500});
        EXPECT_NEAR(back.t, c.t, 1e-3);
        EXPECT_NEAR(back.depth, 2500, 1e-9);
    }
    EXPECT_EQ(p.view->Transform().TimeSpanToLogical(5e9, 5e9), 0);
    EXPECT_GT(p.view->Transform().TimeSpanToLogical(10e9, 5e9), 0);
}

TEST(ViewTransform, RightPaneAndPictureBeyondSixteenBits) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Transform().SetPaneId(1);
    EXPECT_DOUBLE_EQ(p.view->Transform().DiagramToLogical(nullptr, {20e6, 0}, false).x, 1800);
    p.view->Transform().SetPaneId(0);
    EXPECT_DOUBLE_EQ(p.view->Transform().DiagramToLogical(nullptr, {20e6, 0}, false).x, 5800);
    // A picture wider than 327 mm goes on past 32767 logical units: its right part is not
    // squeezed onto one place.
    p.output.kind = OutputKind::kPicture;
    EXPECT_DOUBLE_EQ(p.view->Transform().ToLogical({500e6, -3}).x, 44200);
    EXPECT_DOUBLE_EQ(p.view->Transform().DiagramToLogical(nullptr, {500e6, 0}, false).x, 44200);
    EXPECT_DOUBLE_EQ(p.view->Transform().ToLogical({-500e6, -3}).x, -35800);
    EXPECT_DOUBLE_EQ(p.view->Transform().ToLogical({1e15, -3}).y, 3.0);
}

TEST(ViewTransform, ZoomZeroAndBadUnitFromAFileStayUsable) {
    Painted p;
    BuildF(p.doc);
    p.doc.zoom = 0.0;
    p.doc.SetUnit(17);
    p.Make();
    p.view->OnInitialUpdate();
    EXPECT_EQ(p.view->Transform().ValueUnit(), kUnitNs);
    EXPECT_EQ(p.view->Transform().ShownUnit(), kUnitNs);
    EXPECT_DOUBLE_EQ(p.view->Transform().Zoom(), 1.0);
    for (double z : {0.0, -3.0, std::nan(""), static_cast<double>(INFINITY)}) {
        p.view->Transform().SetZoom(z);
        EXPECT_TRUE(std::isfinite(p.view->Transform().XDistanceToTime(100)));
        p.Paint();
        EXPECT_FALSE(p.dc.Ops().empty());
    }
}

TEST(ViewGeometry, VisibleRectFollowsScrollAndSlopeTime) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Transform().SetScrollPos(96, 48);  // one inch right, half an inch down
    const LRect r = p.view->Transform().GetVisibleLogicalRect(nullptr);
    EXPECT_EQ(r.left, 2540);
    EXPECT_EQ(r.top, -1270);
    EXPECT_EQ(r.right, 2540 + 50800);
    Waveform* a = static_cast<Waveform*>(SFirst(p.doc.waveforms)->item);
    EXPECT_EQ(p.view->Transform().GetSlopeTime(nullptr, a), 0.0);
    a->slopedEdges = 1;
    EXPECT_NEAR(p.view->Transform().GetSlopeTime(nullptr, a), 100.0 / 80.0 * 1e6, 1e-6);  // 1 mm at zoom 1 in ns
}

TEST(ViewGeometry, ObjectLabelsAreMeasuredOnlyAtTheirDefaultPlace) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    Relationship* r = static_cast<Relationship*>(SFirst(p.doc.relationships)->item);
    const DiagPoint e = p.view->Renderer().MeasureObjectLabel(p.dc, r);  // "Delay1": 6 x 213 units, 388 high
    EXPECT_NEAR(e.t, 6 * 213 / 80.0 * 1e6, 1e-3);
    EXPECT_NEAR(e.depth, 388, 1e-9);
    r->labelOffsetY = 999999.0;
    EXPECT_EQ(p.view->Renderer().MeasureObjectLabel(p.dc, r).t, 0.0);
    r->labelOffsetY = 1e6;
    EXPECT_GT(p.view->Renderer().MeasureObjectLabel(p.dc, r).t, 0.0);
    EXPECT_EQ(p.view->Renderer().MeasureObjectLabel(p.dc, SFirst(p.doc.waveforms)->item).t, 0.0);
}

TEST(ViewGeometry, EnsureVisibleScrollsSidewaysEvenWhenTheRowShows) {
    Painted p;
    BuildF(p.doc);
    p.Make();
    p.view->Transform().SetClientSize(400, 300);
    int x = -1, y = -1;
    EXPECT_EQ(p.view->Transform().EnsureVisible(10, 2500, false, x, y), 0);  // 10 ns shows: nothing moves
    EXPECT_EQ(p.view->Transform().EnsureVisible(400, 2500, false, x, y), 1);  // off to the right, row in view
    EXPECT_GT(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(EdgeTimes, IndexedLookupsMatchTheWalk) {
    Diagram d;
    Waveform* w = d.AddWave("C", kStateLow, {{kStateHigh, 10}, {kStateLow, 15}, {kStateHigh, 20}}, kKindClock);
    w->clockOffset = 3e6;
    static_cast<Edge*>(SFirst(w->edges)->next->item)->minUncertainty = 1e6;
    static_cast<Edge*>(SFirst(w->edges)->next->item)->maxUncertainty = 2e6;
    const int indices[] = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 99};
    double walked[10], bounds[10][2];
    for (int i = 0; i < 10; ++i) {
        walked[i] = d.EdgeTime(w, indices[i]);
        bounds[i][0] = d.EdgeTimeBound(w, indices[i], 0);
        bounds[i][1] = d.EdgeTimeBound(w, indices[i], 1);
    }
    EXPECT_DOUBLE_EQ(walked[0], 48e6);  // after every record
    EXPECT_DOUBLE_EQ(walked[3], 13e6);  // transition 1 closes record 0
    EXPECT_DOUBLE_EQ(bounds[3][0], 12e6);
    EXPECT_DOUBLE_EQ(bounds[3][1], 15e6);
    const DiagramSource::IndexedTimes indexed(d);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(d.EdgeTime(w, indices[i]), walked[i]) << indices[i];
        EXPECT_DOUBLE_EQ(d.EdgeTimeBound(w, indices[i], 0), bounds[i][0]) << indices[i];
        EXPECT_DOUBLE_EQ(d.EdgeTimeBound(w, indices[i], 1), bounds[i][1]) << indices[i];
    }
}

// Scrolled to 210 ns, a new zoom or unit keeps 210 ns at the left of the diagram area (2 mm of
// margin before it, as ScrollToPosition leaves): A's rising edge at 210 ns stays put on the screen.
TEST(ViewTransform, ZoomAndUnitKeepTheScrolledTime) {
    struct Case {
        double zoom;
        int unit;
    } cases[] = {{2.0, kUnitNs}, {0.5, kUnitNs}, {8.0, kUnitNs}, {0.002, kUnitPs}};
    for (const Case& c : cases) {
        Painted p;
        p.doc.AddWave("A", kStateLow, {{kStateLow, 210}, {kStateHigh, 290}});
        p.doc.endTime = 5e8;
        p.Make();
        int x = 0, y = 0;
        ASSERT_TRUE(p.view->Transform().ScrollToPosition(210, -2, true, x, y));
        p.view->Transform().SetScrollPos(x, y);
        p.view->Transform().SetUnit(c.unit);
        p.view->Transform().SetZoom(c.zoom);
        p.Paint();
        const int edgeX = static_cast<int>(std::lround(p.view->Transform().ToLogical({210e6, 0}).x));
        EXPECT_TRUE(p.dc.HasLine({edgeX, -2500}, {edgeX, -2100})) << c.zoom;
        const LRect r = p.view->Transform().GetVisibleLogicalRect(&p.dc);
        EXPECT_NEAR(edgeX - r.left, 4000 + 200, 27) << c.zoom << " " << c.unit;  // within a pixel
    }
}

// A long row at 100 ns across the window (Range View's zoom), scrolled to 2.6 ms and to 10 ms,
// tens of kilometres of logical units from time 0: the window shows the 100 ns it was scrolled
// to, each edge and each ruler number where its time says (counted from the window's left edge,
// where the scroll puts the start), and the view's width, which Range View zooms by, is the same
// as at time 0. The row starts with records of 10 ps, drawn as a bar at that zoom where they are,
// which does not hide the edges far out.
TEST(ViewTransform, ARowFarOutIsDrawnWhereItsTimesSay) {
    for (const double start : {2.6e6, 1e7}) {
        Painted p;
        Waveform* a = p.doc.AddWave("A", kStateLow, {{kStateLow, start + 20 - 1.3}, {kStateHigh, 30}, {kStateLow, 1e7}});
        for (int i = 0; i < 130; ++i) ListPushFront(a->edges, NewEdge(nullptr, -1, i % 2 ? kStateLow : kStateHigh, 0.01e6));
        RenumberEdges(a);
        p.doc.endTime = (start + 1e7 + 50) * 1e6;
        p.Make();
        ViewTransform& t = p.view->Transform();
        const int widthMm = t.GetDiagramWidthMm();
        const double zoom = widthMm / (100 * 0.8);
        t.SetZoom(zoom);
        int x = 0, y = 0;
        ASSERT_TRUE(t.ScrollToPosition(start, -2, true, x, y));
        t.SetScrollPos(x, y);
        EXPECT_GT(t.GetHScrollPos(), 1e7) << start;  // pixels: the scroll reaches the place
        EXPECT_EQ(t.GetDiagramWidthMm(), widthMm) << start;
        double t0, t1, y0, y1;
        t.GetVisibleDiagramRange(t0, t1, y0, y1);
        EXPECT_NEAR(t0 / 1e6, start, 0.5) << start;
        EXPECT_NEAR((t1 - t0) / 1e6, 100.0, 5.0) << start;

        p.Paint();
        const LRect r = t.GetVisibleLogicalRect(&p.dc);
        const double perNs = 80 * zoom;
        // The scroll goes by whole pixels: within a pixel (27 units) of where the start would be.
        auto xOf = [&](double ns) { return r.left + 4200 + (ns - start) * perNs; };
        auto hasLineAt = [&](double lx, int top, int bottom) {
            for (const RecordedOp* op : p.dc.OfKind(OpKind::Line))
                if (op->pts[0].x == op->pts[1].x && std::abs(op->pts[0].x - lx) <= 27 &&
                    std::min(op->pts[0].y, op->pts[1].y) <= bottom && std::max(op->pts[0].y, op->pts[1].y) >= top)
                    return true;
            return false;
        };
        // The rising edge at start + 20 ns and the falling one at start + 50 ns.
        EXPECT_TRUE(hasLineAt(xOf(start + 20), -2500, -2100)) << start;
        EXPECT_TRUE(hasLineAt(xOf(start + 50), -2500, -2100)) << start;
        const DiagPoint back = t.LogicalToDiagram({xOf(start + 20), -2300});
        EXPECT_NEAR(back.t / 1e6, start + 20, 27 / perNs) << start;
        // Ruler numbers: each a time in the window, over its major tick.
        int numbers = 0;
        for (const RecordedOp* op : p.dc.OfKind(OpKind::Text)) {
            double n = 0;
            if (op->pts[0].y < r.top - 750 || !ParseDouble(op->text, &n)) continue;
            ++numbers;
            EXPECT_GE(n, start - 1) << start;
            EXPECT_LE(n, start + 101) << start;
            EXPECT_TRUE(hasLineAt(xOf(n), r.top - 600, r.top - 400)) << start << " " << op->text;
        }
        EXPECT_GE(numbers, 2) << start;
    }
}
