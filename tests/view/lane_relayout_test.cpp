#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "view/recording_surface.h"
#include "view/timing_view.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

// Every entry of a lane layout, with its lane counts, as text: two layouts are the same when
// their texts are.
std::string Dump(const view::LaneLayout& l) {
    std::string out;
    for (int c : l.laneCounts) out += std::to_string(c) + ",";
    out += "\n";
    for (const view::LaneEntry& e : l.entries)
        out += std::to_string(e.row) + " " + std::to_string(e.lane) + " " +
               static_cast<const Relationship*>(e.object)->name + " " + std::to_string(e.t1) + " " +
               std::to_string(e.t2) + "\n";
    return out;
}

template <class D>
class LaneRelayout : public ::testing::Test {
protected:
    // Rows A, B, C; B hosts three delays that share its lanes, C hosts one from B.
    void SetUp() override {
        a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
        b = d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
        d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 450}});
        d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
        d2 = d.AddRelationship("D2", kRelDelay, "A", 3, "B", 3, "B");
        d.AddRelationship("D3", kRelDelay, "A", 1, "B", 3, "B");
        d.AddRelationship("D4", kRelDelay, "B", 1, "C", 1, "C");
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().RecalcLayout(0);
    }
    // Lanes kept through RowsChanged against lanes worked out from nothing.
    void Check(const std::function<void()>& edit, std::vector<const Waveform*> rows,
               std::vector<const void*> objects) {
        view::CTimingView kept(d, view::ViewEnvironment{});
        kept.OnInitialUpdate();
        const std::string before = Dump(kept.Lanes());
        edit();
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().RecalcLayout(0);
        kept.RowsChanged(rows, objects);
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        const std::string now = Dump(fresh.Lanes());
        EXPECT_NE(before, now) << "the edit changed nothing";
        EXPECT_EQ(Dump(kept.Lanes()), now);
        // The paints agree too.
        view::RecordingSurface p1, p2;
        kept.OnDraw(p1);
        fresh.OnDraw(p2);
        EXPECT_EQ(p1.Count(), p2.Count());
    }
    D d;
    Waveform *a = nullptr, *b = nullptr;
    Relationship *d1 = nullptr, *d2 = nullptr;
};

using Sources = ::testing::Types<Diagram, StandInDiagram>;
TYPED_TEST_SUITE(LaneRelayout, Sources);

TYPED_TEST(LaneRelayout, AnEdgeMoveRelaysTheRowsThatHostItsRelationships) {
    // A's second edge moves left so that D2 no longer clears D1: lanes on B change.
    auto edit = [this] {
        auto* first = static_cast<Edge*>(SFirst(this->a->edges)->next->item);
        auto* second = static_cast<Edge*>(SFirst(this->a->edges)->next->next->item);
        first->duration -= 25e6;
        second->duration += 25e6;
        MarkEdgesChanged(this->a);
    };
    this->Check(edit, {this->a}, {});
}

TYPED_TEST(LaneRelayout, MovedEndsAndANewHostRelayOldAndNewHosts) {
    auto edit = [this] {
        this->d2->endEdge = 5;
        this->d1->startEdge = 3;
        CopyName(this->d1->hostRow, "C");
        CopyName(this->d1->endRow, "C");
    };
    this->Check(edit, {}, {this->d1, this->d2});
}

TYPED_TEST(LaneRelayout, RowsComingOrGoingLayEverythingOutAgain) {
    auto edit = [this] { this->d.AddWave("E", kStateLow, {{kStateLow, 500}}); };
    view::CTimingView kept(this->d, view::ViewEnvironment{});
    kept.OnInitialUpdate();
    kept.Lanes();
    edit();
    kept.RowsChanged({});
    EXPECT_EQ(kept.Lanes().rows.size(), 4u);
}

}  // namespace
