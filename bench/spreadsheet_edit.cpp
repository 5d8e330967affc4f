// A value typed in the parameters spreadsheet of the generated diagram (500 parameters, delays
// valued by parameters): the cell's edit evaluates the parameter and its dependants, checks and
// moves the delays they value, records the change in the diagram's history and refills the grid,
// as the user's edit does. P0 is the root of the parameters (all 500 depend on it); P31 has 15.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/generated_diagram.h"
#include "dialogs/param_sheet.h"

namespace {

void TypeValues(benchmark::State& state, const char* parameter) {
    generated::Diagram diagram(200, 2000);
    CVarView sheet(*diagram.doc);
    int row = 1;
    while (sheet.Grid().Cell(row, param_grid::kVariable).text != parameter) ++row;
    const std::string base = sheet.Grid().Cell(row, param_grid::kExpression).text;
    int value = 0;
    for (auto _ : state) {
        // Alternating values that keep every delay in place the diagram allows.
        const std::string text = (++value % 2) ? base + " + 0" : base;
        sheet.Grid().OnEndEditCell(row, param_grid::kExpression, text);
    }
}

void BM_SpreadsheetValueTypedRoot(benchmark::State& state) { TypeValues(state, "P0"); }
void BM_SpreadsheetValueTypedSubtree(benchmark::State& state) { TypeValues(state, "P31"); }
BENCHMARK(BM_SpreadsheetValueTypedRoot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadsheetValueTypedSubtree)->Unit(benchmark::kMillisecond);

}  // namespace
