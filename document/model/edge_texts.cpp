/*
 * Keeps an edge's owned texts in a zeroed block allocated on first need; each setter takes
 * ownership of a heap string and frees what the field held.
 */
#include <cstdlib>

#include "document/model/records.h"

namespace {

EdgeTexts* OwnTexts(Edge* edge) {
    if (!edge->texts) {
        edge->texts = static_cast<EdgeTexts*>(std::calloc(1, sizeof(EdgeTexts)));
        if (!edge->texts) throw -3;
    }
    return edge->texts;
}

}  // namespace

void SetEdgeHeapText(Edge* edge, char* EdgeTexts::*field, const char* text) {
    TakeEdgeHeapText(edge, field, CopyHeapTextOrNone(text));  // copy first: text may be the field's own
}

void TakeEdgeHeapText(Edge* edge, char* EdgeTexts::*field, char* owned) {
    // Clearing a field of an edge without texts allocates nothing.
    if (!owned && !edge->texts) return;
    EdgeTexts* texts = nullptr;
    try {
        texts = OwnTexts(edge);
    } catch (...) {
        // owned is freed before rethrowing, so a failed allocation does not leak it.
        FreeHeapText(owned);
        throw;
    }
    FreeHeapText(texts->*field);
    texts->*field = owned;
}

void FreeEdgeTexts(Edge* edge) {
    if (EdgeTexts* t = edge->texts) {
        FreeHeapText(t->shownLabel);
        FreeHeapText(t->text);
        FreeHeapText(t->valueExpr);
        std::free(t);
        edge->texts = nullptr;
    }
}

void CopyEdgeTexts(Edge* edge, const Edge* src) {
    // The old pointer is dropped, not freed: after a whole-record copy it may be src's.
    edge->texts = nullptr;
    const EdgeTexts* from = src->texts;
    if (!from) return;
    try {
        EdgeTexts* to = OwnTexts(edge);
        to->shownLabel = CopyHeapText(from->shownLabel);
        to->text = CopyHeapText(from->text);
        to->valueExpr = CopyHeapText(from->valueExpr);
    } catch (...) {
        FreeEdgeTexts(edge);
        throw;
    }
}
