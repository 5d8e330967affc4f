#pragma once
// Delay propagation: the status codes of a delay check, their messages, and the delay-edge table
// of a clock. The operations themselves are members of CTimingDoc (document/timing_doc.h).
#include <cstdint>
#include <string>
#include <vector>

struct Relationship;

// Status of a propagation, as the double the propagation returns (rounded by callers).
enum DelayStatus : int {
    kDelayOk = 0,
    kDelayNotEvaluable = -1,
    kDelayMaxBelowMin = -2,
    kDelayStateBeforeTooShort = -3,
    kDelayStateAfterTooShort = -4,
    kDelayUncertaintyRoom = -5,
    kDelayLocked = -6,
    kDelayOnClock = -7,
    // The delay cannot hold at all: it would move the initial transition, or, once applied with
    // the delays it is tied to, it is still broken (a cycle).
    kDelayCannotHold = -8,
    // A row the delay ties is not in the diagram.
    kDelayNoRow = -9,
};

constexpr char kDelayErrorCaption[] = "Error found";
constexpr char kOffendingDelayFormat[] = "Cannot apply. Offending delay '%s'";
constexpr char kDelayNoRowFormat[] = "Cannot apply. Delay '%s' ties a row that is not in the diagram";

// The message of a failure code; valueExpr fills the -1 text, name the -8 and -9 texts.
std::string DelayStatusMessage(int status, const char* valueExpr, const char* name);

// One delay that starts or ends on a clock, with the time of that edge in whole display units.
struct ClockDelayEdge {
    std::int32_t time;
    Relationship* delay;
};
// In relationship-list order; empty when no delay starts or ends on the clock.
using ClockDelayTable = std::vector<ClockDelayEdge>;
