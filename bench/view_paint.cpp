// One paint of a 1920 x 1080 window on the recording surface: a diagram of 1,000 rows of 10,000
// edges with 5,000 relationships, and one a hundred times smaller (100 rows of 1,000 edges, 50
// relationships). The cost of a paint should follow what the window shows, not the diagram.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_diagram.h"
#include "bench/window_updates.h"
#include "document/action_history.h"
#include "document/commit.h"
#include "document/edge_timing.h"
#include "document/relationship_layout.h"
#include "view/timing_doc_source.h"
#include "view/recording_surface.h"
#include "view/timing_view.h"

using namespace view;

namespace {

// A 1920 x 1080 window scrolled into the middle of the diagram, where a paint is dearest, and
// its surface (not recording).
struct Window {
    CTimingView view;
    RecordingSurface dc{1920, 1080};
    explicit Window(BenchDiagram& doc) : view(doc, ViewEnvironment{}) {
        view.Transform().SetClientSize(1920, 1080);
        view.Transform().SetScrollPos(static_cast<int>(doc.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
        dc.SetRecording(false);
    }
};

void Paint(benchmark::State& state, BenchDiagram& doc) {
    Window win(doc);
    CTimingView& view = win.view;
    RecordingSurface& dc = win.dc;
    view.OnDraw(dc);  // the first paint lays out the lanes, as a document change would
    for (auto _ : state) {
        view.OnDraw(dc);
        benchmark::DoNotOptimize(dc.Count());
    }
    state.counters["ops"] = static_cast<double>(dc.Count()) / static_cast<double>(state.iterations() + 1);
    ReportCounts(state, doc.waveforms, doc.relationships);
}

void BM_PaintLarge(benchmark::State& state) {
    static BenchDiagram doc(1000, 10000, 5000);
    Paint(state, doc);
}

void BM_PaintSmall(benchmark::State& state) {
    static BenchDiagram doc(100, 1000, 50);
    Paint(state, doc);
}

// A paint right after a document change: the lanes and their edge times are worked out again.
void BM_PaintAfterChangeLarge(benchmark::State& state) {
    static BenchDiagram doc(1000, 10000, 5000);
    Window win(doc);
    CTimingView& view = win.view;
    RecordingSurface& dc = win.dc;
    for (auto _ : state) {
        view.Caches().DropLayout();
        view.OnDraw(dc);
    }
    ReportCounts(state, doc.waveforms, doc.relationships);
}

// The large diagram held by a document, as the program holds it: its rows (all signals: clock
// rows would be made again from clock settings the generated rows do not have) and relationships
// move into the document, which lays them out once.
struct DocumentWindow {
    BenchDiagram rows{1000, 10000, 5000};
    CTimingDoc doc;
    TimingDocSource source{doc};
    SettingsRecord settings;
    CTimingView view{source, ViewEnvironment{&settings}};
    RecordingSurface dc{1920, 1080};

    DocumentWindow() {
        rows.MoveInto(doc);
        doc.Layout().RecalcLayout(1);
        view.Transform().SetClientSize(1920, 1080);
        view.Transform().SetScreenDpi(96.0);
        view.OnInitialUpdate();
        view.Transform().SetScrollPos(static_cast<int>(rows.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
        dc.SetRecording(false);
    }
};

// The first paint after one edge of a row in the window moved by the Edge dialog: the action
// (with the delays tied to the edge), the window's update (the rows its relationships are hosted
// on laid out again, the rest kept) and the paint of the area the change touched, as
// TimingViewWindow does. A paint with no change of the same window is timed beside it, untimed
// by the benchmark, for the ratio between them.
void BM_PaintAfterEdgeMoveLarge(benchmark::State& state) {
    static DocumentWindow win;
    CTimingDoc& doc = win.doc;
    CTimingView& view = win.view;
    RecordingSurface& dc = win.dc;
    bool whole = false;
    std::vector<LRect> changed;
    WindowUpdates window(doc, view, [&](const std::vector<LRect>* a) {
        if (a) changed.insert(changed.end(), a->begin(), a->end());
        else whole = true;
    });
    doc.AddView(&window);
    view.OnDraw(dc);
    SListNode* row = SFirst(doc.m_waveforms);
    for (int n = 0; n < 50 && row->next; ++n) row = row->next;
    auto* w = static_cast<Waveform*>(row->item);
    // The transition in the middle of the window: the Edge dialog gives it a time one unit later,
    // then back.
    const std::int32_t transition = 2 * 5000 + 1;
    const auto units = static_cast<std::int32_t>(std::lround(GetEdgeTime(w, transition) / 1e6));
    bool forth = false;
    double actionMs = 0.0, paintMs = 0.0, stillMs = 0.0, areaPaints = 0.0;
    for (auto _ : state) {
        forth = !forth;
        changed.clear();
        whole = false;
        Edge* edited = CopyEdge(FindEdgeByIndex(w, transition + 1));
        const auto t0 = std::chrono::steady_clock::now();
        Commit(doc)
            .Stage(EditRequest(kActEditEdgeTime).TargetName(w->name).With(edited).Numbers(units + (forth ? 1 : 0), -1))
            .Push();
        const auto t1 = std::chrono::steady_clock::now();
        if (std::fabs(GetEdgeTime(w, transition) - (units + (forth ? 1 : 0)) * 1e6) > 1.0) {
            state.SkipWithError("the edge did not move");
            break;
        }
        if (!whole && !changed.empty()) {
            view.OnDrawArea(dc, changed);
            ++areaPaints;
        } else {
            view.OnDraw(dc);
        }
        benchmark::DoNotOptimize(dc.Count());
        const auto t2 = std::chrono::steady_clock::now();
        state.PauseTiming();
        view.OnDraw(dc);
        stillMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t2).count();
        state.ResumeTiming();
        actionMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    doc.RemoveView(&window);
    const double n = static_cast<double>(state.iterations());
    state.counters["action_ms"] = actionMs / n;  // the action and the window's update
    state.counters["update_ms"] = window.updateMs / n;  // the window's update alone
    state.counters["paint_ms"] = paintMs / n;
    state.counters["no_change_paint_ms"] = stillMs / n;
    state.counters["area_paints"] = areaPaints / n;
    ReportCounts(state, doc.m_waveforms, doc.m_relationships);
}

}  // namespace

BENCHMARK(BM_PaintAfterEdgeMoveLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAfterChangeLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMillisecond);
