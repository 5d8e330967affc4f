/*
 * Draws one frame per selected item into the shared feedback set and keeps the list of shapes it
 * added, so Clear can remove exactly those later. Forget drops that list without touching the
 * feedback set, for when a repaint has already emptied it.
 */
#include "view/interaction/selection_marks.h"

#include "view/interaction/tool_context.h"

namespace view {
namespace {
constexpr Colour kMarkColour = Rgb(55, 255, 255);
}

// Each frame spans the item's box corners, mapped with PaneLogical so they match this pane's
// coordinates.
std::vector<FeedbackShape> SelectionMarks::Shapes() const {
    std::vector<FeedbackShape> out;
    for (const SelectionItem& it : m_ctx.view.Selection().GetSelection()) {
        FeedbackShape s;
        s.kind = FeedbackKind::Frame;
        s.a = m_ctx.PaneLogical({it.boxLeft, it.boxTop});
        s.b = m_ctx.PaneLogical({it.boxRight, it.boxBottom});
        s.colour = kMarkColour;
        s.width = 2;
        out.push_back(s);
    }
    return out;
}

void SelectionMarks::Draw() {
    // The old frames are removed from the kept list, not rebuilt from the selection, because the
    // selection may have changed since they were drawn.
    if (m_shown) Clear();
    m_shapes = Shapes();
    for (const FeedbackShape& s : m_shapes) m_ctx.feedback.Toggle(s);
    m_shown = !m_shapes.empty();
    m_ctx.host.RepaintFeedback();
}

void SelectionMarks::Clear() {
    for (const FeedbackShape& s : m_shapes) m_ctx.feedback.Remove(s);
    m_shapes.clear();
    m_shown = false;
}

void SelectionMarks::Forget() {
    m_shown = false;
    m_shapes.clear();
}

}  // namespace view
