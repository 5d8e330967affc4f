#pragma once
// The user's settings store: named text values under the settings key "Software\Velmora\Velmora\Settings"
// and its sections "Global", "Worksheet" and "Toolbar" (an empty section name is the settings key
// itself), plus the recent-file key "MRU" beside it, and the read-only machine key
// "Software\Velmora" that holds "Running Path".
//
// The per-user file is $XDG_CONFIG_HOME/Velmora/Velmora.ini (~/.config when unset); the machine
// file is Velmora/Velmora.ini in the first folder of $XDG_CONFIG_DIRS (/etc/xdg when unset) that
// has one. Sections of the file are the key paths below "Software\Velmora\Velmora" ("Settings",
// "Settings\Global", "MRU"); the machine values sit in section "Software\Velmora".
//
// Values keep the text encodings of the typed writers below, so a value written by one reader's
// type reads back the same. Readers return true only when they changed their output: a missing,
// empty, over-long or malformed value leaves the caller's default in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font_colour.h"

class IniStore;

// ---- where the store lives -------------------------------------------------------------------
std::string DefaultSettingsFilePath();   // $XDG_CONFIG_HOME/Velmora/Velmora.ini
std::string DefaultMachineSettingsFilePath();
// Points the store at other files (tests; an empty machine path means no machine values).
void SetSettingsFilePaths(const std::string& userFile, const std::string& machineFile);
IniStore& UserSettingsStore();
// What the user is told at start-up when the settings file is there but not read (larger than
// the store reads, or no plain file): the program then runs on its built-in settings and keeps
// no change in it. Empty when the file is read or missing.
std::string UnreadSettingsFileNotice();

// Groups many writes into one rewrite of the file (SaveSettings writes every field).
class ScopedSettingsBatch {
public:
    ScopedSettingsBatch();
    ~ScopedSettingsBatch();
    ScopedSettingsBatch(const ScopedSettingsBatch&) = delete;
    ScopedSettingsBatch& operator=(const ScopedSettingsBatch&) = delete;
};

// ---- raw access --------------------------------------------------------------------------------
// Read buffer sizes of the typed readers; a stored value longer than its buffer reads as missing.
constexpr std::size_t kIntValueBytes = 20;
constexpr std::size_t kDoubleValueBytes = 40;
constexpr std::size_t kColorValueBytes = 100;
constexpr std::size_t kFontValueBytes = 200;
constexpr std::size_t kTextValueBytes = 2000;

inline constexpr const char* kSectionGlobal = "Global";
inline constexpr const char* kSectionWorksheet = "Worksheet";
inline constexpr const char* kSectionToolbar = "Toolbar";

// "Software\Velmora\Velmora\Settings" or "Software\Velmora\Velmora\Settings\<section>".
std::string SettingsKeyPath(std::string_view section);

// True when the value exists, is not empty and holds at most `size` bytes; `out` gets its bytes.
bool ReadSetting(std::string_view name, std::string_view section, std::string& out,
                 std::size_t size = kTextValueBytes);
// size 0 stores `data` as text; a non-zero size stores that many bytes of `data` as binary.
// Returns 0 on success or an errno code; nothing is ever shown to the user.
int WriteSetting(std::string_view name, std::string_view section, std::string_view data, std::size_t size = 0);
int DeleteSetting(std::string_view name, std::string_view section);
bool ReadMachineSetting(std::string_view name, std::string& out, std::size_t size = kTextValueBytes);
bool ReadSettingRaw(std::string_view name, std::string_view section, std::string& out, std::size_t size);

// Values of the recent-file key "MRU" (beside the settings key).
bool ReadMruSetting(std::string_view name, std::string& out, std::size_t size = kTextValueBytes);
int WriteMruSetting(std::string_view name, std::string_view value);
int DeleteMruSetting(std::string_view name);

// ---- typed readers: true only when `out` changed ----------------------------------------------
bool ReadSettingBool(std::string_view name, std::string_view section, std::int32_t& out);
bool ReadSettingBool(std::string_view name, std::string_view section, bool& out);
bool ReadSettingInt(std::string_view name, std::string_view section, std::int32_t& out);
bool ReadSettingUInt(std::string_view name, std::string_view section, std::uint32_t& out);
bool ReadSettingUInt(std::string_view name, std::string_view section, std::int32_t& out);
bool ReadSettingDouble(std::string_view name, std::string_view section, double& out);
bool ReadSettingColor(std::string_view name, std::string_view section, Colour& out);
bool ReadSettingFont(std::string_view name, std::string_view section, LogFont& out);
// The text replaces `out` only when the value exists (a missing value keeps the default).
bool ReadSettingString(std::string_view name, std::string_view section, std::string& out);

// ---- typed writers: 0 on success ----------------------------------------------------------------
int WriteSettingBool(std::string_view name, std::string_view section, bool value);
int WriteSettingInt(std::string_view name, std::string_view section, std::int32_t value);
int WriteSettingUInt(std::string_view name, std::string_view section, std::uint32_t value);
int WriteSettingDouble(std::string_view name, std::string_view section, double value);
int WriteSettingString(std::string_view name, std::string_view section, std::string_view value);
int WriteSettingColor(std::string_view name, std::string_view section, Colour value);
int WriteSettingFont(std::string_view name, std::string_view section, const LogFont& value);

// ---- window rectangles "(top:%d,left:%d,bottom:%d,right:%d)" -----------------------------------
struct WindowRect {
    int top = 0, left = 0, bottom = 0, right = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};
bool ReadSettingRect(std::string_view name, std::string_view section, WindowRect& out);
// A stored placement is used only when no coordinate is negative (a window maximised on a screen
// with a frame around it is saved with negative ones) and it has an area.
bool IsUsablePlacement(const WindowRect& r);
int WriteSettingRect(std::string_view name, std::string_view section, const WindowRect& value);

// ---- the text codecs themselves (shared with the window-placement code and tests) --------------
std::string FormatSettingColor(Colour c);
bool ParseSettingColor(std::string_view text, Colour& out);
std::string FormatSettingFont(const LogFont& f);
bool ParseSettingFont(std::string_view text, LogFont& out);
std::string FormatSettingRect(const WindowRect& r);
bool ParseSettingRect(std::string_view text, WindowRect& out);
// "%d" / "%u" as the C library scans them: leading blanks, a sign, digits; the rest ignored;
// the number keeps its low 32 bits.
bool ScanInt(std::string_view text, std::int32_t& out);
bool ScanUInt(std::string_view text, std::uint32_t& out);
