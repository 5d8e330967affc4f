#pragma once
// The display-free half of the application object: the program folder, the folder the file
// dialogs start in, the locked design files and the recent-file list, offered to the documents
// and dialogs through the application services. The window layer derives from it for what needs
// the main window.
#include <string>

#include "document/app_services.h"
#include "shell/locked_files.h"
#include "shell/recent_files.h"

class ShellServices : public AppServices {
public:
    ShellServices();
    ~ShellServices() override;

    // ---- program folder (always ends with "/") ----
    const std::string& GetProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const std::string& folder);
    // The machine value "Running Path", else the data folder beside the installed program,
    // else the given fallback (the current folder).
    static std::string FindProgramFolder(const std::string& executablePath, const std::string& fallback);

    // ---- folders of the file dialogs ----
    // The remembered folder; at first the "Design Path" setting, taken below the user's design
    // base folder unless it is absolute. Always ends with "/".
    std::string GetLastFolder() override;
    // The folder of the path (up to its last "/", unless that is its first character).
    void RememberFolder(const std::string& path) override;
    // Where relative design paths start: ~/Velmora/ (the program folder is read-only).
    static std::string DesignBaseFolder();
    // The folder a file dialog opens in: GetLastFolder. The design folder that the "Design Path"
    // setting names is made when it is missing (the program folder held it, ready made); any
    // other missing folder gives way to its nearest existing parent, so that the dialog does
    // not fall back to the home folder.
    std::string GetChooserFolder();

    // ---- locks and recent files ----
    LockedFileList& LockedFiles() { return m_locks; }
    RecentFileList& RecentFiles() { return m_recent; }
    void ResetRecentFiles(int size) { m_recent = RecentFileList(size); }
    int CheckSaveAllowed(const std::string& path, bool release) override;
    void ReleaseFileLock(const std::string& path) override;
    int LockFileOnOpen(const std::string& path) override;
    void AddToRecentFileList(const std::string& path) override;

    // ---- shared state ----
    bool m_bOtherInstance = false;  // this start only handed its file to a running one

private:
    std::string m_programFolder;
    LockedFileList m_locks;
    RecentFileList m_recent;
};

// "/" appended unless the text ends with one; an empty text becomes "/".
void AppendBackslash(std::string& path);
