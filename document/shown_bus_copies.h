#pragma once
// ShownBusCopies: the shown buses (expanded, with the bit rows standing above them) a step
// changed, as it found them, and the transition numbers that name them. A bus rebuilt from its bit rows
// cannot give back what the bus held of its own (value expressions, texts, uncertainties, how its
// records were split), nor a bus expanded again what its bit rows held (heights, labels), and the
// rebuild renumbers what names its transitions. So the undo of a step that changed a shown bus
// puts these copies back instead of deriving one side from the other.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "document/bus_rows.h"
#include "document/model/records.h"

class CTimingDoc;

class ShownBusCopies {
public:
    ShownBusCopies() = default;
    ShownBusCopies(const ShownBusCopies&) = delete;
    ShownBusCopies& operator=(const ShownBusCopies&) = delete;
    ~ShownBusCopies();

    // Puts back, under the commit in scope, each bus that differs from its copy, with its bit
    // rows and the transition numbers that name it. A bus no longer in the diagram is left out.
    // Whether any row was put back or changed.
    bool Restore(CTimingDoc& doc) const;

private:
    friend class ShownBusRecorder;
    // What names a transition of a bus or of one of its bit rows: a relationship's start or end
    // (by its name), a sample event's trigger (by its name), an annotation's edge (by its id).
    struct Reference {
        enum Kind { kStart, kEnd, kSample, kAnnotation } kind;
        std::string name;
        std::int32_t id = 0;
        std::int32_t number = 0;
        std::string row;  // the bus or the bit row the transition is on
        bool operator==(const Reference&) const = default;
    };
    struct Bus {
        std::vector<Waveform*> rows;  // the bit rows top first, the bus last
        std::vector<Reference> references;
    };
    // What names a transition of any of rows (a bus and its bit rows).
    static std::vector<Reference> ReferencesOf(const CTimingDoc& doc, const std::vector<Waveform*>& rows);
    static bool SameRows(const CTimingDoc& doc, const Bus& bus);
    static void PutReferences(CTimingDoc& doc, const Bus& bus);
    // Copies the bus with its bit rows (top first, the bus last) and what names its transitions.
    void Add(const CTimingDoc& doc, const std::vector<const Waveform*>& rows);
    // Whether doc holds the bus of copy k and its bit rows as copied, stored alike, with the same
    // numbers naming their transitions.
    bool Unchanged(const CTimingDoc& doc, std::size_t k) const;

    std::vector<Bus> m_buses;
};

// While a step is performed: each shown bus, with its bit rows and what names its transitions,
// is copied the first time the step is about to change one of them (told by the commit's
// Modify and by the bus rows), so that what is kept for the undo is what the step moves.
class ShownBusRecorder : public BusRowsObserver {
public:
    explicit ShownBusRecorder(CTimingDoc& doc) : m_doc(doc) {}
    void BeforeChange(const Waveform* row) override;
    void BeforeAnyChange() override;
    // The copies of the buses the step changed; none when it changed none.
    std::shared_ptr<const ShownBusCopies> Finish();
    // Whether row is a shown bus or a bit row.
    static bool InShownBus(const Waveform* row) {
        return row && (row->bitRow || (row->kind == kKindBus && !row->condensed));
    }

private:
    // Copies each shown bus not copied yet (a walk of the rows); only the one row belongs to when
    // row is given (found from the rows' places).
    void CopyBuses(const Waveform* row);

    CTimingDoc& m_doc;
    std::shared_ptr<ShownBusCopies> m_copies;
    std::unordered_set<const Waveform*> m_copied;  // the rows of every bus copied, and buses found condensed
    bool m_all = false;
};
