#pragma once
// A small INI-style file of named text values grouped in sections, the per-user stand-in of a
// registry key tree. Names and values are kept byte for byte ("/" is an ordinary character);
// only "\", "=" (in names), CR and LF are escaped. Every change is written at once to a
// temporary file renamed over the old one, under an advisory lock so that two running
// instances merge their writes instead of losing one.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniStore {
public:
    // Files larger than this are not read (and so never rewritten from a cut-down copy).
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    explicit IniStore(std::string path = {}, bool readOnly = false);

    const std::string& Path() const { return m_path; }
    void SetPath(std::string path);

    // The stored value, or none when the section or the value is missing.
    std::optional<std::string> Read(std::string_view section, std::string_view name);
    // 0 on success, an errno code otherwise (read-only store: EROFS; oversized file: EFBIG).
    int Write(std::string_view section, std::string_view name, std::string_view value);
    int Delete(std::string_view section, std::string_view name);
    // Every name of a section, in file order.
    std::vector<std::string> Names(std::string_view section);

    // Whether the file as it stands now is read: a missing file reads as empty; one larger than
    // kMaxFileBytes or that is no plain file is not read, and the store neither reads nor
    // writes it.
    enum class FileState { Read, TooLarge, NotAFile };
    FileState State();

    // While a batch is open, writes only change the cached copy; the outermost EndBatch
    // writes them all at once. Returns the error of that write (0 when fine).
    void BeginBatch();
    int EndBatch();

    // Text of a whole file for these sections (for tests and for the writer).
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    static std::vector<Section> Parse(std::string_view text);
    static std::string Serialize(const std::vector<Section>& sections);

private:
    bool Refresh();  // re-reads the file when it changed on disk; false when it is unusable
    int Modify(std::string_view section, std::string_view name, const std::string* value);
    int Flush();

    std::string m_path;
    bool m_readOnly;
    std::vector<Section> m_sections;
    bool m_loaded = false;
    bool m_tooLarge = false;  // not read: too large or not a plain file
    bool m_notAFile = false;
    long long m_stamp[4] = {-1, -1, -1, -1};  // device, inode, size, mtime in ns
    int m_batchDepth = 0;
    struct Pending {
        std::string section, name;
        std::optional<std::string> value;  // none: delete
    };
    std::vector<Pending> m_pending;
};
