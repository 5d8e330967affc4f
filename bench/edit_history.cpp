// Edits through the action history, as the commands make them: each iteration records an
// action (which performs it), undoes it and redoes it, on a diagram of many rows. Search &
// Replace over every row and the steps beside many annotations and sample events run with the
// window's update, as the program runs them.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/window_updates.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/object_copies.h"
#include "settings/settings_record.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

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

// The rows in a view with the window's update, as the program shows them.
struct ShownRows : Rows {
    SettingsRecord settings;
    view::TimingDocSource source{doc};
    view::CTimingView view{source, view::ViewEnvironment{&settings}};
    std::unique_ptr<WindowUpdates> window;

    ShownRows(int rows, int edges) : Rows(rows, edges) {
        view.Transform().SetClientSize(1920, 1080);
        view.Transform().SetScreenDpi(96.0);
        view.OnInitialUpdate();
        window = std::make_unique<WindowUpdates>(doc, view, [](const std::vector<view::LRect>*) {});
        doc.AddView(window.get());
    }
    ~ShownRows() { doc.RemoveView(window.get()); }
};

double MsSince(std::chrono::steady_clock::time_point& t) {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - t).count();
    t = now;
    return ms;
}

// Search & Replace renaming every row ("S" to "T") as its dialog's OK does (the check that no two
// rows end with one name, then the step), and its Undo, each with the window's update.
void BM_SearchReplaceEveryRow(benchmark::State& state) {
    ShownRows d(static_cast<int>(state.range(0)), 10);
    const std::uint64_t walks = RowNameWalks();
    double replaceMs = 0.0, undoMs = 0.0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        if (!d.doc.Edits().CanReplaceNames("S", "T", 1, 0)) {
            state.SkipWithError("the replacement was refused");
            break;
        }
        d.doc.Edits().ReplaceWaveformNames("S", "T", 1, 0);
        replaceMs += MsSince(t);
        d.doc.History().Undo();
        undoMs += MsSince(t);
    }
    if (!d.doc.FindWaveformNode("S0")) state.SkipWithError("the undo did not give the names back");
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["replace_ms"] = replaceMs / n;
    state.counters["undo_ms"] = undoMs / n;
    state.counters["name_walks"] = static_cast<double>(RowNameWalks() - walks) / n;
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

// 200 rows beside `count` annotations anchored to them and `count` sample events between them,
// none on the two rows the steps edit (S0 and S1, tied by one delay of 20 ns).
struct NotedRows : ShownRows {
    Relationship* delay = nullptr;

    explicit NotedRows(int count) : ShownRows(200, 50) {
        doc.m_annotations = ListCreate();
        doc.m_sampleEvents = ListCreate();
        for (int i = 0; i < count; ++i) {
            const std::string row = "S" + std::to_string(2 + i % 198), other = "S" + std::to_string(2 + (i + 7) % 198);
            Annotation* a = NewAnnotation(nullptr, LogFont{});
            a->id = i + 1;
            CopyName(a->anchorRow, row.c_str());
            a->anchorDistance = 100;
            ListAppend(doc.m_annotations, a);
            SampleEvent* e = NewSampleEvent();
            CopyName(e->name, ("E" + std::to_string(i)).c_str());
            CopyName(e->triggerRow, row.c_str());
            CopyName(e->secondRow, other.c_str());
            CopyName(e->hostRow, row.c_str());
            e->edge = 1 + 2 * (i % 20);
            ListAppend(doc.m_sampleEvents, e);
        }
        delay = NewRelationship();
        delay->relKind = kRelDelay;
        CopyName(delay->name, "D0");
        CopyName(delay->startRow, "S0");
        CopyName(delay->endRow, "S1");
        delay->startEdge = 3;
        delay->endEdge = 7;
        SetHeapText(&delay->valueExpr, "20");
        doc.m_relationships = ListCreate();
        ListAppend(doc.m_relationships, delay);
        doc.Layout().RecalcLayout(1);
        doc.UpdateAllViews(nullptr);
    }
};

// The transition of S0 the delay starts at moved one nanosecond later and back as the Edge dialog
// moves it (the move a drag ends with), with the delay and the window's update: as costly beside
// 5,000 annotations and sample events on other rows as beside 500.
void BM_EdgeMoveBesideNotesAndEvents(benchmark::State& state) {
    NotedRows d(static_cast<int>(state.range(0)));
    Waveform* row = d.Row(0);
    const auto at = static_cast<std::int32_t>(GetEdgeTime(row, 3) / kUnit);
    bool forth = false;
    for (auto _ : state) {
        forth = !forth;
        d.doc.Edits().EditEdge(row, 2, at + (forth ? 1 : 0));  // the end of record 2: transition 3
    }
    if (GetEdgeTime(row, 3) != (at + (forth ? 1 : 0)) * kUnit || GetEdgeTime(d.Row(1), 7) != GetEdgeTime(row, 3) + 20 * kUnit)
        state.SkipWithError("the edge did not move with its delay");
    state.counters["updates"] = static_cast<double>(d.window->updates) / static_cast<double>(state.iterations());
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

// The delay's value one nanosecond longer and back, as the Delay dialog's OK applies it, with the
// edge it moves and the window's update, beside 500 or 5,000 annotations and sample events.
void BM_DelayEditBesideNotesAndEvents(benchmark::State& state) {
    NotedRows d(static_cast<int>(state.range(0)));
    bool up = false;
    for (auto _ : state) {
        up = !up;
        Relationship* edited = CopyRelationship(d.delay);
        SetHeapText(&edited->valueExpr, up ? "21" : "20");
        d.doc.Edits().EditRelationship(edited, d.delay);
    }
    if (GetEdgeTime(d.Row(1), 7) != GetEdgeTime(d.Row(0), 3) + (up ? 21 : 20) * kUnit)
        state.SkipWithError("the delay did not hold");
    state.counters["updates"] = static_cast<double>(d.window->updates) / static_cast<double>(state.iterations());
    ReportCounts(state, d.doc.m_waveforms, d.doc.m_relationships);
}

}  // namespace

BENCHMARK(BM_SearchReplaceEveryRow)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeMoveBesideNotesAndEvents)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DelayEditBesideNotesAndEvents)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateLevelUndoRedo)->Args({2000, 50})->Args({20000, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstStateLevelAfterOpen)->Args({2000, 50})->Args({20000, 50})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AddStateUndoRedo)->Args({200, 50})->Args({2000, 50})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveRowUndoRedo)->Args({200, 50})->Args({2000, 50})->Unit(benchmark::kMicrosecond);
