// The real program driven through its menus' keys. A small program of its own, so that the
// sanitizer build can build and run it beside the program: what the window code does with a menu
// key (the menu asked first whether the command is enabled) runs there under its checks.
#include "tests/gui/program_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace program_test;

namespace {

class AcceleratorKeysTest : public ProgramTest {
protected:
    std::string ProgramOutput() const {
        std::ifstream in(m_home / "program.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What a sanitizer reports of the program; empty when it reported nothing.
    std::string SanitizerReport() const {
        const std::string out = ProgramOutput();
        for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "WARNING: ThreadSanitizer"})
            if (out.find(mark) != std::string::npos) return out;
        return {};
    }
};

// Ctrl+C copies the rows selected through the Edit menu, F1 opens the help; the program goes on
// and ends as asked, and says nothing on the way of a fault in its code.
TEST_F(AcceleratorKeysTest, MenuKeysRunTheirCommandsInTheRunningProgram) {
    const pid_t pid = StartOnCopyOf("shell/chip.vld");
    ASSERT_GT(pid, 0) << "the diagram's window did not come";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(PointAt(m_display, "Velmora - chip.vld"));  // keys go to the window under the pointer
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // Presses the keys and waits for what they bring about, or for the program to end: whether
    // it came with the program still running.
    auto pressUntil = [&](const std::vector<KeySym>& keys, auto done) {
        Press(keys);
        return WaitFor([&] { return done() || !Alive(pid); }, 30) && Alive(pid);
    };

    // The key alone first, with nothing to copy: the menu is asked whether Copy is enabled.
    Press({XK_Control_L, XK_c});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid)) << "Ctrl+C ended the program\n" << ProgramOutput();
    // The Edit menu opens on its first enabled entry, Select all Waveforms.
    ASSERT_TRUE(pressUntil({XK_Alt_L, XK_e}, [&] { return MenuShows(m_display, pid); })) << ProgramOutput();
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(pressUntil({XK_Return}, [&] { return !MenuShows(m_display, pid); })) << ProgramOutput();
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(pressUntil({XK_Control_L, XK_c}, [&] { return FileUnder(m_home, "tmp_$00$.vld"); }))
        << "Ctrl+C copied nothing\n" << ProgramOutput();
    EXPECT_TRUE(pressUntil({XK_F1}, [&] {
        for (const std::string& t : WindowTitles())
            if (t.rfind("Velmora Help", 0) == 0) return true;
        return false;
    })) << "F1 showed no help\n" << ProgramOutput();

    ASSERT_TRUE(Alive(pid));
    EXPECT_EQ(Stop(pid), 0);
    EXPECT_EQ(SanitizerReport(), "");
}

}  // namespace
