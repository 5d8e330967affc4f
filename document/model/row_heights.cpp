/*
 * Works out where each row of the waveform list sits by subtracting row heights from kDiagramTopY,
 * one item at a time in list order. GetWaveformHeight settles one waveform's height; for a bit row
 * it looks the row up by name and checks the row above. AdvanceRowY applies that height, or a
 * separator's or ruler's own height, and skips hidden rows. GetWaveformTop and
 * GetLastVisibleWaveform walk the whole list through a RowWalk. RowWalk keeps the previous node
 * and a table of name hashes, so bit rows get their height without those searches.
 */
#include "document/model/row_heights.h"

#include <algorithm>

#include "document/model/lookups.h"
#include "document/model/name_match.h"

std::int32_t GetDiagramTopY() { return kDiagramTopY; }

// Example: 2 lanes give (2 + 1) x 350 = 1050; zero or negative lanes give 0.
std::int32_t StackedRowsHeight(std::int32_t lanes) { return lanes > 0 ? (lanes + 1) * 350 : 0; }

std::int32_t GetWaveformHeight(const Waveform* waveform, const ListHeader* waveforms, std::int32_t defaultHeight) {
    if (waveform->bitRow) {
        // The top bit row stands for its bus and takes the bus's height; the others their own.
        SListNode* own = FindWaveformByName(waveform->name, waveforms);
        if (!own) return waveform->height;
        SListNode* prev = GetPreviousSignalNode(own, waveforms);
        // Only a bit row below a row that is not a bit row takes the bus's height; a bit row under
        // another bit row keeps its own.
        if (prev && static_cast<Waveform*>(prev->item)->bitRow) return waveform->height;
        SListNode* bus = FindOwnerBusNode(own);
        if (!bus || !IsWaveformKind(KindOf(bus->item))) return waveform->height;
        return static_cast<Waveform*>(bus->item)->height;
    }
    if (waveform->kind == kKindBus && !waveform->condensed) return defaultHeight;
    // Example: with 2 lanes and a height of 1200, the row takes max(1200, 1050 + 500) = 1550.
    if (waveform->laneCount != 0) return std::max(waveform->height, StackedRowsHeight(waveform->laneCount) + 500);
    return waveform->height;
}

int AdvanceRowY(const void* item, std::int32_t* y, const ListHeader* waveforms, int showHidden,
                std::int32_t defaultHeight) {
    // A hidden row leaves *y untouched and returns 0, so a caller can tell whether the row took
    // room.
    if (IsRowItemHidden(item) && !showHidden) return 0;
    std::int32_t height;
    switch (KindOf(item)) {
        case kKindSeparator: height = static_cast<const WaveformSeparator*>(item)->height; break;
        case kKindCustomRuler: height = static_cast<const CustomRuler*>(item)->height; break;
        default: height = GetWaveformHeight(static_cast<const Waveform*>(item), waveforms, defaultHeight); break;
    }
    *y -= height;
    return 1;
}

std::int32_t GetWaveformTop(const void* item, const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight) {
    std::int32_t y = kDiagramTopY;
    RowWalk walk(waveforms, showHidden, defaultHeight);
    for (SListNode* n = SFirst(waveforms); n; n = n->next) {
        int shown = walk.Advance(n, &y);
        // Advance has already run, so y lies below the item's row, which is its lower boundary.
        if (n->item == item && shown) return y;
    }
    return y;
}

void* GetLastVisibleWaveform(std::int32_t* y, const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight) {
    std::int32_t running = kDiagramTopY;
    void* last = nullptr;
    RowWalk walk(waveforms, showHidden, defaultHeight);
    for (SListNode* n = SFirst(waveforms); n; n = n->next)
        if (walk.Advance(n, &running)) last = n->item;
    if (y) *y = running;
    return last;
}

int RowWalk::Advance(SListNode* node, std::int32_t* y) {
    SListNode* previous = m_previous;
    m_previous = node;
    void* item = node->item;
    // Separators and rulers go straight to AdvanceRowY; only waveforms take part in the name
    // check.
    if (!IsWaveformKind(KindOf(item))) return AdvanceRowY(item, y, m_waveforms, m_showHidden, m_defaultHeight);
    const auto* w = static_cast<const Waveform*>(item);
    // Different names may share a hash: a name met before (or seemingly) takes the lookup by name.
    const bool firstOfName = !NameMetBefore(FoldedNameHash(w->name));
    if (!w->bitRow || !firstOfName) return AdvanceRowY(item, y, m_waveforms, m_showHidden, m_defaultHeight);
    if (IsRowItemHidden(item) && !m_showHidden) return 0;
    // As GetWaveformHeight: the top bit row takes its bus's height, the others their own.
    std::int32_t height = w->height;
    // The node given on the previous call is taken as the row above; this holds only while Advance
    // gets the nodes in list order.
    const bool underBitRow = previous && IsWaveformKind(KindOf(previous->item)) &&
                             static_cast<const Waveform*>(previous->item)->bitRow;
    if (!underBitRow) {
        SListNode* bus = FindOwnerBusNode(node);
        if (bus && IsWaveformKind(KindOf(bus->item))) height = static_cast<const Waveform*>(bus->item)->height;
    }
    *y -= height;
    return 1;
}

bool RowWalk::NameMetBefore(std::uint64_t hash) {
    if (m_names.empty()) {
        std::size_t size = 64;
        while (size < 2 * static_cast<std::size_t>(ListCount(m_waveforms))) size *= 2;
        m_names.assign(size, 0);
    }
    // 0 marks a free slot, so a hash of 0 is stored as 1; a later name hashing to 1 then reads as
    // met and takes the full lookup.
    if (hash == 0) hash = 1;
    const std::size_t mask = m_names.size() - 1;
    // Linear probing from hash & mask. Each list item adds at most one entry, so while the list is
    // unchanged at most half the slots fill, and a free slot ends every search.
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        if (m_names[i] == hash) return true;
        if (m_names[i] == 0) {
            m_names[i] = hash;
            return false;
        }
    }
}
