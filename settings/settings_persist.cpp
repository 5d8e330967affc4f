/*
 * Loads and saves the settings record by walking the field table from SettingsFields. Each entry's
 * member pointer is visited, and the member's type picks the matching read or write call; integer
 * fields are split further by the entry's type and value name. Entries without a value name are
 * never stored. After loading, ClampLoadedSettings puts the checked fields back into range.
 */
#include "settings/settings_persist.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "settings/settings_store.h"

namespace {

const char* SectionName(SettingSection s) { return s == SettingSection::Global ? kSectionGlobal : kSectionWorksheet; }

// "Clipboard Size X" and "Clipboard Size Y" are written signed and read back unsigned.
bool ReadsUnsigned(const char* name) {
    // The two names are compared exactly, so renaming either value name in the table sends it back
    // to signed reads.
    return std::strcmp(name, "Clipboard Size X") == 0 || std::strcmp(name, "Clipboard Size Y") == 0;
}

void LoadField(SettingsRecord& r, const SettingField& f) {
    const char* section = SectionName(f.section);
    std::visit(
        [&](auto member) {
            // The if-constexpr chain compiles only the branch for the member's type, and a member
            // of any other type is skipped.
            auto& value = r.*member;
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                // An int32 field marked Bool is read through the bool reader into the same int.
                if (f.type == SettingType::Bool) ReadSettingBool(f.valueName, section, value);
                else if (ReadsUnsigned(f.valueName)) ReadSettingUInt(f.valueName, section, value);
                else ReadSettingInt(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, Colour>) {
                ReadSettingColor(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, LogFont>) {
                ReadSettingFont(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                ReadSettingString(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, double>) {
                ReadSettingDouble(f.valueName, section, value);
            }
        },
        f.member);
}

void SaveField(const SettingsRecord& r, const SettingField& f) {
    const char* section = SectionName(f.section);
    std::visit(
        [&](auto member) {
            const auto& value = r.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                // A Bool field is written as true for any non-zero value, so 2 is saved as true.
                if (f.type == SettingType::Bool) WriteSettingBool(f.valueName, section, value != 0);
                else WriteSettingInt(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, Colour>) {
                WriteSettingColor(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, LogFont>) {
                WriteSettingFont(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, std::string>) {
                WriteSettingString(f.valueName, section, value);
            } else if constexpr (std::is_same_v<T, double>) {
                WriteSettingDouble(f.valueName, section, value);
            }
        },
        f.member);
}

void Clamp(std::int32_t& v, std::int32_t lo, std::int32_t hi) { v = std::clamp(v, lo, hi); }
// Clamp moves an outlier to the nearest bound, so an interval of 90 becomes 60. OrDefault instead
// replaces it with the default, so a grid type of 7 becomes the default grid type.
void OrDefault(std::int32_t& v, std::int32_t lo, std::int32_t hi, std::int32_t def) {
    if (v < lo || v > hi) v = def;
}

}  // namespace

void ClampLoadedSettings(SettingsRecord& r) {
    // d holds every default and serves as the fallback for out-of-range codes and sizes.
    const SettingsRecord d;
    // The signal zone width has only a lower bound: anything under 4000 becomes 4000.
    r.SigzoneWidth = std::max(r.SigzoneWidth, 4000);
    // Counts and intervals: the bounds of the Settings dialog's fields.
    Clamp(r.AutoBackupInterval, 1, 60);
    Clamp(r.AutoBackupRevision, 1, 6);
    Clamp(r.NumberOfDecimals, 0, 6);
    Clamp(r.SubscriptNumberOfFirstChar, 0, 50);
    Clamp(r.SubscriptPercent, 1, 100);
    Clamp(r.SubscriptOffset, -10, 10);
    // Codes that index tables.
    OrDefault(r.PropertiesTab, 0, 5, d.PropertiesTab);
    OrDefault(r.CheckUpdatesWhen, 0, 3, d.CheckUpdatesWhen);
    OrDefault(r.DocumentUnit, 0, 4, d.DocumentUnit);
    OrDefault(r.BreakStyle, 0, 2, d.BreakStyle);
    OrDefault(r.GridType, 0, 5, d.GridType);
    OrDefault(r.UndefStateHatch, 0, 3, d.UndefStateHatch);
    OrDefault(r.UncertaintyHatch, 0, 3, d.UncertaintyHatch);
    OrDefault(r.ClipboardSizeUnit, 0, 2, d.ClipboardSizeUnit);
    for (std::int32_t SettingsRecord::*label :
         {&SettingsRecord::DefaultLabelSignal, &SettingsRecord::DefaultLabelBus, &SettingsRecord::DefaultLabelClock,
          &SettingsRecord::DefaultLabelCustomRuler, &SettingsRecord::DefaultLabelDelay,
          &SettingsRecord::DefaultLabelConstraint, &SettingsRecord::DefaultLabelSampleEvent,
          &SettingsRecord::DefaultLabelFlagEvent, &SettingsRecord::DefaultLabelMeasure})
        OrDefault(r.*label, -1, 11, d.*label);  // -1: the waveform's own label type
    // Sizes that must be positive to draw anything.
    if (r.Height <= 0) r.Height = d.Height;
    if (r.GridWidth <= 0) r.GridWidth = d.GridWidth;
}

void LoadSettings(SettingsRecord& record) {
    // Every Global field is read before any Worksheet field, and table order holds within each
    // pass. Entries whose section is neither are not read.
    for (SettingSection pass : {SettingSection::Global, SettingSection::Worksheet})
        for (const SettingField& f : SettingsFields())
            if (f.valueName && f.section == pass) LoadField(record, f);
    ClampLoadedSettings(record);
}

void SaveSettings(const SettingsRecord& record) {
    // Every write happens while batch is alive, and the batch ends as the function returns.
    ScopedSettingsBatch batch;
    for (const SettingField& f : SettingsFields())
        if (f.valueName) SaveField(record, f);
}
