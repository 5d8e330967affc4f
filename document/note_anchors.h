#pragma once
// NoteAnchors: the rows annotations follow, as the last paint anchored them before a step, kept
// for the annotations the step leaves to be anchored to another row or at another distance. A
// paint anchors every annotation anew; the undo's layout would then move such an annotation with
// a row it did not follow before the step, so the undo puts these anchors and places back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTimingDoc;

class NoteAnchors {
public:
    // The anchors of the annotations as they are (of every one: those a paint anchors are picked
    // when the step ends); none when the diagram has no annotation. Shared with the last step's
    // while nothing moved an annotation since: no whole change or rename, no row given another
    // lane count, no annotation added or removed, and none placed (MarkAnnotationsPlaced).
    static std::unique_ptr<NoteAnchors> Take(const CTimingDoc& doc);
    // What before keeps of the annotations a paint of the diagram as it stands now would anchor
    // otherwise: what the step moved. None when it moved none. A step that stayed local (whole
    // false) and gave no row another lane count left every row where it stood: nothing is sought.
    static std::shared_ptr<const NoteAnchors> Changed(std::unique_ptr<NoteAnchors> before, const CTimingDoc& doc,
                                                      bool whole);
    // Puts back each kept annotation's anchor and place.
    void Restore(CTimingDoc& doc) const;
    // The anchors copied from the annotations on this thread so far, for tests to check.
    static std::uint64_t Copied();

private:
    struct Anchor {
        std::int32_t id = 0;
        std::string row;
        std::int32_t distance = 0;
        double y = 0.0;
    };
    // Every annotation's anchor as taken, shared until the step ends.
    std::shared_ptr<const std::vector<Anchor>> m_taken;
    // Those the step moved, once it ended.
    std::vector<Anchor> m_anchors;
    std::uint64_t m_laneCountChanges = 0;  // the layout's count when taken
};
