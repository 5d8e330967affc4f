#pragma once
// The marks of the view's selection in the feedback set: drawn after every change of the
// selection, cleared before the next.
#include <vector>

#include "view/interaction/feedback_set.h"

namespace view {

class ToolContext;

class SelectionMarks {
public:
    explicit SelectionMarks(ToolContext& ctx) : m_ctx(ctx) {}
    void Draw();
    void Clear();
    // A full repaint dropped the feedback: nothing is shown any more.
    void Forget();

private:
    std::vector<FeedbackShape> Shapes() const;

    ToolContext& m_ctx;
    bool m_shown = false;
    std::vector<FeedbackShape> m_shapes;
};

}  // namespace view
