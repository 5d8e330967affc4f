// One paint of a 1920 x 1080 window on the recording surface: a diagram of 1,000 rows of 10,000
// edges with 5,000 relationships, and one a hundred times smaller (100 rows of 1,000 edges, 50
// relationships). The cost of a paint should follow what the window shows, not the diagram.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_diagram.h"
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
        view.SetClientSize(1920, 1080);
        view.SetScrollPos(static_cast<int>(doc.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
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
        view.InvalidateLayout();
        view.OnDraw(dc);
    }
}

// The first paint after one edge of a row in the window moved (what an edge move or a drag
// step hands the view): the lanes of the rows its relationships are hosted on are laid out
// again, the rest is kept, and the window paints again only the area the change touched, as
// TimingViewWindow does.
void BM_PaintAfterEdgeMoveLarge(benchmark::State& state) {
    static BenchDiagram doc(1000, 10000, 5000);
    Window win(doc);
    CTimingView& view = win.view;
    RecordingSurface& dc = win.dc;
    view.OnDraw(dc);
    auto nth = [](const ListHeader* list, int n) {
        SListNode* node = SFirst(list);
        while (n-- > 0 && node) node = node->next;
        return node->item;
    };
    auto* w = static_cast<Waveform*>(nth(doc.waveforms, 50));
    // The record in the middle of the window and the next one: the edge between them moves.
    auto* a = static_cast<Edge*>(nth(w->edges, 5000));
    auto* b = static_cast<Edge*>(nth(w->edges, 5001));
    double step = 1e6;
    double relayMs = 0.0, areaPaints = 0.0;
    for (auto _ : state) {
        a->duration += step;
        b->duration -= step;
        step = -step;
        const auto t0 = std::chrono::steady_clock::now();
        view.RowsChanged({w});
        std::vector<LRect> area;
        const bool inArea = view.ChangedArea(area);
        relayMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (inArea) {
            view.OnDrawArea(dc, area);
            ++areaPaints;
        } else {
            view.OnDraw(dc);
        }
        benchmark::DoNotOptimize(dc.Count());
    }
    state.counters["relayout_ms"] = relayMs / static_cast<double>(state.iterations());
    state.counters["area_paints"] = areaPaints / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_PaintAfterEdgeMoveLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAfterChangeLarge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PaintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSmall)->Unit(benchmark::kMillisecond);
