// The text of a refused clock change.
#include "document/delay_obstacle.h"

#include <vector>

#include "document/delay_propagation.h"
#include "document/message_times.h"
#include "document/model/records.h"
#include "platform/number_format.h"

// Builds the sentence by kind: the previous and next kinds name the neighbouring edge and, with
// room, the state between them; the locked and clock kinds name only where the edge would go;
// every other kind gives an empty string.
std::string ObstacleText(const DelayObstacle& o, const std::string& edge, std::int32_t unit) {
    auto time = [unit](double t) { return ReadableTime(t, unit); };
    const char* row = o.row.c_str();
    switch (o.kind) {
        case DelayObstacle::kPrevious:
        case DelayObstacle::kNext: {
            const bool next = o.kind == DelayObstacle::kNext;
            // One precision for the times of the text: the edge and the one beside it read apart,
            // so do the room and what it needs, and the room still adds up.
            const bool room = o.room > 0.0;
            // Four times when there is room and two otherwise, so t[2] and t[3] are read only on
            // the room branch below.
            const std::vector<std::string> t =
                ReadableTimes(room ? std::vector<double>{o.time, o.neighbour, o.room, o.needed}
                                   : std::vector<double>{o.time, o.neighbour},
                              unit);
            // For kPrevious, o.first picks the row's start over a previous edge, since the first
            // edge has no edge before it.
            const std::string beside = next ? StringPrintf("its next edge at %s", t[1].c_str())
                                       : o.first ? StringPrintf("the start of the row at %s", t[1].c_str())
                                                 : StringPrintf("its previous edge at %s", t[1].c_str());
            // No positive room means the edge would cross its neighbour, so the text says past or
            // before it instead of giving the room and need.
            if (!room)
                return StringPrintf("%s would move to %s, %s %s", edge.c_str(), t[0].c_str(), next ? "past" : "before",
                                    beside.c_str());
            return StringPrintf("%s would move to %s, %s from %s, where it needs %s", edge.c_str(), t[0].c_str(),
                                t[2].c_str(), beside.c_str(), t[3].c_str());
        }
        case DelayObstacle::kLocked:
            return StringPrintf("%s would have to move to %s, and it is locked", edge.c_str(), time(o.time).c_str());
        case DelayObstacle::kClock:
            return StringPrintf("%s would have to move to %s, and %s is a clock", edge.c_str(), time(o.time).c_str(), row);
        case DelayObstacle::kStatus:
        // Returning empty here tells both callers there is nothing to add to their own text.
        case DelayObstacle::kNone: break;
    }
    return {};
}

std::string DelayRefusalText(int status, const char* valueExpr, const char* name, const DelayObstacle& o,
                             std::int32_t unit) {
    std::string text = DelayStatusMessage(status, valueExpr, name);
    // Only an obstacle recorded for the same failure code describes this refusal; otherwise the
    // status text stands alone.
    if (!o.delay || o.status != status) return text;
    const std::string way = ObstacleText(o, StringPrintf("%s's edge", o.row.c_str()), unit);
    if (way.empty()) return text;
    // An empty value leaves out the parentheses: "Delay 'D1': ..." rather than "Delay 'D1' ():
    // ...".
    const char* value = o.delay->valueExpr && o.delay->valueExpr[0] ? o.delay->valueExpr : "";
    // The advice follows the kind: locked edges can be unlocked, clock edges cannot be moved here,
    // and other kinds need room made.
    const char* todo = o.kind == DelayObstacle::kLocked ? "Change its value or unlock the edge."
                       : o.kind == DelayObstacle::kClock
                           ? "Change its value: a clock's edges move only with the clock's own settings."
                           : "Change its value or make room for the edge.";
    return text + StringPrintf("\nDelay '%s'%s%s%s: %s. %s", o.delay->name, value[0] ? " (" : "", value,
                               value[0] ? ")" : "", way.c_str(), todo);
}

std::string ClockRefusalText(const DelayObstacle& o, const char* name, double periodAsked, bool shorter,
                             std::int32_t unit) {
    // A null name prints as an empty name in the heading.
    std::string text = StringPrintf(kOffendingDelayFormat, name ? name : "");
    auto time = [unit](double t) { return ReadableTime(t, unit); };
    const char* row = o.row.c_str();
    // On a shorter period the rows are squeezed: say by what and which.
    const std::string edge = shorter && periodAsked > 0.0
                                 ? StringPrintf("a period of %s would squeeze %s: its edge", time(periodAsked).c_str(), row)
                                 : StringPrintf("%s's edge", row);
    if (o.kind == DelayObstacle::kStatus) {
        std::string why = DelayStatusMessage(o.status, o.delay ? o.delay->valueExpr : nullptr, name);
        // The cannot-hold status text is the same offending-delay heading as text, so a plain
        // reason replaces it.
        if (o.status == kDelayCannotHold) why = "it cannot hold together with the delays tied to it";
        // Status messages carry line breaks; after the colon the reason stays on one line.
        for (char& c : why)
            if (c == '\n') c = ' ';
        return text + ": " + why;
    }
    const std::string way = ObstacleText(o, edge, unit);
    // Without an obstacle sentence, the refusal is the heading alone.
    return way.empty() ? text : text + ": " + way;
}
