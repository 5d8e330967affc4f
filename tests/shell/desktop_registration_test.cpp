#include "shell/desktop_registration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(DesktopRegistrationTest, ExecLinesQuoteWhatTheDesktopWouldSplit) {
    EXPECT_EQ(DesktopExecLine("/usr/bin/velmora"), "/usr/bin/velmora %f");
    EXPECT_EQ(DesktopExecLine("/opt/my apps/velmora"), "\"/opt/my apps/velmora\" %f");
    // A "$" is escaped for the quoting, and that backslash once more for the key's value.
    EXPECT_EQ(DesktopExecLine("/opt/a$b/velmora"), "\"/opt/a\\\\$b/velmora\" %f");
    EXPECT_EQ(DesktopExecLine("/opt/100%/velmora"), "/opt/100%%/velmora %f");
}

TEST(DesktopRegistrationTest, WritesTheEntryAndTheFileType) {
    const fs::path home = fs::temp_directory_path() / ("velmora-desktop-" + std::to_string(::getpid()));
    fs::remove_all(home);
    ASSERT_EQ(RegisterDesktopEntry("/usr/bin/velmora", home.string()), 0);
    std::ifstream entry(home / "applications" / "velmora.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=/usr/bin/velmora %f\n"), std::string::npos);
    EXPECT_NE(text.str().find("MimeType=application/x-velmora-diagram;"), std::string::npos);
    EXPECT_TRUE(fs::exists(home / "mime" / "packages" / "velmora.xml"));
    fs::remove_all(home);
}
