// The lane table of one row: fitting spans into lanes, and the arrow-layout rows.
#include <cstdlib>
#include <cstring>

#include "document/model/name_match.h"
#include "document/relationship_lanes.h"

namespace {

// Tries one lane; true when the span was placed there.
bool PlaceInOneLane(LaneTable& table, const ArrowSpan& span, int lane) {
    // A lane holds at most kArrowLaneSpans spans, kept sorted by start.
    LaneTable::Slot* slots = table.slots[lane];
    int& n = table.count[lane];
    if (n >= kArrowLaneSpans) return false;
    for (int j = 0; j <= n; ++j) {
        // A span fits only when the span before it ends strictly before it starts.
        bool previousEndsBefore = j == 0 || slots[j - 1].last < span.first;
        // Past every slot, the span is appended if the last slot ends before it starts.
        if (j == n) {
            if (!previousEndsBefore) return false;
            slots[n] = {span.first, span.last, span.object};
            ++n;
            return true;
        }
        // The span goes before slot j when that slot starts at or after the span's end. Touching
        // is allowed on the right only: with slots [2,5] and [9,12], span [6,9] goes in at 1, but
        // [5,8] fits nowhere.
        if (slots[j].first >= span.last && previousEndsBefore) {
            std::memmove(&slots[j + 1], &slots[j], sizeof(LaneTable::Slot) * static_cast<size_t>(n - j));
            slots[j] = {span.first, span.last, span.object};
            ++n;
            return true;
        }
    }
    return false;
}

}  // namespace

bool PlaceSpanInLane(LaneTable& table, const ArrowSpan& span, int& lane) {
    for (int k = lane < 0 ? 0 : lane; k < kArrowLaneCount; ++k) {
        if (PlaceInOneLane(table, span, k)) {
            // Lane is left one past the lane used: lane -1 with a fit in lane 2 gives 3, so the
            // next span starts its search after it.
            lane = k + 1;
            return true;
        }
    }
    return false;
}

bool PlaceSpanInFreeLane(LaneTable& table, const ArrowSpan& span, int& count) {
    // Lanes 0..count are tried, one past those in use. A fit in lane count opens it: with count 2
    // and lanes 0 and 1 full, the span takes lane 2 and count becomes 3.
    for (int k = 0; k <= count && k < kArrowLaneCount; ++k) {
        if (PlaceInOneLane(table, span, k)) {
            if (k == count) ++count;
            return true;
        }
    }
    return false;
}

ArrowRow* FindArrowRow(const ListHeader* layout, const char* rowName) {
    for (ArrowRow* row : SItems<ArrowRow>(layout))
        if (SameName(row->rowName, rowName)) return row;
    return nullptr;
}

std::int32_t FreeArrowRow(void* item) {
    auto* row = static_cast<ArrowRow*>(item);
    if (!row) return 0;
    // Each span is deleted with its list, then the row itself; 0 is returned in every case.
    if (row->spans) ListDestroy(row->spans, [](void* s) -> std::int32_t {
            delete static_cast<ArrowSpan*>(s);
            return 0;
        });
    delete row;
    return 0;
}

void FreeArrowLayout(ListHeader* layout) {
    if (layout) ListDestroy(layout, FreeArrowRow);
}
