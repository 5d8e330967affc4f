#pragma once
// BusRows: the document's part that derives bus values and keeps an expanded bus and its bit rows
// consistent (CTimingDoc::Buses()). The values and bit-level helpers it builds on are in
// bus_values.h.

#include <string>
#include <utility>
#include <vector>

struct Edge;
struct ListHeader;
struct SListNode;
struct Waveform;
class DiagramContent;
class LabelTexts;

class BusRows {
public:
    BusRows(DiagramContent& content, LabelTexts& labels) : m_content(content), m_labels(labels) {}
    BusRows(const BusRows&) = delete;
    BusRows& operator=(const BusRows&) = delete;

    void ExpandBusToBitRows(SListNode* busNode);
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
    // After a propagation that moved the rows copied in changed: RemoveAllBitRows and
    // UpdateAllBusRows when one of them is a bus or a bit row; otherwise no bus changed and the
    // bit rows are left as they are.
    void RebuildBitRowsAfter(const ListHeader* changed);

private:
    SListNode* FindNodeOf(const void* item) const;
    static bool RecordsLineUp(const Waveform* row, const Waveform* bus);
    // The bus's bit rows standing directly above it, bit msb first; none when anything else
    // stands there or a bit is missing.
    std::vector<Waveform*> BitRowsAbove(SListNode* busNode, const Waveform* bus) const;
    // The state of a rebuilt bus record from its bits: one state when every bit has it (unless the
    // record was a valid value before), invalid with an X or Z among them, else a valid value.
    void SetStateFromBits(Waveform* bus, Edge* e, const Edge* oldRecord, const std::string& bits);
    // References to the transitions of a rebuilt bus follow their times: the transition at the
    // time they had in before, or past the last one.
    void RemapTransitionReferences(const Waveform* bus, const Waveform* before);

    DiagramContent& m_content;
    LabelTexts& m_labels;  // new bus records get their labels
};
