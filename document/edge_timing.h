#pragma once
// What a waveform's Edge list means in time: record indices 0, 2, 4 ... in list order, odd
// transition numbers (transition 2k-1 opens record 2k, -1 leaves the initial state), times
// from the waveform's start time (a clock's offset, else 0) plus durations, uncertainties stored
// on the record that a transition opens, and the state after the last record.
#include <cstdint>

#include "document/model/list.h"
#include "document/model/records.h"

enum TransitionKind : std::int32_t {
    kTransitionNone = 0,
    kTransitionFalling = 1,
    kTransitionRising = 2,
};

// Selectors of GetEdgeUncertainty.
enum UncertaintyWhich : std::int32_t {
    kRisingMin = 0,
    kRisingMax = 1,
    kFallingMin = 2,
    kFallingMax = 3,
};

constexpr std::int32_t kEndOfEdges = -2;        // GetEdgeTime index: after every record
constexpr double kSameEdgeTolerance = 0.1;      // femtoseconds: closer edge times are one edge

// Whole clock cycles to insert into a waveform (the Clock Cycles dialog's values).
struct ClockCyclesRequest {
    std::int32_t periods;
    double period;        // femtoseconds
    std::int32_t duty;    // percent
    double risingJitter;  // femtoseconds
    double fallingJitter;
};
static_assert(sizeof(ClockCyclesRequest) == 40);

// The record index next to a transition (step +1: the record it opens, -1: the one before), worked
// in 64 bits: an index from a file may sit at the ends of the int range. Out of range gives -3,
// which names no record.
constexpr std::int32_t NeighbourIndex(std::int32_t transition, int step) {
    const std::int64_t i = static_cast<std::int64_t>(transition) + step;
    return i < -3 || i > INT32_MAX ? -3 : static_cast<std::int32_t>(i);
}

// ---- lookups by list order ----
SListNode* FindEdgeNodeByIndex(const Waveform* w, std::int32_t index);
Edge* FindEdgeByIndex(const Waveform* w, std::int32_t index);
SListNode* GetPreviousEdgeNode(const Waveform* w, const SListNode* node);
SListNode* GetNextEdgeNode(const Waveform* w, const SListNode* node);
std::int32_t GetLastEdgeIndex(const Waveform* w);
SListNode* FindPreviousOtherStateNode(const Waveform* w, const SListNode* node, std::int32_t state);
Edge* AddEdge(const char* valueExpr, std::int32_t labelType, ListHeader* edges, std::int32_t state, double duration);
void RemoveEdgesWithIndex(Waveform* w, std::int32_t index);
void RenumberEdges(Waveform* w);
// Appends a record of that length in the state the row keeps after its last one, as a new state
// of the row: numbered, dashed as the row, on its grid. A bus's value is the caller's to give.
Edge* AppendStateAfterLastEdge(Waveform* w, double duration);

// ---- time and uncertainty ----
double GetWaveformStartTime(const Waveform* w);
double GetEdgeTime(const Waveform* w, std::int32_t index);
std::int32_t GetStateAfterLastEdge(const Waveform* w);
// Rule A: the kind of a change between two states.
std::int32_t TransitionKindOfStates(std::int32_t from, std::int32_t to);
// Rule B: as rule A, but valid and invalid meeting high impedance, valid or invalid, and a
// repeated bounce, are no transition.
std::int32_t EdgeTransitionKindOfStates(std::int32_t from, std::int32_t to);
std::int32_t GetTransitionKind(const Waveform* w, const Edge* from, const Edge* to);
std::int32_t GetEdgeTransitionKind(const Waveform* w, std::int32_t transition);
// Whether the row shows transition t: the row has it (from the initial state to its last record's
// end) and the states it joins differ, or are valid or invalid values, whose change of value shows.
bool TransitionShows(const Waveform* w, std::int32_t t);
double GetEdgeUncertainty(const Waveform* w, const Edge* edge, std::int32_t which, int raw);
double GetEdgeMinUncertainty(const Waveform* w, std::int32_t record, std::int32_t* kind = nullptr);
double GetEdgeMaxUncertainty(const Waveform* w, std::int32_t record, std::int32_t* kind = nullptr);
double GetEdgeMinDuration(const Waveform* w, std::int32_t record);
double GetEdgeDragLimit(const Waveform* w, std::int32_t record);
// The same from nodes found already: the record's node, and the node of the record two on for
// when there is no such record (the first record's, for the record before it).
double GetEdgeMinUncertaintyAt(const Waveform* w, const SListNode* node, const SListNode* twoOn);
double GetEdgeMaxUncertaintyAt(const Waveform* w, const SListNode* node, const SListNode* twoOn);
double GetEdgeDragLimitAt(const Waveform* w, const SListNode* node);

// ---- building and changing edge lists ----
void BuildClockEdges(Waveform* w, double endTime, double unitFactor);
// Whether the clock's records are already what BuildClockEdges would make of them (a clock that
// has records), so that building them again would change nothing but the edge stamp.
bool ClockEdgesAsBuilt(const Waveform* w, double endTime, double unitFactor);
// Whether the clock's records end before endTime because a clock holds at most kMaxClockRecords.
bool ClockCutAtRecordLimit(const Waveform* w, double endTime, double unitFactor);
void MarkGridEdges(Waveform* w);
void SetEdgesDashed(Waveform* w, std::int32_t flag);
void SetEdgeArrowHeads(Waveform* w);
Edge* CopyEdge(const Edge* e);
ListHeader* CopyEdgeList(const ListHeader* edges);
ListHeader* CopyEdgeListDoubly(const ListHeader* edges);

// ---- searches by time ----
Edge* FindEdgeAtTime(const Waveform* w, double time);
