#pragma once
// What every input tool of one pane shares: the view, the document and the window's host, the
// feedback set, the tool mode, the last hit and the mouse points, and this pane's coordinates.
// The dispatcher owns it; each tool keeps only its own drag state beside it.
#include <string>
#include <vector>

#include "view/interaction/feedback_set.h"
#include "view/interaction/hit_test.h"
#include "view/interaction/selection_marks.h"
#include "view/interaction/tool_mode.h"
#include "view/interaction/view_host.h"
#include "view/timing_view.h"

class CTimingDoc;
class DiagramContent;
class EditOperations;

namespace view {

struct MouseFlags {
    bool left = false;
    bool ctrl = false;
    bool shift = false;
};

// A client point in logical units of the scrolled diagram (y upwards).
struct LogicalPoint {
    double x = 0, y = 0;
};

// The height of the time-scale band below the window's top (logical units).
constexpr int kTimeScaleHeight = 1400;

class ToolContext {
public:
    ToolContext(CTimingView& view, CTimingDoc& doc, ViewHost& host);
    ToolContext(const ToolContext&) = delete;
    ToolContext& operator=(const ToolContext&) = delete;

    // ---- coordinates ----
    LogicalPoint ClientToLogical(int x, int y) const;
    // The inverse transform, the name column added in a second-column pane.
    DiagPoint ToDiagram(LogicalPoint l) const;
    // A diagram point on the grid: time in whole display units, depth in whole logical units.
    DiagPoint Snapped(DiagPoint d) const;
    // The logical x from the window's left edge, the name column's width added in a pane without
    // names: the name column stays put while the diagram scrolls under it, so what lies over it is
    // told by this x, never by the scrolled one.
    double ColumnX(LogicalPoint l) const;
    // Whether a point lies over the names of a pane that shows them.
    bool OverNames(LogicalPoint l) const { return !SecondColumn() && ColumnX(l) <= NameWidth(); }
    double SnapTime(double t) const;  // whole shown units
    double Unit() const;  // femtoseconds of the shown unit: the whole units times are picked in
    bool SecondColumn() const;
    int NameWidth() const;
    int ScaleHeightBelowTop(int y) const;
    // The logical point of a diagram point in this pane's coordinates (those of ClientToLogical).
    LPoint PaneLogical(DiagPoint p) const;
    // Client pixels of a diagram point.
    DevPoint ToClient(double t, double depth) const;

    // ---- mode, cursor and status ----
    void SetMode(ToolMode mode);  // the view draws by the mode too
    // The drag or tool step ends: button up, back to the pointer.
    void ToPointer();
    void SetCursorIfChanged(int cursor);
    // hover: the hint of what the pointer is over, which leaves a notice readable for a while.
    void ShowStatus(const char* text, bool hover = false);
    // A click the tool refused: the reason stays in the status bar while the mouse stays on
    // the row of the click (or off every row, for none).
    void ShowRefusal(const char* reason, const void* row);
    // A bit row's name stands for no row of its own (it has no properties, menu, move or rename:
    // its bus's name has them): true for such a row, and the status says so.
    bool RefuseBitRowName(const void* row);
    // A sample event or a flag ends on a row of its own, never on a bit row, which only shows its
    // bus's bits: true for such a row, and the status says so.
    bool RefuseEventEndOnBitRow(const void* row);
    // An arrow or a sample event dropped at depth (positive) keeps to lanes of rows of their own,
    // never a bit row's: true when the depth falls on one, and the status says so.
    bool RefuseDropOnBitRow(double depth);
    // The refusal of what was asked of row when it is a bit row, for the reason why (true then).
    bool RefuseBitRow(const void* row, const char* why);
    // The status of the hovered item, or the refusal while the mouse stays on its row.
    void ShowHint();
    void ToggleShapes(const std::vector<FeedbackShape>& shapes);
    // A drag was committed: the row selection of the name column goes, the feedback is redrawn.
    void Finish();

    CTimingView& view;
    ViewTransform& transform;  // the view's, for what only maps points, zooms or scrolls
    CTimingDoc& doc;
    DiagramContent& content;  // the same document, for what reads only its lists and settings
    EditOperations& edits;    // the same document's edit operations
    ViewHost& host;
    FeedbackSet feedback;
    SelectionMarks marks;
    // The settings the option commands change (the application's; none: only the view's copy).
    SettingsRecord* settings = nullptr;

    ToolMode mode = ToolPointer;
    RelationTool relationTool = RelationTool::Delay;
    int drawingShape = 0;
    bool buttonDown = false;
    // The left button is held since a press in this view; Escape during it cancels the press, so
    // the release that follows is no click.
    enum class Press { None, Held, Cancelled } pressState = Press::None;
    int cursor = kCursorArrow;
    std::string status;
    std::string refusal;  // why the last click was refused; empty when none
    const void* refusalRow = nullptr;

    HitResult hover;               // what the last hover or name-column press hit
    DiagPoint mouse;               // last mouse time (whole units) and depth
    DiagPoint press;               // press time and depth
    int hoverX = -1, hoverY = -1;  // client point of the hover; -1 none
    int pointerX = 0, pointerY = 0;  // client point of the last move or press
    LogicalPoint hoverLogical;
};

LPoint RoundedPoint(double x, double y);

// The focus trace: off at start, switched on for the rest of the run by the A key released in a
// diagram view; while on, hover, enter, leave and focus changes are traced.
bool FocusTraceOn();

}  // namespace view
