#include "document/drivers/waveform_dialogs.h"

#include <cmath>

#include "document/model/records.h"
#include "platform/number_format.h"
#include "platform/number_readback.h"

int StateChoiceIndex(int state) { return state >= 0 && state <= 3 ? state : 4; }
int StateFromChoiceIndex(int position) { return position >= 0 && position <= 3 ? position : kStateInvalid; }

double PairUnitFemtoseconds(int unitIndex) { return unitIndex == 2 ? 1e3 : unitIndex == 1 ? 1e6 : 1e9; }
const char* PairUnitLabel(int unitIndex) { return unitIndex == 2 ? "ps" : unitIndex == 1 ? "ns" : "us"; }

namespace {
// A field's number as the linked handlers read it: at most 49 characters.
double LinkedNumber(const std::string& text) { return LeadingDouble(text.substr(0, 49).c_str()); }
}  // namespace

std::string PeriodOfFrequencyText(const std::string& frequency, double unit) {
    const double f = LinkedNumber(frequency);
    return f > 0.0 ? FormatExactIn(1000.0 / f * unit, unit) : "0";
}

std::string FrequencyOfPeriodText(const std::string& period, double unit) {
    const double p = LinkedNumber(period);
    if (!(p > 0.0)) return "0";
    const double held = p * unit;
    // The frequency is shown, never applied: one whose period misses the held one by the last
    // bits of a division (a frequency typed in another pair) is shown as typed.
    const double slack = 2.0 * (std::nextafter(held, HUGE_VAL) - held);
    return FormatExact(1000.0 / p, [held, unit, slack](double f) {
        return f > 0.0 && std::fabs(1000.0 / f * unit - held) <= slack;
    });
}

GridBlock GridBlockOf(const Waveform& w) {
    GridBlock g;
    g.from = w.gridStartWaveform;
    g.to = w.gridEndWaveform;
    g.style = w.gridLineStyle;
    g.edges = w.gridEdges;
    g.width = w.gridLineWidth;
    g.allEdges = w.gridAllEdges;
    g.endEvent = w.gridToEndEvent;
    g.colour = w.gridColour;
    g.start = w.gridStartEvent;
    g.end = w.gridEndEvent;
    return g;
}

void WriteGridBlock(const GridBlock& g, Waveform& w) {
    CopyName(w.gridStartWaveform, g.from.c_str());
    CopyName(w.gridEndWaveform, g.to.c_str());
    w.gridLineStyle = g.style;
    w.gridEdges = g.edges;
    w.gridLineWidth = g.width;
    w.gridAllEdges = g.allEdges;
    w.gridToEndEvent = g.endEvent;
    w.gridColour = g.colour;
    CopyName(w.gridStartEvent, g.start.c_str());
    CopyName(w.gridEndEvent, g.end.c_str());
}

