// The diagram window on a real display, painting real pixels: the 1,000-row x 10,000-edge diagram
// (5,000 relationships) in a 1920 x 1080 TimingViewWindow scrolled into its middle. Each benchmark
// runs the program's own path: the document's command or action, the window's update, and the
// window's paint into its back buffer and onto the screen through the wx surface. A frame is 16 ms.
// Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include "bench/diagram_counts.h"

#include "bench/display_main.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include "bench/bench_diagram.h"
#include "document/action_history.h"
#include "document/commit.h"
#include "document/doc_commands.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/wx/timing_view_window.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The generated rows and relationships moved into a document (all rows signals: clock rows would
// be made again from clock settings the generated rows do not have), shown in a window.
struct Scene {
    view::BenchDiagram rows{1000, 10000, 5000};
    CTimingDoc doc;
    wxFrame* frame = nullptr;
    view::TimingViewWindow* window = nullptr;
    int paints = 0;

    Scene() {
        rows.MoveInto(doc);
        frame = new wxFrame(nullptr, wxID_ANY, "bench");
        frame->SetClientSize(kWidth, kHeight);
        window = new view::TimingViewWindow(frame, doc);
        window->SetSize(0, 0, kWidth, kHeight);
        // Counts the window's paints; the window's own handler paints after it.
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            ++paints;
            e.Skip();
        });
        frame->Show();
        for (int i = 0; i < 20; ++i) wxYield();
        doc.UpdateAllViews(nullptr);
        window->ScrollToPixels(static_cast<int>(rows.endTime / 1e6 * 80 / 2 * 96 / 2540), 1500);
        Paint();
    }

    // The window paints what is due now, as the event loop would; false when it did not paint.
    bool Paint() {
        const int before = paints;
        window->Update();
        return paints > before;
    }
};

Scene& Large() {
    static Scene s;
    return s;
}

// View/Grow View, then View/Shrink View: the document's command, the window's update and the
// paint that shows the new zoom.
void BM_ZoomLarge(benchmark::State& state) {
    Scene& s = Large();
    bool grow = true;
    for (auto _ : state) {
        s.doc.OnCommand(grow ? doc_cmd::kViewGrow : doc_cmd::kViewShrink);
        if (!s.Paint()) {
            state.SkipWithError("the window did not paint");
            break;
        }
        grow = !grow;
    }
    if (!grow) {
        s.doc.OnCommand(doc_cmd::kViewShrink);
        s.Paint();
    }
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
}

// A paint of the whole window: the picture drawn again into the back buffer and shown.
void BM_WindowPaintLarge(benchmark::State& state) {
    Scene& s = Large();
    for (auto _ : state) {
        s.window->RepaintPicture();
        if (!s.Paint()) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
    state.counters["width_px"] = s.window->KeptPicture().GetWidth();
    state.counters["height_px"] = s.window->KeptPicture().GetHeight();
}

// The first paint after one edge of a row in the window moved by the Edge dialog's action (one
// unit later, then back): the action and the window's update are timed beside it.
void BM_FirstPaintAfterEdgeMoveLarge(benchmark::State& state) {
    Scene& s = Large();
    // The row in the middle of the window.
    view::CTimingView& v = s.window->GetView();
    const view::LRect shown = v.Transform().GetVisibleLogicalRect(nullptr);
    const view::RowDepths& depths = v.Caches().Depths();
    const std::size_t middle = depths.FirstReaching(std::fabs(shown.top + shown.bottom) / 2.0);
    if (middle >= depths.ordered.size()) {
        state.SkipWithError("no row in the window");
        return;
    }
    auto* w = static_cast<Waveform*>(depths.ordered[middle].second);
    const std::int32_t transition = 2 * 5000 + 1;
    const auto units = static_cast<std::int32_t>(std::lround(GetEdgeTime(w, transition) / 1e6));
    auto move = [&](bool forth) {
        Commit(s.doc)
            .Stage(EditRequest(kActEditEdgeTime)
                       .TargetName(w->name)
                       .With(CopyEdge(FindEdgeByIndex(w, transition + 1)))
                       .Numbers(units + (forth ? 1 : 0), -1))
            .Push();
        return std::fabs(GetEdgeTime(w, transition) - (units + (forth ? 1 : 0)) * 1e6) <= 1.0;
    };
    // The pixels one move changes in the window's picture: the edge is in the window.
    const wxImage before = s.window->KeptPicture().ConvertToImage();
    move(true);
    s.Paint();
    const wxImage after = s.window->KeptPicture().ConvertToImage();
    move(false);
    s.Paint();
    int changed = 0;
    for (int y = 0; y < before.GetHeight(); ++y)
        for (int x = 0; x < before.GetWidth(); ++x)
            changed += before.GetRed(x, y) != after.GetRed(x, y) || before.GetBlue(x, y) != after.GetBlue(x, y);
    bool forth = false;
    double actionMs = 0.0;
    for (auto _ : state) {
        forth = !forth;
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool moved = move(forth);
        actionMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!moved) {
            state.SkipWithError("the edge did not move");
            break;
        }
        state.ResumeTiming();
        if (!s.Paint()) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    // The action with the window's update, untimed.
    state.counters["action_ms"] = actionMs / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["changed_px"] = changed;
    ReportCounts(state, s.doc.m_waveforms, s.doc.m_relationships);
}

}  // namespace

BENCHMARK(BM_ZoomLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPaintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPaintAfterEdgeMoveLarge)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!StartWxOnDisplay(argv[0])) return 1;
    return RunBenchmarks(argc, argv);
}
