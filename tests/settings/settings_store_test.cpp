/*
 * Checks the file-backed settings store: the typed writers and readers that address a value by its
 * name and section, the exact text each type is stored as, and the scan rules used when reading
 * back. It also covers tolerance of hand-edited files, binary and machine-wide values, and
 * IniStore objects that share one file through a lock file. ScopedSettingsBatch holds writes until
 * its scope ends, and the tests check the file-size limit and UnreadSettingsFileNotice. Each test
 * gets a folder named by process id and test name. The user file sits in a folder that does not
 * exist yet, so the first write must create it.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "settings/ini_store.h"

namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the folder name, so no test sees another's file.
        m_dir = fs::temp_directory_path() / ("velmora-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "etc");
        // Only etc is created; the cfg/Velmora folders appear only once the store writes.
        m_file = (m_dir / "cfg" / "Velmora" / "Velmora.ini").string();
        m_machine = (m_dir / "etc" / "Velmora.ini").string();
        SetSettingsFilePaths(m_file, m_machine);
    }
    void TearDown() override {
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    // Reads the whole user file as text, so tests can search it for exact lines.
    std::string FileText() const {
        std::ifstream in(m_file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Writes text verbatim, creating parent folders, for files laid out by hand.
    void PutFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    fs::path m_dir;
    std::string m_file, m_machine;
};

// Each writer returns 0 on success. The section "" is [Settings], and Worksheet and Global are
// sub-sections with a backslash. Within a section, values appear in the order written. Yes/no
// values are stored as yes, rectangles as top, left, bottom, right, doubles with six decimals, and
// the largest uint32 as is.
TEST_F(SettingsStoreTest, WritesTheEncodingsUnderTheirSections) {
    EXPECT_EQ(WriteSettingFont("Print Header/Footer Font", kSectionWorksheet, MakeLogFont("Arial", 12)), 0);
    EXPECT_EQ(WriteSettingColor("Hidden Object Color", kSectionGlobal, Rgb(157, 154, 148)), 0);
    EXPECT_EQ(WriteSettingBool("Maximized", "", true), 0);
    EXPECT_EQ(WriteSettingDouble("End Diagram", kSectionWorksheet, 500000000.0), 0);
    EXPECT_EQ(WriteSettingRect("Dimensions", "", WindowRect{10, 20, 300, 400}), 0);
    EXPECT_EQ(WriteSettingUInt("Last Check Updates Timestamp", kSectionGlobal, 4294967295u), 0);
    EXPECT_EQ(WriteMruSetting("File1", "/home/u/a.vld"), 0);

    const std::string text = FileText();
    EXPECT_NE(text.find("[Settings]\nMaximized=yes\nDimensions=(top:10,left:20,bottom:300,right:400)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Settings\\Worksheet]\nPrint Header/Footer Font='Arial', size=12, bold=400, italic=0, under=0, orient=0\n"
                        "End Diagram=500000000.000000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[Settings\\Global]\nHidden Object Color=R=157,G=154,B=148\nLast Check Updates Timestamp=4294967295\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[MRU]\nFile1=/home/u/a.vld\n"), std::string::npos) << text;
    // Builds the key path by joining the fixed prefix and the section with backslashes; an empty
    // section ends the path at Settings.
    EXPECT_EQ(SettingsKeyPath("Global"), "Software\\Velmora\\Velmora\\Settings\\Global");
    EXPECT_EQ(SettingsKeyPath(""), "Software\\Velmora\\Velmora\\Settings");
}

// Int reads follow %d: leading blanks are skipped and trailing text is ignored. Text with no
// digits, empty text or text over 20 bytes leaves the field at 77 and returns false.
TEST_F(SettingsStoreTest, TypedReadersFollowTheScanRules) {
    struct Case {
        const char* stored;
        std::int32_t expect;  // value after reading into a field that starts at 77
        bool changed;
    } cases[] = {
        {"12", 12, true},         {"  -3", -3, true},       {"12abc", 12, true},
        {"abc", 77, false},       {"", 77, false},          {"123456789012345678901", 77, false},  // over 20 bytes
        {"4294967295", -1, true},  // a %d of a number beyond int keeps its low 32 bits
    };
    for (const auto& c : cases) {
        WriteSetting("N", kSectionGlobal, c.stored);
        std::int32_t v = 77;
        EXPECT_EQ(ReadSettingInt("N", kSectionGlobal, v), c.changed) << c.stored;
        EXPECT_EQ(v, c.expect) << c.stored;
    }

    // Written as signed, read back as unsigned into a signed field and into an unsigned one.
    WriteSettingInt("Clipboard Size X", kSectionGlobal, -1);
    std::int32_t asSigned = 0;
    std::uint32_t asUnsigned = 0;
    // "-1" read as unsigned is 4294967295, and stored into an int32 field the same 32 bits read as
    // -1.
    EXPECT_TRUE(ReadSettingUInt("Clipboard Size X", kSectionGlobal, asSigned));
    EXPECT_TRUE(ReadSettingUInt("Clipboard Size X", kSectionGlobal, asUnsigned));
    EXPECT_EQ(asSigned, -1);
    EXPECT_EQ(asUnsigned, 4294967295u);
}

// Only "yes", in any case, gives 1. Any other non-empty text gives 0 and still counts as read,
// even "yes " with a trailing blank. Empty or missing text returns false and leaves the value as
// it was.
TEST_F(SettingsStoreTest, BoolIsYesInAnyCaseAndEmptyKeepsTheDefault) {
    struct Case {
        const char* stored;
        std::int32_t expect;
    } cases[] = {{"yes", 1}, {"YeS", 1}, {"no", 0}, {"1", 0}, {"true", 0}, {"yes ", 0}};
    for (const auto& c : cases) {
        WriteSetting("Show Cursor", kSectionGlobal, c.stored);
        std::int32_t v = 5;
        EXPECT_TRUE(ReadSettingBool("Show Cursor", kSectionGlobal, v)) << c.stored;
        EXPECT_EQ(v, c.expect) << c.stored;
    }
    WriteSetting("Show Cursor", kSectionGlobal, "");
    bool b = true;
    EXPECT_FALSE(ReadSettingBool("Show Cursor", kSectionGlobal, b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(ReadSettingBool("Missing", kSectionGlobal, b));
}

TEST_F(SettingsStoreTest, ColourAndFontTexts) {
    Colour c = Rgb(1, 2, 3);
    WriteSetting("C", kSectionGlobal, "R=300,G=5,B=6");
    EXPECT_TRUE(ReadSettingColor("C", kSectionGlobal, c));
    // Each colour part keeps only its low byte: 300 becomes 44 (300 - 256).
    EXPECT_EQ(c, Rgb(44, 5, 6));
    WriteSetting("C", kSectionGlobal, "R=10,G=20");
    // A colour with only two parts is refused, and the earlier value stays.
    EXPECT_FALSE(ReadSettingColor("C", kSectionGlobal, c));
    EXPECT_EQ(c, Rgb(44, 5, 6));

    LogFont keep = MakeLogFont("Verdana", 9);
    // Four malformed fonts, each refused with the font left untouched.
    for (const char* bad : {"'Arial, size=11, bold=400, italic=0, under=0, orient=0",  // no closing quote
                            "'Arial', size=11, bold=400, italic=0, under=0",            // five numbers
                            "'', size=11, bold=400, italic=0, under=0, orient=0",       // empty face
                            "'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefg', size=11, bold=400, italic=0, under=0, orient=0"}) {
        WriteSetting("F", kSectionGlobal, bad);
        LogFont f = keep;
        EXPECT_FALSE(ReadSettingFont("F", kSectionGlobal, f)) << bad;
        EXPECT_EQ(f, keep) << bad;
    }

    WriteSetting("F", kSectionGlobal, "'Courier New', size=12, bold=700, italic=1, under=1, orient=900");
    LogFont f = keep;
    f.strikeOut = 1;
    f.width = 7;
    // A font that reads sets face, size, weight, italic, underline and orientation from the text.
    // Every other part is overwritten with fixed values, so the width 7 and strikeOut 1 set above
    // are lost.
    ASSERT_TRUE(ReadSettingFont("F", kSectionGlobal, f));
    EXPECT_STREQ(f.faceName, "Courier New");
    EXPECT_EQ(f.height, 12);
    EXPECT_EQ(f.weight, 700);
    EXPECT_EQ(f.italic, 1);
    EXPECT_EQ(f.underline, 1);
    EXPECT_EQ(f.orientation, 900);
    // completed as the store always completes a font
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.strikeOut, 0);
    EXPECT_EQ(f.charSet, 1);
    EXPECT_EQ(f.outPrecision, 4);
    EXPECT_EQ(f.quality, 2);
    EXPECT_EQ(f.pitchAndFamily, 4);

    // A 31-character face is the longest that fits and round-trips.
    LogFont longest = MakeLogFont("", 10);
    // Copies 31 characters into the face, which MakeLogFont left empty.
    std::memcpy(longest.faceName, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde", 31);
    WriteSettingFont("F", kSectionGlobal, longest);
    LogFont back;
    ASSERT_TRUE(ReadSettingFont("F", kSectionGlobal, back));
    EXPECT_STREQ(back.faceName, longest.faceName);
}

// A double read succeeds even on text with no number, which gives 0.0, and trailing text after a
// number is ignored. A rectangle needs all four parts or it is refused and left unchanged.
TEST_F(SettingsStoreTest, DoublesRectsAndTexts) {
    double d = 3.0;
    WriteSetting("E", kSectionWorksheet, "not a number");
    EXPECT_TRUE(ReadSettingDouble("E", kSectionWorksheet, d));
    EXPECT_EQ(d, 0.0);
    WriteSetting("E", kSectionWorksheet, "1.5e3xyz");
    EXPECT_TRUE(ReadSettingDouble("E", kSectionWorksheet, d));
    EXPECT_EQ(d, 1500.0);

    WindowRect r{1, 2, 3, 4};
    WriteSetting("Dimensions", "", "(top:5,left:6,bottom:7)");
    EXPECT_FALSE(ReadSettingRect("Dimensions", "", r));
    EXPECT_EQ(r, (WindowRect{1, 2, 3, 4}));

    std::string path = "Projects";
    EXPECT_FALSE(ReadSettingString("Design Path", kSectionGlobal, path));
    EXPECT_EQ(path, "Projects");
    // Backslash, newline, carriage return, equals sign, brackets and semicolon must all survive
    // the write and the read.
    const std::string odd = "a\\b\nc\r=d [x] ;e";
    WriteSettingString("Design Path", kSectionGlobal, odd);
    EXPECT_TRUE(ReadSettingString("Design Path", kSectionGlobal, path));
    EXPECT_EQ(path, odd);
    // Text over 2000 characters is refused on reading.
    WriteSetting("Design Path", kSectionGlobal, std::string(2001, 'x'));
    EXPECT_FALSE(ReadSettingString("Design Path", kSectionGlobal, path));

    // Deleting returns 0, and after it the value reads as missing.
    EXPECT_EQ(DeleteSetting("Design Path", kSectionGlobal), 0);
    EXPECT_FALSE(ReadSettingString("Design Path", kSectionGlobal, path));
}

// Each refused case fails for one reason: negative coordinates, a top equal to the bottom, or a
// left edge past the right.
TEST(WindowPlacementTest, OnlyPlacementsWithoutNegativeCoordinatesAreUsed) {
    struct Case {
        WindowRect r;
        bool usable;
    } cases[] = {
        {{0, 0, 720, 1024}, true},
        {{-8, -8, 1058, 1928}, false},  // saved while maximised inside a frame
        {{10, 10, 10, 500}, false},     // no height
        {{10, 600, 500, 100}, false},   // right of left edge reversed
    };
    // FormatSettingRect only labels a failure here.
    for (const auto& c : cases) EXPECT_EQ(IsUsablePlacement(c.r), c.usable) << FormatSettingRect(c.r);
}

// Four bytes, including a NUL and 0xff, round-trip as binary. A read whose limit of 3 is below the
// stored size is refused. Machine values come from the machine file, under its own section with
// CRLF line ends, and read as missing until that file exists.
TEST_F(SettingsStoreTest, BinaryValuesAndMachineValues) {
    const std::string bytes("\x00\x01\xff\x7f", 4);
    EXPECT_EQ(WriteSetting("ToolBar Settings", kSectionToolbar, bytes, bytes.size()), 0);
    std::string back;
    EXPECT_TRUE(ReadSettingRaw("ToolBar Settings", kSectionToolbar, back, 100));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(ReadSettingRaw("ToolBar Settings", kSectionToolbar, back, 3));

    std::string running;
    EXPECT_FALSE(ReadMachineSetting("Running Path", running));
    PutFile(m_machine, "[Software\\Velmora]\r\nRunning Path=/opt/velmora/share\r\n");
    EXPECT_TRUE(ReadMachineSetting("Running Path", running));
    EXPECT_EQ(running, "/opt/velmora/share");
}

// Comments, CRLF line ends, a line with no equals sign and a broken section header are all
// skipped. After "[broken" the values still count as Global. When a name repeats, the last line
// wins, giving 3.
TEST_F(SettingsStoreTest, ToleratesHandEditedFiles) {
    PutFile(m_file,
            "; comment\n"
            "[Settings\\Global]\r\n"
            "  Show Cursor = yes\n"
            "garbage line without equals\n"
            "[broken\n"
            "Number of Decimals=2\n"
            "Number of Decimals=3\n");
    std::int32_t decimals = 0;
    EXPECT_TRUE(ReadSettingInt("Number of Decimals", kSectionGlobal, decimals));
    EXPECT_EQ(decimals, 3);
    // The value keeps its blank: " yes" is not "yes".
    std::int32_t cursor = 1;
    EXPECT_TRUE(ReadSettingBool("Show Cursor", kSectionGlobal, cursor));
    EXPECT_EQ(cursor, 0);
}

// Each write merges with what is on disk, so writes from the other IniStore on the same file are
// not lost. The three values sum to 1 + 2 + 3 = 6.
TEST_F(SettingsStoreTest, TwoInstancesMergeTheirWrites) {
    IniStore other(m_file);
    EXPECT_EQ(WriteSettingInt("A", kSectionGlobal, 1), 0);
    EXPECT_EQ(other.Write("Settings\\Global", "B", "2"), 0);
    EXPECT_EQ(WriteSettingInt("C", kSectionGlobal, 3), 0);
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_TRUE(ReadSettingInt("A", kSectionGlobal, a));
    EXPECT_TRUE(ReadSettingInt("B", kSectionGlobal, b));
    EXPECT_TRUE(ReadSettingInt("C", kSectionGlobal, c));
    EXPECT_EQ(a + b + c, 6);

    // A batch writes once and still merges.
    {
        ScopedSettingsBatch batch;
        WriteSettingInt("D", kSectionGlobal, 4);
        other.Write("Settings\\Global", "E", "5");
        std::int32_t d = 0;
        EXPECT_TRUE(ReadSettingInt("D", kSectionGlobal, d));  // visible inside the batch
        // Inside the batch the value is readable, yet not yet on disk.
        EXPECT_EQ(FileText().find("D=4"), std::string::npos);
    }
    // Leaving the batch writes D, and E from the other store survives the merge.
    EXPECT_NE(FileText().find("D=4"), std::string::npos);
    EXPECT_NE(FileText().find("E=5"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(fs::path(m_file).parent_path()))
        EXPECT_TRUE(entry.path().filename() == "Velmora.ini" || entry.path().filename() == "Velmora.ini.lock")
            << "left behind: " << entry.path();
}

// Writers racing on one file each wait their turn on the lock file, and the last to let go
// removes it: nothing but the store is left in its folder.
TEST_F(SettingsStoreTest, WritersAtOnceKeepEveryValueAndLeaveNoLockFile) {
    // Four writers of 40 distinct names each must leave 160 names.
    constexpr int kWriters = 4, kValues = 40;
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            IniStore store(m_file);
            for (int i = 0; i < kValues; ++i)
                if (store.Write("Settings\\Global", "V" + std::to_string(w) + "-" + std::to_string(i), "1") != 0) ++failed;
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed, 0);
    IniStore reader(m_file);
    EXPECT_EQ(reader.Names("Settings\\Global").size(), std::size_t{kWriters * kValues});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(fs::path(m_file).parent_path())) left.push_back(entry.path().filename());
    // The lock file must be gone, so the folder holds only the store.
    EXPECT_EQ(left, std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsStoreTest, UnwritableOrOversizedFilesAreReportedNotLost) {
    // A file where the folder should be: the write fails with a code.
    PutFile((m_dir / "blocked").string(), "x");
    SetSettingsFilePaths((m_dir / "blocked" / "Velmora.ini").string(), "");
    // A file sits where the folder should be, so the write must return a nonzero code.
    EXPECT_NE(WriteSettingInt("A", kSectionGlobal, 1), 0);

    SetSettingsFilePaths(m_file, "");
    // The text is the limit's size plus the section and value, so the file is over the limit.
    std::string big = "[Settings\\Global]\nA=1\n" + std::string(IniStore::kMaxFileBytes, ';');
    PutFile(m_file, big);
    std::int32_t a = 9;
    // An oversized file is not read, so the value counts as missing.
    EXPECT_FALSE(ReadSettingInt("A", kSectionGlobal, a));
    // The write returns EFBIG and the file keeps its size, so nothing is cut off.
    EXPECT_EQ(WriteSettingInt("A", kSectionGlobal, 2), EFBIG);
    EXPECT_EQ(fs::file_size(m_file), big.size());
}

TEST_F(SettingsStoreTest, AFileLeftUnreadIsToldNamingTheFileAndTheLimit) {
    // No notice when there is no file or when the file is small.
    EXPECT_EQ(UnreadSettingsFileNotice(), "") << "no file yet";
    PutFile(m_file, "[Settings\\Global]\nA=1\n");
    EXPECT_EQ(UnreadSettingsFileNotice(), "");

    // 100 MB, as a user's runaway file may be (sparse here: only its size matters).
    fs::resize_file(m_file, 100u << 20);
    // The notice names the file and the 4 MB limit.
    const std::string tooLarge = UnreadSettingsFileNotice();
    EXPECT_NE(tooLarge.find(m_file), std::string::npos) << tooLarge;
    EXPECT_NE(tooLarge.find("larger than 4 MB"), std::string::npos) << tooLarge;
    // Checking the notice leaves the file at its size.
    EXPECT_EQ(fs::file_size(m_file), 100u << 20);

    fs::remove(m_file);
    fs::create_directory(m_file);
    const std::string notAFile = UnreadSettingsFileNotice();
    // A folder where the file should be gives a notice naming the path.
    EXPECT_NE(notAFile.find(m_file + " is not a file"), std::string::npos) << notAFile;
}

}  // namespace
