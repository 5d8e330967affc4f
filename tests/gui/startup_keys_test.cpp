// Keys typed at the main window as soon as it shows reach it: no window of the start-up (the
// busy bar, the splash, a floating palette) takes the keyboard from it.
#include "program_harness.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace program_test;

namespace {

// Under a window manager, which gives the keyboard to windows as they map (without one, keys
// go to the window under the pointer).
TEST_F(WindowManagedProgramTest, CtrlSTypedAsTheWindowShowsSaves) {
    const fs::path diagram = m_home / "chip.vld";
    fs::copy_file(fs::path(VELMORA_TEST_DATA) / "shell" / "chip.vld", diagram);
    const auto before = fs::last_write_time(diagram) - std::chrono::hours(1);
    fs::last_write_time(diagram, before);
    Start({diagram.string()});
    // Asked without a pause: the keys go out as the window maps, not once it has settled.
    test_clock::Deadline end(60);
    std::string title;
    while (title.empty()) {
        for (const char* t : {"Velmora", "Velmora - chip.vld"})
            if (TitleShown(t)) title = t;
        ASSERT_FALSE(end.Passed()) << "the main window did not show";
    }
    PointAt(m_display, title);
    Press({XK_Control_L, XK_s});
    EXPECT_TRUE(WaitFor([&] { return fs::last_write_time(diagram) != before; }, 30)) << "the save did not happen";
}

}  // namespace
