#include "document/live_edge_edits.h"

#include "document/commit.h"

void ShiftTransition(Commit& commit, Waveform* row, SListNode* node, double delta) {
    if (!node) return;
    auto* edge = static_cast<Edge*>(node->item);
    commit.Modify(row, edge);
    edge->duration += delta;
    if (node->next) {
        auto* next = static_cast<Edge*>(node->next->item);
        commit.Modify(row, next);
        next->duration -= delta;
    }
}

void SetEdgeUncertainty(Commit& commit, Waveform* row, Edge* edge, double earliest, double latest) {
    if (!edge) return;
    commit.Modify(row, edge);
    edge->minUncertainty = earliest;
    edge->maxUncertainty = latest;
}
