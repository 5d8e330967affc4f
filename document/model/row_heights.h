#pragma once
// Where the rows of the waveform list lie on the page: rows stack downwards from y = -1800
// (hundredths of a millimetre, y negative downwards); a hidden row takes no room unless hidden
// objects are shown. defaultHeight is the height of a new row (the program's "Height" setting,
// the TDML library's own), which an expanded bus takes.
#include <cstdint>
#include <vector>

#include "document/model/list.h"
#include "document/model/records.h"

constexpr std::int32_t kDiagramTopY = -1800;

std::int32_t GetDiagramTopY();
// The height that n relationship lanes need on a row: (n + 1) x 350, 0 for none.
std::int32_t StackedRowsHeight(std::int32_t lanes);
// The height of a signal, clock or bus row (bit rows and expanded buses included).
std::int32_t GetWaveformHeight(const Waveform* waveform, const ListHeader* waveforms, std::int32_t defaultHeight);
// Subtracts the item's height from *y and returns 1, or returns 0 for a row that takes no room.
int AdvanceRowY(const void* item, std::int32_t* y, const ListHeader* waveforms, int showHidden,
                std::int32_t defaultHeight);
// The lower boundary of the item's row; the y below all shown rows when it is not shown or absent.
std::int32_t GetWaveformTop(const void* item, const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight);
// The last item that takes room (none when there is none); *y gets the y below all shown rows.
void* GetLastVisibleWaveform(std::int32_t* y, const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight);

// A walk down the list, each item once and in order from the first, giving what AdvanceRowY
// gives. A bit row there looks its row up by name and walks back to the row above it; the walk
// knows both already, so a walk down every row costs as many steps as there are rows.
class RowWalk {
public:
    RowWalk(const ListHeader* waveforms, int showHidden, std::int32_t defaultHeight)
        : m_waveforms(waveforms), m_showHidden(showHidden), m_defaultHeight(defaultHeight) {}
    // node is the list's first node, then each time the node after the one given last.
    int Advance(SListNode* node, std::int32_t* y);

private:
    const ListHeader* m_waveforms;
    int m_showHidden;
    std::int32_t m_defaultHeight;
    SListNode* m_previous = nullptr;
    // Folded hashes of the waveforms' names met so far, an open-addressed table (0: free slot)
    // made at the first waveform: one allocation a walk.
    bool NameMetBefore(std::uint64_t hash);
    std::vector<std::uint64_t> m_names;
};
