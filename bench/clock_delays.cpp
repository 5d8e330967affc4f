// A clock change on a diagram whose rows all hang on the clock's edges: one clock of 10 ns and
// 22 rows, each row's transitions tied by delays valued "tpd" (1 ns) to the clock's (a clock
// holds at most 501 records, which a 9 ns clock fills over 450 transitions of the 10 ns one:
// 449 transitions x 22 rows = 9,878 delays). Timed as the user meets it, from the command until
// the diagram's window on the display has painted what it changed: the Clock dialog's OK with a
// new period (10 -> 9 ns and back), Undo and Redo of that change (each with its paint), and a
// new value of tpd typed in the parameters spreadsheet. Beside them, the same period change of
// the clock alone (no rows, no delays) as the reference. The window is the program's own, at the
// size of the diagram window the program first opens (986 x 606 in its 1024 x 720 main window);
// each command takes the program's path (the dialog's driver, the history, the spreadsheet's end
// of edit) and the document tells the window, which lays out what changed and paints it when
// asked, as the event loop would. "paint_ms" is the paint's part
// of each iteration; "changed_px" the pixels one change altered in the painted picture, counted
// once outside the timing. Arguments: the clock's transitions (45: 968 delays, 450: 9,878
// delays), and whether the window shows the whole diagram (View/Full View: every edge and arrow
// is painted) or its start. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include "bench/display_main.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/diagram_window.h"
#include "dialogs/param_grid.h"
#include "dialogs/param_sheet.h"
#include "document/delay_propagation.h"
#include "document/doc_commands.h"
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

// The size of the diagram window the program opens in its first main window.
constexpr int kWindowWidth = 986;
constexpr int kWindowHeight = 606;

// The diagram, shown in the program's window on the display.
struct ClockDiagram {
    CTimingDoc doc;
    Waveform* clock = nullptr;
    std::unique_ptr<ShownDiagramWindow> shown;  // goes before the document

    // wholeDiagram: the window shows all of the diagram (View/Full View), every edge in it.
    ClockDiagram(int transitions, bool withRows, bool wholeDiagram) {
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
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
        shown = std::make_unique<ShownDiagramWindow>(doc, kWindowWidth, kWindowHeight);
        if (wholeDiagram) {
            doc.OnCommand(doc_cmd::kViewFullView);
            shown->Paint();
        }
    }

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

// The window paints what the last command left due; its time is added to paintMs. False when
// the window did not paint.
bool TimedPaint(ClockDiagram& g, double& paintMs) {
    const auto t0 = std::chrono::steady_clock::now();
    const bool painted = g.shown->Paint();
    paintMs += Ms(t0);
    return painted;
}

// The pixels that change alters in the painted picture; back undoes it, painted too. Outside the
// timing: it shows that the paints timed are paints of the change.
template <class Change, class Back>
void ReportChangedPixels(benchmark::State& state, ClockDiagram& g, Change change, Back back) {
    if (!g.shown->Shown()) {
        state.SkipWithError("the window did not show");
        return;
    }
    const wxImage before = g.shown->Picture();
    change();
    g.shown->Paint();
    const wxImage after = g.shown->Picture();
    back();
    g.shown->Paint();
    state.counters["changed_px"] = ChangedPixels(before, after);
    // Only the timed commands count.
    g.shown->Window().updates = 0;
}

// The Clock dialog's OK with the period typed in, through the window's update.
void ChangePeriod(ScriptedDialogRunner& dialogs, ClockDiagram& g, const char* period) {
    dialogs.Script<ClockPropFields>([period](ClockPropFields& f, const DialogRunner::Apply&) {
        f.m_period = period;
        return kDialogOk;
    });
    EditWaveformProperties(g.doc, g.clock);
}

void Report(benchmark::State& state, ClockDiagram& g, double paintMs) {
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["updates"] = g.shown->Window().updates / iterations;
    state.counters["paint_ms"] = paintMs / iterations;
    std::size_t delays = 0;
    for (const Relationship* r : SItems<Relationship>(g.doc.m_relationships)) delays += r->relKind == kRelDelay ? 1 : 0;
    state.counters["delays"] = static_cast<double>(delays);
    ReportCounts(state, g.doc.m_waveforms, g.doc.m_relationships);
}

// Period 10 -> 9 ns and back, one change and its paint per iteration; withRows off: the clock
// alone.
void PeriodChange(benchmark::State& state, bool withRows) {
    ClockDiagram g(static_cast<int>(state.range(0)), withRows, state.range(1) != 0);
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    ReportChangedPixels(
        state, g, [&] { ChangePeriod(dialogs, g, "9"); }, [&] { ChangePeriod(dialogs, g, "10"); });
    bool shorter = false;
    double paintMs = 0;
    for (auto _ : state) {
        shorter = !shorter;
        ChangePeriod(dialogs, g, shorter ? "9" : "10");
        if (g.clock->clockPeriod != (shorter ? 9 : 10) * kNs) {
            state.SkipWithError("the clock change was refused");
            break;
        }
        if (!TimedPaint(g, paintMs)) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    Report(state, g, paintMs);
}

void ClockPeriodChange(benchmark::State& state) { PeriodChange(state, true); }
void ClockAlonePeriodChange(benchmark::State& state) { PeriodChange(state, false); }

// Undo then Redo of the period change, each until the window painted it, timed apart
// (milliseconds each as counters).
void ClockPeriodUndoRedo(benchmark::State& state) {
    ClockDiagram g(static_cast<int>(state.range(0)), true, state.range(1) != 0);
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    ChangePeriod(dialogs, g, "9");
    g.shown->Paint();
    ReportChangedPixels(
        state, g, [&] { g.doc.History().Undo(); }, [&] { g.doc.History().Redo(); });
    double undoMs = 0, redoMs = 0, paintMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        g.doc.History().Undo();
        bool painted = TimedPaint(g, paintMs);
        undoMs += Ms(t0);
        t0 = std::chrono::steady_clock::now();
        g.doc.History().Redo();
        painted = TimedPaint(g, paintMs) && painted;
        redoMs += Ms(t0);
        if (!painted) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    if (g.clock->clockPeriod != 9 * kNs) state.SkipWithError("redo did not give the change back");
    const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["undo_ms"] = undoMs / iterations;
    state.counters["redo_ms"] = redoMs / iterations;
    Report(state, g, paintMs);
}

// tpd typed in the spreadsheet, 1 -> 2 ns and back, until the window painted it: every delay
// checked and moved.
void TpdInSpreadsheet(benchmark::State& state) {
    ClockDiagram g(static_cast<int>(state.range(0)), true, state.range(1) != 0);
    CVarView sheet(g.doc);
    int row = 1;
    while (row < sheet.Grid().GetRowCount() && sheet.Grid().Cell(row, param_grid::kVariable).text != "tpd") ++row;
    if (row >= sheet.Grid().GetRowCount()) {
        state.SkipWithError("no tpd in the sheet");
        return;
    }
    const auto type = [&](const char* value) { sheet.Grid().OnEndEditCell(row, param_grid::kExpression, value); };
    ReportChangedPixels(
        state, g, [&] { type("2"); }, [&] { type("1"); });
    bool up = false;
    double paintMs = 0;
    for (auto _ : state) {
        up = !up;
        type(up ? "2" : "1");
        if (!TimedPaint(g, paintMs)) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    const Waveform* s0 = static_cast<const Waveform*>(SFirst(g.doc.m_waveforms)->next->item);
    if (GetEdgeTime(s0, 1) != GetEdgeTime(g.clock, 1) + (up ? 2 : 1) * kNs) state.SkipWithError("tpd did not move the rows");
    Report(state, g, paintMs);
}

}  // namespace

// Arguments: the clock's transitions; 1 when the window shows the whole diagram, 0 its start.
BENCHMARK(ClockAlonePeriodChange)->ArgsProduct({{45, 450}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(ClockPeriodChange)->ArgsProduct({{45, 450}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(ClockPeriodUndoRedo)->ArgsProduct({{45, 450}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(TpdInSpreadsheet)->ArgsProduct({{45, 450}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!StartWxOnDisplay(argv[0])) return 1;
    return RunBenchmarks(argc, argv);
}
