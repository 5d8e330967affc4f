// Edge-time bounds from per-waveform running sums.
#include "document/edge_time_cache.h"

#include "document/edge_timing.h"

namespace {

// GetStateAfterLastEdge from the records at hand, without walking the list again.
std::int32_t StateAfterRecords(const Waveform* w, const std::vector<const Edge*>& records) {
    if (records.empty()) return w->initialState;
    if (records.size() > 1 && records[records.size() - 2]->state != kStateBounce) return records[records.size() - 2]->state;
    switch (records.back()->state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        case kStateValid:
        case kStateInvalid: return kStateHighZ;
        default: return (w->kind == kKindClock || w->kind == kKindBus) ? kStateValid : kStateHigh;
    }
}

}  // namespace

bool EdgeTimeCache::Current(const Entry& e, const Waveform* w) {
    return e.stamp == w->edgeStamp && e.edges == w->edges && e.count == ListCount(w->edges) &&
           e.firstNode == SFirst(w->edges) && e.lastNode == SLast(w->edges) && e.kind == w->kind &&
           e.start == GetWaveformStartTime(w);
}

void EdgeTimeCache::Fill(Entry& e, const Waveform* w) {
    e.records.clear();
    e.starts.clear();
    e.numbered = true;
    e.records.reserve(static_cast<size_t>(ListCount(w->edges)));
    e.starts.reserve(static_cast<size_t>(ListCount(w->edges)) + 1);
    double t = GetWaveformStartTime(w);
    std::int32_t j = 0;
    for (const Edge* r : SItems<Edge>(w->edges)) {
        if (r->index != 2 * j) e.numbered = false;
        e.records.push_back(r);
        e.starts.push_back(t);
        t += r->duration;
        ++j;
    }
    e.starts.push_back(t);
    e.stamp = w->edgeStamp;
    e.edges = w->edges;
    e.firstNode = SFirst(w->edges);
    e.lastNode = SLast(w->edges);
    e.count = ListCount(w->edges);
    e.kind = w->kind;
    e.start = GetWaveformStartTime(w);
}

const EdgeTimeCache::Entry& EdgeTimeCache::Get(const Waveform* w) {
    Entry& e = m_entries[w];
    // An entry may have been left by a row since deleted whose address was taken again: the new
    // row's own stamp tells them apart.
    if (e.starts.empty() || !Current(e, w)) Fill(e, w);
    e.pass = m_pass;
    return e;
}

void EdgeTimeCache::EndPass() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.pass != m_pass) it = m_entries.erase(it);
        else ++it;
    }
}

double EdgeTimeCache::Bound(const Waveform* w, std::int32_t transition, int late) {
    if (!w) return 0.0;
    const Entry& e = Get(w);
    if (!e.numbered) {
        // Records not yet renumbered: take the walking way.
        double t = GetEdgeTime(w, transition);
        const Edge* opened = FindEdgeByIndex(w, transition + 1);
        if (!opened) return t;
        bool rising = GetEdgeTransitionKind(w, transition) == kTransitionRising;
        return late ? t + GetEdgeUncertainty(w, opened, rising ? kRisingMax : kFallingMax, 0)
                    : t - GetEdgeUncertainty(w, opened, rising ? kRisingMin : kFallingMin, 0);
    }
    const std::int32_t m = static_cast<std::int32_t>(e.records.size());
    auto recordAt = [&](std::int32_t index) -> const Edge* {
        if (index < 0 || (index & 1) || index / 2 >= m) return nullptr;
        return e.records[static_cast<size_t>(index / 2)];
    };
    std::int32_t first;  // records before the first one whose index is at least the transition
    if (transition == kEndOfEdges) first = m;
    else if (transition <= 0) first = 0;
    else first = (transition + 1) / 2;
    if (first > m) first = m;
    double t = e.starts[static_cast<size_t>(first)];
    const Edge* opened = recordAt(transition + 1);
    if (!opened) return t;
    const Edge* before = transition == -1 ? nullptr : recordAt(transition - 1);
    std::int32_t from;
    const Edge* after;
    if (before) {
        from = before->state;
        after = recordAt(transition + 1);
    } else {
        from = w->initialState;
        after = opened;
    }
    std::int32_t to = after ? after->state : StateAfterRecords(w, e.records);
    bool rising = EdgeTransitionKindOfStates(from, to) == kTransitionRising;
    return late ? t + GetEdgeUncertainty(w, opened, rising ? kRisingMax : kFallingMax, 0)
                : t - GetEdgeUncertainty(w, opened, rising ? kRisingMin : kFallingMin, 0);
}
