#pragma once
// The writes of an edit the user makes live, on edge records in place (an edge dragged, the Edge
// dialog's trial of the typed time): each record is handed to the live commit before it is
// written, so that the commit can be pushed as one step or reverted exactly.
#include <cstdint>

#include "document/model/list.h"
#include "document/model/records.h"

class Commit;

// Moves the transition at the end of the record in node (of row) by delta: that record's state
// lasts delta longer and the next one delta shorter (the trailing record has none after it to
// give the time back).
void ShiftTransition(Commit& commit, Waveform* row, SListNode* node, double delta);
// Moves the time of the edge record in node (of row) by delta: the transition before it, or for
// the row's first record, which starts the row, the record's own length (every transition after
// it moves).
void ShiftEdgeTime(Commit& commit, Waveform* row, SListNode* node, double delta);
// Sets the earliest and latest uncertainty of an edge record of row (kUncertaintyUnset: the
// row's default).
void SetEdgeUncertainty(Commit& commit, Waveform* row, Edge* edge, double earliest, double latest);

// What a live edit wrote into one edge record: the record (its row's name and its index) and
// the times it writes, as they were before the edit and as the edit left them. The record of a
// live edit keeps these, so that undo puts back exactly what was there and redo exactly what the
// edit left, whatever the times are.
struct EdgeTimesWritten {
    enum Time { kDuration, kEarliest, kLatest, kTimes };
    char row[kNameSize];
    std::int32_t index;
    double was[kTimes];
    double now[kTimes];

    // Writes was or now into the record.
    void Put(Edge* record, bool edited) const;
};
// Appends a zeroed EdgeTimesWritten for the record at index of row to list; out of memory frees
// the list and throws -3.
EdgeTimesWritten* AppendEdgeTimes(ListHeader* list, const char* row, std::int32_t index);
// What the open live commit wrote, as a list of EdgeTimesWritten blocks (FreeSimpleList frees
// it); none when it wrote no edge record.
ListHeader* WrittenEdgeTimes(const Commit& commit);
