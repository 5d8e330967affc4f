#pragma once
// Items of native menus made from the menu model, the main menus and the context menus alike,
// with the pictures their commands have.
#include <wx/bmpbndl.h>
#include <wx/menu.h>

#include "platform/menu_item.h"

// Appends a command's item (text, check item or not) with its picture, if it has one.
wxMenuItem* AppendMenuEntry(wxMenu* menu, const MenuItem& item, const wxBitmapBundle& picture);

// Makes the toolkit show the picture an item was given.
void ShowMenuItemPicture(wxMenuItem* entry);
