// Clock changes made in the Clock dialog on a diagram whose rows hang on the clock's edges by
// delays with wide, fractional and negative bands: accepted or refused as the delays allow, and
// Undo and Redo give back the saved files byte for byte with the title's "*" as they say.
#include <filesystem>
#include <cstdlib>
#include <functional>

#include "dialogs/clock_prop_dlg.h"
#include "document/delay_propagation.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/modified_state.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/document/hand_written_edges.h"
#include "tests/unique_temp.h"

namespace {
using namespace clock_dlg;

// Clocks and rows on a diagram of 200 ns, edited through the Clock dialog.
class ClockRows : public DialogTest {
protected:
    ClockRows() { doc.m_diagramSettings.endOfDiagram = 200 * kNs; }
    // CK (10 ns), X2 at twice its frequency and G at twice X2's.
    void AddClocks() {
        AddClock("CK", 10, "", 0);
        AddClock("X2", 5, "CK", 2);
        AddClock("G", 2.5, "X2", 2);
    }
    void AddClock(const char* name, double periodNs, const char* source, double factor) {
        Waveform* c = AddRow(name, kKindClock, kStateLow, {});  // rising at 0, 1, 2 ... periods
        c->clockPeriod = periodNs * kNs;
        c->dutyCycle = 50;
        CopyName(c->sourceClock, source);
        c->frequencyFactor = factor;
        BuildClockEdgesByHand(c, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
    }
    Waveform* Row(const char* name) { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
    // The diagram as a save writes it.
    std::vector<std::uint8_t> Saved(const char* what) {
        const std::string path = UniqueTempPath("clock-undo").string() + ".vld";
        EXPECT_TRUE(doc.Files().StoreDesign(path)) << what;
        std::vector<std::uint8_t> bytes;
        ReadFileBytes(path, bytes);
        std::filesystem::remove(path);
        return bytes;
    }
    // Undo gives back the original file with no "*", and Redo the changed one with it.
    void ExpectUndoAndRedoGiveBack(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& changed) {
        doc.History().Undo();
        EXPECT_EQ(Saved("undone.vld"), original);
        EXPECT_FALSE(doc.IsModified());
        doc.History().Redo();
        EXPECT_EQ(Saved("redone.vld"), changed);
        EXPECT_TRUE(doc.IsModified());
    }
    // The clock's dialog with step's edit, then OK (and Cancel when a refusal keeps it open).
    void Edit(const char* clock, const std::function<void(Dialog&)>& step) {
        host.Then([&](Dialog& d) {
            step(d);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        EditWaveformProperties(doc, Row(clock));
    }
};

// A bus cycle on CK (rising at 0, 10, 20, 30; falling 5 ns later): CS and WE follow its rises
// by "1,9", so that each of their states holds just the room its 8 ns band needs; DATA follows
// WE by 2.5 ns and goes off 0.5 ns before CK's fall at 35 ("-0.5,0.5"); RD follows the fall at
// 15 by "0.25,0.75"; XS follows X2 and GS follows G.
class WideBandCycle : public ClockRows {
protected:
    WideBandCycle() {
        AddClocks();
        AddSignal("CS", {{kStateHigh, 11}, {kStateLow, 20}, {kStateHigh, 119}, {kStateLow, 50}}, kStateHigh);
        AddSignal("WE", {{kStateHigh, 21}, {kStateLow, 10}, {kStateHigh, 119}, {kStateLow, 50}}, kStateHigh);
        AddRow("DATA", kKindBus, kStateHighZ, {{kStateHighZ, 23.5}, {kStateValid, 11}, {kStateHighZ, 165.5}});
        AddSignal("RD", {{kStateLow, 15.25}, {kStateHigh, 44.75}, {kStateLow, 140}});
        AddSignal("XS", {{kStateLow, 5.5}, {kStateHigh, 44.5}, {kStateLow, 150}});
        AddSignal("GS", {{kStateLow, 3.5}, {kStateHigh, 46.5}, {kStateLow, 150}});
        AddDelay("Tcs", "CK", 3, "CS", 1, "1,9");
        AddDelay("Tcsh", "CK", 11, "CS", 3, "1,9");
        AddDelay("Twe", "CK", 7, "WE", 1, "1,9");
        AddDelay("Tweh", "CK", 11, "WE", 3, "1,9");
        AddDelay("Tdv", "WE", 1, "DATA", 1, "2.5");
        AddDelay("Tdz", "CK", 13, "DATA", 3, "-0.5,0.5");
        AddDelay("Trd", "CK", 5, "RD", 1, "0.25,0.75");
        AddDelay("Tx", "X2", 3, "XS", 1, "0.5");
        AddDelay("Tg", "G", 3, "GS", 1, "1");
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        doc.Modified().TakeSavePoint();
    }
};

struct ClockChange {
    const char* what;
    const char* clock;
    std::function<void(Dialog&)> edit;
    const char* refusedFor;  // the delay the refusal names; none: accepted
};

TEST_F(WideBandCycle, EveryClockChangeIsJudgedByItsDelaysAndUndoRedoGiveBackTheFiles) {
    ASSERT_EQ(BrokenDelays(), std::vector<std::string>{});
    ASSERT_DOUBLE_EQ(At(Row("WE"), 3) - At(Row("WE"), 1), 10);  // the low state has no room to spare
    const std::vector<std::uint8_t> original = Saved("original.vld");
    auto derive = [this](const char* factor) {
        return [this, factor](Dialog& d) {
            host.Then([factor](Dialog& derived) {
                derived.Type(derived_dlg::kFactor, factor);
                derived.Press(kIdOk);
            });
            d.Press(kDerived);
        };
    };
    const ClockChange changes[] = {
        {"period", "CK", [](Dialog& d) { d.Type(kPeriod, "12"); }, nullptr},
        {"frequency 90: 11.111 ns", "CK", [](Dialog& d) { d.Type(kFrequency, "90"); }, nullptr},
        {"offset", "CK", [](Dialog& d) { d.Type(kOffset, "3"); }, nullptr},
        {"duty", "CK", [](Dialog& d) { d.Type(kDuty, "30"); }, nullptr},
        {"period typed in ps", "CK",
         [](Dialog& d) {
             d.Click(kGHz);
             d.Type(kPeriod, "10500");
         },
         nullptr},
        // The dialog offers clocks of their own timing as sources: G comes to derive from CK.
        {"derived factor", "G", derive("3"), nullptr},
        {"period the bands leave no room for", "CK", [](Dialog& d) { d.Type(kPeriod, "9"); }, "Twe"},
        {"period far too short", "CK", [](Dialog& d) { d.Type(kPeriod, "3"); }, "Tcs"},
    };
    for (const ClockChange& c : changes) {
        SCOPED_TRACE(c.what);
        messages.Clear();
        Edit(c.clock, c.edit);
        if (c.refusedFor) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].rfind(std::string("Cannot apply. Offending delay '") + c.refusedFor + "'", 0), 0u)
                << Shown()[0];
            EXPECT_EQ(UndoText(), "(none)");
            EXPECT_EQ(Saved("refused.vld"), original);
            continue;
        }
        EXPECT_EQ(Shown(), std::vector<std::string>{});
        EXPECT_EQ(BrokenDelays(), std::vector<std::string>{});
        // The derived clocks run at the frequency their sources and factors give, down both levels
        // (a derived clock's own dialog writes its period as its six decimals read).
        for (const Waveform* d : {Row("X2"), Row("G")})
            EXPECT_NEAR(d->clockPeriod * d->frequencyFactor, Row(d->sourceClock)->clockPeriod, 1.0) << d->name;
        EXPECT_TRUE(doc.IsModified());
        const std::vector<std::uint8_t> changed = Saved("changed.vld");
        EXPECT_NE(changed, original);
        ExpectUndoAndRedoGiveBack(original, changed);
        doc.History().Undo();
    }
}

TEST_F(ClockRows, AClockDerivedFromADerivedClockDrawsThePeriodItShows) {
    AddClocks();
    for (double period : {8.0, 10.0}) {
        SCOPED_TRACE(period);
        Edit("CK", [period](Dialog& d) { d.Type(kPeriod, std::to_string(static_cast<int>(period))); });
        ASSERT_EQ(Shown(), std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(Row("X2")->clockPeriod, period / 2 * kNs);
        EXPECT_DOUBLE_EQ(Row("G")->clockPeriod, period / 4 * kNs);
        EXPECT_DOUBLE_EQ(At(Row("G"), 3), period / 4);
        host.Then([period](Dialog& d) {
            EXPECT_DOUBLE_EQ(std::atof(d.Text(kPeriod).c_str()), period / 4);
            d.Cancel();
        });
        EditWaveformProperties(doc, Row("G"));
    }
}

TEST_F(WideBandCycle, ADerivedClockTwoLevelsDownRefusesWhatItsRowCannotFollow) {
    // GS rises 1 ns after G's first rise and falls 0.5 ns later: G's rise cannot move.
    Waveform* gs = Row("GS");
    WriteEdgesByHand([&] { static_cast<Edge*>(SFirst(gs->edges)->next->item)->duration = 0.5 * kNs; });
    const std::vector<std::uint8_t> original = Saved("original.vld");
    Edit("CK", [](Dialog& d) { d.Type(kPeriod, "12"); });
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("Cannot apply. Offending delay 'Tg'", 0), 0u) << Shown()[0];
    EXPECT_EQ(Saved("refused.vld"), original);
}

TEST_F(WideBandCycle, AddedClockCyclesUndoAndRedoGiveBackTheFiles) {
    const std::vector<std::uint8_t> original = Saved("original.vld");
    // Two cycles of 11.111 ns into RD's high state, split a third of a nanosecond in.
    auto* q = static_cast<ClockCyclesRequest*>(std::calloc(1, sizeof(ClockCyclesRequest)));
    q->periods = 2;
    q->period = 1e7 / 0.9;
    q->duty = 30;
    doc.Edits().AddClockCycles(Row("RD"), q, 2, kNs / 3);
    const std::vector<std::uint8_t> changed = Saved("changed.vld");
    ASSERT_NE(changed, original);
    ExpectUndoAndRedoGiveBack(original, changed);
}

TEST_F(ClockRows, TheCheckOfAClockChangeLeavesTheRowsToTheLastBit) {
    // S falls 3.0000003 ns after CK's fall at 5 ns: a time of no whole femtoseconds, whose record
    // comes to a longer binary exponent when it moves out by a nanosecond or more. R rises 1 ns
    // after CK's rise at 20 ns and falls 4 ns later.
    AddClock("CK", 10, "", 0);
    AddSignal("S", {{kStateHigh, 8.0000003}, {kStateLow, 191.9999997}}, kStateHigh);
    AddSignal("R", {{kStateLow, 21}, {kStateHigh, 4}, {kStateLow, 175}});
    AddDelay("Ts", "CK", 1, "S", 1, "3.0000003");
    AddDelay("Tr", "CK", 7, "R", 1, "1");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    doc.Modified().TakeSavePoint();
    ASSERT_EQ(BrokenDelays(), std::vector<std::string>{});
    const std::vector<std::uint8_t> original = Saved("original.vld");
    // R cannot go 8 ns later: refused, after the check moved S out and back.
    Edit("CK", [](Dialog& d) { d.Type(kPeriod, "14"); });
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].rfind("Cannot apply. Offending delay 'Tr'", 0), 0u) << Shown()[0];
    EXPECT_EQ(Saved("refused.vld"), original);
    // 2 ns later R can: accepted, and Undo gives back the file.
    messages.Clear();
    Edit("CK", [](Dialog& d) { d.Type(kPeriod, "11"); });
    ASSERT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(At(Row("S"), 1), 8.5000003);
    ExpectUndoAndRedoGiveBack(original, Saved("changed.vld"));
}

TEST_F(ClockRows, AClockCutAtItsRecordLimitSaysWhereItStops) {
    // A diagram in ps of 80 ns, where 4 is typed for a period of 4 ns: 501 records of 2 ps
    // reach 1002 ps.
    doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs;
    doc.m_diagramSettings.endOfDiagram = 80 * kNs;
    const double ps = doc.ValueUnitFactor();
    AddClocks();
    Edit("CK", [](Dialog& d) { d.Type(kPeriod, "4"); });
    EXPECT_EQ(ListCount(Row("CK")->edges), kMaxClockRecords);
    EXPECT_DOUBLE_EQ(GetEdgeTime(Row("CK"), -2), 1.002 * kNs);
    // X2 and G follow at 2 and 1 ps and are cut too; one message for the edit.
    EXPECT_EQ(Shown(), std::vector<std::string>{"Clock CK stops at 1002 ps: a clock holds at most 501 edges\n"
                                                "Clock X2 stops at 501 ps: a clock holds at most 501 edges\n"
                                                "Clock G stops at 250.5 ps: a clock holds at most 501 edges"});
    // Undo and Redo say nothing more; an edit that leaves the cut where it was neither.
    messages.Clear();
    doc.History().Undo();
    doc.History().Redo();
    Edit("CK", [](Dialog& d) { d.Type(kName, "CLK"); });
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // A period the diagram holds whole is not cut.
    Edit("CLK", [](Dialog& d) { d.Type(kPeriod, "4000"); });
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(GetEdgeTime(Row("CLK"), -2), 80 * kNs);
    // A clock added with such a period says so too.
    Waveform* added = NewWaveform();
    CopyName(added->name, "NEW");
    added->kind = kKindClock;
    added->height = 700;
    added->clockPeriod = 2 * ps;
    added->dutyCycle = 50;
    doc.Edits().AddWaveform(added);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Clock NEW stops at 501 ps: a clock holds at most 501 edges"});
}

}  // namespace
