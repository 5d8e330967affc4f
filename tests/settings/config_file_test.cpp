/*
 * Checks the fixed binary layout of the settings file. Writing the default record gives a known
 * 1120-byte image, reading it back reproduces the record, and fields the file does not carry keep
 * the reader's values. A file that is empty, cut short, of another version or kind, oversized, or
 * holding one out-of-range value leaves the record untouched and names the field at fault. A last
 * test loads settings from the store and requires them to export to a file that imports again.
 */
#include "settings/config_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "settings/settings_persist.h"
#include "settings/settings_store.h"

namespace {

// Turns each pair of hex digits into one byte. An odd last digit is dropped, since a pair needs i
// + 1 to lie inside the text.
std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The 60-byte font blocks of the defaults: height, width, escapement, orientation, weight 400,
// italic, underline, strike-out 0, character set, precisions 4 and 0, quality 2, pitch 4, face.
#define FONT_HEAD(h) h "000000" "00000000" "00000000" "00000000" "90010000" "000000"
// Each font block is five four-byte fields, then italic, underline and strike-out bytes, the
// character set, these four bytes and a zero-padded 32-byte face: 60 in all. Only the height,
// character set and face differ among the blocks here.
#define FONT_TAIL "04000204"
#define ARIAL "417269616c" "000000000000000000000000000000000000000000000000000000"
const std::string kArial10 = FONT_HEAD("0a") "01" FONT_TAIL ARIAL;
const std::string kArial11 = FONT_HEAD("0b") "01" FONT_TAIL ARIAL;
const std::string kArial12 = FONT_HEAD("0c") "01" FONT_TAIL ARIAL;
const std::string kVerdana9 = FONT_HEAD("09") "01" FONT_TAIL "56657264616e61" "00000000000000000000000000000000000000000000000000";
const std::string kCourierNew12 = FONT_HEAD("0c") "00" FONT_TAIL "436f7572696572204e6577" "000000000000000000000000000000000000000000";

// The default record with Author "A", byte for byte.
const std::string kDefaultsFile = std::string("01")                     // version
    + "56656c6d6f726120436f6e6669672046696c6500"                          // "Velmora Config File"
    + "00000000"                                                          // PropertiesTab
    + "50726f6a6563747300"                                                // "Projects"
    + "01000000" "01000000" "01000000" "01000000" "01000000" "01000000"   // cursor .. sloped
    + "00000000" "00000000" "0a000000" "06000000" "32000000"              // unit, backup, 10, 6, undo 50
    + kArial11 + kArial10                                                 // signal, ruler fonts
    + "9d9a9400" "eae6d400" "00000000" "00000000" "00000000" "00000000"   // hidden .. bus
    + "c8000000" "00000000" "9d9a9400" "ffffc400" "00000000" "00000000"   // selected .. cursor
    + "ff000000" "ff000000"                                               // end, reference
    + "5761697400"                                                        // "Wait"
    + "0000000065cdbd41"                                                  // 500,000,000 fs
    + "a00f0000" "00000000" "bc020000" "01000000" "02000000" "01000000"   // 4000, curved, 700, 1, 2, ns
    + "00000000" "00000000" "00000000" "00000000"                         // labels signal .. ruler
    + "09000000" "09000000" "09000000" "09000000" "08000000"              // delay .. measure
    + kVerdana9 + kArial10 + kArial10 + kArial12 + kArial10 + kArial11 + kArial11 + kArial12 + kArial10
    + "00000000" "00000000" "00000000" "00000000" "0000ff00"              // label .. annotation (blue)
    + "00000000" "00000000" "00000000" "c0c0c000" "00000000"              // break .. measure colours
    + "01000000" "f6ffffff" "50000000" "00000000"                         // first char, offset -10, 80 %, hatch
    + "00000000" "00000000"                                               // hatch, decimals
    + "00000000" "00000000" "00000000" "00000000" "00000000"              // frames
    + "01000000" "01000000" "01000000" "01000000" "01000000"              // printing what ...
    + "01000000" "01000000" "01000000" "01000000" "01000000"
    + "4100" "00"                                                         // "A", ""
    + "50505000" "7d7d7d00"                                               // invalid, uncertainty
    + "00" "00"                                                           // clipboard waveforms
    + "00000000" "01000000" "01000000" "01000000" "00000000" "01000000"   // monochrome .. name
    + "00000000" "01000000" "01000000" "00000000" "00000000"              // ref .. time to
    + "01000000" "01000000"                                               // parameter grids
    + kCourierNew12 + "00000000";

// This is the record the 1120-byte image describes: all defaults, with Author set so the image
// holds the "A" text.
SettingsRecord DefaultsWithAuthor() {
    SettingsRecord r;
    r.Author = "A";
    return r;
}

TEST(ConfigFileTest, WritesTheFixedLayout) {
    const std::vector<std::uint8_t> expected = FromHex(kDefaultsFile);
    // Each text adds only its characters to the 1107 bytes it takes when empty: 8 + 4 + 1 gives
    // 1120.
    ASSERT_EQ(expected.size(), 1120u);  // 1107 with empty texts, + "Projects", "Wait" and "A"
    EXPECT_EQ(WriteConfigFile(DefaultsWithAuthor()), expected);

    SettingsRecord read;
    // A colour unlike the default proves the reader overwrites the fields the file carries.
    read.SignalColor = Rgb(1, 2, 3);
    ASSERT_EQ(ReadConfigFile(expected, read).status, ConfigReadStatus::Ok);
    EXPECT_EQ(read, DefaultsWithAuthor());
}

TEST(ConfigFileTest, EveryCarriedFieldComesBackAndTheOthersStay) {
    SettingsRecord out;
    out.DesignPath.clear();
    out.DefaultFlagType.clear();
    out.PropertiesTab = 2;
    out.SystemUnit = 1;
    out.AutoBackupInterval = 0;
    out.UndoDepth = 7;
    out.SubscriptOffset = 3;
    out.SubscriptPercent = 55;
    out.DefaultLabelSignal = -1;
    out.EndDiagram = 12.5;
    out.ClipboardTimeTo = 99;
    out.MeasureFont = SettingsDefaultFont("DejaVu Sans", 14);
    out.MeasureFont.italic = 1;
    out.PrintParametersColor = Rgb(9, 8, 7);

    SettingsRecord in;
    in.CheckUpdates = 0;
    in.CheckUpdatesWhen = 3;
    in.ShowPrintHeadersFooters = 0;
    in.DrawingFont = SettingsDefaultFont("Verdana", 20);
    in.DrawingColor = in.DrawingTextColor = Rgb(5, 5, 5);
    in.ClipboardSizeX = in.ClipboardSizeY = in.ClipboardSizeUnit = 2;
    const SettingsRecord before = in;
    ASSERT_EQ(ReadConfigFile(WriteConfigFile(out), in).status, ConfigReadStatus::Ok);

    SettingsRecord expected = out;
    // These fields are not carried by the file, so the expected record takes them from the record
    // as it was before reading. For auto to deduce the braced list, all six member pointers must
    // share one type.
    for (auto m : {&SettingsRecord::CheckUpdates, &SettingsRecord::CheckUpdatesWhen,
                   &SettingsRecord::ShowPrintHeadersFooters, &SettingsRecord::ClipboardSizeX,
                   &SettingsRecord::ClipboardSizeY, &SettingsRecord::ClipboardSizeUnit})
        expected.*m = before.*m;
    expected.DrawingFont = before.DrawingFont;
    expected.DrawingColor = before.DrawingColor;
    expected.DrawingTextColor = before.DrawingTextColor;
    EXPECT_EQ(in, expected);
    EXPECT_EQ(in.DesignPath, "");  // an empty folder stays an empty text
}

// Offsets into the defaults file (with its texts "Projects" and "Wait").
constexpr std::size_t kRow6Interval = 1 + 20 + 4 + 9 + 24 + 8;
// Each offset adds the version byte, the 20-byte header, the four-byte PropertiesTab and the 9
// bytes of "Projects" with its zero. Then 220 bytes cover the rows through the end and reference
// colours, "Wait" takes 5, an eight-byte time follows, and six four-byte values reach the labels
// at 291.
constexpr std::size_t kRow11Labels = 1 + 20 + 4 + 9 + 220 + 5 + 8 + 24;
// 44 bytes are the six flags and five values before the signal font, and 20 more reach its italic
// byte, at offset 98.
constexpr std::size_t kFontItalic = 1 + 20 + 4 + 9 + 44 + 20;  // SignalFont's italic byte

TEST(ConfigFileTest, ABadFileChangesNothing) {
    const std::vector<std::uint8_t> good = FromHex(kDefaultsFile);
    // Copies the good image and overwrites bytes at one offset, so each case breaks a single
    // field.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
    // Version byte 1 followed by a different header text and zero padding to 2000 bytes: a file of
    // another kind, not a short one.
    std::vector<std::uint8_t> design = {1};
    for (char c : std::string("Velmora V 1.00")) design.push_back(static_cast<std::uint8_t>(c));
    design.push_back(0);
    design.resize(2000, 0);
    // A header with no terminating zero runs off the end of the data, which reads as short rather
    // than as another kind of file.
    std::vector<std::uint8_t> longHeader = {1};
    longHeader.insert(longHeader.end(), 300, 'x');

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        ConfigReadStatus status;
        const char* field;
    } cases[] = {
        {"empty", {}, ConfigReadStatus::ShortRead, ""},
        {"version 2", with(0, {2}), ConfigReadStatus::NotConfigFile, ""},
        {"design file", design, ConfigReadStatus::NotConfigFile, ""},
        {"header without its end", longHeader, ConfigReadStatus::ShortRead, ""},
        {"cut after row 8", cut(1 + 20 + 4 + 9 + 220), ConfigReadStatus::ShortRead, ""},
        {"cut inside the last colour", cut(good.size() - 1), ConfigReadStatus::ShortRead, ""},
        {"interval 500", with(kRow6Interval, {0xf4, 0x01, 0, 0}), ConfigReadStatus::OutOfRange, "Auto Backup Interval"},
        {"label type 12", with(kRow11Labels, {12, 0, 0, 0}), ConfigReadStatus::OutOfRange, "Default Label Signal"},
        {"italic 2", with(kFontItalic, {2}), ConfigReadStatus::OutOfRange, "Signal Font"},
        {"colour with a high byte", with(good.size() - 1, {1}), ConfigReadStatus::OutOfRange, "Print Parameters Color"},
        {"tab -1", with(21, {0xff, 0xff, 0xff, 0xff}), ConfigReadStatus::OutOfRange, "Properties Tab"},
    };
    // Each case starts from the defaults with Company changed and must end with exactly that
    // record. A refused file writes no field, not even those read before the fault.
    for (const Case& c : cases) {
        SettingsRecord r;
        r.Company = "kept";
        const ConfigReadResult result = ReadConfigFile(c.bytes, r);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.field, c.field) << c.what;
        SettingsRecord expected;
        expected.Company = "kept";
        EXPECT_EQ(r, expected) << c.what;
    }
}

// Its first 1120 bytes are the good image, yet size alone makes the reader report NotConfigFile
// and leave the defaults.
TEST(ConfigFileTest, AFileFarTooLargeIsRefusedUnread) {
    std::vector<std::uint8_t> huge = FromHex(kDefaultsFile);
    huge.resize(kMaxConfigFileSize + 1, 0);
    SettingsRecord r;
    EXPECT_EQ(ReadConfigFile(huge, r).status, ConfigReadStatus::NotConfigFile);
    EXPECT_EQ(r, SettingsRecord{});
}

// WriteConfigFile still writes a NaN end, so the reader meets it and names the same field
// ConfigRangeProblem does.
TEST(ConfigFileTest, NonFiniteEndOfDiagramIsOutOfRange) {
    SettingsRecord out;
    out.EndDiagram = std::nan("");
    EXPECT_EQ(ConfigRangeProblem(out), "End Diagram");
    SettingsRecord in;
    EXPECT_EQ(ReadConfigFile(WriteConfigFile(out), in).field, "End Diagram");
}

// Whatever the store hands the program exports to a file that imports again.
TEST(ConfigFileTest, LoadedSettingsAlwaysExportToAReadableFile) {
    namespace fs = std::filesystem;
    // The folder is named per process id and removed first so no earlier run's values remain; it
    // is removed again once the store is pointed away from it.
    const fs::path dir = fs::temp_directory_path() / ("velmora-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    SetSettingsFilePaths((dir / "Velmora.ini").string(), "");
    // Each Int field with a value name is written under the section its field belongs to.
    for (const char* stored : {"-1", "0", "12", "99999", "-99999"})
        for (const SettingField& f : SettingsFields())
            if (f.valueName && f.type == SettingType::Int)
                WriteSetting(f.valueName, f.section == SettingSection::Global ? kSectionGlobal : kSectionWorksheet,
                             stored);
    {
        SettingsRecord r;
        LoadSettings(r);
        // The loaded record has no field ConfigRangeProblem flags, and its written image must read
        // back Ok.
        EXPECT_EQ(ConfigRangeProblem(r), "");
        SettingsRecord back;
        EXPECT_EQ(ReadConfigFile(WriteConfigFile(r), back).status, ConfigReadStatus::Ok);
    }
    SetSettingsFilePaths("", "");
    fs::remove_all(dir);
}

}  // namespace
