// The dispatcher's hover, entering and leaving the view, repaints and document changes,
// aborting a tool step, handing a tool to another pane, and the keys.
#include "view/interaction/view_interaction.h"

#include "platform/trace.h"
#include "view/commands/edit_commands.h"

namespace view {
namespace {
bool g_focusTrace = false;
}  // namespace

bool FocusTraceOn() { return g_focusTrace; }

ViewInteraction::ViewInteraction(CTimingView& view, CTimingDoc& doc, ViewHost& host)
    : m_ctx(view, doc, host), m_hoverTracker(m_ctx), m_band(m_ctx), m_inPlace(m_ctx),
      m_edgeTool(m_ctx, m_hoverTracker.candidates), m_objectMove(m_ctx, m_hoverTracker, m_inPlace),
      m_markers(m_ctx, m_hoverTracker.candidates), m_drawingDrag(m_ctx, m_hoverTracker.candidates, m_band),
      m_panZoom(m_ctx, m_hoverTracker.candidates, m_band), m_rowDrag(m_ctx, m_inPlace), m_insertion(m_ctx, m_band),
      m_stateTool(m_ctx), m_pointerClick(m_ctx, m_hoverTracker), m_tips(m_ctx), m_navigation(m_ctx),
      m_contextClick(m_ctx, m_hoverTracker, m_rowDrag, m_objectMove), m_edit(std::make_unique<EditCommands>(view, doc, *this)) {}

ViewInteraction::~ViewInteraction() = default;

// ---- hover ----

void ViewInteraction::DrawFeedback(DrawSurface& dc, const LogFont& font) const {
    const LRect r = m_ctx.transform.GetVisibleLogicalRect(nullptr);
    m_ctx.feedback.Draw(dc, {r.left, r.top}, font, [this](DrawSurface& s, const LRect& band, double first, double last) {
        m_ctx.view.Renderer().DrawTimeScale(s, band, first, last, true);
    });
}

bool ViewInteraction::HoverOn(int reason) {
    if (g_focusTrace) Trace("Mouse On %d (level=%d)\n", reason, m_hoverTracker.Level());
    const int cursor = m_hoverTracker.Probe();
    if (m_rowDrag.TrackDropTarget()) return false;
    m_ctx.SetCursorIfChanged(cursor);
    if (m_hoverTracker.Counted()) return true;
    std::vector<FeedbackShape> shapes;
    if (!m_objectMove.DragShapes(shapes) && !SuppressesHoverFrame(m_ctx.mode)) m_hoverTracker.HoverBoxShapes(shapes);
    m_hoverTracker.TimeCursorShapes(shapes);
    m_hoverTracker.Show(shapes);
    return true;
}

void ViewInteraction::HoverOff(int reason) {
    if (g_focusTrace) Trace("Mouse Off %d (level=%d)\n", reason, m_hoverTracker.Level());
    if (m_rowDrag.EraseMarkerOverNames()) return;
    if (m_hoverTracker.Off()) m_objectMove.EraseOutline(true);
}

void ViewInteraction::OnMouseEnter(int x, int y, MouseFlags flags) {
    if (g_focusTrace) Trace("MouseEnter\n");
    m_ctx.SetCursorIfChanged(kCursorArrow);
    m_ctx.hoverX = x, m_ctx.hoverY = y;
    m_panZoom.ResetDirection();
    m_hoverTracker.Enter();
    HoverOn(4);
    if (!flags.left) LostDragCheck();
}

void ViewInteraction::LostDragCheck() {
    const ToolMode mode = m_ctx.mode;
    const bool rowDrag = m_rowDrag.Active() && mode != ToolMoveWaveform;
    const bool lost = mode == ToolDragReferenceCursor || mode == ToolDragDiagramEnd || mode == ToolDragTimeBreak ||
                      mode == ToolPanTimeScale || mode == ToolDragEdge || mode == ToolDragAnnotation ||
                      mode == ToolDragRelationship;
    if (rowDrag || lost) AbortToolStep();
}

void ViewInteraction::OnMouseLeave() {
    // The tip goes with the mouse (to another tab, too), and none comes up once it is gone.
    m_tips.Hide();
    HoverOff(3);
    m_ctx.hoverX = m_ctx.hoverY = -1;
    m_hoverTracker.tracking = false;
    if (m_ctx.mode == ToolResizeNameColumn) m_ctx.mode = ToolPointer;
    m_panZoom.AutoPan(0);
}

void ViewInteraction::OnFullRepaint() {
    m_ctx.feedback.Clear();
    m_hoverTracker.Forget();
    m_objectMove.Forget();
    m_band.Forget();
    m_rowDrag.Forget();
    m_tips.Forget();
    m_ctx.marks.Forget();
    m_panZoom.RedrawGrow();
    m_ctx.marks.Draw();
}

void ViewInteraction::OnDocumentChanged() {
    if (m_edgeTool.Active()) return;  // its own changes; the release records them
    m_hoverTracker.ForgetHit();
    OnFullRepaint();
}

// ---- tool steps ----

void ViewInteraction::AbortToolStep(bool wholeTool) {
    const ToolMode mode = m_ctx.mode;
    if (m_ctx.pressState == ToolContext::Press::Held) m_ctx.pressState = ToolContext::Press::Cancelled;
    if (mode == ToolGrowRegion) m_panZoom.DropGrow();
    if (mode == ToolRelationEnd || mode == ToolSampleEventEnd || mode == ToolFlagEventEnd || mode == ToolDrawingEnd)
        m_band.Erase();
    m_edgeTool.Abort();
    const ToolMode first = FirstStepOf(mode);
    m_ctx.SetMode(first != mode ? first : ToolPointer);
    m_ctx.refusal.clear();
    m_objectMove.EraseOutline(false);
    m_rowDrag.Abort();
    // Every name lets go: a name left selected would open its rename at the next click on it.
    const bool names = !m_ctx.view.Selection().SelectedWaveforms().empty();
    m_ctx.view.Selection().ClearSelectedWaveforms();
    m_ctx.view.Selection().ClearSelection();
    m_ctx.marks.Clear();
    m_contextClick.Clear();
    m_band.EndBrace();
    m_ctx.buttonDown = false;
    m_hoverTracker.candidates.edgeTime = -1.0;
    CancelTextEdit();
    m_inPlace.CancelSoon();
    m_ctx.SetCursorIfChanged(kCursorArrow);
    m_ctx.ShowHint();  // no longer what the step waited for
    if (names) m_ctx.host.RepaintAll();  // the names are drawn by the paint
    else m_ctx.host.RepaintFeedback();
    if (wholeTool && m_ctx.mode != ToolPointer) AbortToolStep();  // its second step's first
}

void ViewInteraction::EndToolStepForOutput() {
    EndGesture();  // a drag under way is recorded: the output shows the diagram as recorded
    AbortToolStep();
}

bool ViewInteraction::TakeToolFrom(ViewInteraction& other, bool midStep) {
    const ToolMode theirs = other.m_ctx.mode;
    const bool grow = theirs == ToolGrowRegion;
    if (&other == this || (!grow && other.ActiveToolCommand() == 0)) return false;
    if (grow && other.m_panZoom.GrowStarted() && !midStep) return false;  // its rectangle is being drawn there
    const ToolMode mode = FirstStepOf(theirs);
    if (mode != theirs && !midStep) return false;
    const RelationTool relation = other.m_ctx.relationTool;
    const int shape = other.m_ctx.drawingShape;
    other.AbortToolStep(true);
    EnterTool(mode, relation, shape);
    return true;
}

void ViewInteraction::SetTool(ToolMode mode, RelationTool relation, int drawingShape) {
    // Grow Region starts again from its first corner.
    if (mode == ToolGrowRegion) m_panZoom.DropGrow();
    // What the last hover found to drag belongs to the old tool; the new one's hovers set their own.
    m_hoverTracker.candidates.Reset();
    m_ctx.refusal.clear();
    m_ctx.SetMode(mode);
    m_ctx.relationTool = relation;
    m_ctx.drawingShape = drawingShape;
    m_ctx.SetCursorIfChanged(CursorOfMode(mode, relation, drawingShape));
}

// ---- keys and focus ----

void ViewInteraction::OnKeyUp(ViewKey key) {
    // The release of a key that opened the name's editor comes here before the editor has the
    // focus: it was the editor's.
    if (m_inPlace.NameOpen()) return;
    switch (key) {
        case ViewKey::A: g_focusTrace = true; break;
        case ViewKey::Escape: AbortToolStep(); break;
        case ViewKey::Delete:
            EndGesture();
            // The key reaches the view whatever is selected: say why nothing goes.
            if (!m_edit->CanDelete() && !m_ctx.view.Selection().GetSelection().empty())
                m_ctx.ShowStatus("Nothing to delete: Delete removes selected rows, states and objects, not edges");
            else
                m_edit->DeleteSelectedItems();
            break;
        case ViewKey::Right:
        case ViewKey::Down: m_navigation.ReachTo(Reach::Next); break;
        case ViewKey::Left:
        case ViewKey::Up: m_navigation.ReachTo(Reach::Previous); break;
        case ViewKey::Home: m_navigation.ReachTo(Reach::First); break;
        case ViewKey::End: m_navigation.ReachTo(Reach::Last); break;
        default: break;
    }
}

void ViewInteraction::OnKeyDown(ViewKey key) {
    if (!m_inPlace.NameWaiting() || key == ViewKey::Other || key == ViewKey::A || key == ViewKey::Enter) return;
    if (key == ViewKey::Escape) {
        m_inPlace.CancelSoon();
        return;
    }
    if (m_inPlace.OpenNameNow()) m_ctx.host.PressInEditor(InPlaceEditor::Name, key);
}

bool ViewInteraction::OnTyped(const std::string& text) {
    if (text.empty()) return false;
    if (m_inPlace.NameWaiting()) {
        if (!m_inPlace.OpenNameNow()) return false;
    } else if (!m_inPlace.NameOpen()) {
        return false;
    }
    // Also the keys typed after it while the editor is not yet the window's focus.
    m_ctx.host.TypeIntoEditor(InPlaceEditor::Name, text);
    return true;
}

void ViewInteraction::OnSetFocus() {
    if (g_focusTrace) Trace("SET FOCUS\n");
}

void ViewInteraction::OnEditorKeyUp(InPlaceEditor which, ViewKey key) {
    // Enter commits a single-line editor only; the name editor's cancel does nothing.
    const bool multiLine = which == InPlaceEditor::Text;
    if (!multiLine && key == ViewKey::Enter) CommitEditor(which);
    else if (key == ViewKey::Escape && multiLine) CancelTextEdit();
}

void ViewInteraction::CommitEditor(InPlaceEditor which) {
    if (which == InPlaceEditor::Name) CommitNameEdit(m_ctx.host.EditorText(InPlaceEditor::Name));
    else CommitTextEdit();
}

void ViewInteraction::CommitNameEdit(const std::string& typed) {
    if (!m_inPlace.CommitName(typed)) return;
    AbortToolStep();
    m_ctx.view.m_repaintRequested = true;
    m_ctx.host.RepaintAll();
}

}  // namespace view
