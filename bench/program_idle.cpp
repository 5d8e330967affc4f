// The program left idle on a diagram with every row selected (Edit/Select all Waveforms): the
// processor time it takes per second while nothing happens. Each run gets a home folder of its
// own. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "bench/diagram_counts.h"
#include "bench/window_shown.h"
#include "document/design_files.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"

namespace {

namespace fs = std::filesystem;

// The processor time the whole program has used so far, in ms.
double ProgramCpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(name + 1));
    std::string f[13];  // state, ppid ... cmajflt, utime, stime
    for (std::string& field : f) fields >> field;
    return (std::stod(f[11]) + std::stod(f[12])) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Presses the keys in order and lets them go in reverse, at the window under the pointer.
void Press(Display* display, std::initializer_list<KeySym> keys) {
    for (KeySym k : keys) XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), True, CurrentTime);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *k), False, CurrentTime);
    XSync(display, False);
}

// state.range(0) signals of 20 edges tied by twice as many constraints, every row selected; the
// program's processor time per second over two seconds that start a second after the selection.
void BM_IdleWithSelection(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    const fs::path file = fs::temp_directory_path() / ("velmora_idle_" + std::to_string(getpid()) + "_" +
                                                        std::to_string(rows) + ".vld");
    {
        CTimingDoc doc;
        AppendRelatedRows(doc.m_waveforms, doc.m_relationships, rows, 20, 2 * rows);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 20 * 14e6;
        if (!doc.Files().StoreDesign(file.string())) {
            state.SkipWithError("the file could not be written");
            XCloseDisplay(display);
            return;
        }
    }
    const std::string title = "Velmora - " + file.filename().string();
    double cpuMs = 0.0, idleS = 0.0;
    for (auto _ : state) {
        PrivateHome home;
        const Launched run = LaunchAndWait(display, {VELMORA_PROGRAM, file.string()}, home.Environment(),
                                           [&](const std::string& name) { return name == title; });
        if (!run.shown) {
            state.SkipWithError("the program did not show the file");
            if (run.pid) ::kill(run.pid, SIGKILL), ::waitpid(run.pid, nullptr, 0);
            break;
        }
        // With no window manager, keys go to the window under the pointer. The pointer comes
        // first: the toolkit's own animations that follow its moves (the scroll bars shown and
        // faded) end while the splash goes and the first paints end.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 400, 300);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        Press(display, {XK_Alt_L, XK_e});  // the Edit menu opens on Select all Waveforms
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Press(display, {XK_Return});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = ProgramCpuMs(run.pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpuMs += ProgramCpuMs(run.pid) - before;
        idleS += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ::kill(run.pid, SIGKILL);  // the selection is no change: nothing to save
        ::waitpid(run.pid, nullptr, 0);
    }
    XCloseDisplay(display);
    // What the program opened, read here by the same load.
    CTimingDoc doc;
    if (doc.Files().LoadDesign(file.string())) ReportCounts(state, doc.m_waveforms, doc.m_relationships);
    std::remove(file.c_str());
    state.counters["cpu_ms_per_s"] = idleS > 0.0 ? cpuMs / idleS : -1.0;
}

}  // namespace

BENCHMARK(BM_IdleWithSelection)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
