#pragma once
// Installs the dialogs that the view's own commands run: the Copy to Clipboard dialog of the
// picture commands (its caption changes with the command, so it is run by itself rather than
// made by template number).
void InstallViewDialogs();
