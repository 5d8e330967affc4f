#include "dialogs/edge_prop_dlg.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "platform/binary_stream.h"
#include "tests/document/hand_written_edges.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/document/edit_fixture.h"

namespace {
using namespace edge_dlg;

class EdgeDialog : public DialogTest {
protected:
    EdgeDialog() {
        // Records 0, 2, 4, 6 start at 0, 10, 20 (falling, 20 long) and 40.
        sig = AddSignal("sig", {{kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        Edge* e = FindEdgeByIndex(sig, 4);
        e->minUncertainty = 1 * kNs;
        e->maxUncertainty = 2 * kNs;
        e->labelType = kLabelTime;
    }
    std::vector<std::string> Typed(std::vector<std::pair<int, const char*>> typed, int index = 4) {
        messages.Clear();
        host.Then([&](Dialog& d) {
            for (auto [id, text] : typed) d.Type(id, text);
            d.Press(kIdOk);
            d.Cancel();
        });
        EditEdgeProperties(doc, sig, index);
        return Shown();
    }
    Waveform* sig;
};

TEST_F(EdgeDialog, OpensOnTheEdgeWithDefaultsAndUnits) {
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Template().title, "Edge Properties");
        EXPECT_EQ(d.Text(kTime), "0");
        EXPECT_EQ(d.Text(kEarliest), "Default");
        EXPECT_EQ(d.Text(kLatest), "Default");
        EXPECT_EQ(d.Text(kTimeUnit), "ns");
        EXPECT_EQ(d.Text(kName), "sig");
        EXPECT_EQ(d.Text(kGlobal), "0.00 (0.00+0.00)");
        EXPECT_EQ(d.State(kLabel).items,
                  (std::vector<std::string>{"Waveform Default", "Blank", "Skip", "Time", "Sequential (Edge)",
                                            "Uncertainty (Edge)"}));
        EXPECT_FALSE(d.IsEnabled(kPrevious));
        d.Press(kPrevious);  // nothing before the first: nothing happens
        EXPECT_EQ(d.Text(kTime), "0");
    });
    EditEdgeProperties(doc, sig, 0);
}

TEST_F(EdgeDialog, NextCarriesNoFieldOfThePreviousEdge) {
    host.Then([](Dialog& d) {
        d.Type(kTime, "5");
        d.Type(kEarliest, "3");
        EXPECT_EQ(d.Text(kTime), "5");  // typing a bound keeps the typed time
        d.Click(kArrowHead);
        d.Press(kNext);
        EXPECT_EQ(d.Text(kTime), "20");
        EXPECT_EQ(d.Text(kEarliest), "1.00");
        EXPECT_EQ(d.Text(kLatest), "2.00");
        EXPECT_FALSE(d.IsChecked(kArrowHead));
        EXPECT_EQ(d.Text(kLabel), "Time");
        d.Press(kIdOk);
    });
    EditEdgeProperties(doc, sig, 2);
    EXPECT_EQ(UndoText(), "(none)");  // the edge shown last was left as it was
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(sig, 4)->minUncertainty, 1 * kNs);
    EXPECT_EQ(FindEdgeByIndex(sig, 4)->arrowHead, 0);
    EXPECT_EQ(FindEdgeByIndex(sig, 2)->minUncertainty, kUncertaintyUnset);
    EXPECT_DOUBLE_EQ(At(sig, 3), 20);
}

// Each refusal starts with its check's message and names what it refused, what is in the way and
// what would pass.
TEST_F(EdgeDialog, ChecksRefuseWithTheirMessages) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Typed({{kLatest, "-1"}}), V{"'Uncertainty' must be 0 or positive value"});
    EXPECT_EQ(Typed({{kTime, "1.5"}}),
              V{"'Time' should be numeric and not negative\nYou typed \"1.5\": type a whole number of ns, 0 or more."});
    EXPECT_EQ(Typed({{kTime, "9"}}), V{"Time Value too small\n9 ns would put the edge before the previous edge of sig, "
                                       "at 10 ns: type 10 ns or more."});
    EXPECT_EQ(Typed({{kTime, "40"}}), V{"Time Value too big\n40 ns would put the edge on or past the next edge of sig, "
                                        "at 40 ns: type less than 40 ns."});
    EXPECT_EQ(Typed({{kTime, "75"}}, 6), V{"Time Value too big\n75 ns would put the edge on or past the end of the last "
                                           "state of sig, at 70 ns: type less than 70 ns."});
    EXPECT_EQ(Typed({{kLatest, "19"}}), V{"Uncertainty too Big\nThe latest uncertainty 19 ns does not fit the state "
                                          "after the edge of sig (20 ns): type less than 19 ns."});
    EXPECT_EQ(Typed({{kLatest, "18.9"}}), V{});
    EXPECT_EQ(Typed({{kEarliest, "9"}}), V{"Uncertainty too Big\nThe earliest uncertainty 9 ns does not fit the state "
                                           "before the edge of sig (10 ns): type less than 9 ns."});
    EXPECT_EQ(Typed({{kEarliest, "DEFAULT"}, {kLatest, "default"}}), V{});
    EXPECT_EQ(FindEdgeByIndex(sig, 4)->minUncertainty, kUncertaintyUnset);
    EXPECT_EQ(Typed({{kTime, "0"}}, 0), V{});  // the first edge may go to 0
}

// The time is shown as the edge has it, whole or not; left so, the edge stays where it is, and the
// delay that drives it from a clock is not tried with it moved.
TEST_F(EdgeDialog, AnEdgeADelayDrivesKeepsItsTimeLeftAsShown) {
    AddRow("CLK", kKindClock, kStateLow, {{kStateLow, 50}, {kStateHigh, 50}});
    Waveform* dq = AddSignal("DQ", {{kStateLow, 52.5}, {kStateHigh, 47.5}});
    AddDelay("tCO", "CLK", 1, "DQ", 1, "2.5");
    ASSERT_DOUBLE_EQ(At(dq, 1), 52.5);
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kTime), "52.5");
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditEdgeProperties(doc, dq, 2);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_DOUBLE_EQ(At(dq, 1), 52.5);
    // A typed time is what the user asked for, and the clock refuses it.
    host.Then([](Dialog& d) {
        d.Type(kTime, "54");
        d.Press(kIdOk);
        d.Cancel();
    });
    EditEdgeProperties(doc, dq, 2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Some Clock does not allow this operation\nDelay 'tCO' (2.5): CLK's "
                                                "edge would have to move to 51.5 ns, and CLK is a clock. Change its "
                                                "value: a clock's edges move only with the clock's own settings."});
}

// An edge between units, shown as it is: a change of its bounds alone keeps its time, and Undo
// gives back the bounds it had.
TEST_F(EdgeDialog, ABoundsChangeKeepsATimeBetweenUnits) {
    Waveform* dq = AddSignal("DQ", {{kStateLow, 20.25}, {kStateHigh, 10}});
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kTime), "20.25");
        d.Type(kLatest, "3");
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditEdgeProperties(doc, dq, 2);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(UndoText(), "Edit Edge");
    EXPECT_DOUBLE_EQ(At(dq, 1), 20.25);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(dq, 2)->maxUncertainty, 3 * kNs);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(dq, 1), 20.25);
    EXPECT_EQ(FindEdgeByIndex(dq, 2)->maxUncertainty, kUncertaintyUnset);
}

TEST_F(EdgeDialog, ATimeOrBoundsChangeMovesTheEdgeOtherwiseItIsReplaced) {
    Typed({{kLabelEdit, "x"}});
    EXPECT_EQ(UndoText(), "Edit Edge");
    EXPECT_DOUBLE_EQ(At(sig, 3), 20);
    Typed({{kTime, "25"}});
    EXPECT_DOUBLE_EQ(At(sig, 3), 25);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(sig, 3), 20);
}

TEST_F(EdgeDialog, ATimeADelayCannotFollowIsRefused) {
    Waveform* other = AddSignal("other", {{kStateLow, 5}, {kStateHigh, 10}});
    (void)other;
    AddDelay("D", "other", 1, "sig", 3, "15");  // other rises at 5: sig falls at 20
    std::vector<std::string> shown = Typed({{kTime, "30"}});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_DOUBLE_EQ(At(sig, 3), 20);  // put back exactly
    EXPECT_EQ(UndoText(), "(none)");
}

// The first record's edge is the row's start: a time typed for it moves every transition after
// it, and delays ending on each of them put them all back. That changes nothing, so it is no
// step, as a drag left as found is none.
TEST_F(EdgeDialog, AFirstRecordsTimeTheDelaysPutBackIsNoStep) {
    AddSignal("other", {{kStateLow, 5}, {kStateHigh, 10}});
    // other rises at 5: sig's transitions at 10, 20, 40 and its end at 70
    AddDelay("D1", "other", 1, "sig", 1, "5");
    AddDelay("D3", "other", 1, "sig", 3, "15");
    AddDelay("D5", "other", 1, "sig", 5, "35");
    AddDelay("D7", "other", 1, "sig", 7, "65");
    EXPECT_TRUE(Typed({{kTime, "4"}}, 0).empty());
    EXPECT_DOUBLE_EQ(At(sig, 1), 10);
    EXPECT_DOUBLE_EQ(At(sig, 5), 40);
    EXPECT_DOUBLE_EQ(At(sig, 7), 70);
    EXPECT_EQ(UndoText(), "(none)");
}

// Two delays in a cycle that cannot both hold, each stuck for room: a time that frees the room
// would set one moving the other for ever, so it is refused, naming the delay left broken, and
// nothing moves. The first record's edge is the row's start: a time typed for it moves every
// transition after it, which frees the room as well.
class EdgeDialogStuckCycle;
struct StuckCycle {
    const char* what;
    void (*build)(EdgeDialogStuckCycle&);  // the other row and the two delays
    const char* typed;
    int record;
};
void PrintTo(const StuckCycle& c, std::ostream* os) { *os << c.what; }

class EdgeDialogStuckCycle : public EdgeDialog, public ::testing::WithParamInterface<StuckCycle> {
public:
    static void OnALaterRecord(EdgeDialogStuckCycle& t) {
        t.AddSignal("other", {{kStateLow, 30}, {kStateHigh, 40}});
        t.AddDelay("D1", "other", 1, "sig", 3, "25");   // sig's fall at 55, past its rise at 40
        t.AddDelay("D2", "sig", 3, "other", 1, "-21");  // other's rise at -1, before the row starts
    }
    static void OnTheFirstRecord(EdgeDialogStuckCycle& t) {
        t.AddSignal("other", {{kStateLow, 30}, {kStateHigh, 10}, {kStateLow, 20}});
        t.AddDelay("D1", "sig", 1, "other", 1, "35");   // other's rise at 45, past its fall at 40
        t.AddDelay("D2", "other", 1, "sig", 1, "-34");  // sig's rise at -4, before the row starts
    }
};

TEST_P(EdgeDialogStuckCycle, ATimeThatWouldSetItMovingIsRefused) {
    const StuckCycle& c = GetParam();
    c.build(*this);
    EXPECT_EQ(Typed({{kTime, c.typed}}, c.record), std::vector<std::string>{"Cannot apply. Offending delay 'D1'"});
    EXPECT_DOUBLE_EQ(At(sig, 1), 10);  // put back exactly
    EXPECT_DOUBLE_EQ(At(sig, 3), 20);
    EXPECT_DOUBLE_EQ(At(sig, 5), 40);
    EXPECT_EQ(UndoText(), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Cycles, EdgeDialogStuckCycle,
                         ::testing::Values(StuckCycle{"a later record's time", EdgeDialogStuckCycle::OnALaterRecord, "65", 6},
                                           StuckCycle{"the first record's time", EdgeDialogStuckCycle::OnTheFirstRecord,
                                                      "9", 0}));

// A Text label, which the edge's choices do not hold, shows as no choice and survives an OK that
// changed something else; picking a choice replaces it.
TEST_F(EdgeDialog, ALabelTheDialogCannotShowIsKeptUnlessAnotherIsPicked) {
    Edge* e = FindEdgeByIndex(sig, 4);
    e->labelType = kLabelText;
    SetEdgeExpressionText(e, "Next address");
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Selection(kLabel), -1);
        EXPECT_EQ(d.Text(kLabel), "");
        d.Type(kLatest, "3");
        d.Press(kIdOk);
    });
    EditEdgeProperties(doc, sig, 4);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(sig, 4)->maxUncertainty, 3 * kNs);
    EXPECT_EQ(FindEdgeByIndex(sig, 4)->labelType, kLabelText);
    EXPECT_STREQ(FindEdgeByIndex(sig, 4)->ValueExpr(), "Next address");

    host.Then([](Dialog& d) {
        d.Select(kLabel, 1);  // Blank
        d.Press(kIdOk);
    });
    EditEdgeProperties(doc, sig, 4);
    EXPECT_EQ(FindEdgeByIndex(sig, 4)->labelType, kLabelBlank);
}

// A bit row holds its bus's records in every field but the state: on its edge the fields the bus
// decides are greyed, and an OK with them typed anyway records nothing. Its time is its own: a
// move rebuilds the bus, whose records the move leaves their bits keep the value as it was
// written and their unset bands unset.
TEST_F(EdgeDialog, OnABitRowOnlyTheTimeIsTheRowsOwn) {
    Waveform* bus = nullptr;
    WriteEdgesByHand([&] {
        bus = AppendExpandedBus(doc, "D[7:0]", 7, {{kStateInvalid, 10}, {kStateValid, 30}, {kStateInvalid, 40}}, 164);
    });
    doc.Edits().InsertRelationship(MakeRelationship("tD", kRelDelay, "sig", 1, "D[7:0]", 1, "[0, 5]"));
    doc.History().Clear();
    ASSERT_DOUBLE_EQ(FindEdgeByIndex(bus, 2)->maxUncertainty, 5 * kNs);
    Waveform* bit = static_cast<Waveform*>(FindWaveformByName("D_0", doc.m_waveforms)->item);
    ASSERT_DOUBLE_EQ(FindEdgeByIndex(bit, 2)->maxUncertainty, 5 * kNs);
    const auto stored = [&] {
        std::vector<std::uint8_t> bytes;
        BinaryWriter out(bytes);
        WriteDesign(out, "test", nullptr, false, doc.m_clipboardOptions, doc.m_diagramSettings,
                    doc.Files().DocumentLists());
        return bytes;
    };
    const auto before = stored();
    host.Then([](Dialog& d) {
        for (int id : {kEarliest, kLatest, kLocked, kArrowHead, kShowGrid, kLabel}) EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(kTime));
        d.Type(kLatest, "1");
        d.Click(kArrowHead);
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditEdgeProperties(doc, bit, 2);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_EQ(stored(), before);

    host.Then([](Dialog& d) {
        d.Type(kTime, "14");
        d.Press(kIdOk);
        if (d.IsOpen()) d.Cancel();
    });
    EditEdgeProperties(doc, bit, 2);
    ASSERT_EQ(UndoText(), "Edit Edge");
    ASSERT_EQ(ListCount(bus->edges), 4);  // split where bit 0 now changes
    ASSERT_DOUBLE_EQ(At(bus, 3), 14);
    const Edge* value = FindEdgeByIndex(bus, 4);
    EXPECT_EQ(value->state, kStateValid);
    EXPECT_STREQ(value->ValueExpr(), "165") << "the bus value keeps the text it was given";
    EXPECT_EQ(value->Text(), nullptr);
    for (std::int32_t index : {0, 6}) {
        const Edge* unknown = FindEdgeByIndex(bus, index);
        EXPECT_EQ(unknown->minUncertainty, kUncertaintyUnset) << index;
        EXPECT_EQ(unknown->maxUncertainty, kUncertaintyUnset) << index;
        EXPECT_EQ(unknown->Text(), nullptr) << index;
    }
}

// A band a delay's range gives is the delay's: the bounds are greyed, and bounds typed there
// anyway (even ones the checks would refuse) are kept out, so that the OK records nothing.
TEST_F(EdgeDialog, ABandADelaysRangeGivesStaysTheDelays) {
    AddSignal("other", {{kStateLow, 5}, {kStateHigh, 60}});
    AddDelay("R", "other", 1, "sig", 5, "[35, 37]");
    const auto before = DesignBytes(doc);
    for (const char* latest : {"2", "abc"}) {
        host.Then([latest](Dialog& d) {
            EXPECT_FALSE(d.IsEnabled(kEarliest));
            EXPECT_FALSE(d.IsEnabled(kLatest));
            d.Type(kEarliest, "1");
            d.Type(kLatest, latest);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        EditEdgeProperties(doc, sig, 6);
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << latest;
        EXPECT_EQ(UndoText(), "(none)") << latest;
        EXPECT_EQ(DesignBytes(doc), before) << latest;
    }
}

TEST_F(EdgeDialog, OnAClockTheTimeAndBoundsCannotBeTyped) {
    Waveform* clock = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 10}, {kStateLow, 10}});
    host.Then([](Dialog& d) {
        for (int id : {kTime, kEarliest, kLatest, kLocked, kLabel}) EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(kArrowHead));
    });
    EditEdgeProperties(doc, clock, 0);
}
}  // namespace
