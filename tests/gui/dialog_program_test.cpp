// The program's dialogs as a user meets them: the keys they answer and the help shown beside them.
#include "program_harness.h"

#include <gtest/gtest.h>

#include "document/design_files.h"
#include "document/timing_doc.h"
#include "fixtures/related_rows.h"

using namespace program_test;

namespace {

class DialogsInProgram : public ProgramTest {
protected:
    // Keys go to the window under the pointer (no window manager here), once the program has
    // settled.
    void TypeAt(pid_t pid, const std::string& title, const std::vector<KeySym>& keys) {
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        ASSERT_TRUE(PointAt(m_display, title)) << title;
        ASSERT_TRUE(WaitUntilIdle(m_display, pid));
        Press(keys);
    }
};

}  // namespace

// The picture dialog of a diagram of fourteen rows offers a height that holds them: Enter makes
// the picture at once, with no message about the rows.
TEST_F(DialogsInProgram, ThePictureOfFourteenRowsIsMadeAtTheSizeOffered) {
    const fs::path diagram = m_home / "rows14.vld";
    {
        CTimingDoc doc;
        AppendRelatedRows(doc.m_waveforms, doc.m_relationships, 14, 4, 0);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 60e6;
        ASSERT_TRUE(doc.Files().StoreDesign(diagram.string()));
    }
    const pid_t pid = Start({diagram.string()});
    const std::string main = "Velmora - rows14.vld";
    ASSERT_TRUE(WaitForTitle(main) && WaitForNoSplash(m_display));
    TypeAt(pid, main, {XK_Control_L, XK_b});
    ASSERT_TRUE(WaitForTitle("Save As"));
    TypeAt(pid, "Save As", {XK_Return});
    ASSERT_TRUE(WaitForTitle("Export Image File"));
    TypeAt(pid, "Export Image File", {XK_Return});
    EXPECT_TRUE(WaitFor([&] { return FileUnder(m_home, "rows14.bmp"); }, 30)) << "no picture written";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_FALSE(TitleShown("Velmora")) << "a message about the picture";
    EXPECT_FALSE(TitleShown("Export Image File"));
    EXPECT_EQ(Stop(pid), 0);
}

// The Settings dialog opens on the General page's first field: Enter there changes nothing and
// leaves the dialog open, and Escape then cancels it.
TEST_F(ProgramTest, EnterInAFieldOfTheGeneralSettingsKeepsTheDialogOpen) {
    const pid_t pid = Start({});
    ASSERT_TRUE(OpenSettings(pid));
    ASSERT_TRUE(PointAt(m_display, "Settings"));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    Press({XK_Return});
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    EXPECT_TRUE(TitleShown("Settings")) << "Enter closed the dialog";
    Press({XK_Escape});
    EXPECT_TRUE(WaitForNoTitle("Settings", 10));
    EXPECT_EQ(Stop(pid), 0);
}

// The toolkit's Page Setup opens with the focus on its printer list: Enter there applies it
// (as its button does) instead of opening the list; the Print dialog under it stays.
TEST_F(DialogsInProgram, EnterOnThePageSetupListAppliesIt) {
    const pid_t pid = StartOnCopyOf("sram_read.vld");
    ASSERT_NE(pid, 0);
    const std::string main = "Velmora - sram_read.vld";
    TypeAt(pid, main, {XK_Control_L, XK_p});
    ASSERT_TRUE(WaitForTitle("Print"));
    TypeAt(pid, "Print", {XK_Return});  // on "Printer Setup..."
    ASSERT_TRUE(WaitForTitle("Page Setup"));
    TypeAt(pid, "Page Setup", {XK_Return});
    EXPECT_TRUE(WaitForNoTitle("Page Setup", 10)) << "Enter left the Page Setup open";
    EXPECT_FALSE(MenuShows(m_display, pid)) << "Enter opened the list";
    EXPECT_TRUE(TitleShown("Print"));
    EXPECT_EQ(Stop(pid), 0);
}

// Both picture dialogs open with the focus on the "From" list; Enter there presses OK (the
// picture is made and the dialog closes) instead of opening the list.
TEST_F(DialogsInProgram, EnterOnTheFromListMakesThePicture) {
    const pid_t pid = StartOnCopyOf("sram_read.vld");
    ASSERT_NE(pid, 0);
    const std::string main = "Velmora - sram_read.vld";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const auto enterOnFrom = [&](const std::string& dialog) {
        TypeAt(pid, dialog, {XK_Return});
        EXPECT_TRUE(WaitForNoTitle(dialog, 10)) << "Enter left the dialog open";
        EXPECT_FALSE(MenuShows(m_display, pid)) << "Enter opened the list";
    };

    // File/Export/Bitmap: the file (as offered), then the Export Image dialog.
    TypeAt(pid, main, {XK_Control_L, XK_b});
    ASSERT_TRUE(WaitForTitle("Save As"));
    TypeAt(pid, "Save As", {XK_Return});
    ASSERT_TRUE(WaitForTitle("Export Image File"));
    enterOnFrom("Export Image File");
    EXPECT_TRUE(WaitFor([&] { return FileUnder(m_home, "sram_read.bmp"); }, 10)) << "no picture written";

    // Edit/Copy to Clipboard: the picture goes with the diagram's design file written beside it.
    ASSERT_FALSE(FileUnder(m_home, "tmp_$00$.vld"));
    ASSERT_TRUE(PointAt(m_display, main));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(OpenMenu(pid, XK_e));
    ASSERT_TRUE(PressUntil({XK_b}, [] { return TitleShown("Copy to ClipBoard"); }));  // Copy to Clip&board ...
    enterOnFrom("Copy to ClipBoard");
    EXPECT_TRUE(WaitFor([&] { return FileUnder(m_home, "tmp_$00$.vld"); }, 10)) << "nothing copied";
    EXPECT_EQ(Stop(pid), 0);
}

// A dialog's Help shows the help beside it; a click on the dialog then raises the dialog and its
// main window, and the help stays above the main window, in sight.
TEST_F(WindowManagedProgramTest, TheHelpOfADialogStaysAboveTheMainWindow) {
    const pid_t pid = StartOnCopyOf("sram_read.vld");
    ASSERT_NE(pid, 0);
    const std::string main = "Velmora - sram_read.vld";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    // The keys go to the window the manager gave the keyboard to: the main window, asked for.
    ASSERT_TRUE(PointAt(m_display, main) && Activate(main));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(OpenMenu(pid, XK_e));
    ASSERT_TRUE(PressUntil({XK_b}, [] { return TitleShown("Copy to ClipBoard"); }));  // Copy to Clip&board ...
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    const Stacked dialog = FindStacked(m_display, "Copy to ClipBoard");
    ASSERT_GE(dialog.index, 0);
    // Help is the first of the button row at the dialog's foot.
    ClickAt(m_display, dialog.x + 50, dialog.y + dialog.height - 28);
    const std::string help = "Velmora Help: Copying and exporting the picture";
    ASSERT_TRUE(WaitForTitle(help));
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_GT(FindStacked(m_display, help).index, FindStacked(m_display, main).index);

    // An empty spot of the dialog that the help does not cover: right of its Size box, or on a
    // screen too small for the two side by side, between Help and Cancel at its foot.
    const Stacked shown = FindStacked(m_display, help);
    const auto covered = [&](int x, int y) {
        constexpr int kTitle = 32, kBorder = 8;  // the manager's frame around the help
        return x >= shown.x - kBorder && x < shown.x + shown.width + kBorder && y >= shown.y - kTitle &&
               y < shown.y + shown.height + kBorder;
    };
    int spotX = dialog.x + dialog.width - 60, spotY = dialog.y + dialog.height - 110;
    if (covered(spotX, spotY)) spotX = dialog.x + dialog.width / 2, spotY = dialog.y + dialog.height - 28;
    if (covered(spotX, spotY)) GTEST_SKIP() << "the help covers the whole dialog on a screen this small";
    ClickAt(m_display, spotX, spotY);
    ASSERT_TRUE(WaitFor(
        [&] {
            const int top = FindStacked(m_display, "Copy to ClipBoard").index;
            return top > FindStacked(m_display, help).index && top > FindStacked(m_display, main).index;
        },
        10))
        << "the click did not raise the dialog";
    ASSERT_TRUE(WaitUntilIdle(m_display, pid));
    ASSERT_TRUE(WaitUntilIdle(m_display, m_wm));
    EXPECT_GT(FindStacked(m_display, help).index, FindStacked(m_display, main).index)
        << "the help went below the main window";
    EXPECT_TRUE(TitleShown("Copy to ClipBoard"));
    EXPECT_EQ(Stop(pid), 0);
}
