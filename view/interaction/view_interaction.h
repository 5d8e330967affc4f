#pragma once
// The diagram view's mouse and keyboard core: hover tracking, the tool and drag state machine,
// live edge drags and the commits of drags, with no window. The wx window forwards its events
// here and implements ViewHost; tests drive it with a fake host and real documents.
#include <memory>
#include <string>
#include <vector>

#include "document/drivers/shape_dialogs.h"
#include "view/interaction/edge_drag.h"
#include "view/interaction/feedback_set.h"
#include "view/interaction/hit_test.h"
#include "view/interaction/tool_mode.h"
#include "view/interaction/view_host.h"
#include "platform/doc_view.h"
#include "view/timing_view.h"

class CTimingDoc;
class DiagramContent;
class EditOperations;

namespace view {

class CTimingView;
class EditCommands;
class ContextCommands;
struct ContextSubject;

struct MouseFlags {
    bool left = false;
    bool ctrl = false;
    bool shift = false;
};

enum class ViewKey { Escape, Enter, Delete, Left, Right, Up, Down, Home, End, A, Other };

// What a double click opens: the kind of dialog and the object (or row and record index).
struct PropertyTarget {
    enum Kind {
        None, HeadersFooters, TimeBreak, Annotation, Relationship, SampleEvent, FlagEvent, Drawing, Graduation,
        State, ContactBounce, Edge, Separator, CustomRuler, Waveform, ReferenceTime, DiagramEnd
    };
    Kind kind = None;
    void* object = nullptr;  // the object, or the row for State, ContactBounce, Edge and the row kinds
    int index = 0;           // record index (State, ContactBounce, Edge) or graduation number
    double time = 0.0;       // a time break's time
};

// Reach commands.
enum class Reach { First, Last, Next, Previous };

// Command ids of the view's own commands.
namespace view_cmd {
constexpr int kReachFirst = 32857;
constexpr int kReachLast = 32858;
constexpr int kReachNext = 32859;
constexpr int kReachPrevious = 32860;
constexpr int kShowTimeCursor = 32797;
constexpr int kAutoPan = 32837;
constexpr int kPointer = 32838;
}  // namespace view_cmd

constexpr int kHoverTipTimer = 1;

// The focus trace: off at start, switched on for the rest of the run by the A key released in a
// diagram view; while on, hover, enter, leave and focus changes are traced.
bool FocusTraceOn();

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
    void OnTimer(int id);
    // The window scrolled or repainted everything: the feedback goes with the old picture.
    void OnFullRepaint();
    // The document changed: what the hover state points to may be gone, so it is forgotten and
    // the next move or press tests again.
    void OnDocumentChanged();

    // ---- commands ----
    // Enters a tool mode from a command (the relation or drawing kind for the tools that need it).
    void SetTool(ToolMode mode, RelationTool relation = RelationTool::Delay, int drawingShape = 0);
    // Escape, the Pointer command, a lost drag: steps back or returns to the pointer.
    void AbortToolStep();
    // Another pane of the same diagram takes over the tool a command started here (this pane
    // goes back to the pointer; a first click made here is dropped, the tool starts afresh).
    // `midStep`: also while a two-click tool (Grow Region too) waits for its second click.
    // False, changing nothing, when the other pane holds no such tool.
    bool TakeToolFrom(ViewInteraction& other, bool midStep);
    // The command whose tool is on (its second step too); 0 in the pointer and the drags.
    int ActiveToolCommand() const;
    void SetReferenceTime(double t, int flag);
    bool CanReach() const;
    bool OnViewReach(Reach which);
    // The settings the option commands change (the application's; none: only the view's copy).
    void SetSettings(SettingsRecord* settings) { m_settings = settings; }
    void ToggleTimeCursor();
    void ToggleAutoPan();
    // The view's own commands (reach, time cursor, auto pan, pointer, the Edit menu's commands on
    // the selection): false for other ids.
    bool OnCommand(int id);
    bool OnUpdateCommand(int id, CommandState& state) const;

    // ---- the in-place editors ----
    // Renames the row being edited to the typed name (nothing when it is empty, refused when
    // another row has it), closes the editor and ends the tool step; nothing while none is open.
    void CommitNameEdit(const std::string& typed);
    bool NameEditOpen() const { return !m_editingName.empty(); }
    // The annotation's text editor: the commit records the typed text as one edit (nothing when
    // it is unchanged), the cancel drops it; both close the editor and return to the pointer,
    // and do nothing while it is closed.
    void CommitTextEdit();
    void CancelTextEdit();
    bool TextEditOpen() const { return !m_editingAnnotation.IsNone(); }
    bool EditorOpen() const { return NameEditOpen() || TextEditOpen(); }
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
    void OnSelchangeTimeUnit(int unit);

    // ---- the information strip ----
    void ShowHoverInfo(int x, int y);
    void EraseHoverInfo();

    // ---- state, for the window and for tests ----
    int ContextTarget() const;
    ToolMode Mode() const { return m_mode; }
    bool ButtonDown() const { return m_buttonDown; }
    const HitResult& Hover() const { return m_hover; }
    const FeedbackSet& Feedback() const { return m_feedback; }
    int Cursor() const { return m_cursor; }
    double ReferenceTime() const { return m_view.m_refCursorTime; }
    const std::string& StatusText() const { return m_status; }
    const EdgeDrag& CurrentEdgeDrag() const { return m_edgeDrag; }
    // The press or mouse point as (time, depth), time in whole display units.
    DiagPoint MousePoint() const { return m_mouse; }
    // Client pixels of a diagram point (for tests and pointer warping).
    DevPoint ToClient(double t, double depth) const;

private:
    struct Logical {
        double x = 0, y = 0;
    };
    Logical ClientToLogical(int x, int y) const;
    DiagPoint ToDiagram(Logical l) const;  // inverse transform, name column added in a second-column pane
    // The logical x from the window's left edge, the name column's width added in a pane without
    // names: the name column stays put while the diagram scrolls under it, so what lies over it is
    // told by this x, never by the scrolled one.
    double ColumnX(Logical l) const;
    double SnapTime(double t) const;       // whole display units
    double Unit() const;
    bool SecondColumn() const;
    int NameWidth() const;
    int ScaleHeightBelowTop(int y) const;
    // The logical point of a diagram point in this pane's coordinates (those of ClientToLogical).
    LPoint PaneLogical(DiagPoint p) const;
    void RepaintRows(const std::vector<Waveform*>& rows);  // depth of a client y below the top of the window (logical)

    // hover (view_interaction.cpp)
    bool HoverOn(int reason);
    void HoverOff(int reason);
    void OnMouseEnter(int x, int y, MouseFlags flags);
    void SetCursorIfChanged(int cursor);
    void ShowStatus(const char* text);
    // A click the tool refused: the reason stays in the status bar while the mouse stays on
    // the row of the click (or off every row, for none).
    void ShowRefusal(const char* reason, const void* row);
    void ResetCandidates();
    bool HoverBox(double& t0, double& t1, double& d0, double& d1) const;
    // The frame of a sample event's marker (or its label), times and depths.
    void SampleEventBox(const SampleEvent* e, bool label, double& t0, double& t1, double& d0, double& d1) const;
    // The lane depth a dragged sample event's marker is dropped at, for a release at that depth.
    double SampleEventDropDepth(double releaseDepth) const;
    void HoverBoxShapes(std::vector<FeedbackShape>& out) const;
    void TimeCursorShapes(std::vector<FeedbackShape>& out) const;
    void ToggleShapes(const std::vector<FeedbackShape>& shapes);
    FeedbackShape DropMarker(int boundaryY) const;
    void SetDropMarker(int boundaryY);
    // The grey frame of an annotation's text box placed at a point; the place a release moves it to.
    void ShowAnnotationOutline(const Annotation* a, DiagPoint at);
    void LostDragCheck(MouseFlags flags);
    // False when an edit since the last move removed or replaced what the hover item names.
    bool HoverStillThere() const;

    // press, move and release (press.cpp, move.cpp, release.cpp)
    void PressNameColumn(MouseFlags flags);
    void StartNameEdit(void* row);
    // A click on an annotation that was already the one selected object edits its text in
    // place; false otherwise.
    bool StartTextEditOnSelected(Annotation* a, MouseFlags flags);
    void EndTextEdit();  // arrow cursor, pointer tool, repaint
    Annotation* EditedAnnotation() const;  // none when the text editor is closed or it went away
    void MoveFeedback(MouseFlags flags);
    void DrawRubberBand(MouseFlags flags);
    void EraseRubberBand();
    void AutoPan(int forced);
    void SelectionClick(MouseFlags flags, bool belowBand);
    void SelectHit(MouseFlags flags);
    void AppendStateAt(double t);

    // the Add, Insert and State commands and the insertion tools' last steps
    // (view/commands/insert_tools.cpp)
    bool OnToolCommand(int id);
    // Enters a command's tool: the selection goes, the feedback is redrawn.
    void EnterTool(ToolMode mode, RelationTool relation = RelationTool::Delay, int shape = 0);
    bool OnUpdateToolCommand(int id, CommandState& state) const;
    void ToPointerAfterInsert();
    void CreateRelationFromTool();
    void PlaceSampleEvent(double t);
    void CreateAnnotationAt(double t, double depth);
    void InsertTimeBreakAt(double t);
    void PlaceFlagEvent(double anchorTime);
    void InsertContactBounce();
    void InsertClockCycles(double offset);
    void CreateDrawing(DiagPoint second);
    void DropRow();
    // Move from the context menu: the row's drop or the annotation's move follows the mouse
    // until the next click (view/interaction/context_click.cpp).
    void StartContextMove(const ContextSubject& subject, int rowY);
    void Finish();
    bool CommitDrag(MouseFlags flags);
    // A label dragged from where it was painted to where the release puts it, and its selection.
    struct LabelMove {
        ObjectRef object;
        DiagPoint from, to;
        Selection selected;  // the label's items of the selection when the drag ended
    };
    // Read before the move is recorded: the change lets the view drop what it painted and its
    // selection.
    LabelMove LabelMoveTo(const void* object, DiagPoint release) const;
    // After the move: the label selected before is selected again, its mark where it went.
    void FollowLabel(const LabelMove& move);
    void ClearSelectionMarks();
    void DrawSelectionMarks();
    std::vector<FeedbackShape> SelectionShapes() const;

    CTimingView& m_view;
    CTimingDoc& m_doc;
    DiagramContent& m_content;  // the same document, for what reads only its lists and settings
    EditOperations& m_edits;    // the same document's edit operations
    ViewHost& m_host;
    FeedbackSet m_feedback;
    EdgeDrag m_edgeDrag;

    ToolMode m_mode = ToolPointer;
    ToolMode m_savedMode = ToolPointer;
    RelationTool m_relationTool = RelationTool::Delay;
    int m_drawingShape = 0;
    bool m_buttonDown = false;
    int m_cursor = kCursorArrow;
    std::string m_status;
    std::string m_refusal;           // why the last click was refused; empty when none
    const void* m_refusalRow = nullptr;

    // hover state
    HitResult m_hover;
    RelationshipIndex m_relationIndex;
    ObjectRef m_hoverRef;  // the hover item as a reference: a press checks it still names what was hit
    HitResult m_refOf;     // the hit m_hoverRef was made of
    int m_hoverX = -1, m_hoverY = -1;  // client point; -1 none
    Logical m_hoverLogical;
    int m_hoverLevel = -1;
    std::vector<FeedbackShape> m_hoverShapes;  // what the last HoverOn drew
    bool m_onBorder = false, m_onRefCursor = false, m_onEndMarker = false;
    double m_scaleAnchor = -1.0;
    int m_anchorScroll = 0;
    double m_hoverBreakTime = -1.0;
    double m_hoverEdgeTime = -1.0;
    Waveform* m_candidateWave = nullptr;
    Edge* m_candidateEdge = nullptr;
    int m_candidateIndex = 0;
    Relationship* m_hoverRelationship = nullptr;
    int m_hoverRelY = -1;
    FlagEvent* m_hoverFlag = nullptr;
    int m_hoverFlagY = -1;
    SampleEvent* m_hoverSample = nullptr;
    DiagPoint m_hoverSampleAt;
    Drawing* m_hoverDrawing = nullptr;
    int m_hoverHandle = 0;
    double m_hoverGraduationTime = -1.0;
    CustomRuler* m_hoverRuler = nullptr;
    int m_hoverGraduation = -1;
    Annotation* m_hoverAnnotation = nullptr;
    int m_grabPart = 0;
    DiagPoint m_grabOffset;
    bool m_tracking = false;
    bool m_inBand = false;
    int m_autoPanDirection = 0;

    // mouse and press
    DiagPoint m_mouse;   // last mouse time (whole units) and depth
    DiagPoint m_press;   // press time and depth
    DiagPoint m_pressAnnotation;  // press in whole display units, for annotation drags
    DiagPoint m_anchor;  // press anchor / first corner
    LPoint m_anchorWindow;
    DiagPoint m_movingCorner;
    bool m_bandShown = false;
    FeedbackShape m_band;
    bool m_braceFlag = false;
    // The first end of a two-click tool: its row and transition (-1 none).
    std::string m_firstRow;
    int m_firstTransition = -1;
    // What the drawing dialog starts from; its values after each OK.
    DrawingPropFields m_drawingDefaults;
    bool m_drawingDefaultsSet = false;
    DiagPoint m_annotationAt;  // the moved annotation's place
    bool m_outlineShown = false;
    FeedbackShape m_outline;

    // grow region
    bool m_growFirstSet = false;
    DiagPoint m_growA, m_growB;
    FeedbackShape m_growShape;

    // row drag
    int m_rowDragFrom = 0;  // logical y of the pressed row; 0 none
    int m_dropTarget = 0;   // 0 none
    bool m_dropShown = false;
    FeedbackShape m_dropShape;

    SettingsRecord* m_settings = nullptr;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<ContextCommands> m_context;
    bool m_tipShown = false;
    FeedbackShape m_tipShape;
    bool m_stripShown = false;
    FeedbackShape m_stripShape;
    bool m_selectionShown = false;
    std::string m_editingName;  // the row whose name the editor holds; empty when closed
    ObjectRef m_editingAnnotation;  // the annotation whose text the editor holds; none when closed
    std::vector<FeedbackShape> m_selectionShapes;
};

}  // namespace view
