#pragma once
// The program's icon and its file type's icon, drawn from their SVG pictures in the "icons"
// folder beside the picture folder: for the windows, the About box and the desktop's theme.
#include <vector>

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

#include "shell/desktop_registration.h"

// The program's icon at that size (and sharp at every display scale); not ok without the file.
wxBitmapBundle ProgramIconBundle(const wxSize& size);
// The program's icon at the sizes window managers ask for.
wxIconBundle ProgramIcons();
// The files the icon theme gets: each icon's SVG and its PNGs at every theme size.
std::vector<ThemeIcon> ThemeIconFiles();
