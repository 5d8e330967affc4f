// Start connectors merged by place, kept in flat tables of open addressing.
#include "view/connector_spans.h"

#include <algorithm>

namespace view {
namespace {
// Multiplies by an odd 64-bit constant, then xors in the value's 32 bits; the cast keeps a
// negative int from filling the high half with sign bits.
std::uint64_t Mix(std::uint64_t h, int v) { return h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(v); }
}  // namespace

// Linear probing over a power-of-two table, which the mask needs; the loop ends because Add and
// Reserve keep each table at most half full. A byPlace lookup hashes and matches on x and lane
// only.
std::size_t ConnectorSpans::Slot(const std::vector<std::uint32_t>& table, const ConnectorSpan& key, bool byPlace) const {
    std::uint64_t h = Mix(static_cast<std::uint32_t>(key.x), key.lane);
    if (!byPlace) h = Mix(Mix(h, key.value), key.tag);
    // Folds high bits down into the low bits the mask keeps.
    h ^= h >> 29;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
        if (!table[i]) return i;
        const ConnectorSpan& s = m_spans[table[i] - 1];
        if (s.x == key.x && s.lane == key.lane && (byPlace || (s.value == key.value && s.tag == key.tag))) return i;
    }
}

void ConnectorSpans::Rehash(std::size_t slots) {
    m_merged.assign(slots, 0);
    m_firstAt.assign(slots, 0);
    // In the order they came, so that the first at a place keeps it.
    for (std::size_t k = 0; k < m_spans.size(); ++k) {
        m_merged[Slot(m_merged, m_spans[k], false)] = static_cast<std::uint32_t>(k + 1);
        const std::size_t at = Slot(m_firstAt, m_spans[k], true);
        if (!m_firstAt[at]) m_firstAt[at] = static_cast<std::uint32_t>(k + 1);
    }
}

void ConnectorSpans::Reserve(std::size_t n) {
    m_spans.reserve(n);
    std::size_t slots = 64;
    while (slots < 2 * n) slots *= 2;
    if (slots > m_merged.size()) Rehash(slots);
}

void ConnectorSpans::Add(int lane, int x, int y1, int y2, int tag, int value) {
    const int hi = std::max(y1, y2), lo = std::min(y1, y2);
    // Grows before probing, so the slot found below stays valid for the push.
    if (2 * (m_spans.size() + 1) > m_merged.size()) Rehash(std::max<std::size_t>(64, 2 * m_merged.size()));
    const ConnectorSpan key{x, lane, hi, lo, value, tag};
    const std::size_t slot = Slot(m_merged, key, false);
    if (m_merged[slot]) {
        // Same place, lane, value and tag: the span widens to cover both, so 0..5 then 3..9 keeps
        // 0..9.
        ConnectorSpan& s = m_spans[m_merged[slot] - 1];
        s.high = std::max(s.high, hi);
        s.low = std::min(s.low, lo);
        return;
    }
    m_spans.push_back(key);
    const auto index = static_cast<std::uint32_t>(m_spans.size());
    m_merged[slot] = index;
    const std::size_t at = Slot(m_firstAt, key, true);
    if (!m_firstAt[at]) m_firstAt[at] = index;
}

int ConnectorSpans::Find(int lane, int x) const {
    if (m_firstAt.empty()) return 0;
    const std::uint32_t k = m_firstAt[Slot(m_firstAt, ConnectorSpan{x, lane, 0, 0, 0, 0}, true)];
    // A span whose value is 0 also gives 0.
    return k ? m_spans[k - 1].value : 0;
}

void ConnectorSpans::AllBut(const ConnectorSpans& from, const std::vector<int>& xs) {
    m_spans.clear();
    std::fill(m_merged.begin(), m_merged.end(), 0);
    std::fill(m_firstAt.begin(), m_firstAt.end(), 0);
    // xs must be sorted for binary_search; Add puts high and low back in order itself.
    Reserve(from.m_spans.size() + 8);
    for (const ConnectorSpan& s : from.m_spans)
        if (!std::binary_search(xs.begin(), xs.end(), s.x)) Add(s.lane, s.x, s.high, s.low, s.tag, s.value);
}

}  // namespace view
