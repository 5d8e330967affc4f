#pragma once
// The name column: a press selects rows (Ctrl adds one, Shift a range) or renames the selected
// one in place; a drag, or Move from a row's context menu, drops the selected row where a grey
// marker shows, between two rows.
#include "view/interaction/tool_context.h"

namespace view {

class InPlaceEdit;

class RowDragTool {
public:
    RowDragTool(ToolContext& ctx, InPlaceEdit& edit) : m_ctx(ctx), m_edit(edit) {}
    // A press on the name of the row last hit.
    void PressName(MouseFlags flags);
    // Move from the context menu: the row follows the mouse until the next click.
    void StartMove(void* row, int rowY);
    bool Active() const { return m_from != 0; }
    // While a row is dragged, a hover over the names or above or below the rows: the drop
    // marker at the boundary there; false when the hover is not such a target.
    bool TrackDropTarget();
    // A hover over the names ends: the marker goes; false when it was not shown.
    bool EraseMarkerOverNames();
    // A release in the name column: the row drops at the target, or the drag ends.
    void Release();
    void Abort();
    // A repaint dropped the feedback.
    void Forget() { m_dropShown = false; }

private:
    void SetDropMarker(int boundaryY);
    FeedbackShape DropMarker(int boundaryY) const;
    void Drop();

    ToolContext& m_ctx;
    InPlaceEdit& m_edit;
    int m_from = 0;        // logical y of the pressed row; 0 none
    int m_dropTarget = 0;  // 0 none
    bool m_dropShown = false;
    FeedbackShape m_dropShape;
};

}  // namespace view
