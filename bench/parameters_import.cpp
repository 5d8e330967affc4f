// A parameters file imported into a diagram through the spreadsheet's Import button, as the user
// does it: the file is read, merged into the diagram's list, the delays propagated, the undo step
// recorded and the grid refilled. Arg: the file's number of parameters, each a new name.
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dialogs/param_sheet.h"
#include "document/design_file_io.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/parameter_list.h"
#include "document/parameters_file.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"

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

void BM_ParametersFileImport(benchmark::State& state) {
    const std::string path = WriteParametersFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("cannot write the parameters file");
        return;
    }
    ScriptedAppServices app;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CTimingDoc>();
        auto sheet = std::make_unique<CVarView>(*doc);
        app.fileNameAnswers = {path};
        state.ResumeTiming();
        sheet->OnImport();
        state.PauseTiming();
        if (ListCount(doc->m_parameters) != state.range(0)) state.SkipWithError("the import lost parameters");
        ReportCounts(state, doc->m_waveforms, doc->m_relationships);
        state.counters["parameters"] = static_cast<double>(ListCount(doc->m_parameters));
        sheet.reset();
        doc.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
}
BENCHMARK(BM_ParametersFileImport)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
