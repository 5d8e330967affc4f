#pragma once
// The sample events by the rows they start and end on (trigger and second row), so that naming
// the events on the rows an edit moved costs what it finds rather than a walk of every event. It
// holds while the list's links stay as they were and no change went unreported since
// (EditChanges::Generation(): a whole change or a rename, which is what rewrites an event's rows).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

class SampleEventsOnRows {
public:
    // The events of the list with an end on a row of these names (case ignored), each once, in
    // list order: the items the list's nodes hold now.
    std::vector<SampleEvent*> On(const ListHeader* events, std::uint64_t generation, const std::vector<const char*>& rows);

private:
    void Build(const ListHeader* events, std::uint64_t generation);

    const ListHeader* m_list = nullptr;
    std::uint64_t m_links = 0, m_generation = 0;
    std::vector<SListNode*> m_nodes;  // in list order
    // The places in m_nodes of the events naming a row, by the hash of its folded name.
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> m_byRow;
};
