// The times a message gives read in the diagram's display unit whatever their size, to a
// hundredth of the unit, with more digits where two times side by side would read the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/delay_obstacle.h"
#include "document/delay_propagation.h"
#include "document/edit_operations.h"
#include "document/message_times.h"
#include "platform/message_service.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

namespace {

// One refusal: the diagram's display unit, the obstacle, and the text expected after the common
// "Cannot apply" prefix.
struct RefusalCase {
    const char* name;
    std::int32_t unit;
    DelayObstacle obstacle;
    std::string text;
};

TEST(MessageTimes, ARefusedClockChangeGivesItsTimesInTheDisplayUnit) {
    // Times here count 1e6 per ns, the same scale ReadableTime reads as femtoseconds below.
    const double ns = 1e6;
    // Builds a next-edge obstacle on row SDATA; the previous and locked cases reuse it and then
    // change its kind.
    auto next = [](double time, double neighbour, double room, double needed) {
        DelayObstacle o;
        o.kind = DelayObstacle::kNext;
        o.row = "SDATA";
        o.time = time, o.neighbour = neighbour, o.room = room, o.needed = needed;
        return o;
    };
    // 10.001 and 10.004 ns would both read 10 at hundredths of a ns, so the expected text keeps
    // three decimals for both.
    DelayObstacle before = next(10.001 * ns, 10.004 * ns, 0.0, 0.0);
    before.kind = DelayObstacle::kPrevious;
    DelayObstacle locked = next(2500 * ns, 0.0, 0.0, 0.0);
    locked.kind = DelayObstacle::kLocked;
    const std::string refused = "Cannot apply. Offending delay 'D': ";
    // In the ps cases the same times read as whole ps: 12.11 ns gives 12110 ps and 2500 ns gives
    // 2500000 ps. In the thousandth-short case, 1.999 and 2 would read alike at hundredths, so
    // 1.999 keeps its third decimal.
    const RefusalCase cases[] = {
        {"past microseconds on a ns diagram", kUnitNs, next(13109.27 * ns, 12151 * ns, -958.27 * ns, 0.0),
         "SDATA's edge would move to 13109.27 ns, past its next edge at 12151 ns"},
        {"a ps diagram", kUnitPs, next(12.11 * ns, 16 * ns, 3.89 * ns, 6 * ns),
         "SDATA's edge would move to 12110 ps, 3890 ps from its next edge at 16000 ps, where it needs 6000 ps"},
        {"hundredths", kUnitNs, next(12.11 * ns, 16 * ns, 3.89 * ns, 6 * ns),
         "SDATA's edge would move to 12.11 ns, 3.89 ns from its next edge at 16 ns, where it needs 6 ns"},
        {"an edge and its neighbour a thousandth apart", kUnitNs, before,
         "SDATA's edge would move to 10.001 ns, before its previous edge at 10.004 ns"},
        {"a room a thousandth short", kUnitNs, next(10 * ns, 11.999 * ns, 1.999 * ns, 2 * ns),
         "SDATA's edge would move to 10 ns, 1.999 ns from its next edge at 11.999 ns, where it needs 2 ns"},
        {"locked, in ps", kUnitPs, locked, "SDATA's edge would have to move to 2500000 ps, and it is locked"},
    };
    for (const RefusalCase& c : cases)
        EXPECT_EQ(ClockRefusalText(c.obstacle, "D", 0.0, false, c.unit), refused + c.text) << c.name;
}

// A time reads as itself, however small beside its unit, down to the femtosecond.
TEST(MessageTimes, ATimeIsNeverShownAsAnotherNumber) {
    // Worked cases: 4e3 fs is 0.004 ns, and a single fs in us is 1e-9, written out as 0.000000001
    // us rather than rounded to 0.
    const struct {
        double femtoseconds;
        std::int32_t unit;
        const char* text;
    } cases[] = {{4e3, kUnitNs, "0.004 ns"},       {12.5e6, kUnitNs, "12.5 ns"}, {1.0, kUnitUs, "0.000000001 us"},
                 {1234567.0, kUnitNs, "1.234567 ns"}, {2e6, kUnitNs, "2 ns"},     {400e3, kUnitNs, "0.4 ns"}};
    for (const auto& c : cases) EXPECT_EQ(ReadableTime(c.femtoseconds, c.unit), c.text) << c.femtoseconds;
}

class MessageTimesInPs : public TimingTest {
protected:
    MessageTimesInPs() {
        // Both the value unit and the shown unit are ps; the end of the diagram is 3000 ns.
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs;
        doc.m_diagramSettings.endOfDiagram = 3000 * kNs;
    }
};

// A 4 ns clock on a 3 us diagram: 501 records of 2 ns reach 1002 ns.
TEST_F(MessageTimesInPs, AClockCutAtItsRecordLimitSaysWhereInPs) {
    Waveform* clock = NewWaveform();
    CopyName(clock->name, "CLK250");
    clock->kind = kKindClock;
    clock->height = 700;
    clock->clockPeriod = 4 * kNs;
    clock->dutyCycle = 50;
    // Collects the messages the add issues; exactly one, naming the cut-off time in ps, is
    // expected.
    ScopedMessageCapture messages;
    doc.Edits().AddWaveform(clock);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Clock CLK250 stops at 1002000 ps: a clock holds at most 501 edges");
}

TEST_F(MessageTimesInPs, AnEdgeADelayMovedIsLoggedInPs) {
    AddSignal("A", {{kStateLow, 1000}, {kStateHigh, 2000}});
    AddSignal("B", {{kStateLow, 1500}, {kStateHigh, 1500}});
    // The delay value is read in ps: A's first edge at 1000 ns plus 510000 ps gives 1510 ns, the
    // 1510000 ps the warning names for B's edge.
    AddDelay("D", "A", 1, "B", 1, "510000");
    MessageList* moves = nullptr;
    // The load's own propagation, run here on rows built by hand.
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(&moves); });
    // Each item of moves is one message line.
    std::vector<std::string> lines;
    for (const char* line : SItems<const char>(moves)) lines.push_back(line);
    // moves is only freed when the propagation has filled it in.
    if (moves) ListDestroy(moves, FreeHeapTextItem);
    EXPECT_EQ(lines, std::vector<std::string>{"WARNING: Delay 'D' moved an edge of 'B' from 1500000 ps to 1510000 ps"});
}

}  // namespace
