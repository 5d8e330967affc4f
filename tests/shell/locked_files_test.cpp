/*
 * Exercises LockedFileList, an instance's list of open design files, each held by a lock; nState
 * is 0 for a held file and 1 for one opened read-only. Two lists in one test act as two instances,
 * so one's hold makes the other's open ask whether to go Read Only and makes its saves be refused.
 * CheckSaveAllowed returns 1 when a save may go ahead, 0 when the user takes Save As and -1 on
 * Cancel. ScopedMessageCapture records each message request and answers it with what Answer
 * queued.
 */
#include "shell/locked_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/message_service.h"

namespace fs = std::filesystem;

namespace {

class LockedFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps each test's folder apart, since every test reuses names such as
        // a.vld.
        m_dir = fs::temp_directory_path() / ("velmora-locks-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Make(const std::string& name, const std::string& text = "design") {
        std::string p = (m_dir / name).string();
        std::ofstream(p) << text;
        return p;
    }
    static std::string Read(const std::string& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path m_dir;
};

TEST_F(LockedFilesTest, OpeningHoldsTheFileOnceWhateverItsSpelling) {
    ScopedMessageCapture messages;
    LockedFileList locks;
    // A missing file opens without adding an entry.
    EXPECT_TRUE(locks.LockFileOnOpen((m_dir / "missing.vld").string()));
    EXPECT_EQ(locks.Count(), 0u);

    const std::string a = Make("a.vld");
    EXPECT_TRUE(locks.LockFileOnOpen(a));
    // The same file under another spelling matches the existing entry instead of adding a second
    // one.
    EXPECT_TRUE(locks.LockFileOnOpen((m_dir / "." / "a.vld").string()));
    ASSERT_EQ(locks.Count(), 1u);
    EXPECT_EQ(locks.FindLockedFile(a)->nState, 0);

    // Letter case names another file here.
    const std::string upper = Make("A.vld");
    EXPECT_TRUE(locks.LockFileOnOpen(upper));
    EXPECT_EQ(locks.Count(), 2u);
    // Releasing the upper-case file must leave the entry for a.vld in place.
    locks.ReleaseFileLock(upper);
    EXPECT_NE(locks.FindLockedFile(a), nullptr);
    EXPECT_EQ(locks.FindLockedFile(upper), nullptr);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LockedFilesTest, AFileHeldElsewhereOffersReadOnlyAndRefusesSaving) {
    const std::string a = Make("a.vld");
    LockedFileList first, second;  // two instances
    ASSERT_TRUE(first.LockFileOnOpen(a));

    ScopedMessageCapture messages;
    // Cancel on the busy question refuses the open and leaves second's list empty.
    messages.Answer(kAnswerCancel);
    EXPECT_FALSE(second.LockFileOnOpen(a));
    ASSERT_EQ(messages.Messages().size(), 1u);
    const MessageRequest& asked = messages.Messages()[0];
    EXPECT_EQ(asked.text, "The file is busy or already in use.");
    EXPECT_EQ(asked.detail, "Do you want to open in Read Only mode ?");
    EXPECT_EQ(asked.caption, "Warning");
    EXPECT_EQ(asked.okLabel, "Read Only");
    EXPECT_EQ(second.Count(), 0u);

    // Ok takes the Read Only button, so the open succeeds with nState 1.
    messages.Answer(kAnswerOk);
    EXPECT_TRUE(second.LockFileOnOpen(a));
    ASSERT_NE(second.FindLockedFile(a), nullptr);
    EXPECT_EQ(second.FindLockedFile(a)->nState, 1);

    // Drops the busy question so that only the two save messages are counted.
    messages.Clear();
    messages.Answer(kAnswerOk);
    // A read-only entry cannot be saved: Ok on Save As... gives 0 and Cancel gives -1, after the
    // same error each time.
    EXPECT_EQ(second.CheckSaveAllowed(a, true), 0);
    messages.Answer(kAnswerCancel);
    EXPECT_EQ(second.CheckSaveAllowed(a, true), -1);
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Cannot save. The file exists and is marked Read Only.");
    EXPECT_EQ(messages.Messages()[0].detail, "Save the file with another file name or another location.");
    EXPECT_EQ(messages.Messages()[0].caption, "Error");
    EXPECT_EQ(messages.Messages()[0].okLabel, "Save As...");

    // A third instance that never listed it is refused as well, by the probe.
    LockedFileList third;
    // third has no entry, so its refusal comes from probing the file, which first still holds.
    messages.Answer(kAnswerCancel);
    EXPECT_EQ(third.CheckSaveAllowed(a, true), -1);

    // Once the holder lets go, the file is free again.
    first.ReleaseFileLock(a);
    messages.Clear();
    // The result is 1, with no message, once nothing holds the file.
    EXPECT_EQ(third.CheckSaveAllowed(a, true), 1);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LockedFilesTest, AReadOnlyFileIsNotReportedBusy) {
    const std::string a = Make("ro.vld");
    // Read permission only, for everyone, so opening must go straight to read-only without the
    // busy question.
    fs::permissions(a, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    ScopedMessageCapture messages;
    LockedFileList locks;
    EXPECT_TRUE(locks.LockFileOnOpen(a));
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_NE(locks.FindLockedFile(a), nullptr);
    EXPECT_EQ(locks.FindLockedFile(a)->nState, 1);
    messages.Answer(kAnswerCancel);
    EXPECT_EQ(locks.CheckSaveAllowed(a, true), -1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Cannot save. The file exists and is marked Read Only."});
}

TEST_F(LockedFilesTest, TheSaveProbeLeavesFilesAsTheyWere) {
    ScopedMessageCapture messages;
    LockedFileList locks;
    const std::string fresh = (m_dir / "new.vld").string();
    // A file that does not exist may be saved, and the probe must not create it.
    EXPECT_EQ(locks.CheckSaveAllowed(fresh, true), 1);
    EXPECT_FALSE(fs::exists(fresh));  // no empty file left behind
    const std::string old = Make("old.vld", "keep me");
    EXPECT_EQ(locks.CheckSaveAllowed(old, true), 1);
    EXPECT_EQ(Read(old), "keep me");  // not truncated
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LockedFilesTest, ReleasingForASaveAndRelockingAfterIt) {
    ScopedMessageCapture messages;
    LockedFileList locks, other;
    const std::string a = Make("a.vld");
    ASSERT_TRUE(locks.LockFileOnOpen(a));
    // The save gives the hold up, so that the write is not refused by our own lock...
    EXPECT_EQ(locks.CheckSaveAllowed(a, true), 1);
    // After a save with release, the list no longer knows the file.
    EXPECT_EQ(locks.FindLockedFile(a), nullptr);
    // ...and takes it again afterwards: another instance is kept out once more.
    ASSERT_TRUE(locks.LockFileOnOpen(a));
    // other's refusal shows that the relocked hold is in force again.
    messages.Answer(kAnswerCancel);
    EXPECT_FALSE(other.LockFileOnOpen(a));
    // Without release the hold stays while the save goes on.
    EXPECT_EQ(locks.CheckSaveAllowed(a, false), 1);
    EXPECT_NE(locks.FindLockedFile(a), nullptr);
}

}  // namespace

namespace {

// A save into a folder that takes no new file names the folder, whether the file is listed or
// not, and offers Save As. Root ignores a folder's permissions; sysfs refuses new files to all.
TEST_F(LockedFilesTest, ASaveIntoAReadOnlyFolderNamesTheFolder) {
    fs::path folder = m_dir / "locked";
    fs::create_directories(folder);
    std::ofstream((folder / "a.vld").string()) << "design";
    // Owner read and execute only, so the file inside can still be opened but no name can be added
    // to the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() == 0) folder = "/sys";
    const std::string path = (folder / "a.vld").string();

    ScopedMessageCapture messages;
    LockedFileList locks;
    EXPECT_TRUE(locks.LockFileOnOpen(path));
    messages.Answer(kAnswerOk);
    // Ok on Save As... gives 0, for a listed file too.
    EXPECT_EQ(locks.CheckSaveAllowed(path, true), 0);
    messages.Answer(kAnswerCancel);
    EXPECT_EQ(locks.CheckSaveAllowed((folder / "new.vld").string(), true), -1);
    ASSERT_EQ(messages.Messages().size(), 2u);
    for (const MessageRequest& asked : messages.Messages()) {
        EXPECT_EQ(asked.text, "Cannot save. The folder '" + folder.string() + "' is read-only.");
        EXPECT_EQ(asked.okLabel, "Save As...");
    }
    // Restores the owner's rights so TearDown can remove the folder. It names m_dir / "locked"
    // because folder may now be /sys.
    fs::permissions(m_dir / "locked", fs::perms::owner_all);
}

}  // namespace
