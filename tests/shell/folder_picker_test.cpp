/*
 * Checks how a folder name typed by the user is resolved against a current folder.
 * DecideTypedFolder sorts the text into accept, ask to create or refuse, and returns the resolved
 * path and the message to show. OpenTypedFolder acts on that decision and creates a missing folder
 * only after a yes from the captured message box. Each test starts from a fresh tree of three
 * folders and one file, so relative names resolve against a known layout.
 */
#include "shell/folder_picker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/message_service.h"

namespace fs = std::filesystem;

namespace {

class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters, because the expected folders below are built by plain
        // concatenation, as in m_root + "Work/".
        m_root = (fs::temp_directory_path() / ("velmora-folders-" + std::to_string(::getpid()))).string() + "/";
        fs::remove_all(m_root);
        fs::create_directories(m_root + "Projects");
        fs::create_directories(m_root + "Pictures");
        fs::create_directories(m_root + "Work");
        std::ofstream(m_root + "notes.txt") << "x";
    }
    // Write permission comes back first, since one test leaves m_root at 0555 and its children
    // could not be removed otherwise.
    void TearDown() override {
        ::chmod(m_root.c_str(), 0755);
        fs::remove_all(m_root);
    }
    std::string m_root;
};

// Accepted folders come back with a trailing slash, while a message quotes the text without it, so
// "new/deeper/" shows as "new/deeper".
TEST_F(FolderPickerTest, TypedFoldersAreEnteredAskedForOrRefused) {
    struct Case {
        std::string text;
        TypedFolderAction action;
        std::string folder;
        std::string message;
    } cases[] = {
        {"", TypedFolderAction::Accept, m_root, ""},
        {"/", TypedFolderAction::Accept, "/", ""},
        {"Work", TypedFolderAction::Accept, m_root + "Work/", ""},
        {m_root + "Work/", TypedFolderAction::Accept, m_root + "Work/", ""},
        {"notes.txt", TypedFolderAction::Refuse, m_root + "notes.txt", "notes.txt\nThis is a file not a directory."},
        {"new/deeper/", TypedFolderAction::AskCreate, m_root + "new/deeper/",
         "new/deeper\nThis folder does not exist.\n\nDo you want to create it?"},
        {"notes.txt/sub", TypedFolderAction::Refuse, m_root + "notes.txt/sub", "notes.txt/sub\nThis is not a valid folder."},
    };
    for (const Case& c : cases) {
        const TypedFolder d = DecideTypedFolder(c.text, m_root);
        EXPECT_EQ(d.action, c.action) << c.text;
        EXPECT_EQ(d.folder, c.folder) << c.text;
        EXPECT_EQ(d.message, c.message) << c.text;
    }
}

TEST_F(FolderPickerTest, OpenCreatesAMissingFolderOnlyWhenTheUserSaysYes) {
    ScopedMessageCapture messages;
    messages.Answer(kAnswerNo);
    EXPECT_EQ(OpenTypedFolder("a/b", m_root), std::nullopt);
    EXPECT_FALSE(fs::exists(m_root + "a"));

    messages.Answer(kAnswerYes);
    EXPECT_EQ(OpenTypedFolder("a/b", m_root), m_root + "a/b/");
    EXPECT_TRUE(fs::is_directory(m_root + "a/b"));

    if (::geteuid() != 0) {  // root may write anywhere
        ::chmod(m_root.c_str(), 0555);
        // With the folder at read and execute only, making "c" fails even after a yes.
        messages.Answer(kAnswerYes);
        EXPECT_EQ(OpenTypedFolder("c", m_root), std::nullopt);
        EXPECT_EQ(messages.Messages().back().text, "You do not have permission\nto create this folder.");
    }
    EXPECT_EQ(OpenTypedFolder("notes.txt", m_root), std::nullopt);
    EXPECT_EQ(messages.Messages().back().text, "notes.txt\nThis is a file not a directory.");
}

}  // namespace
