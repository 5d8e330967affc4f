/*
 * Tests drive the Signal and Bus property dialogs through a scripted host. Each test queues a step
 * with host.Then and then opens the dialog with EditWaveformProperties. The step reads fields,
 * types, clicks and presses buttons, and afterwards the test checks the row, the undo history and
 * the messages shown. The fixture supplies a signal "sig" with rising uncertainties of 2 and 3 ns
 * and an 8-bit bus "bus" whose initial value is "0x1F". Typed wraps one OK attempt and returns
 * what it reported.
 */
#include "dialogs/grid_prop_dlg.h"
#include "dialogs/signal_bus_prop_dlg.h"
#include "document/edge_timing.h"
#include "document/object_copies.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class SignalBusDialog : public DialogTest {
protected:
    // The rising band of 2 and 3 ns is what the first test expects to read back as "2.00" and a
    // sum of "5.00".
    SignalBusDialog() {
        sig = AddSignal("sig", {{kStateHigh, 10}, {kStateLow, 20}});
        sig->risingMin = 2 * kNs;
        sig->risingMax = 3 * kNs;
        bus = AddRow("bus", kKindBus, kStateValid, {{kStateValid, 10}});
        bus->bitCount = 8;
        bus->msb = 7;
        bus->condensed = 0;
        CopyName(bus->initialValue, "0x1F");
    }
    // The step is queued before the open because the dialog runs inside EditWaveformProperties,
    // where the host answers it with the queued step.
    void Edit(Waveform* w, std::function<void(Dialog&)> step) {
        host.Then(std::move(step));
        EditWaveformProperties(doc, w);
    }
    // Types each (id, text), presses OK, and gives the messages shown.
    std::vector<std::string> Typed(Waveform* w, std::vector<std::pair<int, const char*>> typed) {
        // Cleared first so that Shown returns only the messages of this attempt.
        messages.Clear();
        Edit(w, [&](Dialog& d) {
            for (auto [id, text] : typed) d.Type(id, text);
            d.Press(kIdOk);
            // Cancel follows OK so that a dialog left open by a refused OK still closes and the
            // call returns.
            d.Cancel();
        });
        return Shown();
    }
    Waveform* sig;
    Waveform* bus;
};

TEST_F(SignalBusDialog, SignalOpensOnItsValuesAndOkRecordsThem) {
    using namespace signal_dlg;
    Edit(sig, [](Dialog& d) {
        EXPECT_EQ(d.Template().title, "Signal Properties");
        EXPECT_TRUE(d.IsChecked(kLow));
        EXPECT_EQ(d.Text(kRisingEarliest), "2.00");
        EXPECT_EQ(d.Text(kRisingSum), "5.00");
        d.Type(kRisingEarliest, "2.7");
        d.Type(kRisingLatest, "3.65");
        // The sum adds the typed texts: 2.7 + 3.65 = 6.35.
        EXPECT_EQ(d.Text(kRisingSum), "6.35");  // as typed, not their whole parts
        // Two clicks on Active Low move the check to High and then back to Low.
        d.Click(kActiveLow);
        EXPECT_TRUE(d.IsChecked(kHigh));
        d.Click(kActiveLow);
        EXPECT_TRUE(d.IsChecked(kLow));
        EXPECT_FALSE(d.IsChecked(kHigh));
        d.Type(kName, "data");
        d.Press(kIdOk);
    });
    EXPECT_STREQ(sig->name, "data");
    EXPECT_DOUBLE_EQ(sig->risingMin, 2.7 * kNs);
    EXPECT_DOUBLE_EQ(sig->fallingMin, 0.0);
    // The undo label carries the name the row had before the edit, not "data".
    EXPECT_EQ(UndoText(), "Edit Signal 'sig'");
}

// With no decimals (a new user's setting) a default uncertainty of 1.5 shows as 1.5, so that 2
// typed over it is a change and is kept.
TEST_F(SignalBusDialog, DefaultUncertaintyShowsAsHeldAndATypedValueIsKept) {
    doc.m_numberFormat.decimals = 0;
    const struct {
        Waveform* w;
        int earliest, latest;
    } rows[] = {{sig, signal_dlg::kRisingEarliest, signal_dlg::kRisingLatest},
                {bus, bus_dlg::kRisingEarliest, bus_dlg::kRisingLatest}};
    for (const auto& row : rows) {
        row.w->risingMin = row.w->risingMax = 1.5 * kNs;
        Edit(row.w, [&row](Dialog& d) {
            EXPECT_EQ(d.Text(row.earliest), "1.5");
            EXPECT_EQ(d.Text(row.latest), "1.5");
            // 1.5 + 1.5 = 3 and, after 2 is typed, 2 + 1.5 = 3.5, both shown without trailing
            // decimals.
            EXPECT_EQ(d.Text(signal_dlg::kRisingSum), "3");
            d.Type(row.earliest, "2");
            EXPECT_EQ(d.Text(signal_dlg::kRisingSum), "3.5");
            d.Press(kIdOk);
        });
        EXPECT_TRUE(Shown().empty()) << row.w->name;
        EXPECT_DOUBLE_EQ(row.w->risingMin, 2 * kNs) << row.w->name;
        // Only the typed earliest changes, and the untouched latest keeps its 1.5 ns.
        EXPECT_DOUBLE_EQ(row.w->risingMax, 1.5 * kNs) << row.w->name;
    }
}

TEST_F(SignalBusDialog, AnUnsetDefaultUncertaintyShowsAsNoneAndStaysUnset) {
    using namespace signal_dlg;
    // With six decimals an unset band reads as zeros; an unchanged OK must not store it as a real
    // 0.
    sig->fallingMin = sig->fallingMax = kUncertaintyUnset;
    doc.m_numberFormat.decimals = 6;  // enough to show a femtosecond in ns
    Edit(sig, [](Dialog& d) {
        EXPECT_EQ(d.Text(kFallingEarliest), "0.000000");
        EXPECT_EQ(d.Text(kFallingLatest), "0.000000");
        d.Type(kName, "data");
        d.Press(kIdOk);
    });
    EXPECT_TRUE(Shown().empty());
    EXPECT_STREQ(sig->name, "data");
    EXPECT_EQ(sig->fallingMin, kUncertaintyUnset);
    EXPECT_EQ(sig->fallingMax, kUncertaintyUnset);
}

TEST_F(SignalBusDialog, SignalChecksInTheirOrder) {
    using namespace signal_dlg;
    using V = std::vector<std::string>;
    // The empty name and the zero height would each fail, yet only the first check's message
    // appears.
    EXPECT_EQ(Typed(sig, {{kName, ""}, {kHeight, "0"}}), V{"Please enter a valid Name"});
    // "Bus" is refused against the existing "bus", so the name comparison ignores case.
    EXPECT_EQ(Typed(sig, {{kName, "Bus"}}), V{"This name is already in use. Choose a different one"});
    EXPECT_EQ(Typed(sig, {{kHeight, "6"}}), V{"Height too small (must be greater than 276 mils or 7mm)"});
    EXPECT_EQ(Typed(sig, {{kHeight, "1001"}}), V{"Height too big (must be at most 39370 mils or 1000mm)"});
    // Only the uncertainty check reports here; the bad "x" adds no message of its own.
    EXPECT_EQ(Typed(sig, {{kFallingEarliest, "-1"}, {kRisingLatest, "x"}}), V{"'Uncertainty' must be 0 or positive value"});
    // The row's own name in other case is accepted, and 7 is the smallest height that passes.
    EXPECT_EQ(Typed(sig, {{kName, "SIG"}, {kHeight, "7"}}), V{});
}

TEST_F(SignalBusDialog, ADelayFromAClockLocksTheUncertaintiesOfEveryEdge) {
    using namespace signal_dlg;
    using V = std::vector<std::string>;
    Waveform* clock = AddRow("clk", kKindClock, kStateLow, {});
    (void)clock;
    // A delay of "2" from clk edge 1 to sig edge 1 is what locks the uncertainties once Apply to
    // all Edges is ticked.
    AddDelay("D", "clk", 1, "sig", 1, "2");
    EXPECT_EQ(Typed(sig, {{kRisingLatest, "3.5"}}), V{});  // no tick: passes
    messages.Clear();
    Edit(sig, [](Dialog& d) {
        d.Click(kResetEdges);
        d.Type(kRisingLatest, "4");
        d.Press(kIdOk);
        // With the tick, 4 is refused and the dialog stays open.
        EXPECT_TRUE(d.IsOpen());
        // A value within 0.001 of the one shown counts as unchanged, so this OK closes the dialog.
        d.Type(kRisingLatest, "3.5005");  // within 0.001 of what was shown
        d.Press(kIdOk);
    });
    // Only the refused OK adds a message.
    EXPECT_EQ(Shown(), V{"Some Delays lock Uncertainties"});
}

// "Apply to all Edges" gives every edge the row's uncertainties: a step only when an edge had its own.
TEST_F(SignalBusDialog, ApplyToAllEdgesIsAStepOnlyWhenAnEdgeHadItsOwnUncertainty) {
    using namespace signal_dlg;
    // Every edge starts unset, so the first pass has nothing to overwrite.
    for (Edge* e : SItems<Edge>(sig->edges)) e->minUncertainty = e->maxUncertainty = kUncertaintyUnset;
    for (const double own : {kUncertaintyUnset, 1.0 * kNs}) {
        SCOPED_TRACE(own);
        FindEdgeByIndex(sig, 2)->maxUncertainty = own;
        Edit(sig, [](Dialog& d) {
            d.Click(kResetEdges);
            d.Press(kIdOk);
        });
        // The first pass records nothing, so the single record counted in the second pass is that
        // pass's own step.
        EXPECT_EQ(ListCount(doc.History().Records()), own == kUncertaintyUnset ? 0 : 1);
        for (const Edge* e : SItems<Edge>(sig->edges)) EXPECT_EQ(e->maxUncertainty, kUncertaintyUnset);
    }
}

// A signal made of a clock or a bus, and a bus made of a clock, keep the fields of the kind they
// were made of: an OK that changes nothing records nothing.
TEST_F(SignalBusDialog, ARowKeepsTheFieldsOfTheKindItWasMadeOfThroughAnUnchangedOk) {
    for (Waveform* w : {sig, bus}) {
        SCOPED_TRACE(w->name);
        // Clock fields are set on both rows; the unchanged OK must keep them and must record
        // nothing.
        w->clockPeriod = 40 * kNs;
        w->clockOffset = 5 * kNs;
        w->dutyCycle = 50;
        if (w == sig) w->bitCount = 4;
        Edit(w, [](Dialog& d) { d.Press(kIdOk); });
        EXPECT_EQ(ListCount(doc.History().Records()), 0);
        EXPECT_EQ(w->clockPeriod, 40 * kNs);
        EXPECT_EQ(w->dutyCycle, 50);
    }
    EXPECT_EQ(sig->bitCount, 4);
}

TEST_F(SignalBusDialog, BusKeepsItsInitialValueAndChecksItsBits) {
    using namespace bus_dlg;
    using V = std::vector<std::string>;
    Edit(bus, [](Dialog& d) {
        EXPECT_EQ(d.Text(kInitialValue), "0x1F");
        EXPECT_TRUE(d.IsEnabled(kInitialValue));
        // Invalid disables the initial value, and Valid restores it; the text "0x1F" survives the
        // round trip.
        d.Click(kInvalid);
        EXPECT_FALSE(d.IsEnabled(kInitialValue));
        d.Click(kValid);
        d.Type(kBitCount, "16");
        // Sixteen bits give MSB 15 and LSB 0.
        EXPECT_EQ(d.Text(kMsb), "15");
        EXPECT_EQ(d.Text(kLsb), "0");
        d.Press(kIdOk);
    });
    EXPECT_STREQ(bus->initialValue, "0x1F");
    EXPECT_EQ(bus->bitCount, 16);
    EXPECT_EQ(bus->msb, 15);

    // 2000 bits reports the limit twice, and the refused OK leaves bitCount at 16.
    EXPECT_EQ(Typed(bus, {{kBitCount, "2000"}}), (V{"Number of bits must be less or equal than 1024",
                                                    "Number of bits must be less or equal than 1024"}));
    EXPECT_EQ(bus->bitCount, 16);
    // MSB must stay below the bit count, so 16 is refused for 16 bits.
    EXPECT_EQ(Typed(bus, {{kMsb, "16"}}), V{"MSB must be less than Nb bits"});
    EXPECT_EQ(Typed(bus, {{kMsb, "4"}, {kLsb, "5"}}), V{"LSB value must be equal or smaller than MSB value"});
    EXPECT_EQ(Typed(bus, {{kMsb, "a"}}), V{"'Most Signifiquent Bit' should be numeric and not negative"});
}

TEST_F(SignalBusDialog, BusLabelValueKeepsTheTextAndIncrementEmptiesIt) {
    using namespace bus_dlg;
    Edit(bus, [](Dialog& d) {
        // The label list offers 7 choices; index 4 enables the text edit.
        EXPECT_EQ(d.State(kLabel).items.size(), 7u);
        d.Select(kLabel, 4);  // Text (State)
        EXPECT_TRUE(d.IsEnabled(kLabelEdit));
        EXPECT_EQ(d.Text(kTextCaption), "Text");
        d.Type(kLabelEdit, "abc");
        d.Select(kLabel, 2);  // Value (State)
        EXPECT_EQ(d.Text(kLabelEdit), "abc");
        EXPECT_EQ(d.Text(kTextCaption), "Expression");
        d.Select(kLabel, 5);  // Increment (State)
        // Value keeps the typed text, while Increment empties it.
        EXPECT_EQ(d.Text(kLabelEdit), "");
        d.Select(kLabel, 0);  // Blank
        EXPECT_FALSE(d.IsEnabled(kLabelEdit));
        d.Cancel();
    });
    // Cancel after these selections records nothing.
    EXPECT_EQ(UndoText(), "(none)");
}
}  // namespace

namespace {
// The defaults change within the step: undo gives the diagram its own back, redo the row's again.
TEST_F(SignalBusDialog, GridEditedThroughGridButtonReachesTheRowAndTheNextRowsDefaults) {
    using namespace signal_dlg;
    const DiagramSettings before = doc.m_diagramSettings;
    // Two steps are queued in order: the first answers the Signal dialog and the second answers
    // the Grid dialog opened by its button.
    host.Then([](Dialog& d) {
        // The Grid button stays disabled until Grid is checked.
        EXPECT_FALSE(d.IsEnabled(kGridButton));
        d.Click(kGrid);
        EXPECT_TRUE(d.IsEnabled(kGridButton));
        d.Press(kGridButton);  // the next step answers the Grid dialog
        d.Press(kIdOk);
    });
    host.Then([](Dialog& d) {
        d.Select(grid_dlg::kStyle, 3);
        d.Type(grid_dlg::kWidth, "4");
        d.Press(kIdOk);
    });
    EditWaveformProperties(doc, sig);
    EXPECT_EQ(sig->gridShown, 1);
    EXPECT_EQ(sig->gridLineStyle, 3);
    EXPECT_EQ(sig->gridLineWidth, 4);
    EXPECT_EQ(doc.m_diagramSettings.gridType, 3);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, 4);
    // One undo restores the diagram's grid defaults along with the row's, and redo brings both
    // back.
    doc.History().Undo();
    EXPECT_EQ(doc.m_diagramSettings.gridType, before.gridType);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, before.gridWidth);
    doc.History().Redo();
    EXPECT_EQ(doc.m_diagramSettings.gridType, 3);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, 4);
}

TEST_F(SignalBusDialog, ApplyActsOnTheDiagramTheDialogWasOpenedFor) {
    using namespace signal_dlg;
    // A second document with ns units holds a copy of sig, so the edit can be told apart from doc.
    CTimingDoc other;
    other.m_diagramSettings.valueUnit = other.m_diagramSettings.shownUnit = kUnitNs;
    Waveform* twin = CopyWaveform(sig, 1);
    ListAppend(other.m_waveforms, twin);
    host.Then([](Dialog& d) {
        d.Type(kName, "renamed");
        d.Press(kApply);
        d.Cancel();
    });
    EditWaveformProperties(other, twin);
    EXPECT_STREQ(twin->name, "renamed");
    // Apply renamed only the copy, and doc's own history stays empty.
    EXPECT_STREQ(sig->name, "sig");
    EXPECT_EQ(UndoText(), "(none)");
}
}  // namespace
