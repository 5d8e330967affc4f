// Cost of the timing engine's edits on generated diagrams: one delay edit, one clock edit with
// 100 delays tied to the clock, one parameter change with its dependants, and Smooth All.
// Arguments: rows (besides the clock and the bus), relationships. Each row holds 500 edges; the
// diagram also has an expanded 32-bit bus, 500 parameters and 200 annotations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

#include "bench/generated_diagram.h"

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

// What the edit of a delay's value does: the dialog's check, the propagation, the bus rows (when
// the propagation moved the bus or a bit row) and the layout.
void DelayEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    const std::string base = g.editedDelay->valueExpr;
    bool up = false;
    Phases phases;
    for (auto _ : state) {
        up = !up;
        std::string value = base + (up ? " + 1" : "");
        SetHeapText(&g.editedDelay->valueExpr, value.c_str());
        phases.Start();
        if (!d.CheckDelayApplies(g.editedDelay, 1, 0)) {
            state.SkipWithError(("delay refused: " + EvalErrorText).c_str());
            break;
        }
        phases.Mark("check");
        ListHeader* changed = nullptr;
        Relationship* offending = nullptr;
        d.PropagateDelayFresh(g.editedDelay, 1, 1, nullptr, &changed, &offending);
        phases.Mark("propagate");
        d.RebuildBitRowsAfter(changed);
        phases.Mark("bus");
        d.RecalcLayout(1);
        phases.Mark("layout");
        if (changed) ListDestroy(changed, FreeWaveformItem);
    }
    phases.Report(state);
}

// What the clock dialog's OK does: the delays at the clock checked, then kept, with the clock
// moved by one display unit.
void ClockEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    bool shifted = false;
    Phases phases;
    for (auto _ : state) {
        shifted = !shifted;
        phases.Start();
        ClockDelayTable before = d.CollectClockDelayEdges(g.clock);
        Waveform* copy = d.CopyWaveform(g.clock, 1);
        copy->clockOffset = shifted ? 1 * kUnit : 0.0;
        BuildClockEdges(copy, d.m_diagramSettings.endOfDiagram, kUnit);
        phases.Mark("rebuild");
        ListHeader* changed = nullptr;
        Relationship* offending = nullptr;
        if (!d.CheckClockDelays(copy, before, &changed, &offending, 0)) {
            state.SkipWithError((std::string("clock check failed at ") + (offending ? offending->name : "?")).c_str());
            FreeWaveformItem(copy);
            break;
        }
        if (changed) ListDestroy(changed, FreeWaveformItem);
        changed = nullptr;
        phases.Mark("check");
        if (!d.CheckClockDelays(copy, before, &changed, &offending, 1)) state.SkipWithError("clock apply failed");
        phases.Mark("apply");
        d.AssignWaveform(g.clock, copy);
        FreeWaveformItem(copy);
        d.RecalcLayout(1);
        phases.Mark("layout");
        if (changed) ListDestroy(changed, FreeWaveformItem);
    }
    phases.Report(state);
}

// What the parameters spreadsheet does for a changed expression: the dependants evaluated again,
// the delays using each checked and applied again (under one index of the relationships by
// value), the layout.
void ParameterEdit(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& d = *g.doc;
    bool up = false;
    std::size_t dependants = 0;
    Phases phases;
    for (auto _ : state) {
        up = !up;
        std::string expr = g.parameterParent + (up ? " + 2" : " + 1");
        phases.Start();
        ListHeader* list = d.SetParameterExpression(g.editedParameter.c_str(), expr.c_str());
        d.ReevaluateParameters(list);
        phases.Mark("parameters");
        dependants = static_cast<std::size_t>(ListCount(list));
        CTimingDoc::ParameterUseScope uses(d);
        for (Parameter* p : DItems<Parameter>(list)) {
            d.CheckRelationshipsOfParameter(p->name);
            ListHeader* changed = nullptr;
            d.ApplyParameterDelays(p->name, &changed);
            if (changed) ListDestroy(changed, FreeWaveformItem);
        }
        DListDestroy(list, kDestroyForward, nullptr);
        phases.Mark("delays");
        d.RecalcLayout(1);
        phases.Mark("layout");
    }
    phases.Report(state);
    state.counters["dependants"] = static_cast<double>(dependants);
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
        d.SmoothRows(rows);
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
    for (const Saved& s : saved) ListDestroy(s.edges, FreeEdge);
}

}  // namespace

BENCHMARK(DelayEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(ClockEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(ParameterEdit)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(SmoothAll)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);

namespace {

// The layout alone, which most edits end with.
void Layout(benchmark::State& state) {
    Diagram g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) g.doc->RecalcLayout(1);
}

}  // namespace

BENCHMARK(Layout)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
