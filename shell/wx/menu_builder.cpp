/*
 * Builds native wx menus from the menu model, recursing into submenus and attaching each command's
 * picture. It also rebuilds the recent-file items around the item of kMruFirst, which stays in the
 * menu as their anchor, and it can relabel any command's item.
 */
#include "shell/wx/menu_builder.h"

#include "platform/wx/command_ids.h"
#include "platform/wx/menu_entries.h"
#include "shell/wx/tool_pictures.h"

namespace {

wxString MenuText(const std::string& text) {
    // "&&" stays a literal ampersand in wx too; the accelerator follows "\t" as in the model.
    return wxString::FromUTF8(text);
}

// Recurses once for each nested submenu, and the caller takes ownership of the menu it returns.
wxMenu* BuildMenu(const std::vector<MenuItem>& items) {
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu->AppendSeparator();
        } else if (item.IsSubmenu()) {
            menu->AppendSubMenu(BuildMenu(item.submenu), MenuText(item.text));
        } else {
            // Checkable items get no picture, so it does not take the place of their check mark.
            AppendMenuEntry(menu, item, item.checkable ? wxBitmapBundle() : wxBitmapBundle(MenuItemPicture(item.id)));
        }
    }
    return menu;
}

}  // namespace

wxMenuBar* BuildMenuBar(const MenuBarModel& model) {
    auto* bar = new wxMenuBar;
    for (const MenuItem& top : model.menus) bar->Append(BuildMenu(top.submenu), MenuText(top.text));
    return bar;
}

void RefreshRecentFileItems(wxMenuBar* bar, const std::vector<std::string>& names) {
    if (!bar) return;
    wxMenu* menu = nullptr;
    wxMenuItem* first = bar->FindItem(WxCommandId(cmd::kMruFirst), &menu);
    // Nothing changes unless the menu bar holds the first recent-file item.
    if (!first || !menu) return;
    // Remove every recent-file item after the first one, then rebuild.
    for (int id = cmd::kMruFirst + 1; id <= cmd::kMruLast; ++id)
        if (menu->FindChildItem(WxCommandId(id))) menu->Destroy(WxCommandId(id));
    if (names.empty()) {
        first->SetItemLabel("Recent files list");
        // An empty list leaves only the disabled placeholder in the menu.
        first->Enable(false);
        return;
    }
    size_t pos = 0;
    menu->FindChildItem(WxCommandId(cmd::kMruFirst), &pos);
    first->Enable(true);
    // With three names, names[1] and names[2] are inserted right after the first item, which then
    // takes names[0]; names beyond the range of recent-file ids are dropped.
    for (size_t i = 1; i < names.size() && static_cast<int>(i) <= cmd::kMruLast - cmd::kMruFirst; ++i) {
        // Menu texts treat "&" as a mnemonic mark; file names keep theirs.
        wxString label = wxString::FromUTF8(names[i]);
        label.Replace("&", "&&");
        menu->Insert(pos + i, WxCommandId(cmd::kMruFirst + static_cast<int>(i)), label);
    }
    wxString label = wxString::FromUTF8(names[0]);
    label.Replace("&", "&&");
    first->SetItemLabel(label);
}

void SetMenuItemText(wxMenuBar* bar, int id, const wxString& text) {
    if (!bar) return;
    if (wxMenuItem* item = bar->FindItem(WxCommandId(id))) item->SetItemLabel(text);
}
