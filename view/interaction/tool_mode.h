#pragma once
// The view's tool and drag modes, and the cursor each one shows.
#include <cstdint>

namespace view {

enum ToolMode : std::uint8_t {
    ToolPointer = 0,
    ToolResizeNameColumn = 1,
    ToolGrowRegion = 2,
    ToolDragReferenceCursor = 3,
    ToolDragDiagramEnd = 4,
    ToolDragTimeBreak = 5,
    ToolPanTimeScale = 6,
    ToolDragEdge = 7,
    ToolInsertPulse = 8,
    ToolRelationStart = 9,
    ToolRelationEnd = 10,
    ToolInsertAnnotation = 11,
    ToolStateLow = 12,
    ToolStateHigh = 13,
    ToolStateHighZ = 14,
    ToolStateValid = 15,
    ToolStateInvalid = 16,
    ToolDragAnnotation = 17,
    ToolEdgePressed = 19,
    ToolDragGraduation = 20,
    ToolMoveWaveform = 21,
    ToolMoveAnnotation = 22,
    ToolInsertTimeBreak = 23,
    ToolSampleEventStart = 24,
    ToolSampleEventEnd = 25,
    ToolDragSampleEvent = 26,
    ToolFlagEventStart = 27,
    ToolFlagEventEnd = 28,
    ToolFlagPressed = 29,
    ToolDragFlag = 30,
    ToolRelationshipPressed = 31,
    ToolDragRelationship = 32,
    ToolInsertContactBounce = 33,
    ToolInsertClockCycles = 34,
    ToolDrawingStart = 35,
    ToolDrawingEnd = 36,
    ToolDragDrawing = 37,
};

// Cursors: the program's own by resource id, and the system's by the negative codes below.
enum CursorId : int {
    kCursorArrow = -1,
    kCursorSizeWE = -2,
    kCursorSizeNS = -3,
    kCursorMove = -4,
    kCursorPan = 165,
    kCursorSignalName = 166,
    kCursorClockName = 167,
    kCursorBusName = 168,
    kCursorGrowRegion = 170,
    kCursorPulse = 237,
    kCursorAnnotation = 243,
    kCursorStateHigh = 244,
    kCursorStateLow = 245,
    kCursorStateInvalid = 246,
    kCursorStateHighZ = 247,
    kCursorStateValid = 248,
    kCursorRulerName = 367,
    kCursorTimeBreak = 394,
    kCursorRelationStart = 396,
    kCursorRelationEnd = 397,
    kCursorDelayStart = 398,
    kCursorDelayEnd = 399,
    kCursorSeparatorName = 403,
    kCursorSampleStart = 405,
    kCursorSampleEnd = 406,
    kCursorFlagStart = 413,
    kCursorFlagEnd = 414,
    kCursorBounce = 431,
    kCursorClockCycles = 437,
    kCursorMeasure = 484,
    kCursorDrawLine = 499,
    kCursorDrawBrace = 500,
    kCursorDrawBox = 503,
};

// The relation a relation tool makes and the shape a drawing tool draws.
enum class RelationTool { Delay, Measure, Relationship };
// What the users call the relation a tool makes: "delay", "measure", "relationship".
const char* RelationNoun(RelationTool relation);

// The cursor of a mode, before what lies under the mouse overrides it.
int CursorOfMode(ToolMode mode, RelationTool relation, int drawingShape);
// The cursor of a hovered waveform-list item's name (signal, clock, bus, ruler, separator).
int NameCursorOf(const void* item);

// Modes that pick an anchor edge: a locked row still offers its edges in them.
bool PicksAnchorEdge(ToolMode mode);
// The first step of a two-click tool's second step; other modes are their own.
ToolMode FirstStepOf(ToolMode mode);
// Modes in which the hover frame is not drawn (the dragged object has its own feedback).
bool SuppressesHoverFrame(ToolMode mode);

}  // namespace view
