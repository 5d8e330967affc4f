#pragma once
// The window side of the document/view contract: which window shows a document of each kind in a
// frame's pane. A view window is a wxWindow that is also a View of its document; the frames find
// the View behind a window with ViewOfWindow.
#include <functional>
#include <string>

#include <wx/panel.h>

#include "platform/doc_view.h"

// Creates the window of a view of `doc` as a child of `parent`.
using ViewWindowFactory = std::function<wxWindow*(wxWindow* parent, Document& doc)>;

// Kinds are named by their document name ("Untitled ", "Log Output ", "Edit Parameters ").
void RegisterViewWindowFactory(const std::string& documentName, ViewWindowFactory factory);
// The registered window, or a blank view when the kind has none yet.
wxWindow* CreateViewWindow(const std::string& documentName, wxWindow* parent, Document& doc);

View* ViewOfWindow(wxWindow* window);

// A view that shows nothing: it keeps its place in the document's views until a real view
// window exists for the kind.
class BlankViewWindow : public wxPanel, public View {
public:
    BlankViewWindow(wxWindow* parent, Document& doc);
};
