// A clock's records from its offset, period and duty cycle.
#include "document/edge_timing.h"
#include "platform/number_format.h"

#include <cmath>
#include <cstring>

namespace {

// How a clock's walk over its records ended.
enum class ClockWalk { kNone, kToTheEnd, kCut };

// Walks the records a clock's offset, period and duty cycle make up to endTime: visit(state,
// length, index, state before) for each, in order; kNone when the period cannot make any, kCut
// when the record limit stopped it before endTime.
template <class Visit>
ClockWalk ForEachClockRecord(const Waveform* w, double endTime, double unitFactor, const Visit& visit) {
    const double period = w->clockPeriod;
    // A period that is not positive would make zero-length or negative records: no records.
    if (!(period > 0.0) || !std::isfinite(period) || !(unitFactor > 0.0)) return ClockWalk::kNone;
    double o = w->clockOffset;
    double t0;
    if (o > 0.1) {
        if (o > period) {
            double periodUnits = RoundHalfAway(period / unitFactor);
            // A period below one display unit cannot reduce the offset; keep it as stored.
            if (periodUnits >= 1.0) o = std::fmod(RoundHalfAway(o / unitFactor), periodUnits) * unitFactor;
        }
        t0 = o - period;
    } else {
        t0 = o;
    }
    double c = t0 > 0.0 ? t0 : 0.0;
    const double s = t0 < 0.0 ? t0 : 0.0;
    std::int32_t z = w->initialState;
    double p = w->dutyCycle;
    std::int32_t index = 0;
    int made = 0;
    while (c + s < endTime) {
        double chunk = p * period * 0.01;
        if (c + s + chunk > endTime) chunk = endTime - c - s;
        p = 100.0 - p;
        std::int32_t state = z == kStateHigh ? kStateLow : kStateHigh;
        if (!visit(state, chunk, index, z)) return ClockWalk::kToTheEnd;
        // A duty cycle of 0 or 100 gives empty chunks; the record count still ends the loop.
        c += chunk;
        // Cut when more than a femtosecond is left to draw (a last record cut to the end may
        // leave rounding behind).
        if (++made >= kMaxClockRecords) return endTime - (c + s) > 1.0 ? ClockWalk::kCut : ClockWalk::kToTheEnd;
        index += 2;
        z = state;
    }
    return ClockWalk::kToTheEnd;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void BuildClockEdges(Waveform* w, double endTime, double unitFactor) {
    if (w->kind != kKindClock) {
        // Only a clock's records are made here; other rows keep theirs (and their edge stamp).
        if (!w->edges) {
            StampEdges(w);
            w->edges = ListCreate();
        }
        return;
    }
    StampEdges(w);
    ListHeader* old = w->edges;
    w->edges = ListCreate();
    if (!w->edges) {
        w->edges = old;
        return;
    }
    SListNode* oldNode = SFirst(old);
    ForEachClockRecord(w, endTime, unitFactor,
                       [&](std::int32_t state, double chunk, std::int32_t index, std::int32_t z) {
                           Edge* e = AddEdge(nullptr, kLabelDefault, w->edges, state, chunk);
                           e->index = index;
                           if (oldNode) {
                               const Edge* o2 = static_cast<const Edge*>(oldNode->item);
                               e->gridMark = o2->gridMark;
                               e->dashed = o2->dashed;
                               e->arrowHead = o2->arrowHead;
                               e->labelType = o2->labelType;
                               SetEdgeHeapText(e, &EdgeTexts::valueExpr, o2->ValueExpr());
                               oldNode = oldNode->next;
                           } else {
                               e->gridMark = w->gridShown;
                               e->dashed = w->dashed;
                               if (z == kStateHigh) e->arrowHead = (w->arrowHeads & 1) ? 1 : 0;
                               else if (z == kStateLow) e->arrowHead = (w->arrowHeads & 2) ? 1 : 0;
                           }
                           return true;
                       });
    if (old) ListDestroy(old, FreeEdge);
}

bool ClockEdgesAsBuilt(const Waveform* w, double endTime, double unitFactor) {
    if (w->kind != kKindClock || !w->edges) return false;
    // Each record is made afresh with the marks and label of the record at its place, so a list
    // already as made keeps those; what else a new record holds must match.
    const SListNode* n = SFirst(w->edges);
    int count = 0;
    bool same = true;
    ForEachClockRecord(w, endTime, unitFactor,
                       [&](std::int32_t state, double chunk, std::int32_t index, std::int32_t) {
                           const Edge* e = n ? static_cast<const Edge*>(n->item) : nullptr;
                           same = e && SameBits(e->duration, chunk) && e->state == state && e->index == index &&
                                  SameBits(e->minUncertainty, kUncertaintyUnset) &&
                                  SameBits(e->maxUncertainty, kUncertaintyUnset) && !e->Text() && !e->locked &&
                                  !e->peakCount && !e->gridPosition && (!e->ValueExpr() || e->ValueExpr()[0]);
                           if (same) {
                               n = n->next;
                               ++count;
                           }
                           return same;
                       });
    return same && count == ListCount(w->edges);
}

bool ClockCutAtRecordLimit(const Waveform* w, double endTime, double unitFactor) {
    if (w->kind != kKindClock) return false;
    const auto any = [](std::int32_t, double, std::int32_t, std::int32_t) { return true; };
    return ForEachClockRecord(w, endTime, unitFactor, any) == ClockWalk::kCut;
}
