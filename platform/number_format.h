#pragma once
// Locale-independent number text. Every number written to a file, a label or a dialog goes
// through here, so that a decimal comma from the user's locale never leaks in and ties round
// half away from zero (the C library rounds exact ties to even).
#include <cstdarg>
#include <string>

// Nearest whole number, ties away from zero.
double RoundHalfAway(double value);
// The same as an int, saturated at the int range (NaN gives 0).
int RoundToInt(double value);
// The same as a 64-bit whole number: a time in display units (ps far along a long row passes
// the int range), saturated at the long long range (NaN gives 0).
long long RoundToInt64(double value);

// Fixed-point text with the given number of decimals (0 to 30), ties away from zero.
std::string FormatFixed(double value, int decimals);
// Fixed-point text with the fewest decimals (up to 30) that reads back as the same value: what a
// field shows of a stored number that an unchanged OK must not change.
std::string FormatExact(double value);
std::string FormatInt(long long value);

// How shown values are written: the number of decimals ("Number of Decimals"). Each document
// holds its own, taken from the settings, and hands it to whatever formats its values.
struct NumberFormat {
    int decimals = 2;
    bool operator==(const NumberFormat&) const = default;
};

// The most decimals a shown value takes to read back as itself.
constexpr int kMostShownDecimals = 6;
// A value as the user sees it (spreadsheets, labels, fields, tips, printed tables): at least the
// format's decimals, and as many more as it takes to read back as the value, up to
// kMostShownDecimals; zeros past the format's decimals are dropped. So no value shows as another
// number: 2.5 with no decimals is "2.5", 0.01 is "0.01", 3 is "3" (or "3.00" with two).
std::string FormatShown(double value, NumberFormat format);

// printf-style formatting in the C locale. Numbers printed through %f here round as the C
// library does; use FormatFixed where ties matter.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StringPrintfV(const char* format, va_list args);

// Whole-text parsing in the C locale: blanks around the number are allowed, anything else
// makes the parse fail and leaves out unchanged.
bool ParseDouble(const std::string& text, double* out);
bool ParseInt(const std::string& text, int* out);
// Reads a leading number the way the C library's atof/atoi do: as much as forms a number,
// 0 when nothing does.
double LeadingDouble(const char* text);
int LeadingInt(const char* text);
long long LeadingInt64(const char* text);
