/*
 * Checks text helpers for counting matches, replacing and finding text without regard to case, and
 * the version text built from file version numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/model/text_utils.h"
#include "document/program_version.h"

namespace {

// Counting resumes past each match, so "aaaa" holds two "aa" and "aaa" holds one; an empty text or
// an empty pattern counts zero.
TEST(TextUtils, CountOccurrencesIsCaseSensitiveAndNonOverlapping) {
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 1);
    EXPECT_EQ(CountOccurrences("Clk clk CLK", "clk"), 1);
    EXPECT_EQ(CountOccurrences("abc", "d"), 0);
    EXPECT_EQ(CountOccurrences("", "a"), 0);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
}

// The search resumes after each inserted replacement, so "clk" to "clk2" ends and "aaa" doubles to
// six letters; an empty find changes nothing.
TEST(TextUtils, ReplaceNoCaseNeverSearchesTheReplacementAgain) {
    struct Case { const char* text; const char* find; const char* replace; const char* expected; };
    for (Case c : {Case{"Clk and CLK", "clk", "Sig", "Sig and Sig"},
                   Case{"Clk and CLK", "clk", "clk2", "clk2 and clk2"},
                   Case{"aaa", "a", "aa", "aaaaaa"},
                   Case{"xAbAbx", "ab", "", "xx"},
                   Case{"none here", "zz", "y", "none here"},
                   Case{"keep", "", "y", "keep"}}) {
        EXPECT_EQ(ReplaceNoCase(c.text, c.find, c.replace), c.expected) << c.text << " / " << c.find;
    }
}

TEST(TextUtils, ReplaceNoCaseBufCutsAResultThatDoesNotFit) {
    char buffer[12] = "%a and %A";
    ReplaceNoCaseBuf(buffer, "%a", "Bob");
    EXPECT_STREQ(buffer, "Bob and Bob");
    // The full result would be nineteen characters; only the eleven that fit before the terminator
    // in the twelve bytes stay.
    ReplaceNoCaseBuf(buffer, "bob", "Roberta");
    EXPECT_EQ(std::strlen(buffer), 11u);
    EXPECT_STREQ(buffer, "Roberta and");
}

TEST(TextUtils, StrStrNoCasePointsIntoTheCallersText) {
    const char* text = "ReadMe.BAK";
    EXPECT_EQ(StrStrNoCase(text, ".bak"), text + 6);
    EXPECT_EQ(StrStrNoCase("abc", "d"), nullptr);
    EXPECT_EQ(StrStrNoCase("ab", "abc"), nullptr);
    char mutableText[] = "xYz";
    EXPECT_EQ(StrStrNoCase(mutableText, "yZ"), mutableText + 1);
}

TEST(ProgramVersion, FileVersionNumbersMakeTheVersionText) {
    struct Case { const char* fileVersion; const char* expected; };
    // The first two fields make the major number (3 and 1 give 769, 0 and 259 give 3) and the
    // fourth makes the two-digit minor; fewer than four fields, an empty text or letters give
    // "X.xx".
    for (Case c : {Case{"3,1,0,12", "769.12"}, Case{"0,3,0,5", "3.05"}, Case{" 0, 3, 0, 5", "3.05"},
                   Case{"0,259,0,1", "3.01"}, Case{"1,2,3", "X.xx"}, Case{"", "X.xx"}, Case{"a,b,c,d", "X.xx"}}) {
        EXPECT_EQ(VersionTextFromFileVersion(c.fileVersion), c.expected) << c.fileVersion;
    }
    EXPECT_EQ(VersionTextFromFileVersion(nullptr), "X.xx");
    EXPECT_EQ(VersionTextFromNumbers(0, 1, 0, 0), "1.00");

    std::string version, build;
    GetProgramVersion(&version, &build);
    EXPECT_NE(version, "X.xx");
    EXPECT_NE(version.find('.'), std::string::npos);
}

}  // namespace
