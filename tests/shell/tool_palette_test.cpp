/*
 * Tests the tool palette: storing its button layout and its placement in the settings file,
 * choosing a dock side or a floating position from a stored rectangle, the customisation model of
 * the layout, which buttons behave as tools, and bringing a floating palette back on screen.
 * PaletteStoreTest points the settings store at a per-process file that does not exist until
 * something writes it. Its PutFile writes raw text, so the reader can be tested against hand-made
 * content. A layout is a list of command ids in which 0 stands for a separator.
 */
#include "shell/tool_palette_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "shell/menu_model.h"

namespace fs = std::filesystem;

namespace {

class PaletteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("velmora-palette-" + std::to_string(::getpid()));
        // The folder is removed but not recreated, so each test starts with no settings file at
        // all; the writes under test create it.
        fs::remove_all(m_dir);
        m_file = (m_dir / "Velmora.ini").string();
        SetSettingsFilePaths(m_file, "");
    }
    void TearDown() override {
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    void PutFile(const std::string& text) {
        fs::create_directories(m_dir);
        std::ofstream(m_file) << text;
    }
    std::string FileText() const {
        std::ifstream in(m_file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path m_dir;
    std::string m_file;
};

// In this round trip the separators (0) keep their positions, and the restored value replaces the
// default layout it was given entirely.
TEST_F(PaletteStoreTest, ACustomisedLayoutIsKeptAndRestored) {
    PaletteLayout layout = {cmd::kPointer, 0, cmd::kInsertDelay, cmd::kAddBus, 0, cmd::kReachLast};
    SavePaletteButtons(layout);
    PaletteLayout restored = DefaultPaletteLayout();
    ASSERT_TRUE(RestorePaletteButtons(restored));
    EXPECT_EQ(restored, layout);
    // An empty palette is a layout too.
    SavePaletteButtons({});
    ASSERT_TRUE(RestorePaletteButtons(restored));
    EXPECT_TRUE(restored.empty());
}

TEST_F(PaletteStoreTest, AnUnreadableLayoutLeavesTheButtonsAsCreated) {
    const PaletteLayout created = DefaultPaletteLayout();
    const std::string good = EncodePaletteLayout({cmd::kPointer, cmd::kAddClock});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each broken blob is written raw under the toolbar key. Restore must report failure and leave
    // the passed layout untouched, so the buttons stay as created. The cases reject a blob without
    // its leading four bytes, an odd byte count, an id that is no palette button, a repeated
    // command, and a layout of 130 entries.
    const Case cases[] = {
        {"missing tag", good.substr(4)},
        {"odd length", good.substr(0, good.size() - 1)},
        {"unknown command", EncodePaletteLayout({cmd::kPointer, cmd::kFileNew})},
        {"command twice", EncodePaletteLayout({cmd::kPointer, cmd::kPointer})},
        {"longer than the restore reads", EncodePaletteLayout(PaletteLayout(130, 0))},
    };
    for (const Case& c : cases) {
        WriteSetting("ToolBar Settings", kSectionToolbar, c.bytes, c.bytes.size());
        PaletteLayout layout = created;
        EXPECT_FALSE(RestorePaletteButtons(layout)) << c.what;
        EXPECT_EQ(layout, created) << c.what;
    }
    // With the key deleted there is nothing to restore, which also reports false.
    DeleteSetting("ToolBar Settings", kSectionToolbar);
    PaletteLayout layout = created;
    EXPECT_FALSE(RestorePaletteButtons(layout));
}

// The rectangle is written in top, left, bottom, right order, and a negative row count is stored
// as 0.
TEST_F(PaletteStoreTest, PlacementIsWrittenInTheStoreTextsAndReadBack) {
    SavePalettePlacement({WindowRect{100, 20, 400, 52}, true, -3});
    const std::string text = FileText();
    EXPECT_NE(text.find("[Settings\\Toolbar]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Dimensions=(top:100,left:20,bottom:400,right:52)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Docked=yes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("NbRows=0\n"), std::string::npos) << text;  // at least 0

    PalettePlacementRecord read;
    ASSERT_TRUE(ReadPalettePlacement(read));
    EXPECT_EQ(read.rect, (WindowRect{100, 20, 400, 52}));
    EXPECT_TRUE(read.docked);
    EXPECT_EQ(read.rows, 0);
}

TEST_F(PaletteStoreTest, PlacementValuesMissingOrMalformed) {
    PutFile("[Settings\\Toolbar]\nDimensions=(top:1,left:2,bottom:3,right:4)\nDocked=YES\nNbRows=2\n");
    PalettePlacementRecord read;
    ASSERT_TRUE(ReadPalettePlacement(read));
    EXPECT_TRUE(read.docked);  // "yes" in any case
    EXPECT_EQ(read.rows, 2);

    // Without "Docked" the palette floats; without "NbRows" no row count is imposed.
    PutFile("[Settings\\Toolbar]\nDimensions=(top:1,left:2,bottom:3,right:4)\n");
    ASSERT_TRUE(ReadPalettePlacement(read));
    EXPECT_FALSE(read.docked);
    EXPECT_EQ(read.rows, 0);

    // Without usable "Dimensions" nothing is placed, and docked and rows read 0.
    for (const char* text : {"[Settings\\Toolbar]\nDocked=yes\nNbRows=3\n",
                             "[Settings\\Toolbar]\nDimensions=(top:1,left:2)\nDocked=yes\nNbRows=3\n"}) {
        PutFile(text);
        // The record is preset with docked true and 5 rows, which shows that a failed read resets
        // both fields rather than leaving the old values.
        read = PalettePlacementRecord{WindowRect{}, true, 5};
        EXPECT_FALSE(ReadPalettePlacement(read)) << text;
        EXPECT_FALSE(read.docked) << text;
        EXPECT_EQ(read.rows, 0) << text;
    }
}

// The rule these cases trace is as follows. A rectangle at most 30 high docks at the top. A taller
// one docks left when its left edge is less than 10 right of the main window's left (109 - 100 =
// 9) and right otherwise (110 - 100 = 10), and a left edge left of the main window also docks
// left.
TEST(PlaceToolPaletteTest, DockedPalettesChooseTheirSideByTheirRectangle) {
    const int mainLeft = 100;
    struct Case {
        WindowRect rect;
        PaletteDock dock;
    };
    const Case cases[] = {
        {{50, 300, 80, 900}, PaletteDock::Top},     // 30 high
        {{50, 109, 81, 140}, PaletteDock::Left},    // 31 high, 9 right of the main window
        {{50, 110, 81, 140}, PaletteDock::Right},   // 10 right
        {{50, 40, 600, 70}, PaletteDock::Left},     // left of the main window
    };
    for (const Case& c : cases) {
        const PalettePlace place = PlaceToolPalette({c.rect, true, 0}, mainLeft);
        EXPECT_EQ(place.dock, c.dock) << c.rect.top << "," << c.rect.left << "," << c.rect.bottom;
    }
}

// The floating position is offset from the stored rectangle: x = left 300 - 2 = 298, y = top 200 -
// 18 = 182, and the width is right 420 - left 300 = 120. The stored row count is passed through.
TEST(PlaceToolPaletteTest, AFloatingPaletteGoesBackToItsFramePositionWithItsRows) {
    const PalettePlace place = PlaceToolPalette({WindowRect{200, 300, 260, 420}, false, 1}, 0);
    EXPECT_EQ(place.dock, PaletteDock::Floating);
    EXPECT_EQ(place.x, 298);
    EXPECT_EQ(place.y, 182);
    EXPECT_EQ(place.width, 120);
    EXPECT_EQ(place.rows, 1);
}

// The default layout holds all 22 palette buttons, so only the separator remains to add. With
// three buttons placed, the other 19 plus the separator are offered. Insert rejects a button
// already present and a command that is no palette button. An index past the end appends, and
// separators may repeat.
TEST(PaletteCustomizerTest, OffersExactlyTheButtonsNotOnThePaletteAndResetsToTheOpeningLayout) {
    PaletteCustomizer all(DefaultPaletteLayout());
    EXPECT_EQ(all.Layout().size(), 22u);
    EXPECT_EQ(all.Available(), PaletteLayout{0});  // only a separator is left to add

    PaletteCustomizer c({cmd::kPointer, cmd::kAddClock, cmd::kAddSignal});
    EXPECT_EQ(c.Available().size(), 1u + 22u - 3u);
    EXPECT_FALSE(c.Insert(cmd::kAddClock, 0));  // already there
    EXPECT_FALSE(c.Insert(cmd::kFileNew, 0));   // no palette button
    EXPECT_TRUE(c.Insert(cmd::kInsertDelay, 1));
    EXPECT_TRUE(c.Insert(0, 99));                // a separator at the end
    EXPECT_TRUE(c.Insert(0, 0));                 // separators may repeat
    EXPECT_EQ(c.Layout(), (PaletteLayout{0, cmd::kPointer, cmd::kInsertDelay, cmd::kAddClock, cmd::kAddSignal, 0}));
    // Trace: MoveDown(1) swaps kPointer with kInsertDelay. MoveDown(5) fails at the last index and
    // MoveUp(0) at the first. Remove(0) drops the leading separator, and Remove(5) fails because
    // only five items remain. Reset returns to the layout given to the constructor and clears
    // Changed.
    EXPECT_TRUE(c.MoveDown(1));
    EXPECT_FALSE(c.MoveDown(5));
    EXPECT_FALSE(c.MoveUp(0));
    EXPECT_TRUE(c.Remove(0));
    EXPECT_FALSE(c.Remove(5));
    EXPECT_EQ(c.Layout(), (PaletteLayout{cmd::kInsertDelay, cmd::kPointer, cmd::kAddClock, cmd::kAddSignal, 0}));
    EXPECT_TRUE(c.Changed());
    c.Reset();
    EXPECT_EQ(c.Layout(), (PaletteLayout{cmd::kPointer, cmd::kAddClock, cmd::kAddSignal}));
    EXPECT_FALSE(c.Changed());
}

}  // namespace

// A tip beginning with "Add " or "Reach " marks a button that acts at once. Every other palette
// button must be reported as a tool, and those buttons must not.
TEST(PaletteButtonsTest, ToolButtonsAreTheOnesThatStayPressed) {
    // A button that switches a tool on shows pressed while it is on; the others act at once.
    for (const PaletteButton& b : PaletteButtons()) {
        const std::string tip = b.tip;
        const bool acts = tip.rfind("Add ", 0) == 0 || tip.rfind("Reach ", 0) == 0;
        EXPECT_EQ(PaletteButtonIsTool(b.command), !acts) << tip;
    }
}

// The work area runs from top 30 to bottom 1000 and from left 0 to right 1600. A frame partly
// outside it is shifted, keeping its size, until it lies inside. A frame taller than the area is
// pinned to the area's top and keeps its height, so its bottom (1230) stays below the area.
TEST(PaletteWorkAreaTest, AFloatingPaletteComesBackInsideTheWorkArea) {
    const WindowRect area{30, 0, 1000, 1600};  // a panel along the top
    struct Case {
        WindowRect frame, expected;
        const char* what;
    };
    const Case cases[] = {
        {{300, 300, 340, 900}, {300, 300, 340, 900}, "inside: left alone"},
        {{0, 100, 40, 700}, {30, 100, 70, 700}, "under the panel: moved below it"},
        {{500, 3000, 540, 3600}, {500, 1000, 540, 1600}, "on a screen that is gone"},
        {{-200, -50, -160, 550}, {30, 0, 70, 600}, "above and left of the desktop"},
        {{990, 200, 1030, 800}, {960, 200, 1000, 800}, "hanging below the bottom"},
        {{100, 100, 1300, 300}, {30, 100, 1230, 300}, "taller than the area: its top shows"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeepInWorkArea(c.frame, area), c.expected) << c.what;
}
