/*
 * Checks which edge of a window's client rectangle a dragged pane docks on when dropped, from the
 * pane's screen rectangle, the client rectangle, a reach of 32 pixels and the pointer. In the
 * first table the pointer stays fixed, so the pane's rectangle decides; in the second, the pointer
 * picks the edge a long pane reaches past.
 */
#include "platform/dock_edges.h"

#include <gtest/gtest.h>

using platform::DockEdge;
using platform::ScreenPoint;
using platform::ScreenRect;

TEST(DockEdges, APaneDroppedOnAnEdgeDocksThere) {
    // The cases read it as left 100, top 80, right 1100, bottom 780. Its centre, (600, 430), is
    // the pointer for the first table.
    const ScreenRect client{100, 80, 1100, 780};
    struct Case {
        ScreenRect pane;
        DockEdge edge;
        const char* what;
    };
    const Case cases[] = {
        {{100, 300, 130, 800}, DockEdge::Left, "on the left edge"},
        {{70, 300, 100, 800}, DockEdge::Left, "just outside the left edge"},
        {{132, 300, 162, 800}, DockEdge::Left, "32 pixels in: within reach"},
        {{133, 300, 163, 800}, DockEdge::None, "33 pixels in: out of reach"},
        {{1075, 200, 1105, 700}, DockEdge::Right, "on the right edge"},
        {{300, 70, 900, 100}, DockEdge::Top, "along the top"},
        {{95, 85, 700, 115}, DockEdge::Left, "in the top left corner: left first"},
        {{400, 300, 430, 800}, DockEdge::None, "in the middle"},
        {{100, 800, 130, 900}, DockEdge::None, "at the left edge but below the window"},
        {{1200, 70, 1800, 100}, DockEdge::None, "at the top's height but beside the window"},
        {{900, 82, 1600, 112}, DockEdge::Top, "a row along the top reaching past the right edge"},
    };
    // A pane whose left side is 32 pixels inside the left edge (132) still docks, and one at 33
    // pixels (133) does not, so the reach is inclusive.
    for (const Case& c : cases) EXPECT_EQ(DockEdgeForDrop(c.pane, client, 32, {600, 430}), c.edge) << c.what;

    // Dragged by its title, a row of buttons reaches past the edge it was taken to: the pointer
    // let go there says which.
    struct Taken {
        ScreenRect pane;
        ScreenPoint pointer;
        DockEdge edge;
        const char* what;
    };
    const Taken taken[] = {
        {{1060, 300, 1800, 330}, {1090, 310}, DockEdge::Right, "a row taken to the right edge"},
        {{1060, 300, 1800, 330}, {1120, 310}, DockEdge::Right, "a row taken just past the right edge"},
        {{500, 300, 1240, 330}, {520, 310}, DockEdge::None, "a row let go in the middle, reaching past the right"},
        {{-400, 300, 300, 330}, {110, 310}, DockEdge::Left, "a row taken to the left edge"},
        {{500, -200, 530, 400}, {515, 90}, DockEdge::Top, "a column taken to the top"},
        {{1060, 900, 1800, 930}, {1090, 910}, DockEdge::None, "past the right edge but below the window"},
    };
    // A pane of the same size and position docks or not by the pointer alone. A pointer at (520,
    // 310), far from every edge, docks nowhere.
    for (const Taken& c : taken) EXPECT_EQ(DockEdgeForDrop(c.pane, client, 32, c.pointer), c.edge) << c.what;
}
