/*
 * Works out how wide an uncertain transition is drawn and the outline of its band. The source
 * supplies the edge's early and late uncertainty. The outline's shape depends on whether each
 * side's state fills the row as a valid or invalid band.
 */
#include "view/transition_span.h"

#include "document/model/records.h"

namespace view {
namespace {
bool IsBandState(int s) { return s == kStateValid || s == kStateInvalid; }

// Below this the two bounds are one line.
constexpr double kUncertainFs = 100.0;
}  // namespace

TransitionSpan SpanOfTransition(const DiagramSource& doc, const Waveform* w, int fromState, const Edge* to) {
    TransitionSpan s;
    if (!w) return s;
    const int toState = to ? to->state : doc.StateAfterLastEdge(w);
    // Kind 2 counts as rising and reads uncertainty slots 0 and 1; any other kind reads slots 2
    // and 3.
    const bool rising = EdgeTransitionKindOfStates(fromState, toState) == 2;
    s.early = doc.EdgeUncertainty(w, to, rising ? 0 : 2);
    s.late = doc.EdgeUncertainty(w, to, rising ? 1 : 3);
    // For example, early 60 and late 50 sum to 110 and are drawn as a band, while 40 and 50 sum to
    // 90 and stay one line.
    s.uncertain = s.early + s.late > kUncertainFs;
    return s;
}

std::vector<DiagPoint> TransitionBandCorners(double Y, int fromState, int toState, double first, double last, double S) {
    // The row's top line lies 400 above its bottom line at Y.
    const double top = Y - 400;
    std::vector<DiagPoint> p;
    if (IsBandState(fromState) && IsBandState(toState)) {
        // Both states' crossing tips, half a slope each.
        p = {{first, top}, {last, top}, {last - S / 2, Y - 200}, {last, Y}, {first, Y}, {first + S / 2, Y - 200}};
    } else if (IsBandState(fromState)) {
        const double to = StateLevelY(0, toState) + Y;
        p = {{first, top}, {last - S, top}, {last, to}, {last - S, Y}, {first, Y}, {first + S, to}};
    } else if (IsBandState(toState)) {
        const double from = StateLevelY(0, fromState) + Y;
        p = {{first, Y}, {first, from}, {first + S, top}, {last, top}, {last - S, from}, {last - S, Y}};
    } else {
        const double from = StateLevelY(0, fromState) + Y, to = StateLevelY(0, toState) + Y;
        p = {{first, from}, {first + S, to}, {last, to}, {last - S, from}};
    }
    std::vector<DiagPoint> out;
    for (const DiagPoint& q : p)
        if (out.empty() || out.back().t != q.t || out.back().depth != q.depth) out.push_back(q);
    // A closing corner equal to the first is dropped, since the outline closes on its own.
    if (out.size() > 1 && out.front().t == out.back().t && out.front().depth == out.back().depth) out.pop_back();
    return out;
}

}  // namespace view
