// The real program on diagrams of many rows: nothing keeps running on account of a large
// selection, and the first scroll after an open moves the picture.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "document/design_files.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"

using namespace program_test;

namespace {

// A design file of rows signals tied by twice as many constraints, written by the program's own
// save path.
void WriteRelatedRows(const fs::path& path, int rows) {
    CTimingDoc doc;
    AppendRelatedRows(doc.m_waveforms, doc.m_relationships, rows, 20, 2 * rows);
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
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
    ASSERT_TRUE(OpenMenu(pid, XK_e));  // the Edit menu opens on its first enabled entry, Select all Waveforms
    ASSERT_TRUE(PressUntil({XK_Return}, [&] { return !MenuShows(m_display, pid); }));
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

// Beside a large diagram the program holds little of its own: it draws through cairo alone, so
// no OpenGL driver (with a software one, a compiler of some 45 MB) is mapped into it.
TEST_F(LargeDiagramTest, TheProgramMapsNoOpenGlDriver) {
    const pid_t pid = StartOnRows(10);
    ASSERT_GT(pid, 0);
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> gl;
    for (std::string line; std::getline(maps, line);)
        if (line.find("_dri.so") != std::string::npos || line.find("libLLVM") != std::string::npos ||
            line.find("libGLX_mesa") != std::string::npos)
            gl.push_back(line.substr(line.find('/')));
    EXPECT_TRUE(gl.empty()) << gl.front();
    EXPECT_EQ(Stop(pid), 0);
}

}  // namespace
