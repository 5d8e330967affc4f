// A clock change on a diagram whose rows all hang on the clock's edges: one clock of 10 ns and
// 22 rows, each row's transitions tied by delays valued "tpd" (1 ns) to the clock's (a clock
// holds at most 501 records, which a 9 ns clock fills over 450 transitions of the 10 ns one:
// 449 transitions x 22 rows = 9,878 delays). Timed as the user meets
// it, from OK to the window's update: the Clock dialog's OK with a new period (10 -> 9 ns and
// back), Undo and Redo of that change, and a new value of tpd typed in the parameters
// spreadsheet. Beside them, the same period change of the clock alone (no rows, no delays) as the
// reference. Argument: the clock's transitions (45: 968 delays, 450: 9,878 delays).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <chrono>
#include <memory>
#include <string>

#include "bench/window_updates.h"
#include "dialogs/param_grid.h"
#include "dialogs/param_sheet.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/drivers/waveform_dialogs.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "document/scripted_dialog_runner.h"
#include "document/timing_doc.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

namespace {

constexpr double kNs = 1e6;
constexpr int kRows = 22;

Waveform* NewRow(CTimingDoc& d, const std::string& name, std::int32_t kind) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name.c_str());
    w->height = 700;
    w->condensed = 1;
    w->bitIndex = -1;
    w->initialState = kStateLow;
    w->edges = ListCreate();
    ListAppend(d.m_waveforms, w);
    return w;
}

// The diagram, with a window on it that updates as the program's does after each change.
struct ClockDiagram {
    CTimingDoc doc;
    Waveform* clock = nullptr;
    std::unique_ptr<view::TimingDocSource> source;
    std::unique_ptr<view::CTimingView> view;
    std::unique_ptr<WindowUpdates> window;

    ClockDiagram(int transitions, bool withRows) {
        doc.m_diagramSettings.displayUnit = kUnitNs;
        // A transition every 5 ns; a clock holds at most 501 records.
        doc.m_diagramSettings.endOfDiagram = transitions * 5 * kNs;
        clock = NewRow(doc, "CLK", kKindClock);
        clock->clockPeriod = 10 * kNs;
        clock->dutyCycle = 50;
        doc.Timing().RegenerateClockEdges();
        doc.m_parameters = ListCreate();
        Parameter* tpd = NewParameter();
        tpd->name = CopyHeapText("tpd");
        tpd->expression = CopyHeapText("1");
        DListAppend(doc.m_parameters, tpd);
        EvaluateParameter(doc.m_parameters, tpd);
        doc.m_relationships = ListCreate();
        if (withRows) AddRows(transitions);
        doc.Layout().RecalcLayout(1);
        source = std::make_unique<view::TimingDocSource>(doc);
        view = std::make_unique<view::CTimingView>(*source, view::ViewEnvironment{});
        view->OnInitialUpdate();
        view->Caches().Lanes();  // as a shown window's first paint made them
        window = std::make_unique<WindowUpdates>(doc, *view, [](const std::vector<view::LRect>*) {});
        doc.AddView(window.get());
    }
    ~ClockDiagram() { doc.RemoveView(window.get()); }

    // Each row's transitions tpd after the clock's, on every transition of the clock but its
    // last, each tied to the clock's by a delay.
    void AddRows(int transitions) {
        for (int i = 0; i < kRows; ++i) {
            Waveform* w = NewRow(doc, "S" + std::to_string(i), kKindSignal);
            double at = 0.0;
            std::int32_t state = kStateLow;
            for (std::int32_t t = 1; t < 2 * transitions - 1; t += 2) {
                const double edge = GetEdgeTime(clock, t) + 1 * kNs;
                AddEdge(nullptr, kLabelDefault, w->edges, state, edge - at);
                at = edge;
                state = state == kStateLow ? kStateHigh : kStateLow;
                Relationship* r = NewRelationship();
                r->relKind = kRelDelay;
                CopyName(r->name, (w->name + std::string("_") + std::to_string(t)).c_str());
                CopyName(r->startRow, "CLK");
                CopyName(r->endRow, w->name);
                r->startEdge = t;
                r->endEdge = t;
                SetHeapText(&r->valueExpr, "tpd");
                ListAppend(doc.m_relationships, r);
            }
            AddEdge(nullptr, kLabelDefault, w->edges, state, doc.m_diagramSettings.endOfDiagram - at);
            RenumberEdges(w);
        }
    }
};

double Ms(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The Clock dialog's OK with the period typed in, through the window's update.
void ChangePeriod(ScriptedDialogRunner& dialogs, ClockDiagram& g, const char* period) {
    dialogs.Script<ClockPropFields>([period](ClockPropFields& f, const DialogRunner::Apply&) {
        f.m_period = period;
        return kDialogOk;
    });
    EditWaveformProperties(g.doc, g.clock);
}

void Report(benchmark::State& state, ClockDiagram& g) {
    state.counters["updates"] = static_cast<double>(g.window->updates) / static_cast<double>(state.iterations());
    std::size_t delays = 0;
    for (const Relationship* r : SItems<Relationship>(g.doc.m_relationships)) delays += r->relKind == kRelDelay ? 1 : 0;
    state.counters["delays"] = static_cast<double>(delays);
    ReportCounts(state, g.doc.m_waveforms, g.doc.m_relationships);
}

// Period 10 -> 9 ns and back, one change per iteration; withRows off: the clock alone.
void PeriodChange(benchmark::State& state, bool withRows) {
    ClockDiagram g(static_cast<int>(state.range(0)), withRows);
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    bool shorter = false;
    for (auto _ : state) {
        shorter = !shorter;
        ChangePeriod(dialogs, g, shorter ? "9" : "10");
        if (g.clock->clockPeriod != (shorter ? 9 : 10) * kNs) {
            state.SkipWithError("the clock change was refused");
            break;
        }
    }
    Report(state, g);
}

void ClockPeriodChange(benchmark::State& state) { PeriodChange(state, true); }
void ClockAlonePeriodChange(benchmark::State& state) { PeriodChange(state, false); }

// Undo then Redo of the period change, timed apart (milliseconds each as counters).
void ClockPeriodUndoRedo(benchmark::State& state) {
    ClockDiagram g(static_cast<int>(state.range(0)), true);
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    ChangePeriod(dialogs, g, "9");
    double undoMs = 0, redoMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g.doc.History().Undo();
        undoMs += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        g.doc.History().Redo();
        redoMs += Ms(t0);
    }
    if (g.clock->clockPeriod != 9 * kNs) state.SkipWithError("redo did not give the change back");
    state.counters["undo_ms"] = undoMs / static_cast<double>(state.iterations());
    state.counters["redo_ms"] = redoMs / static_cast<double>(state.iterations());
    Report(state, g);
}

// tpd typed in the spreadsheet, 1 -> 2 ns and back: every delay checked and moved.
void TpdInSpreadsheet(benchmark::State& state) {
    ClockDiagram g(static_cast<int>(state.range(0)), true);
    CVarView sheet(g.doc);
    int row = 1;
    while (row < sheet.Grid().GetRowCount() && sheet.Grid().Cell(row, param_grid::kVariable).text != "tpd") ++row;
    if (row >= sheet.Grid().GetRowCount()) {
        state.SkipWithError("no tpd in the sheet");
        return;
    }
    bool up = false;
    for (auto _ : state) {
        up = !up;
        sheet.Grid().OnEndEditCell(row, param_grid::kExpression, up ? "2" : "1");
    }
    const Waveform* s0 = static_cast<const Waveform*>(SFirst(g.doc.m_waveforms)->next->item);
    if (GetEdgeTime(s0, 1) != GetEdgeTime(g.clock, 1) + (up ? 2 : 1) * kNs) state.SkipWithError("tpd did not move the rows");
    Report(state, g);
}

}  // namespace

BENCHMARK(ClockAlonePeriodChange)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);
BENCHMARK(ClockPeriodChange)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);
BENCHMARK(ClockPeriodUndoRedo)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);
BENCHMARK(TpdInSpreadsheet)->Arg(45)->Arg(450)->Unit(benchmark::kMillisecond);
