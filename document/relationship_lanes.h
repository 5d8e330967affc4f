#pragma once
// Arrow lanes of relationships and sample events: the per-row spans of a layout pass and the
// lane table that stacks them (at most 30 lanes a row, at most 49 spans a lane).
#include <cstdint>

#include "document/model/list.h"

// One row of the arrow layout; the row name points into the object that created the row.
struct ArrowRow {
    const char* rowName = nullptr;
    ListHeader* spans = nullptr;  // of ArrowSpan, created with the first span
};

// A span in whole display units; first <= last; object is a Relationship or a SampleEvent.
struct ArrowSpan {
    std::int32_t first = 0;
    std::int32_t last = 0;
    void* object = nullptr;
};

constexpr int kArrowLaneCount = 30;
constexpr int kArrowLaneSpans = 49;

// The working table of one row: each lane keeps its spans sorted by first, never overlapping.
// Every lane keeps its own count, so a span starting at -1 display unit is not mistaken for the
// end of a lane.
struct LaneTable {
    struct Slot {
        std::int32_t first;
        std::int32_t last;
        void* object;
    };
    Slot slots[kArrowLaneCount][kArrowLaneSpans];
    int count[kArrowLaneCount];

    void Clear() {
        for (int& c : count) c = 0;
    }
};

// Layout rows (case-insensitive name match) and their release.
ArrowRow* FindArrowRow(const ListHeader* layout, const char* rowName);
std::int32_t FreeArrowRow(void* row);
void FreeArrowLayout(ListHeader* layout);

// Places the span in lane `lane` or the first higher lane with room (up to lane 29); on success
// `lane` becomes the lane used + 1 and true is returned; unchanged and false when none had room.
bool PlaceSpanInLane(LaneTable& table, const ArrowSpan& span, int& lane);
// Places the span in the first lane 0..count (never beyond lane 29) with room; when that lane
// equals count, count grows by one.
bool PlaceSpanInFreeLane(LaneTable& table, const ArrowSpan& span, int& count);
