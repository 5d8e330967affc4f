#pragma once
// The index propagations work with: rows by name and relationships by the transitions they
// start and end at, so that finding the delays tied to a transition does not scan every
// relationship. Kept from one top-level propagation to the next while the lists hold the same
// rows and relationship nodes and every change since was reported (a local edit's relationships,
// rows whose edges changed); the lists must not change while it is in use (propagation only
// changes durations and uncertainties).
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "document/change_set.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/model/name_match.h"

class DelayNetwork {
public:
    // generation: EditChanges::Generation() when built; another one means changes nobody reported.
    DelayNetwork(const ListHeader* waveforms, const ListHeader* relationships, std::uint64_t generation);

    // Whether the network can serve again: the same generation, the same rows (names and order)
    // and the same relationship nodes. The transitions of the reported relationships, and of
    // those starting or ending on a row whose edges changed since, are taken again. Reads only
    // what the lists hold now; false: build a new one.
    bool Refresh(const ListHeader* waveforms, const ListHeader* relationships, std::uint64_t generation,
                 const std::vector<MovedObject>& reported);

    // The signal, clock or bus of that name (case ignored; the first of the list), or none.
    Waveform* Row(const char* name) const;
    // Relationships that may start or end where r starts or ends, in relationship-list order; a
    // few may not (names that share a hash): callers test the ends themselves. They are the
    // items the list's nodes hold now (a stand-in put in a node is found in its place).
    std::vector<Relationship*> Neighbours(const Relationship* r) const;
    // The same for the relationships that may start or end at the row's transition.
    std::vector<Relationship*> At(const char* row, std::int32_t transition) const;
    // The same for the relationships that may start or end anywhere on the row.
    std::vector<Relationship*> OnRow(const char* row) const;
    // At the end of a top-level propagation: every mark it set is cleared while the marked
    // records still exist (a stand-in is freed after it), so that between propagations no
    // relationship is marked and a propagation starts with nothing to clear.
    void ClearMarks();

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
    static std::uint64_t EndKey(std::uint64_t rowHash, std::int32_t transition);
    // The relationships holding any of the end keys, in list order.
    std::vector<Relationship*> Holding(std::initializer_list<std::uint64_t> keys) const;
    // The list position of the item, -1 when no node holds it.
    int PositionOf(const void* item);
    // Takes the transitions of the relationship at position p again.
    void Rekey(int p);
    void AddToRow(std::uint64_t rowHash, int p);

    const ListHeader* m_waveforms;
    std::uint64_t m_generation;
    std::vector<std::pair<const Waveform*, std::uint64_t>> m_rowKeys;  // rows in list order
    std::vector<std::uint64_t> m_rowStamps;                            // their edge stamps
    // The rows' links and the last stamp when the rows were last looked at, and each row's place:
    // while the links stay, the rows stamped since are all that may have moved.
    std::uint64_t m_rowLinks = 0, m_stampSeen = 0;
    std::unordered_map<const Waveform*, std::size_t> m_rowPlaces;
    // Rows whose edge stamps moved since they were last looked at, as name hashes; false when
    // the rows must be walked (then each is compared with what was kept).
    bool StampedRows(const ListHeader* waveforms, std::vector<std::uint64_t>& moved);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_relKeys;    // start, end key by position
    std::unordered_map<std::uint64_t, Waveform*> m_rows;  // the first row of each name hash
    std::unordered_map<std::uint64_t, std::vector<int>> m_byRow;  // row name hash: positions ending there
    std::vector<SListNode*> m_nodes;  // the relationship list's nodes in order
    const SListNode* m_first = nullptr;
    const SListNode* m_last = nullptr;
    std::unordered_map<const void*, int> m_positions;  // made when first asked
    std::vector<std::pair<std::uint64_t, int>> m_ends;  // (end key, list position), sorted
};
