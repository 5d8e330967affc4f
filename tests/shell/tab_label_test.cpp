// Tab labels of long file names: short enough for the tab area, with the name's start and end.
#include <gtest/gtest.h>

#include <string>

#include "shell/tab_label.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so the limit is checked in
// characters rather than bytes.
std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The cases put the limit at 40 characters. A title of exactly 40 passes unchanged, and 41 is
// already shortened: 26 characters from the start, the one-character ellipsis, and the last 13
// characters. The trailing '*' modified mark counts in those 13, and two-byte characters are
// counted once each.
TEST(TabLabel, LongTitlesKeepTheirStartAndEndAroundAnEllipsis) {
    std::string twoByte;
    for (int i = 0; i < 120; ++i) twoByte += "\xc3\xbc";  // ü
    const struct {
        const char* what;
        std::string title;
        std::string label;
    } kCases[] = {
        {"short", "rgmii_tx.vld", "rgmii_tx.vld"},
        {"as long as a label may be", std::string(36, 'a') + ".vld", std::string(36, 'a') + ".vld"},
        {"one character more", std::string(37, 'a') + ".vld", std::string(26, 'a') + "\xE2\x80\xA6" + std::string(9, 'a') + ".vld"},
        {"250 characters", "long_" + std::string(241, 'n') + ".vld",
         "long_" + std::string(21, 'n') + "\xE2\x80\xA6" + std::string(9, 'n') + ".vld"},
        {"modified, with its mark", std::string(246, 'n') + ".vld*", std::string(26, 'n') + "\xE2\x80\xA6" + std::string(8, 'n') + ".vld*"},
        {"two bytes to a character", twoByte + ".vld", [&] {
             std::string head, tail;
             for (int i = 0; i < 26; ++i) head += "\xc3\xbc";
             for (int i = 0; i < 9; ++i) tail += "\xc3\xbc";
             return head + "\xE2\x80\xA6" + tail + ".vld";
         }()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string label = TabLabel(c.title);
        EXPECT_EQ(label, c.label);
        EXPECT_LE(Characters(label), kTabLabelMost);
    }
}

}  // namespace
