// Starts the real program under the test display and looks at its windows and its files.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

#include "document/design_files.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Windows come and go while the tree is walked: a vanished one is skipped, not fatal.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Walks the window tree from the root, giving each window with its title (none when it has no
// title) to visit until visit returns true; whether it did.
template <class Visit>
bool WalkWindows(Display* d, Visit visit) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    std::vector<Window> pending{DefaultRootWindow(d)};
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
std::vector<std::string> WindowTitles() {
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

// Asks done() until it holds or the seconds pass; whether it held. The program under test may
// be slow to answer on a loaded machine: a test waits for what it needs, never a fixed time.
template <class Done>
bool WaitFor(Done done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool TitleShown(const std::string& title) {
    for (const std::string& t : WindowTitles())
        if (t == title) return true;
    return false;
}

bool WaitForTitle(const std::string& title, int seconds = 60) {
    return WaitFor([&] { return TitleShown(title); }, seconds);
}

// The state letter and the processor ticks used so far of the program's main thread.
bool MainThreadUse(pid_t pid, char* state, unsigned long long* ticks) {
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
// used no processor time for a third of a second.
bool WaitUntilIdle(Display* d, pid_t pid, int seconds = 60) {
    XSync(d, False);
    unsigned long long last = ~0ull;
    int quiet = 0;
    return WaitFor(
        [&] {
            char state = 0;
            unsigned long long ticks = 0;
            if (!MainThreadUse(pid, &state, &ticks)) return false;
            quiet = state == 'S' && ticks == last ? quiet + 1 : 0;
            last = ticks;
            return quiet >= 7;
        },
        seconds);
}

// Puts the pointer in the middle of the window with the title: with no window manager, keys go
// to the window under the pointer. False when there is no such window.
bool PointAt(Display* d, const std::string& title) {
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

bool WaitForNoTitle(const std::string& title, int seconds = 30) {
    return WaitFor([&] { return !TitleShown(title); }, seconds);
}

bool WindowOfSizeShows(Display* d, int width, int height) {
    XSetErrorHandler(IgnoreXErrors);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>&) {
        XWindowAttributes a;
        return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && a.width == width && a.height == height;
    });
}

// The start-up splash (the welcome picture's size) stays over the main window for a while; keys
// and clicks meant for the window wait until it has gone.
bool WaitForNoSplash(Display* d, int seconds = 30) {
    return WaitFor([&] { return !WindowOfSizeShows(d, 496, 396); }, seconds);
}

// Waits for the process to end; its exit code, or -1 when it did not end in time.
int WaitForExit(pid_t pid, int seconds = 30) {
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

TEST_F(ProgramTest, OpensTheFileOfItsCommandLineAndKeepsItsSettings) {
    const std::string log = MakeLog("report.log");
    pid_t pid = Start({log});
    ASSERT_TRUE(WaitForTitle("Velmora - report.log"));
    EXPECT_EQ(Stop(pid), 0);
    const std::string store = Store();
    EXPECT_NE(store.find("Dimensions=(top:"), std::string::npos) << store;
    EXPECT_NE(store.find("[Settings\\Global]"), std::string::npos) << store;
    EXPECT_NE(store.find("Signal Font='"), std::string::npos) << store;
}

TEST_F(ProgramTest, AnIdleProgramEndsAtOnceOnSigterm) {
    // Nothing else happens meanwhile: the request alone must wake the event loop.
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ::kill(pid, SIGTERM);
    const int code = WaitForExit(pid, 15);
    if (code >= 0) m_started.clear();
    EXPECT_EQ(code, 0);
    EXPECT_NE(Store().find("Dimensions=(top:"), std::string::npos) << "the settings of a close were written";
}

TEST_F(ProgramTest, ADiagramOpensInItsWindowAndJoinsTheRecentFiles) {
    const fs::path diagram = m_home / "chip.vld";
    fs::copy_file(fs::path(VELMORA_TEST_DATA) / "shell" / "chip.vld", diagram);
    pid_t pid = Start({"chip.vld"});  // relative to the folder the program starts in
    ASSERT_TRUE(WaitForTitle("Velmora - chip.vld"));
    EXPECT_EQ(Stop(pid), 0);
    std::ifstream in(m_home / "program.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(output.find("Gtk-"), std::string::npos) << "no GTK warnings in normal use:\n" << output;
    EXPECT_NE(Store().find("[MRU]\nFile1=" + diagram.string() + "\n"), std::string::npos) << Store();
}

TEST_F(ProgramTest, AFileHeldElsewhereOffersReadOnly) {
    const fs::path diagram = m_home / "held.vld";
    fs::copy_file(fs::path(VELMORA_TEST_DATA) / "shell" / "chip.vld", diagram);
    // Another holder of the file, as another instance or user would hold it.
    const int fd = ::open(diagram.c_str(), O_RDONLY);
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    Start({diagram.string()});  // ended by the fixture
    EXPECT_TRUE(WaitForTitle("Warning"));  // the question with its "Read Only" choice
    ::close(fd);
}

TEST_F(ProgramTest, ASecondStartHandsItsFileToTheRunningInstance) {
    pid_t first = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    // A value only the running instance holds must survive the second start.
    const std::string log = MakeLog("handed.log");
    pid_t second = Start({log});
    EXPECT_EQ(Finish(second), 0);
    EXPECT_TRUE(WaitForTitle("Velmora - handed.log"));
    EXPECT_EQ(Store().find("Dimensions="), std::string::npos) << "the second start wrote its placement";
    EXPECT_EQ(Stop(first), 0);
}

TEST_F(ProgramTest, StartsWithAnotherHomeMeetTheSameInstance) {
    // No runtime folder: the lock and the socket must still be found in one place by a start
    // whose HOME differs, and the second start hands over rather than take the socket.
    m_env = {"XDG_RUNTIME_DIR=", "TMPDIR=" + m_home.string()};
    pid_t first = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    const std::string log = MakeLog("handed.log");
    m_env.push_back("HOME=" + (m_home / "other").string());
    fs::create_directories(m_home / "other");
    pid_t second = Start({log});
    EXPECT_EQ(Finish(second), 0);
    EXPECT_TRUE(WaitForTitle("Velmora - handed.log"));
    EXPECT_EQ(Stop(first), 0);
}

TEST_F(ProgramTest, AHandOverThatFailsOpensTheFileHere) {
    // A lock held by a live process that serves no socket: the file opens in the new start.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    wxSingleInstanceChecker held;
    ASSERT_TRUE(held.Create("velmora-" + wxString(user->pw_name) + ".lock", (m_home / "run").string()));
    ASSERT_FALSE(held.IsAnotherRunning());
    const std::string log = MakeLog("kept.log");
    Start({log});  // ended by the fixture
    EXPECT_TRUE(WaitForTitle("Velmora - kept.log"));
    std::ifstream in(m_home / "program.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(output.find("the running instance did not answer"), std::string::npos) << output;
}

TEST_F(ProgramTest, TheSetUpRunRegistersAndQuits) {
    pid_t pid = Start({"/INIT"});
    EXPECT_EQ(Finish(pid), 0);
    const std::string store = Store();
    EXPECT_NE(store.find("Maximized=yes"), std::string::npos) << store;
    EXPECT_NE(store.find("Last Check Updates Timestamp="), std::string::npos) << store;
    EXPECT_TRUE(fs::exists(m_home / "data" / "applications" / "velmora.desktop"));
    EXPECT_TRUE(fs::exists(m_home / "data" / "mime" / "packages" / "velmora.xml"));
}

// Keys typed at the main window must reach its commands: nothing may leave the frame greyed.
TEST_F(ProgramTest, TypedKeysReachTheCommands) {
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // With no window manager, keys go to the window under the pointer.
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode n = XKeysymToKeycode(m_display, XK_n);
    XTestFakeKeyEvent(m_display, control, True, CurrentTime);
    XTestFakeKeyEvent(m_display, n, True, CurrentTime);
    XTestFakeKeyEvent(m_display, n, False, CurrentTime);
    XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    XFlush(m_display);
    EXPECT_TRUE(WaitForTitle("Velmora - Untitled 1"));
    EXPECT_EQ(Stop(pid), 0);
}

// Enter closes the Log Output list that an export shows, as its OK button would.
TEST_F(ProgramTest, EnterClosesTheLogOfAnExport) {
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Velmora"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Control_L, XK_n});
    ASSERT_TRUE(WaitForTitle("Velmora - Untitled 1"));
    Press({XK_Control_L, XK_t});  // File/Export/Tdml asks where, offering "Untitled 1.tdml"
    ASSERT_TRUE(WaitForTitle("Save As"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Save As"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    ASSERT_TRUE(WaitForTitle("Log Output"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Log Output"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    EXPECT_TRUE(WaitForNoTitle("Log Output"));
    EXPECT_EQ(Stop(pid), 0);
}

// Choosing another diagram's tab or Window entry names that diagram in the main title.
TEST_F(ProgramTest, TheTitleFollowsTheActiveDiagram) {
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Control_L, XK_n});
    ASSERT_TRUE(WaitForTitle("Velmora - Untitled 1"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Control_L, XK_n});
    ASSERT_TRUE(WaitForTitle("Velmora - Untitled 2"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Alt_L, XK_w});  // the Window menu lists the diagrams as "&1 ...", "&2 ..."
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_1});
    EXPECT_TRUE(WaitForTitle("Velmora - Untitled 1"));
    EXPECT_EQ(Stop(pid), 0);
}

// A setting changed in Options/Setting is there again after the program restarts, and the dialog
// opens again on the page it was accepted on.
TEST_F(ProgramTest, ASettingChangedInTheDialogSurvivesARestart) {
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Alt_L, XK_o});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_t});  // Se&tting ...
    ASSERT_TRUE(WaitForTitle("Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // The Updates tab; its first control, "Automatically check for updates", takes the focus.
    for (int i = 0; i < 5; ++i) Press({XK_Control_L, XK_Next});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_space});  // off
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    ASSERT_TRUE(WaitForNoTitle("Settings"));
    // The settings are written once the dialog's window has gone.
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_NE(Store().find("Check Updates=no"), std::string::npos) << Store();
    // The program takes its end request from its event loop: the pointer's move wakes it.
    XTestFakeMotionEvent(m_display, -1, 620, 420, CurrentTime);
    XFlush(m_display);
    EXPECT_EQ(Stop(pid), 0);

    pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    XFlush(m_display);
    EXPECT_EQ(Stop(pid), 0);
    const std::string store = Store();
    EXPECT_NE(store.find("Check Updates=no"), std::string::npos) << store;
    EXPECT_NE(store.find("Properties Tab=5"), std::string::npos) << store;
}

}  // namespace

namespace {

// Whether a window of that size shows on the display now.
// The value of a name in the store's text after a section header.
std::string StoreValue(const std::string& store, const std::string& section, const std::string& name) {
    const std::size_t at = store.find("[" + section + "]\n");
    if (at == std::string::npos) return {};
    const std::size_t end = store.find("\n[", at + 1);
    const std::size_t line = store.find("\n" + name + "=", at);
    if (line == std::string::npos || (end != std::string::npos && line > end)) return {};
    const std::size_t from = line + name.size() + 2;
    return store.substr(from, store.find('\n', from) - from);
}

// The file opens and its window shows while the splash is still up; the splash goes by itself.
TEST_F(ProgramTest, TheSplashStaysOverTheOpenedFileWithoutHoldingItBack) {
    pid_t pid = Start({MakeLog("notes.log")});
    EXPECT_TRUE(WaitFor([&] { return WindowOfSizeShows(m_display, 496, 396); }, 60));
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    EXPECT_TRUE(WindowOfSizeShows(m_display, 496, 396));
    EXPECT_TRUE(WaitForNoSplash(m_display));
    EXPECT_EQ(Stop(pid), 0);
}

// The palette goes back where the store says, docked at the top or floating, with the buttons
// the user chose, and its place and buttons are written back unchanged.
TEST_F(ProgramTest, ThePaletteComesBackWhereItWasLeft) {
    // Pointer, a separator and Insert Delay, in the palette's stored form.
    const std::string buttons = "hex:56504c31468000003480";
    const std::string diagram = MakeLog("notes.log");  // a window open, as a user would have
    struct Case {
        const char* dimensions;
        const char* docked;
        bool top;
    };
    for (const Case c : {Case{"(top:300,left:300,bottom:326,right:1035)", "no", false},
                         Case{"(top:100,left:200,bottom:130,right:900)", "yes", true},
                         Case{"(top:100,left:990,bottom:700,right:1024)", "yes", false}}) {
        fs::create_directories(m_home / "cfg" / "Velmora");
        std::ofstream(m_home / "cfg" / "Velmora" / "Velmora.ini")
            << "[Settings\\Toolbar]\nToolBar Settings=" << buttons << "\nDimensions=" << c.dimensions
            << "\nDocked=" << c.docked << "\n";
        pid_t pid = Start({diagram});
        ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        EXPECT_EQ(Stop(pid), 0);
        const std::string store = Store();
        EXPECT_EQ(StoreValue(store, "Settings\\Toolbar", "Docked"), c.docked) << store;
        EXPECT_EQ(StoreValue(store, "Settings\\Toolbar", "ToolBar Settings"), buttons) << store;
        int top = 0, left = 0, bottom = 0, right = 0;
        const std::string d = StoreValue(store, "Settings\\Toolbar", "Dimensions");
        ASSERT_EQ(std::sscanf(d.c_str(), "(top:%d,left:%d,bottom:%d,right:%d)", &top, &left, &bottom, &right), 4)
            << store;
        if (std::string(c.docked) == "no") {
            // Floating: back at its place (its length follows its two buttons).
            EXPECT_EQ(top, 300) << d;
            EXPECT_EQ(left, 300) << d;
        } else if (c.top) {
            // Docked at the top: a bar no more than 30 pixels high, so it docks there again.
            EXPECT_LE(bottom - top, 30) << d;
            EXPECT_GT(right - left, bottom - top) << d;
        } else {
            // Docked on the right: a column far from the main window's left edge.
            EXPECT_GT(bottom - top, 30) << d;
            EXPECT_GT(left, 500) << d;
        }
    }
}

namespace {
// Where a titled window sits among the root's children (bottom to top), with its place and size
// on the screen; index -1 when it does not show.
struct Stacked {
    int index = -1;
    int x = 0, y = 0, width = 0, height = 0;
};
Stacked FindStacked(Display* d, const std::string& title) {
    XSetErrorHandler(IgnoreXErrors);
    Stacked found;
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return found;
    for (unsigned int i = 0; i < n && found.index < 0; ++i) {
        // The window itself, or (under a window manager) the frame that holds it.
        std::vector<Window> pending{children[i]};
        while (!pending.empty() && found.index < 0) {
            Window w = pending.back();
            pending.pop_back();
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            XWindowAttributes a;
            if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                                   XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
                data) {
                const std::string name(reinterpret_cast<char*>(data), count);
                XFree(data);
                if (name == title && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
                    Window child;
                    found.index = static_cast<int>(i);
                    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &found.x, &found.y, &child);
                    found.width = a.width;
                    found.height = a.height;
                }
            }
            Window r, p, *kids = nullptr;
            unsigned int k = 0;
            if (XQueryTree(d, w, &r, &p, &kids, &k)) {
                for (unsigned int j = 0; j < k; ++j) pending.push_back(kids[j]);
                if (kids) XFree(kids);
            }
        }
    }
    if (children) XFree(children);
    return found;
}
}  // namespace

TEST_F(ProgramTest, AFloatingPaletteComesBackAboveTheMainWindowAndOnTheScreen) {
    const std::string diagram = MakeLog("notes.log");
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
    // Saved floating on a screen to the right that is gone.
    fs::create_directories(m_home / "cfg" / "Velmora");
    std::ofstream(m_home / "cfg" / "Velmora" / "Velmora.ini")
        << "[Settings\\Toolbar]\nDimensions=(top:300,left:" << screenWidth + 400 << ",bottom:326,right:"
        << screenWidth + 1100 << ")\nDocked=no\n";
    Start({diagram});
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    Stacked palette, main;
    // Shown, above the main window and wholly on the screen, once the start has settled.
    WaitFor(
        [&] {
            palette = FindStacked(m_display, "Tool Palette");
            main = FindStacked(m_display, "Velmora - notes.log");
            return palette.index >= 0 && palette.index > main.index && palette.x >= 0 &&
                   palette.x + palette.width <= screenWidth;
        },
        30);
    ASSERT_GE(palette.index, 0) << "the palette does not show";
    EXPECT_GT(palette.index, main.index) << "the palette is below the main window";
    EXPECT_GE(palette.x, 0);
    EXPECT_LE(palette.x + palette.width, screenWidth) << "the palette is off the screen at x " << palette.x;
    EXPECT_GE(palette.y, 0);
    EXPECT_LE(palette.y + palette.height, screenHeight);
}

TEST_F(ProgramTest, HelpContentsOpensTheHelpBook) {
    pid_t pid = Start({MakeLog("notes.log")});
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Velmora - notes.log"));  // over no toolbar button
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_F1});
    EXPECT_TRUE(WaitForTitle("Velmora Help: Getting started"));
    EXPECT_EQ(Stop(pid), 0);
}

// A design file of rows signals tied by twice as many constraints, written by the program's own
// save path.
void WriteRelatedRows(const fs::path& path, int rows) {
    CTimingDoc doc;
    AppendRelatedRows(doc.m_waveforms, doc.m_relationships, rows, 20, 2 * rows);
    doc.m_diagramSettings.displayUnit = kUnitNs;
    doc.m_diagramSettings.endOfDiagram = 20 * 14e6;
    ASSERT_TRUE(doc.Files().StoreDesign(path.string()));
}

// The processor ticks and the wake-ups (context switches) of the program's main thread so far.
unsigned long long MainThreadActivity(pid_t pid) {
    char state = 0;
    unsigned long long ticks = 0, switches = 0;
    MainThreadUse(pid, &state, &ticks);
    const std::string id = std::to_string(pid);
    std::ifstream in("/proc/" + id + "/task/" + id + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.find("ctxt_switches:") != std::string::npos) switches += std::stoull(line.substr(line.find(':') + 1));
    return ticks + switches;
}

// Whether the program's main thread sleeps a whole second within the seconds: nothing wakes it
// meanwhile, no timer, paint or other loop (a timer that fires once, such as the hover tip's, may
// come first).
bool SleepsASecondWithin(pid_t pid, int seconds) {
    return WaitFor(
        [&] {
            const unsigned long long before = MainThreadActivity(pid);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return MainThreadActivity(pid) == before;
        },
        seconds);
}

// The screen's pixels, as the display shows them now.
std::vector<unsigned long> ScreenPixels(Display* d) {
    XSync(d, False);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// The program on a diagram of many rows, idle with the pointer over its window.
class LargeDiagramTest : public ProgramTest {
protected:
    // Its process id, 0 (with the failure reported) when the window did not come.
    pid_t StartOnRows(int rows) {
        WriteRelatedRows(m_home / "rows.vld", rows);
        const pid_t pid = Start({"rows.vld"});
        const bool shown = WaitForTitle("Velmora - rows.vld") && WaitForNoSplash(m_display) &&
                           WaitUntilIdle(m_display, pid) && PointAt(m_display, "Velmora - rows.vld") &&
                           WaitUntilIdle(m_display, pid);
        EXPECT_TRUE(shown) << "the diagram's window did not come";
        return shown ? pid : 0;
    }
};

// With a thousand rows selected (Edit/Select all Waveforms, then pasted once more) the program
// goes to sleep like an idle one: nothing keeps running on account of the selection.
TEST_F(LargeDiagramTest, ALargeSelectionLeavesTheProgramAsleep) {
    const pid_t pid = StartOnRows(1000);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(SleepsASecondWithin(pid, 10)) << "idle with nothing selected";
    Press({XK_Alt_L, XK_e});  // the Edit menu opens on its first enabled entry, Select all Waveforms
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    EXPECT_TRUE(SleepsASecondWithin(pid, 10)) << "idle with 1,000 rows selected";
    // The rows were selected: Copy writes them to the clipboard's file, and Paste adds them again.
    Press({XK_Control_L, XK_c});
    EXPECT_TRUE(WaitFor(
        [&] {
            for (const auto& f : fs::recursive_directory_iterator(m_home))
                if (f.path().filename() == "tmp_$00$.vld" && f.file_size() > 1000 * 20 * 10) return true;
            return false;
        },
        30));
    Press({XK_Control_L, XK_v});
    EXPECT_TRUE(SleepsASecondWithin(pid, 10)) << "idle after pasting 1,000 rows";
    // The diagram has changed: its close would ask about saving; the fixture ends the program.
}

// The first Page Down after a file opens, and after View/Full View, scrolls the picture, not only
// the scroll bar.
TEST_F(LargeDiagramTest, TheFirstPageDownAfterAnOpenMovesThePicture) {
    const pid_t pid = StartOnRows(1000);
    ASSERT_GT(pid, 0);
    // The pixels the first Page Down changes on the screen.
    auto pageDownChanges = [&] {
        const std::vector<unsigned long> before = ScreenPixels(m_display);
        Press({XK_Next});
        EXPECT_TRUE(WaitUntilIdle(m_display, pid));
        const std::vector<unsigned long> after = ScreenPixels(m_display);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) changed += before[i] != after[i];
        return changed;
    };
    // A page of rows moved changes most of the window; the mouse's time line alone, a thousand.
    EXPECT_GT(pageDownChanges(), 10000u) << "after the open";
    Press({XK_Control_L, XK_f});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_GT(pageDownChanges(), 10000u) << "after Full View";
    EXPECT_EQ(Stop(pid), 0);
}

// Asks the window with that title to close, as its close box does. False when there is none.
bool AskToClose(Display* d, const std::string& title) {
    XSetErrorHandler(IgnoreXErrors);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>& name) {
        XWindowAttributes a;
        if (name != title || !XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
        return true;
    });
}

// The widths of the icons a window offers the window manager (_NET_WM_ICON).
std::vector<long> IconWidths(Display* d, const std::string& title) {
    std::vector<long> widths;
    XSetErrorHandler(IgnoreXErrors);
    WalkWindows(d, [&](Window w, const std::optional<std::string>& name) {
        if (name != title) return false;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 20, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success && data) {
            const long* v = reinterpret_cast<const long*>(data);
            for (unsigned long i = 0; i + 1 < count; i += 2 + v[i] * v[i + 1]) widths.push_back(v[i]);
            XFree(data);
        }
        return !widths.empty();
    });
    return widths;
}

TEST_F(ProgramTest, AboutClosesByEscapeItsButtonAndTheCloseBox) {
    pid_t pid = Start({MakeLog("notes.log")});
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    const auto openAbout = [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            PointAt(m_display, "Velmora - notes.log");
            Press({XK_Alt_L, XK_h});
            Press({XK_a});
            if (WaitForTitle("About Velmora", 5)) return true;
            Press({XK_Escape});
        }
        return false;
    };
    ASSERT_TRUE(openAbout());
    PointAt(m_display, "About Velmora");
    Press({XK_Escape});
    EXPECT_TRUE(WaitForNoTitle("About Velmora"));
    ASSERT_TRUE(openAbout());
    PointAt(m_display, "About Velmora");
    Press({XK_Return});  // the Close button is the default
    EXPECT_TRUE(WaitForNoTitle("About Velmora"));
    ASSERT_TRUE(openAbout());
    ASSERT_TRUE(AskToClose(m_display, "About Velmora"));
    EXPECT_TRUE(WaitForNoTitle("About Velmora"));
    EXPECT_EQ(Stop(pid), 0);
}

TEST_F(ProgramTest, InitInstallsTheIconsThatTheEntryAndTheMainWindowShow) {
    ASSERT_EQ(Finish(Start({"/Init"})), 0);
    const fs::path data = m_home / "data";
    std::stringstream entry;
    entry << std::ifstream(data / "applications" / "velmora.desktop").rdbuf();
    EXPECT_NE(entry.str().find("\nIcon=velmora\n"), std::string::npos) << entry.str();
    const fs::path theme = data / "icons" / "hicolor";
    for (const char* kind : {"apps/velmora", "mimetypes/application-x-velmora-diagram"}) {
        EXPECT_TRUE(fs::exists(theme / "scalable" / (std::string(kind) + ".svg"))) << kind;
        for (int size : {16, 32, 48, 128, 256}) {
            const fs::path png = theme / (std::to_string(size) + "x" + std::to_string(size)) / (std::string(kind) + ".png");
            // The PNG's own header carries its width and height (big-endian, at bytes 16 and 20).
            std::ifstream in(png, std::ios::binary);
            unsigned char head[24] = {};
            in.read(reinterpret_cast<char*>(head), sizeof head);
            ASSERT_TRUE(in) << png;
            EXPECT_EQ((head[18] << 8) | head[19], size) << png;
            EXPECT_EQ((head[22] << 8) | head[23], size) << png;
        }
    }
    pid_t pid = Start({MakeLog("notes.log")});
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    std::vector<long> widths;
    WaitFor(
        [&] {
            widths = IconWidths(m_display, "Velmora - notes.log");
            return !widths.empty();
        },
        30);
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<long>{16, 32, 48, 128, 256}));
    EXPECT_EQ(Stop(pid), 0);
}

}  // namespace
