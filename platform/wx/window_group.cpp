#include "platform/wx/window_group.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void KeepOutOfModalGrabs(wxTopLevelWindow& window) {
#ifdef __WXGTK__
    GtkWidget* widget = window.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget) || gtk_window_has_group(GTK_WINDOW(widget))) return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_unref(group);  // the window holds it now
#else
    (void)window;
#endif
}

void KeepAboveOwner(wxTopLevelWindow& window, wxTopLevelWindow& owner) {
#ifdef __WXGTK__
    GtkWidget* widget = window.GetHandle();
    GtkWidget* above = owner.GetHandle();
    if (!widget || !above || widget == above) return;
    // The hint alone, for the window manager: with GTK's own transient parent a dialog over the
    // owner took no more clicks once the window had been clicked (seen with no window manager).
    GdkWindow* own = gtk_widget_get_window(widget);
    GdkWindow* ownerWindow = gtk_widget_get_window(above);
    if (own && ownerWindow) gdk_window_set_transient_for(own, ownerWindow);
#else
    (void)window;
    (void)owner;
#endif
}
