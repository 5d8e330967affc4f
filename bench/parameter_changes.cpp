// Changing a parameter that many others depend on: the dependants collected in evaluation order
// and evaluated again, as the parameters spreadsheet does after an edit.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <string>

#include "document/diagram_parameters.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

namespace {

// P0 = 1; every later Pn names the one before it and the first, listed last to first so that list
// order is the worst order to evaluate in.
void FillChain(CTimingDoc& doc, int count) {
    doc.m_parameters = ListCreate();
    for (int n = count - 1; n >= 0; --n) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(("P" + std::to_string(n)).c_str());
        const std::string expression = n == 0 ? "1" : "P" + std::to_string(n - 1) + " + P0 * 2";
        p->expression = CopyHeapText(expression.c_str());
        DListAppend(doc.m_parameters, p);
    }
}

void BM_ChangeParameterWithDependants(benchmark::State& state) {
    CTimingDoc doc;
    FillChain(doc, static_cast<int>(state.range(0)));
    int value = 1;
    for (auto _ : state) {
        ListHeader* dependants = doc.Parameters().SetParameterExpression("P0", std::to_string(++value % 7).c_str());
        benchmark::DoNotOptimize(doc.Parameters().ReevaluateParameters(dependants));
        DListDestroy(dependants, kDestroyForward, nullptr);
    }
    ReportCounts(state, doc.m_waveforms, doc.m_relationships);
    state.counters["parameters"] = static_cast<double>(ListCount(doc.m_parameters));
}
BENCHMARK(BM_ChangeParameterWithDependants)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_EvaluateExpression(benchmark::State& state) {
    CTimingDoc doc;
    FillChain(doc, 500);
    const char* text = "maximum(P1, P2, P3) + round(P10 * 1.5, -2) + [P4, P5] * 2 + abs(-P6)";
    double minimum = 0, maximum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(EvaluateExpression(doc.m_parameters, text, &minimum, &maximum));
    ReportCounts(state, doc.m_waveforms, doc.m_relationships);
    state.counters["parameters"] = static_cast<double>(ListCount(doc.m_parameters));
}
BENCHMARK(BM_EvaluateExpression);

}  // namespace
