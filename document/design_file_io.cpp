// Whole-file reading and the temporary-file-and-rename save.
#include "document/design_file_io.h"

#include "document/model/large_pages.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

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

void RemoveLeftoverSaves(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kTempRandomLength || name.compare(0, prefix.size(), prefix) != 0 ||
            !IsTempRandom(name.substr(prefix.size())))
            continue;
        const std::string leftover = folder + "/" + name;
        struct stat info {};
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlink(leftover.c_str());
    }
    ::closedir(dir);
}

std::string SaveTempPattern(const std::string& path) {
    return path + kTempInfix + std::string(kTempRandomLength, 'X');
}

bool SaveAtomically(const std::string& path, const std::function<void(BinaryWriter&)>& write,
                    std::string* error) {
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
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        int code = errno;
        ::close(fd);
        ::unlink(name.data());
        SetError(error, code);
        return false;
    }
    auto fail = [&](int code) {
        std::fclose(file);
        ::unlink(name.data());
        SetError(error, code);
        return false;
    };
    static thread_local std::vector<char> buffer(1 << 20);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    BinaryWriter out(file);
    try {
        write(out);
    } catch (...) {
        std::fclose(file);
        ::unlink(name.data());
        throw;
    }
    if (out.Failed()) return fail(errno ? errno : EIO);
    if (std::fflush(file) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (std::fclose(file) != 0) {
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
