#pragma once
// The items of a list by name (case ignored), so that finding the first item of a name does not
// walk the list. It holds while the list's links stay as they were (ListHeader::links) and no
// change went unreported (EditChanges::NamesGeneration()); an item found renamed in place makes it again.
#include <cstdint>
#include <utility>
#include <vector>

#include "document/model/list.h"

// The name a row is found by (signals, clocks and buses, as FindWaveformByName finds them).
const char* RowNameOf(const void* item);

class ListNameIndex {
public:
    // The name an item is looked up by; none for an item that is never found.
    using NameOf = const char* (*)(const void* item);
    explicit ListNameIndex(NameOf nameOf) : m_nameOf(nameOf) {}

    // The first node of the list whose item has the name; none when there is none.
    SListNode* Find(const ListHeader* list, std::uint64_t generation, const char* name);

private:
    void Build(const ListHeader* list, std::uint64_t generation);
    // From the index: the node, or none when no item has the name or an item it holds under the
    // name's hash has another name now.
    SListNode* Lookup(const char* name, std::uint64_t hash) const;

    NameOf m_nameOf;
    const ListHeader* m_list = nullptr;
    std::uint64_t m_links = 0, m_generation = 0;
    std::vector<SListNode*> m_nodes;                              // the named items' nodes in order
    std::vector<std::pair<std::uint64_t, std::int32_t>> m_byHash;  // (name hash, place), sorted
};
