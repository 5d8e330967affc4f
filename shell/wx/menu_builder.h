#pragma once
// Native menus built from the menu model, with the pictures of the commands that have one.
#include <wx/menu.h>

#include "shell/menu_model.h"

wxMenuBar* BuildMenuBar(const MenuBarModel& model);
// The recent files as items without numbers at the place of the first recent-file item; the
// item "Recent files list" stays while the list is empty.
void RefreshRecentFileItems(wxMenuBar* bar, const std::vector<std::string>& displayNames);
// Changes the text of a command's item wherever it is (Undo and Redo texts).
void SetMenuItemText(wxMenuBar* bar, int id, const wxString& text);
