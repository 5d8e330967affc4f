#pragma once
// Pictures of the toolbar buttons and menu items. A picture file "<id>.png" in the program's
// "pictures" folder wins; otherwise the system's stock picture of the command, or a small drawn
// glyph of our own.
#include <wx/bitmap.h>

// Folder of the picture files (set once the program folder is known).
void SetPictureFolder(const wxString& folder);
wxBitmap ToolPicture(int command, const wxSize& size);
wxBitmap MenuItemPicture(int command);
