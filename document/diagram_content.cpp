// The diagram's contents: its units and the lookups over the lists.
#include "document/diagram_content.h"

#include <cmath>
#include <vector>

#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "platform/number_format.h"

// Both factors are read from the settings block on every call, so a change of either unit applies
// at once.
double DiagramContent::ValueUnitFactor() const { return TimeUnitFemtoseconds(m_diagramSettings.valueUnit); }
double DiagramContent::ShownUnitFactor() const { return TimeUnitFemtoseconds(m_diagramSettings.shownUnit); }

// With no list given, this searches the document's row list. The first node whose item's name
// matches is returned, and null when none does.
SListNode* DiagramContent::FindWaveformNode(const char* name, const ListHeader* list) const {
    for (SListNode* n = SFirst(list ? list : m_waveforms); n; n = n->next)
        if (NamesEqual(GetObjectNamePtr(static_cast<const void*>(n->item)), name)) return n;
    return nullptr;
}

// Only clock rows are checked. The first whose source clock names clockName is returned.
SListNode* DiagramContent::FindClockDerivedFrom(const char* clockName) const {
    for (SListNode* n = SFirst(m_waveforms); n; n = n->next) {
        auto* w = static_cast<Waveform*>(n->item);
        if (w->kind == kKindClock && NamesEqual(w->sourceClock, clockName)) return n;
    }
    return nullptr;
}

// A flag matches when the row is either its trigger row or its host row. The first such node is
// returned.
SListNode* DiagramContent::FindFlagOnRow(const char* rowName) const {
    for (SListNode* n = SFirst(m_flagEvents); n; n = n->next) {
        auto* f = static_cast<FlagEvent*>(n->item);
        if (NamesEqual(f->triggerRow, rowName) || NamesEqual(f->hostRow, rowName)) return n;
    }
    return nullptr;
}

// A sample event matches on its trigger row or its second row; the first found is returned.
SListNode* DiagramContent::FindSampleEventOnRow(const char* rowName) const {
    for (SListNode* n = SFirst(m_sampleEvents); n; n = n->next) {
        auto* s = static_cast<SampleEvent*>(n->item);
        if (NamesEqual(s->triggerRow, rowName) || NamesEqual(s->secondRow, rowName)) return n;
    }
    return nullptr;
}

// Rows of other kinds, such as rulers and separators, are not counted. Any out pointer may be null
// to skip that count.
void DiagramContent::CountWaveformKinds(std::int32_t* clocks, std::int32_t* signals, std::int32_t* buses) const {
    std::int32_t c = 0, s = 0, b = 0;
    for (void* item : SItems<void>(m_waveforms)) {
        switch (KindOf(item)) {
            case kKindClock: ++c; break;
            case kKindSignal: ++s; break;
            case kKindBus: ++b; break;
            default: break;
        }
    }
    if (clocks) *clocks = c;
    if (signals) *signals = s;
    if (buses) *buses = b;
}

// Non-clock rows are skipped before the cast. A clock matches when its grid starts or ends on the
// named row.
SListNode* DiagramContent::FindClockGridByWaveform(const char* name) const {
    for (SListNode* n = SFirst(m_waveforms); n; n = n->next) {
        if (KindOf(n->item) != kKindClock) continue;
        auto* w = static_cast<Waveform*>(n->item);
        if (NamesEqual(w->gridStartWaveform, name) || NamesEqual(w->gridEndWaveform, name)) return n;
    }
    return nullptr;
}

// Only custom rulers are checked, matched by either end row.
SListNode* DiagramContent::FindRulerByWaveform(const char* name) const {
    for (SListNode* n = SFirst(m_waveforms); n; n = n->next) {
        if (KindOf(n->item) != kKindCustomRuler) continue;
        auto* r = static_cast<CustomRuler*>(n->item);
        if (NamesEqual(r->startWaveform, name) || NamesEqual(r->endWaveform, name)) return n;
    }
    return nullptr;
}

// Times compare exactly, so a break is found only at its stored time. A null list means the
// document's time breaks.
SListNode* DiagramContent::FindTimeBreakNodeAt(double time, const ListHeader* list) const {
    for (SListNode* n = SFirst(list ? list : m_timeBreaks); n; n = n->next)
        if (static_cast<TimeBreak*>(n->item)->time == time) return n;
    return nullptr;
}

TimeBreak* DiagramContent::FindTimeBreakAt(double time) const {
    SListNode* n = FindTimeBreakNodeAt(time, nullptr);
    return n ? static_cast<TimeBreak*>(n->item) : nullptr;
}

// Without the record at NeighbourIndex(transition, 1), the plain edge time is returned. Otherwise
// a rising transition uses the rising uncertainty kinds and any other transition the falling ones.
// Late adds the maximum and early subtracts the minimum, so a time of 10 with an uncertainty of 2
// gives 12 late and 8 early.
double DiagramContent::GetEdgeTimeBound(const Waveform* w, std::int32_t transition, int late) const {
    if (!w) return 0.0;
    double t = GetEdgeTime(w, transition);
    const Edge* opened = FindEdgeByIndex(w, NeighbourIndex(transition, 1));
    if (!opened) return t;
    bool rising = GetEdgeTransitionKind(w, transition) == kTransitionRising;
    if (late) return t + GetEdgeUncertainty(w, opened, rising ? kRisingMax : kFallingMax, 0);
    return t - GetEdgeUncertainty(w, opened, rising ? kRisingMin : kFallingMin, 0);
}

// A null waveform or one with no edges gives 0. The records are copied into a vector so the
// backward search can step by index.
double DiagramContent::FindEdgeTimeFrom(const Waveform* w, double time, std::int32_t kind, std::int32_t n) const {
    if (!w || !w->edges) return 0.0;
    std::vector<const Edge*> recs;
    for (const Edge* e : SItems<Edge>(w->edges)) recs.push_back(e);
    const size_t m = recs.size();
    // A record's transition runs from the previous record's state (the initial state for the
    // first) to its own. Kind 2 takes any, 1 only rising, and any other value every non-rising
    // one.
    auto matches = [&](size_t j) {
        std::int32_t from = j == 0 ? w->initialState : recs[j - 1]->state;
        std::int32_t k = TransitionKindOfStates(from, recs[j]->state);
        if (kind == 2) return true;
        if (kind == 1) return k == kTransitionRising;
        return k != kTransitionRising;
    };
    double start = GetWaveformStartTime(w);
    size_t first = 0;
    // This walks record starts until one lies past the time. With the waveform starting at 0,
    // durations 5, 5, 5 and time 7, it stops at first = 2 with start = 10.
    while (first < m && !(start > time)) {
        start += recs[first]->duration;
        ++first;
    }
    // Here `first` is the first record starting after the time (m when none) and `start` its start.
    if (first < m && !(start > time)) first = m;
    if (n >= 0) {
        // No record starts after the time, so the end of the edges is returned.
        if (first >= m) return GetEdgeTime(w, kEndOfEdges);
        std::int32_t counter = 0;
        double t = start;
        // Matches are counted from the first record after the time. With n = 1 in the example
        // above, a matching record 2 gives 10.
        for (size_t j = first; j < m; ++j) {
            if (matches(j) && ++counter == n) return t;
            t += recs[j]->duration;
        }
        // With fewer than n matches, or with n = 0, which the pre-increment never reaches, this
        // returns the end of the last record.
        return t;
    }
    // Backwards: from the record before the first one after the time; beyond the last edge the
    // search starts at the last record.
    if (first == 0) return 0.0;
    size_t j = first - 1;
    // t is the start of record j; in the example, j = 1 and t = 5.
    double t = start - recs[j]->duration;
    std::int32_t counter = 0;
    for (;;) {
        if (matches(j) && --counter == n) return t;
        // With fewer than -n matches, the search stops at the first record and returns its start.
        if (j == 0) return t;
        --j;
        t -= recs[j]->duration;
    }
}

// Only rows of waveform kinds that have edges are searched, each for any edge kind. The result
// closest to time wins, an earlier row keeps a tie, and time itself comes back when no row has
// edges.
double DiagramContent::FindNearestEdgeTime(double time, std::int32_t n) const {
    double best = time;
    bool found = false;
    for (void* item : SItems<void>(m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<const Waveform*>(item);
        if (ListCount(w->edges) == 0) continue;  // a row without edges has no edge to offer
        double t = FindEdgeTimeFrom(w, time, 2, n);
        if (!found || std::fabs(t - time) < std::fabs(best - time)) {
            best = t;
            found = true;
        }
    }
    return best;
}
