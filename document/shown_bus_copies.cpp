/*
 * Keeps undo copies of shown buses. ShownBusRecorder is told before a row changes and copies that
 * row's whole group (bit rows top first, then the bus) once per step, together with the
 * relationship, sample event and annotation numbers that name its transitions. Finish drops each
 * copy whose rows and references still match the document and hands over the rest. Restore finds
 * each bus by name, brings its bit rows back to the copied count, assigns every row its copy under
 * the commit, then writes the copied numbers back into the records that name them.
 */
#include "document/shown_bus_copies.h"

#include <algorithm>

#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/stored_alike.h"
#include "document/timing_doc.h"

namespace {

// Only an expanded bus counts; a condensed one has no bit rows above it.
bool IsShownBus(const void* item) {
    if (!IsWaveformKind(KindOf(item))) return false;
    const auto* w = static_cast<const Waveform*>(item);
    return w->kind == kKindBus && !w->bitRow && !w->condensed;
}

bool IsBitRow(const void* item) { return IsWaveformKind(KindOf(item)) && static_cast<const Waveform*>(item)->bitRow; }

// The rows directly above node that are bit rows, top first.
std::vector<SListNode*> BitRowNodesAbove(const ListHeader* rows, SListNode* node) {
    std::vector<SListNode*> above;
    // Walks upward one previous node at a time and stops at the first row that is not a bit row,
    // or at the top; inserting at the front keeps top-first order, e.g. rows A,b1,b2,Bus give
    // {b1,b2} for Bus.
    for (SListNode* at = FindPreviousNode(rows, node); at && IsBitRow(at->item); at = FindPreviousNode(rows, at))
        above.insert(above.begin(), at);
    return above;
}

}  // namespace

ShownBusCopies::~ShownBusCopies() {
    for (Bus& bus : m_buses)
        for (Waveform* row : bus.rows) FreeWaveformItem(row);
}

std::vector<ShownBusCopies::Reference> ShownBusCopies::ReferencesOf(const CTimingDoc& doc,
                                                                     const std::vector<Waveform*>& rows) {
    // A bit row's records are made again from its bus's, which renumbers what names them too.
    std::vector<Reference> out;
    // Returns the copy's own name pointer, so a Reference stores the row's spelling as copied
    // rather than the record's.
    auto rowOf = [&rows](const char* name) -> const char* {
        for (const Waveform* w : rows)
            if (NamesEqual(w->name, name)) return w->name;
        return nullptr;
    };
    std::vector<const char*> names;
    for (const Waveform* w : rows) names.push_back(w->name);
    // The delay index is a cache over the lists: reading it writes no record.
    for (const Relationship* r : const_cast<CTimingDoc&>(doc).Delays().RelationshipsOnRows(names)) {
        if (const char* row = rowOf(r->startRow)) out.push_back({Reference::kStart, r->name, 0, r->startEdge, row});
        if (const char* row = rowOf(r->endRow)) out.push_back({Reference::kEnd, r->name, 0, r->endEdge, row});
    }
    for (const SampleEvent* s : SItems<SampleEvent>(doc.m_sampleEvents))
        if (const char* row = rowOf(s->triggerRow)) out.push_back({Reference::kSample, s->name, 0, s->edge, row});
    for (const Annotation* a : SItems<Annotation>(doc.m_annotations))
        if (const char* row = rowOf(a->rowName); row && a->edgeIndex != kAnyEdge)
            out.push_back({Reference::kAnnotation, "", a->id, a->edgeIndex, row});
    return out;
}

void ShownBusCopies::Add(const CTimingDoc& doc, const std::vector<const Waveform*>& rows) {
    Bus& bus = m_buses.emplace_back();
    for (const Waveform* row : rows) {
        Waveform* copy = CopyWaveform(row, 1);
        // The copies already pushed belong to bus, which is in m_buses, so the destructor frees
        // them even after this throw.
        if (!copy) throw -3;
        bus.rows.push_back(copy);
    }
    bus.references = ReferencesOf(doc, bus.rows);
}

bool ShownBusCopies::SameRows(const CTimingDoc& doc, const Bus& bus) {
    const Waveform* copy = bus.rows.back();
    SListNode* node = doc.FindWaveformNode(copy->name);
    if (!node || !StoredAlike(node->item, copy)) return false;
    const std::vector<SListNode*> above = BitRowNodesAbove(doc.m_waveforms, node);
    // A bit row extra or missing above the bus makes the group differ, even if every row present
    // matches.
    if (above.size() + 1 != bus.rows.size()) return false;
    for (std::size_t k = 0; k < above.size(); ++k)
        if (!StoredAlike(above[k]->item, bus.rows[k])) return false;
    return true;
}

bool ShownBusCopies::Unchanged(const CTimingDoc& doc, std::size_t k) const {
    const Bus& bus = m_buses[k];
    return SameRows(doc, bus) && ReferencesOf(doc, bus.rows) == bus.references;
}

void ShownBusCopies::PutReferences(CTimingDoc& doc, const Bus& bus) {
    Commit& commit = CommitOf(doc);
    for (const Reference& ref : bus.references) {
        const char* name = ref.row.c_str();
        switch (ref.kind) {
            case Reference::kStart:
            case Reference::kEnd:
                // The delay index gives the row's relationships, narrowed to the copied name; each
                // end is set only when that end lies on this row, so a relationship between two
                // rows of the group takes each number from its own reference.
                for (Relationship* r : doc.Delays().RelationshipsOnRow(name)) {
                    if (ref.name != r->name) continue;
                    commit.Modify(r);
                    if (ref.kind == Reference::kStart && NamesEqual(r->startRow, name)) r->startEdge = ref.number;
                    if (ref.kind == Reference::kEnd && NamesEqual(r->endRow, name)) r->endEdge = ref.number;
                }
                break;
            case Reference::kSample:
                for (SampleEvent* s : SItems<SampleEvent>(doc.m_sampleEvents))
                    if (ref.name == s->name && NamesEqual(s->triggerRow, name)) {
                        commit.Modify(s);
                        s->edge = ref.number;
                    }
                break;
            case Reference::kAnnotation:
                for (Annotation* a : SItems<Annotation>(doc.m_annotations))
                    if (a->id == ref.id && NamesEqual(a->rowName, name)) a->edgeIndex = ref.number;
                break;
        }
    }
}

bool ShownBusCopies::Restore(CTimingDoc& doc) const {
    bool changed = false;
    for (const Bus& bus : m_buses) {
        const Waveform* busCopy = bus.rows.back();
        SListNode* node = doc.FindWaveformNode(busCopy->name);
        // A bus deleted, renamed or turned into another kind since the copy was taken is skipped,
        // and its references are not put back.
        if (!node || !IsWaveformKind(KindOf(node->item)) || static_cast<Waveform*>(node->item)->kind != kKindBus)
            continue;
        if (!SameRows(doc, bus)) {
            changed = true;
            // Each row keeps its record (the views and what is kept hold them) and takes its
            // copy's fields and records; bit rows are removed or added only where their number
            // differs.
            std::vector<SListNode*> above = BitRowNodesAbove(doc.m_waveforms, node);
            const std::size_t bits = bus.rows.size() - 1;
            // Excess bit rows are removed from the top, e.g. 4 live against 2 copied removes the
            // top two, each reported as a removal.
            while (above.size() > bits) {
                ListRemove(doc.m_waveforms, above.front(), FreeWaveformItem);
                above.erase(above.begin());
                ChangesOf(doc).Removed();
            }
            while (above.size() < bits) {
                // Missing rows are inserted above the current top, taking copies from the lowest
                // missing one upward: with 3 copied and 1 live, the first pass copies rows[1], the
                // second rows[0], giving rows[0], rows[1], live.
                Waveform* row = CopyWaveform(bus.rows[bits - above.size() - 1], 1);
                if (!row) throw -3;
                SListNode* added = ListInsert(doc.m_waveforms, above.empty() ? node : above.front(), kInsertBefore, row);
                // The list does not yet own row, so it is freed here before throwing.
                if (!added) {
                    FreeWaveformItem(row);
                    throw -3;
                }
                above.insert(above.begin(), added);
                ChangesOf(doc).Added();
            }
            above.push_back(node);
            // With node appended, above and bus.rows line up one to one with the bus last, so each
            // live record takes the copy at its own place, including the rows just inserted.
            for (std::size_t k = 0; k < above.size(); ++k) {
                auto* live = static_cast<Waveform*>(above[k]->item);
                AssignWaveform(live, bus.rows[k]);
                CommitOf(doc).Modify(live);
            }
        }
        // References are written even when the rows were alike, since a step may renumber them
        // alone; changed stays false in that case.
        PutReferences(doc, bus);
    }
    return changed;
}

void ShownBusRecorder::BeforeChange(const Waveform* row) {
    if (m_all || !row || m_copied.count(row)) return;
    // A bus the step finds condensed shows no bit rows to put back: one it goes on to show is
    // not copied as it then stands, which its undo would show again.
    if (!InShownBus(row)) {
        // A condensed bus is marked as seen, so that if the step then expands it, CopyBuses skips
        // it and its new bit rows are not copied.
        if (row->kind == kKindBus) m_copied.insert(row);
        return;
    }
    CopyBuses(row);
}

void ShownBusRecorder::BeforeAnyChange() {
    if (m_all) return;
    // A change to rows not named copies every shown bus not yet copied, and m_all then turns later
    // notices into no-ops.
    CopyBuses(nullptr);
    m_all = true;
}

void ShownBusRecorder::CopyBuses(const Waveform* row) {
    if (row) {
        // Given a row, the bus rows' index yields its group directly; a row in no shown group, or
        // in a group already copied, is left alone.
        const BusRows::ShownGroup g = m_doc.Buses().ShownGroupOf(row);
        if (!g.bus || m_copied.count(static_cast<const Waveform*>(g.bus->item))) return;
        std::vector<const Waveform*> group(g.above.begin(), g.above.end());
        group.push_back(static_cast<const Waveform*>(g.bus->item));
        if (!m_copies) m_copies = std::make_shared<ShownBusCopies>();
        m_copies->Add(m_doc, group);
        m_copied.insert(group.begin(), group.end());
        return;
    }
    std::vector<const Waveform*> group;  // the bit rows met since the last other row, then a bus
    for (const void* item : SItems<const void>(m_doc.m_waveforms)) {
        if (IsBitRow(item)) {
            group.push_back(static_cast<const Waveform*>(item));
            continue;
        }
        if (IsShownBus(item)) {
            group.push_back(static_cast<const Waveform*>(item));
            // Without a row, every shown bus is wanted; with one, only the group containing it is
            // wanted, and the walk stops there.
            const bool wanted = !row || std::find(group.begin(), group.end(), row) != group.end();
            if (wanted && !m_copied.count(group.back())) {
                if (!m_copies) m_copies = std::make_shared<ShownBusCopies>();
                m_copies->Add(m_doc, group);
                m_copied.insert(group.begin(), group.end());
            }
            if (row && wanted) return;
        }
        // Any other row, and a bus once handled, resets the group, so bit rows never carry over to
        // a later bus.
        group.clear();
    }
}

std::shared_ptr<const ShownBusCopies> ShownBusRecorder::Finish() {
    if (!m_copies) return nullptr;
    // A bus the step came near and left as it was needs nothing on undo.
    std::vector<ShownBusCopies::Bus>& buses = m_copies->m_buses;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < buses.size(); ++k) {
        if (m_copies->Unchanged(m_doc, k)) {
            for (Waveform* copy : buses[k].rows) FreeWaveformItem(copy);
        } else {
            // Kept buses are moved to the front in order, over discarded entries whose copies were
            // just freed.
            if (kept != k) buses[kept] = std::move(buses[k]);
            ++kept;
        }
    }
    buses.resize(kept);
    // With no copy kept the result is nullptr, and all state is reset so the recorder can serve
    // another step.
    std::shared_ptr<const ShownBusCopies> copies = buses.empty() ? nullptr : std::move(m_copies);
    m_copies.reset();
    m_copied.clear();
    m_all = false;
    return copies;
}
