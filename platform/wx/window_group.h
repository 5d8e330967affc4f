#pragma once
// Top-level windows that stay usable while a modal dialog runs, and leave it usable.
#include <wx/toplevel.h>

// Puts the window into a group of its own: a modal dialog holds the input of the windows of its
// own group only, so a help window opened from it answers beside it, and the dialog beside that
// window. A window already in a group of its own stays there.
void KeepOutOfModalGrabs(wxTopLevelWindow& window);

// Keeps the window above owner (a window manager stacks it over its owner however the two are
// raised) while both are open; the window still takes its own place, size and focus, and its
// input stays its own (a dialog over the owner holds nothing of it). The window must be shown.
void KeepAboveOwner(wxTopLevelWindow& window, wxTopLevelWindow& owner);
