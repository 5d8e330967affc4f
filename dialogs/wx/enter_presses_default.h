#pragma once
// Enter in a dialog presses its default button (OK) whatever field has the focus: a drop-down
// list, a combo box, a spin arrow, a one-line text, a check or radio button, a grid not being
// edited. A text of several lines keeps Enter for its new line, a push button for its own press,
// and a grid cell being edited for ending the edit.
class wxDialog;
class wxKeyEvent;
class wxWindow;

// Binds the key to the dialog; its default item is asked at each press, so a default set later
// counts.
void PressDefaultOnEnter(wxDialog& dialog);

// Whether the window that took the key (the focused control, or a part of it) keeps Enter for
// itself.
bool KeepsEnter(const wxWindow* focus);
