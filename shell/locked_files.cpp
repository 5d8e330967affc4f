#include "shell/locked_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/message_service.h"

namespace {

// Non-blocking OFD lock of the whole file; false when another open file description holds a
// conflicting lock.
bool TryLock(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of path, as the save will write into it.
std::string FolderOf(const std::string& path) {
    const std::string canonical = LockedFileList::CanonicalPath(path);
    const std::size_t slash = canonical.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : canonical.substr(0, slash);
}

// True when the folder refuses the new file that every save writes before renaming it.
bool FolderRefusesNewFiles(const std::string& folder) {
    std::string probe = folder + (folder == "/" ? "" : "/") + ".velmora-probe-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

int AskSaveAs(const std::string& text) {
    MessageRequest request;
    request.text = text;
    request.detail = kReadOnlySaveDetail;
    request.caption = "Error";
    request.okLabel = "Save As...";
    request.flags = kMsgOkCancel | kMsgIconError;
    return ShowMessage(request) == kAnswerOk ? 0 : -1;
}

int AskReadOnlySave() { return AskSaveAs(kReadOnlySaveMessage); }

}  // namespace

LockedFileList::~LockedFileList() { ReleaseAll(); }

std::string LockedFileList::CanonicalPath(const std::string& path) {
    if (path.empty()) return path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string out(real);
        std::free(real);
        return out;
    }
    // Not existing yet: resolve the folder and keep the name.
    std::string dir = ".", name = path;
    if (auto slash = path.find_last_of('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    if (char* real = ::realpath(dir.c_str(), nullptr)) {
        std::string out(real);
        std::free(real);
        if (out.back() != '/') out += '/';
        return out + name;
    }
    if (path[0] == '/') return path;
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

LockedFile* LockedFileList::FindLockedFile(const std::string& path) {
    const std::string key = CanonicalPath(path);
    for (auto& item : m_items)
        if (item.key == key) return &item;
    return nullptr;
}

void LockedFileList::ReleaseFileLock(const std::string& path) {
    const std::string key = CanonicalPath(path);
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->key != key) continue;
        if (it->fd >= 0) ::close(it->fd);  // closing the description drops its lock
        m_items.erase(it);
        return;
    }
}

void LockedFileList::ReleaseAll() {
    for (auto& item : m_items)
        if (item.fd >= 0) ::close(item.fd);
    m_items.clear();
}

bool LockedFileList::LockFileOnOpen(const std::string& path) {
    if (!IsRegularFile(path)) return true;  // nothing to hold (a new name, or not a file)
    if (FindLockedFile(path)) return true;
    const std::string key = CanonicalPath(path);

    // A file marked read-only (no write permission for anyone) counts as read-only even for the
    // super-user, whom the permissions do not stop.
    struct stat st {};
    const bool marked = ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    int probe = marked ? -1 : OpenRetrying(path.c_str(), O_RDWR);
    if (marked || (probe < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))) {
        // A file we may not write is read-only, not busy: list it as such without asking;
        // saving to it then offers Save As.
        m_items.push_back({1, path, key, -1});
        return true;
    }
    bool busy = probe < 0 || !TryLock(probe, F_WRLCK);
    if (probe >= 0) ::close(probe);
    if (!busy) {
        int hold = OpenRetrying(path.c_str(), O_RDONLY);
        if (hold >= 0 && TryLock(hold, F_RDLCK)) {
            m_items.push_back({0, path, key, hold});
        } else if (hold >= 0) {
            ::close(hold);
        }
        return true;
    }

    MessageRequest request;
    request.text = kBusyFileMessage;
    request.detail = kBusyFileDetail;
    request.caption = "Warning";
    request.okLabel = "Read Only";
    request.flags = kMsgOkCancel | kMsgIconWarning;
    if (ShowMessage(request) != kAnswerOk) return false;
    m_items.push_back({1, path, key, -1});
    return true;
}

int LockedFileList::CheckSaveAllowed(const std::string& path, bool release) {
    // A folder that takes no new file refuses the save whatever the file's own permissions: the
    // save writes a new file beside the old one and renames it over.
    const std::string folder = FolderOf(path);
    if (FolderRefusesNewFiles(folder)) return AskSaveAs(ReadOnlyFolderMessage(folder));
    if (LockedFile* item = FindLockedFile(path)) {
        if (item->nState == 0) {
            if (release) ReleaseFileLock(path);
            return 1;
        }
        return AskReadOnlySave();
    }
    // The probe neither truncates an existing file nor leaves a new empty one behind.
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd >= 0) {
        const bool free = TryLock(fd, F_WRLCK);
        ::close(fd);
        if (!existed) ::unlink(path.c_str());
        if (free) return 1;
    }
    return AskReadOnlySave();
}

std::string ReadOnlyFolderMessage(const std::string& folder) {
    return "Cannot save. The folder '" + folder + "' is read-only.";
}
