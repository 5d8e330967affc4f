#pragma once
// The per-user registration of the program with the desktop: a desktop entry that opens design
// files, and the "vld" file type (application/x-velmora-diagram, recognised by its name and by
// the first bytes of a design file).
#include <string>

constexpr const char* kDiagramMimeType = "application/x-velmora-diagram";

// $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataHome();
// The Exec value of the desktop entry for the program at that path (quoted where needed).
std::string DesktopExecLine(const std::string& programPath);
std::string DesktopEntryText(const std::string& programPath);
std::string MimeTypeText();
// Writes both files below dataHome and refreshes the desktop's caches when their tools are
// installed. Returns 0, or the errno of the first write that failed.
int RegisterDesktopEntry(const std::string& programPath, const std::string& dataHome);
