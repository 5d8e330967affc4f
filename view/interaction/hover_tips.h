#pragma once
// The texts shown beside the mouse: the tip that comes up when the mouse rests (a derived
// clock's source, a state's label) and the information strip of the Help command.
#include "view/interaction/tool_context.h"

namespace view {

constexpr int kHoverTipTimer = 1;
// A tip shown goes after this long, as the desktop's tips do, wherever the mouse is.
constexpr int kHoverTipEndTimer = 3;
constexpr int kHoverTipShownMs = 10000;

class HoverTips {
public:
    explicit HoverTips(ToolContext& ctx) : m_ctx(ctx) {}
    // The mouse moved: the tip goes and its timer starts again.
    void Restart();
    // The mouse left, or moved while the view does not follow it: the tip goes and none comes up.
    void Hide();
    // The tip timer ran out: the tip of what is hovered; the tip's own time ran out: it goes.
    void OnTimer(int id);
    void ShowStrip(int x, int y);
    void EraseStrip();
    // A repaint dropped the feedback.
    void Forget() { m_tipShown = m_stripShown = false; }

private:
    void EraseTip();

    ToolContext& m_ctx;
    bool m_tipShown = false;
    FeedbackShape m_tipShape;
    bool m_stripShown = false;
    FeedbackShape m_stripShape;
};

}  // namespace view
