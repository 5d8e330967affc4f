// The toolkit's tooltips of the main window while a modal window is open.
#include "program_harness.h"

#include <gtest/gtest.h>

using namespace program_test;

namespace {

// Whether a tooltip shows on the display now.
bool ToolTipShows(Display* d) {
    XSetErrorHandler(IgnoreXErrors);
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom tooltip = XInternAtom(d, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
    return WalkWindows(d, [&](Window w, const std::optional<std::string>&) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
        Atom got;
        int format;
        unsigned long count = 0, after;
        unsigned char* data = nullptr;
        const bool isTip = XGetWindowProperty(d, w, type, 0, 1, False, XA_ATOM, &got, &format, &count, &after, &data) ==
                               Success &&
                           data && count == 1 && *reinterpret_cast<Atom*>(data) == tooltip;
        if (data) XFree(data);
        return isTip;
    });
}

}  // namespace

// The pointer rests on a toolbar button until its tooltip shows; Options/Setting opened from the
// keyboard then shows with no tooltip on screen, and tooltips show again once it has closed.
TEST_F(WindowManagedProgramTest, NoTooltipStaysOnScreenWhileAModalWindowIsOpen) {
    const pid_t pid = StartOnCopyOf("sram_read.vld");
    ASSERT_NE(pid, 0);
    const Stacked main = FindStacked(m_display, "Velmora - sram_read.vld");
    ASSERT_GE(main.index, 0);
    ASSERT_TRUE(Activate("Velmora - sram_read.vld"));  // the keys below go to the main window
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // Down the main window's left edge, over the menu bar, to the toolbar's Open button.
    const auto restOn = [&](int y) {
        XTestFakeMotionEvent(m_display, -1, main.x + 40, y, CurrentTime);
        return WaitUntilIdle(m_display, pid) && WaitFor([&] { return ToolTipShows(m_display); }, 2);
    };
    int y = main.y + 30;
    while (y < main.y + 120 && !restOn(y)) y += 8;
    ASSERT_TRUE(ToolTipShows(m_display)) << "no toolbar button's tooltip";

    ASSERT_TRUE(OpenMenu(pid, XK_o));
    ASSERT_TRUE(PressUntil({XK_t}, [] { return TitleShown("Settings"); }));  // Se&tting ...
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_FALSE(WaitFor([&] { return ToolTipShows(m_display); }, 3)) << "a tooltip shows over the modal window";

    PointAt(m_display, "Settings");
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Escape});
    ASSERT_TRUE(WaitForNoTitle("Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(restOn(y) || restOn(y + 1)) << "the toolbar's tooltips did not come back";
    EXPECT_EQ(Stop(pid), 0);
}
