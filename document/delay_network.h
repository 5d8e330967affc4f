#pragma once
// The index one propagation works with: rows by name and relationships by the transitions they
// start and end at, so that finding the delays tied to a transition does not scan every
// relationship. Built at the start of a top-level propagation; the lists must not change while
// it is in use (propagation only changes durations and uncertainties).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/name_match.h"

class DelayNetwork {
public:
    DelayNetwork(const ListHeader* waveforms, const ListHeader* relationships);

    // The signal, clock or bus of that name (case ignored; the first of the list), or none.
    Waveform* Row(const char* name) const;
    // Relationships starting or ending where r starts or ends, in relationship-list order.
    std::vector<Relationship*> Neighbours(const Relationship* r) const;

private:
    static std::string EndKey(const char* row, std::int32_t transition);

    std::unordered_map<std::string, Waveform*> m_rows;
    std::vector<Relationship*> m_relationships;
    std::unordered_map<std::string, std::vector<int>> m_byStart;
    std::unordered_map<std::string, std::vector<int>> m_byEnd;
};
