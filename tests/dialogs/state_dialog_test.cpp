#include "dialogs/state_prop_dlg.h"
#include "document/edit_history.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/document/edit_fixture.h"

namespace {
using namespace state_dlg;

class StateDialog : public DialogTest {
protected:
    StateDialog() {
        bus = AddRow("bus", kKindBus, kStateHighZ, {{kStateValid, 10}, {kStateHigh, 20}, {kStateValid, 30}});
        SetEdgeExpressionText(FindEdgeByIndex(bus, 0), "5");
        FindEdgeByIndex(bus, 0)->labelType = kLabelValue;
        FindEdgeByIndex(bus, 4)->dashed = 1;
        sig = AddSignal("sig", {{kStateLow, 10}, {kStateBounce, 3}, {kStateHigh, 20}});
        FindEdgeByIndex(sig, 2)->peakCount = 3;
    }
    Waveform* bus;
    Waveform* sig;
};

TEST_F(StateDialog, OpensOnTheStateAndOkRecordsOneEditState) {
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Template().title, "State Properties");
        EXPECT_TRUE(d.IsChecked(kValid));
        EXPECT_EQ(d.Text(kLabel), "Value (State)");
        EXPECT_EQ(d.Text(kText), "5");
        EXPECT_TRUE(d.IsEnabled(kText));
        EXPECT_EQ(d.Text(kLength), "10");
        EXPECT_EQ(d.Text(kName), "bus");
        EXPECT_FALSE(d.IsEnabled(kPrevious));
        EXPECT_TRUE(d.IsEnabled(kNext));
        d.Type(kText, "7");
        d.Click(kDashed);
        d.Press(kIdOk);
    });
    EditStateProperties(doc, bus, 0);
    const Edge* e = FindEdgeByIndex(bus, 0);
    EXPECT_STREQ(e->ValueExpr(), "7");
    EXPECT_EQ(e->dashed, 1);
    EXPECT_EQ(UndoText(), "Edit State");
    doc.History().Undo();
    EXPECT_STREQ(FindEdgeByIndex(bus, 0)->ValueExpr(), "5");
}

TEST_F(StateDialog, LeavingTheValidStateDropsTheValueLabelAndComingBackKeepsTheLabel) {
    host.Then([](Dialog& d) {
        d.Click(kHigh);
        EXPECT_EQ(d.State(kLabel).items.size(), 6u);
        EXPECT_EQ(d.Text(kLabel), "Waveform Default");
        d.Select(kLabel, 3);  // Text
        d.Click(kValid);
        EXPECT_EQ(d.State(kLabel).items.size(), 7u);
        EXPECT_EQ(d.Text(kLabel), "Text");
        d.Select(kLabel, 5);  // Increment empties the text
        EXPECT_EQ(d.Text(kText), "");
        d.Cancel();
    });
    EditStateProperties(doc, bus, 0);
    EXPECT_EQ(UndoText(), "(none)");  // Cancel changes nothing
}

// A Time label, which the state's choices do not hold, shows as no choice and survives an OK that
// changed the level; opened on the next state, the choice shown is that state's own again.
TEST_F(StateDialog, ALabelTheDialogCannotShowIsKeptUnlessAnotherIsPicked) {
    FindEdgeByIndex(bus, 4)->labelType = kLabelTime;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Selection(kLabel), -1);
        d.Click(kInvalid);
        EXPECT_EQ(d.Selection(kLabel), -1) << "still the state's own";
        d.Press(kIdOk);
    });
    EditStateProperties(doc, bus, 4);
    EXPECT_EQ(FindEdgeByIndex(bus, 4)->state, kStateInvalid);
    EXPECT_EQ(FindEdgeByIndex(bus, 4)->labelType, kLabelTime);
}

TEST_F(StateDialog, NextShowsTheNextStateAsAFreshOpenWouldAndApplyActsOnIt) {
    host.Then([](Dialog& d) {
        d.Press(kNext);  // High, not dashed: no Value among the choices
        EXPECT_TRUE(d.IsChecked(kHigh));
        EXPECT_FALSE(d.IsChecked(kDashed));
        EXPECT_EQ(d.State(kLabel).items.size(), 6u);
        d.Press(kNext);  // valid again, dashed
        EXPECT_TRUE(d.IsChecked(kDashed));
        EXPECT_EQ(d.State(kLabel).items.size(), 7u);
        EXPECT_FALSE(d.IsEnabled(kNext));
        d.Click(kDashed);
        d.Press(kApply);
        d.Cancel();
    });
    EditStateProperties(doc, bus, 0);
    EXPECT_EQ(UndoText(), "Edit State");
    EXPECT_EQ(FindEdgeByIndex(bus, 4)->dashed, 0);
    EXPECT_STREQ(FindEdgeByIndex(bus, 0)->ValueExpr(), "5");
}

TEST_F(StateDialog, AContactBounceLeftAsShownStaysABounce) {
    Edge before = *FindEdgeByIndex(sig, 2);
    host.Then([](Dialog& d) {
        EXPECT_TRUE(d.IsChecked(kInvalid));
        d.Press(kIdOk);
    });
    EditStateProperties(doc, sig, 2);
    const Edge* e = FindEdgeByIndex(sig, 2);
    EXPECT_EQ(e->state, kStateBounce);
    EXPECT_EQ(e->peakCount, before.peakCount);
    // Beside the bounce, Valid and Invalid are not offered.
    host.Then([](Dialog& d) {
        EXPECT_FALSE(d.IsEnabled(kValid));
        EXPECT_FALSE(d.IsEnabled(kInvalid));
        EXPECT_TRUE(d.IsEnabled(kHigh));
    });
    EditStateProperties(doc, sig, 0);
}

// A bit row holds its bus's records in every field but the state: the rest is greyed, an OK with
// its own level (which drops a Value label the level cannot show) records nothing, and a level
// changed gives the bus the value the bits make, the bit row's label staying the bus's.
TEST_F(StateDialog, OnABitRowOnlyTheLevelIsTheRowsOwn) {
    Waveform* wide = nullptr;
    WriteEdgesByHand([&] { wide = AppendExpandedBus(doc, "D[7:0]", 7, {{kStateInvalid, 10}, {kStateValid, 30}}, 164); });
    doc.History().Clear();
    Waveform* bit = static_cast<Waveform*>(FindWaveformByName("D_0", doc.m_waveforms)->item);
    ASSERT_EQ(FindEdgeByIndex(bit, 2)->state, kStateHigh);  // bit 0 of 165
    ASSERT_EQ(FindEdgeByIndex(bit, 2)->labelType, kLabelValue);
    const auto before = DesignBytes(doc);
    host.Then([](Dialog& d) {
        for (int id : {kLabel, kText, kDashed, kValid, kInvalid}) EXPECT_FALSE(d.IsEnabled(id)) << id;
        d.Click(kHigh);
        d.Click(kDashed);
        d.Press(kIdOk);
    });
    EditStateProperties(doc, bit, 2);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_EQ(DesignBytes(doc), before);

    host.Then([](Dialog& d) {
        d.Click(kLow);
        d.Press(kIdOk);
    });
    EditStateProperties(doc, bit, 2);
    EXPECT_EQ(UndoText(), "Edit State");
    EXPECT_EQ(FindEdgeByIndex(bit, 2)->state, kStateLow);
    EXPECT_EQ(FindEdgeByIndex(bit, 2)->labelType, kLabelValue);
    EXPECT_EQ(FindEdgeByIndex(bit, 2)->dashed, 0);
    EXPECT_EQ(FindEdgeByIndex(wide, 2)->state, kStateValid);
}

TEST_F(StateDialog, OnAClockOnlyDashedAndTheButtonsWork) {
    Waveform* clock = AddRow("clk", kKindClock, kStateLow, {{kStateHigh, 10}, {kStateLow, 10}});
    host.Then([](Dialog& d) {
        for (int id : {kHigh, kLow, kZ, kValid, kInvalid, kLabel, kText}) EXPECT_FALSE(d.IsEnabled(id)) << id;
        EXPECT_TRUE(d.IsEnabled(kDashed));
    });
    EditStateProperties(doc, clock, 0);
}

// The context menu's Appearance on a bit row's state picks a label the bus decides, through the
// State dialog's OK: it records nothing, and nor does Dashed given with it.
TEST_F(StateDialog, AppearanceOnABitRowRecordsNothing) {
    WriteEdgesByHand([&] { AppendExpandedBus(doc, "D[1:0]", 1, {{kStateValid, 10}, {kStateValid, 20}}, 1); });
    Waveform* bit = static_cast<Waveform*>(FindWaveformByName("D_0", doc.m_waveforms)->item);
    const auto before = DesignBytes(doc);
    for (const bool dashed : {false, true}) {
        StatePropFields f;
        f.m_labelTypes = StateLabelChoices(false);
        FillStatePropDlg(doc, bit, 0, f);
        f.m_labelIndex = f.m_labelTypes.LabelTypeIndex(kLabelIncrement);
        if (dashed) f.m_dashed = !f.m_dashed;
        ApplyToState(doc, f);
        EXPECT_EQ(UndoText(), "(none)") << dashed;
        EXPECT_TRUE(DesignBytes(doc) == before) << dashed;
    }
}
}  // namespace
