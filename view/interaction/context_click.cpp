// The right click: the context menu of the object under the point, built from a fresh hit test
// and kept as a reference, so that its command acts on what the menu was opened on.
#include <filesystem>

#include "document/clipboard_transfer.h"
#include "document/diagram_content.h"
#include "view/commands/context_commands.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {

bool Editable(const Waveform* w) { return w && w->kind != kKindClock && !w->hidden && !w->locked; }

}  // namespace

int ViewInteraction::ContextTarget() const { return m_context->target; }

void ViewInteraction::OnRButtonUp(int x, int y) {
    const ToolMode was = m_mode;
    AbortToolStep();
    if (was != ToolPointer) return;
    // The time-scale band has no menu.
    if (ScaleHeightBelowTop(y) <= m_view.GetTimeScaleHeight()) return;
    const Logical l = ClientToLogical(x, y);
    const DiagPoint d = ToDiagram(l);
    const double lx = ColumnX(l);
    const HitResult h = HitTest(m_view, {d.t, d.depth, lx, true}, m_mode, &m_relationIndex);
    ContextSubject s;
    if (lx > NameWidth()) {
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
            if (TimeBreak* b = m_content.FindTimeBreakAt(h.time)) s = {kContextTimeBreak, nullptr, nullptr, b};
        }
    } else if (h.kind == kHoverName && h.row) {
        if (!IsWaveformKind(KindOf(h.row)) || !static_cast<Waveform*>(h.row)->bitRow) s = {kContextRow, h.row};
    }
    if (s.target == kContextNone) return;
    // Paste waits for something cut or copied: the temporary design file, in any instance.
    std::error_code ec;
    const std::vector<MenuItem> menu =
        BuildContextMenu(m_doc, s, std::filesystem::exists(ClipboardOf(m_doc).TempDesignPath(), ec));
    m_context->Open(s, m_mouse);
    const int chosen = m_host.PopupMenu(menu, x, y);
    if (chosen == context_cmd::kMove) {
        StartContextMove(m_context->Subject(), h.rowY);
        m_context->Clear();
    } else if (chosen != 0) {
        m_context->OnCommand(chosen);
        m_host.RepaintAll();
    }
}

void ViewInteraction::StartContextMove(const ContextSubject& s, int rowY) {
    if (s.target == kContextRow) {
        m_view.SelectSingleWaveform(s.object);
        m_rowDragFrom = rowY;
        m_dropTarget = 0;
        m_mode = ToolMoveWaveform;
    } else if (s.target == kContextAnnotation) {
        auto* a = static_cast<Annotation*>(s.object);
        m_hoverAnnotation = a;
        // The move starts from the annotation's own corner, where it stays when clicked unmoved.
        m_pressAnnotation = {static_cast<double>(RoundHalf(a->x / Unit())), static_cast<double>(RoundHalf(a->y))};
        ShowAnnotationOutline(a, {a->x, a->y});
        m_mode = ToolMoveAnnotation;
    } else {
        return;
    }
    m_view.m_toolMode = m_mode;
    m_buttonDown = true;
    SetCursorIfChanged(CursorOfMode(m_mode, m_relationTool, m_drawingShape));
    m_host.RepaintAll();
}

}  // namespace view
