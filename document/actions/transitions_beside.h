#pragma once
// What a change of a state's level or value takes off with the transitions either side of it:
// the row, and a shown bus's bit rows, are looked at before the change and again after it, and
// what hangs on a transition one of them no longer shows is detached (with the band a delay
// ending there set) in the same step, the status line naming it; undo puts it back.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTimingDoc;
class Payload;
struct ListHeader;
struct Waveform;

namespace actions {

// The rows whose records line up with w's: a shown bus's bit rows (top first) and the bus, when
// w is that bus, else w alone.
std::vector<Waveform*> RowAndItsBitRows(CTimingDoc& doc, Waveform* w);

class TransitionsBeside {
public:
    // Before the change of record of w (a bit row stands for its whole bus).
    TransitionsBeside(CTimingDoc& doc, Waveform* w, std::int32_t record);
    // After the change: what hangs on each transition beside the record that a row no longer
    // shows, and on the one after it when lastGone (the record itself went), is detached into
    // *detached (placed for RestoreEdgeReferences); a delay ending there takes its band off the
    // record that transition opens, the row copied into *changed first. The status line names
    // what went.
    void TakeOffGone(ListHeader** detached, ListHeader** changed, bool lastGone = false);
    // The same, what went held by detachedInto and the rows' copies by kept (both emptied
    // first); whether anything went (the layout is then made again).
    bool TakeOffGone(Payload& detachedInto, Payload& kept);

private:
    CTimingDoc& m_doc;
    Waveform* m_row;
    std::int32_t m_record;
    std::vector<Waveform*> m_rows;
    std::vector<std::array<bool, 2>> m_shown;
};

// Undo's first step: the rows TakeOffGone copied into changed, held by kept, take their records back.
void PutBandsBack(CTimingDoc& doc, Payload& kept);
// Undo's first steps after the Payload form of TakeOffGone: the bands back, then what went with
// the transitions of row, its notice taken back.
void PutTakenOffBack(CTimingDoc& doc, const char* row, Payload& kept, Payload& detached);

// The status line's word of what a step took off with transitions of row (detached as
// TakeOffGone leaves it): shown by the step, taken back by its undo with the same text.
std::string TakenOffNotice(const char* row, const ListHeader* detached);

}  // namespace actions
