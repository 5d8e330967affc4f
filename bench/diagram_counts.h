#pragma once
// What a benchmark really timed: the rows, the edges they hold and the relationships of the
// diagram as the program has it (after an open, the opened document, not the file written).
#include <benchmark/benchmark.h>

#include "document/model/list.h"
#include "document/model/records.h"

struct DiagramCounts {
    double rows = 0.0, edges = 0.0, relationships = 0.0;
};

inline DiagramCounts CountDiagram(ListHeader* waveforms, ListHeader* relationships) {
    DiagramCounts c;
    for (SListNode* n = SFirst(waveforms); n; n = n->next) {
        if (!IsWaveformKind(KindOf(n->item))) continue;
        c.rows += 1.0;
        c.edges += static_cast<double>(ListCount(static_cast<const Waveform*>(n->item)->edges));
    }
    c.relationships = static_cast<double>(ListCount(relationships));
    return c;
}

inline void ReportCounts(benchmark::State& state, const DiagramCounts& c) {
    state.counters["rows"] = c.rows;
    state.counters["edges"] = c.edges;
    state.counters["relationships"] = c.relationships;
}

// The counts of the lists, as counters.
inline void ReportCounts(benchmark::State& state, ListHeader* waveforms, ListHeader* relationships) {
    ReportCounts(state, CountDiagram(waveforms, relationships));
}
