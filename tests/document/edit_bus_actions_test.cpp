// Actions on an expanded bus and its bit rows: the bit rows follow every change of the bus, and
// undo and redo give back exactly what was there.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "document/action_history.h"
#include "document/bus_rows.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "tests/document/edit_fixture.h"

namespace {

class BusActions : public EditTest {
public:
    BusActions() {
        bus = AppendExpandedBus(doc, "D[3:0]", 3, {{kStateValid, 10}, {kStateValid, 20}, {kStateInvalid, 30}}, 5);
        // What a bit row holds of its own, which neither side derives from the other.
        Waveform* bit = BitRow("D_2");
        bit->height = 900;
        FindEdgeByIndex(bit, 2)->maxUncertainty = 0.5 * kNs;
        doc.Layout().RecalcLayout(1);
    }
    Waveform* BitRow(const char* name) { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
    Waveform* bus;
};

struct BusCase {
    const char* undoText;
    std::function<void(BusActions&)> perform;
};

// Shown by its Undo text in test names and messages.
void PrintTo(const BusCase& c, std::ostream* os) { *os << c.undoText; }

const BusCase kBusCases[] = {
    {"Add State", [](BusActions& t) { t.d.Edits().AddState(t.bus, 5 * kNs); }},
    {"Modif State level", [](BusActions& t) { t.d.Edits().SetStateLevel(t.bus, 2, kStateInvalid); }},
    {"Del State", [](BusActions& t) { t.d.Edits().DeleteState(t.bus, 4); }},
    {"Add Pulse", [](BusActions& t) { t.d.Edits().AddPulse(t.bus, 2, 5 * kNs); }},
    {"Move Signal 'D[3:0]'", [](BusActions& t) { t.d.Edits().MoveWaveform("D[3:0]", nullptr); }},
    {"Del signal 'D[3:0]'", [](BusActions& t) { t.d.Edits().DeleteWaveform("D[3:0]"); }},
    {"Edit Signal 'D[3:0]'",
     [](BusActions& t) {
         Waveform* edited = CopyWaveform(t.bus, 1);
         edited->condensed = 1;
         t.d.Edits().EditWaveform(edited, "D[3:0]", 0);
     }},
    {"Smooth All", [](BusActions& t) { t.d.Edits().SmoothWaveforms(nullptr); }},
    // A change on a bit row rebuilds the bus from its bits: undo gives back the bus's own values.
    {"Modif State level", [](BusActions& t) { t.d.Edits().SetStateLevel(t.BitRow("D_0"), 0, -1); }},
    {"Del State", [](BusActions& t) { t.d.Edits().DeleteState(t.BitRow("D_1"), 2); }},
    {"Add State", [](BusActions& t) { t.d.Edits().AddState(t.BitRow("D_3"), 5 * kNs); }},
    {"Edit Edge", [](BusActions& t) { t.d.Edits().EditEdge(t.BitRow("D_0"), 0, 14); }},
    // A delay that moves the bus's first transition, from 10 ns to 18 ns.
    {"Insert Delay",
     [](BusActions& t) {
         t.d.Edits().InsertRelationship(MakeRelationship("Delay1", kRelDelay, "a", 1, "D[3:0]", 1, "8"));
         EXPECT_DOUBLE_EQ(t.At(t.bus, 1), 18);
         for (const char* bit : {"D_0", "D_1", "D_2", "D_3"}) EXPECT_DOUBLE_EQ(t.At(t.BitRow(bit), 1), 18) << bit;
     }},
};

class EveryBusAction : public BusActions, public ::testing::WithParamInterface<BusCase> {
public:
    void TestBody() override {}
};

class BusActionTest : public ::testing::TestWithParam<BusCase> {};

}  // namespace

TEST_P(BusActionTest, PerformUndoRedoUndo) {
    EveryBusAction t;
    const BusCase& c = GetParam();
    const std::size_t rows = t.RowNames().size();
    ASSERT_EQ(rows, 6u + 4u) << "four bit rows above the bus";
    const auto before = t.Snapshot();
    c.perform(t);
    EXPECT_EQ(t.UndoText(), c.undoText);
    const auto performed = t.Snapshot();
    t.d.History().Undo();
    EXPECT_EQ(t.Snapshot(), before) << "undo did not restore the diagram";
    t.d.History().Redo();
    EXPECT_EQ(t.Snapshot(), performed) << "redo did not repeat the action";
    t.d.History().Undo();
    EXPECT_EQ(t.Snapshot(), before) << "the second undo did not restore the diagram";
}

INSTANTIATE_TEST_SUITE_P(Bus, BusActionTest, ::testing::ValuesIn(kBusCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.undoText; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name + "_" + std::to_string(info.index);
});

// The bit rows lose the transition that ended the bus's last state with it, and so does what hung
// on it there.
TEST_F(BusActions, DeletingTheLastStateTakesWhatHangsOnItsEndOnTheBitRows) {
    AddRelationship("FromBit", kRelMeasure, "D_1", 5, "b", 3, nullptr);
    const auto before = Snapshot();
    doc.Edits().DeleteState(static_cast<Waveform*>(FindWaveformByName("D_2", doc.m_waveforms)->item), 4);
    ASSERT_EQ(ListCount(bus->edges), 2);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    EXPECT_EQ(FindRelationshipByName("FromBit", doc.m_relationships), nullptr);
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

namespace {

// A bit row is part of its bus: it is neither deleted nor moved on its own, and no row moves in
// among the bit rows; such an edit records nothing and leaves the diagram as it was.
TEST_F(BusActions, BitRowsAreNotDeletedOrMovedApartFromTheirBus) {
    const struct {
        const char* name;
        std::function<void(BusActions&)> edit;
    } cases[] = {
        {"Delete Signal of a bit row", [](BusActions& t) { t.d.Edits().DeleteWaveform("D_1"); }},
        {"a bit row moved to the top", [](BusActions& t) { t.d.Edits().MoveWaveform("D_1", nullptr); }},
        {"a bit row moved after its bus", [](BusActions& t) { t.d.Edits().MoveWaveform("D_3", "D[3:0]"); }},
        {"a row moved in among the bit rows",
         [](BusActions& t) { t.d.Edits().MoveWaveform(GetObjectNamePtr(SFirst(t.d.m_waveforms)->item), "D_1"); }},
    };
    const auto before = Snapshot();
    for (const auto& c : cases) {
        c.edit(*this);
        EXPECT_EQ(UndoText(), "(none)") << c.name;
        EXPECT_EQ(Snapshot(), before) << c.name;
    }
}

}  // namespace
