#pragma once
// The rules of the folder picker, free of any window: what a chosen or typed folder name leads to
// (enter it, offer to create it, or refuse it with a message) and creating a folder with its
// parents. The GTK folder chooser does the browsing and completes typed names; these rules check
// what it hands back.
#include <optional>
#include <string>

enum class TypedFolderAction { Accept, AskCreate, Refuse };

struct TypedFolder {
    TypedFolderAction action = TypedFolderAction::Refuse;
    std::string folder;   // the absolute folder meant, ending with "/"
    std::string message;  // AskCreate: the question; Refuse: why
};

// The "Open" button's decision on the folder box's text; a relative text is taken below the
// folder the picker shows (ending with "/"). An empty text or "/" is accepted as it stands.
TypedFolder DecideTypedFolder(const std::string& text, const std::string& shownFolder);

// Creates the folder and every missing parent; an empty text on success, else the message.
std::string CreateFolderWithParents(const std::string& folder);

// "Open" as a whole: the decision, the creation question (through the message service) and the
// creation. The chosen folder (ending with "/"), or none when the picker stays open.
std::optional<std::string> OpenTypedFolder(const std::string& text, const std::string& shownFolder);
