// The program started with a design file, as from the desktop or a shell, until its window shows
// the diagram's title (the document window is open and mapped): process start, libraries, wx,
// settings, splash, the file read and laid out. Each run gets its own home folder, so that no
// running program takes the file over and no setting carries from one run to the next. Needs a
// display (run it under Xvfb).
#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

void Start(benchmark::State& state, const fs::path& file) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("A display is needed: run under xvfb-run.");
        return;
    }
    const std::string program = VELMORA_PROGRAM, path = file.string();
    const std::string title = "Velmora - " + file.filename().string();
    for (auto _ : state) {
        state.PauseTiming();
        Home home;
        std::vector<std::string> env = home.Environment();
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const char* argv[] = {program.c_str(), path.c_str(), nullptr};
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), envp.data()) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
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
        state.PauseTiming();
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        if (!shown) {
            state.SkipWithError(("no window titled \"" + title + "\" within 60 s").c_str());
            break;
        }
        state.ResumeTiming();
    }
    XCloseDisplay(display);
}

void BM_StartWithFile(benchmark::State& state) {
    Start(state, fs::path(VELMORA_SOURCE_DIR) / "resources/examples/bus_write.vld");
}

}  // namespace

BENCHMARK(BM_StartWithFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
