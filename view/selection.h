#pragma once
// One object selected in a diagram view, with its hit box in diagram coordinates (time, depth)
// so that the mark follows zoom and scrolling.
#include <cstdint>
#include <vector>

#include "document/model/records.h"
#include "document/object_ref.h"

namespace view {

enum HoverKind : std::int32_t {
    kHoverNone = -1,
    kHoverAnnotation = 4,
    kHoverRelationship = 5,
    kHoverSampleEvent = 7,
    kHoverFlagEvent = 8,
    kHoverTimeBreak = 9,
    kHoverDrawing = 10,
    kHoverEdge = 20,
    kHoverState = 21,
    kHoverName = 22,
    kHoverAboveRows = 23,
    kHoverBelowRows = 24,
    kHoverGraduation = 25,
};

// What a selected object is is held as a reference that survives undo and redo; the record it
// names is found again (ResolveSelection) when it is needed.
struct SelectionItem {
    std::int32_t index = 0;
    std::int32_t kind = kHoverNone;
    ObjectRef ref;
    double time = 0.0;
    double rowY = 0.0;
    std::int32_t hoverValues[4] = {};
    double boxTop = 0.0;     // depth
    double boxLeft = 0.0;    // time
    double boxBottom = 0.0;  // depth
    double boxRight = 0.0;   // time
    std::int32_t hoverValues2[2] = {};
    std::int32_t handleMode = 0;
    bool onLabel = false;  // the object's label is selected, not its body
    std::int32_t drawingPart = 0;
};

using Selection = std::vector<SelectionItem>;

}  // namespace view
