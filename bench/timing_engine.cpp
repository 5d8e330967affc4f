// Cost of the timing engine's edits on generated diagrams: one delay edit (the dialog's check,
// then its action with everything the window's update asks of the document), one clock edit with
// 100 delays tied to the clock (the clock dialog's OK, likewise), one value typed in the
// parameters spreadsheet, Smooth All, and the evaluation of every parameter of a long list.
// Arguments: rows (besides the clock and the bus), relationships. Each row holds 500 edges; the
// diagram also has an expanded 32-bit bus, 500 parameters and 200 annotations.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/generated_diagram.h"
#include "dialogs/param_sheet.h"
#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/diagram_view_sink.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "document/scripted_dialog_runner.h"
#include "document/timing_doc.h"
#include "document/change_set.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/view_updater.h"

namespace {

using namespace generated;

// Wall time of the phases of one edit, reported as counters (milliseconds per iteration).
class Phases {
public:
    void Start() { m_last = std::chrono::steady_clock::now(); }
    void Mark(const char* phase) {
        auto now = std::chrono::steady_clock::now();
        m_ms[phase] += std::chrono::duration<double, std::milli>(now - m_last).count();
        m_last = now;
    }
    void Report(benchmark::State& state) const {
        for (const auto& [name, ms] : m_ms)
            state.counters[name] = benchmark::Counter(ms / static_cast<double>(state.iterations()));
    }

private:
    std::chrono::steady_clock::time_point m_last;
    std::map<std::string, double> m_ms;
};

// A window of the document without a display: told of an edit, it runs the window's own update
// (the clocks and layout, its view's kept lanes, the changed area and the extent). Its view's lanes
// are made first, as a shown window's paint has made them.
class WindowUpdates : public DiagramViewSink {
public:
    explicit WindowUpdates(CTimingDoc& doc)
        : m_source(doc), m_view(m_source, view::ViewEnvironment{}), m_updater(doc, m_view) {
        m_view.OnInitialUpdate();
        m_view.Caches().Lanes();
        m_updater.TakeExtent();
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        m_updater.Update(change);
        ++updates;
    }
    int updates = 0;

private:
    view::TimingDocSource m_source;
    view::CTimingView m_view;
    view::ViewUpdater m_updater;
};

// What the Delay dialog's OK does: its check (the edited copy stands in the delay's place in the
// list while CheckDelayApplies runs), then the Edit Delay action (propagation, bit rows, layout)
// and the window's update.
void DelayEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    WindowUpdates window(d);
    d.AddView(&window);
    SListNode* node = SFirst(d.m_relationships);
    while (node->item != g.editedDelay) node = node->next;
    const std::string base = g.editedDelay->valueExpr;
    bool up = false;
    Phases phases;
    for (auto _ : state) {
        up = !up;
        const std::string value = base + (up ? " + 1" : "");
        Relationship* edited = CopyRelationship(g.editedDelay);
        SetHeapText(&edited->valueExpr, value.c_str());
        phases.Start();
        node->item = edited;
        const int ok = d.Delays().CheckDelayApplies(edited, 1, 0);
        node->item = g.editedDelay;
        if (!ok) {
            state.SkipWithError(("delay refused: " + EvalErrorText).c_str());
            FreeRelationship(edited);
            break;
        }
        phases.Mark("check");
        Commit(d).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(g.editedDelay)).Push();
        phases.Mark("action");
    }
    phases.Report(state);
    state.counters["updates"] = static_cast<double>(window.updates) / static_cast<double>(state.iterations());
    ReportCounts(state, d.m_waveforms, d.m_relationships);
    d.RemoveView(&window);
}

// The window's update timed apart from the command that asked for it: the phase named first runs
// from the mark before the command to the update, the second is the update itself.
class TimedWindowUpdates : public WindowUpdates {
public:
    TimedWindowUpdates(CTimingDoc& doc, Phases& phases, const char* command, const char* update)
        : WindowUpdates(doc), m_phases(phases), m_command(command), m_update(update) {}
    void OnDiagramChanged(const ChangeSet& change) override {
        m_phases.Mark(m_command);
        WindowUpdates::OnDiagramChanged(change);
        m_phases.Mark(m_update);
    }

private:
    Phases& m_phases;
    const char* m_command;
    const char* m_update;
};

// What the clock dialog's OK does (the Clock Properties driver): the dialog filled from the
// clock, its offset typed one display unit later (or back), the delays at the clock checked
// against the new timing, the Edit Signal action (the clock made again, the other ends of its
// 100 delays moved and propagated) and the window's update.
void ClockEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    Phases phases;
    TimedWindowUpdates window(d, phases, "action", "window");
    d.AddView(&window);
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    bool shifted = false;
    for (auto _ : state) {
        shifted = !shifted;
        dialogs.Script<ClockPropFields>([shifted](ClockPropFields& f, const DialogRunner::Apply&) {
            f.m_offset = shifted ? "1" : "0";
            return kDialogOk;
        });
        phases.Start();
        EditWaveformProperties(d, g.clock);
        phases.Mark("action");
        if (g.clock->clockOffset != (shifted ? kUnit : 0.0)) {
            state.SkipWithError("the clock edit was refused");
            break;
        }
    }
    phases.Report(state);
    state.counters["updates"] = static_cast<double>(window.updates) / static_cast<double>(state.iterations());
    ReportCounts(state, d.m_waveforms, d.m_relationships);
    d.RemoveView(&window);
}

// A value typed in the parameters spreadsheet, as the user's edit runs it: the cell's edit
// evaluates the parameter and its dependants, checks and moves the delays they value, records the
// change as a local edit, and the window's update lays out what it touched. Phases: the command
// up to its record ("parameters"), the window's update ("layout"), the rest of the cell's edit.
void ParameterEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    CVarView sheet(d);
    int row = 1;
    while (row < sheet.Grid().GetRowCount() && sheet.Grid().Cell(row, param_grid::kVariable).text != g.editedParameter)
        ++row;
    if (row >= sheet.Grid().GetRowCount()) {
        state.SkipWithError("no parameter to edit");
        return;
    }
    // The delays valued by the parameter and its dependants: what the edit moves.
    std::size_t valuedDelays = 0;
    ListHeader* dependants = d.Parameters().SetParameterExpression(g.editedParameter.c_str(),
                                                      sheet.Grid().Cell(row, param_grid::kExpression).text.c_str());
    for (const Parameter* p : DItems<Parameter>(dependants)) {
        ListHeader* users = d.Parameters().FindRelationshipsUsingParameter(p->name);
        for (const Relationship* r : SItems<Relationship>(users)) valuedDelays += r->relKind == kRelDelay ? 1 : 0;
        if (users) ListDestroy(users, nullptr);
    }
    DListDestroy(dependants, kDestroyForward, nullptr);
    Phases phases;
    TimedWindowUpdates window(d, phases, "parameters", "layout");
    d.AddView(&window);
    bool up = false;
    for (auto _ : state) {
        up = !up;
        const std::string expr = g.parameterParent + (up ? " + 2" : " + 1");
        phases.Start();
        sheet.Grid().OnEndEditCell(row, param_grid::kExpression, expr);
        phases.Mark("after");
    }
    phases.Report(state);
    state.counters["updates"] = static_cast<double>(window.updates) / static_cast<double>(state.iterations());
    ReportCounts(state, d.m_waveforms, d.m_relationships);
    state.counters["valued_delays"] = static_cast<double>(valuedDelays);
    d.RemoveView(&window);
}

// Smooth All, from the same unsmoothed diagram each time.
void SmoothAll(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    struct Saved {
        Waveform* w;
        ListHeader* edges;
    };
    std::vector<Saved> saved;
    for (void* item : SItems<void>(d.m_waveforms))
        if (IsWaveformKind(KindOf(item)))
            saved.push_back({static_cast<Waveform*>(item), CopyEdgeList(static_cast<Waveform*>(item)->edges)});
    std::vector<std::pair<std::int32_t, std::int32_t>> refs;
    for (Relationship* r : SItems<Relationship>(d.m_relationships)) refs.push_back({r->startEdge, r->endEdge});
    std::size_t merged = 0;
    for (auto _ : state) {
        std::size_t before = 0, after = 0;
        for (const Saved& s : saved) before += static_cast<std::size_t>(ListCount(s.w->edges));
        std::vector<Waveform*> rows;  // as the Smooth All action does
        for (const Saved& s : saved)
            if (!s.w->locked && !s.w->bitRow) rows.push_back(s.w);
        d.Timing().SmoothRows(rows);
        state.PauseTiming();
        for (const Saved& s : saved) after += static_cast<std::size_t>(ListCount(s.w->edges));
        merged = before - after;
        for (const Saved& s : saved) {
            ListDestroy(s.w->edges, FreeEdge);
            s.w->edges = CopyEdgeList(s.edges);
        }
        std::size_t i = 0;
        for (Relationship* r : SItems<Relationship>(d.m_relationships)) {
            r->startEdge = refs[i].first;
            r->endEdge = refs[i].second;
            ++i;
        }
        state.ResumeTiming();
    }
    state.counters["merges"] = static_cast<double>(merged);
    ReportCounts(state, d.m_waveforms, d.m_relationships);
    for (const Saved& s : saved) ListDestroy(s.edges, FreeEdge);
}

}  // namespace

// Every parameter of a list evaluated one by one, as after filling the list from a file: the
// list is checked for cycles once, not at each call. Argument: parameters.
void EvaluateEveryParameter(benchmark::State& state) {
    CTimingDoc d;
    d.m_parameters = ListCreate();
    for (int i = 0; i < state.range(0); ++i) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(Name("P", i).c_str());
        p->expression = CopyHeapText(i == 0 ? "3" : (Name("P", (i - 1) / 2) + " + 1").c_str());
        DListAppend(d.m_parameters, p);
    }
    for (auto _ : state)
        for (Parameter* p : DItems<Parameter>(d.m_parameters)) EvaluateParameter(d.m_parameters, p);
    ReportCounts(state, d.m_waveforms, d.m_relationships);
    state.counters["parameters"] = static_cast<double>(ListCount(d.m_parameters));
}

BENCHMARK(DelayEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(ClockEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(ParameterEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothAll)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluateEveryParameter)->Arg(5000)->Unit(benchmark::kMillisecond);

namespace {

// The layout alone, which most edits end with.
void Layout(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) g.doc->Layout().RecalcLayout(1);
    ReportCounts(state, g.doc->m_waveforms, g.doc->m_relationships);
}

}  // namespace

BENCHMARK(Layout)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
