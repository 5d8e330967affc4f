// Edits through the action history, as the commands make them: each iteration records an
// action (which performs it), undoes it and redoes it, on a diagram of many rows.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "document/design_files.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"

namespace {

constexpr double kUnit = 1e6;  // femtoseconds per nanosecond

// rows signals of edges records each, 10 ns apart, in a document measured in nanoseconds.
struct Rows {
    CTimingDoc doc;
    Rows(int rows, int edges) {
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = (edges + 10) * 10 * kUnit;
        for (int r = 0; r < rows; ++r) {
            Waveform* w = NewWaveform();
            w->kind = kKindSignal;
            CopyName(w->name, ("S" + std::to_string(r)).c_str());
            w->height = 700;
            w->condensed = 1;
            w->bitIndex = -1;
            w->edges = ListCreate();
            for (int e = 0; e < edges; ++e)
                AddEdge(nullptr, kLabelDefault, w->edges, e % 2 ? kStateHigh : kStateLow, 10 * kUnit);
            RenumberEdges(w);
            ListAppend(doc.m_waveforms, w);
        }
        doc.Layout().RecalcLayout(1);
    }
    Waveform* Row(int r) { return static_cast<Waveform*>(doc.FindWaveformNode(("S" + std::to_string(r)).c_str())->item); }
};

void BM_StateLevelUndoRedo(benchmark::State& state) {
    Rows d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Waveform* row = d.Row(static_cast<int>(state.range(0)) / 2);  // as the view hands it over
    const std::uint64_t walks = RowNameWalks();
    for (auto _ : state) {
        d.doc.Edits().SetStateLevel(row, 4, -1);
        d.doc.History().Undo();
        d.doc.History().Redo();
    }
    // Walks of the rows by name the edits made (each a walk of every row before the one named).
    state.counters["name_walks"] = benchmark::Counter(static_cast<double>(RowNameWalks() - walks),
                                                      benchmark::Counter::kAvgIterations);
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

// The first edit after File/Open: a state's level changed on the middle row of the diagram just
// opened (each iteration opens the file again, untimed).
void BM_FirstStateLevelAfterOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = "/tmp/velmora_bench_first_edit_" + std::to_string(getpid()) + ".vld";
    {
        Rows d(rows, static_cast<int>(state.range(1)));
        if (!d.doc.Files().StoreDesign(path)) state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CTimingDoc>();
        if (!doc->Files().OnOpenDocument(path)) state.SkipWithError("open failed");
        auto* row = static_cast<Waveform*>(doc->FindWaveformNode(("S" + std::to_string(rows / 2)).c_str())->item);
        state.ResumeTiming();
        doc->Edits().SetStateLevel(row, 4, -1);
        state.PauseTiming();
        state.counters["recorded"] = doc->History().Current() ? 1.0 : 0.0;
        ReportCounts(state, doc->m_waveforms, doc->m_relationships);
        doc.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

void BM_AddStateUndoRedo(benchmark::State& state) {
    Rows d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int middle = static_cast<int>(state.range(0)) / 2;
    for (auto _ : state) {
        d.doc.Edits().AddState(d.Row(middle), 5 * kUnit);
        d.doc.History().Undo();
        d.doc.History().Redo();
        d.doc.History().Undo();
    }
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

void BM_MoveRowUndoRedo(benchmark::State& state) {
    Rows d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string last = "S" + std::to_string(state.range(0) - 1);
    for (auto _ : state) {
        d.doc.Edits().MoveWaveform("S0", last.c_str());
        d.doc.History().Undo();
        d.doc.History().Redo();
        d.doc.History().Undo();
    }
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

}  // namespace

BENCHMARK(BM_StateLevelUndoRedo)->Args({2000, 50})->Args({20000, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStateLevelAfterOpen)->Args({2000, 50})->Args({20000, 50})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddStateUndoRedo)->Args({200, 50})->Args({2000, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveRowUndoRedo)->Args({200, 50})->Args({2000, 50})->Unit(benchmark::kMicrosecond);
