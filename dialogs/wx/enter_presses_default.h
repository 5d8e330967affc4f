#pragma once
// Enter in a dialog presses its default button (OK) whatever field has the focus: a drop-down
// list, a combo box, a spin arrow, a one-line text, a check or radio button, a grid not being
// edited. A text of several lines keeps Enter for its new line, a push button for its own press,
// an open list for picking its item, and a grid cell being edited for ending the edit.
#include <functional>

class wxDialog;
class wxKeyEvent;
class wxWindow;

// What a dialog does with Enter before its default button is asked: true when it took the key
// (the window that took the key is given).
using EnterTakenFirst = std::function<bool(wxWindow* took)>;

// Binds the key to the dialog; its default item is asked at each press, so a default set later
// counts.
void PressDefaultOnEnter(wxDialog& dialog, EnterTakenFirst first = {});

// Whether the window that took the key (the focused control, or a part of it) keeps Enter for
// itself.
bool KeepsEnter(const wxWindow* focus);
