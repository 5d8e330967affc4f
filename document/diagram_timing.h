#pragma once
// DiagramTiming: the document's part for edge timing over the whole diagram: relationship edge
// times, clock regeneration and derived clocks, clock-cycle insertion, smoothing and the shift
// of the edge references that follow it, and the order of flag rows (CTimingDoc::Timing()).
// The free functions over one waveform's edges are in edge_timing.h.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct ClockCyclesRequest;
struct ListHeader;
struct Relationship;
struct SListNode;
struct Waveform;
class DiagramContent;
class RelationshipLayout;

// The edge references a step renumbered (relationships' ends, annotations' and sample events'
// transitions), each by its holder (kind and own name, an annotation's id) and field as the step
// left it, with the numbers before and after: what its undo writes back. Known by their holders,
// they are found again whatever objects come and go around them, and a reference the step moved
// onto another's transition (one it took away) gets its own back.
struct EdgeReferenceWrite {
    std::string holder;
    std::int32_t before;
    std::int32_t after;
};
struct EdgeReferenceWrites {
    std::vector<EdgeReferenceWrite> writes;
};

// The period a clock derived from source takes: the source's frequency times its factor.
double DerivedClockPeriod(const Waveform* source, const Waveform* derived, double unitFactor);
double DerivedClockPeriod(double sourcePeriod, double factor, double unitFactor);
// Whether clock takes its timing from source.
bool DerivesFrom(const Waveform* clock, const Waveform* source);
// The clocks of rows derived from source and, down every level, those derived from them: each
// with the clock it derives from, after that one. A clock met again (derivations in a ring) and
// source itself are left out.
std::vector<std::pair<Waveform*, const Waveform*>> DerivedClocksBelow(const ListHeader* rows, const Waveform* source);

class DiagramTiming {
public:
    DiagramTiming(DiagramContent& content, RelationshipLayout& layout) : m_content(content), m_layout(layout) {}
    DiagramTiming(const DiagramTiming&) = delete;
    DiagramTiming& operator=(const DiagramTiming&) = delete;

    void RegenerateClockEdges();
    void GetRelationshipEdgeTimes(const Relationship* r, Waveform** ws, Waveform** we, double* ts, double* te) const;
    void GetRelationshipEdgeTimeRanges(const Relationship* r, Waveform** ws, Waveform** we, double* startEarliest,
                                       double* startLatest, double* endEarliest, double* endLatest) const;
    // Every clock of DerivedClocksBelow takes the period its own source gives it.
    void UpdateDerivedClockPeriods(const Waveform* source);
    void InsertClockCycles(Waveform* w, const ClockCyclesRequest& request, SListNode* node, double splitTime);
    // Merges neighbouring records of equal high, low or high-impedance state.
    void SmoothWaveform(Waveform* w);
    // Whether two neighbouring records of w are of one high, low or high-impedance level: what
    // SmoothWaveform merges.
    static bool HasLevelsToMerge(const Waveform* w);
    // SmoothWaveform of each row, with one pass over the references and one layout at the end.
    // False when no row had two records of one level to merge (nothing changed). renumbered,
    // when given, receives the references it renumbered.
    bool SmoothRows(const std::vector<Waveform*>& rows, EdgeReferenceWrites* renumbered = nullptr);
    // Splits merged records again after the waveform's earlier copy in the list; without
    // shiftReferences the references stay as they are (for WriteBackEdgeReferences).
    void UnsmoothWaveform(Waveform* w, const ListHeader* earlier, bool shiftReferences = true);
    // The references a step renumbered given their numbers from before it again, where they
    // still hold the numbers it left.
    void WriteBackEdgeReferences(const EdgeReferenceWrites& renumbered);
    // References to w's transitions above index move by 2 x count.
    void ShiftEdgeReferences(const Waveform* w, std::int32_t index, std::int32_t count);
    void NormalizeFlagRows();

private:
    void SmoothRecords(Waveform* w);
    void ShiftMergedReferences(const Waveform* w, const std::vector<std::int32_t>& merges);

    DiagramContent& m_content;
    RelationshipLayout& m_layout;  // laid out again when references move
    // Row (folded name) -> the merges of each smoothing of it, while SmoothRows runs.
    using PendingShifts = std::unordered_map<std::string, std::vector<std::vector<std::int32_t>>>;
    PendingShifts* m_pendingShifts = nullptr;
};
