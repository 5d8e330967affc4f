// Edits of many rows at once and the opening of design files with many relationships, on the
// user's paths. The rows are signals tied by constraints (fixtures/related_rows.h): 1,000 rows of
// 500 edges with 10,000 constraints for the edits, each done as the window does it (Edit/Select all
// Waveforms, Edit/Delete, Undo, Redo, Copy and Paste through the view's commands, with the
// window's update), and files of 500 rows with 5,000 constraints and of 5,000 with 50,000 read
// through File/Open. Every benchmark reports the rows, relationships and edges it timed, counted
// in the document afterwards.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/diagram_counts.h"
#include "bench/window_updates.h"
#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"
#include "settings/settings_record.h"
#include "view/commands/edit_commands.h"
#include "view/commands/waveform_commands.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEdges = 500;

// A window's side without a display: nothing to show, text of a fixed size.
class QuietHost : public view::ViewHost {
public:
    void SetCursor(int) override {}
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    void SetStatusText(const std::string&) override {}
    void RepaintFeedback() override {}
    void RepaintRows(const std::vector<Waveform*>&) override {}
    void RepaintAll() override {}
    void OpenProperties(const view::PropertyTarget&) override {}
    view::TextExtent MeasureText(const std::string& text, const LogFont&) override {
        return {static_cast<int>(text.size()) * 180, 350};
    }
};

// The diagram in a view with its interaction and the window's update, as the program holds it.
// The clipboard's file goes to a folder of the benchmark's own.
struct Scene {
    fs::path data;
    CTimingDoc doc;
    SettingsRecord settings;
    view::TimingDocSource source{doc};
    view::CTimingView view{source, view::ViewEnvironment{&settings}};
    QuietHost host;
    view::ViewInteraction ui{view, doc, host};
    std::unique_ptr<WindowUpdates> window;

    explicit Scene(int rows) : data(fs::temp_directory_path() / ("velmora_rows_" + std::to_string(getpid()))) {
        fs::create_directories(data);
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        AppendRelatedRows(doc.m_waveforms, doc.m_relationships, rows, kEdges, 10 * rows);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = kEdges * 14e6;
        doc.Layout().RecalcLayout(1);
        view.Transform().SetClientSize(1920, 1080);
        view.Transform().SetScreenDpi(96.0);
        view.OnInitialUpdate();
        window = std::make_unique<WindowUpdates>(doc, view, [](const std::vector<view::LRect>*) {});
        doc.AddView(window.get());
    }
    ~Scene() {
        doc.RemoveView(window.get());
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void SelectAll() { ui.OnCommand(view::view_cmd::kSelectAllWaveforms); }
    bool Delete() {
        SelectAll();
        const int before = ListCount(doc.m_waveforms);
        ui.OnCommand(view::edit_cmd::kDelete);
        return ListCount(doc.m_waveforms) < before;
    }
};

// Edit/Delete of the 1,000 rows selected by Edit/Select all Waveforms.
void BM_DeleteRows(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
    for (auto _ : state) {
        if (!s.Delete()) state.SkipWithError("nothing was deleted");
        state.PauseTiming();
        s.doc.History().Undo();
        state.ResumeTiming();
    }
}

// Edit/Undo of that delete: the rows and their constraints back.
void BM_DeleteRowsUndo(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.Delete()) state.SkipWithError("nothing was deleted");
        state.ResumeTiming();
        s.doc.History().Undo();
    }
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
}

// Edit/Redo of the delete.
void BM_DeleteRowsRedo(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
    if (!s.Delete()) state.SkipWithError("nothing was deleted");
    s.doc.History().Undo();
    for (auto _ : state) {
        s.doc.History().Redo();
        state.PauseTiming();
        if (ListCount(s.doc.m_waveforms) != 0) state.SkipWithError("the redo left rows");
        s.doc.History().Undo();
        state.ResumeTiming();
    }
}

// Edit/Paste of the 1,000 rows copied from the same diagram (every name taken: each pasted row
// gets a new one).
void BM_PasteRows(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    s.SelectAll();
    s.ui.OnCommand(view::view_cmd::kEditCopyWaveform);
    const int rows = ListCount(s.doc.m_waveforms);
    for (auto _ : state) {
        s.ui.OnCommand(view::view_cmd::kEditPasteWaveform);
        state.PauseTiming();
        if (ListCount(s.doc.m_waveforms) != 2 * rows) state.SkipWithError("the rows were not pasted");
        ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
        s.doc.History().Undo();
        state.ResumeTiming();
    }
}

// File/Open of a design file of signals with 10 edges each and constraints between them, as the
// program saves it: state.range(0) rows, state.range(1) relationships.
void BM_OpenRelatedDesign(benchmark::State& state) {
    const std::string path =
        (fs::temp_directory_path() / ("velmora_related_" + std::to_string(getpid()) + ".vld")).string();
    {
        CTimingDoc doc;
        AppendRelatedRows(doc.m_waveforms, doc.m_relationships, static_cast<int>(state.range(0)), 10,
                          static_cast<int>(state.range(1)));
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 10 * 14e6;
        if (!doc.Files().StoreDesign(path)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    {
        // Saved again as the program saves it: each constraint's value a parameter of its own.
        CTimingDoc doc;
        if (!doc.Files().LoadDesign(path) || !doc.Files().StoreDesign(path)) {
            state.SkipWithError("the file could not be saved again");
            return;
        }
    }
    for (auto _ : state) {
        auto doc = std::make_unique<CTimingDoc>();
        if (!doc->Files().LoadDesign(path)) state.SkipWithError("open failed");
        state.PauseTiming();
        ReportCounts(state, doc->m_waveforms, doc->m_relationships);
        doc.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_DeleteRows)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteRowsUndo)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteRowsRedo)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteRows)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenRelatedDesign)->Args({500, 5000})->Args({5000, 50000})->Unit(benchmark::kMillisecond)->Iterations(10);
