/*
 * Installs the program's per-user desktop registration below a data folder: a desktop entry, a
 * shared-mime-info package and any hicolor icons given. Each file is written to a temporary name
 * and then renamed into place. RegisterDesktopEntry makes the folders and writes the files in a
 * fixed order, stopping at the first failure. Only when every write succeeded does it run the
 * desktop's cache tools, whose results it ignores. The entry's MimeType and the package's type
 * come from the same constant, which ties the program to the file type.
 */
#include "shell/desktop_registration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawnp so each tool runs with this program's environment.
extern char** environ;

namespace {

// Creates each prefix of the path that ends before a '/', and then the whole path, as mkdir -p
// does; a folder that already exists is not an error. For "/a/b" it tries "/a" and then "/a/b".
// The search starts one past the previous slash, so the root "/" itself is skipped.
int MakeFolders(const std::string& path) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

int WriteFileAtomically(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return errno;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const int closed = std::fclose(f);
    // The rename runs only when both the write and the close succeeded, so a partial file never
    // replaces the old one. errno is saved before unlink can change it, and EIO stands in when
    // nothing set it.
    if (!ok || closed != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno ? errno : EIO;
        ::unlink(temp.c_str());
        return err;
    }
    return 0;
}

// Runs a tool with fixed arguments (no shell), ignoring it when it is not installed.
void RunTool(const char* tool, const std::string& argument) {
    pid_t pid;
    char* argv[] = {const_cast<char*>(tool), const_cast<char*>(argument.c_str()), nullptr};
    // posix_spawnp searches PATH for the tool. A failed spawn returns quietly, and the waited
    // child's status is never read.
    if (::posix_spawnp(&pid, tool, nullptr, nullptr, argv, environ) != 0) return;
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::string UserDataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when it is absolute; otherwise "/.local/share" goes below HOME,
    // or below /tmp when HOME is unset or empty.
    if (data && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

// Escapes in two layers. First, a path holding any reserved character is quoted, with ", `, $ and
// backslash escaped inside the quotes. Then the whole text is escaped as a key value: backslashes
// are doubled, and '%' is doubled so it is not read as a field code. For /opt/my app/velmora the
// result is the path in double quotes followed by " %f".
std::string DesktopExecLine(const std::string& programPath) {
    bool needsQuotes = false;
    for (char c : programPath)
        if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) needsQuotes = true;
    std::string exec;
    if (needsQuotes) {
        exec = "\"";
        for (char c : programPath) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') exec += '\\';
            exec += c;
        }
        exec += "\"";
    } else {
        exec = programPath;
    }
    // A key's value escapes backslashes once more.
    std::string value;
    for (char c : exec) {
        if (c == '\\') value += '\\';
        if (c == '%') value += '%';
        value += c;
    }
    // The %f field code lets the desktop pass one file to open.
    return value + " %f";
}

// Icon names the same theme icon as kProgramIconName, and MimeType lists the type that
// MimeTypeText declares.
std::string DesktopEntryText(const std::string& programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velmora\n"
           "Comment=Timing diagram editor\n"
           "Exec=" + DesktopExecLine(programPath) + "\n"
           "Icon=velmora\n"
           "Terminal=false\n"
           "Categories=Development;Electronics;\n"
           "MimeType=" + std::string(kDiagramMimeType) + ";\n";
}

// The type is recognised both by the *.vld glob and by a string match at offset 0 of the file. Its
// icon is kDiagramIconName, the name ThemeIconPath files under mimetypes.
std::string MimeTypeText() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kDiagramMimeType) + "\">\n"
           "    <comment>Velmora Diagram</comment>\n"
           "    <icon name=\"" + std::string(kDiagramIconName) + "\"/>\n"
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"\\x01Velmora V\"/>\n"
           "    </magic>\n"
           "    <glob pattern=\"*.vld\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// A size of 0 or less picks the scalable folder and an .svg name. For example,
// ("application-x-velmora-diagram", 0, true) gives
// "scalable/mimetypes/application-x-velmora-diagram.svg".
std::string ThemeIconPath(const std::string& name, int size, bool fileType) {
    const std::string folder = size > 0 ? std::to_string(size) + "x" + std::to_string(size) : "scalable";
    return folder + (fileType ? "/mimetypes/" : "/apps/") + name + (size > 0 ? ".png" : ".svg");
}

int RegisterDesktopEntry(const std::string& programPath, const std::string& dataHome,
                         const std::vector<ThemeIcon>& icons) {
    const std::string apps = dataHome + "/applications";
    const std::string mime = dataHome + "/mime";
    int rc = MakeFolders(apps);
    if (rc == 0) rc = MakeFolders(mime + "/packages");
    if (rc == 0) rc = WriteFileAtomically(apps + "/velmora.desktop", DesktopEntryText(programPath));
    if (rc == 0) rc = WriteFileAtomically(mime + "/packages/velmora.xml", MimeTypeText());
    const std::string theme = dataHome + "/icons/hicolor/";
    for (const ThemeIcon& icon : icons) {
        if (rc != 0) break;
        const std::string path = theme + icon.path;
        // Each icon's own folder, its path up to the last '/', is made before its file is written.
        rc = MakeFolders(path.substr(0, path.rfind('/')));
        if (rc == 0) rc = WriteFileAtomically(path, icon.bytes);
    }
    // A failed folder or write returns its errno before any tool runs. Once every write has
    // succeeded, the result is 0 whatever the tools do.
    if (rc != 0) return rc;
    // A theme cache made before would hide the new icons until it is made again.
    if (!icons.empty() && ::access((theme + "icon-theme.cache").c_str(), F_OK) == 0)
        RunTool("gtk-update-icon-cache", theme);
    RunTool("update-mime-database", mime);
    RunTool("update-desktop-database", apps);
    return 0;
}
