#pragma once
// The notice that a clock's records stop before the end of the diagram: a clock holds at most
// kMaxClockRecords records, and a period far too short for the diagram reaches that limit early.
#include <string>
#include <vector>

class CTimingDoc;
struct Waveform;

// Where each clock cut short by the record limit stops: the clock named and the clocks derived
// from it, down every level. Taken before and after an edit of that clock, the two tell what the
// edit cut.
// Undo and Redo say nothing: they give back what an edit made, which it told already.
class ClockLimitNotice {
public:
    ClockLimitNotice(CTimingDoc& doc, const char* clockName);
    // Shows one message naming each clock the edit left cut short where it was not, or cut at
    // another time, since the notice was taken; the clock named may have been renamed.
    void TellAfterEdit(const char* clockName);

private:
    struct Stop {
        const Waveform* clock;  // the live record, which an edit changes in place
        std::string name;
        double time;
    };
    std::vector<Stop> CutClocks(const char* clockName) const;

    CTimingDoc& m_doc;
    std::vector<Stop> m_before;
};
