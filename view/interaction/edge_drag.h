#pragma once
// A live edge drag: every accepted mouse move changes the lengths of the two states around the
// edge in the model, and shifts the far ends of the delays tied to it. It writes through a live
// commit opened at the press, which keeps the records as they were: the release pushes it as one
// undo step, and an aborted or lost drag reverts it, leaving the model exactly as it was.
#include <optional>
#include <vector>

#include "document/commit.h"
#include "document/model/records.h"

class CTimingDoc;

namespace view {

class EdgeDrag {
public:
    EdgeDrag() = default;
    ~EdgeDrag();
    EdgeDrag(const EdgeDrag&) = delete;
    EdgeDrag& operator=(const EdgeDrag&) = delete;
    enum class Step { BelowThreshold, Refused, Moved };

    // A drag of the transition at the end of record `record` (even index) of w.
    void Begin(CTimingDoc& doc, Waveform* w, int record, double unit);
    // The mouse at time t (femtoseconds, whole display units): the first move past the threshold
    // starts the drag; each later one moves the edge when the limits allow it.
    Step MoveTo(double t);
    // Puts back every length changed since the press (the commit reverted); the drag ends.
    void Restore();
    // The drag ends as it stands: its commit pushed as one recorded action, already performed,
    // which keeps every record the drag wrote as it was at the press and as it is now. False
    // when the delays could not settle after it: everything is put back, as by Restore.
    bool Commit();
    // A press that never became a drag ends (anything it wrote put back).
    void End();
    // Every record the drag wrote stands as it was at the press (dragged away and back).
    bool LeftAsFound() const { return m_commit && m_commit->LeftAsFound(); }

    bool Active() const { return m_doc != nullptr; }
    bool Started() const { return m_started; }
    Waveform* Row() const { return m_row; }
    int Record() const { return m_record; }
    double PressTime() const { return m_pressTime; }  // the transition's time at the press
    double EdgeTimeNow() const;                       // where the transition stands now
    // Rows whose records the drag changed (the dragged row first).
    const std::vector<Waveform*>& ChangedRows() const { return m_rows; }
    // The rows changed by the last accepted move.
    const std::vector<Waveform*>& LastMoved() const { return m_lastMoved; }

private:
    struct OtherEnd {
        Waveform* row;
        int record;
        bool shifts;
    };
    void Shift(Waveform* w, int record, double delta);
    // The far ends of the delays tied to the edge, found once at the press: a drag changes
    // lengths, never which delays there are.
    bool FindOtherEnds();
    // The bit rows of a shown bus whose end is dragged, ending where it ends: they go with it.
    void FindBitRowsAtEnd();

    CTimingDoc* m_doc = nullptr;
    Waveform* m_row = nullptr;
    Edge* m_edge = nullptr;
    int m_record = 0;
    double m_unit = 1.0;
    double m_pressTime = 0.0;
    std::optional<::Commit> m_commit;  // open from the press to the release or abort
    bool m_started = false;
    bool m_endsAllowDrag = true;
    std::vector<OtherEnd> m_others;
    std::vector<Waveform*> m_bits;  // with their last records, which end with the bus's
    std::vector<Waveform*> m_rows;
    std::vector<Waveform*> m_lastMoved;
};

}  // namespace view
