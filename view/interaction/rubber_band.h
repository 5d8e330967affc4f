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
    // Where the band's free end goes for a mouse point: a brace keeps to one axis, and with Shift
    // any shape but a box turns to the nearest 15 degrees about the anchor. The release uses it
    // too, so the shape made ends where the band showed it.
    DiagPoint FreeEnd(DiagPoint mouse, MouseFlags flags, const Drawing* dr, LPoint* end = nullptr) const;
    // The feedback was dropped with a repaint or a scroll.
    void Forget() { m_shown = false; }
    void EndBrace() { m_brace = false; }
    // The corner the mouse last put the band's free end at.
    DiagPoint Corner() const { return m_corner; }

private:
    bool IsBox(const Drawing* dr) const;
    ToolContext& m_ctx;
    bool m_shown = false;
    FeedbackShape m_band;
    LPoint m_anchor;
    DiagPoint m_corner;
    bool m_brace = false;
};

}  // namespace view
