// Smoothing and unsmoothing of edge lists, the shifting of the edge references that follow them,
// and the order of flag rows.
#include "document/diagram_timing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/model/name_match.h"
#include "document/relationship_layout.h"

namespace {

bool Mergeable(std::int32_t state) { return state == kStateHigh || state == kStateLow || state == kStateHighZ; }

bool MergesWithNext(const Edge* e, const Edge* next) { return e->state == next->state && Mergeable(e->state); }

// The new number of a reference after records merged: each merge at (original) record index o
// takes 2 off every reference above o.
std::int32_t ShiftedReference(std::int32_t v, const std::vector<std::int32_t>& merges) {
    auto below = std::lower_bound(merges.begin(), merges.end(), v) - merges.begin();
    return v - 2 * static_cast<std::int32_t>(below);
}

// The key of an edge reference: its holder's kind, its own name (or id) and which field it is.
std::string ReferenceKey(char kind, const std::string& holder, char field) {
    std::string key{kind, field};
    key += FoldedName(holder.c_str());
    return key;
}

// Calls field(number, key) for every edge reference of the diagram; key() names it.
template <class F>
void ForEachEdgeReference(DiagramContent& content, F field) {
    for (Relationship* r : SItems<Relationship>(content.m_relationships)) {
        field(r->startRow, r->startEdge, [r] { return ReferenceKey('R', r->name, 's'); });
        field(r->endRow, r->endEdge, [r] { return ReferenceKey('R', r->name, 'e'); });
    }
    for (Annotation* a : SItems<Annotation>(content.m_annotations))
        field(a->rowName, a->edgeIndex, [a] { return ReferenceKey('A', std::to_string(a->id), 'e'); });
    for (SampleEvent* s : SItems<SampleEvent>(content.m_sampleEvents))
        field(s->triggerRow, s->edge, [s] { return ReferenceKey('S', s->name, 'e'); });
}

}  // namespace

// ---- references ----

void DiagramTiming::ShiftEdgeReferences(const Waveform* w, std::int32_t index, std::int32_t count) {
    const std::int32_t d = 2 * count;
    for (Relationship* r : SItems<Relationship>(m_content.m_relationships)) {
        if (NamesEqual(r->startRow, w->name) && r->startEdge > index) r->startEdge += d;
        if (NamesEqual(r->endRow, w->name) && r->endEdge > index) r->endEdge += d;
    }
    if (m_content.m_relationships) m_layout.RecalcLayout(1);
    for (Annotation* a : SItems<Annotation>(m_content.m_annotations))
        if (NamesEqual(a->rowName, w->name) && a->edgeIndex > index) a->edgeIndex += d;
    for (SampleEvent* s : SItems<SampleEvent>(m_content.m_sampleEvents))
        if (NamesEqual(s->triggerRow, w->name) && s->edge > index) s->edge += d;
}

void DiagramTiming::ShiftMergedReferences(const Waveform* w, const std::vector<std::int32_t>& merges) {
    if (merges.empty()) return;
    for (Relationship* r : SItems<Relationship>(m_content.m_relationships)) {
        if (NamesEqual(r->startRow, w->name)) r->startEdge = ShiftedReference(r->startEdge, merges);
        if (NamesEqual(r->endRow, w->name)) r->endEdge = ShiftedReference(r->endEdge, merges);
    }
    if (m_content.m_relationships) m_layout.RecalcLayout(1);
    for (Annotation* a : SItems<Annotation>(m_content.m_annotations))
        if (NamesEqual(a->rowName, w->name)) a->edgeIndex = ShiftedReference(a->edgeIndex, merges);
    for (SampleEvent* s : SItems<SampleEvent>(m_content.m_sampleEvents))
        if (NamesEqual(s->triggerRow, w->name)) s->edge = ShiftedReference(s->edge, merges);
}

// ---- smoothing ----

void DiagramTiming::SmoothRecords(Waveform* w) {
    RenumberEdges(w);
    // Merges are collected with the record indices the references see at the time of each merge
    // and shifted in one pass, which gives the same numbers as shifting after every merge.
    std::vector<std::int32_t> merges;
    SListNode* n = SFirst(w->edges);
    while (n && n->next) {
        Edge* e = static_cast<Edge*>(n->item);
        Edge* next = static_cast<Edge*>(n->next->item);
        if (MergesWithNext(e, next)) {
            // The first record stays: it keeps the transition that opens the merged state with
            // its own uncertainty and label; the record after it only lends its duration.
            e->duration += next->duration;
            merges.push_back(next->index - 2);
            ListRemove(w->edges, n->next, FreeEdge);
            continue;
        }
        n = n->next;
    }
    RenumberEdges(w);
    if (m_pendingShifts) {
        if (!merges.empty()) (*m_pendingShifts)[FoldedName(w->name)].push_back(std::move(merges));
        return;
    }
    ShiftMergedReferences(w, merges);
}

bool DiagramTiming::HasLevelsToMerge(const Waveform* w) {
    for (SListNode* n = SFirst(w->edges); n && n->next; n = n->next)
        if (MergesWithNext(static_cast<const Edge*>(n->item), static_cast<const Edge*>(n->next->item))) return true;
    return false;
}

bool DiagramTiming::SmoothRows(const std::vector<Waveform*>& rows, EdgeReferenceWrites* renumbered) {
    RelationshipLayout::LayoutBatch batch(m_layout);
    // Each row's merges are kept, then every reference is shifted in one pass over the
    // references: the same numbers as shifting after each row, without a pass per row.
    PendingShifts pending;
    m_pendingShifts = &pending;
    try {
        for (Waveform* w : rows) SmoothWaveform(w);
    } catch (...) {
        m_pendingShifts = nullptr;
        throw;
    }
    m_pendingShifts = nullptr;
    if (pending.empty()) return false;
    ForEachEdgeReference(m_content, [&](const char* row, std::int32_t& number, auto key) {
        auto it = pending.find(FoldedName(row));
        if (it == pending.end()) return;
        const std::int32_t was = number;
        for (const std::vector<std::int32_t>& merges : it->second) number = ShiftedReference(number, merges);
        if (renumbered && number != was) renumbered->writes.push_back({key(), was, number});
    });
    if (m_content.m_relationships) m_layout.RecalcLayout(1);
    return true;
}

void DiagramTiming::WriteBackEdgeReferences(const EdgeReferenceWrites& renumbered) {
    if (renumbered.writes.empty()) return;
    std::unordered_map<std::string, const EdgeReferenceWrite*> byKey;
    for (const EdgeReferenceWrite& w : renumbered.writes) byKey.emplace(w.holder, &w);
    ForEachEdgeReference(m_content, [&](const char*, std::int32_t& number, auto key) {
        const auto at = byKey.find(key());
        if (at != byKey.end() && at->second->after == number) number = at->second->before;
    });
    if (m_content.m_relationships) m_layout.RecalcLayout(1);
}

void DiagramTiming::SmoothWaveform(Waveform* w) {
    RelationshipLayout::LayoutBatch batch(m_layout);
    // A shown bus's bit rows hold the bus's records, each with its bit's level: two of one level
    // are two values of the bus, which the bit rows show again as soon as they follow it. Only
    // the bus's own records merge.
    SmoothRecords(w);
}

void DiagramTiming::UnsmoothWaveform(Waveform* w, const ListHeader* earlier, bool shiftReferences) {
    SListNode* copyNode = m_content.FindWaveformNode(w->name, earlier);
    if (!copyNode || !IsWaveformKind(KindOf(copyNode->item))) return;
    auto* copy = static_cast<const Waveform*>(copyNode->item);
    RelationshipLayout::LayoutBatch batch(m_layout);
    std::int32_t i = 0;
    SListNode* r = SFirst(w->edges);
    SListNode* c = SFirst(copy->edges);
    while (r && c) {
        Edge* record = static_cast<Edge*>(r->item);
        // The copy's records that add up to this record's duration.
        std::vector<const Edge*> pieces{static_cast<const Edge*>(c->item)};
        double sum = pieces.back()->duration;
        SListNode* cur = c;
        while (std::fabs(sum - record->duration) > 1.0 && cur->next) {
            cur = cur->next;
            pieces.push_back(static_cast<const Edge*>(cur->item));
            sum += pieces.back()->duration;
        }
        // A copy that runs out before the durations match has nothing to give back.
        if (std::fabs(sum - record->duration) > 1.0) break;
        std::int32_t count = static_cast<std::int32_t>(pieces.size()) - 1;
        SListNode* after = r->next;
        if (count > 0) {
            for (const Edge* piece : pieces) {
                Edge* e = CopyEdge(piece);
                if (!e) throw -3;
                if (!ListInsert(w->edges, r, kInsertBefore, e)) {
                    FreeEdge(e);
                    throw -3;
                }
            }
            ListRemove(w->edges, r, FreeEdge);
            RenumberEdges(w);
            if (shiftReferences) ShiftEdgeReferences(w, i, count);
        }
        i += 2 * count + 2;
        r = after;
        c = cur->next;
    }
}

void DiagramTiming::NormalizeFlagRows() {
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    const std::int32_t defaultHeight = GetDefaultWaveformHeight();
    for (FlagEvent* f : SItems<FlagEvent>(m_content.m_flagEvents)) {
        SListNode* a = FindWaveformByName(f->triggerRow, m_content.m_waveforms);
        SListNode* b = FindWaveformByName(f->hostRow, m_content.m_waveforms);
        if (!a || !b) continue;
        std::int32_t ya = GetWaveformTop(a->item, m_content.m_waveforms, showHidden, defaultHeight);
        std::int32_t yb = GetWaveformTop(b->item, m_content.m_waveforms, showHidden, defaultHeight);
        if (yb > ya) {
            char kept[kNameSize];
            CopyName(kept, f->triggerRow);
            CopyName(f->triggerRow, f->hostRow);
            CopyName(f->hostRow, kept);
        }
    }
}
