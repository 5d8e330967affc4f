#include "document/model/row_heights.h"

#include <algorithm>

#include "document/model/lookups.h"

std::int32_t GetDiagramTopY() { return kDiagramTopY; }

std::int32_t StackedRowsHeight(std::int32_t lanes) { return lanes > 0 ? (lanes + 1) * 350 : 0; }

std::int32_t GetWaveformHeight(const Waveform* waveform, const ListHeader* waveforms, std::int32_t defaultHeight) {
    if (waveform->bitRow) {
        // The top bit row stands for its bus and takes the bus's height; the others their own.
        SListNode* own = FindWaveformByName(waveform->name, waveforms);
        if (!own) return waveform->height;
        SListNode* prev = GetPreviousSignalNode(own, waveforms);
        if (prev && static_cast<Waveform*>(prev->item)->bitRow) return waveform->height;
        SListNode* bus = FindOwnerBusNode(own);
        if (!bus || !IsWaveformKind(KindOf(bus->item))) return waveform->height;
        return static_cast<Waveform*>(bus->item)->height;
    }
    if (waveform->kind == kKindBus && !waveform->condensed) return defaultHeight;
    if (waveform->laneCount != 0) return std::max(waveform->height, StackedRowsHeight(waveform->laneCount) + 500);
    return waveform->height;
}

int AdvanceRowY(const void* item, std::int32_t* y, const ListHeader* waveforms, int showHidden,
                std::int32_t defaultHeight) {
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
    for (SListNode* n = SFirst(waveforms); n; n = n->next) {
        int shown = AdvanceRowY(n->item, &y, waveforms, showHidden, defaultHeight);
        if (n->item == item && shown) return y;
    }
    return y;
}

void* GetLastVisibleWaveform(std::int32_t* y, const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight) {
    std::int32_t running = kDiagramTopY;
    void* last = nullptr;
    for (SListNode* n = SFirst(waveforms); n; n = n->next)
        if (AdvanceRowY(n->item, &running, waveforms, showHidden, defaultHeight)) last = n->item;
    if (y) *y = running;
    return last;
}
