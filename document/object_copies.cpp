// Copies and assigns of the diagram records, graduations, text setters and list deleters.
#include "document/object_copies.h"

#include <cstdlib>
#include <cstring>

#include "document/model/lookups.h"

namespace {

// Runs a copy that allocates; none when memory runs out.
template <class F>
auto OrNone(F&& f) -> decltype(f()) {
    // A thrown int, such as the -3 that RebuildRulerGraduations throws when a list cannot be made,
    // becomes nullptr here; exceptions of any other type propagate to the caller.
    try {
        return f();
    } catch (int) {
        return nullptr;
    }
}

// Frees one item of a detached-object list by its kind. The detached places, marks, anchors,
// sources and lanes are plain blocks released with free, and every kind not listed is handed to
// FreeWaveformItem. A null item gives 0.
std::int32_t FreeObjectItem(void* item) {
    if (!item) return 0;
    switch (KindOf(item)) {
        case kKindAnnotation: return FreeAnnotation(item);
        case kKindRelationship: return FreeRelationship(item);
        case kKindSampleEvent: return FreeSampleEvent(item);
        case kKindFlagEvent: return FreeFlagEvent(item);
        case kKindTimeBreak: return FreeTimeBreak(item);
        case kKindDrawing: return FreeDrawing(item);
        case kKindDetachedPlace:
        case kKindDetachedMark:
        case kKindDetachedAnchor:
        case kKindDetachedSource:
        case kKindDetachedLane: std::free(item); return 0;
        default: return FreeWaveformItem(item);
    }
}

}  // namespace

// ---- records ----

RulerGraduation* CopyRulerGraduation(const RulerGraduation* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        RulerGraduation* g = NewRulerGraduation();
        *g = *src;
        // The byte copy shares src's text pointer. Clearing it before CopyHeapText means that,
        // should that call throw, the new record never holds the source's text.
        g->text = nullptr;
        g->text = CopyHeapText(src->text);
        return g;
    });
}

void AssignRulerGraduation(RulerGraduation* dst, const RulerGraduation* src) {
    // The old text is freed before the byte copy overwrites the pointer. dst and src must be
    // different records, because on a single record the text would be freed and lost.
    FreeHeapText(dst->text);
    *dst = *src;
    dst->text = nullptr;
    dst->text = CopyHeapText(src->text);
}

WaveformSeparator* CopyWaveformSeparator(const WaveformSeparator* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        WaveformSeparator* s = NewWaveformSeparator();
        AssignWaveformSeparator(s, src);
        return s;
    });
}

void AssignWaveformSeparator(WaveformSeparator* dst, const WaveformSeparator* src) {
    // Every block's old text is freed, the whole record is copied, and every pointer is cleared
    // before any new text is made, so a throw partway leaves no block pointing at src's text.
    for (SeparatorTextBlock& b : dst->blocks) FreeHeapText(b.text);
    *dst = *src;
    for (SeparatorTextBlock& b : dst->blocks) b.text = nullptr;
    for (int i = 0; i < 3; ++i) dst->blocks[i].text = CopyHeapText(src->blocks[i].text);
}

void AssignAnnotation(Annotation* dst, const Annotation* src) {
    // The destination keeps the id it already had; only the content comes from src.
    std::int32_t id = dst->id;
    FreeHeapText(dst->text);
    *dst = *src;
    dst->id = id;
    dst->text = nullptr;
    dst->text = CopyHeapText(src->text);
}

Relationship* CopyRelationship(const Relationship* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        Relationship* r = NewRelationship();
        AssignRelationship(r, src);
        return r;
    });
}

void AssignRelationship(Relationship* dst, const Relationship* src) {
    FreeHeapText(dst->labelText);
    FreeHeapText(dst->valueExpr);
    FreeHeapText(dst->comment);
    *dst = *src;
    // All three pointers are cleared before the first copy, so a throw during any copy leaves dst
    // sharing no text with src.
    dst->labelText = dst->valueExpr = dst->comment = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
    dst->valueExpr = CopyHeapText(src->valueExpr);
    dst->comment = CopyHeapText(src->comment);
}

SampleEvent* CopySampleEvent(const SampleEvent* src) {
    if (!src) return nullptr;
    SampleEvent* s = NewSampleEvent();
    AssignSampleEvent(s, src);
    return s;
}

void AssignSampleEvent(SampleEvent* dst, const SampleEvent* src) {
    FreeHeapText(dst->labelText);
    FreeHeapText(dst->comment);
    *dst = *src;
    dst->labelText = dst->comment = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
    dst->comment = CopyHeapText(src->comment);
}

FlagEvent* CopyFlagEvent(const FlagEvent* src) {
    if (!src) return nullptr;
    FlagEvent* f = NewFlagEvent();
    AssignFlagEvent(f, src);
    return f;
}

void AssignFlagEvent(FlagEvent* dst, const FlagEvent* src) {
    FreeHeapText(dst->labelText);
    FreeHeapText(dst->comment);
    *dst = *src;
    dst->labelText = dst->comment = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
    dst->comment = CopyHeapText(src->comment);
}

TimeBreak* CopyTimeBreak(const TimeBreak* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        TimeBreak* b = NewTimeBreak();
        *b = *src;
        return b;
    });
}

Drawing* CopyDrawing(const Drawing* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        Drawing* d = NewDrawing();
        AssignDrawing(d, src);
        return d;
    });
}

void AssignDrawing(Drawing* dst, const Drawing* src) {
    FreeHeapText(dst->labelText);
    *dst = *src;
    dst->labelText = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
}

ClockCyclesRequest* CopyClockCyclesRequest(const ClockCyclesRequest* src) {
    if (!src) return nullptr;
    // A plain malloc block filled with memcpy, so the result is null when malloc fails.
    auto* q = static_cast<ClockCyclesRequest*>(std::malloc(sizeof(ClockCyclesRequest)));
    if (q) std::memcpy(q, src, sizeof *q);
    return q;
}

// ---- rows, rulers and annotations ----

Waveform* CopyWaveform(const Waveform* w, int withEdges) {
    if (!w) return nullptr;
    try {
        Waveform* copy = NewWaveform();
        *copy = *w;
        StampBuiltRecord(copy);
        copy->labelText = nullptr;
        // Cleared so that a copy made with withEdges zero has no edge list at all, rather than
        // sharing w's.
        copy->edges = nullptr;
        copy->labelText = CopyHeapText(w->labelText);
        if (withEdges) copy->edges = CopyEdgeList(w->edges);
        return copy;
    } catch (...) {
        return nullptr;
    }
}

void AssignWaveform(Waveform* dst, const Waveform* src) {
    FreeHeapText(dst->labelText);
    // Unlike CopyWaveform, this always copies the edges: the old list is destroyed and src's edges
    // are duplicated.
    if (dst->edges) ListDestroy(dst->edges, FreeEdge);
    *dst = *src;
    dst->labelText = nullptr;
    dst->edges = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
    dst->edges = CopyEdgeList(src->edges);
    StampEdges(dst);
}

void AssignEdge(Waveform* waveform, Edge* dst, const Edge* src) {
    StampEdges(waveform);
    FreeEdgeTexts(dst);
    *dst = *src;
    CopyEdgeTexts(dst, src);
}

CustomRuler* CopyCustomRuler(const CustomRuler* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        CustomRuler* r = NewCustomRuler();
        AssignCustomRuler(r, src);
        return r;
    });
}

void AssignCustomRuler(CustomRuler* dst, const CustomRuler* src) {
    FreeHeapText(dst->labelText);
    if (dst->graduations) ListDestroy(dst->graduations, FreeRulerGraduation);
    *dst = *src;
    dst->labelText = nullptr;
    dst->graduations = nullptr;
    dst->labelText = CopyHeapText(src->labelText);
    dst->graduations = CopyGraduationList(src->graduations);
}

Annotation* CopyAnnotation(ListHeader* annotations, const Annotation* src) {
    if (!src) return nullptr;
    return OrNone([&] {
        Annotation* a = NewAnnotation(annotations, src->font);
        // NewAnnotation gives the new record an id within annotations. The byte copy would
        // overwrite it with src's id, so the id is saved first and written back afterwards.
        std::int32_t id = a->id;
        *a = *src;
        a->id = id;
        a->text = nullptr;
        a->text = CopyHeapText(src->text);
        return a;
    });
}

// A graduation whose copy fails, or that cannot be appended, is dropped, so the copy can be
// shorter than list; only a failed ListCreate gives nullptr.
ListHeader* CopyGraduationList(const ListHeader* list) {
    if (!list) return nullptr;
    ListHeader* copy = ListCreate();
    if (!copy) return nullptr;
    for (const RulerGraduation* g : SItems<RulerGraduation>(list))
        if (RulerGraduation* c = CopyRulerGraduation(g))
            if (!ListAppend(copy, c)) FreeRulerGraduation(c);
    return copy;
}

// ---- graduations ----

void SetGraduationText(RulerGraduation* g, const char* text) { SetHeapText(&g->text, text); }

// Walks to the graduation at zero-based position number. index receives number when that
// graduation is found, otherwise the count of graduations: number 5 on a ruler of three gives
// nullptr with index 3.
RulerGraduation* FindRulerGraduation(const CustomRuler* ruler, std::int32_t number, std::int32_t* index) {
    std::int32_t i = 0;
    for (RulerGraduation* g : SItems<RulerGraduation>(ruler->graduations)) {
        if (i == number) {
            if (index) *index = i;
            return g;
        }
        ++i;
    }
    if (index) *index = i;
    return nullptr;
}

void RebuildRulerGraduations(CustomRuler* ruler, std::int32_t keptCount) {
    // keptCount -1 rebuilds the list from nothing. A keptCount above steps trims the list from the
    // back. Otherwise the list is extended by steps minus keptCount graduations after the last one
    // kept.
    bool full = keptCount == -1;
    if (full) {
        if (ruler->graduations) ListDestroy(ruler->graduations, FreeRulerGraduation);
        ruler->graduations = ListCreate();
        if (!ruler->graduations) throw -3;
    } else if (ruler->steps < keptCount) {
        if (!ruler->graduations) return;
        // Pops at most keptCount minus steps graduations, stopping early when the list runs out. A
        // list emptied this way is destroyed and the pointer is set to null.
        for (std::int32_t i = 0; i < keptCount - ruler->steps && ruler->graduations->count > 0; ++i)
            ListPopBack(ruler->graduations, FreeRulerGraduation);
        if (ruler->graduations->count == 0) {
            ListDestroy(ruler->graduations, nullptr);
            ruler->graduations = nullptr;
        }
        return;
    }
    std::int32_t n;
    double time, step;
    // An empty or absent list is filled from startTime just as in the full case: steps 4 from 0 to
    // 100 gives 0, 25, 50 and 75, and endTime itself gets no graduation. Zero steps give a step of
    // 0 and no graduations.
    if (full || ListCount(ruler->graduations) == 0) {
        n = ruler->steps;
        time = ruler->startTime;
        step = n != 0 ? (ruler->endTime - ruler->startTime) / n : 0.0;
    } else {
        // The missing graduations share the span after the last kept one: last 40, endTime 100 and
        // n 2 give a step of 20 and graduations at 60 and 80.
        n = ruler->steps - keptCount;
        double last = static_cast<RulerGraduation*>(SLast(ruler->graduations)->item)->time;
        step = (ruler->endTime - last) / (n + 1);
        time = last + step;
    }
    // The list is created even when n is 0, so a ruler whose steps equal keptCount still ends with
    // a list.
    if (!ruler->graduations) ruler->graduations = ListCreate();
    if (!ruler->graduations) throw -3;
    for (std::int32_t i = 0; i < n; ++i) {
        RulerGraduation* g = NewRulerGraduation();
        g->time = time;
        // Each new graduation takes its own copy of the ruler's label text.
        g->text = CopyHeapText(ruler->labelText);
        // A graduation that cannot be appended is freed before the throw; those appended before it
        // stay in the list.
        if (!ListAppend(ruler->graduations, g)) {
            FreeRulerGraduation(g);
            throw -3;
        }
        time += step;
    }
}

// ---- text setters ----

void SetWaveformLabelText(Waveform* w, const char* text) { SetHeapText(&w->labelText, text); }

void SetEdgeText(Edge* e, const char* text) {
    // A null text is stored as a copy of the empty text, not as null.
    TakeEdgeHeapText(e, &EdgeTexts::text, CopyHeapText(text ? text : ""));
}

void SetCustomRulerText(CustomRuler* ruler, const char* text) { SetHeapText(&ruler->labelText, text); }

void SetEdgeUncertainty(Edge* e, std::int32_t selector, double value) {
    // Selectors 0 and 2 set the minimum; every other value, 1 included, sets the maximum.
    if (selector == 0 || selector == 2) e->minUncertainty = value;
    else e->maxUncertainty = value;
}

// ---- list deleters ----

std::int32_t FreeObjectList(ListHeader* list) {
    if (list) ListDestroy(list, FreeObjectItem);
    return 0;
}

std::int32_t FreeRemovedObjectEntry(void* item) {
    // Frees the entry's name and then its dependants, item by item through FreeObjectItem. Its
    // object is freed by kind: annotations and drawings go to their own freers, and everything
    // else goes to FreeWaveformItem.
    auto* entry = static_cast<RemovedObjectEntry*>(item);
    if (!entry) return 0;
    FreeHeapText(entry->name);
    FreeObjectList(entry->dependants);
    if (entry->object) {
        switch (KindOf(entry->object)) {
            case kKindAnnotation: FreeAnnotation(entry->object); break;
            case kKindDrawing: FreeDrawing(entry->object); break;
            default: FreeWaveformItem(entry->object); break;  // rows, rulers and separators by kind
        }
    }
    std::free(entry);
    return 0;
}

std::int32_t FreeRemovedObjectList(ListHeader* list) {
    // The entries are destroyed in forward order through the double-linked list.
    if (list) DListDestroy(list, kDestroyForward, FreeRemovedObjectEntry);
    return 0;
}

std::int32_t FreeSimpleList(ListHeader* list) {
    // The items own nothing else, so each is released with free alone.
    if (list) ListDestroy(list, [](void* item) -> std::int32_t {
            std::free(item);
            return 0;
        });
    return 0;
}

std::int32_t FreeNamePair(void* item) {
    auto* pair = static_cast<NamePair*>(item);
    if (!pair) return 0;
    FreeHeapText(pair->name);
    std::free(pair);
    return 0;
}

std::int32_t FreeNamePairList(ListHeader* list) {
    if (list) ListDestroy(list, FreeNamePair);
    return 0;
}
