/*
 * Keeps the program's preferences in two INI stores: a user file under the XDG config folder and a
 * machine-wide file found along XDG_CONFIG_DIRS. Both are built on first use by TheStores, and
 * every accessor below reaches them through it. User values sit in the "Settings" section, or a
 * backslash-joined subsection of it, and recent-file entries sit in "MRU". Typed writers format
 * each value as text. Typed readers fetch that text, refuse it beyond a per-type byte bound, and
 * decode it with a small scanf-like Scanner, so each Format/Parse pair reads back what it wrote.
 */
#include "settings/settings_store.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/number_format.h"
#include "settings/ini_store.h"

namespace {

constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kMruSection = "MRU";
constexpr std::string_view kMachineSection = "Software\\Velmora";
// Marks a value that WriteSetting stored as hex because it was given a nonzero size;
// ReadSettingRaw uses it to tell hex values from plain text.
constexpr std::string_view kBinaryPrefix = "hex:";

// Falls back from a non-empty HOME to the current user's password entry, and then to "/tmp", so a
// folder is always returned.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// Both stores start from the default paths; SetSettingsFilePaths can point them elsewhere later.
struct Stores {
    IniStore user{DefaultSettingsFilePath()};
    IniStore machine{DefaultMachineSettingsFilePath(), true};
};

// A function-local static, so the default paths are first computed when any setting is touched.
Stores& TheStores() {
    static Stores stores;
    return stores;
}

// Example: "" gives "Settings" and "Worksheet" gives "Settings\Worksheet".
std::string SectionOf(std::string_view section) {
    std::string s(kSettingsSection);
    if (!section.empty()) {
        s += '\\';
        s += section;
    }
    return s;
}

// The same six characters that isspace accepts in the C locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A cursor over a text that matches scanf-like patterns: a blank in the pattern takes any run of
// blanks (also none), other pattern characters must match exactly.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    // Because a blank may match none, the pattern ", size=" also accepts ",size=" or ",   size=".
    // On a mismatch the characters already matched stay consumed, and callers give up on the first
    // false.
    bool Literal(std::string_view pattern) {
        for (char p : pattern) {
            if (IsBlank(p)) {
                SkipBlanks();
                continue;
            }
            if (m_pos >= m_text.size() || m_text[m_pos] != p) return false;
            ++m_pos;
        }
        return true;
    }

    // "%d" or "%u": returns the number's low 32 bits as the C library leaves them.
    bool Number(bool isSigned, std::uint32_t& out) {
        SkipBlanks();
        bool negative = false;
        if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) {
            negative = m_text[m_pos] == '-';
            ++m_pos;
        }
        std::size_t start = m_pos;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            unsigned digit = static_cast<unsigned>(m_text[m_pos] - '0');
            // Checks that magnitude * 10 + digit would pass UINT64_MAX; once flagged, the
            // magnitude stops growing but the remaining digits are still consumed.
            if (magnitude > (UINT64_MAX - digit) / 10) overflow = true;
            else magnitude = magnitude * 10 + digit;
            ++m_pos;
        }
        if (m_pos == start) return false;
        std::uint64_t value;
        if (isSigned) {
            // strtol saturates at the limits of a 64-bit long
            if (!negative) value = (overflow || magnitude > INT64_MAX) ? static_cast<std::uint64_t>(INT64_MAX) : magnitude;
            else if (overflow || magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) value = static_cast<std::uint64_t>(INT64_MIN);
            else value = ~magnitude + 1;
        } else {
            // Unsigned input with a minus sign is negated modulo 2^64, as strtoul does, so "-1"
            // sets every bit.
            if (overflow) value = UINT64_MAX;
            else value = negative ? ~magnitude + 1 : magnitude;
        }
        // Only the low 32 bits are kept; "4294967296" yields 0.
        out = static_cast<std::uint32_t>(value);
        return true;
    }

    bool Int(std::int32_t& out) {
        std::uint32_t v;
        if (!Number(true, v)) return false;
        // The 32 bits are reinterpreted, so "4294967295" reads as -1 and "2147483648" as
        // INT32_MIN.
        out = static_cast<std::int32_t>(v);
        return true;
    }

    // "%[^x]" bounded by `limit` characters: at least one character; a longer run is refused.
    bool Until(char stop, std::size_t limit, std::string& out) {
        // A missing stop character means the run goes to the end of the text. The stop character
        // itself is left for the next Literal.
        std::size_t end = m_text.find(stop, m_pos);
        if (end == std::string_view::npos) end = m_text.size();
        // An empty run fails, as %[ requires one character; a run longer than limit fails too.
        if (end == m_pos || end - m_pos > limit) return false;
        out.assign(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        return true;
    }

private:
    void SkipBlanks() {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) ++m_pos;
    }
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// Keeps the typed readers' argument order; the size is the most characters accepted.
bool ReadBounded(std::string_view name, std::string_view section, std::size_t size, std::string& out) {
    return ReadSetting(name, section, out, size);
}

}  // namespace

// ---- locations ---------------------------------------------------------------------------------

std::string DefaultSettingsFilePath() {
    // XDG_CONFIG_HOME counts only when it is absolute; otherwise the home folder's ".config" is
    // used.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
    return base + "/Velmora/Velmora.ini";
}

// Tries each entry of the colon-separated list, which defaults to "/etc/xdg", and returns the
// first candidate that stat finds. It returns an empty string when none exists.
std::string DefaultMachineSettingsFilePath() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string list = (dirs && *dirs) ? dirs : "/etc/xdg";
    std::size_t pos = 0;
    // Uses <= so the entry after the last colon is visited; "/a::/b" yields "/a", "", "/b", and
    // the empty entry is skipped.
    while (pos <= list.size()) {
        std::size_t end = list.find(':', pos);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(pos, end - pos);
        pos = end + 1;
        if (dir.empty() || dir[0] != '/') continue;
        std::string path = dir + "/Velmora/Velmora.ini";
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return path;
    }
    return {};
}

void SetSettingsFilePaths(const std::string& userFile, const std::string& machineFile) {
    TheStores().user.SetPath(userFile);
    TheStores().machine.SetPath(machineFile);
}

IniStore& UserSettingsStore() { return TheStores().user; }

std::string UnreadSettingsFileNotice() {
    IniStore& store = TheStores().user;
    const std::string after = "\nVelmora starts with its built-in settings and leaves the file as it is; settings "
                              "changed now are not kept.";
    switch (store.State()) {
        case IniStore::FileState::Read: return {};
        case IniStore::FileState::TooLarge:
            // Shifting the byte limit right by 20 divides it by 1,048,576 to give whole megabytes.
            return "The settings file " + store.Path() + " is larger than " +
                   std::to_string(IniStore::kMaxFileBytes >> 20) + " MB, the most Velmora reads." + after;
        case IniStore::FileState::NotAFile: return "The settings file " + store.Path() + " is not a file." + after;
    }
    // Reached only for a state the switch does not list.
    return {};
}

// Pairs BeginBatch and EndBatch on the user store with one scope, so the batch also ends when an
// exception leaves it.
ScopedSettingsBatch::ScopedSettingsBatch() { TheStores().user.BeginBatch(); }
ScopedSettingsBatch::~ScopedSettingsBatch() { TheStores().user.EndBatch(); }

// ---- raw access --------------------------------------------------------------------------------

std::string SettingsKeyPath(std::string_view section) { return "Software\\Velmora\\Velmora\\" + SectionOf(section); }

// An empty or over-long value counts as missing, and out is then left untouched.
bool ReadSetting(std::string_view name, std::string_view section, std::string& out, std::size_t size) {
    auto value = TheStores().user.Read(SectionOf(section), name);
    if (!value || value->empty() || value->size() > size) return false;
    out = std::move(*value);
    return true;
}

// With size 0 the text is stored as given. Otherwise the first min(size, data.size()) bytes are
// stored as lowercase hex; bytes 0x0A 0xFF with size 2 give "hex:0aff".
int WriteSetting(std::string_view name, std::string_view section, std::string_view data, std::size_t size) {
    if (size == 0) return TheStores().user.Write(SectionOf(section), name, data);
    static const char kHex[] = "0123456789abcdef";
    std::string text(kBinaryPrefix);
    for (std::size_t i = 0; i < size && i < data.size(); ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return TheStores().user.Write(SectionOf(section), name, text);
}

int DeleteSetting(std::string_view name, std::string_view section) {
    return TheStores().user.Delete(SectionOf(section), name);
}

// Machine values are read from one fixed section rather than a SectionOf path.
bool ReadMachineSetting(std::string_view name, std::string& out, std::size_t size) {
    auto value = TheStores().machine.Read(kMachineSection, name);
    if (!value || value->empty() || value->size() > size) return false;
    out = std::move(*value);
    return true;
}

// Here size counts decoded bytes, so the read allows 2 * size + 4 characters. With size 2 the
// limit is 8, which "hex:0aff" fits to give two bytes. Text without the prefix is returned as it
// stands if it fits in size.
bool ReadSettingRaw(std::string_view name, std::string_view section, std::string& out, std::size_t size) {
    std::string stored;
    if (!ReadSetting(name, section, stored, 2 * size + kBinaryPrefix.size())) return false;
    if (stored.compare(0, kBinaryPrefix.size(), kBinaryPrefix) != 0) {
        if (stored.size() > size) return false;
        out = std::move(stored);
        return true;
    }
    std::string_view hex(stored);
    hex.remove_prefix(kBinaryPrefix.size());
    if (hex.size() % 2 != 0 || hex.size() / 2 > size) return false;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto r = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // The end-pointer test refuses a pair such as "0g", where only one character parsed.
        if (r.ec != std::errc() || r.ptr != hex.data() + i + 2) return false;
        bytes += static_cast<char>(v);
    }
    out = std::move(bytes);
    return true;
}

// Recent-file entries live in their own top-level section, not under "Settings".
bool ReadMruSetting(std::string_view name, std::string& out, std::size_t size) {
    auto value = TheStores().user.Read(kMruSection, name);
    if (!value || value->empty() || value->size() > size) return false;
    out = std::move(*value);
    return true;
}

int WriteMruSetting(std::string_view name, std::string_view value) {
    return TheStores().user.Write(kMruSection, name, value);
}

int DeleteMruSetting(std::string_view name) { return TheStores().user.Delete(kMruSection, name); }

// ---- codecs ------------------------------------------------------------------------------------

bool ScanInt(std::string_view text, std::int32_t& out) { return Scanner(text).Int(out); }

// As with %u, blanks and a sign may come first and trailing text is ignored: "12abc" reads 12 and
// "-1" reads 0xFFFFFFFF.
bool ScanUInt(std::string_view text, std::uint32_t& out) { return Scanner(text).Number(false, out); }

std::string FormatSettingColor(Colour c) {
    // Example: Rgb(200, 0, 0) is written "R=200,G=0,B=0".
    return "R=" + FormatInt(RedOf(c)) + ",G=" + FormatInt(GreenOf(c)) + ",B=" + FormatInt(BlueOf(c));
}

bool ParseSettingColor(std::string_view text, Colour& out) {
    Scanner s(text);
    std::int32_t r, g, b;
    if (!(s.Literal("R=") && s.Int(r) && s.Literal(",G=") && s.Int(g) && s.Literal(",B=") && s.Int(b))) return false;
    // Each component keeps only its low byte, so "R=256" gives 0 and "R=-1" gives 255.
    out = Rgb(r & 0xFF, g & 0xFF, b & 0xFF);
    return true;
}

std::string FormatSettingFont(const LogFont& f) {
    // The face ends at its first NUL or after kFaceNameSize - 1 characters, so an unterminated
    // name is not read past the array.
    std::string face(f.faceName, strnlen(f.faceName, kFaceNameSize - 1));
    return "'" + face + "', size=" + FormatInt(f.height) + ", bold=" + FormatInt(f.weight) +
           ", italic=" + FormatInt(f.italic) + ", under=" + FormatInt(f.underline) +
           ", orient=" + FormatInt(f.orientation);
}

// Inverse of FormatSettingFont. The face runs up to the next quote, so a face containing a quote
// cannot be read back. Fields absent from the text are set to fixed values, and charSet becomes 1
// whatever font was written.
bool ParseSettingFont(std::string_view text, LogFont& out) {
    Scanner s(text);
    std::string face;
    std::int32_t size, bold, italic, under, orient;
    // A face that does not fit the 31 characters of the font block is refused, not cut.
    if (!(s.Literal("'") && s.Until('\'', kFaceNameSize - 1, face) && s.Literal("', size=") && s.Int(size) &&
          s.Literal(", bold=") && s.Int(bold) && s.Literal(", italic=") && s.Int(italic) &&
          s.Literal(", under=") && s.Int(under) && s.Literal(", orient=") && s.Int(orient)))
        return false;
    LogFont f;
    std::memcpy(f.faceName, face.data(), face.size());
    f.height = size;
    f.weight = bold;
    // Italic and underline keep only the low 8 bits of the stored integers.
    f.italic = static_cast<std::uint8_t>(italic);
    f.underline = static_cast<std::uint8_t>(under);
    f.orientation = orient;
    f.width = 0;
    f.escapement = 0;
    f.strikeOut = 0;
    f.charSet = 1;
    f.outPrecision = 4;
    f.clipPrecision = 0;
    f.quality = 2;
    f.pitchAndFamily = 4;
    out = f;
    return true;
}

std::string FormatSettingRect(const WindowRect& r) {
    // Example: top 10, left 20, bottom 300, right 400 gives
    // "(top:10,left:20,bottom:300,right:400)", in the order ParseSettingRect reads it.
    return "(top:" + FormatInt(r.top) + ",left:" + FormatInt(r.left) + ",bottom:" + FormatInt(r.bottom) +
           ",right:" + FormatInt(r.right) + ")";
}

bool ParseSettingRect(std::string_view text, WindowRect& out) {
    Scanner s(text);
    WindowRect r;
    // The closing parenthesis is not checked, and out changes only when all four numbers were
    // read.
    if (!(s.Literal("(top:") && s.Int(r.top) && s.Literal(",left:") && s.Int(r.left) && s.Literal(",bottom:") &&
          s.Int(r.bottom) && s.Literal(",right:") && s.Int(r.right)))
        return false;
    out = r;
    return true;
}

// ---- typed readers -----------------------------------------------------------------------------

bool ReadSettingBool(std::string_view name, std::string_view section, std::int32_t& out) {
    std::string v;
    if (!ReadBounded(name, section, kIntValueBytes, v)) return false;
    // Only "yes" in any letter case gives 1; every other non-empty text, "1" and "true" included,
    // gives 0.
    out = (v.size() == 3 && (v[0] | 0x20) == 'y' && (v[1] | 0x20) == 'e' && (v[2] | 0x20) == 's') ? 1 : 0;
    return true;
}

bool ReadSettingBool(std::string_view name, std::string_view section, bool& out) {
    // Out is seeded with its current value, so on failure the caller's bool stays as it was.
    std::int32_t v = out ? 1 : 0;
    if (!ReadSettingBool(name, section, v)) return false;
    out = v != 0;
    return true;
}

bool ReadSettingInt(std::string_view name, std::string_view section, std::int32_t& out) {
    std::string v;
    return ReadBounded(name, section, kIntValueBytes, v) && ScanInt(v, out);
}

bool ReadSettingUInt(std::string_view name, std::string_view section, std::uint32_t& out) {
    std::string v;
    return ReadBounded(name, section, kIntValueBytes, v) && ScanUInt(v, out);
}

bool ReadSettingUInt(std::string_view name, std::string_view section, std::int32_t& out) {
    std::uint32_t u;
    if (!ReadSettingUInt(name, section, u)) return false;
    // The unsigned bits are reinterpreted; "4294967295" gives -1.
    out = static_cast<std::int32_t>(u);
    return true;
}

bool ReadSettingDouble(std::string_view name, std::string_view section, double& out) {
    std::string v;
    if (!ReadBounded(name, section, kDoubleValueBytes, v)) return false;
    std::size_t i = 0;
    while (i < v.size() && IsBlank(v[i])) ++i;
    // Leading blanks and one '+' are skipped by hand because from_chars accepts neither; text
    // after the number is ignored. "  +2.5e3x" reads 2500.
    if (i < v.size() && v[i] == '+') ++i;
    double d = 0.0;
    auto r = std::from_chars(v.data() + i, v.data() + v.size(), d);
    // Text that is no number (or no finite number) reads as 0.0, as the C library's conversion gives.
    out = (r.ec == std::errc() && std::isfinite(d)) ? d : 0.0;
    return true;
}

bool ReadSettingColor(std::string_view name, std::string_view section, Colour& out) {
    std::string v;
    return ReadBounded(name, section, kColorValueBytes, v) && ParseSettingColor(v, out);
}

bool ReadSettingFont(std::string_view name, std::string_view section, LogFont& out) {
    std::string v;
    return ReadBounded(name, section, kFontValueBytes, v) && ParseSettingFont(v, out);
}

bool ReadSettingString(std::string_view name, std::string_view section, std::string& out) {
    return ReadBounded(name, section, kTextValueBytes, out);
}

bool ReadSettingRect(std::string_view name, std::string_view section, WindowRect& out) {
    std::string v;
    // Rectangles are bounded by the font byte limit.
    return ReadBounded(name, section, kFontValueBytes, v) && ParseSettingRect(v, out);
}

// ---- typed writers -----------------------------------------------------------------------------

int WriteSettingBool(std::string_view name, std::string_view section, bool value) {
    // Writes the only text that ReadSettingBool reads back as true.
    return WriteSetting(name, section, value ? "yes" : "no");
}

int WriteSettingInt(std::string_view name, std::string_view section, std::int32_t value) {
    return WriteSetting(name, section, FormatInt(value));
}

int WriteSettingUInt(std::string_view name, std::string_view section, std::uint32_t value) {
    return WriteSetting(name, section, FormatInt(value));
}

int WriteSettingDouble(std::string_view name, std::string_view section, double value) {
    // Stored in fixed form with six decimals, which ReadSettingDouble reads back.
    return WriteSetting(name, section, FormatFixed(value, 6));
}

int WriteSettingString(std::string_view name, std::string_view section, std::string_view value) {
    return WriteSetting(name, section, value);
}

int WriteSettingColor(std::string_view name, std::string_view section, Colour value) {
    return WriteSetting(name, section, FormatSettingColor(value));
}

int WriteSettingFont(std::string_view name, std::string_view section, const LogFont& value) {
    return WriteSetting(name, section, FormatSettingFont(value));
}

bool IsUsablePlacement(const WindowRect& r) {
    // True only when all four edges are non-negative and both width and height are positive.
    return r.top >= 0 && r.left >= 0 && r.bottom >= 0 && r.right >= 0 && r.Width() > 0 && r.Height() > 0;
}

int WriteSettingRect(std::string_view name, std::string_view section, const WindowRect& value) {
    return WriteSetting(name, section, FormatSettingRect(value));
}
