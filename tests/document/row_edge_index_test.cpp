// The edge index of a propagation answers as the walks of edge_timing.h do, to the last bit,
// through the moves it is told of and the writes it is not.
#include <gtest/gtest.h>

#include "document/edge_timing.h"
#include "document/row_edge_index.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

namespace {

class RowEdgeIndexTest : public TimingTest {
protected:
    // Durations that do not add up exactly in binary.
    RowEdgeIndexTest() {
        row = AddSignal("S", {{kStateHigh, 0.1}, {kStateLow, 1.0 / 3}, {kStateHigh, 0.7}, {kStateLow, 2.0 / 3},
                              {kStateHigh, 0.3}, {kStateLow, 10}});
    }
    // Every index the propagation asks for, against the walks.
    void ExpectAsWalked(const char* when) {
        SCOPED_TRACE(when);
        for (std::int32_t i : {kEndOfEdges, -3, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 40}) {
            EXPECT_EQ(index.Time(row, i), GetEdgeTime(row, i)) << i;
            EXPECT_EQ(index.Node(row, i), FindEdgeNodeByIndex(row, i)) << i;
        }
    }
    // Moves transition t by shift as a propagation does: stamped, the sum of the two records kept.
    void Move(std::int32_t t, double shift, bool tell) {
        const std::uint64_t seen = row->edgeStamp;
        StampHandWrittenEdges(row);
        FindEdgeByIndex(row, t - 1)->duration += shift;
        FindEdgeByIndex(row, t + 1)->duration -= shift;
        if (tell) index.Moved(row, t, seen);
    }
    Waveform* row;
    RowEdgeIndex index;
};

}  // namespace

TEST_F(RowEdgeIndexTest, AnswersAsTheWalksThroughMovesToldAndUntold) {
    ExpectAsWalked("filled");
    Move(3, 0.1 * kNs / 3, true);
    ExpectAsWalked("a move told");
    Move(7, -kNs / 7, true);
    Move(3, -0.1 * kNs / 3, true);
    ExpectAsWalked("moves told, one taken back");
    Move(5, 0.25 * kNs, false);
    ExpectAsWalked("a write not told");
    // A move told after one that was not: the entry missed a write, so it is filled again.
    Move(5, -0.25 * kNs, false);
    Move(9, 0.5 * kNs, true);
    ExpectAsWalked("a move told after one not told");
}

TEST_F(RowEdgeIndexTest, ARowNumberedOtherwiseIsWalked) {
    FindEdgeByIndex(row, 4)->index = 5;  // as a row being renumbered can stand
    StampHandWrittenEdges(row);
    ExpectAsWalked("unnumbered");
    row->kind = kKindClock;  // a clock counts from its offset
    row->clockOffset = 0.5 * kNs;
    RenumberEdges(row);
    ExpectAsWalked("a clock with an offset");
}
