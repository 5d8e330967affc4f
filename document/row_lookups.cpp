// The row, lane and relationship lookups that editing and drawing ask.
#include <algorithm>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "document/model/name_match.h"
#include "document/relationship_layout.h"

namespace {

// Offset from a row's walked y to the top of the band the y lookups test against.
constexpr std::int32_t kRowBandOffset = 150;
constexpr std::int32_t kWaveformBand = 700;
constexpr std::int32_t kLaneHeight = 350;

}  // namespace

// Finds the first relationship, in list order, with either end on this row one index to either
// side of record; for example, record 4 matches ends at edges 3 and 5 but not at 4.
SListNode* RelationshipLayout::FindRelationshipBesideEdge(const char* rowName, std::int32_t record) const {
    for (SListNode* n = SFirst(ContentOf(m_doc).m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        bool start = NamesEqual(r->startRow, rowName) && (r->startEdge == record - 1 || r->startEdge == record + 1);
        bool end = NamesEqual(r->endRow, rowName) && (r->endEdge == record - 1 || r->endEdge == record + 1);
        if (start || end) return n;
    }
    return nullptr;
}

// Returns the list node rather than the Relationship, so a caller can go on from it or unlink it;
// only an exact index match counts.
SListNode* RelationshipLayout::FindRelationshipAtEdge(const char* rowName, std::int32_t transition) const {
    for (SListNode* n = SFirst(ContentOf(m_doc).m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if ((NamesEqual(r->startRow, rowName) && r->startEdge == transition) ||
            (NamesEqual(r->endRow, rowName) && r->endEdge == transition))
            return n;
    }
    return nullptr;
}

SListNode* RelationshipLayout::FindRelationshipOnRow(const char* rowName) const {
    for (SListNode* n = SFirst(ContentOf(m_doc).m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if (NamesEqual(r->startRow, rowName) || NamesEqual(r->endRow, rowName)) return n;
    }
    return nullptr;
}

// Only delays count, and a delay named as the object of any entry is passed over. startsHere, when
// not null, gets 1 if the delay starts at the match and 0 if it ends there. Direct matches on
// rowName are tried before the entries' rows, where the delay's edge must be one past the entry's
// edgeIndex.
SListNode* RelationshipLayout::FindDelayAtEdge(const char* rowName, std::int32_t transition, int* startsHere,
                                       const MovedEdgeEntry* entries, int count) const {
    for (SListNode* n = SFirst(ContentOf(m_doc).m_relationships); n; n = n->next) {
        auto* r = static_cast<Relationship*>(n->item);
        if (r->relKind != kRelDelay) continue;
        bool moved = false;
        for (int i = 0; i < count && !moved; ++i) moved = entries[i].object == r;
        if (moved) continue;
        auto found = [&](int starts) {
            if (startsHere) *startsHere = starts;
            return n;
        };
        if (NamesEqual(r->startRow, rowName) && r->startEdge == transition) return found(1);
        if (NamesEqual(r->endRow, rowName) && r->endEdge == transition) return found(0);
        for (int i = 0; i < count; ++i) {
            const Waveform* w = entries[i].waveform;
            if (!w) continue;
            if (NamesEqual(r->startRow, w->name) && r->startEdge == entries[i].edgeIndex + 1) return found(1);
            if (NamesEqual(r->endRow, w->name) && r->endEdge == entries[i].edgeIndex + 1) return found(0);
        }
    }
    return nullptr;
}

// With after null the search starts at the list's head; passing the last result back resumes the
// search behind it. Annotations with attachMode 0 never match.
SListNode* RelationshipLayout::FindEdgeAnnotation(SListNode* after, const char* rowName, std::int32_t edgeIndex) const {
    for (SListNode* n = after ? after->next : SFirst(ContentOf(m_doc).m_annotations); n; n = n->next) {
        auto* a = static_cast<Annotation*>(n->item);
        if (a->attachMode != 0 && NamesEqual(a->rowName, rowName) && (edgeIndex == kAnyEdge || a->edgeIndex == edgeIndex))
            return n;
    }
    return nullptr;
}

// The row bands all use the default waveform height, not each row's own. Example: running -1000
// and band 700 hit for y from -1150 to -450. When nothing hits, rowY gets the y below the last row
// walked.
void* RelationshipLayout::WaveformAtY(std::int32_t y, std::int32_t* rowY) const {
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    std::int32_t running = kDiagramTopY;
    const std::int32_t band = GetDefaultWaveformHeight();
    void* found = nullptr;
    RowWalk walk(ContentOf(m_doc).m_waveforms, showHidden, band);
    for (SListNode* node = SFirst(ContentOf(m_doc).m_waveforms); node; node = node->next) {
        void* item = node->item;
        // Rows the walk does not advance over are skipped and move running not at all.
        if (!walk.Advance(node, &running)) continue;
        if (running - kRowBandOffset <= y && y <= running - kRowBandOffset + band) {
            found = item;
            break;
        }
    }
    if (rowY) *rowY = running;
    return found;
}

// There is no upper bound: the first row whose band top is at or above y is taken, so any y above
// the first row's band gives the first row.
void* RelationshipLayout::FindRowAtY(std::int32_t y, std::int32_t* rowY) const {
    const int showHidden = AreHiddenObjectsShown() ? 1 : 0;
    std::int32_t running = kDiagramTopY;
    void* found = nullptr;
    const std::int32_t defaultHeight = GetDefaultWaveformHeight();
    RowWalk walk(ContentOf(m_doc).m_waveforms, showHidden, defaultHeight);
    for (SListNode* node = SFirst(ContentOf(m_doc).m_waveforms); node; node = node->next) {
        void* item = node->item;
        if (!walk.Advance(node, &running)) continue;
        if (running - kRowBandOffset <= y) {
            found = item;
            break;
        }
    }
    if (rowY) *rowY = running;
    return found;
}

void* RelationshipLayout::GetRowAndLaneAtY(std::int32_t v, std::int32_t* lane, char* nameBuffer) const {
    std::int32_t bottom = kDiagramTopY;
    void* row = FindRowAtY(-v, &bottom);
    if (nameBuffer) CopyInlineText(nameBuffer, kNameSize, row ? GetObjectNamePtr(static_cast<const void*>(row)) : "");
    // Lanes are counted from the row's y plus the waveform band, negative results clamp to lane 0.
    // Example: bottom -2000 and v 500 give -700 + 2000 - 500 = 800, so lane 2.
    if (lane) *lane = std::max<std::int32_t>(0, -kWaveformBand - bottom - v) / kLaneHeight;
    return row;
}
