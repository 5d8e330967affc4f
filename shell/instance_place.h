#pragma once
// Where the single-instance lock and the hand-over socket live. Every start of the same user on
// the same display meets the same pair whatever its HOME or configuration, and a start on another
// display (another login session) never meets it: a file is handed only to a window its user
// can see. The place is $XDG_RUNTIME_DIR where set and private to us, else a private folder below
// the temporary folder named by the user id and the display. A folder that is not ours alone (a
// file, a link, another user's, open to others' writes) is not used: the start runs without
// hand-over and says why.
#include <string>
#include <string_view>
#include <sys/types.h>

struct InstanceEnvironment {
    std::string runtimeFolder;   // $XDG_RUNTIME_DIR, empty when unset
    std::string tempFolder;      // $TMPDIR, empty when unset (then /tmp)
    std::string x11Display;      // $DISPLAY
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    static InstanceEnvironment FromProcess();
};

struct InstancePlace {
    std::string folder;      // empty: no hand-over
    std::string lockName;    // the single-instance lock's file name in the folder
    std::string socketPath;  // the hand-over socket
    std::string refusal;     // why a folder was not used: one line for the log, empty when none
    bool Usable() const { return !folder.empty(); }
};

// The display as a part of a file name: the Wayland display where there is one, else the X
// display; characters other than letters, digits, ".", "_" and "-" become "_"; at most 32
// characters; "none" without a display.
std::string DisplayTag(std::string_view x11Display, std::string_view waylandDisplay);

// "velmora-<uid>-<display tag>": the lock is this with ".lock", the socket with ".sock".
std::string InstanceBaseName(uid_t uid, std::string_view displayTag);

// Whether `path` is a folder of `owner` alone: a real folder (not a link), owned by `owner`, not
// writable by group or others. With `create`, a missing folder is made with mode 0700 first.
// Empty when it is; else why not, as the end of a sentence about the folder.
std::string CheckPrivateFolder(const std::string& path, uid_t owner, bool create);

InstancePlace ChooseInstancePlace(const InstanceEnvironment& env, uid_t uid);
// For this process: its environment and its user.
InstancePlace DefaultInstancePlace();
