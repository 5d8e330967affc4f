/*
 * Finds the order of day, month and year in the locale's date format and reads dates typed as
 * three slash-separated numbers in that order.
 */
#include "platform/locale_date.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <climits>

DateOrder DateOrderOfPattern(const std::string& pattern) {
    // Positions of the first day, month and year fields; %D and %F stand for whole dates.
    int day = -1, month = -1, year = -1;
    // A '%' in the last position has no conversion letter and is ignored.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        std::size_t j = i + 1;
        // Skips the E and O alternates and the flag characters, so "%Ey" still counts as a year.
        while (j < pattern.size() && (pattern[j] == 'E' || pattern[j] == 'O' || pattern[j] == '-' || pattern[j] == '_' ||
                                      pattern[j] == '0' || pattern[j] == '^' || pattern[j] == '#'))
            ++j;
        if (j >= pattern.size()) break;
        const int at = static_cast<int>(i);
        switch (pattern[j]) {
            case 'd': case 'e': if (day < 0) day = at; break;
            case 'm': case 'b': case 'B': case 'h': if (month < 0) month = at; break;
            case 'y': case 'Y': case 'C': if (year < 0) year = at; break;
            case 'D': return DateOrder::MonthDayYear;
            case 'F': return DateOrder::YearMonthDay;
            default: break;
        }
        // Skipping the letter makes "%%d" a literal, not a day field.
        i = j;
    }
    // "%Y-%m-%d" gives year first; "%d.%m.%Y" has day at 0 and month at 3, so day first; a pattern
    // with no fields gives month first.
    if (year >= 0 && (month < 0 || year < month) && (day < 0 || year < day)) return DateOrder::YearMonthDay;
    if (day >= 0 && month >= 0 && day < month) return DateOrder::DayMonthYear;
    return DateOrder::MonthDayYear;
}

DateOrder UserDateOrder() {
    // The environment's locale, whatever the program set for itself.
    locale_t loc = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (!loc) return DateOrder::MonthDayYear;
    const DateOrder order = DateOrderOfPattern(::nl_langinfo_l(D_FMT, loc));
    ::freelocale(loc);
    return order;
}

namespace {
// A "%d" conversion: blanks, a sign, digits (saturating); false when no digit follows.
bool ScanInt(const char*& p, int& out) {
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Growth stops once v reaches INT_MAX, so it stays within long long; "99999999999" gives
        // INT_MAX and a minus sign gives -INT_MAX.
        if (v < INT_MAX) v = v * 10 + (*p - '0');
        ++p;
    }
    if (v > INT_MAX) v = INT_MAX;
    out = static_cast<int>(negative ? -v : v);
    return true;
}
}  // namespace

void ParseLocaleDate(const std::string& text, int& day, int& month, int& year, DateOrder order) {
    // These defaults stand whole if parsing fails: no field is assigned until all three numbers
    // are read.
    day = 1;
    month = 0;
    year = 2006;
    int n[3];
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        // The slash must follow the number directly; blanks are allowed only before a number.
        if (i > 0 && *p++ != '/') return;
        if (!ScanInt(p, n[i])) return;
    }
    switch (order) {
        case DateOrder::DayMonthYear: day = n[0], month = n[1], year = n[2]; break;
        case DateOrder::YearMonthDay: year = n[0], month = n[1], day = n[2]; break;
        default: month = n[0], day = n[1], year = n[2]; break;
    }
}

// Asks the environment for the order on every call.
void ParseLocaleDate(const std::string& text, int& day, int& month, int& year) {
    ParseLocaleDate(text, day, month, year, UserDateOrder());
}
