// A parameters file imported into a diagram through the spreadsheet's Import button, as the user
// does it: the file is read, merged into the diagram's list, the delays propagated, the undo step
// recorded and the grid refilled. Arg: the file's number of parameters, each a new name.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "dialogs/param_sheet.h"
#include "document/design_file_io.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/parameters_file.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "fixtures/long_expression_file.h"

namespace {

// A file of count parameters named P0.. whose values depend on one another in a chain of ten.
std::string WriteParametersFile(int count) {
    ListHeader* list = ListCreate();
    for (int i = 0; i < count; ++i) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(("P" + std::to_string(i)).c_str());
        const std::string expression = i % 10 ? "P" + std::to_string(i - 1) + " + 1" : "[2, 5]";
        p->expression = CopyHeapText(expression.c_str());
        p->description = CopyHeapText("imported");
        p->minimum = 2 + i % 10;
        p->maximum = 5 + i % 10;
        p->isCouple = 1;
        p->valueValid = 1;
        DListAppend(list, p);
    }
    char folder[] = "/tmp/velmora-bench-params-XXXXXX";
    if (!::mkdtemp(folder)) return {};
    const std::string path = std::string(folder) + "/params.vlv";
    const bool written = SaveBytesAtomically(path, ParametersFileBytes(list));
    FreeParameterList(&list);
    return written ? path : std::string();
}

// A new diagram with its spreadsheet, whose Import is answered with path.
struct ImportingSheet {
    ImportingSheet(ScriptedAppServices& app, const std::string& path) { app.fileNameAnswers = {path}; }
    CTimingDoc doc;
    CVarView sheet{doc};
};

void BM_ParametersFileImport(benchmark::State& state) {
    const std::string path = WriteParametersFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("cannot write the parameters file");
        return;
    }
    ScriptedAppServices app;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<ImportingSheet>(app, path);
        state.ResumeTiming();
        s->sheet.OnImport();
        state.PauseTiming();
        if (ListCount(s->doc.m_parameters) != state.range(0)) state.SkipWithError("the import lost parameters");
        ReportCounts(state, s->doc.m_waveforms, s->doc.m_relationships);
        state.counters["parameters"] = static_cast<double>(ListCount(s->doc.m_parameters));
        s.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
}
BENCHMARK(BM_ParametersFileImport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A file as large as the reader takes, one expression filling it ("1-1-...-1"): imported through
// the spreadsheet, then its parameter evaluated as the document evaluates one (the cycle check,
// then the expression) and refused. peak_MB is the process's largest resident size so far: run
// this one alone (--benchmark_filter=LongExpression) for the import's and evaluation's own.
void BM_ParametersFileImportLongExpression(benchmark::State& state) {
    char folder[] = "/tmp/velmora-bench-params-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("cannot make a folder");
        return;
    }
    const std::string path = std::string(folder) + "/huge.vlv";
    ScriptedAppServices app;
    double importSeconds = 0.0, evaluateSeconds = 0.0;
    bool refused = true;
    if (WriteLongExpressionFile(path, kMaxParametersFileSize - 1025)) {
        for (auto _ : state) {
            state.PauseTiming();
            auto s = std::make_unique<ImportingSheet>(app, path);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            s->sheet.OnImport();
            const auto imported = std::chrono::steady_clock::now();
            DListNode* huge = FindParameterByName("Huge", s->doc.m_parameters);
            const int status = huge ? EvaluateParameter(s->doc.m_parameters, static_cast<Parameter*>(huge->item)) : 0;
            const auto evaluated = std::chrono::steady_clock::now();
            state.PauseTiming();
            importSeconds += std::chrono::duration<double>(imported - start).count();
            evaluateSeconds += std::chrono::duration<double>(evaluated - imported).count();
            if (!huge || status != kEvalError || EvalErrorText != kMsgNestedTooDeeply) refused = false;
            s.reset();
            state.ResumeTiming();
        }
    }
    std::remove(path.c_str());
    ::rmdir(folder);
    if (!refused) {
        state.SkipWithError("the expression was not refused as nested too deeply");
        return;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["import_ms"] = 1000.0 * importSeconds / static_cast<double>(state.iterations());
    state.counters["evaluate_ms"] = 1000.0 * evaluateSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParametersFileImportLongExpression)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
