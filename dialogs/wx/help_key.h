#pragma once
// F1 in a dialog presses its Help button, whatever field has the focus: the page it opens is the
// button's own.
class wxDialog;

// Binds the key to the dialog; a dialog without a Help button (or with it greyed or hidden) lets
// the key go on.
void F1PressesHelp(wxDialog& dialog);
