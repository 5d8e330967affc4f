/*
 * Handles a click released in a State tool or Insert Pulse on the hovered state. Release picks the
 * edit by mode. Each edit checks the hit in ctx.hover and asks EditOperations to change the
 * waveform. Finish then clears the row selection and repaints. A refused SetLevel skips Finish,
 * but InsertPulse still calls it when the click lies too near a state's end and no pulse is added.
 */
#include "view/interaction/state_tool.h"

#include "document/diagram_content.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"

namespace view {
namespace {
// Any mode other than the four listed maps to kStateInvalid, so ToolStateInvalid falls to the
// default.
int StateLevelOfTool(ToolMode m) {
    switch (m) {
        case ToolStateLow: return kStateLow;
        case ToolStateHigh: return kStateHigh;
        case ToolStateHighZ: return kStateHighZ;
        case ToolStateValid: return kStateValid;
        default: return kStateInvalid;
    }
}

// A state of a row the tools may change.
bool Editable(const HitResult& hover) {
    // Refuses clock rows, locked or hidden rows, and hits that have no edge.
    const Waveform* w = hover.Wave();
    return hover.kind == kHoverState && w && hover.edge && w->kind != kKindClock && !w->locked && !w->hidden;
}
}  // namespace

bool StateTool::Release() {
    if (m_ctx.mode == ToolInsertPulse) InsertPulse();
    else SetLevel();
    return true;
}

void StateTool::SetLevel() {
    const HitResult& hover = m_ctx.hover;
    if (!Editable(hover)) return;
    Waveform* w = hover.Wave();
    const int level = StateLevelOfTool(m_ctx.mode);
    // Setting a state to the level it already has, or touching a bounce, changes nothing.
    if (hover.edge->state == level || hover.edge->state == kStateBounce) return;
    // Valid and Invalid are refused on bit rows and next to a bounce on either side; the state
    // before is looked up at index - 2.
    if (level == kStateValid || level == kStateInvalid) {
        const Edge* prev = FindEdgeByIndex(w, hover.index - 2);
        if (w->bitRow || (hover.next && hover.next->state == kStateBounce) || (prev && prev->state == kStateBounce)) return;
    }
    m_ctx.edits.SetStateLevel(w, hover.index, level);
    m_ctx.Finish();
}

void StateTool::InsertPulse() {
    const HitResult& hover = m_ctx.hover;
    if (!Editable(hover) || hover.edge->state == kStateBounce) return;
    Waveform* w = hover.Wave();
    // A pulse keeps two value units (the unit the diagram's rules count) clear of its state's ends.
    const double dt = m_ctx.mouse.t - hover.time, u = 2 * m_ctx.content.ValueUnitFactor();
    if (GetEdgeMinDuration(w, hover.index) + u < dt && dt < hover.edge->duration - u) m_ctx.edits.AddPulse(w, hover.index, dt);
    m_ctx.Finish();
}

}  // namespace view
