#include "shell/wx/modal_windows.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace {

// The toolkit's own dialogs and menus showing now: those that run their own loop rather than one
// of the program's (a message box, the print dialog; a message box need not be marked modal).
// The program's dialogs that run modally are ended through their own loop, and are left out.
struct NativeWindows {
    std::vector<GtkDialog*> dialogs;
    std::vector<GtkMenu*> menus;
};

NativeWindows ShowingNativeWindows() {
    std::vector<GtkWidget*> ours;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal()) ours.push_back(dialog->GetHandle());
    NativeWindows found;
    GList* all = gtk_window_list_toplevels();
    for (GList* at = all; at; at = at->next) {
        auto* window = GTK_WINDOW(at->data);
        if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
        if (GTK_IS_DIALOG(window) && std::find(ours.begin(), ours.end(), GTK_WIDGET(window)) == ours.end()) {
            found.dialogs.push_back(GTK_DIALOG(window));
        } else if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window)); child && GTK_IS_MENU(child)) {
            found.menus.push_back(GTK_MENU(child));
        }
    }
    g_list_free(all);
    return found;
}

}  // namespace

ModalWindows::ModalWindows() { Register(); }

ModalWindows::~ModalWindows() { Unregister(); }

int ModalWindows::Enter(wxDialog* dialog) {
    m_open.push_back({dialog, std::make_unique<ToolTipsAside>(dialog)});
    if (m_onOpen) m_onOpen(dialog);
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog) {
    const auto at = std::find_if(m_open.rbegin(), m_open.rend(), [dialog](const Open& o) { return o.dialog == dialog; });
    if (at != m_open.rend()) m_open.erase(std::next(at).base());
}

bool ModalWindows::AnyOpen() const {
    if (!m_open.empty()) return true;
    const NativeWindows native = ShowingNativeWindows();
    return !native.dialogs.empty() || !native.menus.empty();
}

bool ModalWindows::CancelInnermost() {
    // The toolkit's loops end whichever is inner: each is told at once.
    const NativeWindows native = ShowingNativeWindows();
    for (GtkMenu* menu : native.menus) gtk_menu_popdown(menu);
    for (GtkDialog* dialog : native.dialogs) gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
    if (!native.dialogs.empty() || !native.menus.empty()) return true;
    if (m_open.empty()) return false;
    // A toolkit dialog that has not shown yet (or is going) is waited for.
    if (wxDialog* innermost = m_open.back().dialog; innermost->IsModal()) innermost->EndModal(wxID_CANCEL);
    return true;
}
