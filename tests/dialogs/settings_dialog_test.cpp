// The Settings dialog and its pages, driven without a window.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "dialogs/settings_colors_fonts_pages.h"
#include "dialogs/settings_dlg.h"
#include "dialogs/settings_general_page.h"
#include "dialogs/settings_labels_updates_pages.h"
#include "dialogs/settings_waveforms_page.h"
#include "document/app_services.h"
#include "platform/message_service.h"
#include "settings/config_file.h"
#include "settings/settings_persist.h"
#include "settings/settings_store.h"
#include "tests/test_allocations.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_dlg;

// Records every call the dialog makes to its host, so a test can check which host actions OK,
// Cancel or Replace All set off, and with what values.
class RecordingHost : public SettingsDialogHost {
public:
    // Each call appends its flag. After one OK that unticked the palette box, the list is exactly
    // {false}.
    void ShowToolPalette(bool show) override { palette.push_back(show); }
    // Counts calls only. Replace All is expected to raise it to 1 while the dialog stays open.
    void ApplySettingsToAllDiagrams() override { ++replaced; }
    void ApplyNumberFormatToAllDiagrams(NumberFormat format) override { decimals.push_back(format.decimals); }
    // The flag is dropped: only the number of calls is checked.
    void SetAutoBackupTimer(bool) override { ++timers; }
    // The row height the views were redrawn with.
    void RefreshDiagramViews() override { redrawnHeights.push_back(App().Settings().Height); }
    std::vector<bool> palette;
    std::vector<std::int32_t> redrawnHeights;
    int replaced = 0;
    std::vector<int> decimals;  // the number formats handed to the open diagrams
    int timers = 0;
};

// Answers the folder and file prompts from the two strings below. An empty string acts as the user
// cancelling: the call returns false and leaves the path alone.
class TestServices : public AppServices {
public:
    bool AskFolder(std::string& path, const std::string&) override {
        if (folderAnswer.empty()) return false;
        path = folderAnswer;
        return true;
    }
    bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string& path) override {
        if (fileAnswer.empty()) return false;
        path = fileAnswer;
        return true;
    }
    // Set by a test before it presses Browse, Export or Import.
    std::string folderAnswer, fileAnswer;
};

// Gives each test an empty temporary folder, points the settings file into it and installs the
// test services. TearDown undoes these steps in reverse order.
class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at once apart. remove_all
        // clears anything left by an earlier run that had the same id.
        m_dir = fs::temp_directory_path() / ("velmora-settings-dlg-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // OK's save goes to Velmora.ini in the test folder, where LoadSettings and fs::exists read
        // it back.
        SetSettingsFilePaths((m_dir / "Velmora.ini").string(), "");
        // The previous services are kept so TearDown can put them back before the folder is
        // removed.
        m_previous = SetAppServices(&app);
    }
    void TearDown() override {
        SetAppServices(m_previous);
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    // The dialog opened on a copy of the application's settings, as Options/Setting does.
    CSettingsDlg& Open() {
        // Each call replaces the dialog, so a test can open it again on fresh state. The host
        // pointer must stay valid for the dialog's life.
        dlg = std::make_unique<CSettingsDlg>(&host);
        // The dialog edits a copy. app.Settings() changes only through OK or Replace All, as the
        // tests below check.
        dlg->m_Settings = app.Settings();
        dlg->Open();
        return *dlg;
    }
    // Only valid after Open(), which builds the pages that PageAs looks up by index.
    CGeneralPage& General() { return dlg->PageAs<CGeneralPage>(kGeneral); }
    CWaveformsPage& Waveforms() { return dlg->PageAs<CWaveformsPage>(kWaveforms); }
    std::string Path(const char* name) { return (m_dir / name).string(); }
    // Stores the page with one field typed after a fresh fill in the given unit: true when it
    // stored; otherwise the one message shown must be the one expected (empty: none expected).
    bool StoreTyped(SettingsPage& page, int unit, int id, const char* text, const char* message) {
        // The unit is set before the fill, so the fields are shown in that unit, as the user would
        // see them.
        dlg->m_Settings.SystemUnit = unit;
        page.FillFromRecord();
        page.SetText(id, text);
        // Cleared so that only the messages of this one store are compared. The streamed text
        // names the case that failed.
        messages.Clear();
        const bool stored = page.StoreToRecord();
        EXPECT_EQ(stored, *message == 0) << text;
        if (!stored) {
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{message}) << text;
        }
        return stored;
    }

    TestServices app;
    RecordingHost host;
    ScopedMessageCapture messages;
    // Declared after host, so it is destroyed first and never outlives the host it points to.
    std::unique_ptr<CSettingsDlg> dlg;
    fs::path m_dir;
    // The services that were installed before SetUp, put back by TearDown.
    AppServices* m_previous = nullptr;
};

// The saved PropertiesTab picks the opening page, and the tab control lists 6 pages. Factory asks
// first. "No" changes nothing. "Yes" resets every field to a default SettingsRecord except
// SystemUnit, and moves to General.
TEST_F(SettingsDialogTest, OpensOnTheLastPageAndFactorySettingKeepsTheUnit) {
    app.Settings().PropertiesTab = kFonts;
    app.Settings().SystemUnit = 1;
    app.Settings().ShowCursor = 0;
    Open();
    EXPECT_EQ(dlg->CurrentPage(), kFonts);
    EXPECT_EQ(dlg->State(kTab).items.size(), 6u);

    // Queues the answer the next confirmation question will get.
    messages.Answer(kAnswerNo);
    dlg->Press(kFactory);
    EXPECT_EQ(dlg->m_Settings.ShowCursor, 0);
    EXPECT_EQ(dlg->CurrentPage(), kFonts);

    messages.Answer(kAnswerYes);
    dlg->Press(kFactory);
    EXPECT_EQ(messages.Messages().back().text, "This will Restore the Factory Settings\nDo you want to Continue ?");
    EXPECT_EQ(dlg->CurrentPage(), kGeneral);
    SettingsRecord expected;
    expected.SystemUnit = 1;
    EXPECT_EQ(dlg->m_Settings, expected);
    EXPECT_EQ(General().Text(general_page::kLabelsArea), "1575");  // the pages show it again, in mils
    EXPECT_EQ(Waveforms().State(waveforms_page::kBreakStyle).items.size(), 3u);
}

// 1575 mils is 40.005 mm, that is 4000.5 hundredths, stored as 4001, while 40 mm stores 4000.
// Fractions are refused as not numeric, and an empty field is refused as 0.
TEST_F(SettingsDialogTest, GeneralPageChecksInOrderAndStoresWithinBounds) {
    using namespace general_page;
    Open();
    CGeneralPage& g = General();
    struct Case {
        int unit;  // 0 mm, 1 mils
        const char* area;
        const char* message;  // empty: stored
        std::int32_t width;
    } cases[] = {
        {0, "40", "", 4000},
        {0, "39", "Label Area too small (must be at least 1575 mils or 40mm)", 0},
        {1, "1575", "", 4001},
        {1, "1574", "Label Area too small (must be at least 1575 mils or 40mm)", 0},
        {0, "", "'Label Area' should be numeric not equal to 0", 0},
        {0, "4.5", "'Label Area' should be numeric and not negative", 0},
    };
    for (const Case& c : cases) {
        if (StoreTyped(g, c.unit, kLabelsArea, c.area, c.message)) {
            EXPECT_EQ(dlg->m_Settings.SigzoneWidth, c.width) << c.area;
        }
    }

    // Over-range values are clamped to their bounds, not refused: interval 75→60, revisions 9→6,
    // decimals 8→6, percent 150→100, offset -30→-10.
    dlg->m_Settings.SystemUnit = 0;
    g.FillFromRecord();
    g.SetText(kLabelsArea, "40");
    g.SetText(kInterval, "75");
    g.SetText(kRevisions, "9");
    g.SetText(kDecimals, "8");
    g.SetText(kPercent, "150");
    g.SetText(kOffset, "-30");
    g.SetCheck(kBackup, 1);
    ASSERT_TRUE(g.StoreToRecord());
    const SettingsRecord& s = dlg->m_Settings;
    EXPECT_EQ((std::vector<int>{s.AutoBackupInterval, s.AutoBackupRevision, s.NumberOfDecimals, s.SubscriptPercent,
                                s.SubscriptOffset}),
              (std::vector<int>{60, 6, 6, 100, -10}));

    // Backup off: an empty interval is stored as 0 unasked; on, it is refused first of all.
    g.SetCheck(kBackup, 0);
    // With backups off, the empty interval is not checked, so the bad decimals field gives the one
    // message.
    g.SetText(kInterval, "");
    g.SetText(kDecimals, "x");
    messages.Clear();
    EXPECT_FALSE(g.StoreToRecord());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Number of decimals' should be numeric and not negative"});
    g.SetText(kDecimals, "2");
    ASSERT_TRUE(g.StoreToRecord());
    EXPECT_EQ(s.AutoBackupInterval, 0);
    g.SetCheck(kBackup, 1);
    messages.Clear();
    EXPECT_FALSE(g.StoreToRecord());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Auto Backup Interval' should be numeric not equal to 0"});

    // Mils: the offset in mils, kept within -10 to 10 tenths of a millimetre.
    dlg->m_Settings.SystemUnit = 1;
    g.FillFromRecord();
    g.SetText(kInterval, "5");
    // In mils, -39 and 39 are about ±9.9 tenths of a millimetre, stored as ±10. 8 mils is 0.2032
    // mm, stored as 2.
    for (auto [typed, stored] : {std::pair{"-39", -10}, {"39", 10}, {"8", 2}}) {
        g.SetText(kOffset, typed);
        ASSERT_TRUE(g.StoreToRecord());
        EXPECT_EQ(s.SubscriptOffset, stored) << typed;
    }
}

// A unit click sets SystemUnit at once and converts the shown lengths on both General and
// Waveforms. Height: 7 mm / 0.0254 = 275.6, shown as 276. Offset: -1 mm = -39.37, shown as -39.
// Switching back gives the original texts.
TEST_F(SettingsDialogTest, UnitSwitchConvertsTheLengthsOnce) {
    using namespace general_page;
    Open();
    CGeneralPage& g = General();
    EXPECT_EQ(g.Text(kLabelsArea), "40");
    EXPECT_EQ(g.Text(kOffset), "-10");
    EXPECT_EQ(Waveforms().Text(waveforms_page::kHeight), "7");
    g.Click(kMils);
    EXPECT_EQ(dlg->m_Settings.SystemUnit, 1);  // at once, before any store
    EXPECT_EQ(g.Text(kLabelsArea), "1575");
    EXPECT_EQ(g.Text(kLabelsUnit), "mils");
    EXPECT_EQ(g.Text(kOffset), "-39");
    EXPECT_EQ(g.Text(kOffsetUnit), "mils");
    EXPECT_EQ(Waveforms().Text(waveforms_page::kHeight), "276");
    EXPECT_EQ(Waveforms().Text(waveforms_page::kHeightUnit), "mils");
    // Sends the click notification for the unit already chosen. The text must stay 1575, so it is
    // not converted a second time.
    g.Notify(kMils, Notification::kClicked);  // the same unit again
    EXPECT_EQ(g.Text(kLabelsArea), "1575");
    g.Click(kMm);
    EXPECT_EQ(g.Text(kLabelsArea), "40");
    EXPECT_EQ(g.Text(kOffset), "-10");
    EXPECT_EQ(g.Text(kLabelsUnit), "mm");
}

// Each spin stops at its bound. A value already outside the range (interval -4) steps onto the
// nearest bound (1) rather than one step from where it was.
TEST_F(SettingsDialogTest, SpinsStepWithinTheirBounds) {
    using namespace general_page;
    Open();
    CGeneralPage& g = General();
    struct Case {
        int spin, edit;
        const char* start;
        bool down;
        const char* result;
    } cases[] = {
        {kSpinInterval, kInterval, "60", false, "60"}, {kSpinInterval, kInterval, "1", true, "1"},
        {kSpinInterval, kInterval, "-4", true, "1"},   {kSpinRevisions, kRevisions, "3", false, "4"},
        {kSpinOffset, kOffset, "-50", true, "-50"},    {kSpinOffset, kOffset, "49", false, "50"},
        {kSpinDecimals, kDecimals, "0", true, "0"},    {kSpinPercent, kPercent, "100", false, "100"},
    };
    for (const Case& c : cases) {
        g.SetText(c.edit, c.start);
        g.Notify(c.spin, c.down ? Notification::kSpinDown : Notification::kSpinUp);
        EXPECT_EQ(g.Text(c.edit), c.result) << c.spin << " from " << c.start;
    }
    // The offset spin reads the unit from the record when it is pressed. In mils the top is 5 mm =
    // 196.85, shown as 197, so a second step up stays there.
    dlg->m_Settings.SystemUnit = 1;
    g.SetText(kOffset, "196");
    g.Notify(kSpinOffset, Notification::kSpinUp);
    g.Notify(kSpinOffset, Notification::kSpinUp);
    EXPECT_EQ(g.Text(kOffset), "197");
}

// Enter inside a page (the window hands it to the page as its OK) changes nothing, but on the
// Updates page, where it is the dialog's OK.
TEST_F(SettingsDialogTest, EnterInsideAPageIsTheDialogsOkOnlyOnUpdates) {
    Open();
    // Every page before Updates, in index order, must ignore its own OK.
    for (int page = kGeneral; page < kUpdates; ++page) {
        ASSERT_TRUE(dlg->SelectPage(page));
        dlg->Page(page).Press(kIdOk);
        EXPECT_TRUE(dlg->IsOpen()) << page;
    }
    ASSERT_TRUE(dlg->SelectPage(kUpdates));
    dlg->Page(kUpdates).Press(kIdOk);
    EXPECT_FALSE(dlg->IsOpen());
    EXPECT_EQ(dlg->Result(), kIdOk);
}

// The interval's and revisions' arrows are greyed with their fields while backups are off.
TEST_F(SettingsDialogTest, BackupArrowsFollowTheEnableCheck) {
    using namespace general_page;
    // The first pass expects the four controls disabled. Each click then flips them, giving the
    // pattern off, on, off.
    app.Settings().DoAutoBackup = 0;
    Open();
    CGeneralPage& g = General();
    for (bool on : {false, true, false}) {
        for (int id : {kInterval, kSpinInterval, kRevisions, kSpinRevisions}) EXPECT_EQ(g.IsEnabled(id), on) << id;
        g.Click(kBackup);
    }
}

// Percent 0 fails the General page's check. While it does, neither a page switch nor the dialog's
// OK gets past it. Once fixed, OK stores 50 and records the current page as the tab to reopen on.
TEST_F(SettingsDialogTest, APageThatFailsItsChecksKeepsTheDialogOnIt) {
    Open();
    General().SetText(general_page::kPercent, "0");
    EXPECT_FALSE(dlg->SelectPage(kColors));
    EXPECT_EQ(dlg->CurrentPage(), kGeneral);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Subscript percent' should be numeric not equal to 0"});
    dlg->Press(kIdOk);
    EXPECT_TRUE(dlg->IsOpen());
    General().SetText(general_page::kPercent, "50");
    EXPECT_TRUE(dlg->SelectPage(kColors));
    dlg->Press(kIdOk);
    EXPECT_EQ(dlg->Result(), kIdOk);
    EXPECT_EQ(dlg->m_Settings.SubscriptPercent, 50);
    EXPECT_EQ(dlg->m_Settings.PropertiesTab, kColors);

    // Escape inside a page cancels the whole dialog.
    Open();
    // Cancel on the page itself, which is the Escape key, closes the whole dialog with kIdCancel.
    General().Cancel();
    EXPECT_FALSE(dlg->IsOpen());
    EXPECT_EQ(dlg->Result(), kIdCancel);
}

// Both Colors and Fonts hold a copy of UnselectedSignalColor. Whichever page stores last writes
// its copy.
TEST_F(SettingsDialogTest, TheSharedColourTakesThePageStoredLast) {
    Open();
    // Makes the colour picker answer green.
    ScriptedDialogHost colours;
    colours.AnswerColour(Rgb(0, 200, 0));
    ASSERT_TRUE(dlg->SelectPage(kColors));
    // Ends on the Fonts page, so its unchanged black is the copy stored last.
    dlg->Page(kColors).Press(1162);  // "Unselected"
    ASSERT_TRUE(dlg->SelectPage(kFonts));
    dlg->Press(kIdOk);
    EXPECT_EQ(dlg->m_Settings.UnselectedSignalColor, Rgb(0, 0, 0));  // what the Fonts page showed

    Open();
    colours.AnswerColour(Rgb(0, 200, 0));
    ASSERT_TRUE(dlg->SelectPage(kColors));
    dlg->Page(kColors).Press(1162);
    dlg->Press(kIdOk);
    EXPECT_EQ(dlg->m_Settings.UnselectedSignalColor, Rgb(0, 200, 0));
    // The Fonts page still shows its own settings after the Colors edit.
    EXPECT_EQ(dlg->Page(kFonts).Text(1170), "Arial, 11 pts, Normal ");
}

TEST_F(SettingsDialogTest, WaveformsPageReadsTheEndInTheUnitChosen) {
    using namespace waveforms_page;
    Open();
    CWaveformsPage& w = Waveforms();
    // Choosing item 2 only relabels the end as "us". The number 500 is kept and stored at 1e9 per
    // microsecond.
    EXPECT_EQ(w.Text(kEnd), "500");
    EXPECT_EQ(w.Text(kEndUnit), "ns");
    w.Select(kUnit, 2);
    EXPECT_EQ(w.Text(kEndUnit), "us");
    EXPECT_EQ(w.Text(kEnd), "500");
    ASSERT_TRUE(w.StoreToRecord());
    EXPECT_EQ(dlg->m_Settings.EndDiagram, 500e9);
    EXPECT_EQ(dlg->m_Settings.DocumentUnit, 2);

    struct Case {
        int unit;
        const char* field;
        const char* text;
        const char* message;
        std::int32_t height;
    } cases[] = {
        {0, "end", "12.5", "'End of Diagram' should be numeric and not negative", 0},
        {0, "end", "500.00", "", 700},
        {0, "height", "7", "", 700},
        {0, "height", "6", "Height too small (must be greater than 276 mils or 7mm)", 0},
        {1, "height", "276", "", 701},
        {1, "height", "275", "Height too small (must be greater than 276 mils or 7mm)", 0},
        // The tallest row the design file holds, and no taller.
        {0, "height", "1000", "", 100000},
        {0, "height", "99999", "Height too big (must be at most 39370 mils or 1000mm)", 0},
        {1, "height", "39370", "", 100000},
        {1, "height", "39371", "Height too big (must be at most 39370 mils or 1000mm)", 0},
        {0, "width", "0", "'Width' should be numeric not equal to 0", 0},
    };
    for (const Case& c : cases) {
        // Height is reset before every case, so each passing store shows its own result. Height is
        // kept in hundredths of a millimetre: 276 mils is 7.0104 mm, stored as 701. 39370 mils is
        // 999.998 mm, stored as 100000.
        dlg->m_Settings.Height = 700;
        // Maps the case's field name to a control id. Any other name means the grid width.
        const int id = std::string(c.field) == "end" ? kEnd : std::string(c.field) == "height" ? kHeight : kGridWidth;
        if (StoreTyped(w, c.unit, id, c.text, c.message)) {
            EXPECT_EQ(dlg->m_Settings.Height, c.height) << c.text;
        }
    }
}

TEST_F(SettingsDialogTest, LabelDefaultsFallBackToTheLastChoice) {
    // Neither stored choice is shown as is. The delay list offers 7 items and shows "Margin",
    // which is stored as 11. Signal -1 shows "Waveform Default" and stays -1.
    app.Settings().DefaultLabelDelay = 2;  // Time: not offered for delays
    app.Settings().DefaultLabelSignal = -1;
    Open();
    CLabelsDefaultsPage& l = dlg->PageAs<CLabelsDefaultsPage>(kLabelsDefaults);
    EXPECT_EQ(l.Text(1160), "Margin");
    EXPECT_EQ(l.Text(1155), "Waveform Default");
    EXPECT_EQ(l.State(1160).items,
              (std::vector<std::string>{"Waveform Default", "Name", "Comment", "Blank", "Value", "Measure", "Margin"}));
    EXPECT_EQ(l.State(1158).items.size(), 9u);
    ASSERT_TRUE(l.StoreToRecord());
    EXPECT_EQ(dlg->m_Settings.DefaultLabelDelay, 11);
    EXPECT_EQ(dlg->m_Settings.DefaultLabelSignal, -1);
}

TEST_F(SettingsDialogTest, UpdatesPagePeriodFollowsTheSwitch) {
    using namespace updates_page;
    Open();
    // Weekly is the default period. Unticking auto-check greys the period choices, yet the choice
    // made is still stored: Every Start as 3.
    CUpdatesPage& u = dlg->PageAs<CUpdatesPage>(kUpdates);
    EXPECT_TRUE(u.IsChecked(kWeekly));
    EXPECT_TRUE(u.IsEnabled(kDaily));
    u.Click(kAutoCheck);
    EXPECT_FALSE(u.IsEnabled(kDaily));
    u.Click(kEveryStart);
    ASSERT_TRUE(u.StoreToRecord());
    EXPECT_EQ(dlg->m_Settings.CheckUpdates, 0);
    EXPECT_EQ(dlg->m_Settings.CheckUpdatesWhen, 3);
}

TEST_F(SettingsDialogTest, BrowseStartsFromTheStoredFolder) {
    Open();
    General().SetText(general_page::kProjectDir, "typed");
    // The chosen folder replaces both the record's DesignPath and the typed field text.
    app.folderAnswer = "/home/u/designs/";
    General().Press(general_page::kBrowse);
    EXPECT_EQ(dlg->m_Settings.DesignPath, "/home/u/designs/");
    EXPECT_EQ(General().Text(general_page::kProjectDir), "/home/u/designs/");
}

// OK copies the record into the application, calls the host once for each action and saves to the
// settings file. Cancel changes none of these and hands no number format to the diagrams.
TEST_F(SettingsDialogTest, OkAppliesAndSavesWhileCancelDiscards) {
    ScriptedDialogHost script;
    // The queued action runs once the dialog is shown modally.
    script.Then([](Dialog& d) {
        static_cast<CSettingsDlg&>(d).Page(kGeneral).Click(general_page::kShowPalette);
        d.Press(kIdOk);
    });
    EXPECT_TRUE(RunSettingsDialog(host));
    EXPECT_EQ(app.Settings().ShowPalette, 0);
    EXPECT_EQ(host.palette, std::vector<bool>{false});
    EXPECT_EQ(host.decimals, std::vector<int>{app.Settings().NumberOfDecimals});
    EXPECT_EQ(host.timers, 1);
    SettingsRecord stored;
    LoadSettings(stored);
    EXPECT_EQ(stored.ShowPalette, 0);

    script.Then([](Dialog& d) {
        static_cast<CSettingsDlg&>(d).Page(kGeneral).Click(general_page::kShowPalette);
        d.Cancel();
    });
    EXPECT_FALSE(RunSettingsDialog(host));
    EXPECT_EQ(app.Settings().ShowPalette, 0);
    EXPECT_EQ(host.decimals.size(), 1u) << "a cancelled dialog leaves the diagrams' format";
}

// The decimals typed on the General page reach every open diagram when the dialog is accepted.
TEST_F(SettingsDialogTest, OkHandsTheDecimalsToTheOpenDiagrams) {
    ScriptedDialogHost script;
    script.Then([](Dialog& d) {
        static_cast<CSettingsDlg&>(d).Page(kGeneral).SetText(general_page::kDecimals, "4");
        d.Press(kIdOk);
    });
    EXPECT_TRUE(RunSettingsDialog(host));
    EXPECT_EQ(app.Settings().NumberOfDecimals, 4);
    EXPECT_EQ(host.decimals, std::vector<int>{4});
}

// The views lay the rows out by the default height: they are redrawn with the settings that OK
// applied, not with those before (Cancel redraws them too).
TEST_F(SettingsDialogTest, TheDiagramsAreRedrawnWithTheAppliedSettings) {
    // 15 mm is stored as 1500. The cancelled second run redraws too, still at 1500, since Cancel
    // kept the applied value.
    app.Settings().Height = 700;
    ScriptedDialogHost script;
    script.Then([](Dialog& d) {
        auto& settings = static_cast<CSettingsDlg&>(d);
        settings.SelectPage(kWaveforms);
        settings.Page(kWaveforms).SetText(waveforms_page::kHeight, "15");
        d.Press(kIdOk);
    });
    EXPECT_TRUE(RunSettingsDialog(host));
    script.Then([](Dialog& d) { d.Cancel(); });
    EXPECT_FALSE(RunSettingsDialog(host));
    EXPECT_EQ(host.redrawnHeights, (std::vector<std::int32_t>{1500, 1500}));
}

// Replace All copies the dialog's record into the application and applies it to every diagram
// without closing. A later Cancel does not undo it.
TEST_F(SettingsDialogTest, ReplaceAllAppliesAtOnceAndCancelKeepsIt) {
    Open();
    General().Click(general_page::kShowCursor);
    dlg->Press(kReplaceAll);
    EXPECT_TRUE(dlg->IsOpen());
    EXPECT_EQ(app.Settings().ShowCursor, 0);
    EXPECT_EQ(host.replaced, 1);
    dlg->Cancel();
    EXPECT_EQ(app.Settings().ShowCursor, 0);
}

TEST_F(SettingsDialogTest, ExportThenImportGivesTheSameSettings) {
    Open();
    dlg->m_Settings.Author = "Someone";
    dlg->m_Settings.UndoDepth = 9;
    const SettingsRecord exported = dlg->m_Settings;
    // The export must replace the old content entirely: the file ends up exactly the size of the
    // written bytes.
    std::ofstream(Path("old.vlq")) << "old";
    app.fileAnswer = Path("old.vlq");
    dlg->Press(kExport);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(fs::file_size(Path("old.vlq")), WriteConfigFile(exported).size());

    dlg->m_Settings = SettingsRecord{};
    dlg->m_Settings.CheckUpdatesWhen = 2;  // not in the file: kept
    ASSERT_TRUE(dlg->SelectPage(kUpdates));
    // Import overwrites the fields the file holds, keeps the rest and always returns to General.
    dlg->Press(kImport);
    EXPECT_TRUE(messages.Messages().empty());
    SettingsRecord expected = exported;
    expected.CheckUpdatesWhen = 2;
    EXPECT_EQ(dlg->m_Settings, expected);
    EXPECT_EQ(dlg->CurrentPage(), kGeneral);

    app.fileAnswer = Path("missing/folder/x.vlq");
    dlg->Press(kExport);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot Open File"});

    // Nothing is written that Import would refuse: the old file stays as it was.
    messages.Clear();
    // Export checks the record before opening the file, so a refused export leaves the old file
    // the size it had.
    dlg->m_Settings.SubscriptPercent = 0;
    app.fileAnswer = Path("old.vlq");
    dlg->Press(kExport);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Cannot export the settings: the value of 'Subscript Percent' is out of range"});
    EXPECT_EQ(fs::file_size(Path("old.vlq")), WriteConfigFile(exported).size());
}

TEST_F(SettingsDialogTest, ABadConfigurationFileLeavesTheDialogsValues) {
    Open();
    std::vector<std::uint8_t> good = WriteConfigFile(SettingsRecord{});
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(Path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    };
    std::vector<std::uint8_t> design = {1, 'V', 'e', 'l', 'm', 'o', 'r', 'a', ' ', 'V', 0, 0, 0, 0};
    std::vector<std::uint8_t> interval = good;
    interval[1 + 20 + 4 + 9 + 24 + 8] = 200;  // Auto Backup Interval 200
    const std::string huge = Path("huge.vlq");
    {
        std::ofstream out(huge, std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    }
    // The file starts with the bytes of a sound file but is 1 GB long. Import refuses it as not a
    // valid file.
    fs::resize_file(huge, 1ull << 30);  // 1 GB, sparse

    // A sound file, its author a long text: its read asks for much at once, refused here.
    SettingsRecord longAuthor;
    // The author text makes up most of this file, so the allocation needed to read it exceeds half
    // the file's size, which is the limit that will be refused.
    longAuthor.Author = std::string(600000, 'a');
    const std::vector<std::uint8_t> large = WriteConfigFile(longAuthor);
    struct Case {
        std::string path;
        std::string message;
        std::size_t refuseFrom = 0;  // allocations of this size on fail while the file is read
    } cases[] = {
        {write("design.vlq", design), "Error reading file '" + Path("design.vlq") + "' \nNot a Velmora valid file"},
        {write("cut.vlq", {good.begin(), good.begin() + 300}), "Error reading file '" + Path("cut.vlq") + "'"},
        {write("range.vlq", interval),
         "Error reading file '" + Path("range.vlq") + "' \nThe value of 'Auto Backup Interval' is out of range"},
        {huge, "Error reading file '" + huge + "' \nNot a Velmora valid file"},
        {Path("none.vlq"), "Cannot Open File"},
        {write("large.vlq", large), "No More Memory", large.size() / 2},
    };
    dlg->m_Settings.Company = "kept";
    const SettingsRecord before = dlg->m_Settings;
    // Whether a settings file existed before the imports, checked again at the end.
    const auto storeBefore = fs::exists(Path("Velmora.ini"));
    for (const Case& c : cases) {
        // The printed line copies googletest's skip marker, since this case cannot run where
        // allocations cannot be made to fail.
        if (c.refuseFrom && !AllocationsSteerable()) {
            std::printf("[  SKIPPED ] %s: this build cannot make operator new refuse (ThreadSanitizer)\n", c.path.c_str());
            continue;
        }
        ASSERT_TRUE(dlg->SelectPage(kWaveforms));
        messages.Clear();
        app.fileAnswer = c.path;
        {
            // The refusal lasts only for the import press and ends at the closing brace, before
            // the checks allocate.
            std::optional<RefuseLargeAllocations> refuse;
            if (c.refuseFrom) refuse.emplace(c.refuseFrom);
            dlg->Press(kImport);
        }
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(messages.Messages().at(0).caption, "Error found");
        // Every failed import leaves the record as it was, caption "Error found" included, and
        // still moves to General.
        EXPECT_EQ(dlg->m_Settings, before) << c.path;
        EXPECT_EQ(dlg->CurrentPage(), kGeneral);
    }
    EXPECT_EQ(fs::exists(Path("Velmora.ini")), storeBefore);  // the store was never reached
}

}  // namespace
