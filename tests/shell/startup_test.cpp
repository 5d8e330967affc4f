/*
 * Tests the startup path of the shell: command-line parsing and how relative file names are
 * resolved, the start plan chosen for each kind of launch, the local socket through which a second
 * start hands a file name to the running instance, and the recent-file list with its size setting
 * kept in the settings file. The socket tests run a sender on its own thread while the main thread
 * polls an InstanceServer until a deadline, so neither side can block the test forever. The
 * recent-file tests point the settings store at a fresh per-process file in SetUp and clear that
 * path in TearDown, so each test starts with no stored entries.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/instance_channel.h"
#include "shell/recent_files.h"
#include "settings/settings_store.h"
#include "tests/test_clock.h"

namespace fs = std::filesystem;

namespace {

// Returns an empty folder that is unique to this process and tag. Anything an earlier run with the
// same process id left there is removed first, so a test never sees stale files.
fs::path TempFolder(const char* tag) {
    fs::path dir = fs::temp_directory_path() / (std::string("velmora-") + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(CommandLineTest, SwitchesAndFileNames) {
    struct Case {
        std::vector<std::string> args;
        bool init, embedding;
        const char* file;
    } cases[] = {
        {{}, false, false, ""},
        {{"a.vld"}, false, false, "a.vld"},
        {{"/INIT"}, true, false, ""},
        {{"/init", "x.vld"}, true, false, "x.vld"},
        {{"-Embedding"}, false, true, ""},
        {{"/home/u/d.vld"}, false, false, "/home/u/d.vld"},  // an absolute path is no switch
        {{"--", "-odd.vld"}, false, false, "-odd.vld"},
        {{"first.vld", "second.vld"}, false, false, "first.vld"},
    };
    // The cases cover no arguments, switches written with a slash in either case (/INIT, /init) or
    // with a dash (-Embedding), and a leading slash that starts an absolute path and so is no
    // switch. They also cover '--', which ends switch parsing so that a dash-led name is kept, and
    // two names, of which the first is taken.
    for (const auto& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.initRun, c.init) << ::testing::PrintToString(c.args);
        EXPECT_EQ(cl.embedding, c.embedding) << ::testing::PrintToString(c.args);
        EXPECT_EQ(cl.fileName, c.file) << ::testing::PrintToString(c.args);
    }
}

// Only sub/here.vld exists under the start folder. sub/other.vld does not, so it is joined to the
// dialog folder, which is used without any check that it exists; that folder already ends in a
// slash, so none is added. Absolute names come back unchanged.
TEST(CommandLineTest, RelativeNamesPreferTheStartFolderThenTheDialogFolder) {
    fs::path dir = TempFolder("cl");
    fs::create_directories(dir / "start" / "sub");
    std::ofstream(dir / "start" / "sub" / "here.vld") << "x";
    const std::string start = (dir / "start").string();
    const std::string last = (dir / "projects").string() + "/";
    EXPECT_EQ(ResolveCommandLinePath("sub/here.vld", start, last), start + "/sub/here.vld");
    EXPECT_EQ(ResolveCommandLinePath("sub/other.vld", start, last), last + "sub/other.vld");
    EXPECT_EQ(ResolveCommandLinePath("/abs/a.vld", start, last), "/abs/a.vld");
    fs::remove_all(dir);
}

// Each CommandLine differs from the default in one field, so each block checks what that single
// switch turns on or off.
TEST(StartupPlanTest, EachKindOfStart) {
    CommandLine plain, withFile, init, embed;
    withFile.fileName = "a.vld";
    init.initRun = true;
    embed.embedding = true;

    StartupPlan p = PlanStartup(withFile, false);
    EXPECT_TRUE(p.showBusyWindow && p.showSplash && p.openFile && p.runMessageLoop);
    EXPECT_TRUE(p.saveSettingsOnExit && p.savePlacementOnExit);
    EXPECT_FALSE(p.handOver || p.writeUpdateTimestamp);
    EXPECT_FALSE(PlanStartup(plain, false).openFile);  // no empty diagram at start

    // A second start hands over and leaves the running instance's state alone.
    p = PlanStartup(withFile, true);
    // A second start asks for the hand-over and opens, shows and saves nothing, so the settings
    // and window placement of the running instance are not overwritten.
    EXPECT_TRUE(p.handOver);
    EXPECT_FALSE(p.saveSettingsOnExit || p.savePlacementOnExit || p.openFile || p.showSplash || p.runMessageLoop);

    // An init run shows no window and runs no message loop, but it writes the update timestamp,
    // registers the desktop entry and writes the maximized value.
    p = PlanStartup(init, false);
    EXPECT_FALSE(p.showBusyWindow || p.showSplash || p.runMessageLoop);
    EXPECT_TRUE(p.writeUpdateTimestamp && p.registerDesktopEntry && p.writeMaximizedYes);

    p = PlanStartup(embed, false);
    EXPECT_TRUE(p.refuseEmbedding);
    EXPECT_FALSE(p.runMessageLoop || p.saveSettingsOnExit);
}

TEST(InstanceChannelTest, HandsOverBoundedNames) {
    fs::path dir = TempFolder("sock");
    const std::string path = (dir / "s.sock").string();
    EXPECT_FALSE(SendToRunningInstance(path, "a.vld", 0));  // nobody listens

    InstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    // A name of exactly kMostHandOverBytes bytes still passes, while one byte more is refused by
    // the sender. The server therefore receives three names, not four.
    const std::string longest(kMostHandOverBytes, 'n');
    std::thread sender([&] {
        EXPECT_TRUE(SendToRunningInstance(path, "/home/u/a b.vld"));
        EXPECT_TRUE(SendToRunningInstance(path, ""));
        EXPECT_TRUE(SendToRunningInstance(path, longest));
        EXPECT_FALSE(SendToRunningInstance(path, longest + "x"));  // refused, never cut
    });
    std::vector<std::string> got;
    // The deadline bounds the loop, so a lost message fails the size check below instead of
    // hanging the test. Names from each Poll are appended in order, and the 10 ms sleep keeps the
    // loop from spinning.
    test_clock::Deadline until(30);
    while (got.size() < 3 && !until.Passed()) {
        for (auto& n : server.Poll()) got.push_back(n);
        ::usleep(10000);
    }
    sender.join();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "/home/u/a b.vld");
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2], longest);

    // A stale socket file of a dead run does not stop the next instance from listening.
    server.Close();
    // Listen must succeed on the same path that the closed server used.
    InstanceServer next;
    EXPECT_TRUE(next.Listen(path));
    fs::remove_all(dir);
}

// This client bypasses SendToRunningInstance and writes only a four-byte size of 0x7fffffff with
// no body. The server must close the connection without sending its acknowledgement byte and must
// deliver no name.
TEST(InstanceChannelTest, ARawOversizedMessageIsDropped) {
    fs::path dir = TempFolder("sock2");
    const std::string path = (dir / "s.sock").string();
    InstanceServer server;
    ASSERT_TRUE(server.Listen(path));
    std::atomic<bool> answered{false};
    std::thread sender([&] {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, path.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // MSG_NOSIGNAL keeps a send on a socket the server already closed from raising SIGPIPE and
        // killing the test process.
        const std::uint32_t huge = 0x7fffffff;
        ::send(fd, &huge, sizeof huge, MSG_NOSIGNAL);
        char ack = 0;
        // recv returns 0 when the peer has closed and a negative value on error; either way no
        // acknowledgement byte arrived.
        EXPECT_LE(::recv(fd, &ack, 1, 0), 0);  // closed without an answer
        ::close(fd);
        answered = true;
    });
    // Polled until the server has closed the connection (or a sender's failed assertion ended it).
    std::vector<std::string> got;
    test_clock::Deadline until(30);
    while (!answered && !until.Passed()) {
        for (auto& n : server.Poll()) got.push_back(n);
        ::usleep(10000);
    }
    // One more Poll after the flag is set catches anything the server delivered between the last
    // loop pass and the sender finishing.
    for (auto& n : server.Poll()) got.push_back(n);
    sender.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(got.empty());
    fs::remove_all(dir);
}

// The test needs root to chown the folder to uid and gid 65534. With the socket folder owned by
// another user, the server refuses to listen and the sender refuses to send, so the file name
// never reaches a socket in that folder.
TEST(InstanceChannelTest, ASocketFolderOfAnotherUserIsNeitherUsedNorTold) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to hand a folder to another user";
    fs::path dir = TempFolder("sock3");
    const std::string path = (dir / "s.sock").string();
    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
    InstanceServer server;
    EXPECT_FALSE(server.Listen(path));
    EXPECT_FALSE(SendToRunningInstance(path, "/home/u/secret.vld", 0));
    fs::remove_all(dir);
}

class RecentFilesTest : public ::testing::Test {
protected:
    // Pointing the settings store at a file in a fresh folder makes every test start with no
    // stored values; TearDown clears the paths again before the folder is removed.
    void SetUp() override {
        m_dir = TempFolder("mru");
        SetSettingsFilePaths((m_dir / "Velmora.ini").string(), "");
    }
    void TearDown() override {
        SetSettingsFilePaths("", "");
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

// With nothing stored the size is 8. Stored values below 1 become 1, and both a too-large value
// and non-numeric text give 8.
TEST_F(RecentFilesTest, SizeIsKeptInRange) {
    EXPECT_EQ(ReadMaxMru(), 8);
    struct Case {
        const char* stored;
        int expect;
    } cases[] = {{"3", 3}, {"0", 1}, {"-5", 1}, {"100000", 8}, {"junk", 8}};
    for (const auto& c : cases) {
        WriteSetting("MaxMRU", "", c.stored);
        EXPECT_EQ(ReadMaxMru(), c.expect) << c.stored;
    }
}

// With a capacity of 3, adding a.vld again moves it to the front instead of adding a duplicate,
// and each add past capacity drops the oldest entry. Trace: a; b a; c b a; a c b; e a c.
TEST_F(RecentFilesTest, MostRecentFirstAndPersisted) {
    RecentFileList list(3);
    for (const char* p : {"/d/a.vld", "/d/b.vld", "/d/c.vld", "/d/a.vld", "/d/e.vld"}) list.Add(p);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "/d/e.vld");
    EXPECT_EQ(list[1], "/d/a.vld");
    EXPECT_EQ(list[2], "/d/c.vld");
    list.WriteList();

    RecentFileList again(3);
    again.ReadList();
    EXPECT_EQ(again.Count(), 3);
    EXPECT_EQ(again[1], "/d/a.vld");
    // After one entry is removed and the list is rewritten, the key File3 is gone, so writing also
    // deletes keys beyond the current count.
    list.Remove(0);
    list.WriteList();
    std::string gone;
    EXPECT_FALSE(ReadMruSetting("File3", gone));
}

// Index 0 is the most recent entry, a.vld. Its name is shown bare only when the folder given is
// its own; /home/user/ holds it one level down, so the full path is shown. Long paths keep the
// first folder and as many trailing folders as fit in 50 characters, with "..." between. A file
// name longer than the limit is returned alone and is not cut.
TEST_F(RecentFilesTest, DisplayNames) {
    RecentFileList list;
    list.Add("/home/user/projects/very/deep/folder/structure/for/testing/chip.vld");
    list.Add("/home/user/work/a.vld");
    EXPECT_EQ(list.GetDisplayName(0, "/home/user/work/"), "a.vld");
    EXPECT_EQ(list.GetDisplayName(0, "/home/user/"), "/home/user/work/a.vld");
    const std::string shortened = list.GetDisplayName(1, "/elsewhere/");
    EXPECT_LE(shortened.size(), 50u);
    EXPECT_EQ(shortened, "/home/.../folder/structure/for/testing/chip.vld");
    EXPECT_EQ(AbbreviatePath("/x/" + std::string(60, 'n') + ".vld", 50), std::string(60, 'n') + ".vld");
}

}  // namespace
