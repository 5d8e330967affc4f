#include "platform/wx/quiet_raise.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void RaiseWithoutFocus(wxTopLevelWindow& window) {
#ifdef __WXGTK__
    // The toolkit's Raise presents the window, which gives it the keyboard too.
    GtkWidget* widget = window.GetHandle();
    if (GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr) gdk_window_raise(own);
#else
    window.Raise();
#endif
}
