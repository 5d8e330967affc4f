// The user's paths on the timing engine's generated diagrams (200 rows with 2,000
// relationships, and 2,000 rows with 20,000): one step of a live edge drag (the model change,
// the delays tied to the edge, and the window's repaint on the recording surface), one hover
// move (hit test, highlight and the feedback's repaint), and the commands that edit one edge,
// one delay, one parameter and the clock, each with the window's update and the paint that
// follows; the edits also on 20,000 rows with 200,000 relationships.
#include "view/interaction/view_interaction.h"

#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include <chrono>
#include <cmath>
#include <string>

#include "bench/generated_diagram.h"
#include "bench/window_updates.h"
#include "dialogs/param_sheet.h"
#include "document/action_history.h"
#include "document/commit.h"
#include "document/design_files.h"
#include "document/diagram_view_sink.h"
#include "document/drivers/waveform_drivers.h"
#include "document/object_copies.h"
#include "document/scripted_dialog_runner.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

using namespace view;

namespace {

// The window's side, as the wx window does it: a full repaint draws the whole client area, an
// edit's changed area is painted again alone, a live drag's rows are painted again in their
// bands, and a feedback change draws the feedback set over the cached picture.
class PaintingHost : public ViewHost {
public:
    explicit PaintingHost(CTimingView*& view) : m_view(view) { m_dc.SetRecording(false); }
    void SetCursor(int) override {}
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    void SetStatusText(const std::string&) override {}
    void RepaintFeedback() override { m_feedback = true; }
    void RepaintRows(const std::vector<Waveform*>& rows) override { m_rows.insert(m_rows.end(), rows.begin(), rows.end()); }
    void RepaintAll() override {
        m_picture = true;
        m_area.clear();
    }
    // TimingViewWindow::RepaintArea: the areas of the edits before a paint are painted as one.
    void RepaintArea(const std::vector<LRect>& a) {
        if (!m_picture) m_area.insert(m_area.end(), a.begin(), a.end());
    }
    void OpenProperties(const PropertyTarget&) override {}
    TextExtent MeasureText(const std::string& text, const LogFont&) override {
        return {static_cast<int>(text.size()) * 180, 350};
    }
    // The paint that follows the event.
    void Paint(const FeedbackSet& set) {
        if (m_picture) m_view->OnDraw(m_dc);
        else if (!m_area.empty()) m_view->OnDrawArea(m_dc, m_area);
        if (m_picture) areaPx += 1920.0 * 1080.0;
        else
            for (const LRect& a : m_area) areaPx += (a.top - a.bottom) * (a.right - a.left) * (96.0 / 2540.0) * (96.0 / 2540.0);
        m_area.clear();
        for (Waveform* w : m_rows) m_view->Renderer().DrawWaveformBand(m_dc, w);
        if (m_picture || m_feedback || !m_rows.empty()) {
            const LRect r = m_view->Transform().GetVisibleLogicalRect(nullptr);
            set.Draw(m_dc, {r.left, r.top}, LogFont{});
        }
        m_picture = m_feedback = false;
        m_rows.clear();
    }

    double areaPx = 0.0;  // the pixels painted again, all of the picture or the changed areas

private:
    CTimingView*& m_view;
    RecordingSurface m_dc{1920, 1080};
    bool m_picture = false, m_feedback = false;
    std::vector<LRect> m_area;
    std::vector<Waveform*> m_rows;
};

struct Scene {
    generated::Diagram g;
    SettingsRecord settings;
    TimingDocSource source;
    CTimingView view;
    CTimingView* viewPtr = &view;
    PaintingHost host{viewPtr};
    ViewInteraction ui;
    Waveform* row = nullptr;
    double edgeTime = 0.0;
    double depth = 0.0;

    Scene(int rows, int relationships)
        : g(rows, relationships), source(*g.doc), view(source, ViewEnvironment{&settings}), ui(view, *g.doc, host) {
        view.Transform().SetClientSize(1920, 1080);
        view.Transform().SetScreenDpi(96.0);
        view.OnInitialUpdate();
        // The edge that starts a delay valued by a number, so that its far end follows the drag.
        for (Relationship* r : SItems<Relationship>(g.doc->m_relationships)) {
            if (r->relKind != kRelDelay || !r->valueExpr || r->name[0] != 'D') continue;
            row = g.Row(r->startRow);
            if (!row || row->kind != kKindSignal) continue;
            edgeTime = GetEdgeTime(row, r->startEdge);
            int x = 0, y = 0;
            view.Transform().ScrollToPosition(edgeTime / 1e6 - 20, view.Caches().Depths().Of(row) - 3000, true, x, y);
            view.Transform().SetScrollPos(x, y);
            depth = view.Caches().Depths().Of(row) - 200;
            break;
        }
        RecordingSurface dc(1920, 1080);
        dc.SetRecording(false);
        view.OnDraw(dc);  // the picture the window shows before the mouse comes
    }
    void Move(double t, bool left) {
        const DevPoint p = ui.ToClient(t, depth);
        const auto t0 = std::chrono::steady_clock::now();
        ui.OnMouseMove(p.x, p.y, {left, false, false});
        const auto t1 = std::chrono::steady_clock::now();
        host.Paint(ui.Feedback());
        const auto t2 = std::chrono::steady_clock::now();
        eventMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++moves;
    }
    // The event's share and the paint's share of a move, in milliseconds.
    void Report(benchmark::State& state) const {
        state.counters["event_ms"] = eventMs / moves;
        state.counters["paint_ms"] = paintMs / moves;
        ReportCounts(state, g.doc->m_waveforms, g.doc->m_relationships);
    }
    double eventMs = 0.0, paintMs = 0.0;
    int moves = 0;
};

void EdgeDragStep(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!s.row) {
        state.SkipWithError("no delay to drag");
        return;
    }
    s.Move(s.edgeTime, false);
    const DevPoint p = s.ui.ToClient(s.edgeTime, s.depth);
    s.ui.OnLButtonDown(p.x, p.y, {true, false, false});
    s.Move(s.edgeTime + 1e6, true);  // past the threshold: the drag runs
    if (s.ui.Mode() != ToolDragEdge) {
        state.SkipWithError("the edge did not move");
        return;
    }
    bool forth = false;
    s.eventMs = s.paintMs = 0.0;
    s.moves = 0;
    for (auto _ : state) {
        forth = !forth;
        s.Move(s.edgeTime + (forth ? 0.0 : 1e6), true);
    }
    s.Report(state);
    s.ui.OnKeyUp(ViewKey::Escape);
}

void Hover(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    bool forth = false;
    for (auto _ : state) {
        forth = !forth;
        s.Move(s.edgeTime + (forth ? 3e6 : -3e6), false);
    }
    s.Report(state);
}

// A command timed from the user's action to the end of the paint that follows it, with its
// phases: action is the command and the window's update (also timed alone); paint is the next
// paint.
class CommandTimer {
public:
    explicit CommandTimer(Scene& s)
        : m_s(s), m_window(*s.g.doc, s.view, [&s](const std::vector<LRect>* area) {
              if (area) s.host.RepaintArea(*area);
              else s.host.RepaintAll();
          }) {
        s.g.doc->AddView(&m_window);
        m_s.host.Paint(m_s.ui.Feedback());  // the window before the first command
        m_s.host.areaPx = 0;
    }
    ~CommandTimer() { m_s.g.doc->RemoveView(&m_window); }
    template <class Command>
    void Run(Command&& command) {
        const auto t0 = std::chrono::steady_clock::now();
        command();
        const auto t1 = std::chrono::steady_clock::now();
        m_s.host.Paint(m_s.ui.Feedback());
        const auto t2 = std::chrono::steady_clock::now();
        m_actionMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        m_paintMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++m_runs;
    }
    // The edit and its reverse once before the timed loop, the first timed alone as first_ms:
    // the first edit after the open makes what the window and the document keep for the next.
    // Each step runs one edit through Run; it returns false to end the loop.
    template <class Step>
    void Loop(benchmark::State& state, Step step) {
        if (!step()) return;
        m_firstMs = m_actionMs + m_paintMs;
        if (!step()) return;
        m_actionMs = m_paintMs = m_s.host.areaPx = m_window.updateMs = m_window.rowsChanged = 0.0;
        m_runs = m_window.local = m_window.updates = 0;
        for (auto _ : state)
            if (!step()) break;
    }
    void Report(benchmark::State& state) const {
        const double n = std::max(1, m_runs);
        state.counters["first_ms"] = m_firstMs;  // the first edit after the open, with its paint
        state.counters["action_ms"] = m_actionMs / n;  // the command and the window's update
        state.counters["update_ms"] = m_window.updateMs / n;  // the window's update alone
        state.counters["paint_ms"] = m_paintMs / n;
        state.counters["updates"] = m_window.updates / n;
        state.counters["local"] = m_window.local / n;
        state.counters["rows_changed"] = m_window.rowsChanged / n;  // like work at both sizes
        state.counters["painted_px"] = m_s.host.areaPx / n;  // of 1920 x 1080
        ReportCounts(state, m_s.g.doc->m_waveforms, m_s.g.doc->m_relationships);
    }

private:
    Scene& m_s;
    WindowUpdates m_window;
    double m_actionMs = 0.0, m_paintMs = 0.0, m_firstMs = 0.0;
    int m_runs = 0;
};

// One edge moved by the Edge dialog (a new time), with the delays tied to it, the window's
// update and the paint that follows.
void EdgeMoveCommand(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!s.row) {
        state.SkipWithError("no delay to move");
        return;
    }
    CTimingDoc& doc = *s.g.doc;
    std::int32_t record = 0;
    for (Relationship* r : SItems<Relationship>(doc.m_relationships))
        if (s.g.Row(r->startRow) == s.row && GetEdgeTime(s.row, r->startEdge) == s.edgeTime) {
            record = r->startEdge + 1;
            break;
        }
    const auto units = static_cast<std::int32_t>(std::lround(s.edgeTime / 1e6));
    bool forth = false;
    CommandTimer timer(s);
    timer.Loop(state, [&] {
        forth = !forth;
        Edge* edited = CopyEdge(FindEdgeByIndex(s.row, record));
        timer.Run([&] {
            Commit(doc)
                .Stage(EditRequest(kActEditEdgeTime)
                           .TargetName(s.row->name)
                           .With(edited)
                           .Numbers(units + (forth ? 1 : 0), -1))
                .Push();
        });
        return true;
    });
    timer.Report(state);
}

// One delay's value changed by the Delay dialog's apply (one unit more, then back), with the
// edges it moves, the window's update and the paint that follows.
void DelayEditCommand(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Relationship* live = s.g.editedDelay;
    if (!live) {
        state.SkipWithError("no delay to edit");
        return;
    }
    CTimingDoc& doc = *s.g.doc;
    // The window shows the delay's end, where the edit moves edges.
    if (Waveform* end = s.g.Row(live->endRow)) {
        int x = 0, y = 0;
        s.view.Transform().ScrollToPosition(GetEdgeTime(end, live->endEdge) / 1e6 - 20,
                                            s.view.Caches().Depths().Of(end) - 3000, true, x, y);
        s.view.Transform().SetScrollPos(x, y);
        s.host.RepaintAll();
    }
    const std::string base = live->valueExpr ? live->valueExpr : "";
    bool up = false;
    CommandTimer timer(s);
    timer.Loop(state, [&] {
        up = !up;
        Relationship* copy = CopyRelationship(live);
        SetHeapText(&copy->valueExpr, (base + (up ? " + 1" : "")).c_str());
        timer.Run([&] { Commit(doc).Stage(EditRequest(kActEditRelationship).Target(copy).WithLive(live)).Push(); });
        return true;
    });
    timer.Report(state);
}

// One parameter's expression typed in the parameters spreadsheet (its 15 dependants evaluated
// again, the delays they value checked and moved, the change recorded), with the window's
// updates and the paint that follows.
void ParameterEditCommand(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CVarView sheet(*s.g.doc);
    int row = 1;
    while (row < sheet.Grid().GetRowCount() && sheet.Grid().Cell(row, param_grid::kVariable).text != s.g.editedParameter)
        ++row;
    if (row >= sheet.Grid().GetRowCount()) {
        state.SkipWithError("no parameter to edit");
        return;
    }
    bool up = false;
    CommandTimer timer(s);
    timer.Loop(state, [&] {
        up = !up;
        const std::string expr = s.g.parameterParent + (up ? " + 2" : " + 1");
        timer.Run([&] { sheet.Grid().OnEndEditCell(row, param_grid::kExpression, expr); });
        return true;
    });
    timer.Report(state);
}

// The clock dialog's OK (the Clock Properties driver) with its offset one display unit later,
// then back: the clock made again, the other ends of its 100 delays moved and propagated, with
// the window's update and the paint that follows.
void ClockEditCommand(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& doc = *s.g.doc;
    ScriptedDialogRunner dialogs;
    dialogs.Offer<ClockPropFields>(kClockPropTemplate);
    bool shifted = false;
    CommandTimer timer(s);
    timer.Loop(state, [&] {
        shifted = !shifted;
        dialogs.Script<ClockPropFields>([shifted](ClockPropFields& f, const DialogRunner::Apply&) {
            f.m_offset = shifted ? "1" : "0";
            return kDialogOk;
        });
        timer.Run([&] { EditWaveformProperties(doc, s.g.clock); });
        if (s.g.clock->clockOffset == (shifted ? generated::kUnit : 0.0)) return true;
        state.SkipWithError("the clock edit was refused");
        return false;
    });
    timer.Report(state);
}

// A parameter renamed in the parameters spreadsheet, then Undo and Redo there, each with the
// window's updates and the paint that follows, on the diagram as its file reopens it: every
// relationship's value a parameter of its own (2,500 and 20,500 parameters). The parameter renamed
// values the delay the other edits change; each iteration undoes the rename again at its end.
void ParameterRenameUndoRedo(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CTimingDoc& doc = *s.g.doc;
    doc.Files().ConvertOldDesign();  // what File/Open makes of the values
    doc.UpdateAllViews(nullptr);
    const std::string name = s.g.editedDelay ? s.g.editedDelay->valueExpr : "", renamed = name + "_r";
    CVarView sheet(doc);
    int row = 1;
    while (row < sheet.Grid().GetRowCount() && sheet.Grid().Cell(row, param_grid::kVariable).text != name) ++row;
    if (name.empty() || row >= sheet.Grid().GetRowCount()) {
        state.SkipWithError("no parameter to rename");
        return;
    }
    CommandTimer timer(s);
    double renameMs = 0.0, undoMs = 0.0, redoMs = 0.0;
    auto timed = [&](double& ms, auto&& command) {
        const auto t0 = std::chrono::steady_clock::now();
        timer.Run(command);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    timer.Loop(state, [&] {
        renameMs = undoMs = redoMs = 0.0;
        timed(renameMs, [&] { sheet.Grid().OnEndEditCell(row, param_grid::kVariable, renamed); });
        timed(undoMs, [&] { sheet.OnUndo(); });
        timed(redoMs, [&] { sheet.OnRedo(); });
        if (std::string(s.g.editedDelay->valueExpr) != renamed) {
            state.SkipWithError("the delay does not name the renamed parameter");
            return false;
        }
        timer.Run([&] { sheet.OnUndo(); });
        return sheet.Grid().Cell(row, param_grid::kVariable).text == name;
    });
    timer.Report(state);
    // The last iteration's.
    state.counters["rename_ms"] = renameMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["redo_ms"] = redoMs;
    state.counters["parameters"] = static_cast<double>(ListCount(doc.m_parameters));
}

// A paint of the window with nothing changed since the last one: what a paint after an edit is
// measured against.
void PaintWithNoChange(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RecordingSurface dc(1920, 1080);
    dc.SetRecording(false);
    for (auto _ : state) s.view.OnDraw(dc);
    ReportCounts(state, s.g.doc->m_waveforms, s.g.doc->m_relationships);
}

}  // namespace

// The edits also at 20,000 rows (10M edges, 200,000 relationships): each grows at most 2x from
// 2,000 rows.
BENCHMARK(EdgeMoveCommand)->Args({200, 2000})->Args({2000, 20000})->Args({20000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(DelayEditCommand)->Args({200, 2000})->Args({2000, 20000})->Args({20000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(ParameterEditCommand)->Args({200, 2000})->Args({2000, 20000})->Args({20000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(ClockEditCommand)->Args({200, 2000})->Args({2000, 20000})->Args({20000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(ParameterRenameUndoRedo)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(PaintWithNoChange)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(EdgeDragStep)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);
BENCHMARK(Hover)->Args({200, 2000})->Args({2000, 20000})->Unit(benchmark::kMillisecond);

