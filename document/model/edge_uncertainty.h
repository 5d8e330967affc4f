#pragma once
// What an edge's uncertainty amounts to in time, for every reader of an edge's earliest and latest
// bounds (edge times, checks, layouts, labels, dialogs, drawing, the TDML writer). An edge's own
// value counts when it is set (not negative); otherwise its row's default for the transition's
// kind counts, when that is set; an edge whose own and default values are both unset has none.
// A contact bounce has none either: its two values are its jitters.
#include "document/model/records.h"

inline double UncertaintyInTime(double own, double rowDefault) {
    if (own >= 0.0) return own;
    return rowDefault >= 0.0 ? rowDefault : 0.0;
}

// The row's default of one side of a rising or falling transition, unset counted as none.
inline double RowUncertaintyInTime(const Waveform* w, bool rising, bool late) {
    const double d = rising ? (late ? w->risingMax : w->risingMin) : (late ? w->fallingMax : w->fallingMin);
    return UncertaintyInTime(kUncertaintyUnset, d);
}

// One side of the uncertainty of the transition into `edge` (none: the row's default).
inline double EdgeUncertaintyInTime(const Waveform* w, const Edge* edge, bool rising, bool late) {
    if (!edge) return RowUncertaintyInTime(w, rising, late);
    if (edge->state == kStateBounce) return 0.0;
    return UncertaintyInTime(late ? edge->maxUncertainty : edge->minUncertainty, RowUncertaintyInTime(w, rising, late));
}

// The spread of the row's default pair for one kind of transition (a clock's jitter).
inline double RowUncertaintySpread(const Waveform* w, bool rising) {
    return RowUncertaintyInTime(w, rising, false) + RowUncertaintyInTime(w, rising, true);
}
