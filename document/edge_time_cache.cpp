// Edge-time bounds from per-waveform running sums.
#include "document/edge_time_cache.h"

#include <algorithm>
#include <cstring>
#include <cstdint>

#include "document/edge_timing.h"
#include "document/model/edge_uncertainty.h"

namespace {

// GetStateAfterLastEdge from the states at hand, without walking the list again.
std::int32_t StateAfterRecords(const EdgeTimeCache::View& v) {
    if (v.count == 0) return v.initialState;
    if (v.count > 1 && v.records[v.count - 2].state != kStateBounce) return v.records[v.count - 2].state;
    switch (v.records[v.count - 1].state) {
        case kStateHigh: return kStateLow;
        case kStateLow: return kStateHigh;
        case kStateValid:
        case kStateInvalid: return kStateHighZ;
        default: return (v.kind == kKindClock || v.kind == kKindBus) ? kStateValid : kStateHigh;
    }
}

bool SameRecord(const EdgeTimeCache::Record& a, const EdgeTimeCache::Record& b) {
    return std::memcmp(&a.start, &b.start, sizeof a.start) == 0 &&
           std::memcmp(&a.minUncertainty, &b.minUncertainty, sizeof a.minUncertainty) == 0 &&
           std::memcmp(&a.maxUncertainty, &b.maxUncertainty, sizeof a.maxUncertainty) == 0 && a.state == b.state;
}

}  // namespace

bool EdgeTimeCache::Current(const Entry& e, const Waveform* w) {
    return e.stamp == w->edgeStamp && e.edges == w->edges && e.count == ListCount(w->edges) &&
           e.firstNode == SFirst(w->edges) && e.lastNode == SLast(w->edges) && e.kind == w->kind &&
           e.start == GetWaveformStartTime(w);
}

void EdgeTimeCache::Fill(Entry& e, const Waveform* w) {
    const auto count = static_cast<std::int32_t>(ListCount(w->edges));
    // Compared with the records the last Look saw (fills since then kept their own range), the
    // places that differ: a layout lays out again only the arrows whose bounds read them.
    const std::uint64_t from = e.version != 0 ? e.version : e.changedFrom;
    const bool comparable = e.filled && from != 0 && e.count == count && e.kind == w->kind && e.numbered;
    // Fills since the last Look add to the range they left.
    const bool refilled = comparable && e.version == 0;
    std::int32_t first = refilled ? e.changedFirst : INT32_MAX, last = refilled ? e.changedLast : -1;
    auto changed = [&](std::int32_t place) {
        first = std::min(first, place);
        last = std::max(last, place);
    };
    e.version = 0;  // the next Look gives a new one
    e.records.resize(static_cast<size_t>(count));
    e.numbered = true;
    double t = GetWaveformStartTime(w);
    std::int32_t j = 0;
    for (const Edge* r : SItems<Edge>(w->edges)) {
        if (r->index != 2 * j) e.numbered = false;
        const Record now{t, r->minUncertainty, r->maxUncertainty, r->state};
        Record& kept = e.records[static_cast<size_t>(j)];
        if (comparable && !SameRecord(kept, now)) changed(j);
        kept = now;
        t += r->duration;
        ++j;
    }
    if (comparable && std::memcmp(&e.end, &t, sizeof t) != 0) changed(count);
    e.changedFrom = comparable && e.numbered ? from : 0;
    e.changedFirst = first;
    e.changedLast = last;
    e.end = t;
    e.filled = true;
    e.stamp = w->edgeStamp;
    e.edges = w->edges;
    e.firstNode = SFirst(w->edges);
    e.lastNode = SLast(w->edges);
    e.count = count;
    e.kind = w->kind;
    e.start = GetWaveformStartTime(w);
}

EdgeTimeCache::Entry& EdgeTimeCache::EntryOf(const Waveform* w) {
    Recent& r = m_recent[(reinterpret_cast<std::uintptr_t>(w) >> 6) & 7];
    if (r.w != w) r = Recent{w, &m_entries[w]};
    return *r.entry;
}

const EdgeTimeCache::Entry& EdgeTimeCache::Get(const Waveform* w) {
    Entry& e = EntryOf(w);
    // An entry may have been left by a row since deleted whose address was taken again: the new
    // row's own stamp tells them apart.
    if (!e.filled || !Current(e, w)) Fill(e, w);
    Ask(e);
    return e;
}

void EdgeTimeCache::EndPass() {
    if (m_asked == m_entries.size()) return;  // every entry was asked: none to forget
    for (Recent& r : m_recent) r = Recent{};
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.pass != m_pass) it = m_entries.erase(it);
        else ++it;
    }
}

EdgeTimeCache::View EdgeTimeCache::ViewOf(const Entry& e, const Waveform* w) {
    View v;
    v.records = e.records.data();
    v.count = static_cast<std::int32_t>(e.records.size());
    v.end = e.end;
    v.numbered = e.numbered;
    v.initialState = w->initialState;
    v.kind = w->kind;
    for (std::int32_t which = kRisingMin; which <= kFallingMax; ++which)
        v.defaults[which] = GetEdgeUncertainty(w, nullptr, which, 0);
    return v;
}

EdgeTimeCache::View EdgeTimeCache::Look(const Waveform* w) {
    Entry& e = EntryOf(w);
    if (!e.filled || !Current(e, w)) Fill(e, w);
    Ask(e);
    View v = ViewOf(e, w);
    bool same = e.version != 0 && e.lookedStamp == e.stamp && e.lookedInitialState == v.initialState;
    for (int k = 0; k < 4 && same; ++k) same = std::memcmp(&e.lookedDefaults[k], &v.defaults[k], sizeof(double)) == 0;
    if (!same) {
        // The fills' range describes the change from the last version only when the row's own
        // fields stayed.
        const bool rowSame = e.lookedInitialState == v.initialState &&
                             std::memcmp(e.lookedDefaults, v.defaults, sizeof v.defaults) == 0;
        e.lookedFrom = e.version == 0 && rowSame ? e.changedFrom : 0;
        e.lookedFirst = e.changedFirst;
        e.lookedLast = e.changedLast;
        e.changedFrom = 0;
        e.version = NextEdgeStamp();
        e.lookedStamp = e.stamp;
        e.lookedInitialState = v.initialState;
        std::memcpy(e.lookedDefaults, v.defaults, sizeof v.defaults);
    }
    v.version = e.version;
    v.changedFrom = e.lookedFrom;
    v.changedFirst = e.lookedFirst;
    v.changedLast = e.lookedLast;
    return v;
}

bool EdgeTimeCache::MayHaveMoved(const View& v, std::uint64_t seen, std::int32_t transition) {
    if (seen == v.version) return false;
    if (seen == 0 || v.changedFrom != seen || !v.numbered) return true;
    if (v.changedFirst > v.changedLast) return false;
    // The places Bound reads for the transition: the record before it (the state it leaves) and
    // the record it opens, or the end when it opens none.
    const std::int64_t m = v.count;
    std::int64_t lo = 0, hi = 0;
    if (transition == kEndOfEdges) {
        lo = hi = m;
    } else if (transition >= 0) {
        lo = (static_cast<std::int64_t>(transition) - 1) / 2;
        hi = std::min((static_cast<std::int64_t>(transition) + 1) / 2, m);
    }
    return lo <= v.changedLast && v.changedFirst <= hi;
}

double EdgeTimeCache::Bound(const View& e, const Waveform* w, std::int32_t transition, int late) {
    if (!e.numbered) {
        // Records not yet renumbered: take the walking way.
        double t = GetEdgeTime(w, transition);
        const Edge* opened = FindEdgeByIndex(w, NeighbourIndex(transition, 1));
        if (!opened) return t;
        bool rising = GetEdgeTransitionKind(w, transition) == kTransitionRising;
        return late ? t + GetEdgeUncertainty(w, opened, rising ? kRisingMax : kFallingMax, 0)
                    : t - GetEdgeUncertainty(w, opened, rising ? kRisingMin : kFallingMin, 0);
    }
    const std::int32_t m = e.count;
    // Record of an index, as FindEdgeByIndex finds it; -1 when none.
    auto recordAt = [&](std::int32_t index) -> std::int32_t {
        if (index < 0 || (index & 1) || index / 2 >= m) return -1;
        return index / 2;
    };
    // GetEdgeUncertainty of record k.
    auto uncertainty = [&](std::int32_t k, std::int32_t which) {
        const Record& rec = e.records[static_cast<size_t>(k)];
        if (rec.state == kStateBounce) return 0.0;
        double v = (which == kRisingMin || which == kFallingMin) ? rec.minUncertainty : rec.maxUncertainty;
        return UncertaintyInTime(v, e.defaults[which]);
    };
    std::int32_t first;  // records before the first one whose index is at least the transition
    if (transition == kEndOfEdges) first = m;
    else if (transition <= 0) first = 0;
    else first = static_cast<std::int32_t>(std::min<std::int64_t>((static_cast<std::int64_t>(transition) + 1) / 2, m));
    double t = first < m ? e.records[static_cast<size_t>(first)].start : e.end;
    const std::int32_t opened = recordAt(NeighbourIndex(transition, 1));
    if (opened < 0) return t;
    const std::int32_t before = transition == -1 ? -1 : recordAt(NeighbourIndex(transition, -1));
    std::int32_t from;
    std::int32_t after;
    if (before >= 0) {
        from = e.records[static_cast<size_t>(before)].state;
        after = recordAt(NeighbourIndex(transition, 1));
    } else {
        from = e.initialState;
        after = opened;
    }
    std::int32_t to = after >= 0 ? e.records[static_cast<size_t>(after)].state : StateAfterRecords(e);
    bool rising = EdgeTransitionKindOfStates(from, to) == kTransitionRising;
    return late ? t + uncertainty(opened, rising ? kRisingMax : kFallingMax)
                : t - uncertainty(opened, rising ? kRisingMin : kFallingMin);
}
