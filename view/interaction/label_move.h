#pragma once
// A label dragged from where it was painted to where the release puts it. The views drop their
// selection with every change of the diagram: a label selected when its drag began is selected
// again after the move, its mark where the label went.
#include "document/edit_operations.h"
#include "view/interaction/hover_tracker.h"

namespace view {

struct LabelMove {
    ObjectRef object;
    DiagPoint from, to;
    Selection selected;  // the label's items of the selection when the drag ended
};

// Read before the move is recorded: the change lets the view drop what it painted and its
// selection. The label keeps its grab offset from the mouse.
LabelMove LabelMoveTo(const ToolContext& ctx, const PressCandidates& grabbed, const void* object, DiagPoint release);
// After the move: the label selected before is selected again, its mark where it went.
void FollowLabel(ToolContext& ctx, const LabelMove& move);

// Moves an object's label to where the release puts it, as one edit, and keeps it selected. A
// label released where it was pressed stays as it is.
template <class Object>
void MoveLabel(ToolContext& ctx, const PressCandidates& grabbed, Object* object, DiagPoint release,
               void (EditOperations::*moveText)(Object*, double, double)) {
    if (release.t == ctx.press.t && release.depth == ctx.press.depth) return;
    const LabelMove move = LabelMoveTo(ctx, grabbed, object, release);
    (ctx.edits.*moveText)(object, move.to.t, move.to.depth);
    FollowLabel(ctx, move);
}

}  // namespace view
