/*
 * Writes live edits into edge records, each through commit.Modify before any field changes. The
 * commit's kept edges are then read back by WrittenEdgeTimes as was/now time triples, and Put
 * writes either set back into a record for undo or redo.
 */
#include "document/live_edge_edits.h"

#include <cstdlib>

#include "document/commit.h"
#include "document/edge_timing.h"
#include "document/object_copies.h"

void ShiftTransition(Commit& commit, Waveform* row, SListNode* node, double delta) {
    if (!node) return;
    auto* edge = static_cast<Edge*>(node->item);
    commit.Modify(row, edge);
    edge->duration += delta;
    // The next record gives back what this one took, so the time after both stays put: durations
    // 10 and 5 with delta 2 become 12 and 3.
    if (node->next) {
        auto* next = static_cast<Edge*>(node->next->item);
        commit.Modify(row, next);
        next->duration -= delta;
    }
}

void ShiftEdgeTime(Commit& commit, Waveform* row, SListNode* node, double delta) {
    if (!node) return;
    // A record with a previous one moves by shifting the end of that previous record's state.
    if (SListNode* previous = GetPreviousEdgeNode(row, node)) {
        ShiftTransition(commit, row, previous, delta);
        return;
    }
    // The first record has no previous transition, so its own duration takes -delta instead.
    auto* edge = static_cast<Edge*>(node->item);
    commit.Modify(row, edge);
    edge->duration -= delta;
}

void SetEdgeUncertainty(Commit& commit, Waveform* row, Edge* edge, double earliest, double latest) {
    if (!edge) return;
    commit.Modify(row, edge);
    edge->minUncertainty = earliest;
    edge->maxUncertainty = latest;
}

void EdgeTimesWritten::Put(Edge* record, bool edited) const {
    // Edited selects the times the edit left; otherwise the times from before it.
    const double* times = edited ? now : was;
    record->duration = times[kDuration];
    record->minUncertainty = times[kEarliest];
    record->maxUncertainty = times[kLatest];
}

EdgeTimesWritten* AppendEdgeTimes(ListHeader* list, const char* row, std::int32_t index) {
    // calloc zeroes the block, so was and now read 0 until the caller fills them.
    auto* t = static_cast<EdgeTimesWritten*>(std::calloc(1, sizeof(EdgeTimesWritten)));
    // On failure the new block and the whole list are freed before the throw, so the caller's list
    // pointer must not be used afterwards.
    if (!t || !ListAppend(list, t)) {
        std::free(t);
        FreeSimpleList(list);
        throw -3;
    }
    CopyName(t->row, row);
    t->index = index;
    return t;
}

ListHeader* WrittenEdgeTimes(const Commit& commit) {
    if (commit.KeptEdges().empty()) return nullptr;
    ListHeader* list = ListCreate();
    if (!list) throw -3;
    for (const Commit::KeptEdge& k : commit.KeptEdges()) {
        // The was values come from what the commit kept; the now values are read from the record
        // as it stands at this call.
        EdgeTimesWritten* t = AppendEdgeTimes(list, k.row->name, k.record->index);
        t->was[EdgeTimesWritten::kDuration] = k.was.duration;
        t->was[EdgeTimesWritten::kEarliest] = k.was.minUncertainty;
        t->was[EdgeTimesWritten::kLatest] = k.was.maxUncertainty;
        t->now[EdgeTimesWritten::kDuration] = k.record->duration;
        t->now[EdgeTimesWritten::kEarliest] = k.record->minUncertainty;
        t->now[EdgeTimesWritten::kLatest] = k.record->maxUncertainty;
    }
    return list;
}
