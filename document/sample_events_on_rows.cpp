/*
 * Answers which sample events have their trigger or second row among given names, using an index
 * built on demand. On rebuilds the index whenever the list pointer, the list's links value or the
 * generation differs from what the last Build recorded. It then collects candidate places by
 * folded-name hash, sorts and dedupes them into list order, and confirms each candidate with a
 * name comparison.
 */
#include "document/sample_events_on_rows.h"

#include <algorithm>

#include "document/model/lookups.h"
#include "document/model/name_match.h"

void SampleEventsOnRows::Build(const ListHeader* events, std::uint64_t generation) {
    NoteSampleEventWalk();
    m_list = events;
    // A null list records links 0, and On reads the links value only when the list is non-null.
    m_links = events ? events->links : 0;
    m_generation = generation;
    m_nodes.clear();
    m_byRow.clear();
    for (SListNode* n = SFirst(events); n; n = n->next) {
        const auto* e = static_cast<const SampleEvent*>(n->item);
        const auto place = static_cast<std::int32_t>(m_nodes.size());
        m_nodes.push_back(n);
        const std::uint64_t trigger = FoldedNameHash(e->triggerRow), second = FoldedNameHash(e->secondRow);
        m_byRow[trigger].push_back(place);
        // An event whose two rows hash alike is listed once under that hash, not twice.
        if (second != trigger) m_byRow[second].push_back(place);
    }
}

std::vector<SampleEvent*> SampleEventsOnRows::On(const ListHeader* events, std::uint64_t generation,
                                                 const std::vector<const char*>& rows) {
    if (events != m_list || (events && events->links != m_links) || generation != m_generation)
        Build(events, generation);
    std::vector<std::int32_t> places;
    for (const char* row : rows) {
        auto at = m_byRow.find(FoldedNameHash(row));
        if (at != m_byRow.end()) places.insert(places.end(), at->second.begin(), at->second.end());
    }
    // Places index m_nodes, which is in list order, so sorting restores list order and unique
    // drops an event found through two rows, e.g. {3,1,3} becomes {1,3}.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    std::vector<SampleEvent*> found;
    for (std::int32_t p : places) {
        auto* e = static_cast<SampleEvent*>(m_nodes[static_cast<std::size_t>(p)]->item);
        // Names that share a hash are told apart here.
        const bool on = std::any_of(rows.begin(), rows.end(), [e](const char* row) {
            return NamesEqual(e->triggerRow, row) || NamesEqual(e->secondRow, row);
        });
        if (on) found.push_back(e);
    }
    return found;
}
