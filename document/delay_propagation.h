#pragma once
// Delay propagation: the status codes of a delay check, their messages, the delay-edge table of
// a clock, and DelayPropagation, the document's part that moves edges so that delays hold and
// checks delays and constraints (CTimingDoc::Delays()).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/delay_obstacle.h"
#include "document/row_edge_index.h"

struct Relationship;
struct Edge;
struct SListNode;
struct Waveform;
struct ListHeader;
using MessageList = ListHeader;
class CTimingDoc;
class Commit;
class DelayNetwork;
class KeptEdgeTimes;
struct RowTimesBefore;

// Status of a propagation, as the double the propagation returns (rounded by callers).
enum DelayStatus : int {
    kDelayOk = 0,
    kDelayNotEvaluable = -1,
    kDelayMaxBelowMin = -2,
    kDelayStateBeforeTooShort = -3,
    kDelayStateAfterTooShort = -4,
    kDelayUncertaintyRoom = -5,
    kDelayLocked = -6,
    kDelayOnClock = -7,
    // The delay cannot hold at all: it would move the initial transition, or, once applied with
    // the delays it is tied to, it is still broken (a cycle).
    kDelayCannotHold = -8,
    // A row the delay ties is not in the diagram.
    kDelayNoRow = -9,
};

constexpr char kDelayErrorCaption[] = "Error found";
constexpr char kOffendingDelayFormat[] = "Cannot apply. Offending delay '%s'";
constexpr char kDelayNoRowFormat[] = "Cannot apply. Delay '%s' ties a row that is not in the diagram";

// The message of a failure code; valueExpr fills the -1 text, name the -8 and -9 texts.
std::string DelayStatusMessage(int status, const char* valueExpr, const char* name);

// One delay that starts or ends on a clock, with the time of that edge in whole display units.
struct ClockDelayEdge {
    std::int32_t time;
    Relationship* delay;
};
// In relationship-list order; empty when no delay starts or ends on the clock.
using ClockDelayTable = std::vector<ClockDelayEdge>;

// Propagations, checks and the delay index of one document (delay_propagation.cpp).
class DelayPropagation {
public:
    explicit DelayPropagation(CTimingDoc& doc);
    ~DelayPropagation();
    DelayPropagation(const DelayPropagation&) = delete;
    DelayPropagation& operator=(const DelayPropagation&) = delete;

    // side 1 moves the end transition, 0 the start transition; override stands for the row of
    // its name (a changed copy of a clock) in r and in every delay the propagation reaches from
    // it. Returns 0.0 or a DelayStatus.
    double PropagateDelay(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                          Relationship** offending);
    // Clears the visited marks first. Also fails with kDelayCannotHold when, once applied, a
    // delay it reached still does not hold (a cycle of delays).
    double PropagateDelayFresh(Relationship* r, int apply, int side, Waveform* override, ListHeader** changed,
                               Relationship** offending);
    // PropagateDelayFresh in apply mode from r's end, each record it writes kept first in kept:
    // records written in place one by one, a row it adds a record to whole (when kept takes
    // whole rows; else no record is added).
    double PropagateDelayKeeping(Relationship* r, KeptEdgeTimes& kept, Relationship** offending);
    // The record e of w is about to be written in place outside a propagation (its band): kept
    // in kept when given, else a copy of w goes into *changed (when given).
    void KeepBeforeWrite(Waveform* w, Edge* e, ListHeader** changed, KeptEdgeTimes* kept);
    // The delays that end at transition of the row, in list order, from the delay index.
    std::vector<Relationship*> DelaysEndingAt(const char* row, std::int32_t transition);
    // The relationships (of any kind) that start or end on one of the rows, each once, in list
    // order, from the index.
    std::vector<Relationship*> RelationshipsOnRows(const std::vector<const char*>& rows);
    std::vector<Relationship*> RelationshipsOnRow(const char* row) { return RelationshipsOnRows({row}); }
    Relationship* NextUnpropagatedDelay();
    // With moves, a "WARNING:" line goes there for each edge a delay moved (its row, its time
    // before and after), so that an import says where the file's edges did not fit its delays.
    void PropagateAllDelays(MessageList** moves = nullptr);
    // After an edit changed the edges of rows: the delays tied to those rows (and to the rows
    // their propagation moves in turn) propagated again as PropagateAllDelays would propagate
    // them, so that each holds wherever the edit left it room. A copy of each row moved goes
    // into changed first (for undo).
    void SettleDelaysOnRows(std::vector<Waveform*> rows, ListHeader** changed);
    // The same after an edit moved transitions of rows of its own, or set their bands (row and
    // transition each): the delays their changes reach are settled, and those the rows kept in
    // *changed reach where they differ from their copies.
    void SettleDelaysAtTransitions(const std::vector<std::pair<Waveform*, std::int32_t>>& moved, ListHeader** changed);
    // The same after a propagation wrote the rows kept in *changed (and the step changed the band
    // of a transition of also, when given): a row written is settled from what differs from its
    // copy, also whole.
    void SettleDelaysAfterPropagation(ListHeader** changed, Waveform* also = nullptr);
    // The same as the last part of a live edit, on the rows its open commit wrote (after the
    // delays at transition of moved, when given): each record it writes is kept in that commit
    // as first found, so that the edit's step records it. Returns the first delay the edit
    // leaves unsettled, so that propagating again would still move edges (a cycle of delays
    // that cannot all hold, or a band that needs a record after a row's last edge, unless
    // stepAddsRecords: the live edit is a trial of a step that propagates again itself), or none.
    Relationship* SettleDelaysInto(Commit& live, Waveform* moved = nullptr, std::int32_t transition = 0,
                                   bool stepAddsRecords = false);
    double PropagateDelaysAtEdge(Waveform* w, std::int32_t transition, ListHeader** changed, Relationship** offending);
    int CheckDelayApplies(Relationship* r, int side, int show);
    void RestoreWaveformEdges(ListHeader** changed);
    ClockDelayTable CollectClockDelayEdges(const Waveform* clock);
    // Moves the end of r that lies on another row by shift display units; 1 when that end may
    // move (neither it nor its row is locked) and the states beside it stay within their bounds.
    // With kept, the records it writes are kept there first (for undo).
    int MoveDelayOtherEnd(const Waveform* clock, Relationship* r, std::int32_t shift, KeptEdgeTimes* kept = nullptr);
    // Moves (apply 1) or checks (0) the other ends of the delays the table found on the clock
    // before it changed; with apply, every record written is kept first in kept (when given).
    int CheckClockDelays(Waveform* clock, ClockDelayTable before, KeptEdgeTimes* kept, Relationship** offending,
                         int apply);
    // What kept the offending delay of the last check that failed from holding.
    const DelayObstacle& Obstacle() const { return m_obstacle; }
    class DelayNetworkScope;  // one propagation's hold on the index (delay_propagation.cpp)
    // While one lives, the clock functions and propagations share one delay index instead of each
    // bringing it up to date again: between them only edge records may change (no row, no
    // relationship or name comes, goes or changes).
    class DelayIndexHold {
    public:
        explicit DelayIndexHold(DelayPropagation& delays);
        ~DelayIndexHold();
        DelayIndexHold(const DelayIndexHold&) = delete;
        DelayIndexHold& operator=(const DelayIndexHold&) = delete;

    private:
        std::unique_ptr<DelayNetworkScope> m_scope;
    };
    // While one lives, a fresh propagation from a delay's end that an earlier one of the series
    // (the same mode, the same override) went over from that end, and held, is not run again:
    // it would go over the same delays. On a clock's edge every delay there reaches the others,
    // so running each would cost the square of their count. Between the propagations of a
    // series only they may change the diagram.
    class DelaySeries {
    public:
        explicit DelaySeries(DelayPropagation& delays);
        ~DelaySeries();
        DelaySeries(const DelaySeries&) = delete;
        DelaySeries& operator=(const DelaySeries&) = delete;

    private:
        friend class DelayPropagation;
        DelayPropagation& m_delays;
        bool m_outer = false;
        bool m_started = false;
        bool m_noting = false;  // the propagation running is one the series keeps
        int m_apply = 0;
        const Waveform* m_override = nullptr;
        std::unordered_set<const Relationship*> m_held;    // gone over from their ends, and held
        std::vector<const Relationship*> m_reached;       // by the propagation running
    };
    int CheckConstraintValue(Relationship* r, std::int32_t measured);
    int CheckConstraintMargin(Relationship* r);
    int CheckClockCycleInsertion(Waveform* w, std::int32_t transition);
    // Appends a copy of w with its edges unless one of that name is there; creates the list.
    void AddUniqueWaveformCopy(ListHeader** list, const Waveform* w);
    // Delays that the last apply-mode propagation left as they were (they could not hold).
    std::vector<Relationship*> m_skippedDelays;

private:
    Waveform* FindDelayRow(const char* name) const;
    // The end of a clock's delay that lies on another row: that row, the transition and the node
    // of the record before it (none when the end cannot move with the clock).
    struct OtherEnd {
        Waveform* row = nullptr;
        std::int32_t transition = 0;
        SListNode* before = nullptr;
    };
    OtherEnd FindOtherEnd(const Waveform* clock, const Relationship* r);
    // 1 when the end may move and the states beside it keep their bounds where the end is now.
    int OtherEndFits(const OtherEnd& end);
    DelayObstacle OtherEndObstacle(const Waveform* clock, Relationship* r, std::int32_t shift);
    // An end MoveDelayOtherEnd moved: its row and transition, and the records around it with
    // their durations before the move.
    struct EndMove {
        Waveform* row = nullptr;
        std::int32_t transition = 0;
        Edge* before = nullptr;
        Edge* after = nullptr;
        double beforeDuration = 0.0, afterDuration = 0.0;
    };
    // MoveDelayOtherEnd, noting in *was (when given) what the move changed.
    int MoveOtherEnd(const Waveform* clock, Relationship* r, std::int32_t shift, KeptEdgeTimes* kept, EndMove* was);
    // The records around the end as they were before its move.
    void PutEndBack(const EndMove& was);
    void ClearVisitedMarks();
    class SettleWork;  // one settle's worklist (delay_propagation.cpp)
    // Rounds of settling from rows (whole settles every network with a delay on one of them),
    // adding the rows written since each round (written adds them to rows), until a round adds
    // none.
    void Settle(SettleWork& work, std::vector<Waveform*> rows, const std::vector<Waveform*>& whole,
                const std::function<void(std::vector<Waveform*>&)>& written);
    void RevertTrial(Commit& trial);
    void NoteSkippedDelay(Relationship* r);
    // Before a move changes the edges before and after a transition of w (either may be none).
    void SaveBeforeChange(Waveform* w, Edge* before, Edge* after, ListHeader** changed, bool addsRecord);
    Relationship* FirstBrokenVisitedDelay(Waveform* override);
    bool DelayHolds(Relationship* r, int position, Waveform* override);
    // position: r's in the relationship list, -1 when not known.
    void MarkVisited(Relationship* r, int position);
    // The series running, for a fresh propagation from r's end in that mode: whether r was gone
    // over already (then nothing runs); otherwise it starts noting what is reached.
    bool HeldInSeries(const Relationship* r, int apply, int side, const Waveform* override);
    // r was gone over from its end (side 1) by the propagation running.
    void ReachedInSeries(const Relationship* r, int side);
    // The propagation running held: what it reached from their ends need not run again.
    void HeldAllReached();
    int DelayValue(const Relationship* r, int position, double* minimum, double* maximum);
    // PropagateDelay inside its network, r at that list position (-1: none holds it).
    double Propagate(Relationship* r, int position, int apply, int side, Waveform* override, ListHeader** changed,
                     Relationship** offending);
    // The move that makes delay r hold: the transition t of row w (the end on side 1, the start
    // on side 0) by s femtoseconds, the records before and after it, and whether a range of the
    // value widens the uncertainty of the moved transition (side 1).
    struct DelayMove {
        Relationship* r = nullptr;
        Waveform* ws = nullptr;  // the start's row
        Waveform* w = nullptr;
        std::int32_t t = 0;
        double s = 0.0;
        Edge* b = nullptr;
        Edge* f = nullptr;
        double range = 0.0;
        bool widen = false;
        bool moves = false;  // beyond the tolerance of a locked or clock edge
    };
    DelayMove MoveFor(Relationship* r, int side, Waveform* ws, Waveform* we, double delay, double range);
    // The band ApplyMove gives the transition after a widening move, and whether that is not
    // the band it has.
    void WidenedBand(const DelayMove& m, double* newMin, double* newMax);
    bool ChangesBand(const DelayMove& m);
    // Check mode: 0 when the move fits, else the failure code (the obstacle noted).
    int CheckMove(const DelayMove& move);
    // Apply mode: writes the move unless the edges cannot take it (then the delay is skipped).
    void ApplyMove(const DelayMove& move, ListHeader** changed);
    // Goes on to the delays that share a transition of r and are not visited yet.
    double PropagateToNeighbours(Relationship* r, int apply, Waveform* override, ListHeader** changed,
                                 Relationship** offending);
    // The edge lookups of edge_timing.h, through the index of the propagation running.
    double EdgeTime(const Waveform* w, std::int32_t index) { return m_edges.Time(w, index); }
    SListNode* EdgeNode(const Waveform* w, std::int32_t index) { return m_edges.Node(w, index); }
    double Uncertainty(const Waveform* w, std::int32_t record, bool late);
    double MinDuration(const Waveform* w, std::int32_t record);
    double DragLimit(const Waveform* w, std::int32_t record);

    CTimingDoc& m_doc;
    DelayNetwork* m_delayNetwork = nullptr;  // the network of the propagation running now
    std::unique_ptr<DelayNetwork> m_networkCache;
    // The commit a check's trial run writes through, reverted when the check ends.
    Commit* m_trial = nullptr;
    // The open commit of a live edit that a propagation writes through, and the first delay
    // whose band would need a record the commit cannot keep.
    Commit* m_live = nullptr;
    Relationship* m_liveNeedsRecord = nullptr;
    // While set, a propagation notes the times of each row before it moves the row's edges, to
    // report what it moved.
    std::vector<RowTimesBefore>* m_reportSave = nullptr;
    // While set, a propagation keeps there each record it writes, as first found (for undo).
    KeptEdgeTimes* m_keep = nullptr;
    DelayObstacle m_obstacle;
    DelaySeries* m_series = nullptr;
    // The settle running, told of each transition a propagation writes.
    SettleWork* m_settle = nullptr;
    // Record nodes and times of the rows the propagation running reads; emptied when it ends.
    RowEdgeIndex m_edges;
    std::vector<std::pair<Waveform*, std::int32_t>> m_trialMoves;  // row and transition, of a check's trial
};

// The delay part of doc, for a caller that holds the document only to reach it.
DelayPropagation& DelaysOf(CTimingDoc& doc);
