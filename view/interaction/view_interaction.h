#pragma once
// The diagram view's mouse and keyboard core, with no window: it dispatches each event to the
// hover tracker and to the tool or drag the mode names, each of which owns its own state. The wx
// window forwards its events here and implements ViewHost; tests drive it with a fake host and
// real documents.
#include <memory>
#include <string>
#include <vector>

#include "platform/doc_view.h"
#include "view/interaction/context_click.h"
#include "view/interaction/drawing_drag_tool.h"
#include "view/interaction/edge_drag_tool.h"
#include "view/interaction/hover_tips.h"
#include "view/interaction/hover_tracker.h"
#include "view/interaction/in_place_edit.h"
#include "view/interaction/insertion_tool.h"
#include "view/interaction/marker_drag_tool.h"
#include "view/interaction/object_move_tool.h"
#include "view/interaction/pan_zoom_tool.h"
#include "view/interaction/pointer_click.h"
#include "view/interaction/row_drag_tool.h"
#include "view/interaction/rubber_band.h"
#include "view/interaction/state_tool.h"
#include "view/interaction/tool_context.h"
#include "view/interaction/view_navigation.h"

class CTimingDoc;

namespace view {

class CTimingView;
class EditCommands;


// What a double click opens: the kind of dialog and the object (or row and record index).
struct PropertyTarget {
    enum Kind {
        None, HeadersFooters, TimeBreak, Annotation, Relationship, SampleEvent, FlagEvent, Drawing, Graduation,
        State, ContactBounce, Edge, Separator, CustomRuler, Waveform, ReferenceTime
    };
    Kind kind = None;
    void* object = nullptr;  // the object, or the row for State, ContactBounce, Edge and the row kinds
    int index = 0;           // record index (State, ContactBounce, Edge) or graduation number
    double time = 0.0;       // a time break's time
};

namespace view_cmd {
constexpr int kPointer = 32838;
}  // namespace view_cmd

class ViewInteraction {
public:
    ViewInteraction(CTimingView& view, CTimingDoc& doc, ViewHost& host);
    ~ViewInteraction();
    ViewInteraction(const ViewInteraction&) = delete;
    ViewInteraction& operator=(const ViewInteraction&) = delete;

    // ---- events; points are client device pixels ----
    void OnMouseMove(int x, int y, MouseFlags flags);
    void OnLButtonDown(int x, int y, MouseFlags flags);
    void OnLButtonUp(int x, int y, MouseFlags flags);
    void OnLButtonDblClk(int x, int y, MouseFlags flags);
    // A right click: ends the tool step; in the pointer tool, the menu of the object under the
    // point, whose chosen command is carried out on that object.
    void OnRButtonUp(int x, int y);
    void OnMouseLeave();
    void OnKeyUp(ViewKey key);
    // A key pressed in the view, before it acts (on its release). While a rename waits for the
    // double-click time, Escape calls it off and the editing keys (Delete, the arrows, Home, End)
    // open the editor at once and act in it, as they would have with the editor open.
    void OnKeyDown(ViewKey key);
    // Text typed in the view: while a rename waits it opens the name's editor at once and goes
    // into it (true); otherwise the view has no use for it (false).
    bool OnTyped(const std::string& text);
    void OnTimer(int id) {
        if (!m_inPlace.OnTimer(id)) m_tips.OnTimer(id);
    }
    // The window scrolled or repainted everything: the feedback goes with the old picture.
    void OnFullRepaint();
    // The document changed: what the hover state points to may be gone, so it is forgotten and
    // the next move or press tests again.
    void OnDocumentChanged();

    // ---- commands ----
    // Enters a tool mode from a command (the relation or drawing kind for the tools that need it).
    void SetTool(ToolMode mode, RelationTool relation = RelationTool::Delay, int drawingShape = 0);
    // Escape, a lost drag: steps back (from a two-click tool's second click to its first) or
    // returns to the pointer. With wholeTool (the Pointer command) the tool ends, whatever step
    // it was at.
    void AbortToolStep(bool wholeTool = false);
    // The button is held since a press here (a drag, or a press that may become one).
    bool GestureUnderway() const { return m_ctx.pressState == ToolContext::Press::Held; }
    // A command that reads or writes the diagram comes while the button is held: the gesture
    // ends as its release at the last mouse point would, and the release the button brings
    // later ends nothing.
    void EndGesture();
    // A print or a picture starts: the tool step ends as Escape ends it and no row name stays
    // selected; the output shows the diagram, not what the window had picked out of it.
    void EndToolStepForOutput();
    // Another pane of the same diagram takes over the tool a command started here (this pane
    // goes back to the pointer; a first click made here is dropped, the tool starts afresh).
    // `midStep`: also while a two-click tool (Grow Region too) waits for its second click.
    // False, changing nothing, when the other pane holds no such tool.
    bool TakeToolFrom(ViewInteraction& other, bool midStep);
    // The command whose tool is on (its second step too); 0 in the pointer and the drags.
    int ActiveToolCommand() const;
    void SetReferenceTime(double t, int flag) { m_markers.SetReferenceTime(t, flag); }
    // The settings the option commands and the marker drags change (the application's; none:
    // only the view's copy).
    void SetSettings(SettingsRecord* settings) { m_ctx.settings = settings; }
    // The view's own commands (reach, time cursor, auto pan, pointer, the tools, the Edit menu's
    // commands on the selection): false for other ids.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state) const;

    // ---- the in-place editors ----
    // Renames the row being edited to the typed name (nothing when it is empty, refused when
    // another row has it), closes the editor and ends the tool step; nothing while none is open.
    void CommitNameEdit(const std::string& typed);
    bool NameEditOpen() const { return m_inPlace.NameOpen(); }
    // The annotation's text editor: the commit records the typed text as one edit (nothing when
    // it is unchanged), the cancel drops it; both close the editor and return to the pointer,
    // and do nothing while it is closed.
    void CommitTextEdit() { m_inPlace.CommitText(); }
    void CancelTextEdit() { m_inPlace.CancelText(); }
    bool TextEditOpen() const { return m_inPlace.TextOpen(); }
    // A key released in an editor: Enter commits a single-line editor (in the multi-line one it
    // is a line break), Escape cancels (the name editor leaves Escape to the view).
    void OnEditorKeyUp(InPlaceEditor which, ViewKey key);
    // An editor lost the keyboard focus (or Enter ended the name's): what it holds is committed,
    // once.
    void CommitEditor(InPlaceEditor which);
    // The view got the keyboard focus (only traced).
    void OnSetFocus();

    // A unit chosen in the time-unit selector: the diagram's and the view's display unit. The
    // diagram shows as modified, since the unit is saved with it.
    void OnSelchangeTimeUnit(int unit) { m_inPlace.OnSelchangeTimeUnit(unit); }

    // ---- the information strip ----
    void ShowHoverInfo(int x, int y) { m_tips.ShowStrip(x, y); }
    void EraseHoverInfo() { m_tips.EraseStrip(); }

    // ---- state, for the window and for tests ----
    int ContextTarget() const;
    ToolMode Mode() const { return m_ctx.mode; }
    bool ButtonDown() const { return m_ctx.buttonDown; }
    const HitResult& Hover() const { return m_ctx.hover; }
    const FeedbackSet& Feedback() const { return m_ctx.feedback; }
    // Draws the feedback on the window's surface, its time scales as the view draws its own.
    void DrawFeedback(DrawSurface& dc, const LogFont& font) const;
    int Cursor() const { return m_ctx.cursor; }
    double ReferenceTime() const { return m_ctx.view.m_refCursorTime; }
    const std::string& StatusText() const { return m_ctx.status; }
    const EdgeDrag& CurrentEdgeDrag() const { return m_edgeTool.Drag(); }
    // The press or mouse point as (time, depth), time in whole display units.
    DiagPoint MousePoint() const { return m_ctx.mouse; }
    // Client pixels of a diagram point (for tests and pointer warping).
    DevPoint ToClient(double t, double depth) const { return m_ctx.ToClient(t, depth); }

private:
    // hover (view_interaction.cpp): the tracker's test, the drop target of a dragged row, and
    // the shapes of the drag or of the hover.
    bool HoverOn(int reason);
    void HoverOff(int reason);
    void OnMouseEnter(int x, int y, MouseFlags flags);
    void LostDragCheck();

    // press, move and release (press.cpp, move.cpp, release.cpp)
    // The drag a press starts by what the hover found; false when it starts none.
    bool PressDrag(bool anchorTool, DiagPoint d);
    void PressNameColumn(int x, int y, DiagPoint d, MouseFlags flags);
    void MoveFeedback(MouseFlags flags);
    // The release of the current mode; false when it is a selection click instead.
    bool ReleaseDrag(MouseFlags flags);
    void SelectionClick(MouseFlags flags, bool belowBand);
    void SelectHit(MouseFlags flags);

    // the Add, Insert and State commands (view/commands/insert_tools.cpp)
    bool OnToolCommand(int id);
    // Enters a command's tool: the selection goes, the feedback is redrawn.
    void EnterTool(ToolMode mode, RelationTool relation = RelationTool::Delay, int shape = 0);
    bool OnUpdateToolCommand(int id, CommandState& state) const;

    ToolContext m_ctx;
    HoverTracker m_hoverTracker;
    RubberBand m_band;
    InPlaceEdit m_inPlace;
    EdgeDragTool m_edgeTool;
    ObjectMoveTool m_objectMove;
    MarkerDragTool m_markers;
    DrawingDragTool m_drawingDrag;
    PanZoomTool m_panZoom;
    RowDragTool m_rowDrag;
    InsertionTool m_insertion;
    StateTool m_stateTool;
    PointerClick m_pointerClick;
    HoverTips m_tips;
    ViewNavigation m_navigation;
    ContextClick m_contextClick;
    std::unique_ptr<EditCommands> m_edit;
};

}  // namespace view
