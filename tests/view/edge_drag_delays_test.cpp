// An edge dragged with the delays tied to it: each transition the delays tie to it moves with it
// once, however many delays reach it, so that every delay still holds.
#include <gtest/gtest.h>

#include <vector>

#include "document/edit_history.h"
#include "tests/document/timing_fixture.h"
#include "view/interaction/edge_drag.h"

namespace {

class EdgeDragDelays : public TimingTest {
protected:
    EdgeDragDelays() {
        // A rises at 10, B at 20, C at 30; D2 ties B's rise to A's, D1 C's rise to B's.
        a = AddSignal("A", {{kStateLow, 10}, {kStateHigh, 50}});
        b = AddSignal("B", {{kStateLow, 20}, {kStateHigh, 40}});
        c = AddSignal("C", {{kStateLow, 30}, {kStateHigh, 30}});
        AddDelay("D2", "A", 1, "B", 1, "10");
        AddDelay("D1", "B", 1, "C", 1, "10");
    }
    // C's rise dragged 5 ns later and released.
    void DragC() {
        view::EdgeDrag drag;
        drag.Begin(doc, c, 0, kNs);
        ASSERT_EQ(drag.MoveTo(drag.PressTime() + 5 * kNs), view::EdgeDrag::Step::Moved);
        drag.Commit();
    }
    std::vector<double> Rises() const { return {At(a, 1), At(b, 1), At(c, 1)}; }
    Waveform *a, *b, *c;
};

}  // namespace

TEST_F(EdgeDragDelays, ATransitionTiedTwiceMovesOnce) {
    const struct {
        const char* name;
        const char *startRow, *endRow, *value;
    } cases[] = {
        {"a second delay from B's rise to C's", "B", "C", "10"},
        {"a delay back from C's rise to B's", "C", "B", "-10"},
        {"a delay from A's rise back to the dragged one", "A", "C", "20"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        AddDelay("D3", k.startRow, 1, k.endRow, 1, k.value);
        DragC();
        EXPECT_EQ(Rises(), (std::vector<double>{15, 25, 35}));
        EXPECT_TRUE(BrokenDelays().empty());
        doc.History().Undo();
        EXPECT_EQ(Rises(), (std::vector<double>{10, 20, 30}));
        ListRemove(doc.m_relationships, SLast(doc.m_relationships), FreeRelationship);
    }
}
