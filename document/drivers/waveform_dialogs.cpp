#include "document/drivers/waveform_dialogs.h"

#include "document/model/records.h"

int StateChoiceIndex(int state) { return state >= 0 && state <= 3 ? state : 4; }
int StateFromChoiceIndex(int position) { return position >= 0 && position <= 3 ? position : kStateInvalid; }

double PairUnitFemtoseconds(int unitIndex) { return unitIndex == 2 ? 1e3 : unitIndex == 1 ? 1e6 : 1e9; }
const char* PairUnitLabel(int unitIndex) { return unitIndex == 2 ? "ps" : unitIndex == 1 ? "ns" : "us"; }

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

