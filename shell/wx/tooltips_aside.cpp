/*
 * Constructing one walks every visible top-level window except the modal one, collects each widget
 * that has a tooltip, then takes a reference on it and switches its tooltip off. It then asks the
 * toolkit again, so a tooltip already on screen goes away. The destructor switches the tooltips
 * back on and drops the references.
 */
#include "shell/wx/tooltips_aside.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>

namespace {

// Goes down through internal children too, via forall.
void CollectTipped(GtkWidget* widget, gpointer found) {
    if (gtk_widget_get_has_tooltip(widget)) static_cast<std::vector<GtkWidget*>*>(found)->push_back(widget);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectTipped, found);
}

// Asks the toolkit again what the widget under the pointer shows: with its tooltip off, none.
void RequeryToolTip() {
    if (GdkDisplay* display = gdk_display_get_default()) gtk_tooltip_trigger_tooltip_query(display);
}

}  // namespace

ToolTipsAside::ToolTipsAside(const wxDialog* modal) {
    GtkWidget* own = modal ? modal->GetHandle() : nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* at = all; at; at = at->next) {
        auto* window = GTK_WIDGET(at->data);
        if (window != own && gtk_widget_get_visible(window)) CollectTipped(window, &m_off);
    }
    g_list_free(all);
    for (GtkWidget* widget : m_off) {
        // The reference keeps the widget alive until the destructor gives it back.
        g_object_ref(widget);
        gtk_widget_set_has_tooltip(widget, FALSE);
    }
    RequeryToolTip();
}

ToolTipsAside::~ToolTipsAside() {
    for (GtkWidget* widget : m_off) {
        gtk_widget_set_has_tooltip(widget, TRUE);
        g_object_unref(widget);
    }
}
