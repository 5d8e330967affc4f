// The tool palette dragged by its title as a user drags it, under a window manager that moves
// the frame itself.
#include "program_harness.h"

#include <gtest/gtest.h>

using namespace program_test;

namespace {

class PaletteDrag : public WindowManagedProgramTest {
protected:
    // Presses the left button at the first point, moves to the second in steps, each handled
    // before the next, and lets go.
    void Drag(pid_t pid, int x0, int y0, int x1, int y1) {
        XTestFakeMotionEvent(m_display, -1, x0, y0, CurrentTime);
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            XTestFakeMotionEvent(m_display, -1, x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps, CurrentTime);
            ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        }
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
};

}  // namespace

// Floating as a row of buttons, taken by its title to the main window's right edge: most of the
// row lies beyond the edge, and the palette docks there as a column.
TEST_F(PaletteDrag, ARowDraggedToTheRightEdgeDocksThere) {
    const std::string diagram = MakeLog("notes.log");
    fs::create_directories(m_home / "cfg" / "Velmora");
    std::ofstream(m_home / "cfg" / "Velmora" / "Velmora.ini")
        << "[Settings\\Toolbar]\nDimensions=(top:300,left:300,bottom:326,right:1035)\nDocked=no\n";
    const pid_t pid = Start({diagram});
    ASSERT_TRUE(WaitForTitle("Velmora - notes.log"));
    ASSERT_TRUE(WaitForNoSplash(m_display));
    Stacked palette, main;
    ASSERT_TRUE(WaitFor(
        [&] {
            palette = FindStacked(m_display, "Tool Palette");
            main = FindStacked(m_display, "Velmora - notes.log");
            return palette.index >= 0 && main.index >= 0 && palette.width > palette.height;
        },
        30))
        << "no floating row of buttons";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));

    // Its title bar runs along its top.
    Drag(pid, palette.x + 40, palette.y + 8, main.x + main.width - 4, main.y + main.height / 2);
    EXPECT_TRUE(WaitForNoTitle("Tool Palette")) << "the palette still floats";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_EQ(Stop(pid), 0);

    const std::string store = Store();
    EXPECT_EQ(StoreValue(store, "Settings\\Toolbar", "Docked"), "yes") << store;
    int top = 0, left = 0, bottom = 0, right = 0;
    const std::string d = StoreValue(store, "Settings\\Toolbar", "Dimensions");
    ASSERT_EQ(std::sscanf(d.c_str(), "(top:%d,left:%d,bottom:%d,right:%d)", &top, &left, &bottom, &right), 4) << store;
    EXPECT_GT(bottom - top, right - left) << "not a column: " << d;
    EXPECT_GT(left, main.x + main.width / 2) << "not on the right: " << d;
}
