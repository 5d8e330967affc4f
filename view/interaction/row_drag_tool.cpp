/*
 * Handles the name column's row selection and row moves. PressName selects rows and arms a drag by
 * setting m_from, which stays nonzero while a drag or a context-menu move is under way. While
 * hovering, TrackDropTarget turns the row boundary under the mouse into m_dropTarget and shows it
 * as a grey line in the feedback. Release runs Drop, which moves a single selected row to just
 * below the row ending at the target, or above the first row. Abort and Forget clear the marker
 * state without moving anything.
 */
#include "view/interaction/row_drag_tool.h"

#include <algorithm>

#include "document/diagram_content.h"
#include "document/edit_operations.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/interaction/in_place_edit.h"

namespace view {
namespace {
constexpr Colour kDropGrey = Rgb(200, 200, 200);
}  // namespace

void RowDragTool::PressName(MouseFlags flags) {
    CTimingView& view = m_ctx.view;
    void* row = m_ctx.hover.row;
    if (!row) return;
    if (m_ctx.RefuseBitRowName(row)) return;
    m_ctx.SetMode(ToolPointer);
    const bool modifier = flags.ctrl || flags.shift;
    // Whether the row was selected is read before a plain press clears the selection.
    const bool wasSelected = view.Selection().IsWaveformSelected(row, nullptr);
    std::vector<void*> before = view.Selection().SelectedWaveforms();
    if (!modifier) view.Selection().ClearSelectedWaveforms();
    // A press on a selected row that is not a waveform kind falls through and selects it again.
    if (wasSelected && IsWaveformKind(KindOf(row))) {
        // A second press on a selected name renames it in place, which the window's editor does;
        // with Ctrl or Shift the name is only deselected.
        if (modifier) view.Selection().RemoveSelectedWaveform(row);
        else m_edit.StartNameSoon(row);
        return;
    }
    view.Selection().AddSelectedWaveform(row);
    // With Shift, rows from the topmost earlier selection to the clicked one are added. For
    // example, earlier rows 2 and 7 with row 5 clicked add rows 2 to 5. The list count starts top
    // so that any index is lower.
    if (flags.shift && !before.empty()) {
        const ListHeader* list = view.Transform().Doc().Waveforms();
        int top = ListCount(list);
        for (void* b : before) top = std::min(top, view.Selection().WaveformIndex(b));
        const int clicked = view.Selection().WaveformIndex(row);
        const int from = std::min(clicked, top), to = std::max(clicked, top);
        int i = 0;
        for (void* item : SItems<void>(list)) {
            // Bit rows go with their bus, as Select all Waveforms leaves them out.
            const bool bitRow = IsWaveformKind(KindOf(item)) && static_cast<Waveform*>(item)->bitRow;
            if (i >= from && i <= to && !bitRow) view.Selection().AddSelectedWaveform(item);
            ++i;
        }
    }
    // The drag is armed even after a Ctrl or Shift press.
    m_from = m_ctx.hover.rowY;
    m_dropTarget = 0;
    m_ctx.buttonDown = true;
    // Edge, state and object selections go, leaving only rows selected.
    if (!view.Selection().GetSelection().empty()) {
        m_ctx.marks.Clear();
        view.Selection().ClearSelection();
    }
    m_ctx.host.RepaintAll();
}

void RowDragTool::StartMove(void* row, int rowY) {
    m_ctx.view.Selection().SelectSingleWaveform(row);
    m_from = rowY;
    m_dropTarget = 0;
    m_ctx.mode = ToolMoveWaveform;
}

bool RowDragTool::TrackDropTarget() {
    // No press armed the drag, so there is no target.
    if (m_from == 0) return false;
    const int kind = m_ctx.hover.kind;
    int target = 0;
    if (kind == kHoverName || kind == kHoverBelowRows) {
        int rowY = 0;
        // Over or below the rows the target is the boundary of the row at the hover's y. Above the
        // rows it is the fixed value that Drop reads as before the first row.
        RowAtLogicalY(m_ctx.view, RoundHalf(m_ctx.hoverLogical.y), &rowY);
        target = rowY;
    } else if (kind == kHoverAboveRows) {
        target = kDiagramTopY + 500;
    }
    // With no target, or the pressed row's own boundary, the marker stays as it was.
    if (target == 0 || target == m_from) return false;
    m_dropTarget = target;
    SetDropMarker(target);
    m_ctx.SetCursorIfChanged(kCursorSizeNS);
    return true;
}

bool RowDragTool::EraseMarkerOverNames() {
    const int kind = m_ctx.hover.kind;
    if (!m_dropShown || (kind != kHoverName && kind != kHoverAboveRows && kind != kHoverBelowRows)) return false;
    SetDropMarker(0);
    return true;
}

FeedbackShape RowDragTool::DropMarker(int boundaryY) const {
    FeedbackShape s;
    s.kind = FeedbackKind::Line;
    // The line lies 150 logical units above the boundary, from x 400 to 500 short of the name
    // column's width.
    const int L = boundaryY - 150;
    s.a = {400, L};
    s.b = {m_ctx.NameWidth() - 500, L};
    s.colour = kDropGrey;
    return s;
}

void RowDragTool::SetDropMarker(int boundaryY) {
    // The old marker is removed before the new one is shown, and a boundary of 0 only removes it.
    if (m_dropShown) m_ctx.feedback.Remove(m_dropShape);
    m_dropShown = boundaryY != 0;
    if (m_dropShown) {
        m_dropShape = DropMarker(boundaryY);
        m_ctx.feedback.Toggle(m_dropShape);
    }
    m_ctx.host.RepaintFeedback();
}

void RowDragTool::Release() {
    // Move from the context menu ends with any release in the name column.
    if (m_from != 0 && (m_dropTarget != 0 || m_ctx.mode == ToolMoveWaveform)) {
        Drop();
        return;
    }
    m_from = 0;
    m_ctx.buttonDown = false;
}

void RowDragTool::Drop() {
    CTimingView& view = m_ctx.view;
    const std::vector<void*>& selected = view.Selection().SelectedWaveforms();
    if (m_dropShown) SetDropMarker(0);
    // Only a single selected row moves; with more, the drag just ends.
    if (selected.size() == 1) {
        // R: the row that ends at the drop target (none above the first row).
        void* R = nullptr;
        void* afterR = nullptr;
        std::int32_t y = kDiagramTopY;
        const ListHeader* list = m_ctx.content.m_waveforms;
        bool takeNext = false;
        // Walks the rows counted by AdvanceRowY, adding up their y. R is the row whose end matches
        // the target, and afterR is the next counted row.
        for (void* item : SItems<void>(list)) {
            if (!AdvanceRowY(item, &y, list, view.Transform().HiddenShown(), view.Transform().Settings().Height))
                continue;
            if (takeNext) {
                afterR = item;
                break;
            }
            if (y == m_dropTarget) R = item, takeNext = true;
        }
        // For the top boundary, R stays null, so the row moves before the first one.
        if (!R && m_dropTarget == kDiagramTopY + 500) afterR = SFirst(list) ? SFirst(list)->item : nullptr;
        void* moved = selected[0];
        // Nothing moves when the row is already there (it is R or afterR) or when the target
        // matched no boundary.
        if (moved != R && moved != afterR && (R || m_dropTarget == kDiagramTopY + 500))
            m_ctx.edits.MoveWaveform(GetObjectNamePtr(moved), R ? GetObjectNamePtr(R) : nullptr);
    }
    m_ctx.mode = ToolPointer;
    m_dropTarget = 0;
    m_from = 0;
    m_ctx.buttonDown = false;
    m_ctx.Finish();
}

void RowDragTool::Abort() {
    if (m_dropShown) SetDropMarker(0);
    // Abort leaves the mode and buttonDown as they are.
    m_from = m_dropTarget = 0;
}

}  // namespace view
