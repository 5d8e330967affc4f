// The text of a refused clock change.
#include "document/delay_obstacle.h"

#include <cmath>

#include "document/delay_propagation.h"
#include "document/model/records.h"
#include "platform/number_format.h"

std::string ReadableTime(double femtoseconds, std::int32_t unit) {
    if (unit < kUnitPs || unit > kUnitS) unit = kUnitNs;
    std::int32_t shown = unit;
    while (shown < kUnitS && std::fabs(femtoseconds) >= TimeUnitFemtoseconds(shown + 1)) ++shown;
    // Enough decimals to show a hundredth of the display unit.
    std::string text = FormatFixed(femtoseconds / TimeUnitFemtoseconds(shown), 3 * (shown - unit) + 2);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text + " " + TimeUnitLabel(shown);
}

std::string ClockRefusalText(const DelayObstacle& o, const char* name, double periodAsked, bool shorter,
                             std::int32_t unit) {
    std::string text = StringPrintf(kOffendingDelayFormat, name ? name : "");
    auto time = [unit](double t) { return ReadableTime(t, unit); };
    const char* row = o.row.c_str();
    // On a shorter period the rows are squeezed: say by what and which.
    const std::string edge = shorter && periodAsked > 0.0
                                 ? StringPrintf("a period of %s would squeeze %s: its edge", time(periodAsked).c_str(), row)
                                 : StringPrintf("%s's edge", row);
    switch (o.kind) {
        case DelayObstacle::kPrevious:
        case DelayObstacle::kNext: {
            const bool next = o.kind == DelayObstacle::kNext;
            const std::string beside = next ? StringPrintf("its next edge at %s", time(o.neighbour).c_str())
                                       : o.first ? StringPrintf("the start of the row at %s", time(o.neighbour).c_str())
                                                 : StringPrintf("its previous edge at %s", time(o.neighbour).c_str());
            if (o.room <= 0.0)
                return text + StringPrintf(": %s would move to %s, %s %s", edge.c_str(), time(o.time).c_str(),
                                           next ? "past" : "before", beside.c_str());
            return text + StringPrintf(": %s would move to %s, %s from %s, where it needs %s", edge.c_str(),
                                       time(o.time).c_str(), time(o.room).c_str(), beside.c_str(),
                                       time(o.needed).c_str());
        }
        case DelayObstacle::kLocked:
            return text + StringPrintf(": %s would have to move to %s, and it is locked", edge.c_str(), time(o.time).c_str());
        case DelayObstacle::kClock:
            return text + StringPrintf(": %s would have to move to %s, and %s is a clock", edge.c_str(),
                                       time(o.time).c_str(), row);
        case DelayObstacle::kStatus: {
            std::string why = DelayStatusMessage(o.status, o.delay ? o.delay->valueExpr : nullptr, name);
            if (o.status == kDelayCannotHold)
                why = "it cannot hold together with the delays tied to it";
            for (char& c : why)
                if (c == '\n') c = ' ';
            return text + ": " + why;
        }
        case DelayObstacle::kNone: break;
    }
    return text;
}
