/*
 * Makes names no other object uses by trying a base followed by a number from 1 upward until a
 * lookup reports the name free. FinderForKind maps an object kind to the lookup that decides
 * whether a name is taken, and DefaultPrefix gives the kind's base. Candidate builds each attempt
 * cut to the buffer, and FirstFreeOf runs the search that every public function ends in. The
 * relationship, flag and sample-event functions keep the name itself when it is free, and write
 * into static buffers that each later call overwrites.
 */
#include "document/model/unique_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/text_utils.h"

namespace {

using Finder = SListNode* (*)(const char*, const ListHeader*);

// Fits FindCustomRulerByName to the two-argument Finder type, passing 0 as its third argument.
SListNode* FindRulerNoAlias(const char* name, const ListHeader* list) { return FindCustomRulerByName(name, list, 0); }

// The lookup that decides whether a name of the kind is taken; none for kinds that name nothing.
Finder FinderForKind(int kind) {
    switch (kind) {
        // A name built on a flag type is checked against the flags, as for kKindFlagEvent.
        case kUniqueKindFlagType: return FindFlagEventByName;
        case kKindSignal:
        case kKindClock:
        case kKindBus: return FindWaveformByName;
        case kKindCustomRuler: return FindRulerNoAlias;
        case kKindSeparator: return FindSeparatorByName;
        case kKindSampleEvent: return FindNamedItem;
        case kKindFlagEvent: return FindFlagEventByName;
        case kKindDrawing: return FindNamedItem;
        default: break;
    }
    if (kind >= kUniqueKindRelationship && kind <= kUniqueKindRelationship + kRelHold) return FindRelationshipByName;
    return nullptr;
}

const char* DefaultPrefix(int kind) {
    switch (kind) {
        case kKindSignal: return "Sig";
        case kKindClock: return "Clk";
        case kKindBus: return "Bus";
        case kKindCustomRuler: return "@&-Ruler";
        case kKindSeparator: return "@&-Spacer";
        case kKindSampleEvent: return "SampleEvent";
        case kKindFlagEvent: return "Flag";
        case kKindDrawing: return "@&-Draw";
        case kUniqueKindRelationship + kRelDelay: return "Delay";
        case kUniqueKindRelationship + kRelConstraint: return "Constraint";
        case kUniqueKindRelationship + kRelGuarantee: return "Guarantee";
        case kUniqueKindRelationship + kRelMeasure: return "Measure";
        case kUniqueKindRelationship + kRelSetup: return "Setup";
        case kUniqueKindRelationship + kRelHold: return "Hold";
        default: return nullptr;
    }
}

// base + separator + number, the base cut so that the whole fits size - 1 characters.
std::string Candidate(std::string_view base, const char* separator, long number, std::size_t size) {
    std::string suffix = separator + std::to_string(number);
    // room is what the suffix and the terminating null leave for the base. With size 10 and suffix
    // "-12", room is 10 - 1 - 3 = 6, so base "Counter" becomes "Counte-12".
    std::size_t room = size > suffix.size() + 1 ? size - 1 - suffix.size() : 0;
    // CharacterCut keeps a multi-byte character whole, so the base may end up shorter than room.
    std::string text(base.substr(0, CharacterCut(base, room)));
    text += suffix;
    // This cut only acts when the suffix alone exceeds size - 1, and it may then cut into the
    // number.
    if (text.size() > size - 1) text.resize(size - 1);
    return text;
}

// The first candidate from 1 up that is not taken. What is taken is finite, so a free number
// always exists (at most one more than is taken).
std::string FirstFreeOf(std::string_view base, const char* separator, std::size_t size,
                        const std::function<bool(const char*)>& taken, long* next = nullptr) {
    // The search starts at *next when next is given and above 1, otherwise at 1. *next is set
    // before the test, so it ends one past the number returned.
    for (long n = next && *next > 1 ? *next : 1;; ++n) {
        std::string name = Candidate(base, separator, n, size);
        if (next) *next = n + 1;
        if (!taken(name.c_str())) return name;
        // A buffer too small for the number itself: no longer name can be made.
        if (std::strlen(separator) + std::to_string(n + 1).size() > size - 1) return name;
    }
}

// The first candidate that finder does not find in any of the lists.
std::string FirstFree(std::string_view base, const char* separator, std::size_t size, Finder finder,
                      const ListHeader* a, const ListHeader* b) {
    // A name counts as taken when it is in a, or in b when b is given.
    return FirstFreeOf(base, separator, size,
                       [&](const char* name) { return finder(name, a) || (b && finder(name, b)); });
}

const char* UniqueWithSuffix(char (&result)[kNameSize], const char* name, const ListHeader* list, Finder finder,
                             int* changed) {
    CopyName(result, name);
    // Example: with "Setup" and "Setup_1" taken, the search on the name as given yields "Setup_2".
    bool taken = finder(result, list) != nullptr;
    if (taken) CopyName(result, FirstFree(result, "_", kNameSize, finder, list, nullptr).c_str());
    if (changed) *changed = taken ? 1 : 0;
    return result;
}

}  // namespace

SListNode* MakeUniqueName(int kind, char* buffer, std::size_t size, const ListHeader* list) {
    Finder finder = FinderForKind(kind);
    // A null buffer, a size of 0 or a kind with no lookup leaves the buffer unchanged.
    if (!buffer || size == 0 || !finder) return nullptr;
    // A flag-type name builds on the buffer's own text, read up to its null or size bytes. Other
    // kinds use their prefix with no separator: "Sig" gives "Sig1", "Sig2" and so on.
    std::string base = kind == kUniqueKindFlagType ? std::string(buffer, strnlen(buffer, size)) : DefaultPrefix(kind);
    std::string name = FirstFree(base, "", size, finder, list, nullptr);
    CopyInlineText(buffer, size, name.c_str());
    return nullptr;
}

const char* MakeUniqueRelationshipName(const char* name, const ListHeader* relationships, int* changed) {
    static char result[kNameSize];
    return UniqueWithSuffix(result, name, relationships, FindRelationshipByName, changed);
}

const char* MakeUniqueFlagName(const char* name, const ListHeader* flags, int* changed) {
    static char result[kNameSize];
    return UniqueWithSuffix(result, name, flags, FindFlagEventByName, changed);
}

const char* MakeUniqueSampleEventName(const char* name, const ListHeader* sampleEvents, int* changed) {
    static char result[kNameSize];
    return UniqueWithSuffix(result, name, sampleEvents, FindNamedItem, changed);
}

void MakeUniqueCopyNameIn(int kind, const char* base, char* buffer, std::size_t size, const ListHeader* extra,
                          const ListHeader* own) {
    if (!buffer || size == 0) return;
    Finder finder = FinderForKind(kind);
    std::string name;
    if (!finder || kind == kUniqueKindFlagType) {
        // Nothing to look the name up in: the search runs to its end.
        name = Candidate(base ? base : "", "-", 499, size);
    } else if (kind == kKindCustomRuler || kind == kKindSeparator) {
        // Rulers and separators ignore base and number from their prefix. Each name is checked in
        // own, then in extra when that is given.
        name = FirstFree(DefaultPrefix(kind), "", size, finder, own, extra);
    } else {
        // Example: base "Clk1" with "Clk1-1" taken gives "Clk1-2".
        name = FirstFree(base ? base : "", "-", size, finder, own, extra);
    }
    CopyInlineText(buffer, size, name.c_str());
}

void MakeUniqueCopyName(const char* base, char* buffer, std::size_t size,
                           const std::function<bool(const char*)>& taken, long* next) {
    if (!buffer || size == 0) return;
    CopyInlineText(buffer, size, FirstFreeOf(base ? base : "", "-", size, taken, next).c_str());
}

void MakeUniqueBusCopyName(const char* name, char* buffer, std::size_t size,
                           const std::function<bool(const char*)>& taken, long* next) {
    if (!buffer || size == 0) return;
    const std::string full = name ? name : "";
    const std::size_t bracket = full.find('[');
    // The range is everything from the first '[' on: "D[7:0]" splits into the stem "D" and the
    // range "[7:0]".
    const std::string range = bracket == std::string::npos ? std::string() : full.substr(bracket);
    // Without a bracket, or with a range that leaves no room for a separator, a digit and the
    // null, the whole name is searched as a plain copy name.
    if (range.empty() || range.size() + 3 > size) {
        MakeUniqueCopyName(name, buffer, size, taken, next);
        return;
    }
    // The stem is searched in a buffer shortened by the range's length, and each candidate is
    // tested with the range put back: "D-1[7:0]", "D-2[7:0]" and so on. The range is then appended
    // to the stem found.
    MakeUniqueCopyName(full.substr(0, bracket).c_str(), buffer, size - range.size(),
                       [&](const char* candidate) { return taken((candidate + range).c_str()); }, next);
    CopyInlineText(buffer, size, (buffer + range).c_str());
}
