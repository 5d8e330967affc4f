#pragma once
// What one edit, undo or redo changed, as the views need it: they lay out and paint again only
// what it touched, or everything when it may have changed anything.
#include <cstdint>
#include <variant>
#include <vector>

struct ListHeader;
struct Waveform;
struct Relationship;
struct SampleEvent;
struct CustomRuler;
struct Drawing;
class EditChanges;

// An object an edit named through Commit::Modify before writing it: a relationship or sample
// event whose ends or host row moved, or a ruler or drawing written (moved, resized or edited).
using MovedObject = std::variant<const Relationship*, const SampleEvent*, const CustomRuler*, const Drawing*>;

// Whether the object is laid out again on its own by a local edit: relationships and sample
// events are; a ruler or drawing written makes its edit a whole change (the views keep no
// layout of their own for them).
inline bool MovesLocally(const MovedObject& object) {
    return std::holds_alternative<const Relationship*>(object) || std::holds_alternative<const SampleEvent*>(object);
}

struct ChangeSet {
    // Rows or objects came or went, or something beyond edge times and the ends or host rows of
    // relationships changed (settings, names, lists): views lay out and paint everything again.
    bool whole = true;
    // The rows whose edges changed, in list order.
    std::vector<const Waveform*> rows;
    // The objects the edit named, in the order named (rulers and drawings only in a whole change
    // set). In a whole change set they are not all that changed, and some may be gone since:
    // compare them, never follow them.
    std::vector<MovedObject> moved;
    // The last edge stamp handed out when the set was made: rows stamped after it had their edges
    // made again by the layout that follows (clocks), and count as changed too.
    std::uint64_t stamp = 0;
    // No action ran: nothing was recorded, undone or redone.
    bool nothing = false;
};

// The change set of an edit that changed nothing.
inline ChangeSet NoChange() {
    ChangeSet change;
    change.nothing = true;
    return change;
}

// The change set of the action being run, from what it reported while it ran.
ChangeSet ChangeSetOf(const EditChanges& changes, const ListHeader* waveforms);
