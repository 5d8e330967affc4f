/*
 * Holds the folder and file state that documents reach through the application services: the
 * program folder, the remembered dialog folder, the file locks and the recent-file list. Lock
 * calls go straight to the LockedFileList, and recent-file additions go to the RecentFileList.
 * Relative "Design Path" values resolve below DesignBaseFolder.
 */
#include "shell/shell_services.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "settings/settings_store.h"

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void AppendBackslash(std::string& path) {
    if (path.empty() || path.back() != '/') path += '/';
}

ShellServices::ShellServices() = default;
ShellServices::~ShellServices() = default;

void ShellServices::SetProgramFolder(const std::string& folder) {
    m_programFolder = folder;
    AppendBackslash(m_programFolder);
}

std::string ShellServices::FindProgramFolder(const std::string& executablePath, const std::string& fallback) {
    std::string running;
    // The machine setting wins only when it names an existing folder. No trailing "/" is added
    // here; SetProgramFolder adds it.
    if (ReadMachineSetting("Running Path", running, 259) && IsFolder(running)) return running;
    // <prefix>/bin/velmora -> <prefix>/share/velmora
    const std::size_t slash = executablePath.find_last_of('/');
    if (slash != std::string::npos) {
        const std::string bin = executablePath.substr(0, slash);
        const std::size_t up = bin.find_last_of('/');
        if (up != std::string::npos) {
            // "/usr/bin/velmora" gives "/usr/share/velmora". An executable directly under "/" has
            // no parent above its bin folder and falls through to the fallback.
            const std::string data = bin.substr(0, up) + "/share/velmora";
            if (IsFolder(data)) return data;
        }
    }
    return fallback;
}

std::string ShellServices::DesignBaseFolder() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives "/tmp/Velmora/".
    std::string base = home && *home ? home : "/tmp";
    AppendBackslash(base);
    return base + "Velmora/";
}

std::string ShellServices::GetLastFolder() {
    if (m_lastFolder.empty() && !Settings().DesignPath.empty()) m_lastFolder = Settings().DesignPath;
    std::string folder = m_lastFolder;
    // A "Design Path" of "Designs" becomes $HOME/Velmora/Designs/; an empty remembered folder
    // yields the base folder itself.
    if (!folder.empty() && folder[0] != '/') folder = DesignBaseFolder() + folder;
    if (folder.empty()) folder = DesignBaseFolder();
    AppendBackslash(folder);
    return folder;
}

std::string ShellServices::GetChooserFolder() {
    std::string folder = GetLastFolder();
    std::error_code ignored;
    if (std::filesystem::is_directory(folder, ignored)) return folder;
    // Only a folder starting with the design base is created; the rfind at position 0 is a
    // starts-with test.
    if (folder.rfind(DesignBaseFolder(), 0) == 0 && std::filesystem::create_directories(folder, ignored)) return folder;
    std::filesystem::path p(folder);
    while (p.has_relative_path() && !std::filesystem::is_directory(p, ignored)) p = p.parent_path();
    std::string existing = p.string();
    AppendBackslash(existing);
    return existing;
}

void ShellServices::RememberFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A path without "/", or one naming a file directly in the root, leaves the remembered folder
    // unchanged.
    if (slash == std::string::npos || slash == 0) return;
    m_lastFolder = path.substr(0, slash + 1);
}

int ShellServices::CheckSaveAllowed(const std::string& path, bool release) {
    return m_locks.CheckSaveAllowed(path, release);
}

void ShellServices::ReleaseFileLock(const std::string& path) { m_locks.ReleaseFileLock(path); }

int ShellServices::LockFileOnOpen(const std::string& path) { return m_locks.LockFileOnOpen(path) ? 1 : 0; }

void ShellServices::AddToRecentFileList(const std::string& path) { m_recent.Add(path); }
