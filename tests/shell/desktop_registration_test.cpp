/*
 * Checks the desktop integration. The Exec line must quote a program path as the desktop's parser
 * needs. RegisterDesktopEntry writes an application entry, a MIME package and theme icons below
 * the data home it is given. When desktop-file-validate is installed, the written entry must pass
 * it. Each test that writes uses its own folder named by process id and removes it at the end.
 */
#include "shell/desktop_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DesktopRegistrationTest, ExecLinesQuoteWhatTheDesktopWouldSplit) {
    // A plain path stays unquoted, and %f passes the opened file.
    EXPECT_EQ(DesktopExecLine("/usr/bin/velmora"), "/usr/bin/velmora %f");
    // A space would split the path, so the path is quoted.
    EXPECT_EQ(DesktopExecLine("/opt/my apps/velmora"), "\"/opt/my apps/velmora\" %f");
    // A "$" is escaped for the quoting, and that backslash once more for the key's value.
    EXPECT_EQ(DesktopExecLine("/opt/a$b/velmora"), "\"/opt/a\\\\$b/velmora\" %f");
    // A percent sign is doubled even without quotes, since % starts a field code.
    EXPECT_EQ(DesktopExecLine("/opt/100%/velmora"), "/opt/100%%/velmora %f");
}

TEST(DesktopRegistrationTest, WritesTheEntryAndTheFileType) {
    const fs::path home = fs::temp_directory_path() / ("velmora-desktop-" + std::to_string(::getpid()));
    fs::remove_all(home);
    // The second argument is the data home: the entry goes to applications/ and the file type to
    // mime/packages/ below it.
    ASSERT_EQ(RegisterDesktopEntry("/usr/bin/velmora", home.string()), 0);
    std::ifstream entry(home / "applications" / "velmora.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=/usr/bin/velmora %f\n"), std::string::npos);
    EXPECT_NE(text.str().find("MimeType=application/x-velmora-diagram;"), std::string::npos);
    EXPECT_TRUE(fs::exists(home / "mime" / "packages" / "velmora.xml"));
    fs::remove_all(home);
}

TEST(DesktopRegistrationTest, IconsGoToTheirThemeFolders) {
    // Size 0 means the scalable SVG, and any other size an NxN PNG. The last argument picks
    // mimetypes over apps.
    EXPECT_EQ(ThemeIconPath(kProgramIconName, 0, false), "scalable/apps/velmora.svg");
    EXPECT_EQ(ThemeIconPath(kProgramIconName, 48, false), "48x48/apps/velmora.png");
    EXPECT_EQ(ThemeIconPath(kDiagramIconName, 16, true), "16x16/mimetypes/application-x-velmora-diagram.png");

    const fs::path home = fs::temp_directory_path() / ("velmora-icons-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const std::vector<ThemeIcon> icons = {{ThemeIconPath(kProgramIconName, 0, false), "<svg/>"},
                                          {ThemeIconPath(kDiagramIconName, 256, true), "png bytes"}};
    // Each icon's content is written under icons/hicolor at its relative path; "png bytes" is 9
    // bytes.
    ASSERT_EQ(RegisterDesktopEntry("/usr/bin/velmora", home.string(), icons), 0);
    const fs::path theme = home / "icons" / "hicolor";
    std::ifstream svg(theme / "scalable" / "apps" / "velmora.svg");
    std::string text;
    std::getline(svg, text);
    EXPECT_EQ(text, "<svg/>");
    EXPECT_EQ(fs::file_size(theme / "256x256" / "mimetypes" / "application-x-velmora-diagram.png"), 9u);
    // The entry names the program's icon, the file type its own.
    std::stringstream entry, type;
    entry << std::ifstream(home / "applications" / "velmora.desktop").rdbuf();
    type << std::ifstream(home / "mime" / "packages" / "velmora.xml").rdbuf();
    EXPECT_NE(entry.str().find("\nIcon=velmora\n"), std::string::npos);
    EXPECT_NE(type.str().find("<icon name=\"application-x-velmora-diagram\"/>"), std::string::npos);
    fs::remove_all(home);
}

// The desktop's own checker finds nothing to say about the entry (when it is installed).
TEST(DesktopRegistrationTest, TheEntryPassesTheDesktopsChecker) {
    // Skipped when the checker is not on the PATH.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) GTEST_SKIP() << "no desktop-file-validate";
    const fs::path home = fs::temp_directory_path() / ("velmora-validate-" + std::to_string(::getpid()));
    fs::remove_all(home);
    // A path with a space exercises the quoting in the Exec line.
    ASSERT_EQ(RegisterDesktopEntry("/opt/my apps/velmora", home.string()), 0);
    const fs::path out = home / "validate.txt";
    const std::string command =
        "desktop-file-validate '" + (home / "applications" / "velmora.desktop").string() + "' >'" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The checker must print nothing, so warnings fail the test as well as errors.
    EXPECT_EQ(fs::file_size(out), 0u);
    fs::remove_all(home);
}
