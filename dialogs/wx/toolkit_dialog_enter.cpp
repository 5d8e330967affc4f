#include "dialogs/wx/toolkit_dialog_enter.h"

#include <gtk/gtk.h>

namespace {

constexpr char kBound[] = "velmora-enter-presses-default";

bool IsEnter(const GdkEventKey* key) {
    constexpr guint kModifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
    return (key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter || key->keyval == GDK_KEY_ISO_Enter) &&
           (key->state & kModifiers) == 0;
}

// The focus is on a drop-down list: the button GTK makes of a list without a text.
bool OnDropDownList(GtkWidget* focus) {
    if (!focus || GTK_IS_ENTRY(focus)) return false;
    for (GtkWidget* w = focus; w; w = gtk_widget_get_parent(w))
        if (GTK_IS_COMBO_BOX(w)) return true;
    return false;
}

// Comes before the window's own handling, which hands the key to the list.
gboolean OnKey(GtkWidget* widget, GdkEventKey* key, gpointer) {
    if (!IsEnter(key) || !OnDropDownList(gtk_window_get_focus(GTK_WINDOW(widget)))) return FALSE;
    // Not gtk_window_activate_default: the list's button takes the default's place when it has
    // the focus, and would open the list.
    GtkWidget* button = gtk_window_get_default_widget(GTK_WINDOW(widget));
    if (!button || !gtk_widget_is_sensitive(button)) return FALSE;
    gtk_widget_activate(button);
    return TRUE;
}

// Every toolkit dialog that shows while the scope lives (the program's own dialogs are not
// GtkDialogs), bound once.
gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1) return TRUE;
    auto* shown = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (GTK_IS_DIALOG(shown) && !g_object_get_data(shown, kBound)) {
        g_object_set_data(shown, kBound, GINT_TO_POINTER(1));
        g_signal_connect(shown, "key-press-event", G_CALLBACK(OnKey), nullptr);
    }
    return TRUE;  // stays for the next dialog
}

}  // namespace

ToolkitDialogsPressDefaultOnEnter::ToolkitDialogsPressDefaultOnEnter()
    : m_signal(g_signal_lookup("show", GTK_TYPE_WIDGET)),
      m_hook(g_signal_add_emission_hook(m_signal, 0, OnShow, nullptr, nullptr)) {}

ToolkitDialogsPressDefaultOnEnter::~ToolkitDialogsPressDefaultOnEnter() {
    g_signal_remove_emission_hook(m_signal, m_hook);
}
