/*
 * Keeps the user's flag types in global settings as values numbered from 1, with reading stopping
 * at the first missing number. Adding writes the next number. Deleting rewrites the whole list and
 * removes the numbers left over.
 */
#include "dialogs/flag_types.h"

#include "document/model/name_match.h"
#include "platform/number_format.h"
#include "settings/settings_store.h"

namespace {
std::string ValueName(std::size_t number) { return StringPrintf("FlagType%d", static_cast<int>(number)); }

void WriteAll(const std::vector<std::string>& types, std::size_t formerCount) {
    // All writes and deletes are grouped in one batch.
    ScopedSettingsBatch batch;
    for (std::size_t i = 0; i < types.size(); ++i) WriteSetting(ValueName(i + 1), kSectionGlobal, types[i]);
    // With six stored types and one deleted, numbers 1 to 5 are rewritten and 6 is removed, so
    // reading stops at 5.
    for (std::size_t i = types.size(); i < formerCount; ++i) DeleteSetting(ValueName(i + 1), kSectionGlobal);
}
}  // namespace

void EnsureDefaultFlagTypes() {
    std::string first;
    // Any stored first value means the list already exists.
    if (ReadSettingRaw(ValueName(1), kSectionGlobal, first, kTextValueBytes)) return;
    WriteAll({"Wait", "Pause", "Idle", "Stop", "Interrupt", "Alert"}, 0);
}

std::vector<std::string> ReadFlagTypes() {
    std::vector<std::string> types;
    std::string text;
    // Stops at the first missing number.
    while (ReadSettingRaw(ValueName(types.size() + 1), kSectionGlobal, text, kTextValueBytes))
        types.push_back(text.substr(0, 50));
    return types;
}

bool AddFlagType(const std::string& text) {
    std::vector<std::string> types = ReadFlagTypes();
    for (const std::string& t : types)
        if (SameName(t.c_str(), text.c_str())) return false;
    WriteSetting(ValueName(types.size() + 1), kSectionGlobal, text.substr(0, 50));
    return true;
}

bool DeleteFlagType(const std::string& text) {
    // "Wait" is never deleted.
    if (SameName(text.c_str(), "Wait")) return false;
    std::vector<std::string> types = ReadFlagTypes();
    const std::size_t count = types.size();
    std::erase_if(types, [&](const std::string& t) { return SameName(t.c_str(), text.c_str()); });
    // If nothing matched, the settings are left untouched.
    if (types.size() == count) return false;
    WriteAll(types, count);
    return true;
}
