#include "dialogs/wx/open_list_keys.h"

#include <wx/combo.h>
#include <wx/dialog.h>

namespace {

// The key may come to the list, to its popup or to the dialog itself: the dialog's lists are
// asked, not the window that took the key.
wxComboCtrl* OpenList(wxWindow& parent) {
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child); combo && combo->IsPopupShown()) return combo;
        if (child->IsTopLevel()) continue;
        if (wxComboCtrl* inside = OpenList(*child)) return inside;
    }
    return nullptr;
}

}  // namespace

bool ListIsOpen(wxWindow& dialog) { return OpenList(dialog) != nullptr; }

void EscapeClosesOpenList(wxDialog& dialog) {
    // The hook comes before the dialog's own Escape, which would cancel it.
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& e) {
        wxComboCtrl* list = e.GetKeyCode() == WXK_ESCAPE && !e.HasAnyModifiers() ? OpenList(dialog) : nullptr;
        if (!list) {
            e.Skip();
            return;
        }
        list->Dismiss();
    });
}
