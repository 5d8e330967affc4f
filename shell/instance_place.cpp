/*
 * Works out the folder, lock name and socket path of the single-instance hand-over from the
 * environment and the user id. ChooseInstancePlace takes $XDG_RUNTIME_DIR when it is absolute and
 * passes CheckPrivateFolder without creating anything. Otherwise it creates and checks a folder
 * named by InstanceBaseName and DisplayTag below $TMPDIR or /tmp. When that check fails, it
 * returns a refusal text and no folder.
 */
#include "shell/instance_place.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMostTagChars = 32;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool SafeNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

}  // namespace

InstanceEnvironment InstanceEnvironment::FromProcess() {
    return {Env("XDG_RUNTIME_DIR"), Env("TMPDIR"), Env("DISPLAY"), Env("WAYLAND_DISPLAY")};
}

std::string DisplayTag(std::string_view x11Display, std::string_view waylandDisplay) {
    const std::string_view display = waylandDisplay.empty() ? x11Display : waylandDisplay;
    if (display.empty()) return "none";
    std::string tag;
    // Cut to 32 characters first, then each character outside the allowed set becomes "_": ":0"
    // gives "_0", while "wayland-1" stays as it is.
    for (char c : display.substr(0, kMostTagChars)) tag += SafeNameChar(c) ? c : '_';
    return tag;
}

std::string InstanceBaseName(uid_t uid, std::string_view displayTag) {
    return "velmora-" + std::to_string(uid) + "-" + std::string(displayTag);
}

std::string CheckPrivateFolder(const std::string& path, uid_t owner, bool create) {
    // An entry that already exists is not taken as made here: it goes through the same checks
    // below.
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return "cannot be made";
    // Opened without following a link, and judged by what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return "does not exist";
        return S_ISLNK(st.st_mode) ? "is a link" : "is not a folder";
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known || !S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != owner) return "belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "is open to other users";
    return {};
}

InstancePlace ChooseInstancePlace(const InstanceEnvironment& env, uid_t uid) {
    const std::string base = InstanceBaseName(uid, DisplayTag(env.x11Display, env.waylandDisplay));
    InstancePlace place;
    if (!env.runtimeFolder.empty() && env.runtimeFolder[0] == '/' &&
        CheckPrivateFolder(env.runtimeFolder, uid, false).empty()) {
        place.folder = env.runtimeFolder;
    } else {
        // A relative $TMPDIR is ignored in favour of /tmp.
        const std::string temp = !env.tempFolder.empty() && env.tempFolder[0] == '/' ? env.tempFolder : "/tmp";
        const std::string folder = temp + "/" + base;
        if (const std::string why = CheckPrivateFolder(folder, uid, true); !why.empty()) {
            place.refusal = "the folder " + folder + " " + why + ": it is not used, and this start hands no file "
                            "to another and takes none.";
            return place;
        }
        place.folder = folder;
    }
    // lockName is a bare file name; socketPath is complete: the folder, "/", the base name and
    // ".sock".
    place.lockName = base + ".lock";
    place.socketPath = place.folder + "/" + base + ".sock";
    return place;
}

InstancePlace DefaultInstancePlace() { return ChooseInstancePlace(InstanceEnvironment::FromProcess(), ::getuid()); }
