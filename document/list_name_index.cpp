/*
 * Finds list nodes by name through a sorted hash index, and gives the document its row and
 * relationship lookups by name. Find rebuilds the index whenever the list, its links count or the
 * names generation differ from those it was built for. Build keeps only nodes whose item has a
 * name, as (hash, place) pairs. Lookup binary-searches the hash and confirms the name against the
 * item as it is now. An entry whose name no longer hashes as stored forces one more rebuild.
 */
#include "document/list_name_index.h"

#include <algorithm>
#include <memory>

#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/model/name_match.h"
#include "document/timing_doc.h"

// Only waveform-kind items get a name here; any other item yields null and so is never indexed.
const char* RowNameOf(const void* item) {
    return IsWaveformKind(KindOf(item)) ? static_cast<const Waveform*>(item)->name : nullptr;
}

void ListNameIndex::Build(const ListHeader* list, std::uint64_t generation) {
    m_list = list;
    m_links = list ? list->links : 0;
    m_generation = generation;
    m_nodes.clear();
    m_byHash.clear();
    for (SListNode* n = SFirst(list); n; n = n->next) {
        const char* name = n->item ? m_nameOf(n->item) : nullptr;
        if (!name) continue;
        // The place indexes m_nodes. Sorting by (hash, place) keeps nodes of equal hash in list
        // order, so the first node of a name is met first.
        m_byHash.emplace_back(FoldedNameHash(name), static_cast<std::int32_t>(m_nodes.size()));
        m_nodes.push_back(n);
    }
    std::sort(m_byHash.begin(), m_byHash.end());
}

SListNode* ListNameIndex::Lookup(const char* name, std::uint64_t hash) const {
    // The place -1 sorts below every real place, so lower_bound lands on the first entry with this
    // hash.
    auto at = std::lower_bound(m_byHash.begin(), m_byHash.end(), std::make_pair(hash, std::int32_t{-1}));
    for (; at != m_byHash.end() && at->first == hash; ++at) {
        SListNode* n = m_nodes[static_cast<size_t>(at->second)];
        const char* now = n->item ? m_nameOf(n->item) : nullptr;
        if (!now || FoldedNameHash(now) != hash) return nullptr;  // renamed in place: the caller makes it again
        if (NamesEqual(now, name)) return n;
    }
    return nullptr;
}

SListNode* ListNameIndex::Find(const ListHeader* list, std::uint64_t generation, const char* name) {
    if (!list) return nullptr;
    // A different list, a link or unlink since the build, or an unreported rename all make the
    // index stale.
    const bool made = list != m_list || list->links != m_links || generation != m_generation;
    if (made) Build(list, generation);
    const std::uint64_t hash = FoldedNameHash(name);
    SListNode* found = Lookup(name, hash);
    // An item renamed in place may be what is asked for, or no longer be: in doubt, made again.
    if (found || made) return found;
    // Reached only when the index was not fresh-built and found nothing, so at most one rebuild
    // happens per call.
    Build(list, generation);
    return Lookup(name, hash);
}

// ---- the document's lookups by name ----

SListNode* CTimingDoc::FindRowByName(const char* name) {
    // Each index is made on first use and then kept on the document, reused across lookups.
    if (!m_rowNames)
        m_rowNames = std::make_shared<ListNameIndex>(RowNameOf);
    return m_rowNames->Find(m_waveforms, ChangesOf(*this).NamesGeneration(), name);
}

SListNode* CTimingDoc::FindRelationshipNode(const char* name) {
    if (!m_relationshipNames)
        m_relationshipNames = std::make_shared<ListNameIndex>(
            [](const void* item) -> const char* { return static_cast<const Relationship*>(item)->name; });
    return m_relationshipNames->Find(m_relationships, ChangesOf(*this).NamesGeneration(), name);
}
