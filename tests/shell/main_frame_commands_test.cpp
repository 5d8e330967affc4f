/*
 * Checks the frame's share of command handling without any window. UpdateFrameCommand fills a
 * CommandState from FrameFacts and reports whether the command is the frame's to answer. The
 * measure commands read and set the reference time through a MeasureHost, the help mapping turns
 * commands into topic and popup numbers, and the splash helpers build a version line and a
 * position. FakeMeasureHost records each call it gets and answers the reference-time dialog from
 * its own fields, so a test sets the host up, runs a command and reads back what it did. Tests
 * that change settings first make a ScriptedAppServices so App() hands them settings of their own.
 */
#include "shell/main_frame_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "document/app_services.h"
#include "document/model/records.h"
#include "document/scripted_app_services.h"
#include "shell/help_topics.h"
#include "shell/menu_model.h"
#include "shell/splash_layout.h"
#include "shell/tool_palette_layout.h"

namespace fs = std::filesystem;

namespace {

class FakeMeasureHost : public MeasureHost {
public:
    // Both answers come from one flag, so the host has either a view with its diagram or neither.
    bool HasActiveView() const override { return view; }
    bool HasActiveDiagram() const override { return view; }
    double ReferenceTime() const override { return reference; }
    void SetReferenceTime(double time) override {
        reference = time;
        ++setCalls;
    }
    int DisplayUnit() const override { return unit; }
    // Moves the time by bound times 1000, so a result 1000 below or above the typed time shows
    // which bound each snap choice passed.
    double FindNearestEdgeTime(double time, int bound) const override { return time + bound * 1000.0; }
    void SetMenuCheck(int command, bool checked) override { checks.push_back({command, checked}); }
    // Keeps the request as it arrived, then writes typed and snap back as if they were entered.
    // Returning false stands for a cancelled dialog.
    bool RunMeasureRefDialog(MeasureRefRequest& request) override {
        asked = request;
        ++dialogRuns;
        if (!answer) return false;
        request.timeText = typed;
        request.snap = snap;
        return true;
    }
    void InvalidateDiagramViews() override { ++invalidations; }
    void ShowTimeCursor() override { cursorShown = true; }

    bool view = true;
    bool cursorShown = false;  // the view's own switch, which its menu check and drawing follow
    double reference = 0.0;
    int unit = kUnitNs;
    bool answer = true;
    std::string typed;
    int snap = 0;
    MeasureRefRequest asked;
    // Counters of dialog runs, SetReferenceTime calls and view invalidations.
    int dialogRuns = 0, setCalls = 0, invalidations = 0;
    // Each SetMenuCheck call in order, as a command and its check.
    std::vector<std::pair<int, bool>> checks;
};

// A reference of 100.0 still counts as zero and 101.0 does not. Without a view both commands are
// greyed and neither is checked.
TEST(MeasureCommandsTest, ChecksFollowTheReferenceTimeAroundOneHundredFemtoseconds) {
    struct Case {
        bool view;
        double reference;
        bool zeroEnabled, zeroChecked, refChecked;
    };
    const Case cases[] = {
        {true, 0.0, true, true, false},
        {true, 100.0, true, true, false},
        {true, 101.0, true, false, true},
        {false, 500.0, false, false, false},
    };
    for (const Case& c : cases) {
        CommandState zero, ref;
        // The facts are whether a view is active, the reference time, and whether the tool palette
        // shows.
        FrameFacts facts{c.view, c.reference, true};
        ASSERT_TRUE(UpdateFrameCommand(cmd::kMeasureFromZero, facts, zero));
        ASSERT_TRUE(UpdateFrameCommand(cmd::kMeasureFromRef, facts, ref));
        EXPECT_EQ(zero.enabled, c.zeroEnabled) << c.reference;
        // ref is compared with zeroEnabled too, because the rows give one enabled flag for both
        // commands.
        EXPECT_EQ(ref.enabled, c.zeroEnabled) << c.reference;
        EXPECT_EQ(zero.checked, c.zeroChecked) << c.reference;
        EXPECT_EQ(ref.checked, c.refChecked) << c.reference;
    }
}

TEST(MeasureCommandsTest, FrameCommandsAndTheirEnabling) {
    const FrameFacts noView{false, 0.0, false};
    CommandState state;
    // Always there, whatever window is active.
    for (int id : {cmd::kPaletteCustomization, cmd::kHelpContents, cmd::kContextHelp, cmd::kMruFirst, cmd::kMruLast}) {
        ASSERT_TRUE(UpdateFrameCommand(id, noView, state)) << id;
        EXPECT_TRUE(state.enabled) << id;
    }
    ASSERT_TRUE(UpdateFrameCommand(cmd::kToolPalette, noView, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
    // The third fact alone sets the palette's check, with no view needed.
    ASSERT_TRUE(UpdateFrameCommand(cmd::kToolPalette, FrameFacts{false, 0.0, true}, state));
    EXPECT_TRUE(state.checked);
    // Undo and Redo reach the frame only when no diagram answers: greyed, without the texts of
    // the last diagram's steps.
    ASSERT_TRUE(UpdateFrameCommand(cmd::kEditUndo, noView, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.text, "&Undo\tCtrl+Z");
    ASSERT_TRUE(UpdateFrameCommand(cmd::kEditRedo, noView, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.text, "&Redo\tCtrl+Y");
    // Commands of the views and documents are not the frame's to answer.
    EXPECT_FALSE(UpdateFrameCommand(cmd::kInsertDelay, noView, state));
    // One past kMruLast also falls outside the frame's commands.
    EXPECT_FALSE(UpdateFrameCommand(cmd::kMruLast + 1, noView, state));
}

TEST(MeasureCommandsTest, MeasureFromZeroTurnsTheTimeCursorOn) {
    ScriptedAppServices app;  // the settings it changes are this test's own
    // The cursor is off beforehand, so the command switching it on can be seen.
    App().Settings().ShowCursor = 0;
    FakeMeasureHost host;
    host.reference = 5e6;
    OnMeasureFromZero(host);
    EXPECT_EQ(host.reference, 0.0);
    EXPECT_EQ(App().Settings().ShowCursor, 1);
    const std::vector<std::pair<int, bool>> checks = {
        {cmd::kMeasureFromZero, true}, {cmd::kMeasureFromRef, false}, {cmd::kShowTimeCursor, true}};
    // Comparing the vectors also fixes the order of the three check calls.
    EXPECT_EQ(host.checks, checks);
    EXPECT_TRUE(host.cursorShown) << "the setting alone left the view without its cursor";
    // Without a view only the menu changes.
    FakeMeasureHost none;
    none.view = false;
    OnMeasureFromZero(none);
    // Without a view the reference is never set.
    EXPECT_EQ(none.setCalls, 0);
}

TEST(MeasureCommandsTest, MeasureFromRefTogglesBackToZeroOrAsks) {
    ScriptedAppServices app;  // the settings it changes are this test's own
    FakeMeasureHost measuring;
    measuring.reference = 50.0;  // above 0, though the check mark says zero
    // A reference above zero goes back to zero with no dialog.
    OnMeasureFromRef(measuring);
    EXPECT_EQ(measuring.dialogRuns, 0);
    EXPECT_EQ(measuring.reference, 0.0);
    EXPECT_TRUE(measuring.cursorShown);

    FakeMeasureHost fromZero;
    fromZero.unit = kUnitUs;
    fromZero.typed = "12";
    // The dialog opens at 0 with the display unit's label, and 12 us comes back as 12e9. Times are
    // therefore kept in femtoseconds, just as 4.5 ns becomes 4.5e6 below.
    OnMeasureFromRef(fromZero);
    EXPECT_EQ(fromZero.dialogRuns, 1);
    EXPECT_EQ(fromZero.asked.timeText, "0");
    EXPECT_EQ(fromZero.asked.unitLabel, "us");
    EXPECT_EQ(fromZero.reference, 12e9);
}

TEST(MeasureCommandsTest, TheReferenceTimeDialog) {
    ScriptedAppServices app;  // the settings it changes are this test's own
    struct Case {
        const char* what;
        double reference;
        int unit;
        bool answer;
        const char* typed;
        int snap;
        const char* shownText;
        double result;
        bool menuTouched;
    };
    // Traces: 2.5e6 is 2.5 ns, shown as 3; 1.5e3 is 1.5 ps, shown as 2; 12.5e12 is 12.5e9 ps,
    // written out in full. Typing exactly "0" measures from zero and touches the menu, while "0.0"
    // only sets 0. Snap 1 and 2 pick the earliest and latest edge, 1000 below and above the typed
    // time.
    const Case cases[] = {
        // The shown time is rounded half away from zero in display units.
        {"rounded", 2.5e6, kUnitNs, false, "", 0, "3", 2.5e6, false},
        {"ps", 1.5e3, kUnitPs, false, "", 0, "2", 1.5e3, false},
        {"ps far along a long row", 12.5e12, kUnitPs, false, "", 0, "12500000000", 12.5e12, false},
        {"typed 0 measures from zero", 7e6, kUnitNs, true, "0", 0, "7", 0.0, true},
        {"typed 0.0 sets 0 without the menu", 7e6, kUnitNs, true, "0.0", 0, "7", 0.0, false},
        {"absolute", 0.0, kUnitNs, true, "4.5", 0, "0", 4.5e6, false},
        {"earliest edge", 0.0, kUnitNs, true, "4", 1, "0", 4e6 - 1000.0, false},
        {"latest edge", 0.0, kUnitNs, true, "4", 2, "0", 4e6 + 1000.0, false},
    };
    for (const Case& c : cases) {
        FakeMeasureHost host;
        host.reference = c.reference;
        host.unit = c.unit;
        host.answer = c.answer;
        host.typed = c.typed;
        host.snap = c.snap;
        // Each row gets a fresh host, so counts and checks start at zero.
        AskReferenceTime(host);
        EXPECT_EQ(host.asked.timeText, c.shownText) << c.what;
        // The dialog always opens with snap 0, whatever was chosen before.
        EXPECT_EQ(host.asked.snap, 0) << c.what;
        EXPECT_EQ(host.invalidations, 1) << c.what;  // whatever the answer
        EXPECT_DOUBLE_EQ(host.reference, c.result) << c.what;
        EXPECT_EQ(!host.checks.empty(), c.menuTouched) << c.what;
        // A reference time, or measuring from zero again, shows the view's time cursor.
        EXPECT_EQ(host.cursorShown, c.menuTouched || (c.answer && c.result > 0.0)) << c.what;
    }
}

TEST(HelpTopicsTest, CommandsOpenTheirTopics) {
    EXPECT_EQ(HelpContentsTopic(cmd::kInsertDelay), 1044);  // F1 over the palette's Delay button
    EXPECT_EQ(HelpContentsTopic(0), kContentsTopic);         // F1 elsewhere
    EXPECT_EQ(CommandHelpTopic(cmd::kEditUndo), 1017);
    EXPECT_EQ(CommandHelpTopic(cmd::kStateInvalid), 1030);   // inside a run of commands
    // A command with no page of its own falls back to kOtherCommandTopic.
    EXPECT_EQ(CommandHelpTopic(cmd::kSetting), kOtherCommandTopic);
    EXPECT_EQ(CommandPopupText(cmd::kHelpCheckUpdate), 1131);
    EXPECT_EQ(CommandPopupText(57625), 1105);
    // 0 stands for a command without popup text.
    EXPECT_EQ(CommandPopupText(cmd::kSetting), 0);
}

// F1 over a button opens the page about that button's command: every button of the main toolbar
// and of the palette, none left on the list of menu commands or on Getting started but Contents.
TEST(HelpTopicsTest, F1OverEveryToolbarAndPaletteButtonOpensItsCommandsPage) {
    const struct {
        int command;
        const char* page;
    } mainBar[] = {
        {cmd::kFileNew, "new-diagram.html"},           {cmd::kFileOpen, "open-diagram.html"},
        {cmd::kFileSave, "save-diagram.html"},         {cmd::kFilePrint, "print.html"},
        {cmd::kEditCutWaveform, "waveform-clipboard.html"}, {cmd::kEditCopyWaveform, "waveform-clipboard.html"},
        {cmd::kEditPasteWaveform, "waveform-clipboard.html"}, {cmd::kEditDelete, "delete.html"},
        {cmd::kEditRepeat, "undo-redo.html"},          {cmd::kEditUndo, "undo-redo.html"},
        {cmd::kEditRedo, "undo-redo.html"},            {cmd::kGrowView, "zoom.html"},
        {cmd::kShrinkView, "zoom.html"},               {cmd::kRangeView, "zoom.html"},
        {cmd::kFullView, "zoom.html"},                 {cmd::kGrowRegion, "zoom.html"},
        {cmd::kShowHidden, "hidden-objects.html"},     {cmd::kToolPalette, "tool-palette.html"},
        {cmd::kParametersSpreadsheet, "parameters.html"}, {cmd::kContextHelp, "about.html"},
        {cmd::kHelpContents, "getting-started.html"},
    }, palette[] = {
        {cmd::kPointer, "tool-palette.html"},          {cmd::kAddClock, "clocks.html"},
        {cmd::kAddSignal, "signals.html"},             {cmd::kAddBus, "buses.html"},
        {cmd::kInsertPulse, "pulses.html"},            {cmd::kStateLow, "states.html"},
        {cmd::kStateHigh, "states.html"},              {cmd::kStateHighZ, "states.html"},
        {cmd::kStateValid, "states.html"},             {cmd::kStateInvalid, "states.html"},
        {cmd::kInsertDelay, "delays.html"},            {cmd::kInsertTimeBreak, "time-breaks.html"},
        {cmd::kInsertSampleEvent, "sample-events.html"}, {cmd::kInsertFlagEvent, "flag-events.html"},
        {cmd::kAddCustomRuler, "custom-rulers.html"},  {cmd::kInsertRelationship, "constraints.html"},
        {cmd::kInsertMeasure, "insert-measure.html"},  {cmd::kInsertAnnotation, "annotations.html"},
        {cmd::kReachFirst, "edges.html"},              {cmd::kReachPrevious, "edges.html"},
        {cmd::kReachNext, "edges.html"},               {cmd::kReachLast, "edges.html"},
    };
    // The palette table must match the palette's button count, so a new button fails here until
    // its page is listed.
    ASSERT_EQ(std::size(palette), PaletteButtons().size());
    // An ASSERT inside the lambda returns only from the lambda, so the loop goes on to the next
    // button.
    auto check = [](int command, const char* page) {
        const HelpPage* opened = FindHelpPage(HelpContentsTopic(command));
        ASSERT_NE(opened, nullptr) << command;
        EXPECT_STREQ(opened->file, page) << command;
    };
    for (const auto& b : mainBar) check(b.command, b.page);
    for (const auto& b : palette) {
        // Each listed command must also be a real palette button.
        EXPECT_NE(FindPaletteButton(b.command), nullptr) << b.command;
        check(b.command, b.page);
    }
}

// The help folder sits two levels above the test data folder.
fs::path HelpFolder() { return fs::path(VELMORA_TEST_DATA) / ".." / ".." / "resources" / "help"; }

// Every topic a command or a dialog opens has its page in the help folder, named in the book's
// contents; every popup number has its text.
TEST(HelpTopicsTest, EveryTopicInUseHasItsPageAndEveryPopupItsText) {
    // Every topic in use: each dialog's, the topic of every command from 0x8000 to 0xEFFF, and
    // Contents. The set drops the many repeats.
    std::set<int> topics(DialogHelpTopics().begin(), DialogHelpTopics().end());
    for (int command = 0x8000; command <= 0xEFFF; ++command) topics.insert(CommandHelpTopic(command));
    topics.insert(kContentsTopic);
    std::ifstream contents(HelpFolder() / "velmora.hhc");
    std::stringstream book;
    book << contents.rdbuf();
    for (int topic : topics) {
        const HelpPage* page = FindHelpPage(topic);
        ASSERT_NE(page, nullptr) << topic;
        EXPECT_TRUE(fs::is_regular_file(HelpFolder() / page->file)) << topic << " " << page->file;
        // The quotes keep one page name from matching inside a longer one.
        EXPECT_NE(book.str().find(std::string("\"") + page->file + "\""), std::string::npos) << page->file;
    }
    std::ifstream popups(HelpFolder() / "popups.txt");
    std::set<int> texts;
    std::string line;
    // A line counts when it is not a comment and has '=' with some text after it; stoi reads the
    // number before '='.
    while (std::getline(popups, line))
        if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos && line.size() > line.find('=') + 1)
            texts.insert(std::stoi(line.substr(0, line.find('='))));
    for (int number : PopupTextNumbers()) EXPECT_TRUE(texts.count(number)) << number;
}

TEST(WhatsThisTest, AClickDecidesByButtonAndView) {
    const WhatsThisClick pointer = DecideWhatsThisClick(cmd::kPointer, true);
    EXPECT_TRUE(pointer.abortToolStep);
    EXPECT_FALSE(pointer.restart);  // the Pointer ends the mode

    // Command 0 is a click on no button, treated as a click on an object of the view.
    const WhatsThisClick object = DecideWhatsThisClick(0, true);
    EXPECT_TRUE(object.showHoverInfo);
    EXPECT_TRUE(object.restart);  // and the mode goes on

    const WhatsThisClick button = DecideWhatsThisClick(cmd::kInsertDelay, true);
    EXPECT_TRUE(button.eraseHoverInfo);
    EXPECT_EQ(button.popupCommand, cmd::kInsertDelay);
    EXPECT_TRUE(button.restart);

    // Without a view there is no tool step to abort, and the Pointer gets its popup like any other
    // button.
    const WhatsThisClick pointerNoView = DecideWhatsThisClick(cmd::kPointer, false);
    EXPECT_FALSE(pointerNoView.abortToolStep);
    EXPECT_EQ(pointerNoView.popupCommand, cmd::kPointer);
}

// The expected origins are (screen - picture) / 2: (1600 - 496) / 2 = 552 and (1000 - 396) / 2 =
// 302. A smaller screen goes negative, (400 - 496) / 2 = -48, and (401 - 496) / 2 = -95 / 2 = -47.
TEST(SplashLayoutTest, VersionLineAndCentring) {
    // The version and the build number appear in the line as given.
    EXPECT_EQ(SplashVersionLine("X.xx", "12"), "V X.xx (Build:12)");
    const SplashOrigin big = CenteredOrigin(1600, 1000, 496, 396);
    EXPECT_EQ(big.x, 552);
    EXPECT_EQ(big.y, 302);
    const SplashOrigin small = CenteredOrigin(400, 300, 496, 396);  // smaller than the picture
    EXPECT_EQ(small.x, -48);
    EXPECT_EQ(small.y, -48);
    EXPECT_EQ(CenteredOrigin(401, 301, 496, 396).x, -47);  // truncated toward zero
}

}  // namespace
