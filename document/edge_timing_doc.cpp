// Edge timing over the whole document: edge-time bounds of relationships, clock regeneration,
// derived clocks, clock-cycle insertion and copies of waveforms.
#include "document/diagram_timing.h"

#include <cmath>

#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "platform/number_format.h"

// A row name that is not found gives a null waveform, and its bound is still asked of
// GetEdgeTimeBound. Every output pointer may be null.
void DiagramTiming::GetRelationshipEdgeTimes(const Relationship* r, Waveform** ws, Waveform** we, double* ts,
                                          double* te) const {
    SListNode* a = FindWaveformByName(r->startRow, m_content.m_waveforms);
    SListNode* b = FindWaveformByName(r->endRow, m_content.m_waveforms);
    Waveform* s = a ? static_cast<Waveform*>(a->item) : nullptr;
    Waveform* e = b ? static_cast<Waveform*>(b->item) : nullptr;
    if (ws) *ws = s;
    if (we) *we = e;
    if (ts) *ts = m_content.GetEdgeTimeBound(s, r->startEdge, r->startPoint);
    if (te) *te = m_content.GetEdgeTimeBound(e, r->endEdge, r->endPoint);
}

// The rows are found through GetRelationshipEdgeTimes. Bound 0 fills the earliest outputs and
// bound 1 the latest, whatever point the relationship names.
void DiagramTiming::GetRelationshipEdgeTimeRanges(const Relationship* r, Waveform** ws, Waveform** we,
                                               double* startEarliest, double* startLatest, double* endEarliest,
                                               double* endLatest) const {
    Waveform* s = nullptr;
    Waveform* e = nullptr;
    GetRelationshipEdgeTimes(r, &s, &e, nullptr, nullptr);
    if (ws) *ws = s;
    if (we) *we = e;
    if (startEarliest) *startEarliest = m_content.GetEdgeTimeBound(s, r->startEdge, 0);
    if (startLatest) *startLatest = m_content.GetEdgeTimeBound(s, r->startEdge, 1);
    if (endEarliest) *endEarliest = m_content.GetEdgeTimeBound(e, r->endEdge, 0);
    if (endLatest) *endLatest = m_content.GetEdgeTimeBound(e, r->endEdge, 1);
}

void DiagramTiming::RegenerateClockEdges() {
    // The clocks' records are made again from their settings, also by the layout that follows a
    // change (its change set counts the rows stamped after it): derived, not an edit of its own.
    const EdgeWriteScope clocks;
    const double u = m_content.ValueUnitFactor();
    const double end = m_content.m_diagramSettings.endOfDiagram;
    // Every waveform kind, not only clocks, is passed to BuildClockEdges. Only a clock can skip
    // it.
    for (void* item : SItems<void>(m_content.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        // A clock whose records are already as they would be made keeps them and its edge stamp,
        // so that what was laid out or drawn from them stays valid.
        if (w->kind == kKindClock && ClockEdgesAsBuilt(w, end, u)) continue;
        BuildClockEdges(w, end, u);
    }
}

double DerivedClockPeriod(const Waveform* source, const Waveform* derived, double u) {
    return DerivedClockPeriod(source->clockPeriod, derived->frequencyFactor, u);
}

// Goes through frequency (1000 over the period in units), scales it by the factor, and turns it
// back into a period. For example, 20000 with u = 1000 gives 20 units, then 50, 100 and 10 units,
// which is 10000: the source period divided by the factor.
double DerivedClockPeriod(double sourcePeriod, double factor, double u) {
    return (1000.0 / ((1000.0 / (sourcePeriod / u)) * factor)) * u;
}

bool DerivesFrom(const Waveform* clock, const Waveform* source) {
    return clock->kind == kKindClock && NamesEqual(clock->sourceClock, source->name);
}

// `below` is both the result and the queue, and each pair holds a clock and the clock it derives
// from. A clock is added only once, with the first source found, so a cycle of names ends the
// walk.
std::vector<std::pair<Waveform*, const Waveform*>> DerivedClocksBelow(const ListHeader* rows, const Waveform* source) {
    std::vector<std::pair<Waveform*, const Waveform*>> below;
    // Level by level: the clocks found so far are the sources of the next level.
    for (std::size_t next = 0;; ++next) {
        // Step 0 uses the source, and step k uses the clock found k-th. Once the steps pass the
        // found clocks, the walk stops.
        const Waveform* from = next == 0 ? source : next <= below.size() ? below[next - 1].first : nullptr;
        if (!from) break;
        for (void* item : SItems<void>(rows)) {
            if (KindOf(item) != kKindClock || item == source) continue;
            auto* w = static_cast<Waveform*>(item);
            if (!DerivesFrom(w, from)) continue;
            bool met = false;
            for (const auto& [d, s] : below) met = met || d == w;
            if (!met) below.emplace_back(w, from);
        }
    }
    return below;
}

void DiagramTiming::UpdateDerivedClockPeriods(const Waveform* source) {
    const double u = m_content.ValueUnitFactor();
    // Each clock's source is either `source` or comes earlier in the list, so its period is
    // already updated when the clock's is worked out.
    for (auto& [clock, from] : DerivedClocksBelow(m_content.m_waveforms, source))
        clock->clockPeriod = DerivedClockPeriod(from, clock, u);
}

void DiagramTiming::InsertClockCycles(Waveform* w, const ClockCyclesRequest& q, SListNode* node, double splitTime) {
    if (!w->edges) w->edges = ListCreate();
    if (!w->edges) throw -3;
    const double u = m_content.ValueUnitFactor();
    // Splits the record at `splitTime`: the node keeps the first part, and a copy holding the rest
    // follows it. A split time that rounds to 0 splits nothing.
    if (node && RoundHalfAway(splitTime) != 0.0) {
        Edge* e = static_cast<Edge*>(node->item);
        Edge* rest = CopyEdge(e);
        if (!rest) throw -3;
        rest->duration = e->duration - splitTime;
        e->duration = splitTime;
        if (!ListInsert(w->edges, node, kInsertAfter, rest)) {
            FreeEdge(rest);
            throw -3;
        }
    }
    // After a split this is the rest's node, so the new cycles go between the two halves. With no
    // node they go in front of the first record.
    SListNode* at = node ? node->next : SFirst(w->edges);
    std::int32_t state = node ? static_cast<Edge*>(node->item)->state : w->initialState;
    for (std::int32_t p = 0; p < q.periods; ++p) {
        // The first part of each period is the duty share, at least one unit; for example, duty 40
        // of period 100 gives 40 and 60. The state toggles from the node's, so a high node is
        // followed by low 40 and then high 60.
        double first = q.duty * q.period * 0.01;
        if (first < u) first = u;
        const double parts[2] = {first, q.period - first};
        for (double length : parts) {
            state = state == kStateHigh ? kStateLow : kStateHigh;
            Edge* e = NewEdge(nullptr, kLabelDefault, state, length);
            // Rising jitter goes to high records and falling jitter to low ones, halved into both
            // the min and max uncertainty.
            double jitter = (state == kStateHigh ? q.risingJitter : q.fallingJitter) / 2.0;
            e->minUncertainty = jitter;
            e->maxUncertainty = jitter;
            SListNode* made = at ? ListInsert(w->edges, at, kInsertBefore, e) : ListAppend(w->edges, e);
            if (!made) {
                FreeEdge(e);
                throw -3;
            }
        }
    }
    RenumberEdges(w);
}
