#include "platform/dock_edges.h"

#include <cstdlib>
#include <utility>

namespace platform {

DockEdge DockEdgeForDrop(const ScreenRect& pane, const ScreenRect& client, int reach) {
    const bool acrossRows = pane.top < client.bottom && pane.bottom > client.top;
    const bool acrossColumns = pane.left < client.right && pane.right > client.left;
    if (acrossRows && std::abs(pane.left - client.left) <= reach) return DockEdge::Left;
    if (acrossRows && std::abs(pane.right - client.right) <= reach) return DockEdge::Right;
    if (acrossColumns && std::abs(pane.top - client.top) <= reach) return DockEdge::Top;
    // A pane dragged by its title to an edge can reach far past it: a row of buttons taken to
    // the right edge has most of its length beyond it. A pane lying partly in the window docks
    // at the edge it passes furthest.
    if (!acrossRows || !acrossColumns) return DockEdge::None;
    DockEdge edge = DockEdge::None;
    int furthest = 0;
    for (const auto& [past, side] : {std::pair{client.left - pane.left, DockEdge::Left},
                                     std::pair{pane.right - client.right, DockEdge::Right},
                                     std::pair{client.top - pane.top, DockEdge::Top}}) {
        if (past > furthest) {
            furthest = past;
            edge = side;
        }
    }
    return edge;
}

}  // namespace platform
