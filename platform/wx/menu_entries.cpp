#include "platform/wx/menu_entries.h"

#include "platform/wx/command_ids.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

wxMenuItem* AppendMenuEntry(wxMenu* menu, const MenuItem& item, const wxBitmapBundle& picture) {
    auto* entry = new wxMenuItem(menu, WxCommandId(item.id), wxString::FromUTF8(item.text), wxEmptyString,
                                 item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    // GTK shows no picture on a check item; the check mark stands for it there. The picture is
    // given before the item is appended, since GTK makes an item that can show one only then.
    const bool pictured = picture.IsOk() && !item.checkable;
    if (pictured) entry->SetBitmap(picture);
    menu->Append(entry);
    if (pictured) ShowMenuItemPicture(entry);
    return entry;
}

void ShowMenuItemPicture(wxMenuItem* entry) {
#ifdef __WXGTK__
    // GTK 3 leaves the pictures of menu items out unless the desktop's "gtk-menu-images" setting,
    // off by default since GTK 3.10, asks for them, or the item asks to show its own.
    GtkWidget* widget = entry->GetMenuItem();
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (widget && GTK_IS_IMAGE_MENU_ITEM(widget))
        gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(widget), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
#else
    (void)entry;
#endif
}
