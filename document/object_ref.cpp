/*
 * Turns diagram records into ObjectRef values and back. RefToRow and RefToObject record a record's
 * kind with its name, index, id, time or place. ResolveRows, Resolve and ResolveEdgeRecord search
 * the current lists for a record that matches those values. Row lookups always go through
 * ResolveRows, which walks the rows once and, among rows of the same folded name and kind family,
 * picks the row nearest the recorded place.
 */
#include "document/object_ref.h"

#include <unordered_map>
#include <utility>

#include "document/model/lookups.h"
#include "document/model/name_match.h"

namespace {

// Any two kinds that IsWaveformKind accepts count as one family, so a row whose kind moved between
// waveform kinds still matches by name.
bool SameRowFamily(std::int32_t a, std::int32_t b) { return a == b || (IsWaveformKind(a) && IsWaveformKind(b)); }

// Only relationships, sample events, flags and drawings give a name here; every other kind gives
// an empty text, never null.
const char* NameOf(const void* object) {
    switch (KindOf(object)) {
        case kKindRelationship: return static_cast<const Relationship*>(object)->name;
        case kKindSampleEvent: return static_cast<const SampleEvent*>(object)->name;
        case kKindFlagEvent: return static_cast<const FlagEvent*>(object)->name;
        case kKindDrawing: return static_cast<const Drawing*>(object)->name;
        default: return "";
    }
}

}  // namespace

// Row references ignore rowIndex, so references to the same row made at different places compare
// equal; edges, states and graduations also compare index, and drawings compare both place and
// name.
bool operator==(const ObjectRef& a, const ObjectRef& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case RefKind::kNone: return true;
        case RefKind::kAnnotation: return a.index == b.index;
        case RefKind::kTimeBreak: return a.time == b.time;
        case RefKind::kRelationship:
        case RefKind::kSampleEvent:
        case RefKind::kFlagEvent: return NamesEqual(a.objectName.c_str(), b.objectName.c_str());
        case RefKind::kDrawing: return a.index == b.index && NamesEqual(a.objectName.c_str(), b.objectName.c_str());
        case RefKind::kRow:
            return SameRowFamily(a.rowKind, b.rowKind) && NamesEqual(a.rowName.c_str(), b.rowName.c_str());
        default:
            return SameRowFamily(a.rowKind, b.rowKind) && NamesEqual(a.rowName.c_str(), b.rowName.c_str()) &&
                   a.index == b.index;
    }
}

// When row is not in rows, rowIndex stays -1, so ResolveRows later favours the earliest row of
// that name: place 0 is at distance 1, place 4 at distance 5.
ObjectRef RefToRow(const void* row, const ListHeader* rows) {
    ObjectRef ref;
    if (!row) return ref;
    ref.kind = RefKind::kRow;
    ref.rowKind = KindOf(row);
    ref.rowName = GetObjectNamePtr(row);
    std::int32_t place = 0;
    for (SListNode* n = SFirst(rows); n; n = n->next, ++place)
        if (n->item == row) ref.rowIndex = place;
    return ref;
}

// A null row gives none from RefToRow, and kind and index are left unset then, so no part
// reference exists without a row.
ObjectRef RefToRowPart(RefKind kind, const void* row, std::int32_t index, const ListHeader* rows) {
    ObjectRef ref = RefToRow(row, rows);
    if (ref.IsNone()) return ref;
    ref.kind = kind;
    ref.index = index;
    return ref;
}

// Kinds other than these six give none; ref.kind is the record kind itself, since RefKind's object
// codes equal the record kinds.
ObjectRef RefToObject(const void* object, const ObjectLists& lists) {
    ObjectRef ref;
    if (!object) return ref;
    const std::int32_t kind = KindOf(object);
    switch (kind) {
        case kKindAnnotation: ref.index = static_cast<const Annotation*>(object)->id; break;
        case kKindTimeBreak: ref.time = static_cast<const TimeBreak*>(object)->time; break;
        case kKindRelationship:
        case kKindSampleEvent:
        case kKindFlagEvent: ref.objectName = NameOf(object); break;
        case kKindDrawing: {
            ref.objectName = NameOf(object);
            std::int32_t place = 0;
            for (SListNode* n = SFirst(lists.drawings); n && ref.index < 0; n = n->next, ++place)
                if (n->item == object) ref.index = place;
            if (ref.index < 0) return ObjectRef{};  // not on the diagram
            break;
        }
        default: return ref;
    }
    ref.kind = static_cast<RefKind>(kind);
    return ref;
}

bool RefersToRow(const ObjectRef& ref, const void* row) {
    return row && ref.kind == RefKind::kRow && SameRowFamily(KindOf(row), ref.rowKind) &&
           NamesEqual(GetObjectNamePtr(row), ref.rowName.c_str());
}

void* ResolveRow(const ObjectRef& ref, const ListHeader* rows) { return ResolveRows({ref}, rows).front(); }

std::vector<void*> ResolveRows(const std::vector<ObjectRef>& refs, const ListHeader* rows) {
    std::vector<void*> found(refs.size(), nullptr);
    // Of several rows of a name and kind (rows of different kinds may share a name), the one
    // nearest the reference's former place. The places of the rows of each name asked for, in the order of the rows.
    std::unordered_map<std::string, std::vector<std::pair<std::int32_t, void*>>> named;
    // Only the folded names some reference asks for get a bucket, so the single walk of the rows
    // keeps just the candidate rows.
    for (const ObjectRef& ref : refs)
        if (ref.IsRowPart()) named.emplace(FoldedName(ref.rowName), std::vector<std::pair<std::int32_t, void*>>{});
    // With no row references, every slot stays null and the rows are not walked.
    if (named.empty()) return found;
    std::int32_t place = 0;
    for (SListNode* n = SFirst(rows); n; n = n->next, ++place) {
        const char* name = GetObjectNamePtr(static_cast<const void*>(n->item));
        const auto at = named.find(FoldedName(name ? name : ""));
        if (at != named.end()) at->second.emplace_back(place, n->item);
    }
    for (std::size_t i = 0; i < refs.size(); ++i) {
        const ObjectRef& ref = refs[i];
        if (!ref.IsRowPart()) continue;
        std::int32_t foundDistance = 0;
        for (const auto& [at, item] : named[FoldedName(ref.rowName)]) {
            if (!SameRowFamily(KindOf(item), ref.rowKind)) continue;
            const std::int32_t distance = at > ref.rowIndex ? at - ref.rowIndex : ref.rowIndex - at;
            // For example, with rows of the name at places 2 and 7 and a rowIndex of 6, the
            // distances are 4 and 1, so place 7 wins. On a tie, such as places 3 and 7 for a
            // rowIndex of 5, the strict < keeps the earlier row.
            if (!found[i] || distance < foundDistance) {
                found[i] = item;
                foundDistance = distance;
            }
        }
    }
    return found;
}

// Matches the Edge's own index field, not its position in the edge list. A row that resolves to a
// non-waveform kind gives none.
Edge* ResolveEdgeRecord(const ObjectRef& ref, const ListHeader* rows) {
    if (ref.kind != RefKind::kEdge && ref.kind != RefKind::kState) return nullptr;
    void* row = ResolveRow(ref, rows);
    if (!row || !IsWaveformKind(KindOf(row))) return nullptr;
    for (Edge* e : SItems<Edge>(static_cast<Waveform*>(row)->edges))
        if (e->index == ref.index) return e;
    return nullptr;
}

void* Resolve(const ObjectRef& ref, const ObjectLists& lists) {
    if (ref.IsRowPart()) return ResolveRow(ref, lists.rows);
    const ListHeader* list = nullptr;
    switch (ref.kind) {
        case RefKind::kAnnotation: list = lists.annotations; break;
        case RefKind::kRelationship: list = lists.relationships; break;
        case RefKind::kSampleEvent: list = lists.sampleEvents; break;
        case RefKind::kFlagEvent: list = lists.flagEvents; break;
        case RefKind::kTimeBreak: list = lists.timeBreaks; break;
        case RefKind::kDrawing: {
            // The drawing at its place, while it still bears the name it had.
            SListNode* n = SFirst(lists.drawings);
            // Walks at most ref.index nodes; a negative index gives none through the check that
            // follows.
            for (std::int32_t i = 0; n && i < ref.index; ++i) n = n->next;
            return n && ref.index >= 0 && NamesEqual(NameOf(n->item), ref.objectName.c_str()) ? n->item : nullptr;
        }
        default: return nullptr;
    }
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (KindOf(n->item) == static_cast<std::int32_t>(ref.kind) && RefToObject(n->item, lists) == ref) return n->item;
    return nullptr;
}
