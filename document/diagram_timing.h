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
    // SmoothWaveform of each row, with one pass over the references and one layout at the end.
    // False when no row had two records of one level to merge (nothing changed).
    bool SmoothRows(const std::vector<Waveform*>& rows);
    // Splits merged records again after the waveform's earlier copy in the list.
    void UnsmoothWaveform(Waveform* w, const ListHeader* earlier);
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
