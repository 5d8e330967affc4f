#pragma once
// The grey band that follows the mouse from a fixed point: the second click of the relation,
// event and drawing tools, and a drawing moved or resized by a handle.
#include "view/interaction/tool_context.h"

namespace view {

class RubberBand {
public:
    explicit RubberBand(ToolContext& ctx) : m_ctx(ctx) {}
    // A band from a pane point; the first move draws it. A brace keeps to one axis.
    void Start(LPoint anchor, bool brace, DiagPoint corner = {});
    // Draws the band to the mouse: from the anchor (a box, a line, or one snapped to 15 degrees
    // with Shift), or a drawing's outline moved by the mouse's offset from the press.
    void Draw(MouseFlags flags, const Drawing* moved, int handle);
    void Erase();
    // The feedback was dropped with a repaint or a scroll.
    void Forget() { m_shown = false; }
    void EndBrace() { m_brace = false; }
    // The corner the mouse last put the band's free end at.
    DiagPoint Corner() const { return m_corner; }

private:
    ToolContext& m_ctx;
    bool m_shown = false;
    FeedbackShape m_band;
    LPoint m_anchor;
    DiagPoint m_corner;
    bool m_brace = false;
};

}  // namespace view
