#pragma once
// Rows shaped as a logic simulator's dump: a clock, then signals that change on its rising edges,
// each in about one cycle of four, so that hundreds change at the same time; one row in three is
// a vector of 4, 8, 16 or 32 bits whose value changes at every edge, the others single bits of
// alternating low and high. The clock is kept as a signal of its own edges, so that the program
// opens as many edges as the rows hold. Named clk, then Sig1, Sig2, ... (the VCD writer puts
// them in scopes).
#include <cstdio>
#include <random>

#include "document/model/list.h"
#include "document/model/records.h"

constexpr double kSimulatorPeriod = 20000.0;  // of the clock, in the rows' time unit

// The clock and signals rows after it, over cycles clock cycles.
inline void AppendSimulatorRows(ListHeader* waveforms, int signals, int cycles) {
    Waveform* clock = NewWaveform();
    std::snprintf(clock->name, sizeof clock->name, "clk");
    clock->height = 900;
    clock->condensed = 1;
    clock->bitIndex = -1;
    clock->edges = ListCreate();
    for (int e = 0; e < 2 * cycles; ++e)
        ListAppend(clock->edges, NewEdge(nullptr, kLabelDefault, e % 2 ? kStateLow : kStateHigh, kSimulatorPeriod / 2));
    ListAppend(waveforms, clock);
    constexpr int kWidths[] = {4, 8, 16, 32};
    for (int r = 1; r <= signals; ++r) {
        Waveform* w = NewWaveform();
        std::snprintf(w->name, sizeof w->name, "Sig%d", r);
        w->height = 900;
        w->condensed = 1;
        w->bitIndex = -1;
        if (r % 3 == 0) {
            w->kind = kKindBus;
            w->initialState = kStateHighZ;
            w->bitCount = kWidths[(r / 3) % 4];
            w->msb = w->bitCount - 1;
            w->lsb = 0;
        }
        w->edges = ListCreate();
        std::minstd_rand random(static_cast<unsigned>(r));
        int from = 0;  // the cycle the current state started in
        for (int c = 1; c <= cycles; ++c) {
            if (c < cycles && random() % 4 != 0) continue;
            const int e = ListCount(w->edges);
            const std::int32_t state = w->kind == kKindBus ? kStateValid : e % 2 ? kStateHigh : kStateLow;
            ListAppend(w->edges, NewEdge(nullptr, kLabelDefault, state, kSimulatorPeriod * (c - from)));
            from = c;
        }
        ListAppend(waveforms, w);
    }
}
