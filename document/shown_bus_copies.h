#pragma once
// ShownBusCopies: the diagram's shown buses (expanded, with the bit rows standing above them) as
// a step found them, and the transition numbers that name them. A bus rebuilt from its bit rows
// cannot give back what the bus held of its own (value expressions, texts, uncertainties, how its
// records were split), nor a bus expanded again what its bit rows held (heights, labels), and the
// rebuild renumbers what names its transitions. So the undo of a step that changed a shown bus
// puts these copies back instead of deriving one side from the other.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTimingDoc;
struct Waveform;

class ShownBusCopies {
public:
    ShownBusCopies() = default;
    ShownBusCopies(const ShownBusCopies&) = delete;
    ShownBusCopies& operator=(const ShownBusCopies&) = delete;
    ~ShownBusCopies();

    // The shown buses of doc; none when it shows no bus.
    static std::shared_ptr<const ShownBusCopies> Take(const CTimingDoc& doc);
    // Whether doc still holds every copied bus and its bit rows as copied, stored alike, and the
    // same numbers naming their transitions.
    bool Unchanged(const CTimingDoc& doc) const;
    // Puts back, under the commit in scope, each bus that differs from its copy, with its bit
    // rows and the transition numbers that name it. A bus no longer in the diagram is left out.
    void Restore(CTimingDoc& doc) const;

private:
    // What names a transition of a bus: a relationship's start or end (by its name), a sample
    // event's trigger (by its name), an annotation's edge (by its id).
    struct Reference {
        enum Kind { kStart, kEnd, kSample, kAnnotation } kind;
        std::string name;
        std::int32_t id = 0;
        std::int32_t number = 0;
    };
    struct Bus {
        std::vector<Waveform*> rows;  // the bit rows top first, the bus last
        std::vector<Reference> references;
    };
    static std::vector<Reference> ReferencesOf(const CTimingDoc& doc, const char* bus);
    static bool SameRows(const CTimingDoc& doc, const Bus& bus);
    static void PutReferences(CTimingDoc& doc, const Bus& bus);

    std::vector<Bus> m_buses;
};

// Copies of the shown buses before each step, for a history: whether a diagram shows a bus at
// all is known without a walk of its rows while their links and the document's whole changes
// stay those of the last walk (only a whole change expands or condenses a bus).
class ShownBusWatch {
public:
    // ShownBusCopies::Take, or none at once when the last walk found no shown bus and nothing
    // since could have made one. Called while no edit runs.
    std::shared_ptr<const ShownBusCopies> Take(const CTimingDoc& doc);

private:
    bool m_noneKnown = false;
    std::uint64_t m_links = 0;
    std::uint64_t m_generation = 0;
};
