// File/Open of a large design file until its window has painted, as the program runs it: a new
// document opens the file (OnOpenDocument), a diagram window is made for it and shown, and the
// window paints, including the fit to the window that follows the first paint. The file holds 200
// rows of 5,000 edges (one million edges), and ten times as many rows in the second benchmark.
// Resident memory is reported beside the time: the process's peak (getrusage), and what the open
// document holds per edge (resident size with the document read, and with it painted, less the
// size before, over the edges the opened document holds). Beside it, the waveform viewer GTKWave
// opens a VCD of the same rows and value changes, from its launch until its window is mapped, so
// that the ratio of the two comes from one run. Also the first edit made in the window an open
// made, and the repaint that follows it. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/display_main.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/design_rows.h"
#include "bench/diagram_counts.h"
#include "document/design_files.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/wx/timing_view_window.h"
// Last: the X headers define names that others use.
#include "bench/window_shown.h"

namespace {

constexpr int kEdgesPerRow = 5000;

// VELMORA_BENCH_DIR picks the folder (a RAM folder keeps the disk out of the figures).
std::string PathFor(int rows, const char* extension = ".vld") {
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/velmora_open_" + std::to_string(getpid()) + "_" +
           std::to_string(rows) + extension;
}

// Runs write in a child process, so that the writer's memory stays out of this process's peak.
template <class Write>
bool WriteInChild(Write write) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(write() ? 0 : 1);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Written through the program's save path.
bool WriteDesignFile(const std::string& path, int rows) {
    return WriteInChild([&] {
        CTimingDoc doc;
        doc.m_diagramSettings.endOfDiagram = 12000.0 * kEdgesPerRow;
        AppendDesignRows(doc.m_waveforms, rows, kEdgesPerRow);
        return doc.Files().StoreDesign(path);
    });
}

// The same rows as a VCD, in femtoseconds: a signal as a 1-bit wire, a bus as an 8-bit vector
// (a valid state a value, an invalid one x, high Z z). Each state is one value change at its
// start, so the file holds as many value changes as the rows hold edges.
std::string VcdIdentifier(int n) {
    std::string id;
    do {
        id += static_cast<char>(33 + n % 94);
        n /= 94;
    } while (n > 0);
    return id;
}

std::string VcdValue(const Waveform* w, std::int32_t state, int index) {
    if (w->kind != kKindBus) return state == kStateHigh ? "1" : state == kStateLow ? "0" : state == kStateHighZ ? "z" : "x";
    if (state != kStateValid) return state == kStateHighZ ? "bz " : "bx ";
    std::string bits = "b";
    for (int b = 7; b >= 0; --b) bits += (index >> b) & 1 ? '1' : '0';
    return bits + " ";
}

bool WriteVcd(std::FILE* f, ListHeader* waveforms) {
    std::fprintf(f, "$timescale 1 fs $end\n$scope module top $end\n");
    struct Cursor {
        const Waveform* row;
        std::string id;
        SListNode* edge;
        int index;
        long long start;  // of the edge's state
    };
    std::vector<Cursor> rows;
    for (SListNode* n = SFirst(waveforms); n; n = n->next) {
        const auto* w = static_cast<const Waveform*>(n->item);
        rows.push_back({w, VcdIdentifier(static_cast<int>(rows.size())), SFirst(w->edges), 0, 0});
        std::fprintf(f, "$var wire %d %s %s $end\n", w->kind == kKindBus ? 8 : 1, rows.back().id.c_str(), w->name);
    }
    std::fprintf(f, "$upscope $end\n$enddefinitions $end\n");
    // The rows' changes in time order.
    using Next = std::pair<long long, std::size_t>;
    std::priority_queue<Next, std::vector<Next>, std::greater<Next>> queue;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].edge) queue.push({0, r});
    long long now = -1;
    while (!queue.empty()) {
        auto [t, r] = queue.top();
        queue.pop();
        Cursor& c = rows[r];
        if (t != now) std::fprintf(f, "#%lld\n", now = t);
        const auto* e = static_cast<const Edge*>(c.edge->item);
        std::fprintf(f, "%s%s\n", VcdValue(c.row, e->state, c.index).c_str(), c.id.c_str());
        c.start += std::llround(e->duration);
        c.edge = c.edge->next;
        ++c.index;
        if (c.edge) queue.push({c.start, r});
    }
    return std::ferror(f) == 0;
}

bool WriteVcdFile(const std::string& path, int rows) {
    return WriteInChild([&] {
        ListHeader* waveforms = ListCreate();
        AppendDesignRows(waveforms, rows, kEdgesPerRow);
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        const bool written = WriteVcd(f, waveforms);
        return std::fclose(f) == 0 && written;
    });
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
    double readResident = 0.0;

    ~Opened() {
        delete frame;  // the window goes before its document
        doc.reset();
    }
};

// The opening; false when the file did not open or the window did not paint.
bool Open(Opened& o, const std::string& path) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    };
    auto t = Clock::now();
    o.doc = std::make_unique<CTimingDoc>();
    o.doc->OnNewDocument();
    if (!o.doc->Files().OnOpenDocument(path)) return false;
    o.readMs = ms(t);
    o.readResident = ResidentBytes();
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

// The file of rows rows, written once; removed when the program ends.
class DesignFile {
public:
    explicit DesignFile(int rows) : m_path(PathFor(rows)), m_written(WriteDesignFile(m_path, rows)) {}
    DesignFile(int rows, bool (*write)(const std::string&, int), const char* extension)
        : m_path(PathFor(rows, extension)), m_written(write(m_path, rows)) {}
    ~DesignFile() { std::remove(m_path.c_str()); }
    DesignFile(const DesignFile&) = delete;
    DesignFile& operator=(const DesignFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Written() const { return m_written; }

private:
    std::string m_path;
    bool m_written;
};

// Our opening's mean ms by row count, for the viewer's ratio in the same run.
std::map<int, double>& OwnOpenMs() {
    static std::map<int, double> ms;
    return ms;
}

// Rows of kEdgesPerRow edges: state.range(0).
void BM_OpenDesignWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const DesignFile file(rows);
    if (!file.Written()) {
        state.SkipWithError("the design file could not be written");
        return;
    }
    double perEdge = -1.0, readPerEdge = 0.0, readMs = 0.0, windowMs = 0.0, paintMs = 0.0, totalMs = 0.0;
    DiagramCounts opened;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentBytes();
        auto o = std::make_unique<Opened>();
        state.ResumeTiming();
        if (!Open(*o, file.Path())) {
            state.SkipWithError("the file did not open or the window did not paint");
            break;
        }
        state.PauseTiming();
        readMs += o->readMs;
        windowMs += o->windowMs;
        paintMs += o->paintMs;
        totalMs += o->readMs + o->windowMs + o->paintMs;
        opened = CountDiagram(o->doc->m_waveforms, o->doc->m_relationships);
        // The first opening only: later ones reuse what the allocator kept from the one before.
        if (perEdge < 0.0 && opened.edges > 0.0) {
            readPerEdge = (o->readResident - before) / opened.edges;
            perEdge = (ResidentBytes() - before) / opened.edges;
        }
        o.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    OwnOpenMs()[rows] = totalMs / n;
    state.counters["read_ms"] = readMs / n;
    state.counters["window_ms"] = windowMs / n;
    state.counters["paint_ms"] = paintMs / n;
    ReportCounts(state, opened);
    state.counters["edges_written"] = static_cast<double>(rows) * kEdgesPerRow;
    state.counters["bytes_per_edge"] = perEdge;
    state.counters["read_bytes_per_edge"] = readPerEdge;
    state.counters["peak_rss_MB"] = PeakResidentBytes() / 1e6;
}

// The first edit after File/Open, in the window the open made: rows of 50 edges with a measure
// between each row and the next, opened and painted (untimed), then the level of a state on the
// middle row changed from the view's menu (to one that ends no transition a measure is tied to). edit_ms is the edit as the document runs it (with
// what it tells the window), paint_ms the window's repaint that follows.
void BM_FirstEditInOpenedWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = PathFor(rows, ".first-edit.vld");
    const bool written = WriteInChild([&] {
        CTimingDoc doc;
        doc.m_diagramSettings.endOfDiagram = 12000.0 * 50;
        AppendDesignRows(doc.m_waveforms, rows, 50);
        doc.m_relationships = ListCreate();
        for (int i = 0; i + 1 < rows; ++i) {
            Relationship* r = NewRelationship();
            std::snprintf(r->name, sizeof r->name, "M%d", i);
            r->relKind = kRelMeasure;
            std::snprintf(r->startRow, sizeof r->startRow, "Sig%d", i);
            std::snprintf(r->endRow, sizeof r->endRow, "Sig%d", i + 1);
            r->startEdge = 1 + 2 * (i % 20);
            r->endEdge = 3 + 2 * (i % 20);
            ListAppend(doc.m_relationships, r);
        }
        return doc.Files().StoreDesign(path);
    });
    if (!written) {
        state.SkipWithError("the design file could not be written");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double editMs = 0.0, paintMs = 0.0;
    DiagramCounts opened;
    for (auto _ : state) {
        state.PauseTiming();
        auto o = std::make_unique<Opened>();
        if (!Open(*o, path)) {
            state.SkipWithError("the file did not open or the window did not paint");
            break;
        }
        const std::string name = "Sig" + std::to_string(rows / 2 - rows / 2 % 2);  // a signal
        auto* row = static_cast<Waveform*>(o->doc->FindWaveformNode(name.c_str())->item);
        const int paintsBefore = o->paints;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        o->doc->Edits().SetStateLevel(row, 2, kStateHighZ);  // merges with neither neighbour
        const auto t1 = Clock::now();
        wxTheApp->ProcessPendingEvents();
        o->window->Update();
        const auto t2 = Clock::now();
        state.PauseTiming();
        editMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.counters["repainted"] = o->paints > paintsBefore ? 1.0 : 0.0;
        opened = CountDiagram(o->doc->m_waveforms, o->doc->m_relationships);
        o.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["edit_ms"] = editMs / n;
    state.counters["paint_ms"] = paintMs / n;
    ReportCounts(state, opened);
}

// GTKWave started on the VCD of the same rows, timed from its launch until its window, titled
// with the file, is mapped; with own_to_peer, our opening's time over the viewer's when
// BM_OpenDesignWindow of the same rows ran before it in this run.
void BM_PeerViewerOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    const DesignFile file(rows, WriteVcdFile, ".vcd");
    if (!file.Written()) {
        state.SkipWithError("the VCD could not be written");
        XCloseDisplay(display);
        return;
    }
    const std::string title = "GTKWave - " + file.Path();
    double totalMs = 0.0, peak = 0.0;
    for (auto _ : state) {
        const LaunchResult run = LaunchUntilShown(display, {"gtkwave", file.Path()},
                                                  [&](const std::string& name) { return name == title; });
        if (!run.shown) {
            state.SkipWithError(run.started ? "GTKWave showed no window within 60 s"
                                            : "GTKWave could not be started (make bench installs the gtkwave package)");
            break;
        }
        state.SetIterationTime(run.ms / 1e3);
        totalMs += run.ms;
        peak = std::max(peak, run.peakRssMB);
    }
    XCloseDisplay(display);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    // The rows and value changes the VCD holds: the generated rows, read back as the viewer has them.
    ListHeader* waveforms = ListCreate();
    AppendDesignRows(waveforms, rows, kEdgesPerRow);
    ReportCounts(state, waveforms, nullptr);
    ListDestroy(waveforms, FreeWaveformItem);
    state.counters["peer_peak_rss_MB"] = peak;
    const auto own = OwnOpenMs().find(rows);
    if (own != OwnOpenMs().end() && totalMs > 0.0) state.counters["own_to_peer"] = own->second / (totalMs / n);
}

}  // namespace

// One million edges, then ten million (once: it is long, and its peak is the process's); the
// viewer on the same rows after each.
BENCHMARK(BM_FirstEditInOpenedWindow)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesignWindow)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PeerViewerOpen)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_OpenDesignWindow)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeerViewerOpen)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) { return StartWxOnDisplay(argv[0]) ? RunBenchmarks(argc, argv) : 1; }
