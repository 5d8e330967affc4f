/*
 * Turns menu items as data into a native wxMenu, recursing for submenus. Pictures come from one
 * process-wide source that SetMenuPictureSource replaces and BuildPopupMenu reads for each entry.
 */
#include "view/wx/context_popup.h"

#include "platform/wx/menu_entries.h"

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
        // An item with a picture value of zero, or an unset source, gets an empty bundle, so its
        // entry shows no picture.
        const wxBitmapBundle picture = item.picture && Pictures() ? Pictures()(item.picture) : wxBitmapBundle();
        wxMenuItem* entry = AppendMenuEntry(menu, item, picture);
        if (item.checkable) entry->Check(item.checked);
        entry->Enable(item.enabled);
    }
    return menu;
}

}  // namespace view
