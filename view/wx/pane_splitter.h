#pragma once
// The splitters of a diagram window's panes.
#include <wx/gdicmn.h>

class wxSplitterWindow;
class wxWindow;

namespace view {

// A splitter that starts at firstSize (so that its panes need not lay out their scroll bars in
// less before the window is placed) but may then shrink to any size: a window made with a size
// takes that size as its minimum, and a split would then leave no room for its second pane.
wxSplitterWindow* NewPaneSplitter(wxWindow* parent, const wxSize& firstSize, int minimumPaneSize);

}  // namespace view
