#pragma once
// A click of the pointer that dragged nothing: it selects what lies under the mouse (an edge or
// a state, with Ctrl added and with Shift a range on the same row; an object; or nothing), and
// a click on a row past its last state appends a state up to the click.
#include "view/interaction/tool_context.h"

namespace view {

class HoverTracker;

class PointerClick {
public:
    PointerClick(ToolContext& ctx, const HoverTracker& hover) : m_ctx(ctx), m_hover(hover) {}
    // Selects what was hit; true when the click hit no edge, state or object.
    bool Select(MouseFlags flags);
    void AppendStateAt(double t);

private:
    void SelectOnRow(Waveform* w, MouseFlags flags);

    ToolContext& m_ctx;
    const HoverTracker& m_hover;  // frames the object selected
};

}  // namespace view
