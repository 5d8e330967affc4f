/*
 * Under GTK, focuses the underlying widget directly after marking it focusable; otherwise, or
 * without a widget, uses SetFocus.
 */
#include "platform/wx/keyboard_focus.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void TakeKeyboardFocus(wxWindow& window) {
#ifdef __WXGTK__
    if (GtkWidget* widget = window.GetConnectWidget()) {
        gtk_widget_set_can_focus(widget, TRUE);
        gtk_widget_grab_focus(widget);
        return;
    }
#endif
    window.SetFocus();
}
