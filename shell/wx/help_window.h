#pragma once
// The program's help: topics of the help book in the program folder ("help/velmora.hhp") opened
// by number in one help window whose place is kept as "Help Dimensions", popup texts by number,
// and the folder chooser of the file dialogs' family.
#include <string>

#include <wx/gdicmn.h>

class wxWindow;

// Opens the topic; 0 when there is no help (no program folder, no book), else 1.
int ShowHelpTopic(wxWindow* caller, int topic);
// The popup text of that number at a screen point; 0 when there is none.
int ShowPopupHelp(wxWindow* caller, int topic, const wxPoint& point);
// Writes the help window's rectangle when a help window has been shown.
void SaveHelpWindowRect();

// A folder chooser starting in path (when not empty); 1 with the chosen folder (ending with "/")
// in path, 0 when cancelled. A folder that does not exist may be created on the spot.
int AskFolder(std::string& path, const char* title);
