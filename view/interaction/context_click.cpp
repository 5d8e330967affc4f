// The right click: the context menu of the object under the point.
#include "view/interaction/context_click.h"

#include <filesystem>

#include "document/clipboard_transfer.h"
#include "document/diagram_content.h"
#include "view/commands/context_commands.h"
#include "view/interaction/hover_tracker.h"
#include "view/interaction/object_move_tool.h"
#include "view/interaction/row_drag_tool.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {

// Clocks and hidden or locked rows give no state or edge menu, so the click falls through to the
// other objects under the point.
bool Editable(const Waveform* w) { return w && w->kind != kKindClock && !w->hidden && !w->locked; }

}  // namespace

int ViewInteraction::ContextTarget() const { return m_contextClick.Target(); }

void ViewInteraction::OnRButtonUp(int x, int y) {
    // The mode is read before the tool step is aborted, and only the pointer tool opens a menu.
    const ToolMode was = m_ctx.mode;
    AbortToolStep();
    if (was == ToolPointer) m_contextClick.Open(x, y);
}

ContextClick::ContextClick(ToolContext& ctx, HoverTracker& hover, RowDragTool& rowDrag, ObjectMoveTool& objectMove)
    : m_ctx(ctx), m_hover(hover), m_rowDrag(rowDrag), m_objectMove(objectMove),
      m_commands(std::make_unique<ContextCommands>(ctx.view, ctx.doc)) {}

ContextClick::~ContextClick() = default;

int ContextClick::Target() const { return m_commands->target; }

void ContextClick::Clear() { m_commands->Clear(); }

void ContextClick::Open(int x, int y) {
    // The time-scale band has no menu.
    if (m_ctx.ScaleHeightBelowTop(y) <= m_ctx.transform.GetTimeScaleHeight()) return;
    const LogicalPoint l = m_ctx.ClientToLogical(x, y);
    const DiagPoint d = m_ctx.ToDiagram(l);
    const double lx = m_ctx.ColumnX(l);
    const HitResult h = HitTest(m_ctx.view, {d.t, d.depth, lx, true}, m_ctx.mode, m_hover.RelationIndex());
    ContextSubject s;
    // Right of the name column, the first matching object wins, in this order. In the name column
    // only a row name counts, and bit rows may refuse it.
    if (lx > m_ctx.NameWidth()) {
        Waveform* w = h.Wave();
        if (h.kind == kHoverState && h.edge && Editable(w)) {
            s = {kContextState, w, h.edge};
        } else if (h.kind == kHoverEdge && h.next && Editable(w)) {
            s = {kContextEdge, w, h.next};
        } else if (h.annotation) {
            s = {kContextAnnotation, h.annotation};
        } else if (h.relationship) {
            s = {kContextRelationship, h.relationship};
        } else if (h.sampleEvent) {
            s = {kContextSampleEvent, h.sampleEvent};
        } else if (h.flagEvent) {
            s = {kContextFlagEvent, h.flagEvent};
        } else if (h.drawing) {
            s = {kContextDrawing, h.drawing};
        } else if (h.kind == kHoverTimeBreak) {
            // With no time break at the hit's time, there is no menu.
            if (TimeBreak* b = m_ctx.content.FindTimeBreakAt(h.time)) s = {kContextTimeBreak, nullptr, nullptr, b};
        }
    } else if (h.kind == kHoverName && h.row) {
        if (!m_ctx.RefuseBitRowName(h.row)) s = {kContextRow, h.row};
    }
    if (s.target == kContextNone) return;
    // Paste waits for something cut or copied: the temporary design file, in any instance.
    std::error_code ec;
    const std::vector<MenuItem> menu =
        BuildContextMenu(m_ctx.doc, s, std::filesystem::exists(ClipboardOf(m_ctx.doc).TempDesignPath(), ec));
    // The subject is stored before the popup, so the chosen command acts on what was under the
    // point.
    m_commands->Open(s, m_ctx.mouse);
    const int chosen = m_ctx.host.PopupMenu(menu, x, y);
    // A result of 0 means the menu was dismissed. Move hands the subject to a drag and drops the
    // stored subject; any other command runs and the view repaints.
    if (chosen == context_cmd::kMove) {
        StartMove(m_commands->Subject(), h.rowY);
        m_commands->Clear();
    } else if (chosen != 0) {
        m_commands->OnCommand(chosen);
        m_ctx.host.RepaintAll();
    }
}

void ContextClick::StartMove(const ContextSubject& s, int rowY) {
    // Only rows and annotations can be moved; any other subject returns without changing the tool
    // state.
    if (s.target == kContextRow) m_rowDrag.StartMove(s.object, rowY);
    else if (s.target == kContextAnnotation) m_objectMove.StartMove(static_cast<Annotation*>(s.object));
    else return;
    m_ctx.view.m_toolMode = m_ctx.mode;
    // Marking the button as down lets the following mouse moves carry the drag until the next
    // click.
    m_ctx.buttonDown = true;
    m_ctx.SetCursorIfChanged(CursorOfMode(m_ctx.mode, m_ctx.relationTool, m_ctx.drawingShape));
    m_ctx.host.RepaintAll();
}

}  // namespace view
