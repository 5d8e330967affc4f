#pragma once
// The harness of the tests that start the real program under the test display: its windows,
// its process and its files.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <wx/defs.h>
#include <wx/snglinst.h>
#include <wx/string.h>

#include "tests/test_clock.h"

extern char** environ;

namespace program_test {

namespace fs = std::filesystem;

// Windows come and go while the tree is walked: a vanished one is skipped, not fatal.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Walks the window tree from the root (or from the window given), giving each window with its
// title (none when it has no title) to visit until visit returns true; whether it did.
template <class Visit>
inline bool WalkWindows(Display* d, Visit visit, Window from = None) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::vector<Window> pending{from == None ? DefaultRootWindow(d) : from};
    while (!pending.empty()) {
        Window w = pending.back();
        pending.pop_back();
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::optional<std::string> title;
        if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
            data) {
            title.emplace(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        if (visit(w, title)) return true;
        Window root, parent, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &n)) {
            for (unsigned int i = 0; i < n; ++i) pending.push_back(children[i]);
            if (children) XFree(children);
        }
    }
    return false;
}

// Titles of every window showing on the display (a window created but not shown yet, such as
// the main window while the splash shows, does not count).
inline std::vector<std::string> WindowTitles() {
    std::vector<std::string> titles;
    XSetErrorHandler(IgnoreXErrors);
    Display* d = XOpenDisplay(nullptr);
    if (!d) return titles;
    WalkWindows(d, [&](Window w, const std::optional<std::string>& title) {
        XWindowAttributes a;
        if (title && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) titles.push_back(*title);
        return false;
    });
    XCloseDisplay(d);
    return titles;
}

// Asks done() until it holds or the seconds (on the tests' clock) pass; whether it held. The
// program under test may be slow to answer on a loaded machine: a test waits for what it needs,
// never a fixed time.
template <class Done>
inline bool WaitFor(Done done, int seconds) {
    test_clock::Deadline deadline(seconds);
    for (;;) {
        if (done()) return true;
        if (deadline.Passed()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Whether a file of that name lies anywhere under the folder.
inline bool FileUnder(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == name) return true;
    return false;
}

inline bool TitleShown(const std::string& title) {
    for (const std::string& t : WindowTitles())
        if (t == title) return true;
    return false;
}

inline bool WaitForTitle(const std::string& title, int seconds = 60) {
    return WaitFor([&] { return TitleShown(title); }, seconds);
}

// The state letter and the processor ticks used so far of the program's main thread.
inline bool MainThreadUse(pid_t pid, char* state, unsigned long long* ticks) {
    const std::string id = std::to_string(pid);
    std::ifstream in("/proc/" + id + "/task/" + id + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos) return false;
    std::istringstream fields(text.substr(name + 1));
    std::string f[13];  // state, ppid ... cmajflt, utime, stime
    for (std::string& field : f) fields >> field;
    if (!fields || f[0].empty()) return false;
    *state = f[0][0];
    *ticks = std::stoull(f[11]) + std::stoull(f[12]);
    return true;
}

// Waits until the program has handled what it was sent (input included: the server has passed
// it on once the display is synchronised) and waits for more: its main thread sleeps and has
// used no processor time for a third of a second. False at once when the program has ended.
inline bool WaitUntilIdle(Display* d, pid_t pid, int seconds = 60) {
    XSync(d, False);
    unsigned long long last = ~0ull;
    int quiet = 0;
    bool ended = false;
    return WaitFor(
               [&] {
                   char state = 0;
                   unsigned long long ticks = 0;
                   if (!MainThreadUse(pid, &state, &ticks)) return false;
                   ended = state == 'Z' || state == 'X';
                   quiet = state == 'S' && ticks == last ? quiet + 1 : 0;
                   last = ticks;
                   return ended || quiet >= 7;
               },
               seconds) &&
           !ended;
}

// Puts the pointer in the middle of the window with the title: with no window manager, keys go
// to the window under the pointer. False when there is no such window.
inline bool PointAt(Display* d, const std::string& title) {
    XSetErrorHandler(IgnoreXErrors);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>& name) {
        XWindowAttributes a;
        if (name != title || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), a.width / 2, a.height / 2, &x, &y, &child);
        XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
        XFlush(d);
        return true;
    });
}

// Whether a menu of the program with that process id shows now: one from the menu bar or a
// pop-up (menus of other programs on the display do not count).
inline bool MenuShows(Display* d, pid_t pid) {
    XSetErrorHandler(IgnoreXErrors);
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom popup = XInternAtom(d, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    const Atom dropdown = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    const Atom owner = XInternAtom(d, "_NET_WM_PID", False);
    auto property = [&](Window w, Atom name, Atom kind) {
        Atom got;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        long value = 0;
        if (XGetWindowProperty(d, w, name, 0, 1, False, kind, &got, &format, &count, &after, &data) == Success &&
            data && count == 1)
            value = *reinterpret_cast<long*>(data);
        if (data) XFree(data);
        return value;
    };
    return WalkWindows(d, [&](Window w, const std::optional<std::string>&) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        const long kind = property(w, type, XA_ATOM);
        return (kind == static_cast<long>(popup) || kind == static_cast<long>(dropdown)) &&
               property(w, owner, XA_CARDINAL) == pid;
    });
}

inline bool WaitForNoTitle(const std::string& title, int seconds = 30) {
    return WaitFor([&] { return !TitleShown(title); }, seconds);
}

inline bool WindowOfSizeShows(Display* d, int width, int height) {
    XSetErrorHandler(IgnoreXErrors);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>&) {
        XWindowAttributes a;
        return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width == width && a.height == height;
    });
}

// The start-up splash (the welcome picture's size) stays over the main window for a while; keys
// and clicks meant for the window wait until it has gone.
inline bool WaitForNoSplash(Display* d, int seconds = 30) {
    return WaitFor([&] { return !WindowOfSizeShows(d, 496, 396); }, seconds);
}

// Waits for the process to end; its exit code, or -1 when it did not end in time.
inline int WaitForExit(pid_t pid, int seconds = 30) {
    int code = -1;
    WaitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) != pid) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            return true;
        },
        seconds);
    return code;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        // Hold a connection for the whole test: the test server resets whenever its last client
        // leaves, and a program started during a reset cannot open the display.
        WaitFor([&] { return (m_display = XOpenDisplay(nullptr)) != nullptr; }, 10);
        ASSERT_NE(m_display, nullptr);
        m_home = fs::temp_directory_path() / ("velmora-gui-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_home);
        fs::create_directories(m_home / "run");
        fs::permissions(m_home / "run", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override {
        if (HasFailure()) {
            std::ifstream in(m_home / "program.log");
            std::cerr << "program output:\n" << in.rdbuf() << "\n";
        }
        for (pid_t pid : m_started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (!m_home.empty()) fs::remove_all(m_home);
        if (m_display) XCloseDisplay(m_display);
    }
    // Starts the program on a copy of a test data file put in the home folder: its pid once the
    // main window shows with the splash gone, 0 when it does not (the start is ended as any).
    pid_t StartOnCopyOf(const std::string& dataFile) {
        const fs::path diagram = m_home / fs::path(dataFile).filename();
        fs::copy_file(fs::path(VELMORA_TEST_DATA) / dataFile, diagram);
        const pid_t pid = Start({diagram.string()});
        return WaitForTitle("Velmora - " + diagram.filename().string()) && WaitForNoSplash(m_display) ? pid : 0;
    }
    pid_t Start(std::vector<std::string> args) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("HOME=", 0) && v.rfind("XDG_", 0)) env.push_back(v);
        }
        env.push_back("HOME=" + m_home.string());
        env.push_back("XDG_CONFIG_HOME=" + (m_home / "cfg").string());
        env.push_back("XDG_DATA_HOME=" + (m_home / "data").string());
        env.push_back("XDG_RUNTIME_DIR=" + (m_home / "run").string());
        env.push_back("GDK_BACKEND=x11");
        // A test's own changes: "NAME=value" sets, "NAME=" unsets.
        for (const std::string& o : m_env) {
            const std::string key = o.substr(0, o.find('=') + 1);
            env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& v) { return v.rfind(key, 0) == 0; }),
                      env.end());
            if (o.size() > key.size()) env.push_back(o);
        }
        args.insert(args.begin(), VELMORA_PROGRAM);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        // The program starts in the test's own folder.
        const fs::path here = fs::current_path();
        fs::current_path(m_home);
        // The program's own output goes to a file that a failing test prints.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = (m_home / "program.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        EXPECT_EQ(::posix_spawn(&pid, VELMORA_PROGRAM, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        fs::current_path(here);
        m_started.push_back(pid);
        return pid;
    }
    int Stop(pid_t pid) {
        ::kill(pid, SIGTERM);
        const int code = WaitForExit(pid);
        m_started.erase(std::remove(m_started.begin(), m_started.end(), pid), m_started.end());
        return code;
    }
    int Finish(pid_t pid) {
        const int code = WaitForExit(pid);
        if (code >= 0) m_started.erase(std::remove(m_started.begin(), m_started.end(), pid), m_started.end());
        return code;
    }
    std::string Store() const {
        std::ifstream in(m_home / "cfg" / "Velmora" / "Velmora.ini");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string MakeLog(const std::string& name) {
        const fs::path p = m_home / name;
        std::ofstream(p) << "first line\nsecond line\n";
        return p.string();
    }
    // Waits for the started program's main window, then opens Options/Setting; whether the
    // Settings dialog shows.
    bool OpenSettings(pid_t pid) {
        if (!WaitForTitle("Velmora") || !WaitForNoSplash(m_display) || !WaitUntilIdle(m_display, pid)) return false;
        XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
        if (!WaitUntilIdle(m_display, pid)) return false;
        return OpenMenu(pid, XK_o) && PressUntil({XK_t}, [] { return TitleShown("Settings"); }) &&  // Se&tting ...
               WaitUntilIdle(m_display, pid);
    }
    // Presses the keys, then waits until what they open (a window, a menu) shows: the next key
    // must not go out before it is there to take it. Whether it showed in time.
    template <class Shown>
    bool PressUntil(const std::vector<KeySym>& keys, Shown shown, int seconds = 30) {
        Press(keys);
        return WaitFor(shown, seconds);
    }
    // Opens the main window's menu by its letter (Alt and the letter) and waits until it shows
    // and the program has settled on it.
    bool OpenMenu(pid_t pid, KeySym letter) {
        return PressUntil({XK_Alt_L, letter}, [&] { return MenuShows(m_display, pid); }) &&
               WaitUntilIdle(m_display, pid);
    }
    // Presses the keys in order and lets them go in reverse: a chord such as Control+N.
    void Press(const std::vector<KeySym>& keys) {
        for (KeySym k : keys) XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, k), True, CurrentTime);
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, *k), False, CurrentTime);
        XFlush(m_display);
    }
    fs::path m_home;
    std::vector<std::string> m_env;
    std::vector<pid_t> m_started;
    Display* m_display = nullptr;
};

// The value of a name in the store's text after a section header.
inline std::string StoreValue(const std::string& store, const std::string& section, const std::string& name) {
    const std::size_t at = store.find("[" + section + "]\n");
    if (at == std::string::npos) return {};
    const std::size_t end = store.find("\n[", at + 1);
    const std::size_t line = store.find("\n" + name + "=", at);
    if (line == std::string::npos || (end != std::string::npos && line > end)) return {};
    const std::size_t from = line + name.size() + 2;
    return store.substr(from, store.find('\n', from) - from);
}

// Sends a client message of that type about the showing window with that title: to the window
// itself, or to the root, where the window manager takes it. False when there is no such window.
inline bool SendClientMessage(Display* d, const std::string& title, const char* type, long first, bool toRoot) {
    XSetErrorHandler(IgnoreXErrors);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>& name) {
        XWindowAttributes a;
        if (name != title || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, type, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = first;
        e.xclient.data.l[1] = CurrentTime;
        if (toRoot)
            XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        else
            XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
        return true;
    });
}

// Where a titled window sits among the root's children (bottom to top), with its place and size
// on the screen; index -1 when it does not show.
struct Stacked {
    int index = -1;
    int x = 0, y = 0, width = 0, height = 0;
};
inline Stacked FindStacked(Display* d, const std::string& title) {
    XSetErrorHandler(IgnoreXErrors);
    Stacked found;
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n && found.index < 0; ++i) {
        // The window itself, or (under a window manager) the frame that holds it.
        WalkWindows(
            d,
            [&](Window w, const std::optional<std::string>& name) {
                XWindowAttributes a;
                if (name != title || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
                Window child;
                found.index = static_cast<int>(i);
                XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &found.x, &found.y, &child);
                found.width = a.width;
                found.height = a.height;
                return true;
            },
            children[i]);
    }
    if (children) XFree(children);
    return found;
}

// The showing window with that title; 0 when there is none.
inline Window ShownWindow(Display* d, const std::string& title) {
    XSetErrorHandler(IgnoreXErrors);
    Window found = 0;
    WalkWindows(d, [&](Window w, const std::optional<std::string>& name) {
        XWindowAttributes a;
        if (name != title || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        found = w;
        return true;
    });
    return found;
}

// A click of the first button at a point of the screen.
inline void ClickAt(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XFlush(d);
}

inline bool Alive(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

// A program test under its own window manager (openbox), for what behaves as on a desktop
// only with one: windows kept above others, transient questions, focus, frames moved by a drag.
class WindowManagedProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Window root, child;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        if (XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask))
            m_pointerAtStart = {x, y};
        // Windows kept above others, transient questions and focus behave as on a desktop only
        // with a window manager; this test's own one, gone with the test.
        ASSERT_TRUE(fs::exists("/usr/bin/openbox")) << "openbox is not installed (make deps installs it)";
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
        env.push_back("HOME=" + m_home.string());
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/usr/bin/openbox", option = "--sm-disable";
        char* argv[] = {program.data(), option.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = (m_home / "wm.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(::posix_spawn(&m_wm, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_TRUE(WaitFor([&] { return ManagerRuns(); }, 30)) << "the window manager did not start";
    }
    void TearDown() override {
        if (m_wm > 0) {
            ::kill(m_wm, SIGTERM);
            if (WaitForExit(m_wm, 10) < 0) {
                ::kill(m_wm, SIGKILL);
                ::waitpid(m_wm, nullptr, 0);
            }
            // The manager gone, the keyboard follows the pointer again, and the pointer goes back
            // where the test found it, as the tests after this one on the same display expect.
            if (m_display) {
                XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
                XTestFakeMotionEvent(m_display, -1, m_pointerAtStart.first, m_pointerAtStart.second, CurrentTime);
                XSync(m_display, False);
            }
        }
        ProgramTest::TearDown();
    }
    // Asks the window manager to give the window with that title the keyboard, as a click on
    // its frame would. False when there is no such window.
    bool Activate(const std::string& title) {
        return SendClientMessage(m_display, title, "_NET_ACTIVE_WINDOW", 2, true);  // 2: from a pager, always honoured
    }
    // The manager announces itself on the root window.
    bool ManagerRuns() {
        if (!Alive(m_wm)) return false;
        XSetErrorHandler(IgnoreXErrors);
        Atom type;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(m_display, DefaultRootWindow(m_display),
                                            XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                            XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                         data && count == 1;
        // A manager that went before this one may have left its mark: the window it names
        // must be there.
        XWindowAttributes a;
        const bool live = set && XGetWindowAttributes(m_display, *reinterpret_cast<Window*>(data), &a);
        if (data) XFree(data);
        return live;
    }

    pid_t m_wm = -1;
    std::pair<int, int> m_pointerAtStart{0, 0};
};

}  // namespace program_test
