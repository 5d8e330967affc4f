#pragma once
// Native popup menus built from menu items as data, with the pictures the program hands in.
#include <functional>
#include <vector>

#include <wx/bmpbndl.h>
#include <wx/menu.h>

#include "platform/menu_item.h"

namespace view {

// The picture of a command (the application's menu and toolbar pictures); unset: no pictures.
using MenuPictureSource = std::function<wxBitmapBundle(int command)>;
void SetMenuPictureSource(MenuPictureSource source);

// The native menu of the items (submenus, separators, greying, check marks, pictures).
wxMenu* BuildPopupMenu(const std::vector<MenuItem>& items);

}  // namespace view
