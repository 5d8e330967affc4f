// Allocators of the diagram records. Every field starts defined (zero, empty or none) before the
// record's own defaults are set, so no field holds leftover heap contents.
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>
#include <new>
#include <type_traits>

#include "document/model/edge_blocks.h"
#include "document/model/records.h"

namespace {

// Records are plain blocks from malloc so that any deleter (and the other deliverable) can free
// them with free; value-initialisation makes every field zero and every font plain.
template <class T>
T* Allocate() {
    // Deleters release records with free and run no destructor, so only a type that needs none may
    // be made here.
    static_assert(std::is_trivially_destructible_v<T>);
    // calloc zeroes the whole block, padding included, before the placement value-initialisation
    // below sets the fields.
    void* block = std::calloc(1, sizeof(T));
    // Nothing is held yet, so the allocator throws -3 with nothing to undo.
    if (!block) throw -3;
    return new (block) T();
}

}  // namespace

namespace {
// Pre-incremented by NextEdgeStamp, so 0 is never handed out and the first stamp is 1.
std::atomic<std::uint64_t> g_lastEdgeStamp{0};

// The records that took the last stamps, oldest overwritten first.
struct StampLog {
    struct Entry {
        std::uint64_t stamp;
        const Waveform* record;
    };
    // 16384 entries; past that, each new stamp overwrites the oldest one.
    static constexpr std::size_t kSize = 1 << 14;
    std::mutex lock;
    // Unused slots carry stamp 0, which no query stamp is below, so a backward walk stops at them.
    std::vector<Entry> entries = std::vector<Entry>(kSize, Entry{0, nullptr});
    std::size_t next = 0;
    // A query for changes since an older stamp than this cannot be answered, because some later
    // record has been lost.
    std::uint64_t forgotten = 0;  // the newest stamp overwritten
};

StampLog& TheStampLog() {
    static StampLog log;
    return log;
}

}  // namespace

// The atomic increment gives each caller a distinct stamp, even across threads.
std::uint64_t NextEdgeStamp() { return ++g_lastEdgeStamp; }

std::uint64_t LastEdgeStamp() { return g_lastEdgeStamp.load(); }

namespace {
// Counted per thread, so scopes can nest and one thread's commit opens no writes on another.
thread_local int t_edgeWriteScopes = 0;
}  // namespace

EdgeWriteScope::EdgeWriteScope() { ++t_edgeWriteScopes; }
EdgeWriteScope::~EdgeWriteScope() { --t_edgeWriteScopes; }
bool EdgeWritesOpen() { return t_edgeWriteScopes > 0; }

void StampEdges(Waveform* w) {
    // The check runs only in debug builds; a release build stamps anyway, and a null record is
    // skipped.
    assert(EdgeWritesOpen() && "edge records written with no commit in scope");
    if (w) StampBuiltRecord(w);
}

// w must not be null. Stamping and logging under one lock keeps the log in stamp order, which
// RecordsStampedSince relies on.
void StampBuiltRecord(Waveform* w) {
    StampLog& log = TheStampLog();
    std::lock_guard<std::mutex> hold(log.lock);
    w->edgeStamp = NextEdgeStamp();
    StampLog::Entry& slot = log.entries[log.next];
    // Example: after 16385 stamps, slot 0 (stamp 1) is overwritten, so forgotten becomes 1; asking
    // since 0 then fails and asking since 1 succeeds.
    if (slot.stamp > log.forgotten) log.forgotten = slot.stamp;
    slot = {w->edgeStamp, w};
    log.next = (log.next + 1) % StampLog::kSize;
}

bool RecordsStampedSince(std::uint64_t stamp, std::vector<const Waveform*>& records) {
    StampLog& log = TheStampLog();
    std::lock_guard<std::mutex> hold(log.lock);
    // When forgotten equals stamp, the lost entry is not newer than stamp, so the answer is still
    // complete.
    if (log.forgotten > stamp) return false;
    for (std::size_t i = 0, at = log.next; i < StampLog::kSize; ++i) {
        // Steps back from the newest entry; adding kSize - 1 avoids unsigned underflow (next 0
        // gives 16383).
        at = (at + StampLog::kSize - 1) % StampLog::kSize;
        const StampLog::Entry& e = log.entries[at];
        // Stamps are taken under the lock, so they grow along the log.
        if (e.stamp <= stamp) break;
        records.push_back(e.record);
    }
    return true;
}

Waveform* NewWaveform() {
    auto* w = Allocate<Waveform>();
    w->kind = kKindSignal;
    // A new record is stamped as built, so no commit scope is needed; edges stays none until the
    // first edge.
    StampBuiltRecord(w);
    return w;
}

CustomRuler* NewCustomRuler() {
    auto* r = Allocate<CustomRuler>();
    r->kind = kKindCustomRuler;
    r->graduations = ListCreate();
    if (!r->graduations) {
        // The record owns nothing yet, so a plain free is enough.
        std::free(r);
        throw -3;
    }
    return r;
}

RulerGraduation* NewRulerGraduation() {
    auto* g = Allocate<RulerGraduation>();
    g->shown = 1;
    g->location = 2;
    g->labelType = kLabelDefault;
    return g;
}

WaveformSeparator* NewWaveformSeparator() {
    auto* s = Allocate<WaveformSeparator>();
    s->kind = kKindSeparator;
    s->height = 500;
    return s;
}

// state and labelType are stored in bytes, so callers keep them within kMinEdgeCode..kMaxEdgeCode.
Edge* NewEdge(const char* valueExpr, std::int32_t labelType, std::int32_t state, double duration) {
    // Copied before the edge exists, so each failure path below has only one thing to release.
    char* expr = CopyHeapTextOrNone(valueExpr);
    Edge* e = nullptr;
    try {
        e = AllocateLoneEdge();
    } catch (...) {
        FreeHeapText(expr);
        throw;
    }
    e->state = state;
    e->duration = duration;
    e->labelType = labelType;
    try {
        TakeEdgeHeapText(e, &EdgeTexts::valueExpr, expr);
    } catch (...) {
        // TakeEdgeHeapText has already freed the expression when it throws, so only the edge is
        // released here.
        FreeEdge(e);
        throw;
    }
    // Unset uncertainties are -1.0, not the 0 left by allocation.
    e->minUncertainty = kUncertaintyUnset;
    e->maxUncertainty = kUncertaintyUnset;
    return e;
}

Annotation* NewAnnotation(const ListHeader* annotations, const LogFont& font) {
    auto* a = Allocate<Annotation>();
    a->kind = kKindAnnotation;
    // The id is taken from the list as it stands, so the caller adds the record afterwards; two
    // annotations made before either is added get the same id.
    a->id = NextFreeAnnotationId(annotations);
    a->font = font;
    a->drawn = 1;
    return a;
}

Relationship* NewRelationship() {
    auto* r = Allocate<Relationship>();
    r->kind = kKindRelationship;
    r->fixedLane = kAutomaticLane;
    r->newFlag = 1;
    // 1000000 is at or above kLabelOffsetDefaultLimit, so the label starts at its default place.
    r->labelOffsetY = kLabelOffsetDefaultY;
    return r;
}

SampleEvent* NewSampleEvent() {
    auto* s = Allocate<SampleEvent>();
    s->kind = kKindSampleEvent;
    s->fixedLane = kAutomaticLane;
    s->labelOffsetY = kLabelOffsetDefaultY;
    return s;
}

FlagEvent* NewFlagEvent() {
    auto* f = Allocate<FlagEvent>();
    f->kind = kKindFlagEvent;
    f->labelOffsetY = kLabelOffsetDefaultY;
    return f;
}

TimeBreak* NewTimeBreak() {
    auto* b = Allocate<TimeBreak>();
    b->kind = kKindTimeBreak;
    return b;
}

Drawing* NewDrawing() {
    auto* d = Allocate<Drawing>();
    d->kind = kKindDrawing;
    d->drawingKind = kDrawLine;
    d->labelOffsetY = kLabelOffsetDefaultY;
    return d;
}

Parameter* NewParameter() {
    auto* p = Allocate<Parameter>();
    p->valueValid = 1;
    return p;
}

// Example: ids 1, 2, 4 give 3. Each probe walks the whole list, so the cost grows with the square
// of the count.
std::int32_t NextFreeAnnotationId(const ListHeader* annotations) {
    // The smallest positive id not taken: with n annotations it is at most n + 1.
    for (std::int32_t id = 1;; ++id)
        if (!FindAnnotationNodeById(annotations, id)) return id;
}

SListNode* FindAnnotationNodeById(const ListHeader* annotations, std::int32_t id) {
    for (SListNode* n = SFirst(annotations); n; n = n->next)
        if (static_cast<const Annotation*>(n->item)->id == id) return n;
    return nullptr;
}

void SetEdgeExpressionText(Edge* edge, const char* text) { SetEdgeHeapText(edge, &EdgeTexts::valueExpr, text); }
