#pragma once
// The per-user registration of the program with the desktop: a desktop entry that opens design
// files, and the "vld" file type (application/x-velmora-diagram, recognised by its name and by
// the first bytes of a design file).
#include <string>
#include <vector>

constexpr const char* kDiagramMimeType = "application/x-velmora-diagram";
// Names of the program's icon and of the file type's icon in the icon theme.
constexpr const char* kProgramIconName = "velmora";
constexpr const char* kDiagramIconName = "application-x-velmora-diagram";
// The pixel sizes each icon is installed at, beside its scalable picture.
inline const std::vector<int>& ThemeIconSizes() {
    static const std::vector<int> sizes = {16, 32, 48, 128, 256};
    return sizes;
}

// One icon file of the hicolor theme: its place below "icons/hicolor" and its bytes.
struct ThemeIcon {
    std::string path;
    std::string bytes;
};
// "48x48/apps/velmora.png", or "scalable/apps/velmora.svg" for size 0; the file type's icon
// goes to "mimetypes".
std::string ThemeIconPath(const std::string& name, int size, bool fileType);

// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataHome();
// The Exec value of the desktop entry for the program at that path (quoted where needed).
std::string DesktopExecLine(const std::string& programPath);
std::string DesktopEntryText(const std::string& programPath);
std::string MimeTypeText();
// Writes both files and the icons below dataHome and refreshes the desktop's caches when their
// tools are installed. Returns 0, or the errno of the first write that failed.
int RegisterDesktopEntry(const std::string& programPath, const std::string& dataHome,
                         const std::vector<ThemeIcon>& icons = {});
