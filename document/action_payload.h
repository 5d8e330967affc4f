#pragma once
// What an action record holds: each slot is a Payload that knows the type of the object it
// holds and frees it by that type, so that a record frees itself whatever its kind. Objects are
// handed in with Take (the slot owns them from then on), read back with As<T> (checked against
// the type they were handed in as), and handed on into the diagram with Release.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "document/model/list.h"
#include "document/model/records.h"

struct ClockCyclesRequest;

enum class PayloadKind : std::uint8_t {
    kNone,
    kBorrowed,        // a live object it only points at, never freed
    kText,            // a heap name or text
    kBytes,           // a malloc block without pointers
    kRow,             // a signal, clock, bus, custom ruler or separator record
    kEdge,
    kRelationship,
    kAnnotation,
    kGraduation,
    kSampleEvent,
    kFlagEvent,
    kDrawing,
    kTimeBreak,
    kClockCycles,
    // Lists, by what their items are:
    kRowList,         // row records
    kGraduationList,  // ruler graduations
    kObjectList,      // copies of any objects (FreeObjectList)
    kSimpleList,      // plain malloc blocks
    kRemovedList,     // RemovedObjectEntry items
    kNamePairList,    // NamePair items
    kParameterList,   // doubly linked Parameter records
};

class Payload {
public:
    Payload() = default;
    ~Payload() { Reset(); }
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;
    Payload(Payload&& other) noexcept { Swap(other); }
    Payload& operator=(Payload&& other) noexcept {
        if (this != &other) {
            Reset();
            Swap(other);
        }
        return *this;
    }

    // Frees what it holds, then holds object (none: empty).
    void Take(char* text) { Hold(text, PayloadKind::kText); }
    void Take(Waveform* row) { Hold(row, PayloadKind::kRow); }
    void Take(CustomRuler* row) { Hold(row, PayloadKind::kRow); }
    void Take(WaveformSeparator* row) { Hold(row, PayloadKind::kRow); }
    void Take(Edge* e) { Hold(e, PayloadKind::kEdge); }
    void Take(Relationship* r) { Hold(r, PayloadKind::kRelationship); }
    void Take(Annotation* a) { Hold(a, PayloadKind::kAnnotation); }
    void Take(RulerGraduation* g) { Hold(g, PayloadKind::kGraduation); }
    void Take(SampleEvent* e) { Hold(e, PayloadKind::kSampleEvent); }
    void Take(FlagEvent* f) { Hold(f, PayloadKind::kFlagEvent); }
    void Take(Drawing* d) { Hold(d, PayloadKind::kDrawing); }
    void Take(TimeBreak* b) { Hold(b, PayloadKind::kTimeBreak); }
    void Take(ClockCyclesRequest* request) { Hold(request, PayloadKind::kClockCycles); }
    void TakeBytes(void* block) { Hold(block, PayloadKind::kBytes); }
    // kind: one of the list kinds.
    void TakeList(PayloadKind kind, ListHeader* list) { Hold(list, kind); }
    // Points at a live object without owning it; read back only as the type it was lent as.
    template <class T>
    void Borrow(T* object) {
        static_assert(KindFor(static_cast<T*>(nullptr)).accepts == Accepts::kExactly, "lend an object of a known type");
        Hold(const_cast<std::remove_const_t<T>*>(object), PayloadKind::kBorrowed);
        if (m_object) m_lentAs = KindFor(static_cast<T*>(nullptr)).kind;
    }

    // Frees what it holds; empty afterwards.
    void Reset();
    // Gives up what it holds without freeing it (the caller owns it now); empty afterwards.
    void* Release() {
        void* p = m_object;
        m_object = nullptr;
        m_kind = PayloadKind::kNone;
        m_lentAs = PayloadKind::kNone;
        return p;
    }
    // The object as T, now the caller's; none when empty, held as another type or only lent
    // (a live object is never handed over as owned).
    template <class T>
    T* ReleaseAs() {
        if (m_kind == PayloadKind::kBorrowed) {
            if (m_object) RefuseLent();
            return nullptr;
        }
        T* p = As<T>();
        if (p) Release();
        return p;
    }
    // The list, now the caller's, when it is held as a list of kind; none otherwise.
    ListHeader* ReleaseList(PayloadKind kind) {
        if (m_kind != kind) {
            if (m_object) Holds(Exactly(kind));  // traces the mismatch
            return nullptr;
        }
        return static_cast<ListHeader*>(Release());
    }
    bool Lent() const { return m_kind == PayloadKind::kBorrowed; }
    void Swap(Payload& other) noexcept {
        std::swap(m_object, other.m_object);
        std::swap(m_kind, other.m_kind);
        std::swap(m_lentAs, other.m_lentAs);
    }

    // The object as T; none when empty or held as another type. As<void> answers any object,
    // As<ListHeader> any list.
    template <class T>
    T* As() const {
        return Holds(KindFor(static_cast<T*>(nullptr))) ? static_cast<T*>(m_object) : nullptr;
    }
    const char* Text() const { return As<char>(); }
    ListHeader* List() const { return As<ListHeader>(); }

    PayloadKind Kind() const { return m_kind; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    // What As<T> accepts: a kind, or the markers for any object and any list.
    enum class Accepts : std::uint8_t { kAnyObject, kAnyList, kExactly };
    struct Wanted {
        Accepts accepts;
        PayloadKind kind;
    };
    static constexpr Wanted Exactly(PayloadKind k) { return {Accepts::kExactly, k}; }
    static constexpr Wanted KindFor(const void*) { return {Accepts::kAnyObject, PayloadKind::kNone}; }
    static constexpr Wanted KindFor(const ListHeader*) { return {Accepts::kAnyList, PayloadKind::kNone}; }
    static constexpr Wanted KindFor(const char*) { return Exactly(PayloadKind::kText); }
    static constexpr Wanted KindFor(const Waveform*) { return Exactly(PayloadKind::kRow); }
    static constexpr Wanted KindFor(const CustomRuler*) { return Exactly(PayloadKind::kRow); }
    static constexpr Wanted KindFor(const WaveformSeparator*) { return Exactly(PayloadKind::kRow); }
    static constexpr Wanted KindFor(const Edge*) { return Exactly(PayloadKind::kEdge); }
    static constexpr Wanted KindFor(const Relationship*) { return Exactly(PayloadKind::kRelationship); }
    static constexpr Wanted KindFor(const Annotation*) { return Exactly(PayloadKind::kAnnotation); }
    static constexpr Wanted KindFor(const RulerGraduation*) { return Exactly(PayloadKind::kGraduation); }
    static constexpr Wanted KindFor(const SampleEvent*) { return Exactly(PayloadKind::kSampleEvent); }
    static constexpr Wanted KindFor(const FlagEvent*) { return Exactly(PayloadKind::kFlagEvent); }
    static constexpr Wanted KindFor(const Drawing*) { return Exactly(PayloadKind::kDrawing); }
    static constexpr Wanted KindFor(const TimeBreak*) { return Exactly(PayloadKind::kTimeBreak); }
    static constexpr Wanted KindFor(const ClockCyclesRequest*) { return Exactly(PayloadKind::kClockCycles); }
    bool Holds(Wanted wanted) const;
    static void RefuseLent();

    void Hold(void* object, PayloadKind kind) {
        Reset();
        if (!object) return;
        m_object = object;
        m_kind = kind;
    }

    void* m_object = nullptr;
    PayloadKind m_kind = PayloadKind::kNone;
    PayloadKind m_lentAs = PayloadKind::kNone;  // what a borrowed object was lent as
};
