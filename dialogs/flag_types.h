#pragma once
// The user's list of flag types: "FlagType1", "FlagType2", ... (50 characters each, numbered from
// 1 without gaps) in the settings section "Global".
#include <string>
#include <vector>

// The six defaults ("Wait", "Pause", "Idle", "Stop", "Interrupt", "Alert") when "FlagType1" is
// missing.
void EnsureDefaultFlagTypes();
std::vector<std::string> ReadFlagTypes();
// Appends a type the list does not hold (any case); false when it holds it already.
bool AddFlagType(const std::string& text);
// Removes a type (any case) and renumbers the rest; "Wait" is never removed. False when nothing
// was removed.
bool DeleteFlagType(const std::string& text);
