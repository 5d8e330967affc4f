#pragma once
// The design and log files the program holds open while they are shown, so that another instance
// (or another user of a shared folder) does not overwrite them. The hold is an advisory OFD read
// lock on a descriptor kept open read-only: programs that take the same locks are kept out;
// programs that ignore advisory locks are not (the system has no mandatory locks).
#include <list>
#include <string>

struct LockedFile {
    int nState = 0;         // 0: held (read access, other writers kept out); 1: opened read-only by choice, not held
    std::string pszPath;    // as given when it was opened
    std::string key;        // the canonical path that identifies the file
    int fd = -1;            // the holding descriptor, -1 in state 1
};

class LockedFileList {
public:
    LockedFileList() = default;
    ~LockedFileList();
    LockedFileList(const LockedFileList&) = delete;
    LockedFileList& operator=(const LockedFileList&) = delete;

    // The entry of that file, or nullptr. Paths name the same file when they resolve to the same
    // canonical path; letter case counts, as it does for the file system.
    LockedFile* FindLockedFile(const std::string& path);
    // Gives up the hold of that file, if listed.
    void ReleaseFileLock(const std::string& path);
    // True to go on opening, false when the user abandoned the open (busy file, Cancel).
    bool LockFileOnOpen(const std::string& path);
    // 1: go on saving to the path; 0: the user chose Save As; -1: the user cancelled.
    int CheckSaveAllowed(const std::string& path, bool release);
    void ReleaseAll();
    std::size_t Count() const { return m_items.size(); }

    // The path that identifies a file (resolved links and "..", or the absolute form of a path
    // that does not exist yet).
    static std::string CanonicalPath(const std::string& path);

private:
    std::list<LockedFile> m_items;
};

// The program's message texts of these questions.
inline constexpr const char* kBusyFileMessage = "The file is busy or already in use.";
inline constexpr const char* kBusyFileDetail = "Do you want to open in Read Only mode ?";
inline constexpr const char* kReadOnlySaveMessage = "Cannot save. The file exists and is marked Read Only.";
inline constexpr const char* kReadOnlySaveDetail = "Save the file with another file name or another location.";
// The message of a save into a folder that takes no new file.
std::string ReadOnlyFolderMessage(const std::string& folder);
