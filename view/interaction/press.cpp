// Pressing the left button: the drag mode comes from the hover state of the last move; only a
// press in the name column tests what lies under it.
#include <algorithm>
#include <cmath>

#include "document/model/list.h"
#include "document/model/row_heights.h"
#include "view/commands/context_commands.h"
#include "view/interaction/view_interaction.h"
#include "view/timing_view.h"

namespace view {
namespace {
// Where the corner above the names shows the unit's text (logical units from its top left).
constexpr int kUnitSelectorLeft = 2150;
constexpr int kUnitSelectorTop = 200;
constexpr int kUnitSelectorWidth = 1500;
}  // namespace

void ViewInteraction::OnLButtonDown(int x, int y, MouseFlags flags) {
    // A press anywhere in the view ends an annotation's text edit with what was typed.
    CommitTextEdit();
    EraseHoverInfo();
    m_outlineShown = false;
    if (m_context->target != kContextNone) {
        m_context->Clear();
        return;
    }
    if (m_mode == ToolGrowRegion || m_mode == ToolMoveWaveform || m_mode == ToolMoveAnnotation) return;
    // A press that follows no processed move (the focus came back with this click) must not
    // start a drag on what was hovered before.
    if (!HoverStillThere()) OnDocumentChanged();
    if (x != m_hoverX || y != m_hoverY) {
        HoverOff(7);
        m_hoverX = x, m_hoverY = y;
        m_hoverLogical = ClientToLogical(x, y);
        HoverOn(7);
    }
    const Logical l = ClientToLogical(x, y);
    const DiagPoint d = ToDiagram(l);
    m_press = {SnapTime(d.t), static_cast<double>(RoundHalf(d.depth))};
    m_mouse = m_press;
    const bool anchorTool = m_mode == ToolInsertAnnotation || m_mode == ToolRelationStart || m_mode == ToolRelationEnd ||
                            m_mode == ToolSampleEventStart || m_mode == ToolSampleEventEnd ||
                            m_mode == ToolFlagEventStart || m_mode == ToolFlagEventEnd || m_mode == ToolInsertTimeBreak;
    bool nameColumn = false;
    if (m_scaleAnchor >= 0 && !m_onBorder) {
        // The time scale pans in every mode; the tool comes back at the release.
        m_savedMode = m_mode;
        m_mode = ToolPanTimeScale, m_buttonDown = true;
    } else if (m_onBorder || m_onEndMarker || m_onRefCursor) {
        // The name column's border and the two markers keep their drag in every mode; a rubber
        // band of a two-click tool goes with the tool.
        if (anchorTool) EraseRubberBand();
        if (m_onBorder) m_mode = ToolResizeNameColumn, m_buttonDown = false;
        else if (m_onEndMarker) m_mode = ToolDragDiagramEnd, m_buttonDown = true;
        else m_mode = ToolDragReferenceCursor, m_buttonDown = true;
    } else if (anchorTool) {
        // Over the diagram the insertion tools never turn into a drag: they pick their anchors
        // at the release.
    } else if (m_hoverBreakTime >= 0) {
        m_mode = ToolDragTimeBreak, m_buttonDown = true;
    } else if (m_hoverGraduationTime >= 0) {
        m_mode = ToolDragGraduation, m_buttonDown = true;
    } else if (m_hoverSample) {
        m_mode = ToolDragSampleEvent, m_buttonDown = true;
    } else if (m_hoverDrawing) {
        const Drawing* dr = m_hoverDrawing;
        m_anchor = m_press;
        switch (m_hoverHandle) {
            case kHandleFirst: m_movingCorner = {dr->x2, dr->y2}; break;
            case kHandleX2Y1: m_movingCorner = {dr->x1, dr->y2}; break;
            case kHandleX1Y2: m_movingCorner = {dr->x2, dr->y1}; break;
            default: m_movingCorner = {dr->x1, dr->y1}; break;
        }
        // The fixed corner of a resize; the band starts at it.
        const DPoint2 w = m_view.ToLogical(m_movingCorner);
        m_anchorWindow = {RoundHalf(w.x) - (SecondColumn() ? NameWidth() : 0), RoundHalf(w.y)};
        m_bandShown = false;
        m_braceFlag = dr->drawingKind == kDrawBrace;
        m_mode = ToolDragDrawing, m_buttonDown = true;
    } else if (m_hoverRelY != -1) {
        m_mode = ToolRelationshipPressed;
    } else if (m_hoverFlagY != -1) {
        m_mode = ToolFlagPressed;
    } else if (m_hoverAnnotation) {
        m_pressAnnotation = {static_cast<double>(RoundHalf(d.t / Unit())), static_cast<double>(RoundHalf(d.depth))};
        m_mode = ToolDragAnnotation, m_buttonDown = true;
    } else if (m_hoverEdgeTime >= 0 && m_candidateWave) {
        m_edgeDrag.Begin(m_doc, m_candidateWave, m_candidateIndex, Unit());
        m_mode = ToolEdgePressed, m_buttonDown = true;
    } else if (!SecondColumn()) {
        nameColumn = true;
    }
    m_view.m_toolMode = m_mode;
    if (nameColumn) {
        if (m_view.PixelsToLogical(x) <= NameWidth() && m_view.PixelsToLogical(y) <= m_view.GetTimeScaleHeight()) {
            // The corner above the names holds the time-unit selector, over the unit's text.
            m_context->Clear();
            const double k = m_view.ScreenDpi() / 2540.0;
            m_host.ShowUnitSelector(RoundHalf(kUnitSelectorLeft * k), RoundHalf(kUnitSelectorTop * k),
                                    RoundHalf(kUnitSelectorWidth * k), m_view.Unit());
            return;
        }
        m_hover = HitTest(m_view, {d.t, d.depth, ColumnX(l), true}, m_mode);
        if (m_hover.kind == kHoverName) PressNameColumn(flags);
    }
    m_context->Clear();
}

void ViewInteraction::PressNameColumn(MouseFlags flags) {
    void* row = m_hover.row;
    if (!row) return;
    if (IsWaveformKind(KindOf(row)) && static_cast<Waveform*>(row)->bitRow) return;
    m_mode = ToolPointer;
    m_view.m_toolMode = m_mode;
    const bool modifier = flags.ctrl || flags.shift;
    const bool wasSelected = m_view.IsWaveformSelected(row, nullptr);
    std::vector<void*> before = m_view.SelectedWaveforms();
    if (!modifier) m_view.ClearSelectedWaveforms();
    if (wasSelected && IsWaveformKind(KindOf(row))) {
        // A second press on a selected name renames it in place, which the window's editor does;
        // with Ctrl or Shift the name is only deselected.
        if (modifier) m_view.RemoveSelectedWaveform(row);
        else StartNameEdit(row);
        return;
    }
    m_view.AddSelectedWaveform(row);
    if (flags.shift && !before.empty()) {
        const ListHeader* list = m_view.Doc().Waveforms();
        int top = ListCount(list);
        for (void* b : before) top = std::min(top, m_view.WaveformIndex(b));
        const int clicked = m_view.WaveformIndex(row);
        const int from = std::min(clicked, top), to = std::max(clicked, top);
        int i = 0;
        for (void* item : SItems<void>(list)) {
            if (i >= from && i <= to) m_view.AddSelectedWaveform(item);
            ++i;
        }
    }
    m_rowDragFrom = m_hover.rowY;
    m_dropTarget = 0;
    m_buttonDown = true;
    if (!m_view.GetSelection().empty()) {
        ClearSelectionMarks();
        m_view.ClearSelection();
    }
    m_host.RepaintAll();
}

}  // namespace view
