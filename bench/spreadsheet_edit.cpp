// A value typed in the parameters spreadsheet of a 500-parameter diagram: the cell's edit
// evaluates the parameter and every dependant, checks and moves the delays they value, records
// the change in the diagram's history and refills the grid, as the user's edit does.
#include <benchmark/benchmark.h>

#include <string>

#include "dialogs/param_sheet.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

namespace {

Waveform* AddRow(CTimingDoc& doc, const char* name, double first) {
    Waveform* w = NewWaveform();
    CopyName(w->name, name);
    w->kind = kKindSignal;
    w->initialState = kStateLow;
    w->height = 700;
    w->edges = ListCreate();
    AddEdge(nullptr, kLabelDefault, w->edges, kStateLow, first * 1e6);
    AddEdge(nullptr, kLabelDefault, w->edges, kStateHigh, 20 * 1e6);
    AddEdge(nullptr, kLabelDefault, w->edges, kStateLow, 20 * 1e6);
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    return w;
}

void BM_SpreadsheetValueTyped(benchmark::State& state) {
    CTimingDoc doc;
    doc.m_diagramSettings.displayUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = 1e9;
    doc.m_relationships = ListCreate();
    const int count = static_cast<int>(state.range(0));
    // P0 = 1; every later Pn names the one before it and P0.
    doc.m_parameters = ListCreate();
    for (int n = 0; n < count; ++n) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(("P" + std::to_string(n)).c_str());
        const std::string expression = n == 0 ? "1" : "P" + std::to_string(n - 1) + " + P0 * 0";
        p->expression = CopyHeapText(expression.c_str());
        p->valueValid = 1;
        DListAppend(doc.m_parameters, p);
    }
    // Ten delays valued by parameters along the chain.
    for (int d = 0; d < 10; ++d) {
        const std::string from = "A" + std::to_string(d), to = "B" + std::to_string(d);
        AddRow(doc, from.c_str(), 10);
        AddRow(doc, to.c_str(), 15);
        Relationship* r = NewRelationship();
        r->relKind = kRelDelay;
        CopyName(r->name, ("Delay" + std::to_string(d)).c_str());
        CopyName(r->startRow, from.c_str());
        CopyName(r->endRow, to.c_str());
        r->startEdge = 1;
        r->endEdge = 1;
        r->valueExpr = CopyHeapText(("P" + std::to_string(d * (count / 10))).c_str());
        ListAppend(doc.m_relationships, r);
    }
    CVarView sheet(doc);
    sheet.Grid().OnEndEditCell(1, param_grid::kExpression, "2");
    int value = 1;
    for (auto _ : state) sheet.Grid().OnEndEditCell(1, param_grid::kExpression, std::to_string(1 + ++value % 3));
}
BENCHMARK(BM_SpreadsheetValueTyped)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
