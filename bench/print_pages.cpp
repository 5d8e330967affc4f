// Printing a diagram on A4 at 600 dots per inch, five pages across: the job's layout, then every
// page drawn on the recording surface, then the diagram given back, as File/Print does. A diagram
// of 200 rows of 500 edges and one of 20 rows; the cost of a page should not grow with the rows
// the other pages hold (counter "per_page").
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include "bench/bench_diagram.h"
#include "view/print/diagram_print_job.h"
#include "view/recording_surface.h"
#include "view/timing_view.h"

using namespace view;

namespace {
const PrinterMetrics kA4At600{200, 287, 4724, 6780, 600.0, 600.0};

void PrintAll(benchmark::State& state, BenchDiagram& doc) {
    SettingsRecord settings;
    CTimingView view(doc, ViewEnvironment{&settings});
    view.Transform().SetClientSize(1920, 1080);
    view.OnInitialUpdate();
    PrintChoices choices;
    choices.pagesAcross = 5;
    RecordingSurface measure(kA4At600.horzRes, kA4At600.vertRes, kA4At600.ppiX);
    RecordingSurface page(kA4At600.horzRes, kA4At600.vertRes, kA4At600.ppiX);
    page.SetRecording(false);
    int pages = 0;
    for (auto _ : state) {
        DiagramPrintJob job(view, settings, choices);
        pages = job.Begin(measure, kA4At600);
        for (int p = 1; p <= pages; ++p) job.PrintPage(page, p);
        job.End();
        benchmark::DoNotOptimize(page.Count());
    }
    ReportCounts(state, doc.waveforms, doc.relationships);
    state.counters["pages"] = pages;
    state.counters["per_page"] = benchmark::Counter(static_cast<double>(pages),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_PrintLarge(benchmark::State& state) {
    static BenchDiagram doc(200, 500, 100);
    PrintAll(state, doc);
}

void BM_PrintSmall(benchmark::State& state) {
    static BenchDiagram doc(20, 500, 10);
    PrintAll(state, doc);
}
}  // namespace

BENCHMARK(BM_PrintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintSmall)->Unit(benchmark::kMillisecond);
