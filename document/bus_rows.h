#pragma once
// BusRows: the document's part that derives bus values and keeps an expanded bus and its bit rows
// consistent (CTimingDoc::Buses()). The values and bit-level helpers it builds on are in
// bus_values.h.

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
    void UpdateAllBusRows();
    void RemoveBusBitRows(SListNode* busNode);
    void RemoveAllBitRows();
    // After a propagation that moved the rows copied in changed: RemoveAllBitRows and
    // UpdateAllBusRows when one of them is a bus or a bit row; otherwise no bus changed and the
    // bit rows are left as they are.
    void RebuildBitRowsAfter(const ListHeader* changed);

private:
    SListNode* FindNodeOf(const void* item) const;
    static bool RecordsLineUp(const Waveform* row, const Waveform* bus);

    DiagramContent& m_content;
    LabelTexts& m_labels;  // new bus records get their labels
};
