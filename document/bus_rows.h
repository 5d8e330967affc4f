#pragma once
// BusRows: the document's part that derives bus values and keeps an expanded bus and its bit rows
// consistent (CTimingDoc::Buses()). The values and bit-level helpers it builds on are in
// bus_values.h.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct Edge;
struct ListHeader;
struct SListNode;
struct Waveform;
class DiagramContent;
class LabelTexts;

// Told before a shown bus or its bit rows change, by what keeps them for an undo.
class BusRowsObserver {
public:
    virtual ~BusRowsObserver() = default;
    // row (a bus or a bit row) and the rest of its group are about to change.
    virtual void BeforeChange(const Waveform* row) = 0;
    // Bit rows of any bus may be taken out or change.
    virtual void BeforeAnyChange() = 0;
};

class BusRows {
public:
    BusRows(DiagramContent& content, LabelTexts& labels) : m_content(content), m_labels(labels) {}
    BusRows(const BusRows&) = delete;
    BusRows& operator=(const BusRows&) = delete;

    // The bit rows take the bus's records in every field (durations, bands, texts), each with
    // its bit's state; a row whose records line up with the bus's keeps them, written in place.
    void ExpandBusToBitRows(SListNode* busNode);
    // The bus is built from its bit rows' states and widest bands, then expanded again, so that
    // each bit row holds the bus's records; references to a row whose records were split follow
    // their times.
    void BuildBusFromBitRows(SListNode* busNode);
    void UpdateBusRows(Waveform* w);
    // The same for the row of node, which the caller has at hand: no walk to find it.
    void UpdateBusRows(SListNode* node);
    void UpdateAllBusRows();
    void RemoveBusBitRows(SListNode* busNode);
    void RemoveAllBitRows();
    // Bit rows taken out of the row list, each bus's (top first) with it, while rows are moved,
    // taken out or put back: they come back unchanged, with their own heights and fields.
    using BitRowsAside = std::vector<std::pair<Waveform*, std::vector<Waveform*>>>;
    // Bit rows with no bus below them are freed, as RemoveAllBitRows frees them.
    BitRowsAside TakeBitRowsAside();
    // Each bus's bit rows go back directly above it; those of a bus no longer listed are freed.
    void PutBitRowsBack(BitRowsAside& aside);
    // Each shown bus whose records or bit rows were stamped after stamp, and whose bit rows no
    // longer hold what expanding it gives (its records in every field, bands included, each with
    // its bit's state), is brought back to agree: the bit rows follow the bus when the bus
    // changed, else the bus is built again from them. The bit rows keep their own heights,
    // labels and fields. Costs the rows stamped, not a walk of every row.
    void FollowChangedBuses(std::uint64_t stamp);
    // The shown bus that row (a bit row or the bus) belongs to, as its list node, with the bit
    // rows directly above it, top first; no node when row is in no shown bus. Found from the
    // rows' places in the list, not by a walk of it.
    struct ShownGroup {
        SListNode* bus = nullptr;
        std::vector<Waveform*> above;
    };
    ShownGroup ShownGroupOf(const Waveform* row);
    // What is told before a shown bus or its bit rows change; none to tell nothing.
    void Observe(BusRowsObserver* observer) { m_observer = observer; }
    BusRowsObserver* Observer() const { return m_observer; }

private:
    SListNode* FindNodeOf(const void* item) const;
    static bool RecordsLineUp(const Waveform* row, const Waveform* bus);
    // Whether rows (bit lsb first, the rows directly above the bus) are the bus's bit rows as
    // expanding it gives them: its records in every field, each with its bit's state.
    bool BitRowsAgree(const Waveform* bus, const std::vector<Waveform*>& rows) const;
    // The states record r of the bus gives its bit rows, bit lsb first; a bit with no state given
    // is -1.
    std::vector<std::int32_t> BitStatesOf(const Waveform* bus, const Edge* r, std::size_t rows) const;
    void BeforeChange(const Waveform* row) {
        if (m_observer) m_observer->BeforeChange(row);
    }
    // The bus's bit rows standing directly above it, bit msb first; none when anything else
    // stands there or a bit is missing.
    std::vector<Waveform*> BitRowsAbove(SListNode* busNode, const Waveform* bus) const;
    // The state of a rebuilt bus record from its bits: one state when every bit has it (unless the
    // record was a valid value before), invalid with an X or Z among them, else a valid value.
    void SetStateFromBits(Waveform* bus, Edge* e, const Edge* oldRecord, const std::string& bits);
    // References to the transitions of rebuilt rows (each with its copy from before) follow
    // their times: the transition at the time they had before, or past the last one.
    void RemapTransitionReferences(const std::vector<std::pair<const Waveform*, Waveform*>>& rows);

    // Each row's node and place in the row list, taken again when its links change: what a step
    // follows is found without a walk of every row.
    class Places {
    public:
        const std::vector<SListNode*>& Of(const ListHeader* list);
        // The place of item in the list last taken; past the end when it is not there.
        std::size_t PlaceOf(const void* item) const;

    private:
        const ListHeader* m_list = nullptr;
        std::uint64_t m_links = 0;
        std::vector<SListNode*> m_nodes;
        std::unordered_map<const void*, std::size_t> m_places;
    };

    DiagramContent& m_content;
    Places m_places;
    LabelTexts& m_labels;  // new bus records get their labels
    BusRowsObserver* m_observer = nullptr;
};
