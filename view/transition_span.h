#pragma once
// Where a transition of a row is drawn. An uncertain transition at time T that may come `early`
// before T and `late` after it is drawn as a band from T - early to T + late, the same window the
// timing engine, the relationships and the selection box use; each end keeps the row's slope,
// centred on its bound as a certain edge is centred on its time.
#include <vector>

#include "view/timing_view.h"

namespace view {

struct TransitionSpan {
    double early = 0.0;      // femtoseconds before the transition's time
    double late = 0.0;       // femtoseconds after it
    bool uncertain = false;  // wide enough to be drawn as a band

    // The drawn start and end of the transition at time T on a row of slope time S.
    double First(double T, double S) const { return T - (uncertain ? early : 0.0) - S / 2; }
    double Last(double T, double S) const { return T + (uncertain ? late : 0.0) + S / 2; }
};

// The transition from a record of state `fromState` into the record `to` (none: the state after
// the last record, with the row's default uncertainty), with the uncertainty pair the engine bounds
// it with.
TransitionSpan SpanOfTransition(const DiagramSource& doc, const Waveform* w, int fromState, const Edge* to);

// The corners (time, depth) of the band of an uncertain transition drawn from `first` to `last` on
// the row whose bottom line is at depth Y, between the level it leaves and the one it reaches. A
// valid or invalid state fills both lines, so a band into or out of one covers everything its
// opening or closing edge may cross.
std::vector<DiagPoint> TransitionBandCorners(double Y, int fromState, int toState, double first, double last, double S);

}  // namespace view
