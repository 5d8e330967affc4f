/*
 * Checks the locale-independent number helpers: fixed formatting that rounds ties away from zero,
 * shown values that widen past the setting's decimals until they read back as the same number,
 * saturating rounding to int, and parsing that accepts only whole texts while the leading parsers
 * take a prefix.
 */
#include "platform/number_format.h"

#include <clocale>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

TEST(NumberFormat, FixedRoundsTiesAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 0, "1"},        {1.5, 0, "2"},       {2.5, 0, "3"},     {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {0.375, 2, "0.38"}, {9.995, 2, "9.99"},  // 9.995 lies below the tie
        {99.5, 0, "100"},     {0.0, 3, "0.000"},   {-0.0001, 2, "0.00"}, {1234567.0, 1, "1234567.0"},
        {1e20, 0, "100000000000000000000"},        {3.14159, 4, "3.1416"},
    };
    // 0.125 is exact in binary, so it is a true tie and goes to 0.13. -0.0001 rounds to zero and
    // is shown without its sign.
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

// A shown value takes the setting's decimals, and more while it needs them to read back as itself.
TEST(NumberFormat, ShownValueNeverReadsAsAnotherNumber) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.5, 0, "0.5"},     {2.5, 0, "2.5"},        {0.01, 0, "0.01"},     {100.0, 0, "100"},
        {-1.5, 0, "-1.5"},   {0.4, 0, "0.4"},        {1.5, 2, "1.50"},      {3.0, 3, "3.000"},
        {0.125, 2, "0.125"}, {0.1 + 0.2, 0, "0.3"},  {1.0 / 3.0, 0, "0.333333"}, {2.0 / 3.0, 2, "0.666667"},
        {1e-7, 0, "0"},      {-1e-7, 1, "0.0"},      {1.0000004, 0, "1"},   {12345678.25, 1, "12345678.25"},
        {0.1234567, 7, "0.1234567"},
    };
    // In these cases the extra decimals stop at six (1/3 gives 0.333333), while a setting of seven
    // keeps all seven. 0.1 + 0.2 shows as 0.3 despite its binary error.
    for (const auto& c : cases)
        EXPECT_EQ(FormatShown(c.value, NumberFormat{c.decimals}), c.text) << c.value << " " << c.decimals;
}

TEST(NumberFormat, RoundToIntSaturatesAndTreatsNanAsZero) {
    EXPECT_EQ(RoundToInt(2.5), 3);
    EXPECT_EQ(RoundToInt(-2.5), -3);
    EXPECT_EQ(RoundToInt(1e30), 2147483647);
    EXPECT_EQ(RoundToInt(-1e30), -2147483647 - 1);
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
}

TEST(NumberFormat, ParsingIgnoresTheUserLocale) {
    // A locale with a decimal comma must not change file or dialog numbers.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!previous) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (make deps generates it)";
    // Confirms the locale really uses a comma before checking that parsing and StringPrintf still
    // use a dot.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    double d = 0;
    EXPECT_TRUE(ParseDouble(" 2.5 ", &d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(StringPrintf("%.2f", 1.25), "1.25");
    EXPECT_DOUBLE_EQ(LeadingDouble("3.75ns"), 3.75);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(NumberFormat, ParsingRejectsPartialAndEmptyText) {
    double d = 7;
    int i = 7;
    for (const char* bad : {"", "  ", "1.5x", "abc", "1 2", "--1"}) {
        EXPECT_FALSE(ParseDouble(bad, &d)) << bad;
        EXPECT_FALSE(ParseInt(bad, &i)) << bad;
    }
    // Every rejected text left the output as it was, so d still holds 7.
    EXPECT_EQ(d, 7);
    EXPECT_FALSE(ParseInt("99999999999", &i));
    EXPECT_TRUE(ParseInt("+42", &i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(ParseDouble("-1e-3", &d));
    EXPECT_DOUBLE_EQ(d, -1e-3);
    EXPECT_EQ(LeadingInt("12abc"), 12);
    EXPECT_EQ(LeadingInt("abc"), 0);
}
