// The rows whose edges changed since a stamp, found from the rows that took stamps while the list
// keeps its links, must be what a walk down the list finds, whatever happened since.
#include <functional>
#include <string>
#include <vector>

#include "document/edit_changes.h"
#include "document/object_copies.h"
#include "tests/document/hand_written_edges.h"
#include "timing_fixture.h"

using RowsChanged = TimingTest;

TEST_F(RowsChanged, RowsStampedSinceAreWhatAWalkFinds) {
    for (const char* name : {"a", "b", "c", "d"}) AddSignal(name, {{kStateHigh, 10}});
    // The reference answer is every signal row in list order whose edgeStamp is above the stamp;
    // separators and any other non-waveform items are skipped through IsWaveformKind.
    auto walk = [this](std::uint64_t stamp) {
        std::vector<Waveform*> rows;
        for (void* item : SItems<void>(doc.m_waveforms))
            if (IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->edgeStamp > stamp)
                rows.push_back(static_cast<Waveform*>(item));
        return rows;
    };
    // Only waveform items are counted, so with a separator placed first, row(1) is still the
    // second signal; a place past the last signal gives null.
    auto row = [this](int place) {  // the signal at that place among the signals
        for (void* item : SItems<void>(doc.m_waveforms))
            if (IsWaveformKind(KindOf(item)) && place-- == 0) return static_cast<Waveform*>(item);
        return static_cast<Waveform*>(nullptr);
    };
    CTimingDoc other;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"one row, twice", [&] {
             StampHandWrittenEdges(row(2));
             StampHandWrittenEdges(row(2));
         }},
        {"rows out of list order", [&] {
             StampHandWrittenEdges(row(3));
             StampHandWrittenEdges(row(0));
         }},
        {"a copy and another document's row", [&] {
             // The copy is freed at once and w lies in another document's list, so neither is met
             // by the walk down doc.m_waveforms, and RowsChangedSince must not report them either.
             FreeWaveformItem(CopyWaveform(row(1), 1));
             Waveform* w = NewWaveform();
             ListAppend(other.m_waveforms, w);
             StampHandWrittenEdges(w);
         }},
        {"a row added", [&] { ListAppend(doc.m_waveforms, NewWaveform()); }},
        {"a row removed after it changed", [&] {
             StampHandWrittenEdges(row(1));
             // This removes the second item, which is the row just stamped, so a stamp taken by a
             // row no longer in the list must not show up.
             ListRemove(doc.m_waveforms, SFirst(doc.m_waveforms)->next, FreeWaveformItem);
         }},
        {"more stamps than are remembered", [&] {
             StampHandWrittenEdges(row(3));
             // Row 3 is stamped first, then row 0 twenty thousand times, so row 3 must still be
             // found after many later stamps.
             for (int i = 0; i < 20000; ++i) StampHandWrittenEdges(row(0));
         }},
        {"a separator between", [&] {
             WaveformSeparator* s = NewWaveformSeparator();
             ListInsert(doc.m_waveforms, SFirst(doc.m_waveforms), kInsertAfter, s);
             StampHandWrittenEdges(row(2));
         }},
    };
    for (const auto& [what, change] : changes) {
        for (int lookBack = 0; lookBack < 2; ++lookBack) {
            // Asking once from stamp 0 before the stamp is taken means every case starts from the
            // state a first walk leaves behind.
            RowsChangedSince(doc.m_waveforms, 0);  // the list walked once before
            const std::uint64_t stamp = LastEdgeStamp();
            // With lookBack set, row 0 takes a stamp after the stamp is read but before the
            // change, so that stamp must be in the answer too.
            if (lookBack) StampHandWrittenEdges(row(0));
            change();
            EXPECT_EQ(RowsChangedSince(doc.m_waveforms, stamp), walk(stamp)) << what;
            // Asking a second time checks that the first answer changed nothing that the second
            // depends on.
            EXPECT_EQ(RowsChangedSince(doc.m_waveforms, stamp), walk(stamp)) << what << ", asked again";
        }
    }
}
