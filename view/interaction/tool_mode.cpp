/*
 * Maps tool modes to cursors and answers the mode questions the dispatcher asks: which modes pick
 * anchor edges, which step a two-click tool returns to, and which modes hide the hover frame. All
 * of these are pure functions of their arguments. The only records they read are the kind of a
 * waveform-list item and, for a bus, its bitRow flag.
 */
#include "view/interaction/tool_mode.h"

#include "document/model/records.h"

namespace view {

// Any value other than Measure and Relationship gives "delay".
const char* RelationNoun(RelationTool relation) {
    switch (relation) {
        case RelationTool::Measure: return "measure";
        case RelationTool::Relationship: return "relationship";
        default: return "delay";
    }
}

// Drawing tools choose their cursor by shape and relation tools by relation; Measure shows the
// same cursor in both of its steps. Modes not listed get the arrow. These include ToolPointer,
// ToolResizeNameColumn, ToolDragGraduation, ToolFlagPressed, ToolRelationshipPressed,
// ToolMoveWaveform, ToolMoveAnnotation and ToolDragDrawing.
int CursorOfMode(ToolMode mode, RelationTool relation, int drawingShape) {
    switch (mode) {
        case ToolStateLow: return kCursorStateLow;
        case ToolStateHigh: return kCursorStateHigh;
        case ToolStateHighZ: return kCursorStateHighZ;
        case ToolStateValid: return kCursorStateValid;
        case ToolStateInvalid: return kCursorStateInvalid;
        case ToolInsertPulse: return kCursorPulse;
        case ToolInsertAnnotation: return kCursorAnnotation;
        case ToolInsertTimeBreak: return kCursorTimeBreak;
        case ToolSampleEventStart: return kCursorSampleStart;
        case ToolSampleEventEnd: return kCursorSampleEnd;
        case ToolFlagEventStart: return kCursorFlagStart;
        case ToolFlagEventEnd: return kCursorFlagEnd;
        case ToolInsertContactBounce: return kCursorBounce;
        case ToolInsertClockCycles: return kCursorClockCycles;
        case ToolDrawingStart:
        case ToolDrawingEnd:
            // Any shape other than a brace or a box gets the line cursor.
            return drawingShape == kDrawBrace ? kCursorDrawBrace : drawingShape == kDrawBox ? kCursorDrawBox : kCursorDrawLine;
        case ToolRelationStart:
            return relation == RelationTool::Delay     ? kCursorDelayStart
                   : relation == RelationTool::Measure ? kCursorMeasure
                                                       : kCursorRelationStart;
        case ToolRelationEnd:
            return relation == RelationTool::Delay     ? kCursorDelayEnd
                   : relation == RelationTool::Measure ? kCursorMeasure
                                                       : kCursorRelationEnd;
        case ToolGrowRegion: return kCursorGrowRegion;
        case ToolPanTimeScale: return kCursorPan;
        case ToolDragReferenceCursor:
        case ToolDragDiagramEnd:
        case ToolDragTimeBreak:
        case ToolDragEdge:
        case ToolEdgePressed: return kCursorSizeWE;
        case ToolDragAnnotation:
        case ToolDragSampleEvent: return kCursorMove;
        case ToolDragFlag:
        case ToolDragRelationship: return kCursorSizeNS;
        default: return kCursorArrow;
    }
}

// A null item gets the arrow. So does a bus that is a bit row, in line with RefuseBitRowName
// refusing what such a name is asked to do.
int NameCursorOf(const void* item) {
    if (!item) return kCursorArrow;
    switch (KindOf(item)) {
        case kKindSignal: return kCursorSignalName;
        case kKindClock: return kCursorClockName;
        case kKindBus: return static_cast<const Waveform*>(item)->bitRow ? kCursorArrow : kCursorBusName;
        case kKindCustomRuler: return kCursorRulerName;
        case kKindSeparator: return kCursorSeparatorName;
        default: return kCursorArrow;
    }
}

// These are the start and end steps of the relation, sample-event and flag tools; the drawing
// tools are not among them.
bool PicksAnchorEdge(ToolMode mode) {
    return mode == ToolRelationStart || mode == ToolRelationEnd || mode == ToolSampleEventStart ||
           mode == ToolSampleEventEnd || mode == ToolFlagEventStart || mode == ToolFlagEventEnd;
}

// AbortToolStep uses this to send an aborted second step back to its tool's first click rather
// than to the pointer. A first step maps to itself, and AbortToolStep then sends it to the
// pointer.
ToolMode FirstStepOf(ToolMode mode) {
    switch (mode) {
        case ToolRelationEnd: return ToolRelationStart;
        case ToolSampleEventEnd: return ToolSampleEventStart;
        case ToolFlagEventEnd: return ToolFlagEventStart;
        case ToolDrawingEnd: return ToolDrawingStart;
        default: return mode;
    }
}

// Among the drag modes, ToolDragAnnotation, ToolDragTimeBreak, ToolDragReferenceCursor and
// ToolDragDiagramEnd still show the frame, and Insert Time Break is the one tool mode that hides
// it.
bool SuppressesHoverFrame(ToolMode mode) {
    return mode == ToolMoveWaveform || mode == ToolMoveAnnotation || mode == ToolInsertTimeBreak || mode == ToolDragEdge ||
           mode == ToolDragRelationship || mode == ToolDragSampleEvent || mode == ToolDragFlag || mode == ToolDragDrawing;
}

}  // namespace view
