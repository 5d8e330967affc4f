// The index of rows and relationship ends that propagations work with, and how it is kept from
// one propagation to the next.
#include "document/delay_network.h"

#include <algorithm>

#include "document/model/lookups.h"
#include "document/model/relationship_prefetch.h"

// Indexes the rows by name hash and list place, with each row's edge stamp. It then gives each
// relationship a position in list order and two end keys (row hash mixed with transition). Each
// relationship gets entries in a sorted list of ends and in per-row position lists; a relationship
// with both ends on one row is listed once for it.
DelayNetwork::DelayNetwork(const ListHeader* waveforms, const ListHeader* relationships, std::uint64_t generation)
    : m_waveforms(waveforms), m_generation(generation) {
    for (void* item : SItems<void>(waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        std::uint64_t h = NameHash(w->name);
        // Row compares the name it finds, so two names that share a hash are told apart there.
        m_rows.emplace(h, w);
        m_rowPlaces.emplace(w, m_rowKeys.size());
        m_rowKeys.push_back({w, h});
        m_rowStamps.push_back(w->edgeStamp);
    }
    // The link count lets StampedRows tell whether the row list itself changed.
    m_rowLinks = waveforms ? waveforms->links : 0;
    m_stampSeen = LastEdgeStamp();
    m_nodes.reserve(static_cast<size_t>(ListCount(relationships)));
    m_ends.reserve(2 * static_cast<size_t>(ListCount(relationships)));
    for (SListNode* n = SFirst(relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        int position = static_cast<int>(m_nodes.size());
        m_nodes.push_back(n);
        const std::uint64_t s = NameHash(r->startRow), e = NameHash(r->endRow);
        std::uint64_t a = EndKey(s, r->startEdge), b = EndKey(e, r->endEdge);
        m_relKeys.push_back({a, b});
        m_ends.push_back({a, position});
        m_ends.push_back({b, position});
        m_byRow[s].push_back(position);
        if (e != s) m_byRow[e].push_back(position);
    }
    m_first = SFirst(relationships);
    m_last = SLast(relationships);
    // The ends are sorted by key, then by position, so that EndRange and Rekey can binary-search
    // them.
    std::sort(m_ends.begin(), m_ends.end());
    m_marks.assign(m_nodes.size(), 0);
    m_values.resize(m_nodes.size());
}

// Brings the index up to date after an edit, or returns false so that the caller builds a new one.
// That happens for another list or generation, a changed relationship count or end node, rows that
// differ in place or name, or a reported relationship not at its position. Otherwise it rekeys
// only the relationships on rows whose stamps changed and those reported moved.
bool DelayNetwork::Refresh(const ListHeader* waveforms, const ListHeader* relationships, std::uint64_t generation,
                           const std::vector<MovedObject>& reported) {
    if (waveforms != m_waveforms || generation != m_generation) return false;
    if (static_cast<size_t>(ListCount(relationships)) != m_nodes.size() || SFirst(relationships) != m_first ||
        SLast(relationships) != m_last)
        return false;
    std::vector<std::uint64_t> movedRows;
    // The fast path reads the rows stamped since the last refresh. Failing that, every row is
    // compared in list order against its place, name hash and stamp.
    if (!StampedRows(waveforms, movedRows)) {
        movedRows.clear();
        size_t i = 0;
        for (void* item : SItems<void>(waveforms)) {
            if (!IsWaveformKind(KindOf(item))) continue;
            auto* w = static_cast<const Waveform*>(item);
            // A row added, removed, reordered or renamed changes what the keys mean, so the index
            // cannot be patched.
            if (i >= m_rowKeys.size() || m_rowKeys[i].first != w || m_rowKeys[i].second != NameHash(w->name))
                return false;
            if (m_rowStamps[i] != w->edgeStamp) {
                // Records came or went there: transitions that relationships name may have moved.
                m_rowStamps[i] = w->edgeStamp;
                movedRows.push_back(m_rowKeys[i].second);
            }
            ++i;
        }
        if (i != m_rowKeys.size()) return false;
        m_rowLinks = waveforms->links;
    }
    // The next refresh reads stamps from here on.
    m_stampSeen = LastEdgeStamp();
    std::vector<int> touched;
    for (std::uint64_t h : movedRows) {
        auto it = m_byRow.find(h);
        if (it != m_byRow.end()) touched.insert(touched.end(), it->second.begin(), it->second.end());
    }
    for (const MovedObject& object : reported) {
        const Relationship* const* moved = std::get_if<const Relationship*>(&object);
        if (!moved) continue;
        const int p = PositionOf(*moved);
        if (p < 0) return false;
        touched.push_back(p);
    }
    std::sort(touched.begin(), touched.end());
    // A relationship touched twice (on two moved rows, or moved and reported) is rekeyed once.
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    // The relationships lie scattered in a large diagram: their nodes, then what Rekey reads of
    // them, asked for at once.
    for (int p : touched) __builtin_prefetch(m_nodes[static_cast<size_t>(p)]);
    for (int p : touched) {
        PrefetchRelationshipEnds(m_nodes[static_cast<size_t>(p)]->item);
        __builtin_prefetch(&m_relKeys[static_cast<size_t>(p)]);
    }
    for (int p : touched) Rekey(p);
    return true;
}

// Fills moved from the records stamped since m_stampSeen and returns true when the row list's
// links are unchanged. It returns false when the links changed or those records cannot be had,
// which sends Refresh to the full comparison. With no newer stamp, nothing moved.
bool DelayNetwork::StampedRows(const ListHeader* waveforms, std::vector<std::uint64_t>& moved) {
    if (!waveforms || waveforms->links != m_rowLinks) return false;
    if (LastEdgeStamp() <= m_stampSeen) return true;
    std::vector<const Waveform*> stamped;
    if (!RecordsStampedSince(m_stampSeen, stamped)) return false;
    // The same links: the rows kept are the list's rows still, in their places (records outside
    // the list are passed over by address alone).
    for (const Waveform* record : stamped) {
        auto at = m_rowPlaces.find(record);
        if (at == m_rowPlaces.end()) continue;
        const size_t i = at->second;
        if (m_rowStamps[i] == record->edgeStamp) continue;
        m_rowStamps[i] = record->edgeStamp;
        moved.push_back(m_rowKeys[i].second);
    }
    return true;
}

// Builds the item-to-position map on first use; returns -1 for an item that no node holds now.
int DelayNetwork::PositionOf(const void* item) {
    if (m_positions.empty())
        for (size_t p = 0; p < m_nodes.size(); ++p) m_positions.emplace(m_nodes[p]->item, static_cast<int>(p));
    auto it = m_positions.find(item);
    // A stand-in once put in a node is not there any more.
    if (it == m_positions.end() || m_nodes[static_cast<size_t>(it->second)]->item != item) return -1;
    return it->second;
}

void DelayNetwork::AddToRow(std::uint64_t rowHash, int p) {
    std::vector<int>& positions = m_byRow[rowHash];
    // A linear search keeps each row's list free of duplicates; positions added here follow the
    // constructor's, so OnRow sorts them.
    if (std::find(positions.begin(), positions.end(), p) == positions.end()) positions.push_back(p);
}

// Recomputes a relationship's two end keys from its current rows and transitions. When the keys
// changed, it removes the old entries from the sorted ends, inserts the new ones in order, and
// adds the position to both rows' lists.
void DelayNetwork::Rekey(int p) {
    const auto* r = static_cast<const Relationship*>(m_nodes[static_cast<size_t>(p)]->item);
    const std::uint64_t s = NameHash(r->startRow), e = NameHash(r->endRow);
    const std::pair<std::uint64_t, std::uint64_t> keys{EndKey(s, r->startEdge), EndKey(e, r->endEdge)};
    std::pair<std::uint64_t, std::uint64_t>& was = m_relKeys[static_cast<size_t>(p)];
    if (keys == was) return;
    for (std::uint64_t key : {was.first, was.second}) {
        auto at = std::lower_bound(m_ends.begin(), m_ends.end(), std::make_pair(key, p));
        // The entry is matched by key and position, so another relationship with the same key
        // keeps its entry.
        if (at != m_ends.end() && *at == std::make_pair(key, p)) m_ends.erase(at);
    }
    for (std::uint64_t key : {keys.first, keys.second}) {
        const auto entry = std::make_pair(key, p);
        m_ends.insert(std::lower_bound(m_ends.begin(), m_ends.end(), entry), entry);
    }
    was = keys;
    AddToRow(s, p);
    AddToRow(e, p);
}

void DelayNetwork::ClearMarks() {
    // Clears only what Mark set, through the two lists, instead of walking every relationship.
    for (Relationship* r : marked) r->visited = 0;
    for (int p : markedAt)
        if (p >= 0) m_marks[static_cast<size_t>(p)] = 0;
    marked.clear();
    markedAt.clear();
}

void DelayNetwork::Mark(Relationship* r, int p) {
    r->visited = 1;
    marked.push_back(r);
    markedAt.push_back(p);
    if (p >= 0) m_marks[static_cast<size_t>(p)] = 1;
}

void DelayNetwork::ClearPositionMarks() {
    // Clears the position marks and drops the lists, but leaves the relationships' visited flags
    // as they are.
    std::fill(m_marks.begin(), m_marks.end(), 0);
    marked.clear();
    markedAt.clear();
}

// Mixes each character, folded by FoldAscii, into the running value by xor and then multiply; a
// null name hashes like an empty one.
std::uint64_t DelayNetwork::NameHash(const char* name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char* c = name ? name : ""; *c; ++c) h = (h ^ static_cast<unsigned char>(FoldAscii(*c))) * 1099511628211ULL;
    return h;
}

std::uint64_t DelayNetwork::EndKey(std::uint64_t rowHash, std::int32_t transition) {
    // The transition is taken as unsigned 32 bits and xored into the row hash, then one more
    // multiply spreads it.
    return (rowHash ^ static_cast<std::uint32_t>(transition)) * 1099511628211ULL;
}

// Finds a row through the hash map, comparing names to rule out a different name that shares the
// hash.
Waveform* DelayNetwork::Row(const char* name) const {
    auto it = m_rows.find(NameHash(name));
    if (it != m_rows.end() && NamesEqual(it->second->name, name)) return it->second;
    if (it == m_rows.end()) return nullptr;
    // Another name with the same hash came first: look the name up the slow way.
    SListNode* n = FindWaveformByName(name, m_waveforms);
    return n ? static_cast<Waveform*>(n->item) : nullptr;
}

std::vector<Relationship*> DelayNetwork::At(const char* row, std::int32_t transition) const {
    const auto [from, to] = EndRange(EndKey(NameHash(row), transition));
    std::vector<Relationship*> out;
    for (std::size_t i = from; i < to; ++i)
        if (out.empty() || ItemAt(m_ends[i].second) != out.back()) out.push_back(ItemAt(m_ends[i].second));
    return out;
}

std::vector<Relationship*> DelayNetwork::OnRow(const char* row) const {
    auto it = m_byRow.find(NameHash(row));
    if (it == m_byRow.end()) return {};
    // Positions Rekey added come after the others, out of list order.
    std::vector<int> positions = it->second;
    std::sort(positions.begin(), positions.end());
    std::vector<Relationship*> out;
    out.reserve(positions.size());
    for (int p : positions) out.push_back(static_cast<Relationship*>(m_nodes[static_cast<size_t>(p)]->item));
    return out;
}

std::pair<std::size_t, std::size_t> DelayNetwork::EndRange(std::uint64_t key) const {
    // -1 sorts before every position, so lower_bound finds the first entry of the key.
    auto from = std::lower_bound(m_ends.begin(), m_ends.end(), std::make_pair(key, -1));
    auto to = from;
    while (to != m_ends.end() && to->first == key) ++to;
    return {static_cast<std::size_t>(from - m_ends.begin()), static_cast<std::size_t>(to - m_ends.begin())};
}
