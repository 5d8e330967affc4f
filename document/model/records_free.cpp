// Item deleters of the diagram records: each frees what the record owns, then the record.
#include <cstdlib>

#include "document/model/edge_blocks.h"
#include "document/model/records.h"

// Each deleter accepts null and returns 0, which matches the ListDestroy item-deleter signature.
std::int32_t FreeCustomRuler(void* item) {
    auto* r = static_cast<CustomRuler*>(item);
    if (!r) return 0;
    FreeHeapText(r->labelText);
    // Each graduation's text is freed with it through FreeRulerGraduation.
    ListDestroy(r->graduations, FreeRulerGraduation);
    std::free(r);
    return 0;
}

std::int32_t FreeRulerGraduation(void* item) {
    auto* g = static_cast<RulerGraduation*>(item);
    if (!g) return 0;
    FreeHeapText(g->text);
    std::free(g);
    return 0;
}

std::int32_t FreeWaveformSeparator(void* item) {
    auto* s = static_cast<WaveformSeparator*>(item);
    if (!s) return 0;
    // Each of the three blocks owns only its text; fonts and colours are held by value.
    for (SeparatorTextBlock& block : s->blocks) FreeHeapText(block.text);
    std::free(s);
    return 0;
}

std::int32_t FreeWaveformItem(void* item) {
    if (!item) return 0;
    // Rulers and separators share the waveform list and start with a kind code; any other code is
    // read as a Waveform.
    switch (KindOf(item)) {
        case kKindCustomRuler: return FreeCustomRuler(item);
        case kKindSeparator: return FreeWaveformSeparator(item);
        default: break;
    }
    auto* w = static_cast<Waveform*>(item);
    FreeHeapText(w->labelText);
    // Edges go through FreeEdge, never plain free, because they are not plain malloc blocks.
    ListDestroy(w->edges, FreeEdge);
    std::free(w);
    return 0;
}

std::int32_t FreeEdge(void* item) {
    auto* e = static_cast<Edge*>(item);
    if (!e) return 0;
    // The texts are reached through the record, so they are freed while the record is still valid.
    FreeEdgeTexts(e);
    // An edge may share a block and carries a hidden word before it, so only the edge allocator
    // may release it.
    ReleaseEdgeMemory(e);
    return 0;
}

std::int32_t FreeAnnotation(void* item) {
    auto* a = static_cast<Annotation*>(item);
    if (!a) return 0;
    FreeHeapText(a->text);
    std::free(a);
    return 0;
}

std::int32_t FreeRelationship(void* item) {
    auto* r = static_cast<Relationship*>(item);
    if (!r) return 0;
    FreeHeapText(r->labelText);
    FreeHeapText(r->valueExpr);
    FreeHeapText(r->comment);
    std::free(r);
    return 0;
}

std::int32_t FreeSampleEvent(void* item) {
    auto* s = static_cast<SampleEvent*>(item);
    if (!s) return 0;
    FreeHeapText(s->labelText);
    FreeHeapText(s->comment);
    std::free(s);
    return 0;
}

std::int32_t FreeFlagEvent(void* item) {
    auto* f = static_cast<FlagEvent*>(item);
    if (!f) return 0;
    FreeHeapText(f->labelText);
    FreeHeapText(f->comment);
    std::free(f);
    return 0;
}

std::int32_t FreeDrawing(void* item) {
    auto* d = static_cast<Drawing*>(item);
    if (!d) return 0;
    FreeHeapText(d->labelText);
    std::free(d);
    return 0;
}

// free ignores null, so no check is needed; the function also serves other records that own no
// strings.
std::int32_t FreeTimeBreak(void* item) {
    std::free(item);
    return 0;
}

std::int32_t FreeParameter(void* item) {
    auto* p = static_cast<Parameter*>(item);
    if (!p) return 0;
    FreeHeapText(p->name);
    FreeHeapText(p->expression);
    FreeHeapText(p->description);
    FreeHeapText(p->unit);
    FreeHeapText(p->ccComment);  // normally freed by the TDML export already; none then
    std::free(p);
    return 0;
}
