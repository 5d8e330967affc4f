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
