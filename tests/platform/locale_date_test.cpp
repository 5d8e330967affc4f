/*
 * Checks that three slash-separated numbers are read in the order a locale gives, and that a date
 * pattern's conversions yield that order.
 */
#include <gtest/gtest.h>

#include "platform/locale_date.h"

namespace {

TEST(LocaleDate, ThreeNumbersTakeTheUsersOrder) {
    struct Case {
        const char* text;
        DateOrder order;
        int day, month, year;
    };
    const Case cases[] = {
        {"12/31/2004", DateOrder::MonthDayYear, 31, 12, 2004},
        {"31/12/2004", DateOrder::DayMonthYear, 31, 12, 2004},
        {"2004/12/31", DateOrder::YearMonthDay, 31, 12, 2004},
        {" 13/45/7", DateOrder::MonthDayYear, 45, 13, 7},  // numbers stay as written
        {"12/31", DateOrder::MonthDayYear, 1, 0, 2006},     // two numbers: the defaults
        {"12-31-2004", DateOrder::MonthDayYear, 1, 0, 2006},
        {"", DateOrder::DayMonthYear, 1, 0, 2006},
        {"1/2/99999999999", DateOrder::MonthDayYear, 2, 1, 2147483647},
    };
    for (const Case& c : cases) {
        // Starting at -5 shows that every output is written, even when the text is not three
        // slash-separated numbers; then the defaults 1, 0 and 2006 come back.
        int d = -5, m = -5, y = -5;
        ParseLocaleDate(c.text, d, m, y, c.order);
        EXPECT_EQ(d, c.day) << c.text;
        EXPECT_EQ(m, c.month) << c.text;
        EXPECT_EQ(y, c.year) << c.text;
    }
}

// The order follows which of day, month or year the pattern names first, with %F and %D counting
// as whole dates. A pattern naming none gives MonthDayYear.
TEST(LocaleDate, OrderOfDatePatterns) {
    EXPECT_EQ(DateOrderOfPattern("%m/%d/%y"), DateOrder::MonthDayYear);
    EXPECT_EQ(DateOrderOfPattern("%d/%m/%Y"), DateOrder::DayMonthYear);
    EXPECT_EQ(DateOrderOfPattern("%d.%m.%Y"), DateOrder::DayMonthYear);
    EXPECT_EQ(DateOrderOfPattern("%Y-%m-%d"), DateOrder::YearMonthDay);
    EXPECT_EQ(DateOrderOfPattern("%F"), DateOrder::YearMonthDay);
    EXPECT_EQ(DateOrderOfPattern("%D"), DateOrder::MonthDayYear);
    EXPECT_EQ(DateOrderOfPattern("%e. %B %Y"), DateOrder::DayMonthYear);
    EXPECT_EQ(DateOrderOfPattern("nothing"), DateOrder::MonthDayYear);
}

}  // namespace
