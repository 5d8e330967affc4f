#pragma once
// Bringing a top-level window forward without taking the keyboard from the window the user types
// in: a window shown or raised beside the program's work (the start-up splash, a floating
// palette) must not swallow the keys meant for the main window.
#include <wx/toplevel.h>

// Stacks the window above the others; the keyboard stays where it was.
void RaiseWithoutFocus(wxTopLevelWindow& window);
