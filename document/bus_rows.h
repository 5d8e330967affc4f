#pragma once
// BusRows: the document's part that derives bus values and keeps an expanded bus and its bit rows
// consistent (CTimingDoc::Buses()). The bit-level helpers it builds on are in bus_values.h.
#include <string>

struct Edge;
struct ListHeader;
struct SListNode;
struct Waveform;
class CTimingDoc;

class BusRows {
public:
    explicit BusRows(CTimingDoc& doc) : m_doc(doc) {}
    BusRows(const BusRows&) = delete;
    BusRows& operator=(const BusRows&) = delete;

    // text becomes the value in the radix (0 Dec, 1 Hex, 2 Bin) or "!ERR"; Ascii (3) leaves it
    // and returns 1. Returns the evaluation's status.
    int FormatValueInRadix(std::string& text, double* value, int radix, int bitWidth);
    // Bits hi..lo of a bus record as a bit string (most significant first), or "!ERR".
    std::string GetEdgeBitSlice(const Edge* e, int width, int lo, int hi);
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

    CTimingDoc& m_doc;
};

// The bus part of a document, for code that holds the document only to reach it.
BusRows& BusesOf(CTimingDoc& doc);
