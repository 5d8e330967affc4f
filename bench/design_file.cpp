// Opening and saving a large design file: 200 rows of 5,000 edges (and ten times that) written
// through the save path and read back through the load path.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/design_rows.h"
#include "bench/diagram_counts.h"
#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

namespace {

DesignLists MakeDiagram(int rows, int edges) {
    DesignLists lists;
    lists.waveforms = ListCreate();
    AppendDesignRows(lists.waveforms, rows, edges);
    return lists;
}

// VELMORA_BENCH_DIR picks the folder (a RAM folder keeps the disk's write-back out of the figures).
std::string BenchPath() {
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/velmora_bench_" + std::to_string(getpid()) + ".vld";
}

// A document holding the diagram, with a few relationships between its rows for the layout.
void FillDocument(CTimingDoc& doc, int rows, int edges) {
    DesignLists lists = MakeDiagram(rows, edges);
    ListDestroy(doc.m_waveforms, FreeWaveformItem);
    doc.m_waveforms = lists.waveforms;
    doc.m_diagramSettings.endOfDiagram = 12000.0 * edges;
    doc.m_relationships = ListCreate();
    for (int i = 0; i + 1 < rows; i += 10) {
        Relationship* r = NewRelationship();
        std::snprintf(r->name, sizeof r->name, "Measure%d", i);
        r->relKind = kRelMeasure;
        std::snprintf(r->startRow, sizeof r->startRow, "Sig%d", i);
        std::snprintf(r->endRow, sizeof r->endRow, "Sig%d", i + 1);
        r->startEdge = 1;
        r->endEdge = 3;
        ListAppend(doc.m_relationships, r);
    }
}

// The process's resident memory and its high-water mark, in MB, from /proc/self/status.
double StatusMB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
    std::fclose(f);
    return kb / 1024.0;
}

// Starts a new high-water mark at the present resident memory.
void ResetPeakMemory() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time the process has used so far, in seconds: user and system.
double CpuSeconds() {
    rusage use {};
    ::getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Lets the file system finish what the steps before left it (freed blocks, the journal) before
// the next timed step, so that no step pays for the one before it.
void SettleFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

// The reference the save is held against: the same bytes copied to a new file of the folder and
// flushed to disk, as cp and sync do (-1 when it failed). The copy is removed untimed.
double CopyAndSyncSeconds(const std::string& from, const std::string& to) {
    SettleFileSystem(from);
    const auto start = std::chrono::steady_clock::now();
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    std::vector<char> buffer(1 << 20);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = ::write(out, buffer.data(), static_cast<std::size_t>(n)) == n;
    }
    ok = ok && ::fsync(out) == 0;
    const double seconds = SecondsSince(start);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    std::remove(to.c_str());
    return ok ? seconds : -1.0;
}

// One File/Save of the document as the user's command makes it (the temporary file written,
// flushed and renamed over the old one), timed from a settled file system: seconds and
// processor seconds.
struct SaveTimes {
    double seconds = 0.0, cpu = 0.0;
};
SaveTimes TimeSave(CTimingDoc& doc, const std::string& path) {
    SettleFileSystem(path);
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!doc.Files().StoreDesign(path)) return {-1.0, -1.0};
    return {SecondsSince(start), CpuSeconds() - cpu};
}

// File/Save of the document. The reference, a copy and flush of the same bytes (copy_s), runs
// in the same iterations, before the save and after it in turn, so that both meet the disk in the
// same state; save_to_copy is the save's time over the copy's. peak_MB is the most the process's
// memory high-water mark grew over a save.
void BM_SaveDesign(benchmark::State& state) {
    CTimingDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchPath();
    double peak = 0.0, saving = 0.0, copying = 0.0;
    bool copyFirst = false;  // the first copy needs a saved file
    for (auto _ : state) {
        if (copyFirst) copying += CopyAndSyncSeconds(path, path + ".copy");
        ResetPeakMemory();
        const double before = StatusMB("VmRSS");
        const SaveTimes save = TimeSave(doc, path);
        if (save.seconds < 0) state.SkipWithError("save failed");
        state.SetIterationTime(save.seconds);
        saving += save.seconds;
        peak = std::max(peak, StatusMB("VmHWM") - before);
        if (!copyFirst) copying += CopyAndSyncSeconds(path, path + ".copy");
        copyFirst = !copyFirst;
    }
    state.counters["peak_MB"] = peak;
    state.counters["copy_s"] = benchmark::Counter(copying, benchmark::Counter::kAvgIterations);
    state.counters["save_to_copy"] = copying > 0 ? saving / copying : 0.0;
    struct stat info {};
    state.counters["file_MB"] = ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1 << 20) : 0.0;
    ReportCounts(state, doc.m_waveforms, doc.m_relationships);
    std::remove(path.c_str());
}

// File/Open, then File/Save twice with nothing changed: the first save (timed) against the
// second (again_s), in time and processor time (first_cpu_s, again_cpu_s).
void BM_SaveAfterOpen(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        CTimingDoc doc;
        FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        doc.Files().StoreDesign(path);
    }
    SaveTimes first, again;
    for (auto _ : state) {
        auto doc = std::make_unique<CTimingDoc>();
        if (!doc->Files().OnOpenDocument(path)) state.SkipWithError("open failed");
        const SaveTimes one = TimeSave(*doc, path);
        const SaveTimes two = TimeSave(*doc, path);
        if (one.seconds < 0 || two.seconds < 0) state.SkipWithError("save failed");
        state.SetIterationTime(one.seconds);
        first.cpu += one.cpu;
        again.seconds += two.seconds;
        again.cpu += two.cpu;
    }
    auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["first_cpu_s"] = average(first.cpu);
    state.counters["again_s"] = average(again.seconds);
    state.counters["again_cpu_s"] = average(again.cpu);
    std::remove(path.c_str());
}

// Opens the file at path into a new document at each iteration, timing only the opening, and
// reports what the opened document holds; the file is removed afterwards.
void TimeOpening(benchmark::State& state, const std::string& path) {
    DiagramCounts opened;
    for (auto _ : state) {
        auto* doc = new CTimingDoc;
        if (!doc->Files().LoadDesign(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc->m_waveforms);
        state.PauseTiming();
        opened = CountDiagram(doc->m_waveforms, doc->m_relationships);
        delete doc;
        state.ResumeTiming();
    }
    ReportCounts(state, opened);
    std::remove(path.c_str());
}

// File/Open: the file read into a new document with its recomputation (clock edges, older
// designs, fitting the view, the layout).
void BM_OpenDesign(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        CTimingDoc doc;
        FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        doc.Files().StoreDesign(path);
    }
    TimeOpening(state, path);
}

// Annotations take fresh ids as they are read: many of them must not cost more than linearly.
void BM_OpenManyAnnotations(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        CTimingDoc doc;
        doc.m_annotations = ListCreate();
        for (int i = 0; i < state.range(0); ++i) {
            Annotation* a = NewAnnotation(nullptr, LogFont{});
            a->id = i + 1;
            a->x = 1000.0 * i;
            ListAppend(doc.m_annotations, a);
        }
        doc.Files().StoreDesign(path);
    }
    TimeOpening(state, path);
}

// Relationships of old designs whose values become parameters on opening.
void BM_OpenManyOldRelationships(benchmark::State& state) {
    const std::string path = BenchPath();
    {
        CTimingDoc doc;
        FillDocument(doc, 20, 50);
        for (int i = 0; i < state.range(0); ++i) {
            Relationship* r = NewRelationship();
            std::snprintf(r->name, sizeof r->name, "Delay%d", i + 100);
            r->relKind = kRelConstraint;
            std::snprintf(r->startRow, sizeof r->startRow, "Sig%d", i % 20);
            std::snprintf(r->endRow, sizeof r->endRow, "Sig%d", (i + 1) % 20);
            r->startEdge = 1;
            r->endEdge = 3;
            r->valueExpr = CopyHeapText("[1, 2]");
            ListAppend(doc.m_relationships, r);
        }
        doc.Files().StoreDesign(path);
    }
    TimeOpening(state, path);
}

}  // namespace

BENCHMARK(BM_OpenManyOldRelationships)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenManyAnnotations)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDesign)
    ->Args({200, 5000})
    ->Args({2000, 5000})
    ->Args({1, 10000000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);
BENCHMARK(BM_SaveAfterOpen)->Args({1, 10000000})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_OpenDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
namespace {
// The writer alone, without the file system.
void BM_SerialiseDesign(benchmark::State& state) {
    DesignLists lists = MakeDiagram(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings s;
    for (auto _ : state) {
        std::FILE* f = std::fopen("/dev/null", "wb");
        {
            BinaryWriter out(f);  // hands its last bytes on as it goes, before the file closes
            WriteDesign(out, "x", nullptr, false, ClipboardOptions{}, s, lists);
        }
        std::fclose(f);
    }
    ReportCounts(state, lists.waveforms, lists.relationships);
    FreeDesignLists(lists);
}
}  // namespace
BENCHMARK(BM_SerialiseDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
