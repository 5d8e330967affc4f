// Cut, copy, paste and merge. Rows, annotations and drawings travel between diagrams through the
// temporary design file "tmp_$00$.vld" in the user's own folder; paste and merge load a design
// file into lists of their own, give clashing objects new names, and append what they loaded to
// the diagram's lists. The record keeps what it added (and the bytes it pasted) so that undo
// takes out exactly that and redo pastes the same again.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/action_history.h"
#include "document/app_services.h"
#include "document/bus_rows.h"
#include "document/bus_values.h"
#include "document/clipboard_transfer.h"
#include "document/commit.h"
#include "document/design_file.h"
#include "document/design_file_io.h"
#include "document/design_files.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/edit_operations.h"
#include "document/load_save.h"
#include "document/merged_values.h"
#include "document/message_times.h"
#include "document/model/large_pages.h"
#include "document/model/lookups.h"
#include "document/model/unique_names.h"
#include "document/model/name_match.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {

// A heap block holding bytes, kept as the one item of a simple list (freed with FreeSimpleList).
struct ByteBlock {
    std::size_t size;
    std::uint8_t data[1];
};

// The file's bytes read straight into such a block (no copy of a large paste in between); none,
// with the reason, when the file cannot be read; std::bad_alloc when no memory holds them.
ListHeader* KeepFileBytes(const std::string& path, std::string* reason) {
    std::FILE* file = OpenFileForReading(path, reason);
    if (!file) return nullptr;
    struct stat info {};
    const std::size_t size = ::fstat(fileno(file), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    auto* block = static_cast<ByteBlock*>(std::malloc(sizeof(ByteBlock) + size));
    if (!block) {
        std::fclose(file);
        throw std::bad_alloc();  // told as running out of memory, as every read is
    }
    // Fresh memory costs more to fault in a small page at a time than the read costs to fill it.
    AdviseLargePages(block->data, size);
    const bool read = std::fread(block->data, 1, size, file) == size;
    std::fclose(file);
    ListHeader* list = read ? ListCreate() : nullptr;
    if (!list || !ListAppend(list, block)) {
        if (reason) *reason = std::strerror(read ? ENOMEM : EIO);
        std::free(block);
        if (list) ListDestroy(list, nullptr);
        return nullptr;
    }
    block->size = size;
    return list;
}

void AddPair(ListHeader* added, std::int32_t kind, const char* name) {
    auto* pair = static_cast<NamePair*>(std::malloc(sizeof(NamePair)));
    if (!pair) return;
    pair->flag = kind;
    pair->name = CopyHeapText(name);
    if (!ListAppend(added, pair)) FreeNamePair(pair);
}

// A paste records the objects it added under their kind; parameters under their own code.
constexpr std::int32_t kAddedParameter = 100;

std::string TimeKey(double time) { return StringPrintf("%.17g", time); }

bool ParseAnnotationName(const char* name, std::int32_t* id) {
    static const char kPrefix[] = "@&-Annot";
    if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return false;
    int value = 0;
    if (!ParseInt(name + sizeof kPrefix - 1, &value)) return false;
    *id = value;
    return true;
}

const char* NameOrEmpty(const char* name) { return name ? name : ""; }

// Appends every node of loaded after the nodes of own; own is made when none and loaded has
// items (a diagram without such a list keeps none). loaded is freed.
ListHeader* Concatenate(ListHeader* own, ListHeader* loaded) {
    if (!own && ListCount(loaded) > 0) own = ListCreate();
    if (loaded) {
        if (own) ListSplice(own, loaded, nullptr);
        ListDestroy(loaded, nullptr);
    }
    return own;
}

// Whether the loaded bit row stands directly above its own loaded bus (and goes with it).
bool AboveItsOwnBus(SListNode* bitRowNode) {
    SListNode* owner = FindOwnerBusNode(bitRowNode);
    if (!owner || KindOf(owner->item) != kKindBus) return false;
    const auto* row = static_cast<const Waveform*>(bitRowNode->item);
    const auto* bus = static_cast<const Waveform*>(owner->item);
    return NamesEqual(row->name, StringPrintf("%s_%d", BusBaseName(bus->name).c_str(), row->bitIndex).c_str());
}

// Loaded bit rows standing above their own shown bus stay with it, each with its own fields; those
// above a condensed bus go; one copied without its bus arrives as a signal with its levels.
void SettleLoadedBitRows(ListHeader* rows) {
    for (SListNode* n = SFirst(rows); n;) {
        SListNode* next = n->next;
        if (IsWaveformKind(KindOf(n->item)) && static_cast<Waveform*>(n->item)->bitRow) {
            auto* row = static_cast<Waveform*>(n->item);
            if (AboveItsOwnBus(n)) {
                if (static_cast<const Waveform*>(FindOwnerBusNode(n)->item)->condensed)
                    ListRemove(rows, n, FreeWaveformItem);
            } else {
                row->kind = kKindSignal;
                row->bitRow = 0;
                row->bitIndex = -1;
                row->condensed = 1;
                row->bitCount = row->msb = row->lsb = row->radix = 0;
                row->initialValue[0] = '\0';
            }
        }
        n = next;
    }
}

// The names in use among items, case folded, each with how many items carry it.
class NamesInUse {
public:
    void Add(const char* name, int count = 1) { m_count[FoldedName(NameOrEmpty(name))] += count; }
    bool Has(const char* name) const {
        const auto at = m_count.find(FoldedName(NameOrEmpty(name)));
        return at != m_count.end() && at->second > 0;
    }
    // A copy's name for the item named name ("%s-%d" from it, in use by no item); counted in use
    // from now on in its place.
    std::string TakeCopyName(const char* name) {
        char fresh[kNameSize];
        MakeUniqueCopyName(name, fresh, sizeof fresh, [this](const char* candidate) { return Has(candidate); });
        Add(name, -1);
        Add(fresh);
        return fresh;
    }
    // A bus's copy keeps its bit range last ("D-1[7:0]" for "D[7:0]"), so that the bit rows its
    // name gives ("D-1_0", ...) are not the original's.
    std::string TakeBusCopyName(const char* name) {
        char fresh[kNameSize];
        MakeUniqueBusCopyName(name, fresh, sizeof fresh, [this](const char* candidate) { return Has(candidate); });
        Add(name, -1);
        Add(fresh);
        return fresh;
    }

private:
    std::unordered_map<std::string, int> m_count;
};

// Gives every loaded item whose name an item of the diagram's own list carries a copy's name
// that neither list uses, through the names in use rather than walks along the lists.
template <class T>
void RenameClashing(ListHeader* loaded, const ListHeader* own) {
    NamesInUse ownNames, inUse;
    for (const T* item : SItems<const T>(own)) {
        ownNames.Add(item->name);
        inUse.Add(item->name);
    }
    for (const T* item : SItems<const T>(loaded)) inUse.Add(item->name);
    for (T* item : SItems<T>(loaded))
        if (ownNames.Has(item->name)) CopyName(item->name, inUse.TakeCopyName(item->name).c_str());
}

// A drawing or an annotation ("@&-Annot%d") taken out of its list into entry; nothing when none has the name.
void TakeNamedObject(CTimingDoc& doc, const char* name, RemovedObjectEntry* entry) {
    if (SListNode* d = FindNamedItem(name, doc.m_drawings)) {
        entry->object = d->item;
        ListRemove(doc.m_drawings, d, nullptr);
    } else if (std::int32_t id = 0; ParseAnnotationName(name, &id)) {
        if (SListNode* a = FindAnnotationNodeById(doc.m_annotations, id)) {
            entry->object = a->item;
            ListRemove(doc.m_annotations, a, nullptr);
        }
    }
}

// The annotations' anchors a removal kept, put back with the references of the first row it
// took (rows come back last first, so they are the last put back); freed when it took none.
void GiveAnchorsToFirstRow(ListHeader* removed, ListHeader* anchors) {
    for (auto* entry : DItems<RemovedObjectEntry>(removed)) {
        const std::int32_t kind = KindOf(entry->object);
        if (!IsWaveformKind(kind) && kind != kKindCustomRuler && kind != kKindSeparator) continue;
        try {
            RowReferences::JoinDetached(&entry->dependants, anchors);
        } catch (int) {
            // Out of memory: the annotations come back where the rows put them.
        }
        return;
    }
    FreeObjectList(anchors);
}

// One name after another, each row's references taken when it goes: for rows that something in
// the row list itself hangs on (custom rulers, clock grid lines, derived clocks marked to go).
void RemoveNamedObjectsInTurn(CTimingDoc& doc, const std::vector<const char*>& names, ListHeader* removed,
                              const std::unordered_map<const void*, std::vector<std::string>>& bitRowsOf) {
    for (const char* name : names) {
        auto* entry = static_cast<RemovedObjectEntry*>(std::calloc(1, sizeof(RemovedObjectEntry)));
        if (!entry) break;
        if (SListNode* node = doc.FindWaveformNode(name)) {
            void* row = node->item;
            // What hangs on the row is taken while the row still stands: a ruler right below it
            // comes back after it, and the row comes back above the first item that followed it
            // and stays.
            if (IsWaveformKind(KindOf(row))) {
                const auto bits = bitRowsOf.find(row);
                entry->dependants = doc.References().RemoveRowReferences(
                    GetObjectNamePtr(row), bits != bitRowsOf.end() ? bits->second : std::vector<std::string>());
            }
            entry->name = node->next ? CopyHeapText(GetObjectNamePtr(static_cast<const void*>(node->next->item)))
                                     : nullptr;
            ListRemove(doc.m_waveforms, node, nullptr);
            entry->object = row;
        } else {
            TakeNamedObject(doc, name, entry);
        }
        if (!entry->object) {
            std::free(entry);
            continue;
        }
        if (!DListAppend(removed, entry)) FreeRemovedObjectEntry(entry);
    }
}

}  // namespace

std::string ClipboardTransfer::TempDesignPath() const { return App().MakeProgramPath(TempDesignFileName()); }

bool ClipboardTransfer::SaveToTempFile(ListHeader* names) {
    m_doc.m_selectionNames = names;
    const bool ok = m_doc.Files().StoreDesign(TempDesignPath());
    m_doc.m_selectionNames = nullptr;
    // What was copied stays the user's own.
    if (ok) ::chmod(TempDesignPath().c_str(), 0600);
    return ok;
}

ClipboardTransfer& ClipboardOf(CTimingDoc& doc) { return doc.Clipboard(); }

void ClipboardTransfer::CopySelection(const ListHeader* selection) {
    std::int32_t content = 0;
    ListHeader* names = m_doc.Edits().SelectionToNameList(selection, &content);
    SaveToTempFile(names);
    FreeSimpleList(names);
    m_doc.UpdateAllViews(nullptr, 0, nullptr);
}

void ClipboardTransfer::CutSelection(ListHeader** selection) {
    std::int32_t content = 0;
    ListHeader* names = m_doc.Edits().SelectionToNameList(selection ? *selection : nullptr, &content);
    // A bit row goes only with its bus, which gives it back at once: bit rows alone are copied,
    // and nothing is removed or recorded.
    bool removes = false;
    for (const void* item : SItems<const void>(selection ? *selection : nullptr))
        removes = removes || !IsWaveformKind(KindOf(item)) || !static_cast<const Waveform*>(item)->bitRow;
    // The objects go only once they are safe in the temporary file.
    if (SaveToTempFile(names) && removes)
        Commit(m_doc).Stage(EditRequest(kActCut).TargetList(PayloadKind::kSimpleList, names).Numbers(content)).Push();
    else
        FreeSimpleList(names);
    if (selection && *selection) {
        ListDestroy(*selection, nullptr);
        *selection = nullptr;
    }
}

bool ClipboardTransfer::CanReadForMerge(const std::string& path) {
    std::string reason;
    if (std::FILE* file = OpenFileForReading(path, &reason)) {
        std::fclose(file);
        return true;
    }
    m_doc.Files().ReportSaveLoadException(path, reason, false);
    return false;
}

void ClipboardTransfer::Paste(double x, double y) {
    const std::string path = TempDesignPath();
    // Nothing to paste (no copy yet, or the file went): nothing is recorded.
    if (!CanReadForMerge(path)) return;
    Commit(m_doc).Stage(EditRequest(kActPaste).TargetName(path.c_str()).Times(x, y)).Push();
}

void ClipboardTransfer::MergeDiagrams() {
    std::string path;
    if (!App().AskFileName(true, App().GetLastFolder(), "Design File", "vld", path)) return;
    if (!CanReadForMerge(path)) return;
    Commit(m_doc).Stage(EditRequest(kActMerge).TargetName(path.c_str())).Push();
}

// ---- removal and restoration of named objects (cut, and the deletion of several objects) ----

ListHeader* ClipboardTransfer::RemoveNamedObjects(ListHeader* names) {
    ListHeader* removed = ListCreate();
    if (!removed) return nullptr;
    std::vector<const char*> order;
    for (const char* name : SItems<const char>(names)) order.push_back(name);
    // Given to the first row that goes, as the rows stand now.
    std::unique_ptr<ListHeader, std::int32_t (*)(ListHeader*)> anchors(m_doc.References().KeepAnchors(order),
                                                                       FreeObjectList);
    // The bit rows of the buses that stay come back unchanged; a removed bus's go, and what
    // names them with it.
    BusRows::BitRowsAside bitRows = m_doc.Buses().TakeBitRowsAside();
    std::unordered_map<const void*, std::vector<std::string>> bitRowsOf;
    for (const auto& [bus, rows] : bitRows)
        for (const Waveform* row : rows) bitRowsOf[bus].emplace_back(row->name);
    // Each name's row found in one pass: the first of its name that an earlier name did not take.
    std::unordered_map<std::string, std::vector<SListNode*>> nodesByName;
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next)
        nodesByName[FoldedName(NameOrEmpty(GetObjectNamePtr(static_cast<const void*>(n->item))))].push_back(n);
    std::unordered_map<std::string, std::size_t> takenOfName;
    std::vector<SListNode*> rowNodes(order.size(), nullptr);
    std::vector<const char*> rowTurns(order.size(), nullptr);
    std::unordered_map<std::int32_t, std::size_t> annotationTurn;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string key = FoldedName(NameOrEmpty(order[i]));
        const auto nodes = nodesByName.find(key);
        std::size_t& taken = takenOfName[key];
        if (nodes != nodesByName.end() && taken < nodes->second.size()) {
            rowNodes[i] = nodes->second[taken++];
            if (IsWaveformKind(KindOf(rowNodes[i]->item))) rowTurns[i] = GetObjectNamePtr(rowNodes[i]->item);
        } else if (std::int32_t id = 0; ParseAnnotationName(order[i], &id)) {
            annotationTurn.emplace(id, i);
        }
    }
    // The bit rows of each bus taken go in its turn.
    std::vector<std::pair<std::size_t, std::string>> bitTurns;
    std::vector<const char*> named = rowTurns;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto bits = rowTurns[i] ? bitRowsOf.find(rowNodes[i]->item) : bitRowsOf.end();
        if (bits == bitRowsOf.end()) continue;
        for (const std::string& bit : bits->second) {
            bitTurns.emplace_back(i, bit);
            named.push_back(bit.c_str());
        }
    }
    if (!m_doc.References().RowsDetachAtOnce(named)) {
        RemoveNamedObjectsInTurn(m_doc, order, removed, bitRowsOf);
        m_doc.Buses().PutBitRowsBack(bitRows);
        GiveAnchorsToFirstRow(removed, anchors.release());
        return removed;
    }
    std::vector<RemovedObjectEntry*> entries(order.size(), nullptr);
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* entry = static_cast<RemovedObjectEntry*>(std::calloc(1, sizeof(RemovedObjectEntry)));
        if (!entry) {
            std::fill(rowTurns.begin() + static_cast<std::ptrdiff_t>(i), rowTurns.end(), nullptr);
            break;
        }
        entries[i] = entry;
        if (SListNode* node = rowNodes[i]) {
            entry->name = node->next ? CopyHeapText(GetObjectNamePtr(static_cast<const void*>(node->next->item)))
                                     : nullptr;
            entry->object = node->item;
            ListRemove(m_doc.m_waveforms, node, nullptr);
        }
    }
    // The references of every row at once, after the rows went (as one row's would). An
    // annotation that a row took before the annotation's own turn is that row's.
    std::vector<ListHeader*> dependants = m_doc.References().RemoveRowsReferences(rowTurns, annotationTurn, bitTurns);
    for (std::size_t i = 0; i < order.size(); ++i) {
        RemovedObjectEntry* entry = entries[i];
        if (!entry) {
            if (dependants[i]) FreeObjectList(dependants[i]);
            continue;
        }
        if (!rowNodes[i]) TakeNamedObject(m_doc, order[i], entry);
        entry->dependants = dependants[i];
        if (!entry->object) {
            std::free(entry);
            continue;
        }
        if (!DListAppend(removed, entry)) FreeRemovedObjectEntry(entry);
    }
    m_doc.Buses().PutBitRowsBack(bitRows);
    GiveAnchorsToFirstRow(removed, anchors.release());
    return removed;
}

void ClipboardTransfer::RestoreRemovedObjects(ListHeader** removed) {
    if (!removed || !*removed) return;
    // Rows go back beside the rows they stood by, never among a bus's bit rows; those of the
    // buses that stayed come back unchanged, a restored bus is expanded again.
    BusRows::BitRowsAside bitRows = m_doc.Buses().TakeBitRowsAside();
    std::vector<SListNode*> restoredBuses;
    // The rows by name, kept up as rows come back: no walk down the list for each.
    std::unordered_map<std::string, SListNode*> rowsByName;
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next)
        rowsByName.emplace(FoldedName(NameOrEmpty(GetObjectNamePtr(static_cast<const void*>(n->item)))), n);
    auto rowNamed = [&](const char* name) {
        const auto at = rowsByName.find(FoldedName(name));
        return at != rowsByName.end() ? at->second : m_doc.FindWaveformNode(name);
    };
    bool restoredReferences = false;
    // Last first, so that rows that stood next to each other come back in their order.
    for (DListNode* n = DLast(*removed); n; n = n->prev) {
        auto* entry = static_cast<RemovedObjectEntry*>(n->item);
        void* object = entry->object;
        const std::int32_t kind = KindOf(object);
        if (kind == kKindDrawing) {
            if (!m_doc.m_drawings) m_doc.m_drawings = ListCreate();
            ListAppend(m_doc.m_drawings, object);
        } else if (kind == kKindAnnotation) {
            if (!m_doc.m_annotations) m_doc.m_annotations = ListCreate();
            ListAppend(m_doc.m_annotations, object);
        } else {
            SListNode* following = entry->name ? rowNamed(entry->name) : nullptr;
            SListNode* node = following ? ListInsert(m_doc.m_waveforms, following, kInsertBefore, object)
                                        : ListAppend(m_doc.m_waveforms, object);
            if (node) rowsByName.emplace(FoldedName(NameOrEmpty(GetObjectNamePtr(static_cast<const void*>(object)))), node);
            if (node && kind == kKindBus) restoredBuses.push_back(node);
            if (entry->dependants) {
                restoredReferences = restoredReferences || ListCount(entry->dependants) > 0;
                m_doc.References().RestoreRowReferences(entry->dependants, node, false);
                entry->dependants = nullptr;
            }
        }
        entry->object = nullptr;
        FreeRemovedObjectEntry(entry);
        n->item = nullptr;
    }
    DListDestroy(*removed, kDestroyForward, nullptr);
    *removed = nullptr;
    m_doc.Buses().PutBitRowsBack(bitRows);
    for (SListNode* bus : restoredBuses) m_doc.Buses().UpdateBusRows(bus);
    // With every row back, bit rows too: the annotations follow their rows as they did.
    if (restoredReferences) m_doc.Layout().RecalcLayout(1);
}

// ---- paste and merge ----

void ClipboardTransfer::MergeWaveformRows(ListHeader* setAside, ListHeader* added) {
    // The names in use, kept as rows are renamed, so that no name is looked up along the lists:
    // every item's of the diagram (a clash), and the signals', clocks' and buses' of both lists
    // (what a row's copy name must avoid, its own included).
    NamesInUse ownNames, rowNames;
    for (const void* item : SItems<const void>(setAside)) {
        ownNames.Add(GetObjectNamePtr(item));
        if (IsWaveformKind(KindOf(item))) rowNames.Add(GetObjectNamePtr(item));
    }
    for (const void* item : SItems<const void>(m_doc.m_waveforms))
        if (IsWaveformKind(KindOf(item))) rowNames.Add(GetObjectNamePtr(item));
    std::vector<std::pair<std::string, std::string>> renames;
    auto isBitRow = [](const void* row) {
        return IsWaveformKind(KindOf(row)) && static_cast<const Waveform*>(row)->bitRow;
    };
    auto rename = [&](void* row, const char* fresh) {
        char* name = GetObjectNamePtr(row);
        renames.emplace_back(name, fresh);
        CopyInlineText(name, kNameSize, fresh);
    };
    // The document's waveform list holds the loaded rows here. Bit rows after their buses: a
    // renamed bus's bit rows take its new name, as expanding it would name them.
    for (void* row : SItems<void>(m_doc.m_waveforms)) {
        const char* name = GetObjectNamePtr(row);
        if (isBitRow(row) || !ownNames.Has(name)) continue;
        if (KindOf(row) == kKindBus) {
            rename(row, rowNames.TakeBusCopyName(name).c_str());
        } else if (IsWaveformKind(KindOf(row))) {
            rename(row, rowNames.TakeCopyName(name).c_str());
        } else {
            char fresh[kNameSize];
            MakeUniqueCopyNameIn(KindOf(row), name, fresh, sizeof fresh, m_doc.m_waveforms, setAside);
            rename(row, fresh);
        }
    }
    for (SListNode* n = SFirst(m_doc.m_waveforms); n; n = n->next) {
        if (!isBitRow(n->item)) continue;
        auto* bit = static_cast<Waveform*>(n->item);
        const SListNode* owner = FindOwnerBusNode(n);
        const std::string wanted =
            owner ? StringPrintf("%s_%d", BusBaseName(GetObjectNamePtr(owner->item)).c_str(), bit->bitIndex) : "";
        const bool named = !wanted.empty() && NamesEqual(bit->name, wanted.c_str());
        if (!wanted.empty() && !ownNames.Has(wanted.c_str()) && (named || !rowNames.Has(wanted.c_str()))) {
            if (named) continue;
            rowNames.Add(wanted.c_str());
            rename(bit, wanted.c_str());
        } else if (ownNames.Has(bit->name)) {
            rename(bit, rowNames.TakeCopyName(bit->name).c_str());
        }
    }
    for (void* row : SItems<void>(m_doc.m_waveforms)) AddPair(added, 0, GetObjectNamePtr(row));
    // What names the renamed rows follows them, in one pass (it names no row itself). The
    // diagram's settings are its own: its marked row names one of its own rows, never a copy.
    m_doc.References().RenameReferences(renames, false);
}

void ClipboardTransfer::MergeLoadedList(std::int32_t kind, ListHeader* setAside, ListHeader* added,
                                        const double* position) {
    switch (kind) {
        case kKindAnnotation: {
            std::set<std::int32_t> used;
            for (const Annotation* a : SItems<const Annotation>(setAside)) used.insert(a->id);
            for (Annotation* a : SItems<Annotation>(m_doc.m_annotations)) {
                std::int32_t id = 1;
                while (used.count(id)) ++id;
                a->id = id;
                used.insert(id);
                if (position) {
                    a->x = position[0];
                    a->y = position[1];
                }
                AddPair(added, kKindAnnotation, std::to_string(id).c_str());
            }
            break;
        }
        case kKindRelationship:
            RenameClashing<Relationship>(m_doc.m_relationships, setAside);
            for (Relationship* r : SItems<Relationship>(m_doc.m_relationships)) AddPair(added, kKindRelationship, r->name);
            break;
        case kKindSampleEvent:
            RenameClashing<SampleEvent>(m_doc.m_sampleEvents, setAside);
            for (SampleEvent* e : SItems<SampleEvent>(m_doc.m_sampleEvents)) AddPair(added, kKindSampleEvent, e->name);
            break;
        case kKindFlagEvent:
            RenameClashing<FlagEvent>(m_doc.m_flagEvents, setAside);
            for (FlagEvent* f : SItems<FlagEvent>(m_doc.m_flagEvents)) AddPair(added, kKindFlagEvent, f->name);
            break;
        case kKindTimeBreak:
            for (SListNode* n = SFirst(m_doc.m_timeBreaks); n;) {
                SListNode* next = n->next;
                auto* b = static_cast<TimeBreak*>(n->item);
                bool clash = false;
                for (const TimeBreak* own : SItems<const TimeBreak>(setAside)) clash = clash || own->time == b->time;
                if (clash)
                    ListRemove(m_doc.m_timeBreaks, n, FreeTimeBreak);
                else
                    AddPair(added, kKindTimeBreak, TimeKey(b->time).c_str());
                n = next;
            }
            break;
        case kKindDrawing:
            RenameClashing<Drawing>(m_doc.m_drawings, setAside);
            for (Drawing* d : SItems<Drawing>(m_doc.m_drawings)) {
                if (position) {
                    const double dx = position[0] - (d->x1 + d->x2) / 2.0;
                    const double dy = position[1] - (d->y1 + d->y2) / 2.0;
                    d->x1 += dx;
                    d->x2 += dx;
                    d->y1 += dy;
                    d->y2 += dy;
                }
                AddPair(added, kKindDrawing, d->name);
            }
            break;
        default: break;
    }
}

// With the loaded objects in the document's lists: clips them to the diagram's end (cutAtEnd says
// whether anything was cut or left out there), turns derived clocks without their source into
// base clocks, and gives clashing objects new names.
void ClipboardTransfer::FitLoadedObjects(EditAction* act, const DesignLists& own, ListHeader* added,
                                         bool* orphanedClock, bool* cutAtEnd) {
    ListHeader* clipped = m_doc.References().ClipToDiagramEnd(CommitOf(m_doc));
    *cutAtEnd = ListCount(clipped) > 0;
    FreeObjectList(clipped);
    SettleLoadedBitRows(m_doc.m_waveforms);

    bool bitRowAbove = false;
    for (void* row : SItems<void>(m_doc.m_waveforms)) {
        const bool bitRow = IsWaveformKind(KindOf(row)) && static_cast<Waveform*>(row)->bitRow;
        const bool belowBitRow = std::exchange(bitRowAbove, bitRow);
        if (KindOf(row) == kKindClock) {
            auto* w = static_cast<Waveform*>(row);
            if (w->sourceClock[0] && !m_doc.FindWaveformNode(w->sourceClock)) {
                w->sourceClock[0] = '\0';
                *orphanedClock = true;
            }
        } else if (KindOf(row) == kKindBus && !bitRow && !belowBitRow) {
            // A bus that came without its bit rows arrives condensed.
            static_cast<Waveform*>(row)->condensed = 1;
        }
    }

    const double position[2] = {act->t1, act->t2};
    const double* at = act->doCode == kActPaste ? position : nullptr;
    MergeWaveformRows(own.waveforms, added);
    MergeLoadedList(kKindSampleEvent, own.sampleEvents, added, nullptr);
    MergeLoadedList(kKindFlagEvent, own.flagEvents, added, nullptr);
    MergeLoadedList(kKindAnnotation, own.annotations, added, at);
    MergeLoadedList(kKindTimeBreak, own.timeBreaks, added, nullptr);
    MergeLoadedList(kKindRelationship, own.relationships, added, nullptr);
    MergeLoadedList(kKindDrawing, own.drawings, added, at);
}

bool ClipboardTransfer::PerformPasteOrMerge(EditAction* act) {
    const bool paste = act->doCode == kActPaste;
    const std::string path = act->target.As<const char>();
    // A redo pastes what this paste pasted, whatever was copied since; a merge reads its file
    // and lets the bytes go once read.
    const ListHeader* kept = paste ? act->kept.List() : nullptr;
    ListHeader* read = nullptr;
    DiagramSettings settings = m_doc.m_diagramSettings;
    ClipboardOptions clipboard = m_doc.m_clipboardOptions;
    DesignLists loaded;
    // Out of memory anywhere in the read is refused as the reader's own code is.
    int failure = 0;
    try {
        if (!kept) {
            std::string reason;
            ListHeader* bytes = KeepFileBytes(path, &reason);
            if (!bytes) {
                m_doc.Files().ReportSaveLoadException(path, reason, false);
                return false;
            }
            if (paste) act->kept.TakeList(PayloadKind::kSimpleList, bytes);
            kept = paste ? act->kept.List() : (read = bytes);
        }
        const auto* block = static_cast<const ByteBlock*>(SFirst(kept)->item);
        if (block->size > 0) {
            BinaryReader in(block->data, block->size);
            ReadDesign(in, settings, clipboard, loaded, App().Settings().AnnotationFont);
        }
    } catch (int code) {
        failure = code;
    } catch (const std::bad_alloc&) {
        failure = kDesignNoMemory;
    }
    FreeSimpleList(read);
    if (failure) {
        m_doc.Files().ReportDesignReadError(failure, path);
        FreeDesignLists(loaded);
        return false;
    }
    if (!loaded.waveforms) loaded.waveforms = ListCreate();
    // A merged file's values read in its own unit: those that stand for times are written in the
    // diagram's, the rest named (a pasted copy brings no values).
    const MergedValues namedValues =
        WriteMergedValuesForUnit(loaded, m_doc.m_parameters, settings.valueUnit, m_doc.m_diagramSettings.valueUnit);

    // The loaded objects stand in the document's lists while they are fitted in, so that the
    // renaming cascades and the clipping reach them and nothing else.
    DesignLists own = m_doc.Files().DocumentLists();
    own.parameters = nullptr;
    m_doc.m_waveforms = loaded.waveforms;
    m_doc.m_relationships = loaded.relationships;
    m_doc.m_annotations = loaded.annotations;
    m_doc.m_timeBreaks = loaded.timeBreaks;
    m_doc.m_sampleEvents = loaded.sampleEvents;
    m_doc.m_drawings = loaded.drawings;
    m_doc.m_flagEvents = loaded.flagEvents;

    bool orphanedClock = false;
    bool cutAtEnd = false;
    ListHeader* added = ListCreate();
    // Out of memory half-way: the diagram gets its own lists back and nothing is merged.
    auto giveBack = [&] {
        DesignLists partial = m_doc.Files().DocumentLists();
        partial.parameters = loaded.parameters;  // the loaded ones, never the diagram's own
        FreeDesignLists(partial);
        m_doc.m_waveforms = own.waveforms;
        m_doc.m_relationships = own.relationships;
        m_doc.m_annotations = own.annotations;
        m_doc.m_timeBreaks = own.timeBreaks;
        m_doc.m_sampleEvents = own.sampleEvents;
        m_doc.m_drawings = own.drawings;
        m_doc.m_flagEvents = own.flagEvents;
        FreeNamePairList(added);
        ShowMessage(kNoMoreMemoryText, "Error found", kMsgOk | kMsgIconError);
        return false;
    };
    try {
        FitLoadedObjects(act, own, added, &orphanedClock, &cutAtEnd);
    } catch (int) {
        return giveBack();
    } catch (const std::bad_alloc&) {
        return giveBack();
    }

    m_doc.m_waveforms = Concatenate(own.waveforms, m_doc.m_waveforms);
    m_doc.m_relationships = Concatenate(own.relationships, m_doc.m_relationships);
    m_doc.m_annotations = Concatenate(own.annotations, m_doc.m_annotations);
    m_doc.m_timeBreaks = Concatenate(own.timeBreaks, m_doc.m_timeBreaks);
    m_doc.m_sampleEvents = Concatenate(own.sampleEvents, m_doc.m_sampleEvents);
    m_doc.m_drawings = Concatenate(own.drawings, m_doc.m_drawings);
    m_doc.m_flagEvents = Concatenate(own.flagEvents, m_doc.m_flagEvents);

    // Parameters of a merged file join the diagram's unless it has one of that name already.
    ListHeader* joined = ListCreate();
    for (DListNode* n = DFirst(loaded.parameters); n; n = n->next) {
        auto* p = static_cast<Parameter*>(n->item);
        if (FindParameterByName(p->name, m_doc.m_parameters)) continue;
        if (!m_doc.m_parameters) m_doc.m_parameters = ListCreate();
        if (m_doc.m_parameters && DListAppend(m_doc.m_parameters, p)) {
            AddPair(added, kAddedParameter, p->name);
            n->item = nullptr;
            if (joined) DListAppend(joined, p);
        }
    }
    if (loaded.parameters) DListDestroy(loaded.parameters, kDestroyForward, FreeParameter);
    // Values written for the diagram's unit change what the formulas over them give: the joined
    // parameters, and what names them, are worked out again.
    if (!namedValues.written.empty()) {
        m_doc.Parameters().CollectDependentParameters(nullptr, &joined);
        m_doc.Parameters().ReevaluateParameters(joined);
    }
    if (joined) DListDestroy(joined, kDestroyForward, nullptr);

    act->before.TakeList(PayloadKind::kNamePairList, added);

    m_doc.Timing().RegenerateClockEdges();
    // The values of merged relationships from older files become parameters: they were added too.
    std::set<std::string> before;
    for (const Parameter* p : DItems<const Parameter>(m_doc.m_parameters)) before.insert(p->name ? p->name : "");
    m_doc.Files().ConvertOldDesign();
    for (const Parameter* p : DItems<const Parameter>(m_doc.m_parameters))
        if (p->name && !before.count(p->name)) AddPair(added, kAddedParameter, p->name);
    SettleAddedRows(added);
    // The loaded buses are condensed and their bit rows settled: the diagram's own buses and bit
    // rows stay exactly as they were.
    m_doc.Layout().RecalcLayout(1);
    TellCutAtEnd(*act, cutAtEnd);
    if (orphanedClock)
        ShowMessage("Some derived clock are being pasted without their source reference clock, they have been "
                    "translated to Basic clock",
                    "Warning", kMsgOk | kMsgIconInformation);
    if (!namedValues.unsure.empty() || !namedValues.kept.empty()) TellNamedValues(path, settings.valueUnit, namedValues);
    return true;
}

// The delays on the rows added hold: one valued by a parameter the diagram had already under
// its name takes the diagram's value, not the one its file placed its edges by. They tie added
// rows only, which undo takes away whole.
void ClipboardTransfer::SettleAddedRows(const ListHeader* added) {
    std::vector<Waveform*> rows;
    for (const NamePair* pair : SItems<const NamePair>(added))
        if (pair->flag == 0)
            if (SListNode* n = m_doc.FindWaveformNode(pair->name ? pair->name : ""); n && IsWaveformKind(KindOf(n->item)))
                rows.push_back(static_cast<Waveform*>(n->item));
    if (rows.empty()) return;
    ListHeader* changed = nullptr;
    m_doc.Delays().SettleDelaysOnRows(std::move(rows), &changed);
    if (changed) ListDestroy(changed, FreeWaveformItem);
}

void ClipboardTransfer::TellNamedValues(const std::string& path, int fileUnit, const MergedValues& named) {
    const char* own = TimeUnitLabel(m_doc.m_diagramSettings.valueUnit);
    const std::size_t slash = path.find_last_of('/');
    std::string text = "'" + path.substr(slash == std::string::npos ? 0 : slash + 1) + "' reads its values in " +
                       TimeUnitLabel(fileUnit) + ", this diagram in " + own + ": its plain numbers and ranges were " +
                       "read as times and written in " + own + ".";
    if (!named.unsure.empty()) {
        text += "\nNo relationship reads these as times; a count or a ratio among them needs its number back:";
        for (const std::string& line : named.unsure) text += "\n    " + line;
    }
    if (!named.kept.empty()) {
        text += std::string("\nThese were kept as written and now read in ") + own + "; check them:";
        for (const std::string& line : named.kept) text += "\n    " + line;
    }
    ShowMessage(text, "Merge Diagrams", kMsgOk | kMsgIconWarning);
}

// The user can lengthen the diagram, undo and paste again: the cut must not pass unseen, and the
// word of it must not outlive it.
void ClipboardTransfer::TellCutAtEnd(const EditAction& act, bool cut) {
    if (!cut) return TakeBackCutNotice();
    const DiagramSettings& d = m_doc.m_diagramSettings;
    m_cutNotice = std::string(act.doCode == kActPaste ? "Pasted" : "Merged") + " rows cut at the end of the diagram, " +
                  ReadableTime(d.endOfDiagram, d.shownUnit);
    m_cutNoticeStep = act.sequence;
    App().ShowStatusNotice(m_cutNotice);
}

void ClipboardTransfer::TakeBackCutNotice() {
    if (m_cutNotice.empty()) return;
    App().EndStatusNotice(m_cutNotice);
    m_cutNotice.clear();
}

void ClipboardTransfer::RemovePastedObjects(ListHeader** added) {
    if (!added || !*added) return;
    // Only what was added goes: the diagram's own bit rows stay as they are, above their buses.
    for (const NamePair* pair : SItems<const NamePair>(*added)) {
        const char* name = pair->name ? pair->name : "";
        switch (pair->flag) {
            case 0:
                if (SListNode* n = m_doc.FindWaveformNode(name)) {
                    m_doc.Buses().RemoveBusBitRows(n);
                    ListRemove(m_doc.m_waveforms, n, FreeWaveformItem);
                }
                break;
            case kKindAnnotation: {
                int id = 0;
                if (ParseInt(name, &id))
                    if (SListNode* n = FindAnnotationNodeById(m_doc.m_annotations, id))
                        ListRemove(m_doc.m_annotations, n, FreeAnnotation);
                break;
            }
            case kKindRelationship:
                if (SListNode* n = FindRelationshipByName(name, m_doc.m_relationships))
                    ListRemove(m_doc.m_relationships, n, FreeRelationship);
                break;
            case kKindSampleEvent:
                if (SListNode* n = FindNamedItem(name, m_doc.m_sampleEvents))
                    ListRemove(m_doc.m_sampleEvents, n, FreeSampleEvent);
                break;
            case kKindFlagEvent:
                if (SListNode* n = FindFlagEventByName(name, m_doc.m_flagEvents))
                    ListRemove(m_doc.m_flagEvents, n, FreeFlagEvent);
                break;
            case kKindDrawing:
                if (SListNode* n = FindNamedItem(name, m_doc.m_drawings))
                    ListRemove(m_doc.m_drawings, n, FreeDrawing);
                break;
            case kKindTimeBreak:
                for (SListNode* n = SFirst(m_doc.m_timeBreaks); n; n = n->next)
                    if (TimeKey(static_cast<TimeBreak*>(n->item)->time) == name) {
                        ListRemove(m_doc.m_timeBreaks, n, FreeTimeBreak);
                        break;
                    }
                break;
            case kAddedParameter:
                if (DListNode* n = FindParameterByName(name, m_doc.m_parameters))
                    DListRemove(m_doc.m_parameters, n, FreeParameter);
                break;
            default: break;
        }
    }
    FreeNamePairList(*added);
    *added = nullptr;
}

CTimingDoc::ActionOutcome CTimingDoc::PerformClipboardAction(EditAction* act, bool undo) {
    switch (act->doCode) {
        case kActCut: {
            if (undo) {
                // The temporary file keeps whatever was copied last.
                auto* removed = act->before.ReleaseAs<ListHeader>();
                Clipboard().RestoreRemovedObjects(&removed);
                return ActionOutcome::kRedraw;
            }
            auto* names = act->target.As<ListHeader>();
            if (!Clipboard().SaveToTempFile(names)) return ActionOutcome::kDone;
            act->before.TakeList(PayloadKind::kRemovedList, Clipboard().RemoveNamedObjects(names));
            return ActionOutcome::kRedraw;
        }
        case kActPaste:
        case kActMerge: {
            if (!undo)
                return Clipboard().PerformPasteOrMerge(act) ? ActionOutcome::kRedraw : ActionOutcome::kRefused;
            if (act->sequence == Clipboard().m_cutNoticeStep) Clipboard().TakeBackCutNotice();
            auto* added = act->before.ReleaseAs<ListHeader>();
            Clipboard().RemovePastedObjects(&added);
            Layout().RecalcLayout(1);
            return ActionOutcome::kRedraw;
        }
        default: return ActionOutcome::kUnknown;
    }
}
