// Name references to rows: renaming every reference, detaching what hangs on a removed row or
// transition or lies beyond the diagram's end (into a list kept for undo), and putting it back.
#include "document/name_references.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/commit.h"
#include "document/design_file.h"
#include "document/diagram_content.h"
#include "document/edit_changes.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/list_name_index.h"
#include "document/model/name_match.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"

namespace {

constexpr char kGridFirst[] = "First";
constexpr char kGridLast[] = "Last";
// The deletion mark of a copy that only remembers a clock's grid-line row names for undo.
constexpr std::int32_t kGridNamesHolder = 2;

void Append(ListHeader** list, void* item) {
    if (!*list) *list = ListCreate();
    if (!*list || !ListAppend(*list, item)) throw -3;
}

void AppendTo(ListHeader*& list, void* item) {
    if (!list) list = ListCreate();
    if (!list || !ListAppend(list, item)) throw -3;
}

// Where a detached object stood in its list as it was taken out, kept in the detached list right
// before the object: restored in the reverse order of the taking, each goes back to its place.
struct DetachedPlace {
    std::int32_t kind;  // kKindDetachedPlace
    std::int32_t place;
};

// The marked row a removal unmarked, kept in its detached list so that undo marks it again.
struct DetachedMark {
    std::int32_t kind;  // kKindDetachedMark
    char name[kNameSize];
};

// The row an annotation followed when a removal of rows began, kept so that undo gives it back.
struct DetachedAnchor {
    std::int32_t kind;  // kKindDetachedAnchor
    std::int32_t id;    // the annotation's
    std::int32_t distance;
    double y;
    char row[kNameSize];
};

// Frees the place, mark and anchor records of a detached list whose objects went back to their lists.
std::int32_t FreeDetachedPlace(void* item) {
    const std::int32_t kind = KindOf(item);
    if (kind == kKindDetachedPlace || kind == kKindDetachedMark || kind == kKindDetachedAnchor) std::free(item);
    return 0;
}

// Items a restore is done with while their detached list still holds them: freed only after the
// list, however the restore ends, since the list's own destruction reads every item's kind.
class FreedAfterList {
public:
    FreedAfterList() = default;
    FreedAfterList(const FreedAfterList&) = delete;
    FreedAfterList& operator=(const FreedAfterList&) = delete;
    ~FreedAfterList() {
        for (auto [item, free] : m_items) free(item);
    }
    void Add(void* item, std::int32_t (*free)(void*)) { m_items.emplace_back(item, free); }

private:
    std::vector<std::pair<void*, std::int32_t (*)(void*)>> m_items;
};

// Appends a place or mark record made with malloc; freed again when it cannot be.
void AppendRecord(ListHeader** list, void* record) {
    if (!record) throw -3;
    if (!*list) *list = ListCreate();
    if (!*list || !ListAppend(*list, record)) {
        std::free(record);
        throw -3;
    }
}

void AppendPlaced(ListHeader** list, void* item, std::int32_t place) {
    auto* p = static_cast<DetachedPlace*>(std::malloc(sizeof(DetachedPlace)));
    if (p) *p = {kKindDetachedPlace, place};
    AppendRecord(list, p);
    Append(list, item);
}

// Moves every item of list for which take(item) holds to *out, in list order; placed, each after
// the place it stood at as it was taken (for a restore that puts it back there).
template <class T, class Pred>
void DetachWhere(ListHeader* list, ListHeader** out, Pred take, bool placed = false) {
    std::int32_t stays = 0;
    SListNode* n = SFirst(list);
    while (n) {
        SListNode* next = n->next;
        auto* item = static_cast<T*>(n->item);
        if (take(item)) {
            ListRemove(list, n, nullptr);
            if (placed)
                AppendPlaced(out, item, stays);
            else
                Append(out, item);
        } else {
            ++stays;
        }
        n = next;
    }
}

}  // namespace

void RowReferences::RenameReferences(const char* oldName, const char* newName) {
    RenameReferences({{oldName ? oldName : "", newName ? newName : ""}});
}

namespace {

// The key of a reference field: its holder's kind, its holder's own name (or id) and which of
// its fields it is.
std::string FieldKey(char kind, const char* holder, char field) {
    std::string key{kind, field};
    key += FoldedName(holder);
    return key;
}

}  // namespace

template <class F>
void RowReferences::ForEachReferenceField(F field) {
    auto keyed = [](char kind, const char* holder, char which) {
        return [=] { return FieldKey(kind, holder, which); };
    };
    field(m_content.m_diagramSettings.markedWaveform, keyed('M', "", 'm'), true, true);
    for (void* item : SItems<void>(m_content.m_waveforms)) {
        if (KindOf(item) == kKindCustomRuler) {
            auto* ruler = static_cast<CustomRuler*>(item);
            field(ruler->startWaveform, keyed('U', ruler->name, 's'), true, false);
            field(ruler->endWaveform, keyed('U', ruler->name, 'e'), true, false);
        } else if (IsWaveformKind(KindOf(item))) {
            auto* w = static_cast<Waveform*>(item);
            if (w->kind != kKindClock) continue;
            field(w->sourceClock, keyed('C', w->name, 'c'), true, true);
            field(w->gridStartWaveform, keyed('C', w->name, 's'), true, false);
            field(w->gridEndWaveform, keyed('C', w->name, 'e'), true, false);
        }
    }
    for (Relationship* r : SItems<Relationship>(m_content.m_relationships)) {
        field(r->startRow, keyed('R', r->name, 's'), true, false);
        field(r->endRow, keyed('R', r->name, 'e'), true, false);
        field(r->hostRow, keyed('R', r->name, 'h'), r->fixedLane != kAutomaticLane, false);
    }
    for (Annotation* a : SItems<Annotation>(m_content.m_annotations)) {
        auto key = [id = a->id](char which) { return [=] { return FieldKey('A', std::to_string(id).c_str(), which); }; };
        field(a->rowName, key('r'), a->attachMode != 0, false);
        // The row it follows as the last paint found it: the next paint finds it again.
        field(a->anchorRow, key('a'), a->anchorRow[0] != '\0', false);
    }
    for (SampleEvent* s : SItems<SampleEvent>(m_content.m_sampleEvents)) {
        field(s->triggerRow, keyed('S', s->name, 's'), true, false);
        field(s->secondRow, keyed('S', s->name, 'e'), true, false);
        field(s->hostRow, keyed('S', s->name, 'h'), s->fixedLane != kAutomaticLane, false);
    }
    for (FlagEvent* f : SItems<FlagEvent>(m_content.m_flagEvents)) {
        field(f->triggerRow, keyed('F', f->name, 's'), true, false);
        field(f->hostRow, keyed('F', f->name, 'h'), true, false);
    }
}

void RowReferences::RenameReferences(const std::vector<std::pair<std::string, std::string>>& renames,
                                      bool markedRowToo, RenamedFields* rewritten, bool oneEach) {
    if (rewritten) rewritten->fields.clear();
    // The renames of each name in their order, by the hash of the folded name (the names are
    // compared too).
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byOld;
    for (std::size_t i = 0; i < renames.size(); ++i)
        if (!NamesEqual(renames[i].first.c_str(), renames[i].second.c_str()))
            byOld[FoldedNameHash(renames[i].first.c_str())].push_back(i);
    if (byOld.empty()) return;
    // A field takes the first rename of its name, then (unless oneEach) the first later one of its
    // new name, and so on. The marked row and derived clocks' sources follow only renames of a
    // named row.
    auto rename = [&](char (&field)[kNameSize], bool namedOnly) {
        const std::string was = field;
        for (std::size_t from = 0;;) {
            const auto at = byOld.find(FoldedNameHash(field));
            if (at == byOld.end()) break;
            std::size_t next = renames.size();
            for (std::size_t i : at->second) {
                const std::string& old = renames[i].first;
                if (i >= from && (!namedOnly || !old.empty()) && NamesEqual(field, old.c_str())) {
                    next = i;
                    break;
                }
            }
            if (next == renames.size()) break;
            CopyName(field, renames[next].second.c_str());
            from = next + 1;
            if (oneEach) break;
        }
        return was;
    };
    bool marked = true;  // the first field walked is the marked row
    ForEachReferenceField([&](char (&field)[kNameSize], auto key, bool applies, bool namedOnly) {
        const bool isMarked = std::exchange(marked, false);
        if (!applies || (isMarked && !markedRowToo)) return;
        const std::string was = rename(field, namedOnly);
        if (rewritten && was != field) rewritten->fields.push_back({key(), was, field});
    });
}

void RowReferences::RestoreRenamedFields(const RenamedFields& renamed) {
    if (renamed.fields.empty()) return;
    // Only a field holding a name some rename gave is looked up by its key.
    std::unordered_set<std::string_view> given;
    std::unordered_map<std::string, const RenamedField*> byKey;
    for (const RenamedField& f : renamed.fields) {
        given.insert(f.after);
        byKey.emplace(f.holder, &f);
    }
    ForEachReferenceField([&](char (&field)[kNameSize], auto key, bool, bool) {
        if (!given.count(std::string_view(field))) return;
        const auto at = byKey.find(key());
        if (at != byKey.end() && at->second->after == field) CopyName(field, at->second->before.c_str());
    });
}

void RowReferences::DetachRelationship(ListHeader** list, SListNode* node) {
    void* r = node->item;
    std::int32_t place = 0;  // undo puts it back there
    for (SListNode* k = SFirst(m_content.m_relationships); k != node; k = k->next) ++place;
    ListRemove(m_content.m_relationships, node, nullptr);
    m_changes.Structural();  // the relationship list changed
    AppendPlaced(list, r, place);
}

void RowReferences::DetachEdgeReferences(ListHeader** list, const char* rowName, std::int32_t transition) {
    while (SListNode* n = m_layout.FindRelationshipAtEdge(rowName, transition)) DetachRelationship(list, n);
    const std::int32_t count = ListCount(*list);
    DetachWhere<SampleEvent>(
        m_content.m_sampleEvents, list,
        [&](SampleEvent* e) { return e->edge == transition && NamesEqual(e->triggerRow, rowName); }, true);
    if (ListCount(*list) > count) m_changes.Structural();  // the event list changed
    for (SListNode* n = m_layout.FindEdgeAnnotation(nullptr, rowName, transition); n;
         n = m_layout.FindEdgeAnnotation(n, rowName, transition))
        UntieAnnotation(list, static_cast<Annotation*>(n->item));
}

void RowReferences::UntieAnnotation(ListHeader** list, Annotation* a) {
    Annotation* copy = CopyAnnotation(m_content.m_annotations, a);
    if (!copy) throw -3;
    copy->id = a->id;
    Append(list, copy);
    a->attachMode = 0;
    a->snapTarget = 0;
}

void RowReferences::DetachReferencesPastRowEnds(ListHeader** list, const std::vector<const char*>& rows) {
    ListNameIndex index(RowNameOf);
    auto lost = [&](const char* row, std::int32_t transition) {
        return std::any_of(rows.begin(), rows.end(), [&](const char* r) { return NamesEqual(r, row); }) &&
               !EdgeIndexFitsRow(row, transition, m_content.m_waveforms, index);
    };
    SListNode* n = SFirst(m_content.m_relationships);
    while (n) {
        SListNode* next = n->next;
        const auto* r = static_cast<const Relationship*>(n->item);
        if (lost(r->startRow, r->startEdge) || lost(r->endRow, r->endEdge)) DetachRelationship(list, n);
        n = next;
    }
    const std::int32_t count = ListCount(*list);
    DetachWhere<SampleEvent>(m_content.m_sampleEvents, list, [&](SampleEvent* e) { return lost(e->triggerRow, e->edge); }, true);
    if (ListCount(*list) > count) m_changes.Structural();  // the event list changed
    for (Annotation* a : SItems<Annotation>(m_content.m_annotations))
        if (a->attachMode != 0 && a->snapTarget == 0 && a->edgeIndex != kAnyEdge && lost(a->rowName, a->edgeIndex))
            UntieAnnotation(list, a);
}

ListHeader* RowReferences::DetachReferencesOfMergedStates(const Waveform* w, std::int32_t record) {
    const Edge* e = FindEdgeByIndex(w, record);
    if (!e) return nullptr;
    auto merges = [&](const Edge* other) {
        return other && other->state == e->state && e->state != kStateValid && e->state != kStateInvalid;
    };
    ListHeader* list = nullptr;
    if (merges(FindEdgeByIndex(w, record - 2))) DetachEdgeReferences(&list, w->name, record - 1);
    if (merges(FindEdgeByIndex(w, record + 2))) DetachEdgeReferences(&list, w->name, record + 1);
    return list;
}

void RowReferences::DetachRowReferences(const char* rowName, ListHeader** list) {
    DetachRowsReferences({rowName ? rowName : ""}, list);
}

void RowReferences::DetachRowsReferences(const std::vector<std::string>& rowNames, ListHeader** list) {
    // Copies of the names (a row's own name may be among the texts passed in), by their hashes.
    std::unordered_map<std::uint64_t, std::vector<std::string>> rows;
    for (const std::string& row : rowNames) rows[FoldedNameHash(row.c_str())].push_back(row);
    auto names = [&rows](const char* field) {
        const auto at = rows.find(FoldedNameHash(field));
        return at != rows.end() && std::any_of(at->second.begin(), at->second.end(),
                                               [field](const std::string& row) { return NamesEqual(field, row.c_str()); });
    };
    DetachWhere<Relationship>(
        m_content.m_relationships, list, [&](Relationship* r) { return names(r->startRow) || names(r->endRow); }, true);
    DetachWhere<Annotation>(
        m_content.m_annotations, list, [&](Annotation* a) { return a->attachMode != 0 && names(a->rowName); }, true);
    const void* above = nullptr;
    SListNode* n = SFirst(m_content.m_waveforms);
    while (n) {
        SListNode* next = n->next;
        void* item = n->item;
        if (KindOf(item) == kKindCustomRuler) {
            auto* ruler = static_cast<CustomRuler*>(item);
            if (names(ruler->startWaveform) || names(ruler->endWaveform)) {
                // The ruler comes back after the item above it, whatever that item is: a ruler
                // taken just before it too, which comes back first.
                CopyName(ruler->alias, above ? GetObjectNamePtr(above) : "");
                ListRemove(m_content.m_waveforms, n, nullptr);
                Append(list, ruler);
                above = ruler;
                n = next;
                continue;
            }
        } else if (KindOf(item) == kKindClock) {
            auto* clock = static_cast<Waveform*>(item);
            bool start = names(clock->gridStartWaveform);
            bool end = names(clock->gridEndWaveform);
            if (start || end) {
                // Keep the names the placeholders replace, so that undo can give them back.
                Waveform* holder = CopyWaveform(clock, 0);
                if (!holder) throw -3;
                holder->deletionMark = kGridNamesHolder;
                Append(list, holder);
                if (start) CopyName(clock->gridStartWaveform, kGridFirst);
                if (end) CopyName(clock->gridEndWaveform, kGridLast);
            }
        }
        above = item;
        n = next;
    }
    DetachWhere<SampleEvent>(
        m_content.m_sampleEvents, list, [&](SampleEvent* s) { return names(s->triggerRow) || names(s->secondRow); },
        true);
    DetachWhere<FlagEvent>(
        m_content.m_flagEvents, list, [&](FlagEvent* f) { return names(f->triggerRow) || names(f->hostRow); }, true);
}

ListHeader* RowReferences::RemoveRowReferences(const char* rowName, const std::vector<std::string>& bitRows) {
    char row[kNameSize];
    CopyName(row, rowName);
    ListHeader* list = nullptr;
    Unmark(row, &list);
    SListNode* n = SFirst(m_content.m_waveforms);
    while (n) {
        SListNode* next = n->next;
        if (IsWaveformKind(KindOf(n->item))) {
            auto* w = static_cast<Waveform*>(n->item);
            // The row itself is its caller's to remove.
            if (w->deletionMark != 0 && !NamesEqual(w->name, row)) {
                DetachRowReferences(w->name, &list);
                next = n->next;  // detaching may have taken rulers after this row
                ListRemove(m_content.m_waveforms, n, nullptr);
                Append(&list, w);
            }
        }
        n = next;
    }
    std::vector<std::string> rows{row};
    for (const std::string& bit : bitRows) {
        Unmark(bit.c_str(), &list);
        rows.push_back(bit);
    }
    DetachRowsReferences(rows, &list);
    if (ListCount(list) > 0) m_layout.RecalcLayout(1);
    return list;
}

ListHeader* RowReferences::RemoveBitRowReferences(const std::vector<std::string>& bitRows) {
    ListHeader* list = nullptr;
    if (bitRows.empty()) return list;
    for (const std::string& bit : bitRows) Unmark(bit.c_str(), &list);
    DetachRowsReferences(bitRows, &list);
    if (ListCount(list) > 0) {
        m_changes.Removed();
        m_layout.RecalcLayout(1);
    }
    return list;
}

std::vector<std::string> RowReferences::DetachedNames(const ListHeader* list) {
    std::vector<std::string> out;
    auto shown = [](const char* display, const char* name) { return std::string(display[0] ? display : name); };
    for (const void* item : SItems<const void>(list)) {
        switch (KindOf(item)) {
            case kKindRelationship: {
                const auto* r = static_cast<const Relationship*>(item);
                out.push_back(shown(r->displayName, r->name));
                break;
            }
            case kKindSampleEvent: {
                const auto* e = static_cast<const SampleEvent*>(item);
                out.push_back(shown(e->displayName, e->name));
                break;
            }
            case kKindFlagEvent: {
                const auto* f = static_cast<const FlagEvent*>(item);
                out.push_back(shown(f->displayName, f->name));
                break;
            }
            case kKindAnnotation: out.push_back("an annotation"); break;
            case kKindCustomRuler: {
                std::string name = static_cast<const CustomRuler*>(item)->name;
                if (name.rfind("@&-", 0) == 0) name.erase(0, 3);
                out.push_back("ruler " + name);
                break;
            }
            case kKindDetachedMark: out.push_back("the measure reference"); break;
            default:
                if (IsWaveformKind(KindOf(item)))
                    out.push_back(std::string("the grid lines of ") + static_cast<const Waveform*>(item)->name);
                break;
        }
    }
    return out;
}

ListHeader* RowReferences::KeepAnchors(const std::vector<const char*>& rows) const {
    std::unordered_set<std::string> taken;
    for (const char* row : rows)
        if (row) taken.insert(FoldedName(row));
    auto takes = [&](const void* item) {
        const std::int32_t kind = KindOf(item);
        if (kind == kKindCustomRuler) {
            const auto* ruler = static_cast<const CustomRuler*>(item);
            return taken.count(FoldedName(ruler->startWaveform)) != 0 || taken.count(FoldedName(ruler->endWaveform)) != 0;
        }
        if (!IsWaveformKind(kind)) return false;
        const auto* w = static_cast<const Waveform*>(item);
        return w->deletionMark != 0 || taken.count(FoldedName(w->name)) != 0;
    };
    // The items standing above the first one taken (a bus's bit rows go with it).
    std::vector<const char*> above;
    std::size_t bitRowsFrom = 0;
    bool found = false;
    for (const void* item : SItems<const void>(m_content.m_waveforms)) {
        if (takes(item)) {
            if (KindOf(item) == kKindBus) above.resize(bitRowsFrom);
            found = true;
            break;
        }
        const bool bitRow = IsWaveformKind(KindOf(item)) && static_cast<const Waveform*>(item)->bitRow;
        if (!bitRow) bitRowsFrom = above.size() + 1;
        const char* name = GetObjectNamePtr(item);
        above.push_back(name ? name : "");
    }
    if (!found) return nullptr;
    // A paint anchors an annotation to the item before the first shown row whose bottom lies
    // less than 150 above its top. One anchored to an item before the last of those above found
    // that row above the first taken: neither it nor its anchor moves, and a paint finds them
    // again. Any other may follow another row after the removal, one with no anchor too (above
    // the rows, or not painted since it was read).
    if (!above.empty()) above.pop_back();
    std::unordered_set<std::string> stays;
    for (const char* name : above) stays.insert(FoldedName(name));
    ListHeader* list = nullptr;
    try {
        for (const Annotation* a : SItems<const Annotation>(m_content.m_annotations)) {
            if (a->anchorMode != 0) continue;  // placed anew by the next paint
            if (a->anchorRow[0] && stays.count(FoldedName(a->anchorRow)) != 0) continue;
            auto* kept = static_cast<DetachedAnchor*>(std::malloc(sizeof(DetachedAnchor)));
            if (kept) {
                kept->kind = kKindDetachedAnchor;
                kept->id = a->id;
                kept->distance = a->anchorDistance;
                kept->y = a->y;
                CopyName(kept->row, a->anchorRow);
            }
            AppendRecord(&list, kept);
        }
    } catch (...) {
        FreeObjectList(list);
        throw;
    }
    return list;
}

void RowReferences::JoinDetached(ListHeader** list, ListHeader* more) {
    if (!more) return;
    if (!*list) {
        *list = more;
        return;
    }
    while (ListCount(more) > 0) {
        void* item = SFirst(more)->item;
        if (!ListAppend(*list, item)) {
            FreeObjectList(more);
            throw -3;
        }
        ListPopFront(more, nullptr);
    }
    ListDestroy(more, nullptr);
}

void RowReferences::Unmark(const char* row, ListHeader** list) {
    char (&marked)[kNameSize] = m_content.m_diagramSettings.markedWaveform;
    if (!NamesEqual(marked, row)) return;
    auto* mark = static_cast<DetachedMark*>(std::malloc(sizeof(DetachedMark)));
    if (mark) {
        mark->kind = kKindDetachedMark;
        CopyName(mark->name, marked);
    }
    AppendRecord(list, mark);
    marked[0] = '\0';
}

bool RowReferences::RowsDetachAtOnce(const std::vector<const char*>& turns) const {
    std::unordered_map<std::string, bool> rows;
    for (const char* row : turns)
        if (row) rows.emplace(FoldedName(row), true);
    auto names = [&](const char* field) { return field[0] && rows.count(FoldedName(field)) != 0; };
    for (void* item : SItems<void>(m_content.m_waveforms)) {
        if (KindOf(item) == kKindCustomRuler) {
            const auto* ruler = static_cast<const CustomRuler*>(item);
            if (names(ruler->startWaveform) || names(ruler->endWaveform)) return false;
        } else if (IsWaveformKind(KindOf(item))) {
            const auto* w = static_cast<const Waveform*>(item);
            if (w->deletionMark != 0) return false;
            if (w->kind == kKindClock && (names(w->gridStartWaveform) || names(w->gridEndWaveform))) return false;
        }
    }
    return true;
}

std::vector<ListHeader*> RowReferences::RemoveRowsReferences(
    const std::vector<const char*>& turns, const std::unordered_map<std::int32_t, std::size_t>& annotationTurn,
    const std::vector<std::pair<std::size_t, std::string>>& alsoRows) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // Each row's first turn: an object naming rows of several turns goes with the first.
    std::unordered_map<std::string, std::size_t> turnOf;
    for (std::size_t i = 0; i < turns.size(); ++i)
        if (turns[i]) turnOf.emplace(FoldedName(turns[i]), i);
    for (const auto& [i, row] : alsoRows) turnOf.emplace(FoldedName(row), i);
    auto turn = [&](const char* name) {
        if (!name || !name[0]) return kNone;
        const auto at = turnOf.find(FoldedName(name));
        return at == turnOf.end() ? kNone : at->second;
    };
    // What each turn takes, kind by kind, in the order RemoveRowReferences lists them, each with
    // the place it has when its turn takes it: the items before it that no turn up to its own
    // took (counted per turn in a Fenwick tree).
    struct Taken {
        void* item;
        std::int32_t place;
    };
    std::vector<std::vector<Taken>> relationships(turns.size()), annotations(turns.size()), samples(turns.size()),
        flags(turns.size());
    auto detach = [&](ListHeader* list, std::vector<std::vector<Taken>>& into, auto first) {
        std::vector<std::int32_t> takenByTurn(turns.size() + 1, 0);
        auto takenUpTo = [&](std::size_t t) {
            std::int32_t sum = 0;
            for (std::size_t k = t + 1; k > 0; k -= k & (~k + 1)) sum += takenByTurn[k];
            return sum;
        };
        std::int32_t position = 0;
        for (SListNode* n = SFirst(list); n; n = n->next, ++position) {
            const std::size_t t = first(n->item);
            if (t == kNone) continue;
            into[t].push_back({n->item, position - takenUpTo(t)});
            for (std::size_t k = t + 1; k < takenByTurn.size(); k += k & (~k + 1)) ++takenByTurn[k];
        }
        // One unlinking pass: the items taken are known by their turns.
        std::unordered_map<void*, bool> taken;
        for (const auto& items : into)
            for (const Taken& item : items) taken.emplace(item.item, true);
        if (taken.empty()) return;
        ListHeader* kept = ListCreate();
        if (!kept) throw -3;
        for (void* item : SItems<void>(list))
            if (!taken.count(item) && !ListAppend(kept, item)) throw -3;
        while (ListCount(list) > 0) ListPopFront(list, nullptr);
        ListSplice(list, kept, nullptr);
        ListDestroy(kept, nullptr);
    };
    detach(m_content.m_relationships, relationships, [&](void* item) {
        const auto* r = static_cast<const Relationship*>(item);
        return std::min(turn(r->startRow), turn(r->endRow));
    });
    detach(m_content.m_annotations, annotations, [&](void* item) {
        const auto* a = static_cast<const Annotation*>(item);
        if (a->attachMode == 0) return kNone;
        const std::size_t t = turn(a->rowName);
        const auto own = annotationTurn.find(a->id);
        return own != annotationTurn.end() && own->second < t ? kNone : t;
    });
    detach(m_content.m_sampleEvents, samples, [&](void* item) {
        const auto* e = static_cast<const SampleEvent*>(item);
        return std::min(turn(e->triggerRow), turn(e->secondRow));
    });
    detach(m_content.m_flagEvents, flags, [&](void* item) {
        const auto* f = static_cast<const FlagEvent*>(item);
        return std::min(turn(f->triggerRow), turn(f->hostRow));
    });
    std::vector<ListHeader*> lists(turns.size(), nullptr);
    // The marked row one of a turn's further rows is goes with that turn.
    for (const auto& [turn, row] : alsoRows) Unmark(row.c_str(), &lists[turn]);
    bool any = false;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        if (!turns[i]) continue;
        Unmark(turns[i], &lists[i]);
        for (const auto* kind : {&relationships[i], &annotations[i], &samples[i], &flags[i]})
            for (const Taken& item : *kind) AppendPlaced(&lists[i], item.item, item.place);
        any = any || ListCount(lists[i]) > 0;
    }
    if (any) m_layout.RecalcLayout(1);
    return lists;
}

void RowReferences::RestoreRowReferences(ListHeader* list, SListNode* after, bool layOut) {
    // Objects of their own lists go back last first, each to the place it was taken from.
    std::vector<std::pair<void*, const DetachedPlace*>> placed;
    const DetachedPlace* place = nullptr;
    FreedAfterList holders;  // rows that only held a clock's grid names
    std::unordered_map<std::int32_t, Annotation*> annotations;  // by id, made for the first kept anchor
    for (void* item : SItems<void>(list)) {
        std::int32_t kind = KindOf(item);
        if (kind == kKindDetachedPlace) {
            place = static_cast<const DetachedPlace*>(item);
            continue;
        }
        if (kind == kKindDetachedAnchor) {
            if (annotations.empty())
                for (Annotation* a : SItems<Annotation>(m_content.m_annotations)) annotations.emplace(a->id, a);
            const auto* kept = static_cast<const DetachedAnchor*>(item);
            if (const auto a = annotations.find(kept->id); a != annotations.end()) {
                CopyName(a->second->anchorRow, kept->row);
                a->second->anchorDistance = kept->distance;
                a->second->y = kept->y;
            }
            continue;
        }
        if (kind == kKindDetachedMark) {
            CopyName(m_content.m_diagramSettings.markedWaveform, static_cast<const DetachedMark*>(item)->name);
            continue;
        }
        if (kind == kKindAnnotation || kind == kKindRelationship || kind == kKindSampleEvent || kind == kKindFlagEvent) {
            placed.emplace_back(item, place);
            place = nullptr;
            continue;
        }
        place = nullptr;
        if (IsWaveformKind(kind)) {
            auto* w = static_cast<Waveform*>(item);
            if (w->deletionMark == kGridNamesHolder) {
                if (SListNode* c = FindWaveformByName(w->name, m_content.m_waveforms)) {
                    auto* clock = static_cast<Waveform*>(c->item);
                    if (NamesEqual(clock->gridStartWaveform, kGridFirst)) CopyName(clock->gridStartWaveform, w->gridStartWaveform);
                    if (NamesEqual(clock->gridEndWaveform, kGridLast)) CopyName(clock->gridEndWaveform, w->gridEndWaveform);
                }
                holders.Add(w, FreeWaveformItem);
                continue;
            }
            // Several rows come back in their former order after the same node.
            w->deletionMark = 0;
            SListNode* made = after ? ListInsert(m_content.m_waveforms, after, kInsertAfter, w) : ListAppend(m_content.m_waveforms, w);
            if (!made) throw -3;
            after = made;
        } else if (kind == kKindCustomRuler) {
            auto* ruler = static_cast<CustomRuler*>(item);
            SListNode* at = ruler->alias[0] ? m_content.FindWaveformNode(ruler->alias, nullptr) : nullptr;
            SListNode* made = at ? ListInsert(m_content.m_waveforms, at, kInsertAfter, ruler) : ListPushFront(m_content.m_waveforms, ruler);
            if (!made) throw -3;
        }
    }
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
        ListHeader** into = nullptr;
        switch (KindOf(p->first)) {
            case kKindAnnotation: into = &m_content.m_annotations; break;
            case kKindRelationship: into = &m_content.m_relationships; break;
            case kKindSampleEvent: into = &m_content.m_sampleEvents; break;
            default: into = &m_content.m_flagEvents; break;
        }
        if (p->second)
            m_places.InsertAt(*into, p->second->place, p->first);
        else
            AppendTo(*into, p->first);
    }
    if (layOut) m_layout.RecalcLayout(1);
    if (list) ListDestroy(list, FreeDetachedPlace);
}

void RowReferences::RestoreEdgeReferences(ListHeader* list) {
    if (ListCount(list) > 0) m_changes.Structural();
    std::vector<std::pair<void*, std::int32_t>> placed;
    const DetachedPlace* place = nullptr;
    FreedAfterList copies;  // the annotations' attachments as they were
    for (void* item : SItems<void>(list)) {
        if (KindOf(item) == kKindDetachedPlace) {
            place = static_cast<const DetachedPlace*>(item);
            continue;
        }
        const DetachedPlace* at = std::exchange(place, nullptr);
        if (KindOf(item) == kKindAnnotation) {
            auto* copy = static_cast<Annotation*>(item);
            if (SListNode* n = FindAnnotationNodeById(m_content.m_annotations, copy->id)) {
                auto* a = static_cast<Annotation*>(n->item);
                a->attachMode = copy->attachMode;
                a->snapTarget = copy->snapTarget;
            }
            copies.Add(copy, FreeAnnotation);
        } else if (KindOf(item) == kKindRelationship || KindOf(item) == kKindSampleEvent) {
            ListHeader*& into = KindOf(item) == kKindRelationship ? m_content.m_relationships : m_content.m_sampleEvents;
            if (at)
                placed.emplace_back(item, at->place);
            else
                AppendTo(into, item);
        }
    }
    // In the reverse order of the taking, each finds the list as it was when it was taken.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p)
        m_places.InsertAt(KindOf(p->first) == kKindRelationship ? m_content.m_relationships : m_content.m_sampleEvents,
                          p->second, p->first);
    m_layout.RecalcLayout(1);
    if (list) ListDestroy(list, FreeDetachedPlace);
}

// Cuts the records of w at end: the record that runs past it ends there (one that would be left
// with no length goes too), and every later record goes. False when nothing runs past the end.
static bool CutRecordsAtEnd(Waveform* w, double end, double unit, bool limitUncertainty) {
    StampEdges(w);
    double start = GetWaveformStartTime(w);
    SListNode* n = SFirst(w->edges);
    while (n && !(start + static_cast<Edge*>(n->item)->duration > end)) {
        start += static_cast<Edge*>(n->item)->duration;
        n = n->next;
    }
    if (!n) return false;
    auto* e = static_cast<Edge*>(n->item);
    e->duration = end - start;
    SListNode* firstGone = n->next;
    if (!(e->duration > 0.0)) {
        firstGone = n;
    } else if (limitUncertainty) {
        // The uncertainty stays at least one display unit below the new duration, and never
        // turns negative (which would read as "the waveform's default").
        double units = RoundHalfAway(e->duration / unit);
        if (RoundHalfAway(e->maxUncertainty / unit) > units - 1) {
            e->maxUncertainty = (units - 1) * unit;
            if (e->maxUncertainty < 0.0) e->maxUncertainty = 0.0;
        }
    }
    while (firstGone) {
        SListNode* next = firstGone->next;
        ListRemove(w->edges, firstGone, FreeEdge);
        firstGone = next;
    }
    return true;
}

ListHeader* RowReferences::TruncateWaveformAtEnd(Waveform* w, Waveform* saved) {
    if (!CutRecordsAtEnd(w, m_content.m_diagramSettings.endOfDiagram, m_content.ValueUnitFactor(), false)) {
        FreeWaveformItem(saved);
        return nullptr;
    }
    RenumberEdges(w);
    ListHeader* list = nullptr;
    Append(&list, saved);
    return list;
}

// Whether a record of w runs past end (what CutRecordsAtEnd would cut).
static bool RunsPastEnd(const Waveform* w, double end) {
    double start = GetWaveformStartTime(w);
    for (const Edge* e : SItems<const Edge>(w->edges)) {
        if (start + e->duration > end) return true;
        start += e->duration;
    }
    return false;
}

// Whether the ruler's bar or a graduation runs past end (what ClipToDiagramEnd would cut).
static bool RulerRunsPastEnd(const CustomRuler* ruler, double end) {
    if (ruler->startTime > end || ruler->endTime > end) return true;
    for (const RulerGraduation* g : SItems<const RulerGraduation>(ruler->graduations))
        if (g->time > end) return true;
    return false;
}

ListHeader* RowReferences::ClipToDiagramEnd(Commit& commit) {
    const double end = m_content.m_diagramSettings.endOfDiagram;
    const double u = m_content.ValueUnitFactor();
    ListHeader* list = nullptr;
    ListNameIndex rows(RowNameOf);
    // Each goes back to its place on undo, so that the lists read as they did.
    DetachWhere<TimeBreak>(m_content.m_timeBreaks, &list, [&](TimeBreak* b) { return b->time > end; }, true);
    DetachWhere<SampleEvent>(m_content.m_sampleEvents, &list, [&](SampleEvent* s) { return s->time > end; }, true);
    DetachWhere<FlagEvent>(m_content.m_flagEvents, &list, [&](FlagEvent* f) { return f->time > end; }, true);
    // Either end beyond the cut names a transition its row will no longer have.
    auto beyond = [&](const char* row, std::int32_t transition) {
        SListNode* w = rows.Find(m_content.m_waveforms, 0, row);
        return w && m_content.GetEdgeTimeBound(static_cast<Waveform*>(w->item), transition, 1) > end;
    };
    DetachWhere<Relationship>(
        m_content.m_relationships, &list,
        [&](Relationship* r) { return beyond(r->startRow, r->startEdge) || beyond(r->endRow, r->endEdge); }, true);
    // Objects went: no local edit, whatever else the step reports.
    if (ListCount(list) > 0) m_changes.Removed();
    for (void* item : SItems<void>(m_content.m_waveforms)) {
        std::int32_t kind = KindOf(item);
        if (kind == kKindCustomRuler) {
            auto* ruler = static_cast<CustomRuler*>(item);
            if (!RulerRunsPastEnd(ruler, end)) continue;  // kept as it is: no copy
            CustomRuler* copy = CopyCustomRuler(ruler);
            if (!copy) throw -3;
            commit.Modify(ruler);
            ruler->startTime = std::min(ruler->startTime, end);
            ruler->endTime = std::min(ruler->endTime, end);
            SListNode* g = SFirst(ruler->graduations);
            while (g) {
                SListNode* next = g->next;
                if (static_cast<RulerGraduation*>(g->item)->time > end)
                    ListRemove(ruler->graduations, g, FreeRulerGraduation);
                g = next;
            }
            Append(&list, copy);
        } else if (IsWaveformKind(kind)) {
            auto* w = static_cast<Waveform*>(item);
            if (!RunsPastEnd(w, end)) continue;  // kept as it is: no copy of its records
            Waveform* copy = CopyWaveform(w, 1);
            if (!copy) throw -3;
            if (CutRecordsAtEnd(w, end, u, true)) {
                RenumberEdges(w);
                Append(&list, copy);
            } else {
                FreeWaveformItem(copy);
            }
        }
    }
    // The lanes of what went close up, and the notes under them move up with the rows, as the
    // restore moves them back down.
    m_layout.RecalcLayout(1);
    return list;
}

void RowReferences::RestoreClippedObjects(ListHeader* list, Commit& commit) {
    // The rows and rulers take their copies back; the objects the cut took out of their lists
    // each stand after the place they were taken from.
    std::vector<std::pair<void*, std::int32_t>> placed;
    std::int32_t place = 0;
    SListNode* n = SFirst(list);
    while (n) {
        SListNode* next = n->next;
        void* item = n->item;
        std::int32_t kind = KindOf(item);
        if (kind == kKindDetachedPlace) {
            place = static_cast<const DetachedPlace*>(item)->place;
            ListRemove(list, n, FreeDetachedPlace);
        } else if (IsWaveformKind(kind)) {
            auto* copy = static_cast<Waveform*>(item);
            if (SListNode* w = FindWaveformByName(copy->name, m_content.m_waveforms)) {
                auto* live = static_cast<Waveform*>(w->item);
                if (live->edges) ListDestroy(live->edges, FreeEdge);
                live->edges = CopyEdgeList(copy->edges);
                StampEdges(live);
            }
            ListRemove(list, n, FreeWaveformItem);
        } else if (kind == kKindCustomRuler) {
            auto* copy = static_cast<CustomRuler*>(item);
            if (SListNode* r = FindCustomRulerByName(copy->name, m_content.m_waveforms, 0)) {
                auto* live = static_cast<CustomRuler*>(r->item);
                commit.Modify(live);
                AssignCustomRuler(live, copy);
            }
            ListRemove(list, n, FreeCustomRuler);
        } else {
            placed.emplace_back(item, place);
        }
        n = next;
    }
    // Objects came back: no local edit, whatever else the step reports (a shown bus's references).
    if (!placed.empty()) m_changes.Added();
    // In the reverse order of the taking, each finds its list as it was when it was taken.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
        switch (KindOf(p->first)) {
            case kKindRelationship: m_places.InsertAt(m_content.m_relationships, p->second, p->first); break;
            case kKindSampleEvent: m_places.InsertAt(m_content.m_sampleEvents, p->second, p->first); break;
            case kKindFlagEvent: m_places.InsertAt(m_content.m_flagEvents, p->second, p->first); break;
            default: m_places.InsertAt(m_content.m_timeBreaks, p->second, p->first); break;
        }
    }
    m_layout.RecalcLayout(1);
    if (list) ListDestroy(list, nullptr);
}
