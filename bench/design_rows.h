#pragma once
// The rows of the design-file benchmarks: signals, clocks and buses in turn, each of alternating
// low and high states.
#include <cstdio>

#include "document/model/list.h"
#include "document/model/records.h"

inline void AppendDesignRows(ListHeader* waveforms, int rows, int edges) {
    for (int r = 0; r < rows; ++r) {
        Waveform* w = NewWaveform();
        w->kind = r % 3;
        std::snprintf(w->name, sizeof w->name, "Sig%d", r);
        w->height = 900;
        w->condensed = 1;
        w->bitIndex = -1;
        w->edges = ListCreate();
        for (int e = 0; e < edges; ++e)
            ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, e % 2 ? kStateHigh : kStateLow, 10000.0 + e));
        ListAppend(waveforms, w);
    }
}
