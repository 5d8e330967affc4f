#include "shell/wx/view_dialogs.h"

#include "dialogs/copy_to_clipboard_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "view/picture_copy.h"

void InstallViewDialogs() {
    if (!GetDialogHost()) {
        static WxDialogHost host;  // installs itself
    }
    view::SetPictureDialog(RunCopyToClipboardDlg);
}
