/*
 * Converts numbers to and from text without regard to the user's locale. Printing runs printf with
 * the C locale made current for the calling thread, and parsing uses from_chars. FormatFixed
 * rounds on printed decimal digits so that ties go away from zero. FormatExact and FormatShown
 * build on it, trying more decimals until ParseDouble reads the text back as the value they want.
 */
#include "platform/number_format.h"
#include "platform/number_readback.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// Runs f with the C locale as this thread's locale.
template <typename F>
auto InCLocale(F f) {
    // uselocale changes only the calling thread, and the previous locale is restored after f runs,
    // so other threads are not affected.
    locale_t previous = uselocale(CLocale());
    auto result = f();
    uselocale(previous);
    return result;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

double RoundHalfAway(double value) { return std::round(value); }

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    // The value is compared as a double before the cast, because casting an out-of-range double to
    // int is undefined; e.g. 3e9 gives INT_MAX.
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

long long RoundToInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 as a double: the first value past the range.
    constexpr double kPast = 9223372036854775808.0;
    const double r = std::round(value);
    // 2^63 itself does not fit, hence >=; -2^63 does fit, hence the strict < below.
    if (r >= kPast) return LLONG_MAX;
    if (r < -kPast) return LLONG_MIN;
    return static_cast<long long>(r);
}

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 30);
    if (!std::isfinite(value)) return StringPrintf("%f", value);
    // The C library prints the exact binary value; 40 further digits are enough to tell an
    // exact tie from a value just below it, so rounding on the text is exact.
    const int extra = 40;
    const double magnitude = std::fabs(value);
    // A whole number below 2^53 prints exactly at once: nothing to round.
    if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
        std::string result = StringPrintf("%.0f", magnitude);
        if (decimals > 0) result += "." + std::string(static_cast<size_t>(decimals), '0');
        if (value < 0) result.insert(result.begin(), '-');
        return result;
    }
    // E.g. 0.125 with 2 decimals prints 42 decimals; fraction[2] is '5', so the kept digits "012"
    // become "013" and the result is "0.13".
    std::string digits = StringPrintf("%.*f", decimals + extra, magnitude);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    const bool up = fraction[decimals] >= '5';
    std::string kept = whole + fraction.substr(0, decimals);
    // The carry runs left through 9s, and if every digit was 9 a leading 1 is added; e.g. 9.96 to
    // one decimal turns "99" into "100", which reads as "10.0".
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    const size_t wholeLength = kept.size() - decimals;
    std::string result = kept.substr(0, wholeLength);
    if (decimals > 0) result += "." + kept.substr(wholeLength);
    // A negative value that rounds to zero, such as -0.004 with two decimals, gives "0.00" without
    // a sign.
    const bool allZero = result.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !allZero) result.insert(result.begin(), '-');
    return result;
}

namespace {
// The text of value with the fewest decimals whose number readsBack accepts; empty when none.
std::string FewestDecimals(double value, const std::function<bool(double)>& readsBack) {
    // Decimals are tried in rising order, so the first accepted text is the shortest; e.g. 0.1 is
    // rejected as "0" and accepted as "0.1".
    for (int decimals = 0; decimals <= 30; ++decimals) {
        std::string text = FormatFixed(value, decimals);
        double back = 0.0;
        if (ParseDouble(text, &back) && readsBack(back)) return text;
    }
    return {};
}
}  // namespace

std::string FormatExact(double value) {
    return FormatExact(value, [value](double back) { return back == value; });
}

std::string FormatExact(double value, const std::function<bool(double)>& readsBack) {
    std::string text = FewestDecimals(value, readsBack);
    // If readsBack accepts no text, exact equality is tried next. A value that not even 30
    // decimals recover, such as 1e-40, gets 30 fixed decimals.
    if (text.empty()) text = FewestDecimals(value, [value](double back) { return back == value; });
    return text.empty() ? FormatFixed(value, 30) : text;
}

std::string FormatExactIn(double held, double unit) {
    // E.g. held 1500 in unit 1000: "2" is rejected because 2000 != 1500, and "1.5" is accepted.
    return FormatExact(held / unit, [held, unit](double back) { return back * unit == held; });
}

std::string FormatShown(double value, NumberFormat format) {
    const int least = std::clamp(format.decimals, 0, 30);
    const int most = std::max(least, kMostShownDecimals);
    std::string text = FormatFixed(value, least);
    if (!std::isfinite(value)) return text;
    for (int decimals = least; decimals <= most; ++decimals) {
        text = FormatFixed(value, decimals);
        double back = 0.0;
        // The fewest decimals that read back: none of them ends in a zero past the least.
        if (ParseDouble(text, &back) && back == value) return text;
    }
    // When no count up to most reads back, zeros past least are cut, and so is a bare point; e.g.
    // 0.1000001 with no decimals prints "0.100000" and shows "0.1".
    const auto point = text.find('.');
    if (point == std::string::npos) return text;
    std::size_t end = text.size();
    while (end > point + 1 + static_cast<std::size_t>(least) && text[end - 1] == '0') --end;
    if (end == point + 1) end = point;
    text.resize(end);
    return text == "-0" ? "0" : text;
}

std::string FormatInt(long long value) { return std::to_string(value); }

// A first pass on a copy of args measures the text, and the second fills a buffer one byte longer
// for the terminator. A failing format gives an empty string.
std::string StringPrintfV(const char* format, va_list args) {
    return InCLocale([&] {
        va_list copy;
        va_copy(copy, args);
        const int needed = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        if (needed <= 0) return std::string();
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        return std::string(buffer.data(), static_cast<size_t>(needed));
    });
}

std::string StringPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = StringPrintfV(format, args);
    va_end(args);
    return result;
}

// The '+' is dropped because from_chars accepts only '-'. The whole trimmed text must be consumed,
// so "1.5x" or "1,5" fails.
bool ParseDouble(const std::string& text, double* out) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    *out = value;
    return true;
}

bool ParseInt(const std::string& text, int* out) {
    std::string t = Trim(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return false;
    *out = value;
    return true;
}

double LeadingDouble(const char* text) {
    // strtod follows the current locale's decimal point, hence the C locale around it.
    if (!text) return 0.0;
    return InCLocale([&] { return std::strtod(text, nullptr); });
}

long long LeadingInt64(const char* text) {
    if (!text) return 0;
    return std::strtoll(text, nullptr, 10);  // saturates at the range, as LeadingInt does at int's
}

int LeadingInt(const char* text) {
    if (!text) return 0;
    const long value = std::strtol(text, nullptr, 10);
    // A value past int's range becomes INT_MAX or INT_MIN.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}
