/*
 * Creates a live-updating splitter with a 3D sash at firstSize, then clears its minimum size so
 * that it can shrink below firstSize.
 */
#include "view/wx/pane_splitter.h"

#include <wx/splitter.h>

namespace view {

wxSplitterWindow* NewPaneSplitter(wxWindow* parent, const wxSize& firstSize, int minimumPaneSize) {
    auto* splitter = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, firstSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
    splitter->SetMinSize(wxDefaultSize);
    splitter->SetMinimumPaneSize(minimumPaneSize);
    return splitter;
}

}  // namespace view
