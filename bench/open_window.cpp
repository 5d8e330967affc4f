// File/Open of a large design file until its window has painted, as the program runs it: a new
// document opens the file (OnOpenDocument), a diagram window is made for it and shown, and the
// window paints, including the fit to the window that follows the first paint. The file holds 200
// rows of 5,000 edges (one million edges). Resident memory is reported beside the time: the
// process's peak, and what the open document holds per edge (resident size with the document
// open and painted, less the size before, over the edge count). Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/display_main.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/design_rows.h"
#include "document/design_files.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/wx/timing_view_window.h"

namespace {

constexpr int kRows = 200;
constexpr int kEdgesPerRow = 5000;

std::string g_path;

// Written through the program's save path, in a child process so that the writer's memory stays
// out of this process's peak.
bool WriteDesignFile(const std::string& path) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        CTimingDoc doc;
        doc.m_diagramSettings.endOfDiagram = 12000.0 * kEdgesPerRow;
        AppendDesignRows(doc.m_waveforms, kRows, kEdgesPerRow);
        _exit(doc.Files().StoreDesign(path) ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ResidentBytes() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0.0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0.0;
}

double PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

struct Opened {
    std::unique_ptr<CTimingDoc> doc;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* window = nullptr;
    int paints = 0;
    // Where the time went, in ms: the file read into the document, the window made, the paints.
    double readMs = 0.0, windowMs = 0.0, paintMs = 0.0;

    ~Opened() {
        delete frame;  // the window goes before its document
        doc.reset();
    }
};

// The opening; false when the file did not open or the window did not paint.
bool Open(Opened& o) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    auto t = Clock::now();
    o.doc = std::make_unique<CTimingDoc>();
    o.doc->OnNewDocument();
    if (!o.doc->Files().OnOpenDocument(g_path)) return false;
    o.readMs = ms(t);
    t = Clock::now();
    o.frame = new wxFrame(nullptr, wxID_ANY, "bench");
    o.frame->SetClientSize(1600, 900);
    o.window = new view::TimingViewWindow(o.frame, *o.doc);
    o.window->Bind(wxEVT_PAINT, [&o](wxPaintEvent& e) {
        ++o.paints;
        e.Skip();
    });
    o.frame->Show();
    o.windowMs = ms(t);
    t = Clock::now();
    // The window paints once the display has shown it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (o.paints == 0 && std::chrono::steady_clock::now() < deadline) {
        wxYield();
        o.window->Update();
    }
    // What the first paint queued (the fit to the window) and the paint it asks for.
    wxTheApp->ProcessPendingEvents();
    o.window->Update();
    o.paintMs = ms(t);
    return o.paints > 0;
}

void BM_OpenDesignWindow(benchmark::State& state) {
    double perEdge = -1.0, readMs = 0.0, windowMs = 0.0, paintMs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentBytes();
        auto o = std::make_unique<Opened>();
        state.ResumeTiming();
        if (!Open(*o)) {
            state.SkipWithError("the file did not open or the window did not paint");
            break;
        }
        state.PauseTiming();
        readMs += o->readMs;
        windowMs += o->windowMs;
        paintMs += o->paintMs;
        // The first opening only: later ones reuse what the allocator kept from the one before.
        if (perEdge < 0.0) perEdge = (ResidentBytes() - before) / (static_cast<double>(kRows) * kEdgesPerRow);
        o.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["read_ms"] = readMs / n;
    state.counters["window_ms"] = windowMs / n;
    state.counters["paint_ms"] = paintMs / n;
    state.counters["edges"] = static_cast<double>(kRows) * kEdgesPerRow;
    state.counters["bytes_per_edge"] = perEdge;
    state.counters["peak_rss_MB"] = PeakResidentBytes() / 1e6;
}

}  // namespace

BENCHMARK(BM_OpenDesignWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // VELMORA_BENCH_DIR picks the folder (a RAM folder keeps the disk out of the figures).
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    g_path = std::string(dir && *dir ? dir : "/tmp") + "/velmora_open_" + std::to_string(getpid()) + ".vld";
    if (!WriteDesignFile(g_path)) {
        std::fprintf(stderr, "The design file %s could not be written.\n", g_path.c_str());
        return 1;
    }
    const int result = StartWxOnDisplay(argv[0]) ? RunBenchmarks(argc, argv) : 1;
    std::remove(g_path.c_str());
    return result;
}
