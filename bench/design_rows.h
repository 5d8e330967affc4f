#pragma once
// The rows of the design-file benchmarks: signals of alternating low and high states and 8-bit
// buses of alternating valid and invalid states, in turn, named Sig0, Sig1, ... Every generated
// edge is one the program keeps on opening (a clock's would be made again from its period), so
// a file of rows x edges opens with as many edges.
#include <cstdio>

#include "document/model/list.h"
#include "document/model/records.h"

// The kind of the generated row r.
inline std::int32_t DesignRowKind(int r) { return r % 2 ? kKindBus : kKindSignal; }

// The state of the generated row r's edge e.
inline std::int32_t DesignEdgeState(int r, int e) {
    if (DesignRowKind(r) == kKindBus) return e % 2 ? kStateInvalid : kStateValid;
    return e % 2 ? kStateHigh : kStateLow;
}

inline void AppendDesignRows(ListHeader* waveforms, int rows, int edges) {
    for (int r = 0; r < rows; ++r) {
        Waveform* w = NewWaveform();
        w->kind = DesignRowKind(r);
        std::snprintf(w->name, sizeof w->name, "Sig%d", r);
        w->height = 900;
        w->condensed = 1;
        w->bitIndex = -1;
        if (w->kind == kKindBus) {
            w->initialState = kStateHighZ;
            w->bitCount = 8;
            w->msb = 7;
            w->lsb = 0;
        }
        w->edges = ListCreate();
        for (int e = 0; e < edges; ++e)
            ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, DesignEdgeState(r, e), 10000.0 + e));
        ListAppend(waveforms, w);
    }
}
