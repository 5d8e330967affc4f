#pragma once
// Starts a program as from the desktop or a shell and waits for its window on the display: each
// start gets a home folder of its own, so that no running instance takes the start over and no
// setting carries from one start to the next. Shared by the benchmarks that time a program from
// its launch until its window shows.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Whether window is viewable and title accepts its name.
inline bool ShownWithTitle(Display* display, Window window, const std::function<bool(const std::string&)>& title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XTextProperty name;
    if (!XGetWMName(display, window, &name) || !name.value) return false;
    const bool same = title(reinterpret_cast<const char*>(name.value));
    XFree(name.value);
    return same;
}

// A window that went before it was looked at is not an error here.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class PrivateHome {
public:
    PrivateHome() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "velmora-start-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_root = pattern;
        for (const char* d : {"config", "data", "run"}) fs::create_directories(m_root / d);
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~PrivateHome() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;
    // This process's environment with the home and XDG folders moved here. The cache stays the
    // user's, as on a desktop: a fresh one would have every start build the font cache again.
    std::vector<std::string> Environment() const {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        const std::string userCache = cache && *cache ? cache : std::string(home ? home : "/tmp") + "/.cache";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("HOME=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) && v.rfind("XDG_DATA_HOME=", 0) &&
                v.rfind("XDG_RUNTIME_DIR=", 0) && v.rfind("XDG_CACHE_HOME=", 0))
                env.push_back(v);
        }
        env.push_back("XDG_CACHE_HOME=" + userCache);
        env.push_back("HOME=" + m_root.string());
        env.push_back("XDG_CONFIG_HOME=" + (m_root / "config").string());
        env.push_back("XDG_DATA_HOME=" + (m_root / "data").string());
        env.push_back("XDG_RUNTIME_DIR=" + (m_root / "run").string());
        return env;
    }

private:
    std::filesystem::path m_root;
};

struct LaunchResult {
    bool started = false, shown = false;
    double ms = 0.0;          // from the launch until the window showed (or the wait ended)
    double peakRssMB = 0.0;   // the program's peak resident memory, once it has ended
};

// A program launched and, when shown, left running.
struct Launched {
    pid_t pid = 0;  // 0 when it could not be started
    bool shown = false;
    double ms = 0.0;  // from the launch until the window showed (or the wait ended)
};

// Launches argv (argv[0] looked up on PATH) with the environment env and waits up to timeout for
// a viewable window whose name title accepts; the program goes on running.
inline Launched LaunchAndWait(Display* display, const std::vector<std::string>& args, std::vector<std::string> env,
                              const std::function<bool(const std::string&)>& title,
                              std::chrono::seconds timeout = std::chrono::seconds(60)) {
    Launched result;
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Only what the display reports is looked at: windows made, mapped, or given a name. A walk
    // of the window tree at every turn would keep the X server busy and slow the program watched.
    const Window root = DefaultRootWindow(display);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    auto* const formerHandler = XSetErrorHandler(IgnoreXError);
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawnp(&result.pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        result.pid = 0;
        XSetErrorHandler(formerHandler);
        return result;
    }
    const auto deadline = start + timeout;
    while (!result.shown && std::chrono::steady_clock::now() < deadline && waitpid(result.pid, nullptr, WNOHANG) == 0) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 20);
        while (!result.shown && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = 0;
            if (event.type == CreateNotify) {
                window = event.xcreatewindow.window;
                XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
            } else if (event.type == MapNotify) {
                window = event.xmap.window;
            } else if (event.type == PropertyNotify &&
                       (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == netName)) {
                window = event.xproperty.window;
            }
            if (window) result.shown = ShownWithTitle(display, window, title);
        }
    }
    result.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);
    XSetErrorHandler(formerHandler);
    return result;
}

// Launches argv with a home of its own and waits up to timeout for its window (LaunchAndWait);
// then ends the program. Only the launch and the wait are in ms; the home is made before and
// removed after.
inline LaunchResult LaunchUntilShown(Display* display, const std::vector<std::string>& args,
                                     const std::function<bool(const std::string&)>& title,
                                     std::chrono::seconds timeout = std::chrono::seconds(60)) {
    LaunchResult result;
    PrivateHome home;
    const Launched run = LaunchAndWait(display, args, home.Environment(), title, timeout);
    if (!run.pid) return result;
    result.started = true;
    result.shown = run.shown;
    result.ms = run.ms;
    ::kill(run.pid, SIGTERM);
    int status = 0;
    rusage usage{};
    if (::wait4(run.pid, &status, 0, &usage) == run.pid) result.peakRssMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}
