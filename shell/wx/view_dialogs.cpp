/*
 * Gives the view's picture commands their Copy to Clipboard dialog runner.
 */
#include "shell/wx/view_dialogs.h"

#include "dialogs/copy_to_clipboard_dlg.h"
#include "view/picture_copy.h"

void InstallViewDialogs() { view::SetPictureDialog(RunCopyToClipboardDlg); }
