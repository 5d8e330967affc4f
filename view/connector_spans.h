#pragma once
// Start connectors merged across relationships: one line at each place for all the relationships
// whose arrows start there, and the merged lines of one window paint kept for the next.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "view/draw_surface.h"

namespace view {

struct ConnectorSpan {
    int x = 0;
    int lane = 0;
    int high = 0;
    int low = 0;
    int value = 0;
    int tag = 0;
};
// The start connectors of a paint, merged by x, lane direction, line style and short-arrow sign,
// in the order they first came. A paint may hold thousands: they are looked up in two flat
// tables of open addressing (span indices), with no allocation for each.
class ConnectorSpans {
public:
    void Add(int lane, int x, int y1, int y2, int tag, int value);
    // The short-arrow sign of the first span at x in the lane direction; 0 when none.
    int Find(int lane, int x) const;
    const std::vector<ConnectorSpan>& All() const { return m_spans; }
    void Reserve(std::size_t n);
    // Holds the spans of from, in their order, but for those at the places xs (sorted).
    void AllBut(const ConnectorSpans& from, const std::vector<int>& xs);

private:
    void Rehash(std::size_t slots);
    // The slot holding the span that matches (all four keys, or x and lane only), else the free
    // slot where it goes.
    std::size_t Slot(const std::vector<std::uint32_t>& table, const ConnectorSpan& key, bool byPlace) const;
    std::vector<ConnectorSpan> m_spans;
    std::vector<std::uint32_t> m_merged;   // span index + 1; 0 is a free slot
    std::vector<std::uint32_t> m_firstAt;  // the same, by x and lane only
};

// The start connectors one window paint merged, for the next paint of the same window. Between
// the two, every edit tells the start times of the connectors it moved (or the view repaints
// everything), so an area paint merges again only the spans at those places and takes the rest
// from here: a connector from a far row that crosses the window needs no reading then.
class KeptStartSpans {
public:
    // What the spans were worked out from: the paint's transform and window (times, margin and
    // rectangle), the depths and the culling index it read, and the settings that place lanes.
    struct Key {
        std::array<double, 16> placing{};
        LRect window;
        std::uint64_t depths = 0, culling = 0;
        int showHidden = 0, rowHeight = 0;
        bool operator==(const Key&) const = default;
    };
    // The spans of the paint just before (paint counts the window's paints), when they were
    // worked out with the same key.
    const ConnectorSpans* Before(const Key& key, std::uint64_t paint) const {
        return m_kept && m_paint + 1 == paint && m_key == key ? &m_spans : nullptr;
    }
    void Keep(const Key& key, std::uint64_t paint, ConnectorSpans&& spans) {
        m_key = key;
        m_paint = paint;
        m_spans = std::move(spans);
        m_kept = true;
    }

private:
    bool m_kept = false;
    Key m_key;
    std::uint64_t m_paint = 0;
    ConnectorSpans m_spans;
};

}  // namespace view
