#pragma once
// The index one propagation works with: rows by name and relationships by the transitions they
// start and end at, so that finding the delays tied to a transition does not scan every
// relationship. Built at the start of a top-level propagation; the lists must not change while
// it is in use (propagation only changes durations and uncertainties).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/name_match.h"

class DelayNetwork {
public:
    DelayNetwork(const ListHeader* waveforms, const ListHeader* relationships);

    // Whether the lists still hold what the network was built from (the same rows and
    // relationships, in the same order, with the same names and transitions), so that it can
    // serve again. Reads only what the lists hold now.
    bool Matches(const ListHeader* waveforms, const ListHeader* relationships) const;
    // The same, with the relationship list given as the array of its items in order (when one
    // is at hand, it spares walking the list).
    bool Matches(const ListHeader* waveforms, const ListHeader* relationships,
                 const std::vector<Relationship*>* items) const;

    // The signal, clock or bus of that name (case ignored; the first of the list), or none.
    Waveform* Row(const char* name) const;
    // Relationships that may start or end where r starts or ends, in relationship-list order; a
    // few may not (names that share a hash): callers test the ends themselves.
    std::vector<Relationship*> Neighbours(const Relationship* r) const;

    // Visited marks set since every mark was last cleared, so that clearing them again and
    // looking through them costs what the propagation touched, not the whole list.
    bool clearedAll = false;
    std::vector<Relationship*> marked;
    // Each delay's value as evaluated in this propagation.
    struct Value {
        const char* text;
        int status;
        double minimum, maximum;
    };
    std::unordered_map<const Relationship*, Value> values;

private:
    static std::uint64_t NameHash(const char* name);
    static std::uint64_t EndKey(const char* row, std::int32_t transition);

    const ListHeader* m_waveforms;
    std::vector<std::pair<const Waveform*, std::uint64_t>> m_rowKeys;  // rows in list order
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_relKeys;    // start, end key by position
    std::unordered_map<std::uint64_t, Waveform*> m_rows;  // the first row of each name hash
    std::vector<Relationship*> m_relationships;
    std::vector<std::pair<std::uint64_t, int>> m_ends;  // (end key, list position), sorted
};
