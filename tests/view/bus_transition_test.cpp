// Where a row's transitions are drawn: every state of the SRAM read cycle a user drew (a bus that
// changes between two valid states, a data bus from high impedance through a 1 ns invalid state)
// starts and ends at its own times, in the window at several zooms, on a printed page and in a
// picture, with or without sloped edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/app_services.h"
#include "document/design_files.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/timing_doc.h"
#include "view/picture_render.h"
#include "view/print/diagram_print_job.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/transition_span.h"
#include "view_fixture.h"

using namespace view;

namespace {
bool IsBandState(int s) { return s == kStateValid || s == kStateInvalid; }

// What one state's polygon shows of its two ends: its outermost x and where its top and bottom
// lines begin and end.
struct StateShape {
    double minX = 1e18, maxX = -1e18;
    double minTop = 1e18, maxTop = -1e18, minBottom = 1e18, maxBottom = -1e18;
    double Centre() const { return (minX + maxX) / 2; }
    // The drawn x of its opening: a crossing of two states is the tip between them; a slope from
    // or to a level is drawn at its middle.
    double Opening(bool afterBand) const { return afterBand ? minX : (minX + std::max(minTop, minBottom)) / 2; }
    double Closing(bool beforeBand) const { return beforeBand ? maxX : (maxX + std::min(maxTop, maxBottom)) / 2; }
};

struct Row {
    const Waveform* w;
    int bottom;  // logical y of the row's bottom line (y grows upwards)
};

// The polygons of valid and invalid states drawn on a row, and its edge lines.
struct RowDrawing {
    std::vector<StateShape> states;
    std::vector<std::pair<double, double>> edges;  // x range of each line that is not level
};

RowDrawing DrawingOf(const RecordingSurface& dc, const Row& row, const DiagramLook& look) {
    RowDrawing d;
    const int bottom = row.bottom, top = row.bottom + 400;
    for (const RecordedOp& op : dc.Ops()) {
        if (op.pts.empty()) continue;
        bool inside = true;
        for (const LPoint& p : op.pts) inside = inside && p.y >= bottom && p.y <= top;
        if (!inside) continue;
        if (op.kind == OpKind::Polygon) {
            const bool state = (op.brush.kind == BrushKind::Solid && op.brush.colour == Rgb(255, 255, 255)) ||
                               (op.brush.kind != BrushKind::Hollow && op.brush.colour == look.invalidColour &&
                                look.invalidColour != look.uncertaintyColour);
            if (!state) continue;
            StateShape s;
            for (const LPoint& p : op.pts) {
                s.minX = std::min<double>(s.minX, p.x);
                s.maxX = std::max<double>(s.maxX, p.x);
                if (p.y == top) s.minTop = std::min<double>(s.minTop, p.x), s.maxTop = std::max<double>(s.maxTop, p.x);
                if (p.y == bottom)
                    s.minBottom = std::min<double>(s.minBottom, p.x), s.maxBottom = std::max<double>(s.maxBottom, p.x);
            }
            d.states.push_back(s);
        } else if (op.kind == OpKind::Line && op.pts[0].y != op.pts[1].y) {
            d.edges.push_back({std::min(op.pts[0].x, op.pts[1].x), std::max(op.pts[0].x, op.pts[1].x)});
        }
    }
    return d;
}

// Checks every transition of the row against the drawing: x(t) maps a time to its logical x and
// tolerance is one display unit in logical units.
void ExpectTransitionsAtTheirTimes(const DiagramSource& doc, const RecordingSurface& dc, const Row& row,
                                   const std::function<double(double)>& x, double tolerance, double end) {
    SCOPED_TRACE(row.w->name);
    const RowDrawing d = DrawingOf(dc, row, doc.Look());
    auto shapeOf = [&](double from, double to) -> const StateShape* {
        const StateShape* best = nullptr;
        for (const StateShape& s : d.states)
            if (!best || std::fabs(s.Centre() - (x(from) + x(to)) / 2) < std::fabs(best->Centre() - (x(from) + x(to)) / 2))
                best = &s;
        return best;
    };
    double t = 0.0;
    int prev = row.w->initialState;
    const Edge* prevRec = nullptr;
    int checked = 0;
    for (const Edge* e : SItems<Edge>(row.w->edges)) {
        const double T = t;
        t += e->duration;
        const int from = prev, to = e->state;
        const Edge* before = prevRec;
        prev = e->state;
        prevRec = e;
        if (!before || T >= end || (from == to && !IsBandState(to))) continue;
        const TransitionSpan span = SpanOfTransition(doc, row.w, from, e);
        // An uncertain transition is drawn from its earliest to its latest time.
        const double closesAt = span.uncertain ? T - span.early : T;
        const double opensAt = span.uncertain ? T + span.late : T;
        SCOPED_TRACE("transition at " + std::to_string(T / 1e6) + " ns");
        if (IsBandState(from)) {
            const StateShape* s = shapeOf(T - before->duration, T);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->Closing(IsBandState(to)), x(closesAt), tolerance) << "the state before ends elsewhere";
        }
        if (IsBandState(to)) {
            const StateShape* s = shapeOf(T, std::min(t, end));
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->Opening(IsBandState(from)), x(opensAt), tolerance) << "the state after starts elsewhere";
        }
        if (!IsBandState(from) && !IsBandState(to)) {
            bool found = false;
            for (const auto& [a, b] : d.edges) found = found || std::fabs((a + b) / 2 - x(T)) <= tolerance;
            EXPECT_TRUE(found) << "no edge line at its time";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

struct Sram {
    CTimingDoc doc;
    std::unique_ptr<TimingDocSource> source;
    std::vector<const Waveform*> rows;  // DQ and ADDR
    explicit Sram(bool sloped) {
        doc.ApplyDefaultSettings();
        EXPECT_TRUE(doc.Files().LoadDesign(std::string(VELMORA_TEST_DATA) + "/sram_read.vld"));
        for (const char* name : {"DQ", "ADDR"}) {
            const SListNode* n = FindWaveformByName(name, doc.m_waveforms);
            EXPECT_NE(n, nullptr) << name;
            if (!n) continue;
            auto* w = static_cast<Waveform*>(n->item);
            w->slopedEdges = sloped ? 1 : 0;
            rows.push_back(w);
        }
        source = std::make_unique<TimingDocSource>(doc);
    }
    double End() const { return doc.m_diagramSettings.endOfDiagram; }
};

TEST(BusTransitions, EveryStateOfTheSramCycleStartsAtItsOwnTimeInTheWindow) {
    for (const bool sloped : {true, false}) {
        for (const double zoom : {0.5, 1.0, 4.0}) {
            SCOPED_TRACE((sloped ? "sloped, zoom " : "upright, zoom ") + std::to_string(zoom));
            Sram s(sloped);
            CTimingView view(*s.source, ViewEnvironment{});
            view.Transform().SetClientSize(1920, 1080);
            view.Transform().SetScreenDpi(96.0);
            view.OnInitialUpdate();
            view.Transform().SetZoom(zoom);
            RecordingSurface dc(1920 * 8, 1080);  // wide enough for the whole cycle at every zoom
            view.Transform().SetClientSize(1920 * 8, 1080);
            view.OnDraw(dc);
            for (const Waveform* w : s.rows) {
                const Row row{w, RoundHalf(view.Transform().ToLogical({0, view.Caches().Places().Of(w).depth}).y)};
                ExpectTransitionsAtTheirTimes(
                    *s.source, dc, row,
                    [&](double t) {
                        return view.Transform().ToLogical({t, 0}).x;
                    },
                    80 * zoom, s.End());
            }
        }
    }
}

TEST(BusTransitions, EveryStateOfTheSramCycleStartsAtItsOwnTimeOnPaperAndInAPicture) {
    // A printed A4 page.
    {
        Sram s(true);
        SettingsRecord settings;
        CTimingView view(*s.source, ViewEnvironment{&settings});
        view.Transform().SetClientSize(1200, 800);
        view.OnInitialUpdate();
        DiagramPrintJob job(view, settings, {});
        job.onOutput = [](const PrintContext* o) { App().SetOutput(o ? *o : PrintContext{}); };
        RecordingSurface measure(827, 1169, 100.0), page(827, 1169, 100.0);
        ASSERT_GE(job.Begin(measure, {210, 297, 827, 1169, 100.0, 100.0}), 1);
        job.PrintPage(page, 1);
        const double unit =
            view.Transform().ToLogical({view.Transform().ValueUnitFactor(), 0}).x - view.Transform().ToLogical({0, 0}).x;
        for (const Waveform* w : s.rows) {
            const Row row{w, RoundHalf(view.Transform().ToLogical({0, view.Caches().Places().Of(w).depth}).y)};
            ExpectTransitionsAtTheirTimes(
                *s.source, page, row,
                [&](double t) {
                    return view.Transform().ToLogical({t, 0}).x;
                },
                unit, s.End());
        }
    }
    // The diagram's picture at its own size and range.
    {
        Sram s(true);
        SettingsRecord settings;
        CTimingView view(*s.source, ViewEnvironment{&settings});
        view.Transform().SetClientSize(1200, 800);
        view.OnInitialUpdate();
        const PictureGeometry g = ComputePictureGeometry(s.doc.m_clipboardOptions, s.source->NameColumnWidth(),
                                                         s.End() / view.Transform().ValueUnitFactor(), {96, 96});
        RecordingSurface picture(g.pixels[0], g.pixels[1], 96.0), screen(8, 8, 96.0);
        RenderPicture(view, picture, screen, g);
        const double left = (g.names ? s.source->NameColumnWidth() : 0) + 200;
        auto x = [&](double t) { return left + (t / view.Transform().ValueUnitFactor() - g.timeFrom) * 80 * g.rangeZoom; };
        for (const Waveform* w : s.rows) {
            const Row row{w, -RoundHalf(view.Caches().Places().Of(w).depth)};
            ExpectTransitionsAtTheirTimes(*s.source, picture, row, x, 80 * g.rangeZoom, s.End());
        }
    }
}

}  // namespace
