/*
 * Keeps a cached copy of an INI-style text file as a list of sections, each an ordered list of
 * name/value pairs, and rereads the file only when its device, inode, size or modification time
 * change. Parse and Serialize turn text into that list and back, with Escape and Unescape guarding
 * names and values. Each Write or Delete changes the cache at once and is also queued. Flush runs
 * after each change, or at the outermost EndBatch; it takes the lock file, rereads the file,
 * replays the queue over it and replaces the file through a renamed temporary. Inside a batch,
 * reads use the cache without rereading, so they see the batch's own changes.
 */
#include "settings/ini_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Backslash, CR and LF are always escaped, but "=" only in names, since Parse splits a line at the
// first unescaped "=" and a value may hold more of them. For example, the name "a=b" with the
// value "x=y" is written "a\=b=x=y" and reads back as the same pair.
std::string Escape(std::string_view text, bool isName) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '=':
            if (isName) out += "\\=";
            else out += c;
            break;
        default: out += c;
        }
    }
    // A name must not look like a section header or a comment when read back.
    if (isName && !out.empty() && (out[0] == '[' || out[0] == ';' || out[0] == '#')) out.insert(0, "\\");
    return out;
}

// Undoes Escape; an unknown escape keeps the character after the backslash.
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // "\n" and "\r" turn back into LF and CR, and any other pair such as "\=" or "\\" keeps
        // its second character. A backslash that ends the text has nothing to escape and is kept
        // as it is.
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += c;
        }
    }
    return out;
}

// Only spaces and tabs count as blanks here; Parse strips a trailing CR separately.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Holds an exclusive advisory lock on "<path>.lock" for its lifetime (best effort), and removes
// the lock file as it lets go, so that no file is left beside the store once it is written. A
// writer that waited on a file its holder removed meanwhile locks the one there now instead.
class FileLock {
public:
    // Each turn opens or creates the lock file and waits for the exclusive lock, retrying a wait
    // cut short by a signal. When the file cannot be opened, or flock fails for another reason,
    // the constructor returns unlocked and the caller goes on without the lock. When the file
    // locked is no longer the one at the path, this handle is closed and the loop locks whatever
    // file is named now.
    explicit FileLock(const std::string& path) : m_path(path + ".lock") {
        for (;;) {
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0) return;
            int rc;
            while ((rc = ::flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            if (rc != 0) return;  // no lock to be had here: written without it, the file left alone
            if (StillNamed()) break;
            ::close(m_fd);
        }
        m_locked = true;
    }
    ~FileLock() {
        // An open file that was never locked is only closed, not unlinked.
        if (m_fd < 0) return;
        if (m_locked) ::unlink(m_path.c_str());  // while locked: no other writer holds this name
        ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    // Whether the file locked is still the one the name leads to: not when the holder before
    // removed it while this one waited.
    bool StillNamed() const {
        // When fstat fails, or stat fails for any reason other than the name being gone, the lock
        // counts as valid. Only a missing name, or a different device or inode, sends the
        // constructor round again.
        struct stat held {}, named {};
        if (::fstat(m_fd, &held) != 0) return true;
        if (::stat(m_path.c_str(), &named) != 0) return errno != ENOENT;
        return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    }

    std::string m_path;
    int m_fd = -1;
    bool m_locked = false;
};

// Creates each missing folder above the path, outermost first, with mode 0700, and returns 0 or an
// errno code. For "/a/b/s.ini" it checks "/a/b", and if that is missing it recurses on "/a" before
// making "/a/b". A path with no slash, or only a leading one, needs no folder, and a parent that
// exists but is not a folder gives ENOTDIR. EEXIST from mkdir is accepted because the folder may
// have appeared between stat and mkdir.
int MakeParentFolder(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return 0;
    std::string dir = path.substr(0, slash);
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    int rc = MakeParentFolder(dir);
    if (rc != 0) return rc;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

// Loops until every byte is written, since write may take only part of the buffer. An interrupted
// write is retried, and any other failure returns its errno.
int WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

IniStore::IniStore(std::string path, bool readOnly) : m_path(std::move(path)), m_readOnly(readOnly) {}

// Changing the path drops the cache and any queued changes not yet written. Clearing m_loaded
// makes the next Refresh read the new file whatever the old stamp was.
void IniStore::SetPath(std::string path) {
    m_path = std::move(path);
    m_loaded = false;
    m_sections.clear();
    m_pending.clear();
}

// Lines are split on LF and lose a trailing CR; blank lines, and lines whose first non-blank is
// ";" or "#", are skipped. Values go into whichever section is last in the list, which is why a
// repeated header moves its section to the end. Names are trimmed and unescaped, while values are
// unescaped but keep their blanks, so "a = b" gives the name "a" and the value " b".
std::vector<IniStore::Section> IniStore::Parse(std::string_view text) {
    std::vector<Section> sections;
    sections.push_back({});  // values before the first header belong to the unnamed section
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        if (trimmed[0] == '[') {
            // A line that starts with "[" but does not end with "]" is dropped. The text between
            // the brackets becomes the section name as written, blanks included and without
            // unescaping.
            if (trimmed.back() != ']') continue;
            std::string name(trimmed.substr(1, trimmed.size() - 2));
            Section* found = nullptr;
            for (auto& s : sections)
                if (s.name == name) found = &s;
            if (!found) sections.push_back({name, {}});
            // A repeated header continues the section it names.
            if (found && &sections.back() != found) {
                // The section is moved out before the erase because erase invalidates found, and
                // the loop stops right after the erase.
                Section moved = std::move(*found);
                for (auto it = sections.begin(); it != sections.end(); ++it)
                    if (&*it == found) {
                        sections.erase(it);
                        break;
                    }
                sections.push_back(std::move(moved));
            }
            continue;
        }
        // The name ends at the first "=" that is not escaped.
        std::size_t eq = std::string_view::npos;
        // The scan runs over the untrimmed line and steps over the character after each backslash,
        // so an escaped "=" in the name is passed. A line with no unescaped "=" carries no value
        // and is skipped.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
                continue;
            }
            if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string_view::npos) continue;
        std::string name = Unescape(TrimBlanks(line.substr(0, eq)));
        std::string value = Unescape(line.substr(eq + 1));
        auto& values = sections.back().values;
        bool replaced = false;
        // A repeated name keeps the place of its first occurrence and takes the later value.
        for (auto& [n, v] : values)
            if (n == name) {
                v = value;  // the last of repeated names wins
                replaced = true;
            }
        if (!replaced) values.emplace_back(std::move(name), std::move(value));
    }
    // The unnamed section is removed when nothing came before the first header, so a file with
    // only headed sections starts with its first named section.
    if (sections.front().values.empty()) sections.erase(sections.begin());
    return sections;
}

// Sections without values are left out, so a section emptied by Delete disappears from the file. A
// blank line separates sections, and a section with an empty name is written with no header. Names
// and values go through Escape, but section names are written as they are.
std::string IniStore::Serialize(const std::vector<Section>& sections) {
    std::string out;
    bool first = true;
    for (const auto& s : sections) {
        if (s.values.empty()) continue;
        if (!first) out += '\n';
        first = false;
        if (!s.name.empty()) out += "[" + s.name + "]\n";
        for (const auto& [n, v] : s.values) out += Escape(n, true) + "=" + Escape(v, false) + "\n";
    }
    return out;
}

// With no path the store is an empty cache that always counts as readable. A file that cannot be
// stat-ed reads as empty and sets every stamp slot to -1, so the file always differs if it appears
// later. Otherwise, an unchanged stamp on a loaded cache returns the earlier verdict without
// reading, and a changed one clears the cache and rereads. A file that is not regular, or whose
// size exceeds kMaxFileBytes, is not opened: the cache is left empty and false is returned.
bool IniStore::Refresh() {
    if (m_path.empty()) {
        m_loaded = true;
        return true;
    }
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0) {
        m_sections.clear();
        m_tooLarge = false;
        m_notAFile = false;
        m_loaded = true;
        for (auto& v : m_stamp) v = -1;
        return true;
    }
    long long stamp[4] = {static_cast<long long>(st.st_dev), static_cast<long long>(st.st_ino),
                          static_cast<long long>(st.st_size),
                          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    if (m_loaded && std::equal(stamp, stamp + 4, m_stamp)) return !m_tooLarge;
    std::copy(stamp, stamp + 4, m_stamp);
    m_loaded = true;
    m_sections.clear();
    m_notAFile = !S_ISREG(st.st_mode);
    m_tooLarge = static_cast<std::size_t>(st.st_size) > kMaxFileBytes || m_notAFile;
    if (m_tooLarge) return false;
    std::FILE* f = std::fopen(m_path.c_str(), "rb");
    // A file that exists but cannot be opened reads as empty while its stamp is kept, so it is not
    // tried again until it changes.
    if (!f) return true;
    std::string text;
    char buf[8192];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // The limit is checked again while reading because the file may have grown since stat.
        // Past the limit the text is discarded and the file counts as too large until its stamp
        // changes.
        if (text.size() > kMaxFileBytes) {
            m_tooLarge = true;
            break;
        }
    }
    std::fclose(f);
    if (m_tooLarge) return false;
    m_sections = Parse(text);
    return true;
}

std::optional<std::string> IniStore::Read(std::string_view section, std::string_view name) {
    // Inside a batch the cache is read as it stands, holding the batch's unwritten changes.
    // Outside a batch, an unusable file gives no value for any name.
    if (m_batchDepth == 0 && !Refresh()) return std::nullopt;
    for (const auto& s : m_sections) {
        if (s.name != section) continue;
        for (const auto& [n, v] : s.values)
            if (n == name) return v;
    }
    return std::nullopt;
}

IniStore::FileState IniStore::State() {
    // Inside a batch this reports what the last Refresh found, not the file as it is now.
    if (m_batchDepth == 0) Refresh();
    if (!m_tooLarge) return FileState::Read;
    return m_notAFile ? FileState::NotAFile : FileState::TooLarge;
}

std::vector<std::string> IniStore::Names(std::string_view section) {
    std::vector<std::string> names;
    if (m_batchDepth == 0 && !Refresh()) return names;
    for (const auto& s : m_sections)
        if (s.name == section)
            for (const auto& [n, v] : s.values) names.push_back(n);
    return names;
}

namespace {

// Changes the last section with that name, and creates it at the end only for a write; deleting
// from a missing section, or deleting a missing name, does nothing. A changed value keeps its
// place and a new name goes at the end. A section emptied here stays in the list until Serialize
// drops it.
void Apply(std::vector<IniStore::Section>& sections, const std::string& section, const std::string& name,
           const std::optional<std::string>& value) {
    IniStore::Section* target = nullptr;
    for (auto& s : sections)
        if (s.name == section) target = &s;
    if (!target) {
        if (!value) return;
        sections.push_back({section, {}});
        target = &sections.back();
    }
    auto& values = target->values;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->first != name) continue;
        if (value) it->second = *value;
        else values.erase(it);
        return;
    }
    if (value) values.emplace_back(name, *value);
}

}  // namespace

int IniStore::Write(std::string_view section, std::string_view name, std::string_view value) {
    std::string v(value);
    return Modify(section, name, &v);
}

int IniStore::Delete(std::string_view section, std::string_view name) { return Modify(section, name, nullptr); }

// A null value means delete. The change goes into the cache at once so later reads see it. It is
// also queued, because Flush rereads the file and must replay it over whatever is there then.
// Outside a batch the file is refreshed first so the change lands on the latest content, and it is
// then written at once.
int IniStore::Modify(std::string_view section, std::string_view name, const std::string* value) {
    if (m_readOnly) return EROFS;
    if (m_path.empty()) return ENOENT;
    Pending op{std::string(section), std::string(name),
               value ? std::optional<std::string>(*value) : std::optional<std::string>()};
    if (m_batchDepth == 0) Refresh();
    Apply(m_sections, op.section, op.name, op.value);
    m_pending.push_back(std::move(op));
    if (m_batchDepth > 0) return 0;
    return Flush();
}

void IniStore::BeginBatch() {
    // Only the outermost BeginBatch refreshes; nested ones only count.
    if (m_batchDepth++ == 0) Refresh();
}

int IniStore::EndBatch() {
    // An EndBatch without a matching BeginBatch returns 0 and changes nothing.
    if (m_batchDepth == 0) return 0;
    if (--m_batchDepth > 0) return 0;
    return Flush();
}

int IniStore::Flush() {
    if (m_pending.empty()) return 0;
    int rc = MakeParentFolder(m_path);
    // When the folder cannot be made, the queued changes are dropped; the cache still holds them
    // until the next reread.
    if (rc != 0) {
        m_pending.clear();
        return rc;
    }
    // The lock lives to the end of Flush, so the reread, the replay and the rename all happen
    // under it. It is released, and its file removed, only after the new file is in place.
    FileLock lock(m_path);
    // Merge with what another instance may have written since we last read the file.
    m_loaded = false;
    // An oversized or non-regular file is never rewritten: the queue is dropped and EFBIG
    // returned.
    if (!Refresh()) {
        m_pending.clear();
        return EFBIG;
    }
    for (const auto& op : m_pending) Apply(m_sections, op.section, op.name, op.value);
    m_pending.clear();

    std::string text = Serialize(m_sections);
    // The temporary sits beside the store, so the rename replaces the file within the same folder
    // in one step; mkstemp fills the six X's with a unique suffix.
    std::string temp = m_path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    rc = WriteAll(fd, text);
    if (rc == 0 && ::fchmod(fd, 0600) != 0) rc = errno;
    if (::close(fd) != 0 && rc == 0) rc = errno;
    if (rc == 0 && ::rename(temp.c_str(), m_path.c_str()) != 0) rc = errno;
    // On any failure the temporary is removed and the cache marked stale, so the next read
    // discards changes that did not reach the file.
    if (rc != 0) {
        ::unlink(temp.c_str());
        m_loaded = false;
        return rc;
    }
    m_loaded = false;  // take the new stamp at the next read
    return 0;
}
