/*
 * Rewrites the values of a loaded design file for another time unit by moving the decimal point in
 * their text, never through floating point. WriteMergedValuesForUnit finds the power of ten
 * between the units and the parameters that relationships reach by name, then passes each value
 * through ShiftPlainValue, which splits a range at its comma and shifts each half with
 * ShiftNumber.
 */
#include "document/merged_values.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "document/design_file.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A decimal number: sign, digits with at most one point (at least one digit), an exponent.
bool ShiftNumber(std::string_view s, int digits, std::string* out) {
    s = Trimmed(s);
    std::string sign;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-') sign = "-";
        s.remove_prefix(1);
    }
    std::string_view mantissa = s, exponent;
    // Everything after the first e or E is the exponent; a text ending in e leaves it empty and is
    // refused below.
    if (const std::size_t e = s.find_first_of("eE"); e != std::string_view::npos) {
        mantissa = s.substr(0, e);
        exponent = s.substr(e + 1);
    }
    int dots = 0, count = 0;
    for (char c : mantissa) {
        if (c == '.') ++dots;
        else if (IsDigit(c)) ++count;
        else return false;
    }
    if (dots > 1 || count == 0) return false;
    if (!exponent.empty() || s.size() != mantissa.size()) {
        // The exponent takes the shift: 2.5e3 becomes 2.5e6.
        std::string_view e = exponent;
        bool negative = false;
        if (!e.empty() && (e.front() == '+' || e.front() == '-')) {
            negative = e.front() == '-';
            e.remove_prefix(1);
        }
        // Six digits at most keep value far inside long before digits is added.
        if (e.empty() || e.size() > 6) return false;
        long value = 0;
        for (char c : e) {
            if (!IsDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        *out = sign + std::string(mantissa) + "e" + std::to_string((negative ? -value : value) + digits);
        return true;
    }
    // Without an exponent the point moves within the digits: for "1.25" and digits 1, whole is
    // "1", all "125" and point 2, giving head "12" and tail "5", so "12.5".
    const std::size_t dot = mantissa.find('.');
    const std::string whole(mantissa.substr(0, dot));
    std::string all = whole + (dot == std::string_view::npos ? "" : std::string(mantissa.substr(dot + 1)));
    long point = static_cast<long>(whole.size()) + digits;
    if (point > static_cast<long>(all.size())) all.append(static_cast<std::size_t>(point) - all.size(), '0');
    // "3" with digits -3 gives point -2, so all becomes "003" and point 0: head "" turns to "0",
    // tail stays "003", and the result is "0.003".
    if (point < 0) {
        all.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    std::string head = all.substr(0, static_cast<std::size_t>(point));
    std::string tail = all.substr(static_cast<std::size_t>(point));
    // All-zero parts empty out: find_first_not_of returns npos, capped at the size, and
    // find_last_not_of returns npos, whose +1 wraps to 0.
    head.erase(0, std::min(head.find_first_not_of('0'), head.size()));
    if (head.empty()) head = "0";
    tail.erase(tail.find_last_not_of('0') + 1);
    const std::string number = tail.empty() ? head : head + "." + tail;
    *out = (number == "0" ? std::string() : sign) + number;
    return true;
}

// The text names a parameter of the list, and nothing else.
bool IsParameterName(const char* text, const ListHeader* parameters) {
    return text && !std::strchr(text, '(') && FindParameterByName(std::string(Trimmed(text)).c_str(), parameters);
}

Parameter* LoadedParameter(const char* name, const ListHeader* loaded) {
    DListNode* n = name ? FindParameterByName(std::string(Trimmed(name)).c_str(), loaded) : nullptr;
    return n ? static_cast<Parameter*>(n->item) : nullptr;
}

}  // namespace

bool ShiftPlainValue(const std::string& text, int digits, std::string* shifted) {
    // Only the first comma splits: in "1,2,3" the second part "2,3" fails ShiftNumber, so the
    // whole text is refused.
    const std::size_t comma = text.find(',');
    std::string first, second;
    if (!ShiftNumber(std::string_view(text).substr(0, comma), digits, &first)) return false;
    if (comma == std::string::npos) {
        *shifted = first;
        return true;
    }
    if (!ShiftNumber(std::string_view(text).substr(comma + 1), digits, &second)) return false;
    *shifted = first + "," + second;
    return true;
}

MergedValues WriteMergedValuesForUnit(DesignLists& loaded, const ListHeader* own, int fromUnit, int toUnit) {
    MergedValues named;
    // A fromUnit worth 1000 toUnits gives digits 3, one worth a thousandth gives -3; equal units
    // give 0, and nothing is written or named.
    const int digits = static_cast<int>(std::lround(std::log10(TimeUnitFemtoseconds(fromUnit) / TimeUnitFemtoseconds(toUnit))));
    if (digits == 0) return named;

    // The parameters that stand for times: those a merged relationship's value names, and those
    // such a parameter names in turn.
    std::vector<const Parameter*> times;
    auto markTime = [&](const Parameter* p) {
        for (const Parameter* q : times)
            if (q == p) return false;
        times.push_back(p);
        return true;
    };
    for (const Relationship* r : SItems<const Relationship>(loaded.relationships))
        if (IsParameterName(r->valueExpr, loaded.parameters)) markTime(LoadedParameter(r->valueExpr, loaded.parameters));
    // Indexing lets the loop visit parameters appended as it runs, following chains of names to
    // their end; markTime's duplicate check stops it on a cycle.
    for (std::size_t i = 0; i < times.size(); ++i)
        if (IsParameterName(times[i]->expression, loaded.parameters))
            markTime(LoadedParameter(times[i]->expression, loaded.parameters));
    auto isTime = [&](const Parameter* p) {
        for (const Parameter* q : times)
            if (q == p) return true;
        return false;
    };

    auto plainName = [&](const char* text) { return IsParameterName(text, loaded.parameters) || IsParameterName(text, own); };
    for (Parameter* p : DItems<Parameter>(loaded.parameters)) {
        // Parameters with no expression, or whose name the diagram holds, are neither rewritten
        // nor reported.
        if (!p->expression || !*p->expression || FindParameterByName(p->name, own)) continue;
        const std::string what = std::string("parameter '") + (p->name ? p->name : "") + "' = " + p->expression;
        std::string shifted;
        // Every shifted parameter goes into written; unsure takes those no relationship reaches.
        if (ShiftPlainValue(p->expression, digits, &shifted)) {
            named.written.push_back(p->name ? p->name : "");
            if (!isTime(p)) named.unsure.push_back(what + " -> " + shifted);
            SetHeapText(&p->expression, shifted.c_str());  // its value is worked out once it joins
        } else if (!plainName(p->expression)) {
            named.kept.push_back(what);
        }
    }
    // Relationships are not checked against own, and one that shifts is rewritten without being
    // listed.
    for (Relationship* r : SItems<Relationship>(loaded.relationships)) {
        if (!r->valueExpr || !*r->valueExpr) continue;
        std::string shifted;
        if (ShiftPlainValue(r->valueExpr, digits, &shifted)) SetHeapText(&r->valueExpr, shifted.c_str());
        else if (!plainName(r->valueExpr)) named.kept.push_back(std::string("relationship '") + r->name + "' = " + r->valueExpr);
    }
    return named;
}
