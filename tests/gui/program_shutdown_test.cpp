// Starts the real program under a window manager and ends it from outside while it shows a
// window, hands it a file while it asks a question at start-up, or has its save refused by the
// system: no crash, no lost work.
#include "program_harness.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace program_test;

namespace {

// How many windows with that title show now.
int CountShown(const std::string& title) {
    const std::vector<std::string> titles = WindowTitles();
    return static_cast<int>(std::count(titles.begin(), titles.end(), title));
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ProgramUnderWindowManager : public WindowManagedProgramTest {
protected:
    fs::path CopyDiagram(const std::string& name) {
        const fs::path diagram = m_home / name;
        fs::copy_file(fs::path(VELMORA_TEST_DATA) / "shell" / "chip.vld", diagram);
        return diagram;
    }
    fs::path MakeRefusedDiagram(const std::string& name) {
        const fs::path diagram = m_home / name;
        std::ofstream(diagram) << "this is no diagram\n";
        return diagram;
    }
    // Types the keys at the window with that title once the program has settled.
    void TypeAt(pid_t pid, const std::string& title, const std::vector<KeySym>& keys) {
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        ASSERT_TRUE(PointAt(m_display, title) && Activate(title))
            << title << " among " << ::testing::PrintToString(WindowTitles());
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        Press(keys);
    }
    // Opens the diagram and changes it (Add/Signal, accepted as offered); the main title then
    // carries the change mark.
    pid_t StartWithAChangedDiagram(const fs::path& diagram) {
        const pid_t pid = Start({diagram.string()});
        const std::string title = "Velmora - " + diagram.filename().string();
        EXPECT_TRUE(WaitForTitle(title));
        EXPECT_TRUE(WaitForNoSplash(m_display));
        TypeAt(pid, title, {XK_Alt_L, XK_a});
        EXPECT_TRUE(WaitFor([&] { return MenuShows(m_display, pid); }, 30)) << "the Add menu did not open";
        TypeAt(pid, title, {XK_s});
        EXPECT_TRUE(WaitForTitle("Signal Properties"));
        TypeAt(pid, "Signal Properties", {XK_Return});
        EXPECT_TRUE(WaitForTitle(title + "*")) << "the diagram is not marked changed";
        return pid;
    }
    // Answers the question about the changes with its default, Yes; the program's exit code.
    int SayYesAndFinish(pid_t pid) {
        TypeAt(pid, "Please Confirm", {XK_Return});
        return Finish(pid);
    }
};

// A request to end while a window is open (the program's own dialogs, and the toolkit's page
// set-up over the print dialog): the windows go as Cancel, the changes are asked about, Yes saves, exit 0.
TEST_F(ProgramUnderWindowManager, AnEndRequestCancelsTheOpenWindowAndAsksAboutTheChanges) {
    struct Step {
        std::vector<KeySym> keys;
        const char* shows;  // the title of the window the keys open (none: a menu)
    };
    struct Case {
        const char* name;
        int signal;
        std::vector<Step> steps;  // each typed at the window the step before opened
    };
    const Case cases[] = {
        {"properties", SIGTERM, {{{XK_Alt_L, XK_a}, nullptr}, {{XK_s}, "Signal Properties"}}},
        {"print", SIGINT, {{{XK_Control_L, XK_p}, "Print"}}},
        // The toolkit's own dialog over the program's: Return presses "Printer Setup...".
        {"page setup", SIGTERM, {{{XK_Control_L, XK_p}, "Print"}, {{XK_Return}, "Page Setup"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path diagram = CopyDiagram(std::string("chip-") + std::to_string(&c - cases) + ".vld");
        const std::string before = FileText(diagram);
        const pid_t pid = StartWithAChangedDiagram(diagram);
        std::string at = "Velmora - " + diagram.filename().string() + "*";
        for (const Step& step : c.steps) {
            TypeAt(pid, at, step.keys);
            if (!step.shows) {
                ASSERT_TRUE(WaitFor([&] { return MenuShows(m_display, pid); }, 30)) << "no menu opened";
                continue;
            }
            ASSERT_TRUE(WaitForTitle(step.shows));
            at = step.shows;
        }
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        ::kill(pid, c.signal);
        ASSERT_TRUE(WaitForTitle("Please Confirm"));
        EXPECT_FALSE(TitleShown(at)) << "the open window was not ended";
        EXPECT_EQ(SayYesAndFinish(pid), 0);
        EXPECT_NE(FileText(diagram), before) << "the changed diagram was not saved";
    }
}

// A second request while the first close asks about the changes joins it: one question, and
// its Yes saves.
TEST_F(ProgramUnderWindowManager, ASecondEndRequestJoinsTheCloseUnderWay) {
    const fs::path diagram = CopyDiagram("chip.vld");
    const std::string before = FileText(diagram);
    const pid_t pid = StartWithAChangedDiagram(diagram);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForTitle("Please Confirm"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_EQ(CountShown("Please Confirm"), 1);
    EXPECT_EQ(SayYesAndFinish(pid), 0);
    EXPECT_NE(FileText(diagram), before) << "the changed diagram was not saved";
}

// A save stopped by the file-size limit (ulimit -f below the diagram's size) fails as any other:
// its message shows, the program keeps the diagram and its change mark, the old file stays whole
// and nothing is left beside it.
TEST_F(ProgramUnderWindowManager, ASaveStoppedByTheFileSizeLimitKeepsTheProgramAndItsDiagram) {
    const fs::path diagram = CopyDiagram("chip.vld");
    const std::string before = FileText(diagram);
    const pid_t pid = StartWithAChangedDiagram(diagram);
    const std::string title = "Velmora - chip.vld*";
    struct rlimit limit {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, nullptr, &limit), 0);
    limit.rlim_cur = before.size() / 2;
    ASSERT_EQ(::prlimit(pid, RLIMIT_FSIZE, &limit, nullptr), 0);
    TypeAt(pid, title, {XK_Control_L, XK_s});
    bool alive = true;
    ASSERT_TRUE(WaitFor([&] { return TitleShown("Error found") || !(alive = Alive(pid)); }, 60) && alive)
        << "no failure message; the program is " << (alive ? "alive" : "gone");
    EXPECT_EQ(FileText(diagram), before);
    for (const auto& entry : fs::directory_iterator(m_home))
        EXPECT_EQ(entry.path().filename().string().rfind("chip.vld.", 0), std::string::npos) << entry.path();
    TypeAt(pid, "Error found", {XK_Return});
    ASSERT_TRUE(WaitForNoTitle("Error found"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(Alive(pid));
    EXPECT_TRUE(TitleShown(title)) << "the diagram or its change mark is gone";
}

// A file of the command line that is refused leaves the main window open with no diagram, and
// the message about it stands over every window of the start (the busy window included).
TEST_F(ProgramUnderWindowManager, ARefusedFileOfTheCommandLineLeavesTheMainWindowOpen) {
    const pid_t pid = Start({MakeRefusedDiagram("bad.vld").string()});
    ASSERT_TRUE(WaitForTitle("Error found"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Window root = DefaultRootWindow(m_display), parent, *children = nullptr;
    unsigned int n = 0;
    ASSERT_TRUE(XQueryTree(m_display, root, &root, &parent, &children, &n));
    int topShown = -1;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable && !a.override_redirect)
            topShown = static_cast<int>(i);
    }
    if (children) XFree(children);
    EXPECT_EQ(FindStacked(m_display, "Error found").index, topShown) << "a window stands over the message";
    TypeAt(pid, "Error found", {XK_Return});
    ASSERT_TRUE(WaitForNoTitle("Error found"));
    EXPECT_TRUE(WaitForTitle("Velmora"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(Alive(pid));
    EXPECT_EQ(Stop(pid), 0);
}

// A second start hands over its file while the first still asks about its own: the first
// keeps the name and opens the file once the question is answered.
TEST_F(ProgramUnderWindowManager, AFileHandedOverDuringAStartUpMessageOpensOnceItIsAnswered) {
    const pid_t first = Start({MakeRefusedDiagram("bad.vld").string()});
    ASSERT_TRUE(WaitForTitle("Error found"));
    const pid_t second = Start({MakeLog("handed.log")});
    EXPECT_EQ(Finish(second), 0);
    ASSERT_TRUE(WaitUntilIdle(m_display, first));
    ASSERT_TRUE(Alive(first));
    EXPECT_FALSE(TitleShown("Velmora - handed.log")) << "opened under the question";
    TypeAt(first, "Error found", {XK_Return});
    EXPECT_TRUE(WaitForTitle("Velmora - handed.log"));
    EXPECT_EQ(Stop(first), 0);
}

// The "busy or already in use, open Read Only?" question of a start stands over the main
// window, with the welcome picture gone.
TEST_F(ProgramUnderWindowManager, TheReadOnlyQuestionOfAStartStandsOverTheMainWindow) {
    const fs::path diagram = CopyDiagram("held.vld");
    const int fd = ::open(diagram.c_str(), O_RDONLY);
    struct flock fl {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    const pid_t pid = Start({diagram.string()});
    ASSERT_TRUE(WaitForTitle("Warning"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const Stacked question = FindStacked(m_display, "Warning");
    const Stacked main = FindStacked(m_display, "Velmora");
    EXPECT_GE(main.index, 0) << "no main window";
    EXPECT_GT(question.index, main.index);
    EXPECT_FALSE(WindowOfSizeShows(m_display, 496, 396)) << "the splash stays up";
    ::close(fd);
    EXPECT_EQ(Stop(pid), 0);
}

}  // namespace
