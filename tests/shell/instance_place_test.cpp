// Where the lock and the hand-over socket of a start live: per user and display, and only in a
// folder that is ours alone. A temporary folder stands in for /tmp; "another user" is a uid the
// folder is checked against that is not its owner's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "shell/instance_place.h"
#include "tests/unique_temp.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a unique empty folder as the base for fallback folders, and it is removed with
// all it holds afterwards.
class InstancePlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_temp = UniqueTempPath("place");
        fs::create_directories(m_temp);
    }
    void TearDown() override { fs::remove_all(m_temp); }
    // There is no runtime folder, so the place must be made under m_temp. The four values are
    // runtime folder, base folder, X11 display and Wayland display, the order the explicit
    // initialisers below use.
    InstanceEnvironment Fallback(const std::string& display, const std::string& wayland = "") const {
        return {"", m_temp.string(), display, wayland};
    }
    // lstat reports a link's own mode, not its target's, and the mask drops the file type bits, so
    // a private folder reads as 0700.
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 07777;
    }
    fs::path m_temp;
    const uid_t m_uid = ::getuid();
};

}  // namespace

// Wayland names the tag when it is set. ':', '/' and spaces become '_' while '.' and '-' stay, so
// no '/' is left in a tag. No display gives "none", and long names are cut to 32 characters.
TEST(DisplayTagTest, KeepsOnlySafeCharactersOfTheDisplayInUse) {
    const struct {
        const char* x11;
        const char* wayland;
        std::string tag;
    } cases[] = {
        {":0", "", "_0"},
        {"localhost:10.0", "", "localhost_10.0"},
        {":1", "wayland-0", "wayland-0"},  // the Wayland display names the session where there is one
        {"", "/run/user/1000/wayland-1", "_run_user_1000_wayland-1"},
        {":0/../../etc x", "", "_0_.._.._etc_x"},
        {"", "", "none"},
        {"host-with-a-very-long-name.example.org:12.0", "", "host-with-a-very-long-name.examp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayTag(c.x11, c.wayland), c.tag) << c.x11 << " | " << c.wayland;
    }
}

TEST_F(InstancePlaceTest, WithoutARuntimeFolderEachDisplayGetsAPrivateFolderOfItsOwn) {
    const InstancePlace one = ChooseInstancePlace(Fallback(":0"), m_uid);
    const InstancePlace two = ChooseInstancePlace(Fallback(":1"), m_uid);
    ASSERT_TRUE(one.Usable()) << one.refusal;
    ASSERT_TRUE(two.Usable()) << two.refusal;
    EXPECT_TRUE(one.refusal.empty());
    // The folder is named velmora-<uid>-<tag>, so uid 1000 on ":0" gives velmora-1000-_0 inside
    // m_temp.
    EXPECT_EQ(one.folder, (m_temp / ("velmora-" + std::to_string(m_uid) + "-_0")).string());
    EXPECT_NE(one.folder, two.folder);
    EXPECT_NE(one.socketPath, two.socketPath);
    // Mode 0700 keeps other users from entering or listing the folder.
    EXPECT_EQ(Mode(one.folder), 0700u);
    EXPECT_EQ(fs::path(one.socketPath).parent_path(), fs::path(one.folder));
    // The same display meets the same place again.
    EXPECT_EQ(ChooseInstancePlace(Fallback(":0"), m_uid).socketPath, one.socketPath);
}

TEST_F(InstancePlaceTest, APrivateRuntimeFolderHoldsOnePairPerDisplay) {
    const fs::path run = m_temp / "run";
    fs::create_directory(run);
    // Exactly 0700, so the runtime folder is private to its owner.
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const InstancePlace one = ChooseInstancePlace({run.string(), m_temp.string(), ":0", ""}, m_uid);
    const InstancePlace two = ChooseInstancePlace({run.string(), m_temp.string(), ":1", ""}, m_uid);
    // One private runtime folder serves both displays, so the display has to show in the socket
    // path and lock name instead of in the folder.
    EXPECT_EQ(one.folder, run.string());
    EXPECT_EQ(two.folder, run.string());
    EXPECT_NE(one.socketPath, two.socketPath);
    EXPECT_NE(one.lockName, two.lockName);

    // A runtime folder open to others is passed over for the private one.
    fs::permissions(run, fs::perms::all, fs::perm_options::replace);
    // Once opened to all (0777), the runtime folder is skipped in favour of the per-display folder
    // that InstanceBaseName names.
    const InstancePlace open = ChooseInstancePlace({run.string(), m_temp.string(), ":0", ""}, m_uid);
    EXPECT_EQ(open.folder, (m_temp / InstanceBaseName(m_uid, "_0")).string());
}

TEST_F(InstancePlaceTest, AFolderThatIsNotOursAloneIsNeitherUsedNorWrittenTo) {
    // This is a folder of ours for a link to point at. It must stay empty, which shows nothing was
    // written through the link.
    const fs::path target = m_temp / "elsewhere";
    fs::create_directory(target);
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        // The uid given to ChooseInstancePlace. getuid() + 1 makes our own folder look like
        // another user's.
        uid_t asUser;
        const char* why;
    } cases[] = {
        {"another user's", [](const fs::path& p) { fs::create_directory(p); fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace); },
         ::getuid() + 1, "belongs to another user"},
        {"open to all", [](const fs::path& p) { fs::create_directory(p); fs::permissions(p, fs::perms::all, fs::perm_options::replace); },
         ::getuid(), "is open to other users"},
        {"group-writable", [](const fs::path& p) { fs::create_directory(p); fs::permissions(p, fs::perms::owner_all | fs::perms::group_write, fs::perm_options::replace); },
         ::getuid(), "is open to other users"},
        {"a file", [](const fs::path& p) { std::ofstream(p) << "x"; }, ::getuid(), "is not a folder"},
        {"a link to a folder of ours", [&](const fs::path& p) { fs::create_directory_symlink(target, p); }, ::getuid(),
         "is a link"},
    };
    for (const auto& c : cases) {
        // The name is built with c.asUser, so each case makes exactly the folder that the lookup
        // for display ":7" will inspect.
        const fs::path folder = m_temp / InstanceBaseName(c.asUser, "_7");
        c.make(folder);
        const InstancePlace place = ChooseInstancePlace(Fallback(":7"), c.asUser);
        EXPECT_FALSE(place.Usable()) << c.what;
        EXPECT_TRUE(place.socketPath.empty() && place.lockName.empty()) << c.what;
        // The refusal is one line naming the folder and then the reason, for example "<folder> is
        // a link".
        EXPECT_NE(place.refusal.find(folder.string() + " " + c.why), std::string::npos) << c.what << ": " << place.refusal;
        EXPECT_EQ(place.refusal.find('\n'), std::string::npos) << c.what;
        // symlink_status keeps a link from passing as a folder, so only real folders are checked
        // for being left empty.
        if (fs::is_directory(fs::symlink_status(folder))) EXPECT_TRUE(fs::is_empty(folder)) << c.what;
        EXPECT_TRUE(fs::is_empty(target)) << c.what;
        fs::remove(folder);
    }
}
