#pragma once
// The lanes of relationships and sample events, with the rows and edge times that each one ties,
// worked out once and kept until the document or the zoom changes: a paint then costs what it
// shows, not what the diagram holds.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <unordered_map>
#include <vector>

#include "view/diagram_source.h"

namespace view {

// One cache line each: a paint reads thousands of them in no order.
struct alignas(64) LaneEntry {
    void* object = nullptr;             // Relationship* or SampleEvent*
    std::uint32_t row = 0;              // index of the host row; rows.size() for the row below all rows
    int lane = 0;
    const Waveform* first = nullptr;    // start row, or the trigger row
    const Waveform* second = nullptr;   // end row, or the second row
    std::uint32_t firstRow = 0;         // list indices of first and second
    std::uint32_t secondRow = 0;
    const void* host = nullptr;         // host row item; none below all rows
    double t1 = 0.0;                    // start time, or the trigger edge's time
    double t2 = 0.0;                    // end time, or the sample time
};
static_assert(sizeof(LaneEntry) == 64);

// Orders entries by host row, as a layout holds them.
struct EntryRowLess {
    bool operator()(const LaneEntry& e, std::size_t row) const { return e.row < row; }
    bool operator()(std::size_t row, const LaneEntry& e) const { return row < e.row; }
};

struct LaneLayout {
    std::vector<const void*> rows;      // the waveform list in order
    std::vector<int> laneCounts;        // per row, then the row below all rows
    std::vector<LaneEntry> entries;     // rows in list order, lanes from 0, slots in order
    // Where each row's entries begin in entries, then their end: a relayout that keeps each
    // row's number of entries keeps it.
    std::vector<std::uint32_t> rowStarts;
    void IndexRows();
    // The entries of host row r, [first, second).
    std::pair<std::size_t, std::size_t> EntriesOf(std::size_t r) const;
    // The rows by name as they were laid out: a relayout of some rows (whose edits keep every
    // row and its name) looks names up here instead of hashing every row again.
    std::shared_ptr<const WaveformNames> names;
    // The waveform list and its links (ListHeader::links) when rows were last found to be its
    // items: while both stay, they still are.
    const ListHeader* list = nullptr;
    std::uint64_t links = 0;
    bool RowsOf(const ListHeader* l) const { return l && l == list && l->links == links; }
};

LaneLayout BuildLaneLayout(const DiagramSource& doc, int showHidden);
// Lays the given rows (ascending indices, as ArrowLayoutOfRows takes them) out again and puts
// their entries in place of the old ones; the other rows' entries stay as they were. True when
// every entry kept its place in entries (each row kept its number of entries): then replaced,
// when given, gets the old entries that were written over, in order.
// What an edit touched (each sorted): an entry of a row laid out again whose object it did not
// touch ties the rows of the entry of that object it replaces (the same names, looked up in the
// same table), and takes its times too when neither of those rows is touched.
struct EditTouched {
    std::vector<const void*> rows, objects;
    void Sort();
    bool Row(const void* w) const { return std::binary_search(rows.begin(), rows.end(), w); }
    bool Object(const void* o) const { return std::binary_search(objects.begin(), objects.end(), o); }
};
bool RelayLaneRows(const DiagramSource& doc, int showHidden, const std::vector<std::size_t>& rows, LaneLayout& layout,
                   std::vector<LaneEntry>* replaced = nullptr, const EditTouched* touched = nullptr);
// The two times of an entry whose rows are set, from its object.
void FillLaneEntryTimes(const DiagramSource& doc, LaneEntry& e);
// The same, keeping each time of `was` (the entry of the same object and rows before the edit)
// whose row and object the edit did not touch: the other end of an arrow is often far away.
void FillLaneEntryTimes(const DiagramSource& doc, LaneEntry& e, const LaneEntry& was, const EditTouched& touched);

// The lower boundary (a depth) of every shown row, and the depth below all of them.
struct RowDepths {
    std::vector<std::pair<int, void*>> ordered;  // (bottom, row) of the shown rows, top first
    std::vector<std::size_t> orderedRow;         // the list index of each of them
    std::vector<int> byRow;                      // per list index; below for a row not shown
    std::vector<void*> items;                    // every row item in list order
    std::vector<char> shownRow;                  // per list index
    // The places in ordered of the rows that draw lines across others: custom rulers and rows
    // showing a grid.
    std::vector<std::size_t> lined;
    int below = 0;
    int Of(const void* item) const;  // looked up by a table made at the first call
    int OfRow(std::size_t row) const { return row < byRow.size() ? byRow[row] : below; }
    // The row at list index row when item stands there, else item looked up by the table.
    int OfRow(std::size_t row, const void* item) const {
        return row < items.size() && items[row] == item ? OfRow(row) : Of(item);
    }
    bool Shown(const void* item) const;
    bool ShownAt(std::size_t row) const { return row < shownRow.size() && shownRow[row]; }
    // The first shown row (a place in ordered) whose bottom lies at or below depth.
    std::size_t FirstReaching(double depth) const;
    // What of a row's own record its place follows.
    struct Shape {
        std::int32_t height = 0, hidden = 0, lanes = 0;
        bool lined = false;  // a ruler, or a row showing a grid
        bool operator==(const Shape&) const = default;
    };
    static Shape ShapeOf(const void* item);
    std::vector<Shape> shapes;  // per list index, as the depths were worked out
    // Whether item is a row of these depths and keeps the shape they were worked out with.
    bool Keeps(const void* item) const;

private:
    // List index by row item.
    const std::unordered_map<const void*, std::size_t>& Table() const;
    mutable std::unordered_map<const void*, std::size_t> m_table;
    mutable bool m_tabled = false;
};
RowDepths ComputeRowDepths(const ListHeader* list, int showHidden, std::int32_t defaultHeight);

}  // namespace view
