// A value typed in the parameters spreadsheet of the generated diagram (500 parameters, delays
// valued by parameters), on a real display as the program shows it: the diagram in its window
// beside the spreadsheet's window. The edit enters where the grid hands an ended cell edit to the
// spreadsheet; it evaluates the parameter and its dependants, checks and moves the delays they
// value, records the change in the diagram's history, and both windows follow it (the diagram
// window lays out what moved and marks what to paint; the grid refreshes). The paints that show
// it are timed beside it ("paint_ms"). P0 is the root of the parameters (all 500 depend on it);
// P31 has 15. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include "bench/display_main.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include "bench/generated_diagram.h"
#include "dialogs/param_sheet.h"
#include "dialogs/wx/param_grid_window.h"
#include "dialogs/wx/param_sheet_window.h"
#include "document/diagram_parameters.h"
#include "document/model/lookups.h"
#include "document/parameter_sheet_link.h"
#include "view/wx/timing_view_window.h"

namespace {

// The diagram of `rows` rows (ten relationships a row) with its parameters open in the spreadsheet.
// Made once for each size and kept until the program ends, windows and all.
struct Scene {
    generated::Diagram diagram;
    CVarDoc sheetDoc;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* window = nullptr;
    ParamSheetWindow* sheet = nullptr;
    int paints = 0;

    explicit Scene(int rows) : diagram(rows, 10 * rows), sheetDoc(*diagram.doc) {
        CTimingDoc& doc = *diagram.doc;
        doc.Sheet().Attach(&sheetDoc);
        sheetDoc.OnNewDocument();
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1600, 900));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        window = new view::TimingViewWindow(frame, doc);
        sheet = new ParamSheetWindow(frame, sheetDoc);
        sizer->Add(window, 1, wxEXPAND);
        sizer->Add(sheet, 1, wxEXPAND);
        frame->SetSizer(sizer);
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
        frame->Show();
        for (int i = 0; i < 20; ++i) wxYield();
        doc.UpdateAllViews(nullptr);
        Paint();
    }

    // Both windows paint what is due now, as the event loop would.
    void Paint() {
        window->Update();
        sheet->Grid()->Update();
    }

    // The spreadsheet's row of the parameter; 0 when none.
    int RowOf(const std::string& name) {
        CParamGrid& grid = sheetDoc.Sheet()->Grid();
        for (int row = 1; row < grid.GetRowCount(); ++row)
            if (grid.Cell(row, param_grid::kVariable).text == name) return row;
        return 0;
    }

    // Whether the parameter now holds the expression's value, with no delay refusing it.
    bool Holds(const char* name, const std::string& expression) {
        double minimum = 0, maximum = 0;
        diagram.doc->Parameters().EvaluateParameterValue(expression.c_str(), &minimum, &maximum);
        const DListNode* n = FindParameterByName(name, diagram.doc->m_parameters);
        const auto* p = n ? static_cast<const Parameter*>(n->item) : nullptr;
        return p && p->valueValid && !p->violated && p->minimum == minimum;
    }

    // What the grid does when the user ends a cell's edit: the table takes the text and hands it
    // to the spreadsheet once the grid is done with its editor.
    void Type(int row, int column, const std::string& text) {
        sheet->Grid()->GetTable()->SetValue(row - 1, column - 1, wxString::FromUTF8(text));
        wxTheApp->ProcessPendingEvents();
    }
};

Scene& SceneOf(int rows) {
    static std::map<int, Scene*> scenes;
    Scene*& s = scenes[rows];
    if (!s) s = new Scene(rows);
    return *s;
}

// Types `one` and `other` in turn as the parameter's expression: two values that both hold, so
// each edit moves the delays the parameter and its dependants value.
void TypeValues(benchmark::State& state, const char* parameter, const std::string& one, const std::string& other) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    const int row = s.RowOf(parameter);
    if (!row) {
        state.SkipWithError("no such parameter");
        return;
    }
    const CParamGrid& grid = s.sheetDoc.Sheet()->Grid();
    int value = 0;
    double paintMs = 0.0;
    const int paintsBefore = s.paints;
    for (auto _ : state) {
        const std::string& text = (++value % 2) ? other : one;
        s.Type(row, param_grid::kExpression, text);
        state.PauseTiming();
        if (grid.Cell(row, param_grid::kExpression).text != text || !s.Holds(parameter, text)) {
            state.SkipWithError("the parameter did not take the value");
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        s.Paint();
        paintMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["paint_ms"] = paintMs / n;
    state.counters["diagram_paints"] = (s.paints - paintsBefore) / n;
    ReportCounts(state, s.diagram.doc->m_waveforms, s.diagram.doc->m_relationships);
    state.counters["parameters"] = static_cast<double>(ListCount(s.diagram.doc->m_parameters));
}

void BM_SpreadsheetValueTypedRoot(benchmark::State& state) { TypeValues(state, "P0", "3", "4"); }
void BM_SpreadsheetValueTypedSubtree(benchmark::State& state) { TypeValues(state, "P31", "P15 + 1", "P15 + 2"); }

}  // namespace

BENCHMARK(BM_SpreadsheetValueTypedRoot)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadsheetValueTypedSubtree)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!StartWxOnDisplay(argv[0])) return 1;
    return RunBenchmarks(argc, argv);
}
