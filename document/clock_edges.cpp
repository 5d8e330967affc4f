// A clock's records from its offset, period and duty cycle.
#include "document/edge_timing.h"
#include "platform/number_format.h"

#include <cmath>

void BuildClockEdges(Waveform* w, double endTime, double unitFactor) {
    if (w->kind != kKindClock) {
        // Only a clock's records are made here; other rows keep theirs (and their edge stamp).
        if (!w->edges) {
            MarkEdgesChanged(w);
            w->edges = ListCreate();
        }
        return;
    }
    MarkEdgesChanged(w);
    ListHeader* old = w->edges;
    w->edges = ListCreate();
    if (!w->edges) {
        w->edges = old;
        return;
    }
    const double period = w->clockPeriod;
    // A period that is not positive would make zero-length or negative records: no records.
    if (!(period > 0.0) || !std::isfinite(period) || !(unitFactor > 0.0)) {
        if (old) ListDestroy(old, FreeEdge);
        return;
    }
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
    SListNode* oldNode = SFirst(old);
    int made = 0;
    while (c + s < endTime) {
        double chunk = p * period * 0.01;
        if (c + s + chunk > endTime) chunk = endTime - c - s;
        p = 100.0 - p;
        std::int32_t state = z == kStateHigh ? kStateLow : kStateHigh;
        Edge* e = AddEdge(nullptr, kLabelDefault, w->edges, state, chunk);
        e->index = index;
        if (oldNode) {
            const Edge* o2 = static_cast<const Edge*>(oldNode->item);
            e->gridMark = o2->gridMark;
            e->dashed = o2->dashed;
            e->arrowHead = o2->arrowHead;
            e->labelType = o2->labelType;
            SetHeapText(&e->valueExpr, o2->valueExpr);
        } else {
            e->gridMark = w->gridShown;
            e->dashed = w->dashed;
            if (z == kStateHigh) e->arrowHead = (w->arrowHeads & 1) ? 1 : 0;
            else if (z == kStateLow) e->arrowHead = (w->arrowHeads & 2) ? 1 : 0;
        }
        if (++made >= kMaxClockRecords) break;
        index += 2;
        if (oldNode) oldNode = oldNode->next;
        // A duty cycle of 0 or 100 gives empty chunks; the record count still ends the loop.
        c += chunk;
        z = state;
    }
    if (old) ListDestroy(old, FreeEdge);
}
