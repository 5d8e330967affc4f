#pragma once
// What the program's windows show, for the tests that drive the program from outside and cannot
// read a control's state from the display: when VELMORA_WINDOW_REPORT names a file, SIGUSR1 makes
// the program write there, whole, one line for each window it shows (its top window, class, id,
// label, whether it is enabled and whether the update of commands would grey it, its place on
// the screen, and for a dialog's control the state its dialog gives it), each cell of a grid and
// each item of the menu bars. Without the variable nothing is installed.

// Installs the report when the environment asks for it.
void InstallWindowReport();
