#pragma once
// The action history's records: one EditAction record per edit, and the action codes. The
// history itself (a doubly linked list of these records and the current node) is EditHistory
// (document/edit_history.h, CTimingDoc::History()), with recording, undo, redo and repeat; what
// each kind of action does is described once, in its family's file under document/actions/
// (rows, edges, states, relationships, events, annotations and drawings, document-wide), and
// found through a table of kinds (actions/action_kinds.cpp: the standard one holds every family;
// a history may be handed another, EditHistory::UseKinds).
// Every edit reaches the history as one typed EditRequest (edit_request.h) staged on a Commit
// (commit.h) and pushed once; the push, and undo and redo, say what changed (a ChangeSet).
//
// Adding an action kind: give it a do-code below (odd, any number; its undo-code is the code + 1),
// and one ActionKind entry (actions/action_kind.h) in its family's file: its Undo/Redo texts and
// string ids, how a new record is completed from the request the operation stages (reading its
// slots as the types it expects), how it is performed and undone, and, where they apply, its
// text variant and suffix and how it repeats. The record's payload slots free what they hold by
// its type, so a kind has nothing to free. Then an edit operation on CTimingDoc
// (edit_operations.cpp) stages an EditRequest of the code on a Commit and pushes it.
//
// How a drag commits: either
//  - the drag changes nothing but its feedback, and when it ends the view calls the edit
//    operation (MoveDrawing, ResizeDrawing, MoveFlagEvent, MoveAnnotation, ...), whose record
//    makes the change; a cancelled drag calls nothing; or
//  - the drag has changed the diagram as it went (live editing), through a commit it opened at
//    the press: when it ends the view pushes that commit (EditEdgeDragged for an edge), and the
//    record, which keeps what the drag wrote as it was and as the drag left it, is pushed as
//    already performed; a cancelled drag reverts the commit. Only kinds marked performedByDrag
//    accept this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/action_payload.h"

struct EdgeReferenceWrites;
class NoteAnchors;
struct RenamedFields;
class ShownBusCopies;

// Do-codes are odd; the undo-code of each is do-code + 1. 7, 29 and 97 do not exist.
enum ActionCode : std::int32_t {
    kActDelSignal = 1,
    kActEditSignal = 3,
    kActAddSignal = 5,
    kActMove = 9,
    kActSearchReplace = 11,
    kActInsertBreak = 13,
    kActAddState = 15,
    kActDragEdge = 17,  // an edge dragged in the view
    kActStateLevel = 19,
    kActDelState = 21,
    kActEditState = 23,
    kActEditEdge = 25,  // edge dialog, time unchanged
    kActAddPulse = 27,
    kActSmoothAll = 31,
    kActInsertRelationship = 33,
    kActEditBreak = 35,
    kActDeleteBreak = 37,
    kActEditRelationship = 39,
    kActDeleteRelationship = 41,
    kActAddAnnotation = 43,
    kActEditAnnotation = 45,
    kActDeleteAnnotation = 47,
    kActMoveAnnotation = 49,
    kActAddCustomRuler = 51,
    kActEditRuler = 53,
    kActDelRuler = 55,
    kActMoveRulerGrad = 57,
    kActEditRulerGrad = 59,
    kActEditEdgeTime = 61,  // edge dialog with a new time
    kActConvertSignal = 63,
    kActEditSeparator = 65,
    kActDeleteSeparator = 67,
    kActAddSeparator = 69,
    kActAddSampleEvent = 71,
    kActEditSampleEvent = 73,
    kActDeleteSampleEvent = 75,
    kActAddFlag = 77,
    kActEditFlag = 79,
    kActDeleteFlag = 81,
    kActMoveRelationship = 83,
    kActMoveFlag = 85,
    kActAddBounce = 87,
    kActEditBounce = 89,
    kActAddClockCycles = 91,
    kActFixEndDiagram = 93,
    kActDelWaveforms = 95,
    kActCut = 99,
    kActPaste = 101,
    kActMerge = 103,
    kActHide = 105,
    kActLock = 107,
    kActSmoothSignal = 109,
    kActModifParameters = 111,
    kActMoveFlagText = 113,
    kActMoveSampleEventText = 115,
    kActMoveRelationshipText = 117,
    kActInsertDrawing = 119,
    kActMoveDrawing = 121,
    kActDeleteDrawing = 123,
    kActMoveDrawingText = 125,
    kActResizeDrawing = 127,
    kActEditDrawing = 129,
    // The diagram's settings changed from the view and the print dialog.
    kActResizeNameColumn = 151,
    kActSnapToClock = 153,
    kActPrintFontRatio = 155,
    // Parameters a relationship's dialog makes of a typed value.
    kActAddParameters = 157,
};

// One record of the history. Which payload slots a kind uses, and what they hold, is fixed per
// kind (its family file says); the slots a kind does not use stay empty. The slots own what they
// hold and free it with the record.
struct EditAction {
    std::int32_t doCode = 0;
    std::int32_t undoCode = 0;    // doCode + 1
    std::int32_t sequence = 0;    // given when pushed; never reused within a document
    std::int32_t repeatable = 0;  // 1 when Repeat may copy this record
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    Payload target;  // the object the action adds, a name, or a list
    Payload before;  // a copy before the change, a second name, or a list
    Payload after;   // a second copy, or what perform removed and undo gives back
    Payload kept;    // what perform set aside for undo
    // The rows whose delay bands a step took off with a transition it took away, as it found
    // them (kRowList), where `kept` holds what else the step set aside.
    Payload takenBands;
    // Edge records perform wrote in place, as it first found them (EdgeTimesWritten), for a kind
    // whose undo puts back those records rather than copies of the rows they stand in.
    Payload written;
    std::string description;  // Undo/Redo menu text
    double t1 = 0.0;
    double t2 = 0.0;
    double formerX = 0.0;  // a former position or offset kept for undo
    double formerY = 0.0;
    // Move and resize of a drawing: both points before the change (x1, y1, x2, y2), so that
    // undo puts them back exactly, a box even after perform swapped its corners.
    double formerPoints[4] = {};
    // The further records of an undo step of several requests (Commit::Also): performed after
    // this one in order, undone before it in reverse order. Such a step is not repeated.
    std::vector<std::unique_ptr<EditAction>> followers;
    // The shown buses as the step found them, when performing it changed one: its undo ends by
    // putting them back (a bus rebuilt from its bit rows, or they from it, could only differ).
    std::shared_ptr<const ShownBusCopies> shownBuses;
    // The rows the delays tied to followed bit rows moved (kRowList), as the step's end first
    // found them: its undo begins by putting them back.
    Payload followed;
    // The rows annotations followed before the step, of those the step leaves to follow others:
    // its undo ends by putting them back.
    std::shared_ptr<const NoteAnchors> noteAnchors;
    // What hung on the bit rows a step took away while their bus stays (condensed, narrowed),
    // placed for RestoreRowReferences (kObjectList): its undo puts it back.
    Payload bitRowReferences;
    // The reference fields a rename of rows rewrote, for a kind whose undo writes back exactly
    // those (a reference that held the new name before stays as it was).
    std::shared_ptr<const RenamedFields> renamedReferences;
    // The edge references a step renumbered (records merged), for a kind whose undo writes back
    // exactly those.
    std::shared_ptr<const EdgeReferenceWrites> renumberedReferences;
    // The diagram's grid line style and width (what the next row starts with) before a step that
    // made them those of the row or ruler it added, or whose grid line it changed; -1 when the
    // step left them. Its undo puts them back.
    std::int32_t formerGrid[2] = {-1, -1};

    EditAction() = default;
    EditAction(const EditAction&) = delete;
    EditAction& operator=(const EditAction&) = delete;
    // The numbers and times of other, none of its payload.
    void CopyNumbersFrom(const EditAction& other);
};

// The string-table id and text of a code's description; variant picks among the texts of the
// codes that have several (relationship kind for 33/39/41/83, cut content for 99, drawing kind
// for 119); none for a code without a kind.
struct ActionDescription {
    std::int32_t id;
    const char* text;
};
const ActionDescription* FindActionDescription(std::int32_t doCode, std::int32_t variant);
// Whether a code has a kind (and so a performer).
bool IsKnownActionCode(std::int32_t doCode);

// The variant of the three-way relationship texts: kRelMeasure takes "Measure", kRelConstraint
// "RelationShip", others "Delay".
std::int32_t RelationshipDescriptionVariant(std::int32_t relKind);

// The history's item deleter: frees the record with what its slots hold; always 0.
std::int32_t FreeEditAction(void* action);

// Text written to the trace channel for a code without a table entry.
constexpr char kActionDoesNotExist[] = "Action does not exists\n";
constexpr char kActionCannotBeRepeated[] = "Action cannot be repeated\n";
