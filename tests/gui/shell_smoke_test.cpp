// Starts the real program under the test display and looks at its windows and its files.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <fstream>

#include "shell/instance_place.h"

using namespace program_test;

namespace {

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
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string base = InstanceBaseName(::getuid(), DisplayTag(display ? display : "", wayland ? wayland : ""));
    wxSingleInstanceChecker held;
    ASSERT_TRUE(held.Create(base + ".lock", (m_home / "run").string()));
    ASSERT_FALSE(held.IsAnotherRunning());
    const std::string log = MakeLog("kept.log");
    Start({log});  // ended by the fixture
    EXPECT_TRUE(WaitForTitle("Velmora - kept.log"));
    std::ifstream in(m_home / "program.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(output.find("the running instance did not answer"), std::string::npos) << output;
}

TEST_F(ProgramTest, AFallbackFolderOpenToOthersIsNotUsed) {
    // No runtime folder, and the folder below the temporary one is open to every user: another
    // user could listen there in our stead. The program starts alone and says why.
    m_env = {"XDG_RUNTIME_DIR=", "TMPDIR=" + m_home.string(), "WAYLAND_DISPLAY="};
    const char* display = std::getenv("DISPLAY");
    const fs::path folder = m_home / InstanceBaseName(::getuid(), DisplayTag(display ? display : "", ""));
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
    const std::string log = MakeLog("alone.log");
    Start({log});  // ended by the fixture
    ASSERT_TRUE(WaitForTitle("Velmora - alone.log"));
    std::ifstream in(m_home / "program.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(output.find(folder.string() + " is open to other users"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(folder)) << "a lock or socket was made there";
}

TEST_F(ProgramTest, ASettingsFileTooLargeToReadIsToldAndKept) {
    const fs::path ini = m_home / "cfg" / "Velmora" / "Velmora.ini";
    fs::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Settings]\nMaximized=no\n";
    fs::resize_file(ini, 100u << 20);
    const auto written = fs::last_write_time(ini);
    pid_t pid = Start({});
    EXPECT_TRUE(WaitForTitle("Warning"));
    EXPECT_EQ(Stop(pid), 0);
    EXPECT_EQ(fs::file_size(ini), 100u << 20);
    EXPECT_EQ(fs::last_write_time(ini), written);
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

// A TDML file the import refuses leaves no diagram behind: after its message and its log the
// main window names no diagram, and a new one is the first untitled one.
TEST_F(ProgramTest, ARefusedImportLeavesNoDiagramBehind) {
    // The file chooser opens in the user's design folder.
    fs::create_directories(m_home / "Velmora" / "Projects");
    std::ofstream(m_home / "Velmora" / "Projects" / "bad.tdml") << "<timing.diagram units=\"1e-12\">\n<signal name=\"A\"\n";
    pid_t pid = Start({});
    ASSERT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(OpenMenu(pid, XK_f));
    ASSERT_TRUE(PressUntil({XK_i}, [] { return TitleShown("Open"); }));  // &Import
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Open"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    for (KeySym k : {XK_b, XK_a, XK_d, XK_period, XK_t, XK_d, XK_m, XK_l}) Press({k});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    for (const char* shown : {"Error found", "Log Output"}) {
        ASSERT_TRUE(WaitForTitle(shown)) << shown;
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        ASSERT_TRUE(PointAt(m_display, shown));
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        Press({XK_Return});
        ASSERT_TRUE(WaitForNoTitle(shown)) << shown;
    }
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(TitleShown("Velmora"));
    XTestFakeMotionEvent(m_display, -1, 600, 400, CurrentTime);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Control_L, XK_n});
    EXPECT_TRUE(WaitForTitle("Velmora - Untitled 1"));
    EXPECT_EQ(Stop(pid), 0) << "nothing asks to be saved";
}

// Choosing another diagram's tab or Window entry names that diagram in the main title.
// A file whose name is as long as a folder takes opens in a tab whose label fits the tab area:
// GTK has nothing to warn about, and the main window's title keeps the whole name.
TEST_F(ProgramTest, ALongFileNameOpensInATabThatFits) {
    const std::string name = "long_" + std::string(241, 'n') + ".vld";
    fs::copy_file(fs::path(VELMORA_TEST_DATA) / "shell" / "chip.vld", m_home / name);
    pid_t pid = Start({name});
    ASSERT_TRUE(WaitForTitle("Velmora - " + name));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_EQ(Stop(pid), 0);
    std::ifstream in(m_home / "program.log");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(output.find("Gtk-"), std::string::npos) << output;
}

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
    ASSERT_TRUE(OpenMenu(pid, XK_w));  // the Window menu lists the diagrams as "&1 ...", "&2 ..."
    EXPECT_TRUE(PressUntil({XK_1}, [] { return TitleShown("Velmora - Untitled 1"); }));
    EXPECT_EQ(Stop(pid), 0);
}

// A setting changed in Options/Setting is there again after the program restarts, and the dialog
// opens again on the page it was accepted on.
TEST_F(ProgramTest, ASettingChangedInTheDialogSurvivesARestart) {
    pid_t pid = Start({});
    ASSERT_TRUE(OpenSettings(pid));
    ASSERT_TRUE(PointAt(m_display, "Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // The Updates tab; its first control, "Automatically check for updates", takes the focus.
    for (int i = 0; i < 5; ++i) {
        Press({XK_Control_L, XK_Next});
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));  // the page shows before the next key
    }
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

// Asks the window with that title to close, as its close box does. False when there is none.
bool AskToClose(Display* d, const std::string& title) {
    return SendClientMessage(d, title, "WM_PROTOCOLS", static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False)),
                             false);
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
    ASSERT_TRUE(WaitForNoSplash(m_display));
    const auto openAbout = [&] {
        return WaitUntilIdle(m_display, pid) && PointAt(m_display, "Velmora - notes.log") &&
               WaitUntilIdle(m_display, pid) && OpenMenu(pid, XK_h) &&
               PressUntil({XK_a}, [] { return TitleShown("About Velmora"); }) && WaitUntilIdle(m_display, pid);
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

namespace {

// A checksum of what a window shows in a rectangle of it.
unsigned long Shown(Display* d, Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long sum = 0;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) sum = sum * 31 + XGetPixel(image, i, j);
    XDestroyImage(image);
    return sum;
}

}  // namespace

// A dialog's Help shows the help beside the dialog: the help answers (its Index page opens) and
// the dialog too (its Cancel closes it) while both are open.
TEST_F(ProgramTest, HelpFromADialogLeavesTheDialogAndTheHelpUsable) {
    pid_t pid = Start({});
    ASSERT_TRUE(OpenSettings(pid));
    const Stacked dialog = FindStacked(m_display, "Settings");
    ASSERT_GE(dialog.index, 0);
    // Help is the first of the button row at the dialog's foot, Cancel the one before OK.
    ClickAt(m_display, dialog.x + 45, dialog.y + dialog.height - 25);
    ASSERT_TRUE(WaitForTitle("Velmora Help: Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const Window help = ShownWindow(m_display, "Velmora Help: Settings");
    ASSERT_NE(help, 0u);
    XMoveWindow(m_display, help, dialog.x + dialog.width + 10, 0);
    XFlush(m_display);
    ASSERT_TRUE(WaitFor([&] { return FindStacked(m_display, "Velmora Help: Settings").x == dialog.x + dialog.width + 10; }, 10));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const unsigned long before = Shown(m_display, help, 0, 80, 220, 120);
    ClickAt(m_display, dialog.x + dialog.width + 10 + 128, 60);  // the Index tab
    EXPECT_TRUE(WaitFor([&] { return Shown(m_display, help, 0, 80, 220, 120) != before; }, 10)) << "the help answers";
    ClickAt(m_display, dialog.x + dialog.width - 160, dialog.y + dialog.height - 28);
    EXPECT_TRUE(WaitForNoTitle("Settings")) << "the dialog answers";
    EXPECT_TRUE(TitleShown("Velmora Help: Settings"));
    EXPECT_EQ(Stop(pid), 0);
}
