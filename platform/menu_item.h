#pragma once
// One item of a menu as data, from which the window layer builds a native menu: the main menus
// and the diagram view's context menus alike. Texts keep "&" before the mnemonic and "\t" before
// the accelerator.
#include <string>
#include <vector>

struct MenuItem {
    int id = 0;                     // 0 for a separator or a submenu
    std::string text;               // with "&" and "\t"
    bool checkable = false;
    std::vector<MenuItem> submenu;  // non-empty for a submenu
    bool enabled = true;
    bool checked = false;
    int picture = 0;  // the command whose picture the item shows; 0 none
    bool IsSeparator() const { return id == 0 && text.empty(); }
    bool IsSubmenu() const { return !submenu.empty(); }
};
