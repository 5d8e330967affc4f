/*
 * Turns the picker's typed text into an action. DecideTypedFolder resolves the text against the
 * shown folder and checks it with stat. OpenTypedFolder then accepts the folder, shows the
 * refusal, or asks the question and, on Yes, creates the folder with CreateFolderWithParents.
 */
#include "shell/folder_picker.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/message_service.h"

namespace fs = std::filesystem;

namespace {

// An empty folder becomes "/".
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

// An absolute text is kept as typed; a relative one goes below the shown folder with a single
// slash between them.
std::string Absolute(const std::string& text, const std::string& shownFolder) {
    if (!text.empty() && text.front() == '/') return text;
    return WithSlash(shownFolder) + text;
}

}  // namespace

TypedFolder DecideTypedFolder(const std::string& text, const std::string& shownFolder) {
    if (text.empty()) return {TypedFolderAction::Accept, WithSlash(shownFolder), ""};
    if (text == "/") return {TypedFolderAction::Accept, "/", ""};
    std::string path = Absolute(text, shownFolder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::string typed = text;
    while (typed.size() > 1 && typed.back() == '/') typed.pop_back();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Only a missing path offers creation. Any other stat failure, such as a file standing in
        // the path, refuses the text.
        if (errno != ENOENT)
            return {TypedFolderAction::Refuse, path, typed + "\nThis is not a valid folder."};
        return {TypedFolderAction::AskCreate, WithSlash(path),
                typed + "\nThis folder does not exist.\n\nDo you want to create it?"};
    }
    if (S_ISDIR(info.st_mode)) return {TypedFolderAction::Accept, WithSlash(path), ""};
    return {TypedFolderAction::Refuse, path, typed + "\nThis is a file not a directory."};
}

std::string CreateFolderWithParents(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Success is an error-free creation followed by a check that a directory is there. A read-only
    // file system gets its own message, and every other failure is reported as a permission
    // problem.
    if (!ec && fs::is_directory(folder, ec)) return {};
    if (ec == std::errc::read_only_file_system) return "You cannot create this folder.\nThe medium may be write-protected.";
    return "You do not have permission\nto create this folder.";
}

std::optional<std::string> OpenTypedFolder(const std::string& text, const std::string& shownFolder) {
    const TypedFolder decision = DecideTypedFolder(text, shownFolder);
    switch (decision.action) {
        case TypedFolderAction::Accept: return decision.folder;
        case TypedFolderAction::Refuse:
            ShowMessage(decision.message, "Select Folder", kMsgOk | kMsgIconError);
            return std::nullopt;
        case TypedFolderAction::AskCreate:
            break;
    }
    // Any answer but Yes keeps the picker open without creating anything.
    if (ShowMessage(decision.message, "Select Folder", kMsgYesNo | kMsgIconQuestion) != kAnswerYes) return std::nullopt;
    const std::string failure = CreateFolderWithParents(decision.folder);
    if (!failure.empty()) {
        ShowMessage(failure, "Select Folder", kMsgOk | kMsgIconError);
        return std::nullopt;
    }
    return decision.folder;
}
