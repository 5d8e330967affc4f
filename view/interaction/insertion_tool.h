#pragma once
// The insertion tools. The two-click ones (relations, sample and flag events, drawings) pick a
// first end at one release and show a rubber band to the mouse until the second; the one-click
// ones (annotation, time break, contact bounce, clock cycles) act at once. Each asks for the new
// object's properties in its dialog (view/commands/insert_tools.cpp) and adds it as one edit.
#include <string>

#include "document/drivers/shape_dialogs.h"
#include "view/interaction/rubber_band.h"

namespace view {

class InsertionTool {
public:
    InsertionTool(ToolContext& ctx, RubberBand& band) : m_ctx(ctx), m_band(band) {}
    // The release in an insertion tool; false in other modes.
    bool Release(MouseFlags flags);

private:
    void StartDrawing();
    void StartAtEdge();
    void StartFlagEvent();
    // A click on an edge of the hovered row where its state does not change (a band's change of
    // value counts, except for a sample event) is refused with why; true then.
    bool RefusedWithoutTransition(bool sampleEvent);
    // The last steps (view/commands/insert_tools.cpp).
    void ToPointerAfterInsert();
    void CreateRelationFromTool();
    void PlaceSampleEvent(double t);
    void CreateAnnotationAt(double t, double depth);
    void InsertTimeBreakAt(double t);
    void PlaceFlagEvent(double anchorTime);
    void InsertContactBounce();
    void InsertClockCycles(double offset);
    void CreateDrawing(DiagPoint second);

    ToolContext& m_ctx;
    RubberBand& m_band;
    DiagPoint m_anchor;  // the first end or corner
    // The first end of a two-click tool: its row and transition (-1 none).
    std::string m_firstRow;
    int m_firstTransition = -1;
    // What the drawing dialog starts from; its values after each OK.
    DrawingPropFields m_drawingDefaults;
    bool m_drawingDefaultsSet = false;
};

}  // namespace view
