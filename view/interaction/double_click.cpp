// Double click (the property dialog of what lies under the mouse) and the view's own commands.
#include <algorithm>
#include <cmath>

#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "view/commands/waveform_commands.h"
#include "view/commands/edit_commands.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
// Picks one property target from where the double click lies, by band: right of the names and
// below the time scale it comes from the hover hit; in the name column it comes from the row
// there; in the strip above the time scale (reached only when below is at most kTimeScaleHeight)
// it comes from the reference and end markers or the headers. Most targets open through the single
// OpenProperties call at the end.
void ViewInteraction::OnLButtonDblClk(int x, int y, MouseFlags flags) {
    // The first click of it, on a selected name or annotation, opens no editor: the dialog does.
    m_inPlace.CancelSoon();
    // Only the plain pointer tool opens dialogs; a Ctrl or Shift double click does nothing here.
    if (m_ctx.mode != ToolPointer || flags.ctrl || flags.shift) return;
    // When the tracked hover no longer holds, the document-changed handling runs before
    // m_ctx.hover is read below.
    if (!m_hoverTracker.StillThere()) OnDocumentChanged();
    CTimingView& view = m_ctx.view;
    const LogicalPoint l = m_ctx.ClientToLogical(x, y);
    const int below = m_ctx.ScaleHeightBelowTop(y);
    PropertyTarget target;
    if (below > kTimeScaleHeight && m_ctx.ColumnX(l) > m_ctx.NameWidth()) {
        const HitResult& h = m_ctx.hover;
        Waveform* w = h.Wave();
        // A time break candidate takes precedence over every object the hover holds.
        if (m_hoverTracker.candidates.breakTime >= 0) {
            target = {PropertyTarget::TimeBreak, nullptr, 0, m_hoverTracker.candidates.breakTime};
        } else if (h.annotation) {
            target = {PropertyTarget::Annotation, h.annotation};
        } else if (h.relationship) {
            target = {PropertyTarget::Relationship, h.relationship};
        } else if (h.sampleEvent) {
            target = {PropertyTarget::SampleEvent, h.sampleEvent};
        } else if (h.flagEvent) {
            target = {PropertyTarget::FlagEvent, h.flagEvent};
        } else if (h.drawing) {
            target = {PropertyTarget::Drawing, h.drawing};
        } else if (h.kind == kHoverGraduation) {
            target = {PropertyTarget::Graduation, h.ruler, h.graduation};
        } else if (w && !w->hidden && !w->locked) {
            if (h.kind == kHoverState && h.edge)
                target = {h.edge->state == kStateBounce ? PropertyTarget::ContactBounce : PropertyTarget::State, w, h.index};
            else if (h.next)
                // The record the transition starts: the first edge of a row has one too.
                target = {PropertyTarget::Edge, w, h.next->index};
        }
        // Dialogs of whole objects clear marks and selection; the row-part targets (time break,
        // state, bounce, edge) leave them.
        if (target.kind != PropertyTarget::None && target.kind != PropertyTarget::TimeBreak && target.kind != PropertyTarget::State &&
            target.kind != PropertyTarget::ContactBounce && target.kind != PropertyTarget::Edge) {
            m_ctx.marks.Clear();
            view.Selection().ClearSelection();
        }
    } else if (below > kTimeScaleHeight) {
        int rowY = 0;
        void* row = RowAtLogicalY(view, RoundHalf(l.y), &rowY);
        if (row) {
            switch (KindOf(row)) {
                case kKindSeparator: target = {PropertyTarget::Separator, row}; break;
                case kKindCustomRuler: target = {PropertyTarget::CustomRuler, row}; break;
                default:
                    // RefuseBitRowName may veto the waveform dialog for this row.
                    if (!m_ctx.RefuseBitRowName(row)) target = {PropertyTarget::Waveform, row};
                    break;
            }
        }
    } else if (below > 750) {
        // The x the transform measures: the name width is added back when the names form a second
        // column.
        const double lx = l.x + (m_ctx.SecondColumn() ? m_ctx.NameWidth() : 0);
        auto near = [&](double t) {
            const double mx = view.Transform().ToLogical({t, 0}).x;
            // A marker counts as hit from its x to 600 logical units right of it; for a marker at
            // 10000 that is 10000..10600.
            return lx >= mx && lx <= mx + 600;
        };
        bool hit = false;
        // The reference cursor only exists for a positive time; its dialog opens at once rather
        // than through target.
        if (view.m_refCursorTime > 0 && near(view.m_refCursorTime)) {
            m_ctx.host.OpenProperties(PropertyTarget{PropertyTarget::ReferenceTime});
            hit = true;
        }
        // Both markers can open in one click; hit records whether either did.
        if (near(view.Transform().Doc().EndTime())) {
            // The end's dialog is Modify end event's.
            m_edit->OnCommand(edit_cmd::kModifyEndEvent);
            hit = true;
        }
        // Headers and footers are offered only when no marker was hit and they are set to print.
        if (!hit && view.Transform().Settings().ShowPrintHeadersFooters) target = {PropertyTarget::HeadersFooters};
    }
    if (target.kind != PropertyTarget::None) m_ctx.host.OpenProperties(target);
}

bool ViewInteraction::OnCommand(int id) {
    // Every handler is asked in turn and the first that returns true takes the command.
    EndGesture();  // the command takes the diagram as recorded
    switch (id) {
        // Choosing the pointer aborts the step of any tool in progress.
        case view_cmd::kPointer: AbortToolStep(true); return true;
        default:
            if (m_navigation.OnCommand(id) || OnToolCommand(id) || m_edit->OnCommand(id)) return true;
            // Pasted annotations and drawings land where the mouse last was in the diagram.
            return WaveformCommands(m_ctx.view, m_ctx.doc, m_ctx.host).OnCommand(id, m_ctx.mouse, m_ctx.mode == ToolPointer);
    }
}

// Asks the handlers in the same order as OnCommand, so a command's state comes from the handler
// that would run it.
bool ViewInteraction::OnUpdateCommand(int id, CommandState& state) const {
    if (m_navigation.OnUpdateCommand(id, state) || OnUpdateToolCommand(id, state) || m_edit->OnUpdateCommand(id, state))
        return true;
    return WaveformCommands(m_ctx.view, m_ctx.doc, m_ctx.host).OnUpdateCommand(id, state, m_ctx.mode == ToolPointer);
}

}  // namespace view
