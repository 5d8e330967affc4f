#include "platform/dock_edges.h"

#include <cstdlib>

namespace platform {

DockEdge DockEdgeForDrop(const ScreenRect& pane, const ScreenRect& client, int reach) {
    const bool acrossRows = pane.top < client.bottom && pane.bottom > client.top;
    const bool acrossColumns = pane.left < client.right && pane.right > client.left;
    if (acrossRows && std::abs(pane.left - client.left) <= reach) return DockEdge::Left;
    if (acrossRows && std::abs(pane.right - client.right) <= reach) return DockEdge::Right;
    if (acrossColumns && std::abs(pane.top - client.top) <= reach) return DockEdge::Top;
    return DockEdge::None;
}

}  // namespace platform
