#pragma once
// The settings record and the user's settings store: loading every stored field (with every value
// brought back into the range the program can use) and saving them all.
#include "settings/settings_record.h"

// Reads every stored field, "Global" values first, then "Worksheet" values. A missing or malformed
// value leaves the field as it was; a value out of its range is brought into it (see
// ClampLoadedSettings).
void LoadSettings(SettingsRecord& record);
// Writes every stored field into its section, in one rewrite of the store.
void SaveSettings(const SettingsRecord& record);

// Brings hand-edited or foreign values into the ranges the program relies on: counts and
// intervals are clamped to the Settings dialog's bounds; a code that indexes a table (time unit,
// style, hatch, label type, page) falls back to its default when it names no entry.
void ClampLoadedSettings(SettingsRecord& record);
