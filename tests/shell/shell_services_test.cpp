#include "shell/shell_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "shell/log_document.h"
#include "shell/menu_model.h"

namespace fs = std::filesystem;

namespace {

TEST(ShellServicesTest, LastFolderStartsAtTheDesignPath) {
    ShellServices app;
    const std::string base = ShellServices::DesignBaseFolder();
    EXPECT_EQ(app.GetLastFolder(), base + "Projects/");
    app.RememberFolder("/data/chips/top.vld");
    EXPECT_EQ(app.GetLastFolder(), "/data/chips/");
    // No folder part, or only the root slash: nothing changes.
    app.RememberFolder("top.vld");
    app.RememberFolder("/top.vld");
    EXPECT_EQ(app.GetLastFolder(), "/data/chips/");

    ShellServices other;
    other.Settings().DesignPath = "/abs/designs";
    EXPECT_EQ(other.GetLastFolder(), "/abs/designs/");
    ShellServices none;
    none.Settings().DesignPath.clear();
    EXPECT_EQ(none.GetLastFolder(), base);
}

TEST(ShellServicesTest, FileDialogsOpenInAFolderThatExists) {
    // A fresh home: the design folder of the settings is made rather than left for the dialog
    // to replace with the home folder; a remembered folder gone since gives way to its parent.
    const fs::path home = fs::temp_directory_path() / ("velmora-chooser-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    const std::string saved = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ShellServices app;
    EXPECT_EQ(app.GetChooserFolder(), home.string() + "/Velmora/Projects/");
    EXPECT_TRUE(fs::is_directory(home / "Velmora" / "Projects"));
    fs::create_directories(home / "work");
    app.RememberFolder((home / "work" / "gone" / "chip.vld").string());
    EXPECT_EQ(app.GetChooserFolder(), home.string() + "/work/");
    EXPECT_FALSE(fs::exists(home / "work" / "gone")) << "only the design folder is made";
    if (oldHome) ::setenv("HOME", saved.c_str(), 1);
    else ::unsetenv("HOME");
    fs::remove_all(home);
}

TEST(ShellServicesTest, ProgramFolderFromTheInstalledLayout) {
    fs::path dir = fs::temp_directory_path() / ("velmora-prefix-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "share" / "velmora");
    EXPECT_EQ(ShellServices::FindProgramFolder((dir / "bin" / "velmora").string(), "/cwd"),
              (dir / "share" / "velmora").string());
    EXPECT_EQ(ShellServices::FindProgramFolder("/nowhere/bin/velmora", "/cwd"), "/cwd");
    fs::remove_all(dir);
    std::string p;
    AppendBackslash(p);
    EXPECT_EQ(p, "/");
}

TEST(LogDocumentTest, ReadsLinesWithEitherLineEnd) {
    fs::path file = fs::temp_directory_path() / ("velmora-log-" + std::to_string(::getpid()) + ".log");
    std::ofstream(file, std::ios::binary) << "first\r\nsecond\n\nlast";
    CLogDoc doc;
    ASSERT_TRUE(doc.ReadLogFile(file.string()));
    EXPECT_EQ(doc.Lines(), (std::vector<std::string>{"first", "second", "", "last"}));
    std::ofstream(file, std::ios::binary | std::ios::trunc);
    CLogDoc empty;
    ASSERT_TRUE(empty.ReadLogFile(file.string()));
    EXPECT_TRUE(empty.Lines().empty());
    fs::remove(file);
    EXPECT_FALSE(empty.ReadLogFile(file.string()));
}

TEST(MenuModelTest, TheDiagramMenuHoldsTheCommandsWhereTheFramesLookForThem) {
    const MenuBarModel diagram = BuildMenuBarModel(MenuKind::Diagram);
    ASSERT_GE(diagram.menus.size(), 2u);
    const MenuItem& edit = diagram.menus[1];
    EXPECT_EQ(edit.submenu.front().id, cmd::kEditUndo);  // the Edit menu is known by its first item
    EXPECT_EQ(edit.submenu[kConvertWaveformPosition].id, cmd::kConvertWaveform);
    EXPECT_EQ(diagram.menus[0].submenu.front().id, cmd::kFileNew);
    EXPECT_NE(FindMenuItem(diagram, cmd::kMruFirst), nullptr);
    EXPECT_NE(FindMenuItem(diagram, cmd::kDrawBox), nullptr);
    // Measure, Options, Import and the recent files exist in the diagram menu only.
    const MenuBarModel log = BuildMenuBarModel(MenuKind::Log);
    for (int id : {cmd::kMeasureFromZero, cmd::kSetting, cmd::kFileImport, cmd::kMruFirst})
        EXPECT_EQ(FindMenuItem(log, id), nullptr) << id;
    EXPECT_NE(FindMenuItem(log, cmd::kLogFileClose), nullptr);
    EXPECT_NE(FindMenuItem(BuildMenuBarModel(MenuKind::Parameters), cmd::kViewDiagram), nullptr);
    // The switches of the Options menu show whether they are on.
    for (int id : {cmd::kSnapToClock, cmd::kAutoPan, cmd::kAutobackup}) {
        const MenuItem* item = FindMenuItem(diagram, id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->checkable) << item->text;
    }
}

// The main window greys every command nobody answers for; an item whose id is not taken for a
// command stays enabled and does nothing when chosen.
void ExpectAllCommands(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.IsSubmenu()) {
            ExpectAllCommands(item.submenu);
        } else if (!item.IsSeparator()) {
            EXPECT_TRUE(cmd::IsCommandId(item.id)) << item.text;
        }
    }
}

TEST(MenuModelTest, EveryMenuItemIsACommandThatCanBeGreyed) {
    for (MenuKind kind : {MenuKind::Diagram, MenuKind::Log, MenuKind::Parameters})
        ExpectAllCommands(BuildMenuBarModel(kind).menus);
    // Window and control ids are no commands: the frame's own update requests pass through.
    for (int id : {1000, 4999, 5000, 5999, 0xE000, 0xF000}) EXPECT_FALSE(cmd::IsCommandId(id)) << id;
}

}  // namespace

#include "shell/font_units.h"

TEST(FontUnitsTest, PointsAndScreenPixels) {
    struct Case {
        int points, ppi, pixels, back;
    } cases[] = {
        {10, 96, -13, 10},  // 353 hundredths -> 13.34 px; 13 px -> 344 -> 9.75 pt
        {12, 96, -16, 12},
        {9, 120, -15, 9},
        {0, 96, 0, 0},
    };
    for (const auto& c : cases) {
        const LogFont px = FontPointsToPixels(MakeLogFont("Arial", c.points), c.ppi);
        EXPECT_EQ(px.height, c.pixels) << c.points << "pt at " << c.ppi;
        EXPECT_EQ(FontPixelsToPoints(px, c.ppi).height, c.back) << c.points << "pt at " << c.ppi;
    }
}

#include "shell/tool_glyphs.h"

namespace {

TEST(ToolGlyphsTest, TheShowHiddenButtonTellsItsTwoStatesApart) {
    // The document switches the button between these pictures; an unknown one would show "?".
    const std::string shown = ToolGlyphText(kPictureHiddenShown);
    const std::string notShown = ToolGlyphText(kPictureHiddenNotShown);
    EXPECT_NE(shown, "?");
    EXPECT_NE(notShown, "?");
    EXPECT_NE(shown, notShown);
    EXPECT_EQ(ToolGlyphText(cmd::kShowHidden), shown) << "the button starts with hidden objects shown";
    EXPECT_EQ(ToolGlyphText(1), "?");
}

}  // namespace
