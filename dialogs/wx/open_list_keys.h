#pragma once
// A line-style list drawn by the program opens its items in a popup window of its own, while the
// dialog keeps the keyboard: Enter and Escape meant for the open items reach the dialog's own keys
// first. An open list keeps both: Enter picks its item, Escape closes it and leaves the dialog
// open with what was typed in it.
class wxDialog;
class wxWindow;

// Whether a list of the dialog (or of one of its pages) has its items open.
bool ListIsOpen(wxWindow& dialog);

// Escape while a list of the dialog is open closes the list only.
void EscapeClosesOpenList(wxDialog& dialog);
