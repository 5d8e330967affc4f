/*
 * Finds list items by name and neighbour, folding ASCII case, and speeds up parameter lookups with
 * a few per-thread hash indexes. The row lookups walk the list through FindFirst, which skips null
 * items and returns the first match. Parameter names are compared by their stem, the part before
 * any argument list, and FindParameterByName switches from a walk to an index once a list has 16
 * nodes. An index stays in use while the list's links value and ListChangeStamp match what it was
 * built at, and each hit is checked against the node's current name.
 */
#include "document/model/lookups.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "document/model/list_changes.h"

namespace {

// Only 'A' to 'Z' change; bytes from 128 up are returned as they are, so non-ASCII letters of
// different case never match.
int FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

template <class Match>
SListNode* FindFirst(const ListHeader* list, Match match) {
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (n->item && match(n->item)) return n;
    return nullptr;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
    // Null names read as empty, so none and "" compare equal.
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        int d = FoldAscii(*x) - FoldAscii(*y);
        // Ends at the first difference or when both strings end together; when only one ends, its
        // 0 against a letter is already a difference. Example: "Abc" and "abD" fold to 'c' and
        // 'd', giving -1.
        if (d != 0 || *x == 0) return d;
    }
}

namespace {
// thread_local: each thread counts only its own walks, with no locking.
thread_local std::uint64_t g_rowNameWalks = 0;
thread_local std::uint64_t g_sampleEventWalks = 0;
thread_local std::uint64_t g_annotationWalks = 0;
}  // namespace

std::uint64_t RowNameWalks() { return g_rowNameWalks; }
void NoteRowNameWalk() { ++g_rowNameWalks; }
std::uint64_t SampleEventWalks() { return g_sampleEventWalks; }
void NoteSampleEventWalk() { ++g_sampleEventWalks; }
std::uint64_t AnnotationWalks() { return g_annotationWalks; }
void NoteAnnotationWalk() { ++g_annotationWalks; }

SListNode* FindWaveformByName(const char* name, const ListHeader* waveforms) {
    NoteRowNameWalk();
    return FindFirst(waveforms, [name](void* item) {
        return IsWaveformKind(KindOf(item)) && NamesEqual(static_cast<Waveform*>(item)->name, name);
    });
}

SListNode* FindCustomRulerByName(const char* name, const ListHeader* waveforms, int alsoAlias) {
    return FindFirst(waveforms, [name, alsoAlias](void* item) {
        if (KindOf(item) != kKindCustomRuler) return false;
        auto* r = static_cast<CustomRuler*>(item);
        // The alias is tried only when alsoAlias is non-zero.
        return NamesEqual(r->name, name) || (alsoAlias && NamesEqual(r->alias, name));
    });
}

SListNode* FindSeparatorByName(const char* name, const ListHeader* waveforms) {
    return FindFirst(waveforms, [name](void* item) {
        return KindOf(item) == kKindSeparator && NamesEqual(static_cast<WaveformSeparator*>(item)->name, name);
    });
}

SListNode* FindRelationshipByName(const char* name, const ListHeader* relationships) {
    return FindFirst(relationships,
                     [name](void* item) { return NamesEqual(static_cast<Relationship*>(item)->name, name); });
}

SListNode* FindFlagEventByName(const char* name, const ListHeader* flags) {
    return FindFirst(flags, [name](void* item) { return NamesEqual(static_cast<FlagEvent*>(item)->name, name); });
}

SListNode* FindNamedItem(const char* name, const ListHeader* list) {
    return FindFirst(list, [name](void* item) {
        // Any other kind in the list never matches, even one with a name.
        switch (KindOf(item)) {
            case kKindSampleEvent: return NamesEqual(static_cast<SampleEvent*>(item)->name, name);
            case kKindDrawing: return NamesEqual(static_cast<Drawing*>(item)->name, name);
            default: return false;
        }
    });
}

SListNode* FindPreviousNode(const ListHeader* list, const SListNode* node) {
    if (!node) return nullptr;
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (n->next == node) return n;
    return nullptr;
}

SListNode* GetPreviousSignalNode(const SListNode* node, const ListHeader* waveforms) {
    SListNode* prev = FindPreviousNode(waveforms, node);
    // A previous node that is a custom ruler or separator gives none rather than that node.
    if (!prev || !IsWaveformKind(KindOf(prev->item))) return nullptr;
    return prev;
}

SListNode* FindOwnerBusNode(SListNode* node) {
    for (SListNode* n = node; n; n = n->next) {
        // Skips bit rows from node onward and returns the first row that is not a waveform or is a
        // waveform without bitRow; for a node that is no bit row, that is node itself.
        if (!IsWaveformKind(KindOf(n->item)) || !static_cast<Waveform*>(n->item)->bitRow) return n;
    }
    return nullptr;  // a bit row with no bus after it: a damaged list
}

char* GetObjectNamePtr(void* item) {
    if (!item) return nullptr;
    switch (KindOf(item)) {
        case kKindSeparator: return static_cast<WaveformSeparator*>(item)->name;
        case kKindCustomRuler: return static_cast<CustomRuler*>(item)->name;
        default: return static_cast<Waveform*>(item)->name;
    }
}

const char* GetObjectNamePtr(const void* item) { return GetObjectNamePtr(const_cast<void*>(item)); }

bool IsRowItemHidden(const void* item) {
    switch (KindOf(item)) {
        case kKindSeparator: return static_cast<const WaveformSeparator*>(item)->hidden != 0;
        case kKindCustomRuler: return static_cast<const CustomRuler*>(item)->hidden != 0;
        default: return static_cast<const Waveform*>(item)->hidden != 0;
    }
}

namespace {

// The name up to its first "(", without the blanks right before it; whole when there is none.
std::string_view NameStem(const char* name) {
    std::string_view s = name ? name : "";
    std::size_t paren = s.find('(');
    if (paren == std::string_view::npos) return s;
    std::size_t end = paren;
    while (end > 0 && s[end - 1] == ' ') --end;
    return s.substr(0, end);
}

}  // namespace

// The string_view is not zero-terminated, so it goes through a std::string to give CopyHeapText a
// terminated text.
char* CopyNameWithoutArgs(const char* name) { return CopyHeapText(std::string(NameStem(name)).c_str()); }

std::string FoldedStem(const char* name) {
    std::string key(NameStem(name));
    for (char& c : key) c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return key;
}

int CompareParameterNames(const char* a, const char* b) {
    std::string_view x = NameStem(a), y = NameStem(b);
    for (std::size_t i = 0;; ++i) {
        // Past the end of a stem reads as 0: "tp" against "tpd" compares 0 with 'd' and is
        // negative, while "Tpd (x)" against "tpd" reaches 0 on both and gives 0.
        int cx = i < x.size() ? FoldAscii(static_cast<unsigned char>(x[i])) : 0;
        int cy = i < y.size() ? FoldAscii(static_cast<unsigned char>(y[i])) : 0;
        if (cx != cy || cx == 0) return cx - cy;
    }
}

namespace {

thread_local std::uint64_t g_parameterIndexBuilds = 0;

DListNode* ScanParameters(const char* name, const ListHeader* parameters) {
    for (DListNode* n = DFirst(parameters); n; n = n->next) {
        auto* p = static_cast<Parameter*>(n->item);
        if (p && CompareParameterNames(p->name, name) == 0) return n;
    }
    return nullptr;
}

// The first node of every name of one long parameter list, valid while its links and the names
// of every list stay as they were when it was built. Expressions of relationships and parameters
// look names up many times per paint and per evaluation; a short list is cheaper to walk.
struct ParameterIndex {
    static constexpr std::int32_t kMinimumCount = 16;
    const ListHeader* list = nullptr;
    std::uint64_t links = 0, stamp = 0;
    std::uint64_t used = 0;  // when last asked, to give the slot asked least lately to another list
    std::unordered_map<std::string, DListNode*> nodes;

    bool Serves(const ListHeader* parameters) const {
        // The list pointer alone is not enough: a new links value or a moved change stamp means
        // the nodes or names may differ from those indexed.
        return list == parameters && links == parameters->links && stamp == ListChangeStamp();
    }
    void Build(const ListHeader* parameters) {
        ++g_parameterIndexBuilds;
        list = parameters;
        links = parameters->links;
        stamp = ListChangeStamp();
        nodes.clear();
        for (DListNode* n = DFirst(parameters); n; n = n->next)
            if (auto* p = static_cast<Parameter*>(n->item)) nodes.emplace(FoldedStem(p->name), n);
    }
};

// The indexes of the last few lists asked: an edit of the parameters compares the diagram's list
// with its copies before and after, name by name, and each keeps its own index meanwhile.
ParameterIndex& IndexOf(const ListHeader* parameters) {
    // Four slots per thread, so no index is shared between threads.
    thread_local ParameterIndex indexes[4];
    thread_local std::uint64_t asked = 0;
    ParameterIndex* slot = &indexes[0];
    for (ParameterIndex& index : indexes) {
        if (index.list == parameters) {
            slot = &index;
            break;
        }
        // Lacking a slot for this list, the one with the lowest used value is taken; a matching
        // slot met later in the loop still wins through the break.
        if (index.used < slot->used) slot = &index;
    }
    if (!slot->Serves(parameters)) slot->Build(parameters);
    // Each request gets a higher value than any before it on this thread, which makes the lowest
    // value the slot asked least lately.
    slot->used = ++asked;
    return *slot;
}

}  // namespace

std::uint64_t ParameterIndexBuilds() { return g_parameterIndexBuilds; }

DListNode* FindParameterByName(const char* name, const ListHeader* parameters) {
    if (ListCount(parameters) < ParameterIndex::kMinimumCount) return ScanParameters(name, parameters);
    ParameterIndex& index = IndexOf(parameters);
    auto found = index.nodes.find(FoldedStem(name));
    if (found == index.nodes.end()) return nullptr;
    // A name rewritten without telling the lists is caught here: walk the list instead.
    auto* p = static_cast<Parameter*>(found->second->item);
    // The stored node's name is checked again, since it may have been rewritten without
    // MarkListsChanged being called.
    if (p && CompareParameterNames(p->name, name) == 0) return found->second;
    // Clearing list makes Serves fail, so the index is rebuilt on the next request.
    index.list = nullptr;
    return ScanParameters(name, parameters);
}
