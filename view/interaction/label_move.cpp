/*
 * Records a label drag and restores the label's selection after the edit. LabelMoveTo reads the
 * painted place from the label cache and copies this label's selection items. FollowLabel, called
 * after the edit, puts those items back shifted by the same distance the label moved.
 */
#include "view/interaction/label_move.h"

#include <algorithm>

namespace view {

LabelMove LabelMoveTo(const ToolContext& ctx, const PressCandidates& grabbed, const void* object, DiagPoint release) {
    const LabelExtent& painted = ctx.view.Caches().Labels().Of(object);
    // The target is the release plus the grab offset, so the label keeps its distance from the
    // mouse: an offset of -5 with a release at t 40 gives t 35.
    LabelMove move{RefToObject(object, ctx.view.Selection().SelectableLists()), {painted.t, painted.depth},
                   {grabbed.grabOffset.t + release.t, grabbed.grabOffset.depth + release.depth}, {}};
    for (const SelectionItem& it : ctx.view.Selection().GetSelection())
        if (it.onLabel && it.ref == move.object) move.selected.push_back(it);
    return move;
}

void FollowLabel(ToolContext& ctx, const LabelMove& move) {
    if (move.selected.empty()) return;
    const double dt = move.to.t - move.from.t, dd = move.to.depth - move.from.depth;
    Selection& sel = ctx.view.Selection().GetSelection();
    // The label's old items are removed before the shifted copies are added, so the label is never
    // listed twice.
    std::erase_if(sel, [&](const SelectionItem& it) { return it.onLabel && it.ref == move.object; });
    for (SelectionItem it : move.selected) {
        it.boxLeft += dt, it.boxRight += dt;
        it.boxTop += dd, it.boxBottom += dd;
        sel.push_back(it);
    }
    ctx.marks.Draw();
}

}  // namespace view
