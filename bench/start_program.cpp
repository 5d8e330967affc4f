// The program started with a design file, as from the desktop or a shell, until its window shows
// the diagram's title (the document window is open and mapped): process start, libraries, wx,
// settings, splash, the file read and laid out. Each run gets its own home folder, so that no
// running program takes the file over and no setting carries from one run to the next. Needs a
// display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/diagram_counts.h"
#include "bench/window_shown.h"
#include "document/design_files.h"
#include "document/timing_doc.h"

namespace {

namespace fs = std::filesystem;

void Start(benchmark::State& state, const fs::path& file) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    const std::string title = "Velmora - " + file.filename().string();
    double peak = 0.0;
    for (auto _ : state) {
        const LaunchResult run = LaunchUntilShown(display, {VELMORA_PROGRAM, file.string()},
                                                  [&](const std::string& name) { return name == title; });
        if (!run.shown) {
            state.SkipWithError(run.started ? ("no window titled \"" + title + "\" within 60 s").c_str()
                                            : "the program could not be started");
            break;
        }
        state.SetIterationTime(run.ms / 1e3);
        peak = std::max(peak, run.peakRssMB);
    }
    XCloseDisplay(display);
    // What the program opened, read here by the same load.
    CTimingDoc doc;
    if (doc.Files().LoadDesign(file.string())) ReportCounts(state, doc.m_waveforms, doc.m_relationships);
    state.counters["peak_rss_MB"] = peak;
}

void BM_StartWithFile(benchmark::State& state) {
    Start(state, fs::path(VELMORA_SOURCE_DIR) / "resources/examples/bus_write.vld");
}

}  // namespace

BENCHMARK(BM_StartWithFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

BENCHMARK_MAIN();
