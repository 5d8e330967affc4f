#pragma once
// Installs the dialogs that the view's commands run: the window host of the dialog library (when
// none is installed yet) and the Copy to Clipboard dialog of the picture commands.
void InstallViewDialogs();
