// File/Open of a large design file until its window has painted, as the program runs it: a new
// document opens the file (OnOpenDocument), a diagram window is made for it and shown, and the
// window paints, including the fit to the window that follows the first paint. The file holds 200
// rows of 5,000 edges (one million edges), and ten times as many rows in the second benchmark.
// Resident memory is reported beside the time: the process's peak (getrusage), and what the open
// document holds per edge (resident size with the document read, and with it painted, less the
// size before, over the edges the opened document holds).
// Beside it, on ten million edges of two shapes, the program and the waveform viewer GTKWave are
// each started as from a shell, on the design file and on a VCD of the same rows and value changes,
// and timed to the same point: their window is mapped and shows the rows' data (pixels of the
// colour each draws it in, polled from the display), so that the ratio of the two comes from one
// run; the time until that drawing has settled is reported beside it. The viewer shows every row's
// trace, as ours has every row, and then only the traces of the rows its window shows. Each one's
// memory is its own peak, read from the kernel before it is ended. Also the first edit made in the
// window an open made, and the repaint that follows it. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/display_main.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "bench/simulator_rows.h"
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

// The same rows as a VCD, in femtoseconds: a signal as a 1-bit wire, a bus as a vector of its
// bits (a valid state a value, an invalid one x, high Z z), in scopes of rowsPerScope rows inside
// top (all in top when 0). Each state is one value change at its start, so the file holds as
// many value changes as the rows hold edges.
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
    for (int b = w->bitCount - 1; b >= 0; --b) bits += (index >> b) & 1 ? '1' : '0';
    return bits + " ";
}

// The name the viewer gives the row's trace: its scopes, its name and a vector's bits.
std::string TraceName(const Waveform* w, int row, int rowsPerScope) {
    std::string name = "top.";
    if (rowsPerScope > 0) name += "u" + std::to_string(row / rowsPerScope) + ".";
    name += w->name;
    if (w->kind == kKindBus) name += "[" + std::to_string(w->msb) + ":" + std::to_string(w->lsb) + "]";
    return name;
}

bool WriteVcd(std::FILE* f, ListHeader* waveforms, int rowsPerScope) {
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
        const int r = static_cast<int>(rows.size());
        if (rowsPerScope > 0 && r % rowsPerScope == 0) {
            if (r > 0) std::fprintf(f, "$upscope $end\n");
            std::fprintf(f, "$scope module u%d $end\n", r / rowsPerScope);
        }
        rows.push_back({w, VcdIdentifier(r), SFirst(w->edges), 0, 0});
        std::fprintf(f, "$var wire %d %s %s $end\n", w->kind == kKindBus ? w->bitCount : 1, rows.back().id.c_str(), w->name);
    }
    if (rowsPerScope > 0 && !rows.empty()) std::fprintf(f, "$upscope $end\n");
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

// The viewer's save file: the traces of the first traces rows in the wave view (single bits as
// they are, vectors in hex), the window as large as ours opens (1024 x 720).
bool WriteSaveFile(std::FILE* f, ListHeader* waveforms, int rowsPerScope, int traces) {
    std::fprintf(f, "[size] 1024 720\n");
    int row = 0;
    for (SListNode* n = SFirst(waveforms); n && row < traces; n = n->next, ++row) {
        const auto* w = static_cast<const Waveform*>(n->item);
        std::fprintf(f, "%s\n%s\n", w->kind == kKindBus ? "@22" : "@28", TraceName(w, row, rowsPerScope).c_str());
    }
    return std::ferror(f) == 0;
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
    ~DesignFile() { std::remove(m_path.c_str()); }
    DesignFile(const DesignFile&) = delete;
    DesignFile& operator=(const DesignFile&) = delete;
    const std::string& Path() const { return m_path; }
    bool Written() const { return m_written; }

private:
    std::string m_path;
    bool m_written;
};

// Rows of kEdgesPerRow edges: state.range(0).
void BM_OpenDesignWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const DesignFile file(rows);
    if (!file.Written()) {
        state.SkipWithError("the design file could not be written");
        return;
    }
    double perEdge = -1.0, readPerEdge = 0.0, readMs = 0.0, windowMs = 0.0, paintMs = 0.0;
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
// middle row changed from the view's menu (to one that ends no transition a measure is tied to).
// edit_ms is the edit as the document runs it (with what it tells the window), paint_ms the
// window's repaint that follows.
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

// The program beside the peer viewer, both started as from a shell on ten million edges of one
// shape: the design rows above (2,000 rows of 5,000 edges in one scope), or rows as a logic
// simulator dumps them (simulator_rows.h: a clock and 2,000 signals in scopes of 100).
enum Shape { kDesignShape = 0, kSimulatorShape = 1 };
constexpr int kShapeRows = 2000, kSimulatorCycles = 20000, kRowsPerScope = 100;
// The viewer's rows that fill its window (1024 x 720), and a few more.
constexpr int kShownTraces = 32;

const char* ShapeName(int shape) { return shape == kSimulatorShape ? "simulator" : "design"; }

// What the files of a shape hold: the rows and edges our reader opens from the design file, and
// the signals and value changes the VCD holds.
struct ShapeCounts {
    bool written = false;
    DiagramCounts opened;
    double vcdSignals = 0.0, vcdChanges = 0.0;
};

// A shape's files, written (and counted) in a child process, so that their ten million edges stay
// out of this process: the design file, its rows as a VCD and the viewer's save file that shows
// them. Removed when the program ends.
class ShapeFiles {
public:
    explicit ShapeFiles(int shape)
        : m_design(PathFor(kShapeRows, shape == kSimulatorShape ? "_simulator.vld" : "_design.vld")),
          m_vcd(PathFor(kShapeRows, shape == kSimulatorShape ? "_simulator.vcd" : "_design.vcd")),
          m_saveAll(PathFor(kShapeRows, shape == kSimulatorShape ? "_simulator_all.gtkw" : "_design_all.gtkw")),
          m_saveShown(PathFor(kShapeRows, shape == kSimulatorShape ? "_simulator_shown.gtkw" : "_design_shown.gtkw")) {
        int channel[2];
        if (pipe(channel) != 0) return;
        const pid_t child = fork();
        if (child == 0) {
            ::close(channel[0]);
            const ShapeCounts counts = Write(shape);
            const bool sent = ::write(channel[1], &counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
            _exit(sent ? 0 : 1);
        }
        ::close(channel[1]);
        if (child > 0 && ::read(channel[0], &m_counts, sizeof m_counts) != static_cast<ssize_t>(sizeof m_counts))
            m_counts = ShapeCounts{};
        ::close(channel[0]);
        if (child > 0) waitpid(child, nullptr, 0);
    }
    ~ShapeFiles() {
        for (const std::string* path : {&m_design, &m_vcd, &m_saveAll, &m_saveShown}) std::remove(path->c_str());
    }
    ShapeFiles(const ShapeFiles&) = delete;
    ShapeFiles& operator=(const ShapeFiles&) = delete;

    const std::string& Design() const { return m_design; }
    const std::string& Vcd() const { return m_vcd; }
    // The save file with every row's trace, or with those of the rows the window shows.
    const std::string& Save(bool everyRow) const { return everyRow ? m_saveAll : m_saveShown; }
    const ShapeCounts& Counts() const { return m_counts; }

private:
    ShapeCounts Write(int shape) const {
        ShapeCounts counts;
        const int rowsPerScope = shape == kSimulatorShape ? kRowsPerScope : 0;
        {
            CTimingDoc doc;
            if (shape == kSimulatorShape) {
                AppendSimulatorRows(doc.m_waveforms, kShapeRows, kSimulatorCycles);
                doc.m_diagramSettings.endOfDiagram = kSimulatorPeriod * kSimulatorCycles;
            } else {
                AppendDesignRows(doc.m_waveforms, kShapeRows, kEdgesPerRow);
                doc.m_diagramSettings.endOfDiagram = 12000.0 * kEdgesPerRow;
            }
            if (!doc.Files().StoreDesign(m_design)) return counts;
            std::FILE* vcd = std::fopen(m_vcd.c_str(), "w");
            std::FILE* saveAll = std::fopen(m_saveAll.c_str(), "w");
            std::FILE* saveShown = std::fopen(m_saveShown.c_str(), "w");
            bool written = vcd && saveAll && saveShown && WriteVcd(vcd, doc.m_waveforms, rowsPerScope) &&
                           WriteSaveFile(saveAll, doc.m_waveforms, rowsPerScope, kShapeRows + 1) &&
                           WriteSaveFile(saveShown, doc.m_waveforms, rowsPerScope, kShownTraces);
            for (std::FILE* f : {vcd, saveAll, saveShown})
                if (f) written = std::fclose(f) == 0 && written;
            if (!written) return counts;
            // Every state is one value change.
            const DiagramCounts generated = CountDiagram(doc.m_waveforms, nullptr);
            counts.vcdSignals = generated.rows;
            counts.vcdChanges = generated.edges;
        }
        CTimingDoc opened;
        if (!opened.Files().LoadDesign(m_design)) return counts;
        counts.opened = CountDiagram(opened.m_waveforms, opened.m_relationships);
        counts.written = true;
        return counts;
    }

    std::string m_design, m_vcd, m_saveAll, m_saveShown;
    ShapeCounts m_counts;
};

const ShapeFiles& FilesOf(int shape) {
    static std::map<int, std::unique_ptr<ShapeFiles>> files;
    auto& f = files[shape];
    if (!f) f = std::make_unique<ShapeFiles>(shape);
    return *f;
}

// The colours the two programs draw their rows' data in, on their default colours. Ours: at a
// zoom where a row's edges crowd closer than a step, as these rows do fitted to the window, the
// row is drawn as a cyan bar. The viewer's: its traces are green, bright for a line and darker
// where the changes crowd. Neither colour is in either window before its rows are drawn (a window
// not yet painted shows black).
bool OwnRowData(std::uint32_t rgb) { return rgb == 0x00FFFF; }
bool PeerTraceData(std::uint32_t rgb) { return (rgb >> 16) < 0x40 && ((rgb >> 8) & 0xFF) >= 0x80 && (rgb & 0xFF) < 0x40; }
// Pixels of that colour in the window (DataPixels) that show that rows are drawn: a few rows'
// worth (a trace or bar across a third of the window is about 300).
constexpr long kDrawnPixels = 5000;

// One start of a program until its rows' data is drawn: launched with env, its window (titled
// as title accepts) mapped, then kDrawnPixels of its data colour in it (WaitUntilDrawn); then
// until those pixels stay the same (WaitUntilSettled: a window may draw the rows before its
// layout is done, and draw them again). Then the program is ended.
struct DrawnRun {
    bool started = false, shown = false, drawn = false, settled = false;
    double shownMs = 0.0, drawnMs = 0.0, settledMs = 0.0;
    double peakRssMB = 0.0;  // the program's own (PeakResidentMB), read once settled
};

DrawnRun RunUntilDrawn(Display* display, const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::function<bool(const std::string&)>& title, DataColour isData) {
    using Clock = std::chrono::steady_clock;
    DrawnRun result;
    const auto start = Clock::now();
    const Launched run = LaunchAndWait(display, args, env, title, std::chrono::seconds(120));
    if (!run.pid) return result;
    result.started = true;
    result.shown = run.shown;
    result.shownMs = run.ms;
    if (run.shown)
        result.drawn = WaitUntilDrawn(display, run.window, run.pid, isData, kDrawnPixels, start + std::chrono::seconds(180));
    result.drawnMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (result.drawn)
        result.settled = WaitUntilSettled(display, run.window, run.pid, isData, start + std::chrono::seconds(180));
    result.settledMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.peakRssMB = PeakResidentMB(run.pid);
    ::kill(run.pid, SIGKILL);  // nothing to save
    ::waitpid(run.pid, nullptr, 0);
    return result;
}

// A program's runs summed, and their counters: shown_ms, the window mapped; settled_ms, its
// data pixels the same over four looks (WaitUntilSettled); its own peak once settled.
struct DrawnTotals {
    double shownMs = 0.0, drawnMs = 0.0, settledMs = 0.0, peak = 0.0;

    void Report(benchmark::State& state, const char* peakName) const {
        const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["shown_ms"] = shownMs / n;
        state.counters["settled_ms"] = settledMs / n;
        state.counters[peakName] = peak;
    }
};

// Adds a run to the totals; false when it failed (the benchmark is skipped with why).
bool Count(benchmark::State& state, const DrawnRun& run, const char* program, DrawnTotals& totals) {
    if (!run.settled) {
        const std::string why = !run.started ? std::string(program) + " could not be started"
                                : !run.shown ? std::string(program) + " showed no window"
                                : !run.drawn ? std::string(program) + " drew no rows within 180 s"
                                             : std::string(program) + " did not settle within 180 s";
        state.SkipWithError(why.c_str());
        return false;
    }
    totals.shownMs += run.shownMs;
    totals.drawnMs += run.drawnMs;
    totals.settledMs += run.settledMs;
    totals.peak = std::max(totals.peak, run.peakRssMB);
    return true;
}

// Adds a run as Count does, and times the iteration by it, until drawn.
bool Add(benchmark::State& state, const DrawnRun& run, const char* program, DrawnTotals& totals) {
    if (!Count(state, run, program, totals)) return false;
    state.SetIterationTime(run.drawnMs / 1e3);
    return true;
}

// The display and the shape's files that a run of either program needs; none (the benchmark
// skipped with the reason) when either is missing.
const ShapeFiles* StartShapeRun(benchmark::State& state, int shape, Display*& display) {
    display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return nullptr;
    }
    const ShapeFiles& files = FilesOf(shape);
    if (!files.Counts().written) {
        state.SkipWithError("the files could not be written");
        XCloseDisplay(display);
        display = nullptr;
        return nullptr;
    }
    return &files;
}

// One start of our program on a shape's design file, in a home of its own (as start_program.cpp).
DrawnRun RunOwnUntilDrawn(Display* display, const ShapeFiles& files) {
    const std::string title = "Velmora - " + std::filesystem::path(files.Design()).filename().string();
    PrivateHome home;
    return RunUntilDrawn(display, {VELMORA_PROGRAM, files.Design()}, home.Environment(),
                         [&](const std::string& name) { return name == title; }, OwnRowData);
}

// Our program started with the design file of shape state.range(0) (its own home, as
// start_program.cpp), timed from its launch until its diagram window is mapped and its rows are
// drawn in it: kDrawnPixels of the colour it draws them in at this zoom (OwnRowData). Counters:
// shown_ms, settled_ms and peak_rss_MB (DrawnTotals; the peak is the program's own VmHWM); rows
// and edges, what our reader opens from the file.
void BM_OpenUntilDrawn(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    state.SetLabel(ShapeName(shape));
    Display* display = nullptr;
    const ShapeFiles* shapeFiles = StartShapeRun(state, shape, display);
    if (!shapeFiles) return;
    const ShapeFiles& files = *shapeFiles;
    DrawnTotals totals;
    for (auto _ : state)
        if (!Add(state, RunOwnUntilDrawn(display, files), "the program", totals)) break;
    XCloseDisplay(display);
    ReportCounts(state, files.Counts().opened);
    totals.Report(state, "peak_rss_MB");
}

// The viewer (GTKWave) started on the VCD of the same rows with a save file that puts traces in
// its wave view, zoomed to fit the whole as ours is; timed from its launch until its window is
// mapped and the traces are drawn in it: kDrawnPixels of the trace colour (PeerTraceData).
// state.range(1): 1 to run it with glibc's heap trim threshold at 256 MB (the C library then
// keeps freed heap instead of giving it back to the kernel after each block the viewer
// compresses), 0 as it runs by default. state.range(2): 1 for every row's trace in the view, as
// ours has every row in its diagram (the viewer then holds every row's changes unpacked), 0 for
// the rows its window shows only (kShownTraces; the others stay packed). Counters: shown_ms,
// settled_ms and peer_peak_rss_MB (DrawnTotals; the peak is the viewer's own VmHWM); signals,
// value_changes and traces, what the VCD holds and the view shows. Each iteration also starts our
// program on the same rows, before the viewer in one iteration and after it in the next, so that
// both programs' runs share the same minutes of the machine's load: own_to_peer,
// own_to_peer_settled and own_to_peer_peak_rss are our times (until drawn, until settled) and
// peak over the viewer's, from these paired runs.
void BM_PeerViewerOpen(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    const bool trim = state.range(1) != 0, everyRow = state.range(2) != 0;
    state.SetLabel(std::string(ShapeName(shape)) + (everyRow ? ", every row's trace" : ", the shown rows' traces") +
                   (trim ? ", trim threshold 256 MB" : ", default heap trim"));
    Display* display = nullptr;
    const ShapeFiles* shapeFiles = StartShapeRun(state, shape, display);
    if (!shapeFiles) return;
    const ShapeFiles& files = *shapeFiles;
    const auto peerRun = [&] {
        PrivateHome home;
        std::vector<std::string> env = home.Environment();
        if (trim) env.push_back("GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456");
        return RunUntilDrawn(display, {"gtkwave", "--rcvar", "do_initial_zoom_fit 1", files.Vcd(), files.Save(everyRow)},
                             env, [](const std::string& name) { return name.rfind("GTKWave - ", 0) == 0; },
                             PeerTraceData);
    };
    DrawnTotals totals, own;
    bool ownFirst = true;
    for (auto _ : state) {
        if (ownFirst && !Count(state, RunOwnUntilDrawn(display, files), "the program", own)) break;
        if (!Add(state, peerRun(), "GTKWave (make bench installs the gtkwave package)", totals)) break;
        if (!ownFirst && !Count(state, RunOwnUntilDrawn(display, files), "the program", own)) break;
        ownFirst = !ownFirst;
    }
    XCloseDisplay(display);
    state.counters["signals"] = files.Counts().vcdSignals;
    state.counters["value_changes"] = files.Counts().vcdChanges;
    state.counters["traces"] = everyRow ? files.Counts().vcdSignals : std::min<double>(kShownTraces, files.Counts().vcdSignals);
    totals.Report(state, "peer_peak_rss_MB");
    if (totals.drawnMs > 0.0 && own.drawnMs > 0.0 && totals.peak > 0.0) {
        state.counters["own_to_peer"] = own.drawnMs / totals.drawnMs;
        state.counters["own_to_peer_settled"] = own.settledMs / totals.settledMs;
        state.counters["own_to_peer_peak_rss"] = own.peak / totals.peak;
    }
}

}  // namespace

// One million edges, then ten million (once: it is long, and its peak is the process's).
BENCHMARK(BM_FirstEditInOpenedWindow)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesignWindow)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesignWindow)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
// Each shape: ours, then the viewer (each of its runs paired with one of ours) as it runs by
// default and without trimming its heap, with every row's trace and with the shown rows' only (the
// same picture as ours on the screen).
BENCHMARK(BM_OpenUntilDrawn)->Arg(kDesignShape)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PeerViewerOpen)->ArgsProduct({{kDesignShape}, {0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_OpenUntilDrawn)->Arg(kSimulatorShape)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_PeerViewerOpen)->ArgsProduct({{kSimulatorShape}, {0, 1}, {1, 0}})->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv) { return StartWxOnDisplay(argv[0]) ? RunBenchmarks(argc, argv) : 1; }
