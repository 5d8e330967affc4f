#pragma once
// Pictures of the toolbar buttons and menu items: the program's own SVG pictures from its
// "pictures" folder, the desktop's icon theme for the standard actions, or else a small drawn
// glyph. Bundles stay sharp at every display scale.
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

// Folder of the picture files (set once the program folder is known).
void SetPictureFolder(const wxString& folder);
// The folder that holds the picture folder (and the help folder beside it).
wxString ResourceFolder();
wxBitmapBundle ToolBundle(int command, const wxSize& size);
wxBitmap ToolPicture(int command, const wxSize& size);
wxBitmap MenuItemPicture(int command);
