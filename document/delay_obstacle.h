#pragma once
// What keeps a delay from holding when a clock changes: the edge the delay would have to move,
// where it would go and what stands in its way. A refused clock change says it in its message.
#include <cstdint>
#include <string>

struct Relationship;

struct DelayObstacle {
    enum Kind {
        kNone,
        kPrevious,  // the state before the edge would be too short (or gone)
        kNext,      // the state after it would be too short (or gone)
        kLocked,    // the edge or its row is locked
        kClock,     // the edge is on a clock, which only its settings move
        kStatus,    // the delay itself: its value, its rows, a cycle of delays
    };
    Kind kind = kNone;
    const Relationship* delay = nullptr;
    std::string row;         // the row of the edge
    bool first = false;      // kPrevious: the edge is the row's first, the row's start before it
    double time = 0.0;       // where the edge would go (femtoseconds)
    double neighbour = 0.0;  // kPrevious, kNext: the time of the edge (or start) beside it
    double room = 0.0;       // the state between them as it would be
    double needed = 0.0;     // what that state needs: a display unit and the edges' bands
    int status = 0;          // kStatus: the propagation's failure code
};

// What stands in the way of the edge o names, edge being the words for the edge ("DATA's edge"):
// "DATA's edge would move to 12 ns, 0.3 ns from its next edge at 12.3 ns, where it needs 1 ns".
// Empty for a kStatus or kNone obstacle.
std::string ObstacleText(const DelayObstacle& o, const std::string& edge, std::int32_t unit);
// A failed delay check's message: the status's own text, then the delay in the way by name with
// its value and what stands in the way of the edge it moves, when the check found one.
std::string DelayRefusalText(int status, const char* valueExpr, const char* name, const DelayObstacle& o,
                             std::int32_t unit);
// "Cannot apply. Offending delay '<name>': <what is in its way>". periodAsked (femtoseconds, 0:
// none) is the period typed for the clock; shorter says it is shorter than the clock's now, so
// that the text says what it would squeeze. unit: the diagram's display unit.
std::string ClockRefusalText(const DelayObstacle& o, const char* name, double periodAsked, bool shorter,
                             std::int32_t unit);
