#include "platform/dock_edges.h"

#include <cstdlib>
#include <initializer_list>
#include <tuple>

namespace platform {

DockEdge DockEdgeForDrop(const ScreenRect& pane, const ScreenRect& client, int reach, ScreenPoint pointer) {
    const bool acrossRows = pane.top < client.bottom && pane.bottom > client.top;
    const bool acrossColumns = pane.left < client.right && pane.right > client.left;
    if (acrossRows && std::abs(pane.left - client.left) <= reach) return DockEdge::Left;
    if (acrossRows && std::abs(pane.right - client.right) <= reach) return DockEdge::Right;
    if (acrossColumns && std::abs(pane.top - client.top) <= reach) return DockEdge::Top;
    if (!acrossRows || !acrossColumns) return DockEdge::None;
    // Reaching past an edge alone says nothing (a long row let go in the middle of a narrow
    // window passes its right edge): the pointer tells where it was taken.
    const bool pointerRows = pointer.y >= client.top && pointer.y < client.bottom;
    const bool pointerColumns = pointer.x >= client.left && pointer.x < client.right;
    DockEdge edge = DockEdge::None;
    int furthest = 0;
    for (const auto& [past, side, near] :
         {std::tuple{client.left - pane.left, DockEdge::Left, pointerRows && std::abs(pointer.x - client.left) <= reach},
          std::tuple{pane.right - client.right, DockEdge::Right,
                     pointerRows && std::abs(pointer.x - client.right) <= reach},
          std::tuple{client.top - pane.top, DockEdge::Top,
                     pointerColumns && std::abs(pointer.y - client.top) <= reach}}) {
        if (near && past > furthest) {
            furthest = past;
            edge = side;
        }
    }
    return edge;
}

}  // namespace platform
