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

AppServices* SetAppServices(AppServices* services) {
    AppServices* previous = g_installed;
    g_installed = services;
    return previous;
}

void AppServices::RememberFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    m_lastFolder = path.substr(0, slash + 1);
}

std::string AppServices::MakeProgramPath(const std::string& fileName) {
    // The program's folder is read-only once installed: its working files live per user.
    std::filesystem::path folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folder = std::filesystem::path(data) / "Velmora";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".local" / "share" / "Velmora";
    else
        folder = std::filesystem::temp_directory_path() / "Velmora";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / fileName).string();
}

bool AreHiddenObjectsShown() { return App().AreHiddenObjectsShown(); }
bool GetShowLockedEdge() { return App().GetShowLockedEdge(); }
bool GetAutoPan() { return App().GetAutoPan(); }

int PointsToHimetric(int points, double factor) { return RoundToInt(points * factor * (2540.0 / 72.0)); }

int HimetricToPoints(int himetric) { return RoundToInt(himetric * (72.0 / 2540.0)); }

LogFont GetZoomedFont(const LogFont& font, double zoom) {
    LogFont zoomed = font;
    zoomed.height = PointsToHimetric(font.height, zoom * 1.1);
    return zoomed;
}

Colour LightenColor(Colour colour, int amount) {
    const int r = std::min(RedOf(colour) + amount, 255);
    const int g = std::min(GreenOf(colour) + amount, 255);
    const int b = std::min(BlueOf(colour) + amount, 255);
    if (r == 255 && g == 255 && b == 255) return colour;
    return Rgb(r, g, b);
}
