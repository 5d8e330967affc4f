// Opening and saving a large design file: 200 rows of 5,000 edges (and ten times that) written
// through the save path and read back through the load path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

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

// File/Save of the document: the whole file written through the temporary file and renamed.
void BM_SaveDesign(benchmark::State& state) {
    CTimingDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = BenchPath();
    for (auto _ : state)
        if (!doc.Files().StoreDesign(path)) state.SkipWithError("save failed");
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
BENCHMARK(BM_SaveDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
namespace {
// The writer alone, without the file system.
void BM_SerialiseDesign(benchmark::State& state) {
    DesignLists lists = MakeDiagram(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings s;
    for (auto _ : state) {
        std::FILE* f = std::fopen("/dev/null", "wb");
        BinaryWriter out(f);
        WriteDesign(out, "x", nullptr, false, ClipboardOptions{}, s, lists);
        std::fclose(f);
    }
    ReportCounts(state, lists.waveforms, lists.relationships);
    FreeDesignLists(lists);
}
}  // namespace
BENCHMARK(BM_SerialiseDesign)->Args({200, 5000})->Args({2000, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);
