/*
 * Picks the services that answer App(), installed or a headless instance made on first use, and
 * gives the base class its folder memory and per-user program paths.
 */
#include "document/app_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/number_format.h"

namespace {

AppServices* g_installed = nullptr;

AppServices& Headless() {
    static AppServices headless;
    return headless;
}

}  // namespace

AppServices& App() { return g_installed ? *g_installed : Headless(); }

// Passing nullptr makes App() answer headless again; handing back the returned pointer restores
// the earlier installation.
AppServices* SetAppServices(AppServices* services) {
    AppServices* previous = g_installed;
    g_installed = services;
    return previous;
}

// A path with no slash leaves the folder unchanged; "/a/b.txt" keeps "/a/", slash included.
void AppServices::RememberFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    m_lastFolder = path.substr(0, slash + 1);
}

std::string AppServices::MakeProgramPath(const std::string& fileName) {
    // The program's folder is read-only once installed: its working files live per user.
    std::filesystem::path folder;
    // An unset or empty variable falls through to the next choice, ending at the temporary folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = std::filesystem::path(data) / "Velmora";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local" / "share" / "Velmora";
    else
        folder = std::filesystem::temp_directory_path() / "Velmora";
    // A failed creation is only recorded in ec, so the path is returned even when its folder does
    // not exist.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / fileName).string();
}

std::int32_t GetDefaultWaveformHeight() { return App().GetDefaultWaveformHeight(); }
bool AreHiddenObjectsShown() { return App().AreHiddenObjectsShown(); }
bool GetShowLockedEdge() { return App().GetShowLockedEdge(); }
bool GetAutoPan() { return App().GetAutoPan(); }

