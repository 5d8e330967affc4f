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
    if (!widget || !above || widget == above || !GTK_IS_WINDOW(widget) || !GTK_IS_WINDOW(above)) return;
    if (gtk_window_get_transient_for(GTK_WINDOW(widget)) != GTK_WINDOW(above))
        gtk_window_set_transient_for(GTK_WINDOW(widget), GTK_WINDOW(above));
#else
    (void)window;
    (void)owner;
#endif
}
