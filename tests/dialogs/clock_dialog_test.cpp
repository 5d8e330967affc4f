#include <cmath>

#include "dialogs/clock_prop_dlg.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/document/hand_written_edges.h"

namespace {
using namespace clock_dlg;

class ClockDialog : public DialogTest {
protected:
    ClockDialog() {
        clock = AddClock("clk", 10);
        sig = AddSignal("sig", {{kStateLow, 15}, {kStateHigh, 30}, {kStateLow, 55}});
    }
    Waveform* AddClock(const char* name, double periodNs) {
        Waveform* c = AddRow(name, kKindClock, kStateLow, {});
        c->clockPeriod = periodNs * kNs;
        c->dutyCycle = 50;
        BuildClockEdgesByHand(c, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        return c;
    }
    // Opens the clock's dialog, runs step on it, and says how the run ended.
    void Edit(std::function<void(Dialog&)> step) {
        host.Then(std::move(step));
        EditWaveformProperties(doc, clock);
    }
    Waveform* clock;
    Waveform* sig;
};

TEST_F(ClockDialog, OpensWithLinkedFrequencyAndPeriodInTheDiagramsUnit) {
    Edit([](Dialog& d) {
        EXPECT_EQ(d.Template().title, "Clock Properties");
        EXPECT_EQ(d.Text(kName), "clk");
        EXPECT_EQ(d.Text(kPeriod), "10");
        EXPECT_EQ(d.Text(kFrequency), "100");
        EXPECT_TRUE(d.IsChecked(kMHz));
        EXPECT_EQ(d.Text(kDuty), "50");
        EXPECT_EQ(d.Text(kHeight), "7");
        EXPECT_TRUE(d.IsEnabled(kApply));
        EXPECT_TRUE(d.IsEnabled(kDerived) == false);  // the only clock
        d.Type(kPeriod, "4");
        EXPECT_EQ(d.Text(kFrequency), "250");
        d.Click(kKHz);
        EXPECT_EQ(d.Text(kPeriod), "0.004");
        EXPECT_EQ(d.Text(kFrequency), "250000");
        d.Click(kKHz);  // the pair already chosen: nothing changes
        EXPECT_EQ(d.Text(kPeriod), "0.004");
        d.Type(kFrequency, "250");
        EXPECT_EQ(d.Text(kPeriod), "4");
        d.Press(kIdOk);
    });
    EXPECT_DOUBLE_EQ(clock->clockPeriod, 4000 * kNs);
    EXPECT_EQ(UndoText(), "Edit Signal 'clk'");
}

TEST_F(ClockDialog, ChecksRunInOrderAndShowTheirMessage) {
    struct Case {
        int id;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {kName, "", "Please enter a valid Name"},
        {kName, "SIG", "This name is already in use. Choose a different one"},
        {kName, "CLK", ""},
        {kHeight, "6", "Height too small (must be greater than 276 mils or 7mm)"},
        {kHeight, "0", "'Height' should be numeric not equal to 0"},
        {kPeriod, "0", "'Frequency' should be numeric not equal to 0"},
        {kFrequency, "-5", "'Frequency' must be 0 or positive value"},
        {kDuty, "0", "'Duty' should be numeric not equal to 0"},
        {kDuty, "99", ""},
        {kDuty, "100", "Duty value cannot be greater than 99%"},
        {kRisingJitter, "a", "'Rising Jitter' must be 0 or positive value"},
        {kFallingJitter, "-1", "'Falling Jitter' must be 0 or positive value"},
        {kRisingJitter, "4", ""},
        {kOffset, "1001", "Specified Offset greater than End Diagram"},
        {kOffset, "tDCO", "'Offset' should be numeric"},  // no parameter: it would read as 0
        {kOffset, "-2.5", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.Clear();
        int result = 0;
        Edit([&](Dialog& d) {
            d.Type(c.id, c.text);
            d.Press(kIdOk);
            result = d.IsOpen() ? 0 : d.Result();
            d.Cancel();
        });
        if (*c.message) {
            // The check's message first; the lines after it name what was refused.
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].substr(0, Shown()[0].find('\n')), c.message);
            EXPECT_EQ(result, 0);  // the dialog stays open
        } else {
            EXPECT_EQ(Shown(), std::vector<std::string>{});
            EXPECT_EQ(result, kIdOk);
        }
    }
    // The jitters and the period together: 10 ns must exceed 5 + 5 ns and two femtoseconds.
    for (auto [jitter, refused] : {std::pair{"5", true}, std::pair{"4.9", false}}) {
        messages.Clear();
        // Named again for the lambda: clang 14 cannot capture a structured binding.
        Edit([&, jitter = jitter](Dialog& d) {
            d.Type(kRisingJitter, jitter);
            d.Type(kFallingJitter, jitter);
            d.Press(kIdOk);
            d.Cancel();
        });
        EXPECT_EQ(Shown().empty(), !refused);
        if (refused) {
            EXPECT_EQ(Shown()[0],
                      "Specified Jitter too big: the period 10 ns must exceed the rising jitter 5 ns + the falling "
                      "jitter 5 ns + 2 fs");
            EXPECT_EQ(messages.Messages()[0].caption, "Error found");
        }
    }
}

TEST_F(ClockDialog, PlainOkChangesNothingThatWasNotEdited) {
    clock->clockPeriod = 1e9 / 3.0;  // 333.333... ns
    clock->clockOffset = 2.4 * kNs;
    clock->risingMin = 0.1 * kNs;
    clock->risingMax = 0.3 * kNs;
    BuildClockEdgesByHand(clock, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
    Waveform before = *clock;
    Edit([](Dialog& d) { d.Press(kIdOk); });
    EXPECT_EQ(clock->clockPeriod, before.clockPeriod);
    EXPECT_EQ(clock->clockOffset, before.clockOffset);
    EXPECT_EQ(clock->risingMin, before.risingMin);
    EXPECT_EQ(clock->risingMax, before.risingMax);
    EXPECT_EQ(clock->height, before.height);
    // A jitter that is typed again is spread evenly.
    Edit([](Dialog& d) {
        d.Type(kRisingJitter, "2");
        d.Press(kIdOk);
    });
    EXPECT_DOUBLE_EQ(clock->risingMin, 1 * kNs);
    EXPECT_DOUBLE_EQ(clock->risingMax, 1 * kNs);
}

TEST_F(ClockDialog, PeriodReadsBackInTheUnitItWasShownIn) {
    for (auto [unit, shown] : {std::pair{kUnitMs, "2000"}, std::pair{kUnitS, "2000"}, std::pair{kUnitUs, "2000"}}) {
        SCOPED_TRACE(unit);
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = unit;
        doc.m_diagramSettings.endOfDiagram = 1e6 * 1e12;
        clock->clockPeriod = 2e12;  // 2 ms
        // Named again for the lambda: clang 14 cannot capture a structured binding.
        Edit([&, shown = shown](Dialog& d) {
            EXPECT_TRUE(d.IsChecked(kKHz));
            EXPECT_EQ(d.Text(kPeriod), shown);  // microseconds, as the radio says
            d.Type(kDuty, "40");                // any edit; the period is left alone
            d.Press(kIdOk);
        });
        EXPECT_DOUBLE_EQ(clock->clockPeriod, 2e12);
        Edit([](Dialog& d) {
            d.Type(kPeriod, "4000");
            d.Press(kIdOk);
        });
        EXPECT_DOUBLE_EQ(clock->clockPeriod, 4e12);
    }
}

TEST_F(ClockDialog, ApplyRecordsOnTheDiagramItWasOpenedForAndCancelKeepsIt) {
    Edit([](Dialog& d) {
        d.Type(kName, "main");
        d.Press(kApply);
        d.Type(kDuty, "30");
        d.Press(kApply);
        d.Cancel();
    });
    EXPECT_STREQ(clock->name, "main");
    EXPECT_EQ(clock->dutyCycle, 30);
    doc.History().Undo();
    EXPECT_EQ(clock->dutyCycle, 50);
    doc.History().Undo();
    EXPECT_STREQ(clock->name, "clk");
}

// A refused change, by Apply or OK, leaves the dialog open with what was typed.
TEST_F(ClockDialog, AnEditThatWouldBreakADelayIsRefusedNamingTheDelay) {
    AddDelay("D1", "clk", 1, "sig", 1, "5");  // clk rises at 5, sig at 15... the delay holds sig
    const double riseBefore = At(sig, 1);
    const std::string refusal =
        "Cannot apply. Offending delay 'D1': sig's edge would move to 106 ns, past its next edge at 45 ns\n"
        "Change the clock so that the delay keeps its room, or change the delay first.";
    for (int button : {kApply, kIdOk}) {
        messages.Clear();
        bool open = false;
        std::string period;
        Edit([&](Dialog& d) {
            d.Type(kPeriod, "200");  // the clock's first rise moves to 101: sig's first state would need 106
            d.Type(kOffset, "1");
            d.Press(button);
            open = d.IsOpen();
            period = d.Text(kPeriod);
            EXPECT_EQ(d.Text(kOffset), "1");
            d.Cancel();
        });
        EXPECT_EQ(Shown(), std::vector<std::string>{refusal}) << button;
        EXPECT_EQ(messages.Messages()[0].caption, "Error found");
        EXPECT_TRUE(open) << button;
        EXPECT_EQ(period, "200") << button;
        EXPECT_DOUBLE_EQ(clock->clockPeriod, 10 * kNs);
        EXPECT_DOUBLE_EQ(At(sig, 1), riseBefore);
        EXPECT_EQ(UndoText(), "(none)");
    }
    // A change the delay can follow is recorded at once.
    messages.Clear();
    Edit([](Dialog& d) {
        d.Type(kPeriod, "12");
        d.Press(kIdOk);
    });
    EXPECT_TRUE(Shown().empty());
    EXPECT_DOUBLE_EQ(clock->clockPeriod, 12 * kNs);
}

TEST_F(ClockDialog, InvertedWithAGridAsksFirst) {
    clock->gridShown = 1;
    for (int answer : {kAnswerNo, kAnswerYes}) {
        messages.Answer(answer);
        Edit([&](Dialog& d) {
            EXPECT_TRUE(d.IsEnabled(kGridButton));
            d.Click(kInverted);
            EXPECT_EQ(d.IsChecked(kInverted), answer == kAnswerYes);
            EXPECT_EQ(d.IsChecked(kGrid), answer == kAnswerNo);
            d.Cancel();
        });
        EXPECT_EQ(messages.Messages().back().caption, "Warning");
    }
}

TEST_F(ClockDialog, DerivedClockTakesItsTimingFromTheSourceAndAMissingSourceIsHarmless) {
    Waveform* fast = AddClock("fast", 20);
    fast->clockOffset = 3 * kNs;
    fast->dutyCycle = 40;
    host.Then([](Dialog& d) {
        EXPECT_TRUE(d.IsEnabled(kDerived));
        d.Press(kDerived);  // the next step answers the Derived dialog
        EXPECT_EQ(d.Text(kPeriod), "5");  // 20 ns / 4
        EXPECT_EQ(d.Text(kDuty), "40");
        EXPECT_EQ(d.Text(kOffset), "3");
        EXPECT_FALSE(d.IsEnabled(kPeriod));
        EXPECT_FALSE(d.IsEnabled(kMHz));
        d.Press(kIdOk);
    });
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Template().title, "Derived Clock Properties");
        EXPECT_EQ(d.State(derived_dlg::kSource).items, std::vector<std::string>{"fast"});
        d.Type(derived_dlg::kFactor, "0");
        d.Press(kIdOk);  // refused: the factor must be positive
        EXPECT_TRUE(d.IsOpen());
        d.Type(derived_dlg::kFactor, "4");
        d.Press(kIdOk);
    });
    EditWaveformProperties(doc, clock);
    EXPECT_STREQ(clock->sourceClock, "fast");
    EXPECT_DOUBLE_EQ(clock->frequencyFactor, 4.0);

    // The source goes away: the dialog still opens and works.
    CopyName(clock->sourceClock, "gone");
    Edit([](Dialog& d) {
        EXPECT_TRUE(d.IsEnabled(kPeriod));
        d.Press(kIdOk);
    });
    EXPECT_EQ(UndoText(), "Edit Signal 'clk'");
}

// Two rows on both rises of an 8 ns clock (8 and 16 ns), each tied by a delay of 1 to 5 ns: what
// the dialog changes of the clock's timing, the rows follow.
class ClockWithRowsOnItsEdges : public ClockDialog {
protected:
    ClockWithRowsOnItsEdges() {
        clock->clockPeriod = 8 * kNs;
        BuildClockEdgesByHand(clock, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        s = AddSignal("S", {{kStateLow, 9}, {kStateHigh, 8}, {kStateLow, 13}, {kStateHigh, 970}});
        s2 = AddSignal("S2", {{kStateLow, 9}, {kStateHigh, 8}, {kStateLow, 13}, {kStateHigh, 970}});
        AddDelay("Delay1", "clk", 3, "S", 1, "1,5");
        AddDelay("Delay2", "clk", 7, "S", 3, "1,5");
        AddDelay("Delay3", "clk", 3, "S2", 1, "1,5");
        AddDelay("Delay4", "clk", 7, "S2", 3, "1,5");
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    }
    Waveform* s;
    Waveform* s2;
};

TEST_F(ClockWithRowsOnItsEdges, EveryTimingFieldIsAcceptedAndTheRowsFollow) {
    ASSERT_DOUBLE_EQ(At(clock, 3), 8);
    ASSERT_DOUBLE_EQ(At(clock, 7), 16);
    Waveform* fast = AddClock("fast", 20);
    struct Case {
        const char* field;
        std::function<void(Dialog&)> edit;
        double first, second;  // where the rows' edges go
    } cases[] = {
        {"period", [](Dialog& d) { d.Type(kPeriod, "10"); }, 11, 21},
        // 11.111111 ns: times that are not whole units
        {"frequency", [](Dialog& d) { d.Type(kFrequency, "90"); }, 12.111111, 23.222222},
        {"offset", [](Dialog& d) { d.Type(kOffset, "2"); }, 11, 19},
        {"derived from a clock of 20 ns at twice its frequency",
         [this](Dialog& d) {
             host.Then([](Dialog& derived) {
                 derived.Type(derived_dlg::kFactor, "2");
                 derived.Press(kIdOk);
             });
             d.Press(kDerived);
         },
         11, 21},
    };
    (void)fast;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        messages.Clear();
        Edit([&](Dialog& d) {
            c.edit(d);
            d.Press(kIdOk);
        });
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        for (const Waveform* w : {s, s2}) {
            EXPECT_NEAR(At(w, 1), c.first, 1e-6) << w->name;
            EXPECT_NEAR(At(w, 3), c.second, 1e-6) << w->name;
            EXPECT_DOUBLE_EQ(GetEdgeMaxUncertainty(w, 0), 4 * kNs) << w->name;
        }
        doc.History().Undo();
        EXPECT_DOUBLE_EQ(At(s2, 3), 17);
    }
}

// A clock derived from the edited one takes the new period with it: the rows on its edges follow
// it, or the edit is refused naming the delay they cannot keep.
class RowsOnADerivedClock : public ClockWithRowsOnItsEdges {
protected:
    // T rises 1 ns after the rise of half (clk's frequency doubled) at 4 ns and falls at fall.
    void AddRowOnHalf(double fall) {
        half = AddClock("half", 4);
        CopyName(half->sourceClock, "clk");
        half->frequencyFactor = 2;
        t = AddSignal("T", {{kStateLow, 5}, {kStateHigh, fall - 5}, {kStateLow, 1000 - fall}});
        AddDelay("Th1", "half", 3, "T", 1, "1");
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        Edit([](Dialog& d) {
            d.Type(kPeriod, "10");
            d.Press(kIdOk);
            d.Cancel();
        });
    }
    Waveform* half = nullptr;
    Waveform* t = nullptr;
};

TEST_F(RowsOnADerivedClock, FollowItsSource) {
    AddRowOnHalf(8);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(half->clockPeriod, 5 * kNs);
    EXPECT_DOUBLE_EQ(At(half, 3), 5);
    EXPECT_DOUBLE_EQ(At(t, 1), 6);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(t, 1), 5);
    EXPECT_DOUBLE_EQ(At(half, 3), 4);
}

TEST_F(RowsOnADerivedClock, ThatCannotFollowRefuseTheEdit) {
    AddRowOnHalf(6.5);  // T's high state would last half a unit
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cannot apply. Offending delay 'Th1': T's edge would move to 6 ns, "
                                                 "0.5 ns from its next edge at 6.5 ns, where it needs 2 ns\n"
                                                 "Change the clock so that the delay keeps its room, or change the "
                                                 "delay first."}));
    EXPECT_DOUBLE_EQ(clock->clockPeriod, 8 * kNs);
    EXPECT_DOUBLE_EQ(At(t, 1), 5);
}
}  // namespace

// Each of these periods is one the diagram draws: the jitter check compares the period, in the
// unit of its radio pair, with the jitters and a margin of two femtoseconds, all in one unit. A
// period too short for the diagram passes, and the clock says where its edge limit stops it.
TEST_F(ClockDialog, PeriodsTheDiagramDrawsPassTheJitterCheck) {
    struct Case {
        int unit;  // radio clicked first, 0 for none
        const char* period;
        const char* jitter;
        bool refused;
        const char* message;  // empty: none
    } cases[] = {
        {0, "2", "0", false, "Clock clk stops at 501 ns: a clock holds at most 501 edges"},
        {0, "1", "0", false, "Clock clk stops at 250.5 ns: a clock holds at most 501 edges"},
        {0, "0.5", "0", false, "Clock clk stops at 125.25 ns: a clock holds at most 501 edges"},
        {kKHz, "", "0", false, ""},  // 0.010000 us: the 10 ns clock as it was
        {kKHz, "0.002", "1", true,
         "Specified Jitter too big: the period 0.002 us must exceed the rising jitter 1 ns + the falling jitter 1 ns + "
         "2 fs"},
        {kGHz, "3000", "1.4", false, "Clock clk stops at 751.5 ns: a clock holds at most 501 edges"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.period) + " " + c.jitter);
        messages.Clear();
        int result = 0;
        Edit([&](Dialog& d) {
            if (c.unit) d.Click(c.unit);
            if (*c.period) d.Type(kPeriod, c.period);
            d.Type(kRisingJitter, c.jitter);
            d.Type(kFallingJitter, c.jitter);
            d.Press(kIdOk);
            result = d.IsOpen() ? 0 : d.Result();
            d.Cancel();
        });
        EXPECT_EQ(Shown(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(result, c.refused ? 0 : kIdOk);
    }
}

// A clock the diagram holds is OK'd as it is, even with values the checks would refuse if typed:
// an OK that changes nothing refuses nothing and records nothing. Only a field changed is judged.
TEST_F(ClockDialog, AnUnchangedOkRefusesNothingAndRecordsNothing) {
    WriteEdgesByHand([&] {
        clock->risingMin = clock->risingMax = 3 * kNs;  // jitters of 6 ns + 6 ns on a 10 ns clock
        clock->fallingMin = clock->fallingMax = 3 * kNs;
        clock->clockOffset = 1200 * kNs;  // past the end of the diagram
    });
    Waveform* fast = AddClock("fast", 2);
    auto okOn = [&](Waveform* w, std::function<void(Dialog&)> edit) {
        messages.Clear();
        int result = 0;
        host.Then([&](Dialog& d) {
            if (edit) edit(d);
            d.Press(kIdOk);
            result = d.IsOpen() ? 0 : d.Result();
            d.Cancel();
        });
        EditWaveformProperties(doc, w);
        return result;
    };
    for (Waveform* w : {clock, fast}) {
        EXPECT_EQ(okOn(w, nullptr), kIdOk) << w->name;
        EXPECT_EQ(Shown(), std::vector<std::string>{}) << w->name;
        EXPECT_EQ(UndoText(), "(none)") << w->name;
    }
    // Switching the pair alone changes no value either.
    EXPECT_EQ(okOn(fast, [](Dialog& d) { d.Click(kKHz); }), kIdOk);
    EXPECT_EQ(UndoText(), "(none)");
    // A rename leaves the timing unjudged; a jitter typed is judged.
    EXPECT_EQ(okOn(clock, [](Dialog& d) { d.Type(kName, "main"); }), kIdOk);
    EXPECT_STREQ(clock->name, "main");
    EXPECT_EQ(clock->risingMax, 3 * kNs);
    EXPECT_EQ(okOn(clock, [](Dialog& d) { d.Type(kRisingJitter, "7"); }), 0);
    EXPECT_EQ(Shown().size(), 1u);
}

// The Derived dialog shows the factor the clock holds, not rounded to the number of decimals: an
// OK on both dialogs keeps the clock and its period as they are.
TEST_F(ClockDialog, TheDerivedFactorReadsBackAsHeld) {
    doc.m_numberFormat.decimals = 0;
    Waveform* source = AddClock("src", 4);
    for (double factor : {0.5, 1.0 / 256, 1.0 / 3}) {
        SCOPED_TRACE(factor);
        WriteEdgesByHand([&] {
            CopyName(clock->sourceClock, "src");
            clock->frequencyFactor = factor;
            clock->clockPeriod = DerivedClockPeriod(source, clock, doc.ValueUnitFactor());
            BuildClockEdges(clock, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        });
        const double period = clock->clockPeriod;
        std::string shown;
        messages.Clear();
        host.Then([](Dialog& d) {
            d.Click(kDerived);
            d.Press(kIdOk);
        });
        host.Then([&](Dialog& d) {
            shown = d.Text(derived_dlg::kFactor);
            d.Press(kIdOk);
        });
        EditWaveformProperties(doc, clock);
        EXPECT_EQ(LeadingDouble(shown.c_str()), factor) << shown;
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(clock->frequencyFactor, factor);
        EXPECT_EQ(clock->clockPeriod, period);
        EXPECT_EQ(UndoText(), "(none)");
    }
    // A factor typed anew gives the period the source's times it.
    host.Then([](Dialog& d) {
        d.Click(kDerived);
        d.Press(kIdOk);
    });
    host.Then([](Dialog& d) {
        d.Type(derived_dlg::kFactor, "0.25");
        d.Press(kIdOk);
    });
    EditWaveformProperties(doc, clock);
    EXPECT_DOUBLE_EQ(clock->clockPeriod, 16 * kNs);
}


// Each field shows the number the clock holds with the fewest decimals that give it again,
// whatever the number of decimals labels take: what was typed reads back as typed, and the
// checks judge the values the clock holds, not rounded ones.
TEST_F(ClockDialog, NumbersReadBackAsTyped) {
    doc.m_numberFormat.decimals = 0;
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        int shownId;
        const char* shown;
    } cases[] = {
        {"frequency", {{kFrequency, "72"}}, kFrequency, "72"},
        {"frequency in GHz", {{kGHz, ""}, {kFrequency, "0.07"}}, kFrequency, "70"},
        {"period", {{kPeriod, "13.75"}}, kPeriod, "13.75"},
        {"rising jitter", {{kRisingJitter, "3.99"}, {kFallingJitter, "4"}}, kRisingJitter, "3.99"},
        {"falling jitter", {{kFallingJitter, "0.125"}}, kFallingJitter, "0.125"},
        {"offset", {{kOffset, "2.5"}}, kOffset, "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.Clear();
        Edit([&](Dialog& d) {
            for (const auto& [id, text] : c.typed) {
                if (*text)
                    d.Type(id, text);
                else
                    d.Click(id);
            }
            d.Press(kIdOk);
        });
        ASSERT_EQ(Shown(), std::vector<std::string>{});
        const Waveform before = *clock;
        Edit([&](Dialog& d) {
            EXPECT_EQ(d.Text(c.shownId), c.shown);
            d.Press(kIdOk);
        });
        EXPECT_EQ(clock->clockPeriod, before.clockPeriod);
        EXPECT_EQ(clock->clockOffset, before.clockOffset);
        EXPECT_EQ(clock->risingMax + clock->risingMin, before.risingMax + before.risingMin);
        doc.History().Undo();
    }
    // 8 ns holds jitters of 3.99 and 4 ns: typed anew, it is accepted, and the dialog closes.
    Edit([](Dialog& d) {
        d.Type(kRisingJitter, "3.99");
        d.Type(kFallingJitter, "4");
        d.Press(kIdOk);
    });
    int result = 0;
    messages.Clear();
    Edit([&](Dialog& d) {
        d.Type(kPeriod, "8");
        d.Press(kIdOk);
        result = d.IsOpen() ? 0 : d.Result();
        d.Cancel();
    });
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(result, kIdOk);
    EXPECT_DOUBLE_EQ(clock->clockPeriod, 8 * kNs);
}
