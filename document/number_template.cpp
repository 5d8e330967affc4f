/*
 * Turns a name into a template plus its last number and back again, writing a number only at the
 * template's first "%d" so that user text never acts as a format.
 */
#include "document/number_template.h"

#include <climits>

bool SplitTrailingNumber(std::string& text, int* number) {
    *number = 0;
    const std::size_t last = text.find_last_of("0123456789");
    if (last == std::string::npos) return false;
    std::size_t first = last;
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
    long long value = 0;
    for (std::size_t i = first; i <= last; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping stops a long run from overflowing: twelve nines give INT_MAX.
        if (value >= INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    *number = static_cast<int>(value);
    const std::string after = text.substr(last + 1);
    text.erase(first);
    // D7 becomes D with no placeholder, and FormatNumberTemplate then appends the number.
    if (!after.empty()) text += "%d" + after;
    return true;
}

void EnsureNumberPlaceholder(std::string& text) {
    if (text.find('%') == std::string::npos) text += "%d";
}

std::string FormatNumberTemplate(const std::string& text, int number) {
    const std::size_t slot = text.find("%d");
    if (slot == std::string::npos) return text + std::to_string(number);
    return text.substr(0, slot) + std::to_string(number) + text.substr(slot + 2);
}

bool IsNotDigit(const char* text) { return !text || text[0] < '0' || text[0] > '9'; }
