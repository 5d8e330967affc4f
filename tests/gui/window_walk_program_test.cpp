// Every window kind the main window hosts and every dialog its menus open, walked in the real
// program: none of their controls is greyed or deaf where it should take input. A control's id
// may be any number; only what its own window or dialog says may grey it.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "program_harness.h"
#include "window_report_reader.h"

using namespace program_test;

namespace {

class WindowWalkTest : public ReportingProgramTest {
protected:
    static std::set<std::string> Tops(const Report& report) {
        std::set<std::string> tops;
        for (const ReportLine& l : report)
            if (l.kind == "top") tops.insert(l["title"]);
        return tops;
    }
    // The controls shown in the top window: none greyed by the update of commands, none greyed
    // that its dialog enables and, where the window's own state enables every control (the main
    // window's tabs and panes, with no dialog over them), none greyed or deaf at all.
    void ExpectLive(const Report& report, const std::string& top, const std::string& where, bool everyControl) {
        int seen = 0;
        for (const ReportLine& l : report) {
            if (l.kind != "window" || l["top"] != top || !l.Flag("shown")) continue;
            ++seen;
            EXPECT_FALSE(l.Flag("greyed")) << where << ": " << l.Name() << " is greyed by the update of commands";
            if (l["core"] == "1")
                EXPECT_TRUE(l.Flag("effective")) << where << ": " << l.Name() << " is greyed, its dialog enables it";
            if (everyControl && l["core"] == "-")
                EXPECT_TRUE(l.Flag("effective")) << where << ": " << l.Name() << " is greyed or deaf";
        }
        EXPECT_GT(seen, 0) << where << ": nothing shown in \"" << top << "\"";
    }
    // Opens the main window's menu by its letter and takes the item with that path ("View/
    // Parameters Spreadsheet") by the arrow keys: the menu opens on its first item and the keys
    // pass over greyed ones. False when the item is not there or greyed.
    bool ChooseMenu(KeySym letter, const std::function<bool(const std::string&)>& isPath) {
        if (!OpenMenu(m_pid, letter)) return false;
        const Report report = Ask();
        const std::vector<ReportLine> items =
            Lines(report, "menu", [&](const ReportLine& l) { return l.Flag("shown"); });
        const auto target =
            std::find_if(items.begin(), items.end(), [&](const ReportLine& l) { return isPath(l["path"]); });
        if (target == items.end() || !target->Flag("enabled")) {
            Press({XK_Escape});
            Press({XK_Escape});
            return false;
        }
        int steps = 0;
        for (auto it = items.begin(); it != target; ++it)
            if ((*it)["parent"] == (*target)["parent"] && it->Flag("enabled")) ++steps;
        for (int i = 0; i < steps; ++i) Press({XK_Down});
        Press({XK_Return});
        return true;
    }
    bool ChooseMenu(KeySym letter, const std::string& path) {
        return ChooseMenu(letter, [&](const std::string& p) { return p == path; });
    }
    // The Insert menu's items, all of them enabled on a diagram of rows in the pointer mode.
    void ExpectInsertMenuEnabled(const std::string& where) {
        ASSERT_TRUE(OpenMenu(m_pid, XK_i)) << where;
        const Report report = Ask();
        int items = 0;
        for (const ReportLine& l : Lines(report, "menu", [](const ReportLine& l) {
                 return l.Flag("shown") && l["path"].rfind("Insert/", 0) == 0;
             })) {
            ++items;
            EXPECT_TRUE(l.Flag("enabled")) << where << ": " << l["path"] << " id " << l["id"] << " is greyed";
        }
        EXPECT_GT(items, 5) << where;
        Press({XK_Escape});
        ASSERT_TRUE(WaitFor([&] { return !MenuShows(m_display, m_pid); }, 10));
    }
};

TEST_F(WindowWalkTest, NoControlOfAnyWindowOrDialogIsGreyedOrDeafByItsId) {
    m_pid = StartOnCopyOf("../../resources/examples/bus_write.vld");
    ASSERT_NE(m_pid, 0);
    const std::string main = "Velmora - bus_write.vld";
    const std::string sheet = "Velmora - Edit Parameters (bus_write.vld)";
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(PointAt(m_display, main));
    ExpectLive(Ask(), main, "the diagram's tab", true);
    ExpectInsertMenuEnabled("the diagram's tab");

    // Window/Split: four panes, then one again.
    ASSERT_TRUE(ChooseMenu(XK_w, "Window/Split"));
    const Report split = AskUntil([](const Report& r) {
        return Lines(r, "window", [](const ReportLine& l) {
                   return l["class"] == "view::TimingViewWindow" && l.Flag("shown");
               }).size() == 4;
    });
    ExpectLive(split, main, "the split diagram", true);
    ASSERT_TRUE(ChooseMenu(XK_w, "Window/Split"));

    // A log file's tab, handed over by a second start.
    const std::string log = MakeLog("report.log");
    EXPECT_EQ(Finish(Start({log})), 0);
    ASSERT_TRUE(WaitForTitle("Velmora - report.log"));
    ExpectLive(Ask(), "Velmora - report.log", "the log's tab", true);
    ASSERT_TRUE(ChooseMenu(XK_f, "File/Close"));
    ASSERT_TRUE(WaitForTitle(main));

    // The spreadsheet's tab, and the diagram's after it.
    ASSERT_TRUE(ChooseMenu(XK_v, "View/Parameters Spreadsheet"));
    const Report params = AskUntil([&](const Report& r) { return Tops(r).count(sheet) > 0; });
    ExpectLive(params, sheet, "the spreadsheet's tab", true);
    ASSERT_TRUE(ChooseMenu(XK_v, "View/Diagram"));
    ASSERT_TRUE(WaitForTitle(main));
    ExpectInsertMenuEnabled("the diagram's tab after the spreadsheet's");

    // Each dialog the menus open, closed again with Escape.
    const struct {
        KeySym menu;
        const char* path;
    } dialogs[] = {
        {XK_f, "File/Diagram Properties ..."},
        {XK_f, "File/Print..."},
        {XK_e, "Edit/Search & Replace Waveform Name ..."},
        {XK_e, "Edit/Copy to Clipboard ..."},
        {XK_e, "Edit/Modify end event ..."},
        {XK_v, "View/Range View ..."},
        {XK_a, "Add/Signal ..."},
        {XK_a, "Add/Clock ..."},
        {XK_a, "Add/Bus ..."},
        {XK_a, "Add/Custom Ruler ..."},
        {XK_a, "Add/Waveform Separator ..."},
        {XK_m, "Measure/Measure from Ref ..."},
        {XK_o, "Options/Snap to Clock ..."},
        {XK_o, "Options/Palette Customization ..."},
        {XK_o, "Options/Setting ..."},
        {XK_h, "Help/Check Update"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.path);
        ASSERT_TRUE(PointAt(m_display, main));
        ASSERT_TRUE(ChooseMenu(d.menu, d.path)) << d.path << " is not there or greyed";
        std::string title;
        const Report opened = AskUntil([&](const Report& r) {
            for (const std::string& t : Tops(r))
                if (t != main) title = t;
            return !title.empty();
        });
        ASSERT_FALSE(title.empty()) << d.path << " opened no window";
        ExpectLive(opened, title, d.path, false);
        ASSERT_TRUE(PressIn(title, {XK_Escape}));
        ASSERT_TRUE(WaitForNoTitle(title)) << title << " stays open after Escape";
    }

    // File/Export/Tdml: the file, then the Log Output list of the export.
    ASSERT_TRUE(PressIn(main, {XK_Control_L, XK_t}));
    ASSERT_TRUE(PressIn("Save As", {XK_Return}));
    ASSERT_TRUE(WaitForTitle("Log Output"));
    ExpectLive(Ask(), "Log Output", "the export's Log Output", true);
    ASSERT_TRUE(PressIn("Log Output", {XK_Return}));
    ASSERT_TRUE(WaitForNoTitle("Log Output"));

    // Help/Contents: the help window.
    ASSERT_TRUE(PointAt(m_display, main));
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    std::string help;
    ASSERT_TRUE(ChooseMenu(XK_h, "Help/Contents ..."));
    const Report helped = AskUntil([&](const Report& r) {
        for (const std::string& t : Tops(r))
            if (t != main) help = t;
        return !help.empty();
    });
    ASSERT_FALSE(help.empty()) << "no help window";
    ExpectLive(helped, help, "the help window", true);
    EXPECT_EQ(Stop(m_pid), 0);
}

}  // namespace
