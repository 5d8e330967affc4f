// Long lines broken for a window: where the breaks fall, and that nothing but line feeds is added.
#include <gtest/gtest.h>

#include "platform/line_breaks.h"

namespace {

TEST(LineBreaks, LongLinesBreakAfterASlashOrSpaceElseAtTheWidth) {
    struct Case {
        const char* what;
        std::string text;
        std::string broken;
    };
    const Case cases[] = {
        {"short lines stay", "a/b c\nde", "a/b c\nde"},
        {"after the last slash", "/home/user/file", "/home/\nuser/\nfile"},
        {"a slash too early is passed by", "/abcdefghij", "/abcdefg\nhij"},
        {"characters counted, not bytes", "\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc",
         "\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\xc3\xbc\n\xc3\xbc\xc3\xbc"},
        {"each line of several", "1234567890\n12345678", "12345678\n90\n12345678"},
    };
    for (const Case& c : cases) EXPECT_EQ(BreakLongLines(c.text, 8), c.broken) << c.what;
}

}  // namespace
