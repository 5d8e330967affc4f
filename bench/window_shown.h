#pragma once
// Starts a program as from the desktop or a shell and waits for its window on the display: each
// start gets a home folder of its own, so that no running instance takes the start over and no
// setting carries from one start to the next. Shared by the benchmarks that time a program from
// its launch until its window shows.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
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
    double peakRssMB = 0.0;   // the program's own peak resident memory (PeakResidentMB) before it was ended
};

// A program launched and, when shown, left running.
struct Launched {
    pid_t pid = 0;  // 0 when it could not be started
    bool shown = false;
    double ms = 0.0;  // from the launch until the window showed (or the wait ended)
    Window window = 0;  // the window shown
};

// The peak resident memory of the running process pid in MB: the high-water mark of its own
// memory (VmHWM), which starts again at exec. The rusage of an ended child would not do: its
// maximum carries the launcher's own peak over the exec. 0 when it cannot be read.
inline double PeakResidentMB(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0.0;
    char line[256];
    long kB = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kB) == 1) break;
    std::fclose(f);
    return static_cast<double>(kB) / 1024.0;
}

// Tells whether a pixel (0xRRGGBB) is of the colours a program draws its rows' data in.
using DataColour = bool (*)(std::uint32_t rgb);

// The pixels that isData accepts in the middle half of the window's height (where the rows show,
// below the menus and tool bars), as the display shows them now; -1 when the window cannot be read.
inline long DataPixels(Display* display, Window window, DataColour isData) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return -1;
    XImage* image = XGetImage(display, window, 0, attributes.height / 4, attributes.width, attributes.height / 2,
                              AllPlanes, ZPixmap);
    if (!image) return -1;
    long count = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (isData(XGetPixel(image, x, y) & 0xFFFFFF)) ++count;
    XDestroyImage(image);
    return count;
}

// Waits until deadline, looking at the window every 25 ms, for at least pixels pixels that
// isData accepts (DataPixels). False when the deadline passed or the program pid ended first.
inline bool WaitUntilDrawn(Display* display, Window window, pid_t pid, DataColour isData, long pixels,
                           std::chrono::steady_clock::time_point deadline) {
    auto* const formerHandler = XSetErrorHandler(IgnoreXError);
    bool drawn = false;
    while (!drawn && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
        drawn = DataPixels(display, window, isData) >= pixels;
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    XSetErrorHandler(formerHandler);
    return drawn;
}

// Once drawn: waits until deadline, looking every 25 ms, for the count of pixels isData accepts to
// stay the same over four looks in a row (75 ms): the window's layout and paints have settled.
// False when the deadline passed or the program pid ended first.
inline bool WaitUntilSettled(Display* display, Window window, pid_t pid, DataColour isData,
                             std::chrono::steady_clock::time_point deadline) {
    auto* const formerHandler = XSetErrorHandler(IgnoreXError);
    long last = -1;
    int same = 0;
    while (same < 3 && std::chrono::steady_clock::now() < deadline && waitpid(pid, nullptr, WNOHANG) == 0) {
        const long now = DataPixels(display, window, isData);
        same = now == last && now > 0 ? same + 1 : 0;
        last = now;
        if (same < 3) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    XSetErrorHandler(formerHandler);
    return same >= 3;
}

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
    // What the program prints (the toolkit's warnings, a banner) stays out of the benchmark's output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawnp(&result.pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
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
            if (window && ShownWithTitle(display, window, title)) {
                result.shown = true;
                result.window = window;
            }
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
    result.peakRssMB = PeakResidentMB(run.pid);
    ::kill(run.pid, SIGTERM);
    ::waitpid(run.pid, nullptr, 0);
    return result;
}
