#include "view/wx/context_popup.h"

namespace view {
namespace {

MenuPictureSource& Pictures() {
    static MenuPictureSource source;
    return source;
}

}  // namespace

void SetMenuPictureSource(MenuPictureSource source) { Pictures() = std::move(source); }

wxMenu* BuildPopupMenu(const std::vector<MenuItem>& items) {
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->AppendSeparator();
            continue;
        }
        const wxString text = wxString::FromUTF8(item.text);
        if (item.IsSubmenu()) {
            menu->AppendSubMenu(BuildPopupMenu(item.submenu), text);
            continue;
        }
        auto* entry = new wxMenuItem(menu, item.id, text, wxEmptyString, item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
        // GTK shows no picture on a check item; the check mark stands for it there.
        if (item.picture && !item.checkable && Pictures()) {
            const wxBitmapBundle picture = Pictures()(item.picture);
            if (picture.IsOk()) entry->SetBitmap(picture);
        }
        menu->Append(entry);
        if (item.checkable) entry->Check(item.checked);
        entry->Enable(item.enabled);
    }
    return menu;
}

}  // namespace view
