#include "document/edit_changes.h"

#include "document/change_set.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// The items of the list last walked, by place: while the list's links stay as they were, the
// rows stamped since a stamp are found among them without walking the list again.
struct WalkedRows {
    const ListHeader* list = nullptr;
    std::uint64_t links = 0;
    std::vector<const SListNode*> nodes;
    std::unordered_map<const void*, std::size_t> places;

    bool Holds(const ListHeader* l) const { return l == list && l->links == links; }
    void Take(const ListHeader* l) {
        list = l;
        links = l->links;
        nodes.clear();
        places.clear();
        for (const SListNode* n = SFirst(l); n; n = n->next) {
            places.emplace(n->item, nodes.size());
            nodes.push_back(n);
        }
    }
};

bool ChangedSince(const void* item, std::uint64_t stamp) {
    return IsWaveformKind(KindOf(item)) && static_cast<const Waveform*>(item)->edgeStamp > stamp;
}

}  // namespace

std::vector<Waveform*> RowsChangedSince(const ListHeader* waveforms, std::uint64_t stamp) {
    std::vector<Waveform*> rows;
    // No stamp handed out since: no row can hold a newer one.
    if (LastEdgeStamp() <= stamp || !waveforms) return rows;
    thread_local WalkedRows walked;
    std::vector<const Waveform*> stamped;
    if (walked.Holds(waveforms) && RecordsStampedSince(stamp, stamped)) {
        // Every row's stamp is noted with the row that took it; records outside this list (copies,
        // other documents' rows, freed ones) are passed over by address alone.
        std::vector<std::pair<std::size_t, Waveform*>> found;
        bool exact = true;
        for (const Waveform* record : stamped) {
            auto at = walked.places.find(record);
            if (at == walked.places.end()) continue;
            if (walked.nodes[at->second]->item != record) {
                exact = false;  // an item put in another's node: walk
                break;
            }
            if (ChangedSince(record, stamp)) found.emplace_back(at->second, const_cast<Waveform*>(record));
        }
        if (exact) {
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            for (const auto& f : found) rows.push_back(f.second);
            return rows;
        }
    }
    walked.Take(waveforms);
    for (const SListNode* n : walked.nodes)
        if (ChangedSince(n->item, stamp)) rows.push_back(static_cast<Waveform*>(n->item));
    return rows;
}

ChangeSet ChangeSetOf(const EditChanges& changes, const ListHeader* waveforms) {
    ChangeSet change;
    change.whole = !changes.Local();
    change.stamp = LastEdgeStamp();
    change.moved = changes.NamedObjects();
    if (change.whole) return change;
    for (const Waveform* w : RowsChangedSince(waveforms, changes.StampBefore())) change.rows.push_back(w);
    return change;
}
