/*
 * Checks that SaveSettings and LoadSettings carry a SettingsRecord through the settings file, that
 * loading brings out-of-range numbers back into range, and that malformed text leaves a field at
 * its default. Each test runs against a file in a folder of its own: SetUp clears the folder and
 * points the store at a file inside it, and TearDown points the store away and deletes the folder.
 * The file is created only by the first write, so a test that never writes loads from a store that
 * has no file.
 */
#include "settings/settings_persist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "settings/settings_store.h"

namespace fs = std::filesystem;

namespace {

class SettingsPersistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps two test runs in separate processes from sharing a
        // file.
        m_dir = fs::temp_directory_path() / ("velmora-persist-" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that had the same process id, so every test
        // starts with no file.
        fs::remove_all(m_dir);
        // The second path, which the store tests use for machine values, is left empty here.
        SetSettingsFilePaths((m_dir / "Velmora.ini").string(), "");
    }
    void TearDown() override {
        // The store is pointed away from the folder before the folder is deleted, so that no later
        // write lands in a removed folder.
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

// With no file at all, LoadSettings must leave every field as a freshly built record has it.
TEST_F(SettingsPersistTest, AnEmptyStoreGivesTheDefaults) {
    SettingsRecord r;
    LoadSettings(r);
    EXPECT_EQ(r, SettingsRecord{});
}

// Round trip: each stored field returns as saved, while fields the store does not keep (UndoDepth,
// ClipboardFromWaveform) come back at their defaults rather than the saved values.
TEST_F(SettingsPersistTest, SavedValuesSurviveAndUnstoredFieldsDoNot) {
    SettingsRecord saved;
    saved.DesignPath = "/home/u/designs";
    saved.ShowCursor = 0;
    saved.SignalFont = SettingsDefaultFont("DejaVu Sans", 14);
    saved.SignalFont.weight = 700;
    saved.HiddenObjectColor = Rgb(1, 2, 3);
    saved.EndDiagram = 1234.5;
    saved.Author = "A. Person";
    saved.NumberOfDecimals = 3;
    saved.ClipboardSizeX = -1;  // written signed, read back unsigned: still -1 in the field
    saved.UndoDepth = 7;        // not stored
    saved.ClipboardFromWaveform = "Sig1";  // not stored
    SaveSettings(saved);

    SettingsRecord loaded;
    LoadSettings(loaded);
    SettingsRecord expected = saved;
    // 50 is UndoDepth's built-in default, so the saved 7 is expected to be lost.
    expected.UndoDepth = 50;
    expected.ClipboardFromWaveform.clear();
    expected.ParametersFont.charSet = 1;  // the store completes every font it reads with character set 1
    EXPECT_EQ(loaded, expected);
}

// Each case writes one raw text, loads a fresh record, checks the one field and then deletes the
// value, so no case affects the next. For example, a Sigzone Width of 2000 is below the range and
// comes back as 4000, while 4500 is kept. Number of Decimals 400 becomes 6 and -2 becomes 0.
// Height -700 becomes 700. System Unit "yes" gives 1, so that field is read as a yes/no value.
TEST_F(SettingsPersistTest, LoadedValuesAreBroughtIntoRange) {
    struct Case {
        const char* name;
        const char* section;
        const char* stored;
        // A pointer to member lets one loop check any int32 field of the record.
        std::int32_t SettingsRecord::*field;
        std::int32_t expect;
    } cases[] = {
        {"Sigzone Width", kSectionWorksheet, "2000", &SettingsRecord::SigzoneWidth, 4000},
        {"Sigzone Width", kSectionWorksheet, "4500", &SettingsRecord::SigzoneWidth, 4500},
        {"Number of Decimals", kSectionGlobal, "400", &SettingsRecord::NumberOfDecimals, 6},
        {"Number of Decimals", kSectionGlobal, "-2", &SettingsRecord::NumberOfDecimals, 0},
        {"Auto Backup Interval", kSectionGlobal, "0", &SettingsRecord::AutoBackupInterval, 1},
        {"Auto Backup Interval", kSectionGlobal, "40000", &SettingsRecord::AutoBackupInterval, 60},
        {"Auto Backup Revision", kSectionGlobal, "99", &SettingsRecord::AutoBackupRevision, 6},
        {"Subscript Offset", kSectionGlobal, "-50", &SettingsRecord::SubscriptOffset, -10},
        {"Properties Tab", kSectionGlobal, "9", &SettingsRecord::PropertiesTab, 0},
        {"Document Unit", kSectionWorksheet, "7", &SettingsRecord::DocumentUnit, 1},
        {"Document Unit", kSectionWorksheet, "4", &SettingsRecord::DocumentUnit, 4},
        {"System Unit", kSectionGlobal, "yes", &SettingsRecord::SystemUnit, 1},
        {"Grid Type", kSectionWorksheet, "-1", &SettingsRecord::GridType, 2},
        {"Break Style", kSectionWorksheet, "3", &SettingsRecord::BreakStyle, 0},
        {"Undef State Hatch", kSectionGlobal, "4", &SettingsRecord::UndefStateHatch, 0},
        {"Default Label Delay", kSectionGlobal, "12", &SettingsRecord::DefaultLabelDelay, 9},
        {"Check Updates When", kSectionGlobal, "5", &SettingsRecord::CheckUpdatesWhen, 1},
        {"Clipboard Size Unit", kSectionGlobal, "3", &SettingsRecord::ClipboardSizeUnit, 1},
        {"Height", kSectionWorksheet, "-700", &SettingsRecord::Height, 700},
    };
    for (const auto& c : cases) {
        WriteSetting(c.name, c.section, c.stored);
        SettingsRecord r;
        LoadSettings(r);
        EXPECT_EQ(r.*(c.field), c.expect) << c.name << "=" << c.stored;
        // Without the delete, a value such as Number of Decimals=400 would still be in the file
        // when the next case is loaded.
        DeleteSetting(c.name, c.section);
    }
}

// A colour with two parts, a font with a face but no numbers, and an empty path each fail to read,
// so the default stays. The double is the exception: text that is not a number still reads, as
// 0.0.
TEST_F(SettingsPersistTest, MalformedValuesKeepTheirDefaults) {
    WriteSetting("Hidden Object Color", kSectionGlobal, "R=1,G=2");
    WriteSetting("Signal Font", kSectionGlobal, "'Arial', size=11");
    WriteSetting("Design Path", kSectionGlobal, "");
    WriteSetting("End Diagram", kSectionWorksheet, "abc");
    SettingsRecord r;
    LoadSettings(r);
    const SettingsRecord d;
    EXPECT_EQ(r.HiddenObjectColor, d.HiddenObjectColor);
    EXPECT_EQ(r.SignalFont, d.SignalFont);
    // Empty stored text does not replace the default path.
    EXPECT_EQ(r.DesignPath, "Projects");
    EXPECT_EQ(r.EndDiagram, 0.0);  // text that is no number reads as 0.0
}

}  // namespace
