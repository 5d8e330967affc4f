#pragma once
// The action history: one EditAction record per edit, the table of action codes with their
// Undo/Redo texts, and the record deleter. The history itself (a doubly linked list of these
// records, the current node and the save point) belongs to CTimingDoc, whose recording, undo,
// redo and repeat members are declared in document/timing_doc.h.
#include <cstdint>

// Do-codes are odd; the undo-code of each is do-code + 1. 7, 29 and 97 do not exist.
enum ActionCode : std::int32_t {
    kActDelSignal = 1,
    kActEditSignal = 3,
    kActAddSignal = 5,
    kActMove = 9,
    kActSearchReplace = 11,
    kActInsertBreak = 13,
    kActAddState = 15,
    kActDragEdge = 17,  // an edge dragged in the view; becomes kActEditEdgeTime after its first undo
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
};

// One record of the history. Which pointer fields a code uses, and what they hold, is fixed
// per code; the fields a code does not use stay none and are never looked at.
struct EditAction {
    std::int32_t doCode;
    std::int32_t undoCode;    // doCode + 1
    std::int32_t sequence;    // given when pushed; never reused within a document
    std::int32_t repeatable;  // 1 when Repeat may copy this record
    std::int32_t a;
    std::int32_t b;
    std::int32_t c;
    void* target;  // the object the action adds (owned), a heap name, or a list
    void* before;  // a copy before the change, a second name, or a list
    void* after;   // a second copy, or what perform removed and undo gives back
    void* kept;    // what perform set aside for undo
    char* description;  // Undo/Redo menu text (heap)
    double t1;
    double t2;
    double formerX;  // a former position or offset kept for undo
    double formerY;
    // Resize of a drawing: both points before the change (x1, y1, x2, y2), so that undo puts
    // a box back even after perform swapped its corners.
    double formerPoints[4];
};

// The string-table id and text of a code's description; variant picks among the texts of the
// codes that have several (relationship kind for 33/39/41/83, cut content for 99, drawing kind
// for 119); none for a code without an entry.
struct ActionDescription {
    std::int32_t id;
    const char* text;
};
const ActionDescription* FindActionDescription(std::int32_t doCode, std::int32_t variant);
// Whether a code has a table entry (and so a performer).
bool IsKnownActionCode(std::int32_t doCode);

// Variants of the three-way descriptions.
// Relationship kinds: kRelMeasure takes "Measure", kRelConstraint "RelationShip", others "Delay".
std::int32_t RelationshipDescriptionVariant(std::int32_t relKind);
// Cut content flag: 1 drawings, 2 annotations, anything else waveforms.
// Drawing kinds: 1 arrow, 2 brace, 3 box, any other line.

// The history's item deleter: frees the description, the payload by do-code and the record;
// always 0.
std::int32_t FreeEditAction(void* action);

// Text written to the trace channel for a code without a table entry.
constexpr char kActionDoesNotExist[] = "Action does not exists\n";
constexpr char kActionCannotBeRepeated[] = "Action cannot be repeated\n";
