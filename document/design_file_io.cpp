// Whole-file reading and the temporary-file-and-rename save.
#include "document/design_file_io.h"

#include "document/model/large_pages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {
void SetError(std::string* error, int code) {
    if (error) *error = std::strerror(code);
}
}  // namespace

namespace {
// The open file descriptor of a regular file of at most maxSize bytes; -1 with the reason in *error.
int OpenRegularFile(const std::string& path, std::string* error, long long maxSize) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, errno);
        return -1;
    }
    // Only regular files: a device or a pipe named like a design could be read forever.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxSize) {
        const int code = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? EINVAL : EFBIG;
        ::close(fd);
        SetError(error, code);
        return -1;
    }
    return fd;
}
}  // namespace

std::FILE* OpenFileForReading(const std::string& path, std::string* error, long long maxSize) {
    const int fd = OpenRegularFile(path, error, maxSize);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        SetError(error, errno);
        ::close(fd);
    }
    return file;
}

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string* error, long long maxSize) {
    out.clear();
    const int fd = OpenRegularFile(path, error, maxSize);
    if (fd < 0) return false;
    // Closed however the read ends: the bytes may not fit in memory.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    ::fstat(fd, &info);
    try {
        out.reserve(static_cast<std::size_t>(info.st_size));
        // Fresh memory costs more to fault in a small page at a time than the read costs to fill it.
        AdviseLargePages(out.data(), out.capacity());
        std::uint8_t chunk[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0) {
                if (errno == EINTR) continue;
                SetError(error, errno);
                out.clear();
                return false;
            }
            if (n == 0) break;
            out.insert(out.end(), chunk, chunk + n);
            if (out.size() > static_cast<std::size_t>(maxSize)) {
                out.clear();
                SetError(error, EFBIG);
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        std::vector<std::uint8_t>().swap(out);
        throw;
    }
    return true;
}

bool SaveBytesAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
    return SaveAtomically(
        path, [&](BinaryWriter& out) { out.WriteBytes(bytes.data(), bytes.size()); }, error);
}

namespace {

constexpr const char* kTempInfix = ".saving-";
constexpr std::size_t kTempRandomLength = 6;  // mkostemp's XXXXXX

bool IsTempRandom(const std::string& text) {
    if (text.size() != kTempRandomLength) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

namespace {

// The folder part of path (with its "/") and the file's name in it.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The longest file name the folder takes.
std::size_t LongestName(const std::string& folder) {
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

std::uint32_t NameHash(const std::string& name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

std::string NameThatFits(const std::string& path, const std::string& suffix) {
    const auto [folder, name] = SplitPath(path);
    const std::size_t longest = LongestName(folder);
    if (name.size() + suffix.size() <= longest) return folder + name + suffix;
    char mark[10];
    std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(NameHash(name)));
    const std::size_t room = longest > suffix.size() + 9 ? longest - suffix.size() - 9 : 0;
    std::size_t cut = std::min(room, name.size());
    // Never inside a character of several bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return folder + name.substr(0, cut) + mark + suffix;
}

std::string SaveTempPattern(const std::string& path) {
    return NameThatFits(path, kTempInfix + std::string(kTempRandomLength, 'X'));
}

void RemoveLeftoverSaves(const std::string& path) {
    const auto [folderPart, pattern] = SplitPath(SaveTempPattern(path));
    const std::string folder = folderPart.empty() ? "." : folderPart;
    const std::string prefix = pattern.substr(0, pattern.size() - kTempRandomLength);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTempRandomLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTempRandom(name.substr(prefix.size())))
            continue;
        const std::string leftover = folderPart + name;
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

namespace {

// The temporary file of a save, written as the bytes come. Every few megabytes the system is
// asked to start putting what came before on disk, so that the disk works while the rest is
// being made and the flush before the rename waits for the last piece only.
class SaveFileSink final : public ByteSink {
public:
    SaveFileSink(int fd, const FileWrite& write) : m_fd(fd), m_write(write) {}

    bool Put(const std::uint8_t* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t n = m_write ? m_write(m_fd, data, size) : ::write(m_fd, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                m_error = errno;
                return false;
            }
            // Nothing taken and no reason given: asking again would loop for ever.
            if (n == 0) {
                m_error = EIO;
                return false;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
            m_written += n;
        }
        if (m_written - m_started >= kWriteBackStep) {
            // Only a hint: a system that does not take it flushes everything at the end.
            ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
            m_started = m_written;
        }
        return true;
    }
    int Error() const { return m_error ? m_error : EIO; }

private:
    static constexpr off_t kWriteBackStep = off_t{8} << 20;
    int m_fd;
    const FileWrite& m_write;
    off_t m_written = 0;  // bytes written so far
    off_t m_started = 0;  // bytes whose write-back has been started
    int m_error = 0;
};

}  // namespace

bool SaveAtomically(const std::string& path, const std::function<void(BinaryWriter&)>& write,
                    std::string* error, const FileWrite& fileWrite) {
    // A save that was killed mid-write left its temporary file; this save takes its place.
    RemoveLeftoverSaves(path);
    std::string temp = SaveTempPattern(path);
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, errno);
        return false;
    }
    struct stat old {};
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(name.data());
        SetError(error, code);
        return false;
    };
    SaveFileSink sink(fd, fileWrite);
    bool written = false;
    try {
        BinaryWriter out(sink);
        write(out);
        written = out.Flush();
    } catch (...) {
        ::close(fd);
        ::unlink(name.data());
        throw;
    }
    if (!written) return fail(sink.Error());
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(name.data());
        SetError(error, code);
        return false;
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(name.data());
        SetError(error, code);
        return false;
    }
    return true;
}
