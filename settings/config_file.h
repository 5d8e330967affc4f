#pragma once
// The configuration file ("vlq"): a whole settings record but for a few machine-bound fields, as a
// little-endian byte stream (a version byte, a header text, then the fields in a fixed order; see
// config_file.cpp). Reading never changes the record unless the whole file is sound: every field
// is read into a scratch copy and checked against the range the program can use first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "settings/settings_record.h"

constexpr std::uint8_t kConfigFileVersion = 1;
inline constexpr char kConfigFileHeader[] = "Velmora Config File";
// Far beyond any real configuration file (about 1.1 kB plus its texts); a larger file is refused
// before it is read.
constexpr std::size_t kMaxConfigFileSize = 1 << 20;

enum class ConfigReadStatus {
    Ok,
    ShortRead,      // the file ends before its last field
    NotConfigFile,  // wrong version byte or header, or far too large
    OutOfRange,     // a field holds a value the program cannot use
};

struct ConfigReadResult {
    ConfigReadStatus status = ConfigReadStatus::Ok;
    std::string field;  // OutOfRange: the field's name ("Auto Backup Interval")
};

std::vector<std::uint8_t> WriteConfigFile(const SettingsRecord& record);

// Reads a configuration file into the record. Only on Ok does the record change (and then only its
// fields that the file carries); bytes after the last field are ignored.
ConfigReadResult ReadConfigFile(std::span<const std::uint8_t> bytes, SettingsRecord& record);

// The name of the first field the file carries whose value lies outside the range the reader
// accepts, or an empty text when every one is inside (what is exported must import again).
std::string ConfigRangeProblem(const SettingsRecord& record);
