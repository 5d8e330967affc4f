/*
 * Formats femtosecond times in a display unit, trying decimals from two upward until distinct
 * times read differently and each text parses back to its exact value, stopping at the
 * femtosecond.
 */
#include "document/message_times.h"

#include <cmath>

#include "document/model/records.h"
#include "platform/number_format.h"

namespace {

// Trailing zeros and a bare point go: "13109.2700" becomes "13109.27", and "-0.00" becomes "-0",
// then "0".
std::string Number(double units, int decimals) {
    std::string text = FormatFixed(units, decimals);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string ReadableTime(double femtoseconds, std::int32_t unit) { return ReadableTimes({femtoseconds}, unit)[0]; }

std::vector<std::string> ReadableTimes(const std::vector<double>& femtoseconds, std::int32_t unit) {
    if (unit < kUnitPs || unit > kUnitS) unit = kUnitNs;
    const double factor = TimeUnitFemtoseconds(unit);
    // A femtosecond is the finest a time is held to.
    const int finest = static_cast<int>(std::lround(std::log10(factor)));
    std::vector<std::string> texts;
    for (int decimals = 2;; ++decimals) {
        texts.clear();
        for (double t : femtoseconds) texts.push_back(Number(t / factor, decimals));
        bool apart = true;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                apart = apart && (texts[i] != texts[j] || femtoseconds[i] == femtoseconds[j]);
        // Nor is a time shown as another number: 4 ps in ns is 0.004, not 0.
        bool exact = true;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            double back = 0.0;
            exact = exact && ParseDouble(texts[i], &back) && back == femtoseconds[i] / factor;
        }
        // A time that never parses back exactly stops at finest; with no times both tests hold at
        // once and the result is empty.
        if ((apart && exact) || decimals >= finest) break;
    }
    for (std::string& text : texts) text += std::string(" ") + TimeUnitLabel(unit);
    return texts;
}
