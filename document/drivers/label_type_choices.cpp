/*
 * Keeps the one label-type table and derives each dialog's choices from it. Entries are dropped by
 * code, kept in table order, and their texts may be shortened. Positions and codes convert both
 * ways: a position outside the list gives the default code, and a code not offered gives the last
 * position.
 */
#include "document/drivers/label_type_choices.h"

#include <algorithm>
#include <cctype>

#include "document/model/records.h"

const std::vector<LabelTypeEntry>& LabelTypeTable() {
    static const std::vector<LabelTypeEntry> table = {
        {"Waveform Default", kLabelDefault}, {"Name", kLabelName},
        {"Comment", kLabelComment},          {"Blank", kLabelBlank},
        {"Skip (Edge/State)", kLabelSkip},   {"Time (Edge)", kLabelTime},
        {"Value (State)", kLabelValue},      {"Sequential (Edge)", kLabelSequential},
        {"Text (State)", kLabelText},        {"Increment (State)", kLabelIncrement},
        {"Uncertainty (Edge)", kLabelUncertainty}, {"Measure", kLabelMeasure},
        {"Margin", kLabelMargin},
    };
    return table;
}

int GetLabelTypeCode(int position) {
    const auto& table = LabelTypeTable();
    return position >= 0 && position < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(position)].code
                                                                        : kLabelDefault;
}

namespace {
bool ContainsNoCase(const std::string& text, const char* word) {
    std::string a = text, b = word;
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

// Example: "Skip (Edge/State)" becomes "Skip" under any shortening. kEdge also turns "Time (Edge)"
// into "Time" and stops there, while kState and kRelationship also shorten "Text (State)" and
// "Increment (State)".
std::string Shorten(const std::string& name, LabelTypeChoices::Shortening shortening) {
    using S = LabelTypeChoices::Shortening;
    if (shortening == S::kNone) return name;
    if (ContainsNoCase(name, "Skip")) return "Skip";
    if (shortening == S::kEdge) return ContainsNoCase(name, "Time") ? "Time" : name;
    if (ContainsNoCase(name, "Text")) return "Text";
    if (ContainsNoCase(name, "Increment")) return "Increment";
    return name;
}
}  // namespace

void LabelTypeChoices::Fill(const std::vector<int>& leftOut, Shortening shortening) {
    m_names.clear();
    m_codes.clear();
    for (const LabelTypeEntry& e : LabelTypeTable()) {
        // Each kept entry adds a name and a code at the same position, so the two lists stay
        // parallel.
        if (std::find(leftOut.begin(), leftOut.end(), e.code) != leftOut.end()) continue;
        m_names.push_back(Shorten(e.name, shortening));
        m_codes.push_back(e.code);
    }
}

int LabelTypeChoices::LabelTypeIndex(int code) const {
    for (int i = 0; i < Count(); ++i)
        if (m_codes[static_cast<std::size_t>(i)] == code) return i;
    // With no choices at all, this gives -1.
    return Count() - 1;
}

int LabelTypeChoices::LabelTypeAt(int position) const {
    return position >= 0 && position < Count() ? m_codes[static_cast<std::size_t>(position)] : kLabelDefault;
}

bool LabelTypeChoices::Offers(int code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }

namespace {
LabelTypeChoices Make(const std::vector<int>& leftOut, LabelTypeChoices::Shortening s = LabelTypeChoices::Shortening::kNone) {
    LabelTypeChoices c;
    c.Fill(leftOut, s);
    return c;
}
}  // namespace

// Clock and signal rows leave out the same codes; bus rows differ only by keeping code 3.
LabelTypeChoices ClockLabelChoices() { return Make({-1, 1, 3, 8, 9, 10, 11}); }
LabelTypeChoices SignalLabelChoices() { return Make({-1, 1, 3, 8, 9, 10, 11}); }
LabelTypeChoices BusLabelChoices() { return Make({-1, 1, 8, 9, 10, 11}); }
LabelTypeChoices EdgeLabelChoices() { return Make({3, 5, 6, 8, 9, 10, 11}, LabelTypeChoices::Shortening::kEdge); }
LabelTypeChoices StateLabelChoices(bool valueAllowed) {
    std::vector<int> leftOut = {2, 4, 8, 9, 10, 11};
    // Code 3 joins the left-out codes when the state may not hold a value.
    if (!valueAllowed) leftOut.push_back(3);
    return Make(leftOut, LabelTypeChoices::Shortening::kState);
}
