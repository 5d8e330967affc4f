// Propagations keep their index of the delays from one to the next: what it serves must be the
// list as it is now, with a stand-in put in a relationship's node (the Delay dialog's check), after
// local edits that move transitions or the ends of a delay, and after their undo and redo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_network.h"
#include "document/delay_propagation.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "tests/document/hand_written_edges.h"
#include "tests/document/timing_fixture.h"

namespace {

// a1 -> c3 (D1), c3 -> b3 (D2): moving c3 moves b3.
class KeptDelayNetwork : public TimingTest {
protected:
    KeptDelayNetwork() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        b = AddSignal("b", {{kStateLow, 10}, {kStateHigh, 40}, {kStateLow, 30}});
        c = AddSignal("c", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 20}, {kStateHigh, 30}});
        d1 = AddDelay("D1", "a", 1, "c", 3, "20");
        d2 = AddDelay("D2", "c", 3, "b", 3, "20");
        // A first propagation makes the index that the next ones keep.
        doc.Delays().PropagateDelayFresh(d1, 1, 1, nullptr, nullptr, nullptr);
    }

    void Edit(Relationship* live, const std::function<void(Relationship*)>& change) {
        Relationship* edited = CopyRelationship(live);
        change(edited);
        Commit(doc).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(live)).Push();
    }
    // The delay's end lies its value after its start.
    static bool Holds(const Relationship* r, const Waveform* from, const Waveform* to) {
        return std::fabs(At(to, r->endEdge) - At(from, r->startEdge) - std::stod(r->valueExpr)) < 1e-6;
    }

    Waveform* a = nullptr;
    Waveform* b = nullptr;
    Waveform* c = nullptr;
    Relationship* d1 = nullptr;
    Relationship* d2 = nullptr;
};

TEST_F(KeptDelayNetwork, AStandInPutInTheNodeOfItsDelayIsTheOneFound) {
    SListNode* node = SFirst(doc.m_relationships);
    ASSERT_EQ(node->item, d1);
    Relationship* trial = CopyRelationship(d1);
    SetHeapText(&trial->valueExpr, "24");
    node->item = trial;
    EXPECT_EQ(doc.Delays().CheckDelayApplies(trial, 1, 0), 1);
    ListHeader* changed = nullptr;
    WriteEdgesByHand([&] { doc.Delays().PropagateDelayFresh(trial, 1, 1, nullptr, &changed, nullptr); });
    node->item = d1;
    FreeRelationship(trial);
    // Reached again from D2, the delay in the node is the stand-in, already done: the live one
    // with its former value would have pulled a1 back.
    EXPECT_EQ(At(c, 3), 34.0);
    EXPECT_EQ(At(b, 3), 54.0);
    EXPECT_EQ(At(a, 1), 10.0);
    if (changed) ListDestroy(changed, FreeWaveformItem);
}

// A new delay, not in the list yet, meets the delays at its end whatever its start (the check of
// a delay before it is added): its start, met by none, may sort just before its end.
TEST_F(KeptDelayNetwork, ADelayNotInTheListMeetsTheDelaysAtItsEnd) {
    const DelayNetwork network(doc.m_waveforms, doc.m_relationships, 0);
    for (int k = 0; k < 100; ++k) {
        const std::string from = "s" + std::to_string(k);
        Relationship* added = MakeRelationship("N", kRelDelay, from.c_str(), 1, "c", 3, "20");
        std::vector<int> met;
        network.EachNeighbour(added, [&](int p) {
            met.push_back(p);
            return true;
        });
        FreeRelationship(added);
        EXPECT_EQ(met, (std::vector<int>{0, 1})) << "from " << from;
    }
}

TEST_F(KeptDelayNetwork, LocalEditsThatMoveTransitionsOrEndsAreFollowed) {
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"value", [this] { Edit(d1, [](Relationship* r) { SetHeapText(&r->valueExpr, "24"); }); }},
        // Two records before c3: both delays now name c7.
        {"pulse before the shared transition", [this] { doc.Edits().AddPulse(c, 0, 2 * kNs); }},
        {"value after the pulse", [this] { Edit(d1, [](Relationship* r) { SetHeapText(&r->valueExpr, "26"); }); }},
        {"D2 starts at a3",
         [this] {
             Edit(d2, [](Relationship* r) {
                 CopyName(r->startRow, "a");
                 r->startEdge = 3;
                 SetHeapText(&r->valueExpr, "15");
             });
         }},
        {"value once D2 left", [this] { Edit(d1, [](Relationship* r) { SetHeapText(&r->valueExpr, "22"); }); }},
        {"D2 back at D1's end",
         [this] {
             Edit(d2, [this](Relationship* r) {
                 CopyName(r->startRow, "c");
                 r->startEdge = d1->endEdge;
                 SetHeapText(&r->valueExpr, "20");
             });
         }},
        {"value with D2 back", [this] { Edit(d1, [](Relationship* r) { SetHeapText(&r->valueExpr, "25"); }); }},
    };
    auto expectHeld = [this](const std::string& when) {
        Waveform* from2 = std::string(d2->startRow) == "a" ? a : c;
        EXPECT_TRUE(Holds(d1, a, c)) << "D1 after " << when;
        EXPECT_TRUE(Holds(d2, from2, b)) << "D2 after " << when;
    };
    for (const auto& [name, step] : steps) {
        step();
        expectHeld(name);
    }
    EXPECT_EQ(d1->endEdge, 7) << "the pulse moved the transition the delays name";
    const double b3 = At(b, 3);
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
        doc.History().Undo();
        expectHeld(std::string("undo of ") + it->first);
    }
    for (const auto& step : steps) {
        doc.History().Redo();
        expectHeld(std::string("redo of ") + step.first);
    }
    EXPECT_EQ(At(b, 3), b3);
}

}  // namespace
