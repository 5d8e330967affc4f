/*
 * Keeps a registry from document name to the factory for its view window. CreateViewWindow falls
 * back to a blank panel that still adds itself to the document's views, so ViewOfWindow can find a
 * View behind each window it returns.
 */
#include "platform/wx/doc_view_wx.h"

#include <map>

namespace {
std::map<std::string, ViewWindowFactory>& Factories() {
    // A function-local static is built on first use, so registering from another static
    // initialiser still finds the map.
    static std::map<std::string, ViewWindowFactory> factories;
    return factories;
}
}  // namespace

void RegisterViewWindowFactory(const std::string& documentName, ViewWindowFactory factory) {
    // Registering a name again replaces the earlier factory.
    Factories()[documentName] = std::move(factory);
}

wxWindow* CreateViewWindow(const std::string& documentName, wxWindow* parent, Document& doc) {
    auto it = Factories().find(documentName);
    // A factory that returns null also gets the blank view.
    if (it != Factories().end())
        if (wxWindow* w = it->second(parent, doc)) return w;
    return new BlankViewWindow(parent, doc);
}

View* ViewOfWindow(wxWindow* window) { return dynamic_cast<View*>(window); }

BlankViewWindow::BlankViewWindow(wxWindow* parent, Document& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundColour(*wxWHITE);
    doc.AddView(this);
}
