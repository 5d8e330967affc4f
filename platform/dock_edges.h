#pragma once
// Where a floating pane dropped by the user docks: at the edge of the main window's client area
// that it was dropped on, or nowhere (it stays floating). Rectangles in screen pixels.
namespace platform {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct ScreenPoint {
    int x = 0, y = 0;
};

enum class DockEdge { None, Left, Top, Right };

// The pane docks at an edge when its own matching edge lies within `reach` pixels of it (inside
// or outside) and the two overlap along that edge; left is tried first, then right, then top.
// A pane lying partly in the window and reaching past an edge docks there when it was let go
// with the pointer within reach of that edge: a row of buttons dragged by its title to the right
// edge has most of its length beyond it.
DockEdge DockEdgeForDrop(const ScreenRect& pane, const ScreenRect& client, int reach, ScreenPoint pointer);

}  // namespace platform
