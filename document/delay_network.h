#pragma once
// The index propagations work with: rows by name and relationships by the transitions they
// start and end at, so that finding the delays tied to a transition does not scan every
// relationship. Kept from one top-level propagation to the next while the lists hold the same
// rows and relationship nodes and every change since was reported (a local edit's relationships,
// rows whose edges changed); the lists must not change while it is in use (propagation only
// changes durations and uncertainties).
#include <cstdint>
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
    // Relationships that may start or end at the row's transition, in relationship-list order;
    // a few may not (names that share a hash): callers test the ends themselves. They are the
    // items the list's nodes hold now (a stand-in put in a node is found in its place).
    std::vector<Relationship*> At(const char* row, std::int32_t transition) const;
    // The same for the relationships that may start or end anywhere on the row.
    std::vector<Relationship*> OnRow(const char* row) const;
    // The list positions of the relationships that may start or end where r starts or ends
    // (the same caveat as At), each once, in list order: visit(p) is called for each while it
    // returns true. The index does not change while it runs.
    template <class Visit>
    void EachNeighbour(const Relationship* r, Visit visit) const;
    // The list positions of the relationships that may start or end at the row's transition (the
    // same caveat as At), in list order: visit(p) for each.
    template <class Visit>
    void EachAt(const char* row, std::int32_t transition, Visit visit) const {
        const auto [from, to] = EndRange(EndKey(NameHash(row), transition));
        for (std::size_t i = from; i < to; ++i)
            if (i == from || m_ends[i].second != m_ends[i - 1].second) visit(m_ends[i].second);
    }
    // The same for the relationships that may start or end anywhere on the row, in no order.
    template <class Visit>
    void EachOnRow(const char* row, Visit visit) const {
        auto it = m_byRow.find(NameHash(row));
        if (it != m_byRow.end())
            for (int p : it->second) visit(p);
    }
    // The relationship a list position holds now.
    Relationship* ItemAt(int p) const { return static_cast<Relationship*>(m_nodes[static_cast<size_t>(p)]->item); }
    // The list position of the item, -1 when no node holds it.
    int PositionOf(const void* item);

    // At the end of a top-level propagation: every mark it set is cleared while the marked
    // records still exist (a stand-in is freed after it), so that between propagations no
    // relationship is marked and a propagation starts with nothing to clear.
    void ClearMarks();
    // Sets r's visited mark, and the mark of its position p (-1: none) kept beside it, so that
    // a propagation looking through the neighbours of a delay reads its marks from one array
    // instead of from each relationship.
    void Mark(Relationship* r, int p);
    // Whether the mark of position p is set (a relationship marked without its position is not
    // found here: its own mark says).
    bool Marked(int p) const { return m_marks[static_cast<size_t>(p)] != 0; }
    // Every mark cleared by position, after every relationship's own mark was; marked emptied.
    void ClearPositionMarks();

    // Visited marks set since every mark was last cleared, so that clearing them again and
    // looking through them costs what the propagation touched, not the whole list.
    bool clearedAll = false;
    std::vector<Relationship*> marked;
    std::vector<int> markedAt;  // the list position of each, -1 when not known
    // Each delay's value as evaluated in this propagation, by list position.
    struct Value {
        std::uint64_t round = 0;  // the propagation it was evaluated in
        const char* text = nullptr;
        int status = 0;
        double minimum = 0.0, maximum = 0.0;
    };
    // The value of position p if this propagation evaluated it from that text, else none.
    const Value* KnownValue(int p, const char* text) const {
        const Value& v = m_values[static_cast<size_t>(p)];
        return v.round == m_valueRound && v.text == text ? &v : nullptr;
    }
    void KeepValue(int p, const Value& v) {
        m_values[static_cast<size_t>(p)] = v;
        m_values[static_cast<size_t>(p)].round = m_valueRound;
    }
    // A new propagation: no value is known.
    void ForgetValues() { ++m_valueRound; }

private:
    static std::uint64_t NameHash(const char* name);
    static std::uint64_t EndKey(std::uint64_t rowHash, std::int32_t transition);
    // The range of m_ends holding key.
    std::pair<std::size_t, std::size_t> EndRange(std::uint64_t key) const;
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
    std::vector<std::uint8_t> m_marks;                  // visited marks by list position
    std::vector<Value> m_values;  // by list position
    std::uint64_t m_valueRound = 1;
};

template <class Visit>
void DelayNetwork::EachNeighbour(const Relationship* r, Visit visit) const {
    // Each key's entries are in list order already: merged, as propagations ask this for every
    // delay they reach.
    const std::uint64_t startKey = EndKey(NameHash(r->startRow), r->startEdge);
    const std::uint64_t endKey = EndKey(NameHash(r->endRow), r->endEdge);
    auto [a, aEnd] = EndRange(startKey);
    auto [b, bEnd] = EndRange(endKey);
    // One key: its entries once. (Two ranges may begin at one place when the first is empty, for
    // a relationship not in the list, such as a new one being checked.)
    if (startKey == endKey) bEnd = b;
    int last = -1;
    while (a != aEnd || b != bEnd) {
        const int p = b == bEnd || (a != aEnd && m_ends[a].second <= m_ends[b].second) ? m_ends[a++].second
                                                                                       : m_ends[b++].second;
        // A relationship holding both keys, or one key twice, counts once.
        if (p != last && !visit(p)) return;
        last = p;
    }
}
