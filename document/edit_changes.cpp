#include "document/edit_changes.h"

std::vector<Waveform*> RowsChangedSince(const ListHeader* waveforms, std::uint64_t stamp) {
    std::vector<Waveform*> rows;
    for (void* item : SItems<void>(waveforms))
        if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->edgeStamp > stamp)
            rows.push_back(static_cast<Waveform*>(item));
    return rows;
}
