// The program started with a design file, as from the desktop or a shell, until its window shows
// the diagram's title (the document window is open and mapped): process start, libraries, wx,
// settings, splash, the file read and laid out; and the program left idle with many rows
// selected. Each run gets its own home folder, so that no running program takes the file over
// and no setting carries from one run to the next. Needs a display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "document/design_files.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"

namespace {

namespace fs = std::filesystem;

// A viewable window under root whose name is title.
bool TitleShown(Display* display, Window window, const std::string& title) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        XTextProperty name;
        if (XGetWMName(display, window, &name) && name.value) {
            const bool same = title == reinterpret_cast<const char*>(name.value);
            XFree(name.value);
            if (same) return true;
        }
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) found = TitleShown(display, children[i], title);
    if (children) XFree(children);
    return found;
}

struct Home {
    fs::path root;
    Home() {
        std::string pattern = (fs::temp_directory_path() / "velmora-start-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern;
        for (const char* d : {"config", "data", "run"}) fs::create_directories(root / d);
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::vector<std::string> Environment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("HOME=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) && v.rfind("XDG_DATA_HOME=", 0) &&
                v.rfind("XDG_RUNTIME_DIR=", 0))
                env.push_back(v);
        }
        env.push_back("HOME=" + root.string());
        env.push_back("XDG_CONFIG_HOME=" + (root / "config").string());
        env.push_back("XDG_DATA_HOME=" + (root / "data").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
        return env;
    }
};

// Starts the program on the file in the home; its process id, 0 when it did not start.
pid_t StartProgram(const Home& home, const fs::path& file) {
    const std::string program = VELMORA_PROGRAM, path = file.string();
    std::vector<std::string> env = home.Environment();
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* argv[] = {program.c_str(), path.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), envp.data()) != 0) return 0;
    return pid;
}

// Waits until a window titled after the file shows (or 60 s pass, or the program ends).
bool WaitForWindow(Display* display, pid_t pid, const fs::path& file) {
    const std::string title = "Velmora - " + file.filename().string();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool shown = false;
    // Windows coming and going wake the wait; a title set later is seen within 5 ms.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    while (!(shown = TitleShown(display, DefaultRootWindow(display), title)) &&
           std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 5);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    return shown;
}

void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

void Start(benchmark::State& state, const fs::path& file) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        state.ResumeTiming();
        const pid_t pid = StartProgram(home, file);
        if (!pid) {
            state.SkipWithError("the program could not be started");
            break;
        }
        const bool shown = WaitForWindow(display, pid, file);
        state.PauseTiming();
        Stop(pid);
        if (!shown) {
            state.SkipWithError("no window titled after the file within 60 s");
            break;
        }
        state.ResumeTiming();
    }
    XCloseDisplay(display);
}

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

// The program idle on a diagram of state.range(0) rows (signals of 20 edges tied by twice as many
// constraints) with every row selected by Edit/Select all Waveforms: the processor time the
// program takes per second while nothing happens, measured over two seconds that start a second
// after the selection.
void BM_IdleWithSelection(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    const int rows = static_cast<int>(state.range(0));
    Home home;
    const fs::path file = home.root / ("rows" + std::to_string(rows) + ".vld");
    {
        CTimingDoc doc;
        AppendRelatedRows(doc.m_waveforms, doc.m_relationships, rows, 20, 2 * rows);
        doc.m_diagramSettings.displayUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 20 * 14e6;
        if (!doc.Files().StoreDesign(file.string())) {
            state.SkipWithError("the file could not be written");
            return;
        }
        state.counters["rows"] = rows;
        state.counters["relationships"] = ListCount(doc.m_relationships);
        state.counters["edges"] = 20.0 * rows;
    }
    double cpuMs = 0.0, idleS = 0.0;
    for (auto _ : state) {
        const pid_t pid = StartProgram(home, file);
        if (!pid || !WaitForWindow(display, pid, file)) {
            state.SkipWithError("the program did not show the file");
            if (pid) Stop(pid);
            break;
        }
        // With no window manager, keys go to the window under the pointer. The pointer comes
        // first: the toolkit's own animations that follow its moves (the scroll bars shown
        // and faded) end while the splash goes and the first paints end.
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 400, 300);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        Press(display, {XK_Alt_L, XK_e});  // the Edit menu opens on Select all Waveforms
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Press(display, {XK_Return});
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double before = ProgramCpuMs(pid);
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cpuMs += ProgramCpuMs(pid) - before;
        idleS += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        Stop(pid);
    }
    state.counters["cpu_ms_per_s"] = idleS > 0.0 ? cpuMs / idleS : -1.0;
    XCloseDisplay(display);
}

void BM_StartWithFile(benchmark::State& state) {
    Start(state, fs::path(VELMORA_SOURCE_DIR) / "resources/examples/bus_write.vld");
}

}  // namespace

BENCHMARK(BM_StartWithFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_IdleWithSelection)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
