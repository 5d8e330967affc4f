#pragma once
// Asking ahead for what a pass over many relationships reads of each (kind, visibility, both
// ends and the host row): a local edit's passes reach relationships scattered over a large
// diagram, and reads asked for together overlap instead of waiting one after another.
#include <cstddef>

#include "document/model/records.h"

inline void PrefetchRelationshipEnds(const void* relationship) {
    const char* r = static_cast<const char*>(relationship);
    // Every cache line from the front (kind, hidden) and from the start row to the end edge.
    __builtin_prefetch(r);
    for (std::size_t at = offsetof(Relationship, startRow); at <= offsetof(Relationship, endEdge); at += 64)
        __builtin_prefetch(r + at);
    __builtin_prefetch(r + offsetof(Relationship, endEdge));
}
