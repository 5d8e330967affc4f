// Opening and saving a large design file: 200 rows of 5,000 edges (and ten times that) written
// through the save path and read back through the load path.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// What the disk alone takes for the file: its bytes read and written to another file of the
// folder, which is then flushed to disk (as the save flushes its own before the rename).
double CopyAndSyncSeconds(const std::string& from, const std::string& to) {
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
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    std::remove(to.c_str());
    return ok ? SecondsSince(start) : -1.0;
}

// File/Save of the document: the whole file written through the temporary file, flushed to disk
// and renamed. Beside each save the same file is copied and flushed (copy_s, not timed), and
// the growth of the process's memory high-water mark over the save is kept (peak_MB, the most
// of any iteration); save_to_copy is the save's time over the copy's.
void BM_SaveDesign(benchmark::State& state) {
    CTimingDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchPath();
    double peak = 0.0, saving = 0.0, copying = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        const double before = StatusMB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (!doc.Files().StoreDesign(path)) state.SkipWithError("save failed");
        state.PauseTiming();
        saving += SecondsSince(start);
        peak = std::max(peak, StatusMB("VmHWM") - before);
        copying += CopyAndSyncSeconds(path, path + ".copy");
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["copy_s"] = benchmark::Counter(copying, benchmark::Counter::kAvgIterations);
    state.counters["save_to_copy"] = copying > 0 ? saving / copying : 0.0;
    struct stat info {};
    state.counters["file_MB"] = ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1 << 20) : 0.0;
    ReportCounts(state, doc.m_waveforms, doc.m_relationships);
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
    ->Iterations(3);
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
