#include "document/row_edge_index.h"

#include "document/edge_timing.h"

namespace {
const Edge* EdgeAt(const SListNode* n) { return static_cast<const Edge*>(n->item); }
}  // namespace

RowEdgeIndex::Entry* RowEdgeIndex::Current(const Waveform* w) {
    if (!w || !w->edges) return nullptr;
    Entry* e = w == m_lastRow ? m_last : nullptr;
    if (!e) {
        e = &m_rows[w];  // entries stay in place while the map lives
        m_lastRow = w;
        m_last = e;
    }
    const double start = GetWaveformStartTime(w);
    if (e->stamp == w->edgeStamp && e->edges == w->edges && e->links == w->edges->links &&
        e->count == w->edges->count && !e->starts.empty() && e->starts.front() == start)
        return e;
    e->stamp = w->edgeStamp;
    e->edges = w->edges;
    e->links = w->edges->links;
    e->count = w->edges->count;
    e->numbered = true;
    e->nodes.clear();
    e->starts.clear();
    e->starts.push_back(start);
    e->next = SFirst(w->edges);
    return e;
}

bool RowEdgeIndex::Fill(Entry* e, std::size_t through) {
    // Filled as far as a lookup reads: a row written between lookups is walked again only up
    // to the records asked for, as GetEdgeTime would walk it.
    while (e->numbered && e->next && e->nodes.size() <= through) {
        SListNode* n = e->next;
        e->numbered = EdgeAt(n)->index == 2 * static_cast<std::int32_t>(e->nodes.size());
        e->nodes.push_back(n);
        e->starts.push_back(e->starts.back() + EdgeAt(n)->duration);
        e->next = n->next;
    }
    return e->numbered;
}

SListNode* RowEdgeIndex::Node(const Waveform* w, std::int32_t index) {
    Entry* e = Current(w);
    if (!e || index < 0 || index % 2 != 0 || index / 2 >= e->count) return FindEdgeNodeByIndex(w, index);
    if (!Fill(e, static_cast<std::size_t>(index / 2))) return FindEdgeNodeByIndex(w, index);
    return e->nodes[static_cast<std::size_t>(index / 2)];
}

double RowEdgeIndex::Time(const Waveform* w, std::int32_t index) {
    Entry* e = Current(w);
    if (!e) return GetEdgeTime(w, index);
    const std::int32_t count = e->count;
    // The records with an index below the one asked for, as GetEdgeTime stops at them.
    std::int32_t before = 0;
    if (index == kEndOfEdges)
        before = count;
    else if (index > 0)
        before = (index + 1) / 2 < count ? (index + 1) / 2 : count;
    // The record at before (the first not summed) is read too: its index says where the walk stops.
    if (!Fill(e, static_cast<std::size_t>(before))) return GetEdgeTime(w, index);
    return e->starts[static_cast<std::size_t>(before)];
}

void RowEdgeIndex::Moved(const Waveform* w, std::int32_t t, std::uint64_t stampBefore) {
    auto it = m_rows.find(w);
    if (it == m_rows.end()) return;
    Entry& e = it->second;
    const std::int32_t after = (t + 1) / 2;  // the place of the record after the transition
    if (e.stamp != stampBefore || !e.numbered || t < 1 || t % 2 == 0 || after >= e.count) {
        e.stamp = 0;  // filled again when next asked
        return;
    }
    e.stamp = w->edgeStamp;
    // Records past what was filled hold no sum yet.
    const std::size_t filled = e.nodes.size();
    // Only the start of the record after the transition moves; the later sums are worked out
    // again until they come out as they were, which keeps them the doubles a walk would give.
    for (std::size_t j = static_cast<std::size_t>(after); j <= filled; ++j) {
        const double start = e.starts[j - 1] + EdgeAt(e.nodes[j - 1])->duration;
        if (j > static_cast<std::size_t>(after) && start == e.starts[j]) break;
        e.starts[j] = start;
    }
}

void RowEdgeIndex::Clear() {
    m_rows.clear();
    m_lastRow = nullptr;
    m_last = nullptr;
}
