#pragma once
// Giving the keyboard back to a window after a child control that held it went away: hiding a
// focused control leaves the toolkit's focus on no widget while wx still counts the window as
// focused, so that its own SetFocus does nothing and no key reaches the window.
#include <wx/window.h>

// Puts the keyboard on the window, whatever wx believes holds it.
void TakeKeyboardFocus(wxWindow& window);
