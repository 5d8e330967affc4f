#pragma once
// The panes of one split diagram window share one tool: the tool a command started in one pane
// moves to whichever pane the user turns to. It follows the mouse into a pane while no step of it
// is under way, and a click in another pane takes it even between the two clicks of a two-click
// tool (which then starts afresh there).
#include <functional>
#include <vector>

namespace view {

class TimingViewWindow;

// The panes of the window, the one given among them.
using PaneList = std::function<std::vector<TimingViewWindow*>()>;
// Called with the pane that took the tool over.
using ToolTaken = std::function<void(TimingViewWindow*)>;

// Watches a pane's mouse so that it takes the tool over from its sibling panes.
void ShareToolWithSiblingPanes(TimingViewWindow* pane, PaneList panes, ToolTaken taken);

}  // namespace view
