#pragma once
// CTimingView: the diagram view's state, its transform and every renderer of the diagram,
// drawing through a DrawSurface. No window here: the wx window in view/wx/ feeds it the client
// size, scroll position and pane, and hands it a surface to paint on.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "settings/settings_record.h"
#include "view/affine_matrix.h"
#include "view/clip_geometry.h"
#include "view/connector_spans.h"
#include "view/diagram_source.h"
#include "view/lane_culling.h"
#include "view/lanes.h"
#include "view/painted_labels.h"
#include "view/painted_places.h"
#include "view/pointer_table.h"
#include "view/print/page_layout.h"
#include "view/draw_surface.h"
#include "view/fitted_edge_labels.h"
#include "platform/print_context.h"
#include "view/selection.h"

namespace view {

// A diagram point: time in femtoseconds and depth in 0.01 mm growing downwards.
struct DiagPoint {
    double t = 0.0;
    double depth = 0.0;
};

// What the application tells the view: its settings, and what is being drawn now (the
// application's one print context; none: the screen).
struct ViewEnvironment {
    const SettingsRecord* settings = nullptr;
    const PrintContext* output = nullptr;
};

// Free helpers of the renderers.
int StateLevelY(int y, int state);
int FitTextToWidth(DrawSurface& dc, const std::string& text, int width, std::string& out);
void SnapAngle(double ox, double oy, double& x, double& y, double stepDegrees);
void RotatePoints(std::vector<LPoint>& pts, int cx, int cy, double angle);
void RotatePoints(std::vector<DevPoint>& pts, int cx, int cy, double angle);
void DrawBezier(DrawSurface& dc, const LPoint* pts, int count);
inline int RoundHalf(double v) { return RoundLogical(v); }  // half away from zero, saturating
const char* TimeUnitLabel(int unit);  // "ps" ... "s"

class CTimingView {
public:
    CTimingView(DiagramSource& doc, ViewEnvironment env);
    ~CTimingView();
    CTimingView(const CTimingView&) = delete;
    CTimingView& operator=(const CTimingView&) = delete;

    DiagramSource& Doc() const { return m_doc; }
    const SettingsRecord& Settings() const { return *m_env.settings; }
    ViewEnvironment& Environment() { return m_env; }

    // ---- the window's facts, fed by the host ----
    void SetClientSize(int widthPx, int heightPx) { m_clientW = widthPx; m_clientH = heightPx; }
    void SetScrollPos(int xPx, int yPx) { m_scrollX = xPx; m_scrollY = yPx; }
    void SetScreenDpi(double dpi) { m_screenDpi = dpi > 0 ? dpi : 96.0; }
    void SetPaneId(int pane) { m_paneId = pane; }  // row x 16 + column in the splitter
    int GetHScrollPos() const { return m_scrollX; }
    int GetVScrollPos() const { return m_scrollY; }
    double ScreenDpi() const { return m_screenDpi; }

    // ---- transform and geometry ----
    void OnInitialUpdate();
    // A new zoom or unit keeps the time the horizontal scroll position stands for (GetHScrollPos
    // gives the moved position for the host to scroll to).
    void SetZoom(double zoom);
    void SetUnit(int unit);
    double Zoom() const { return m_zoom; }
    int Unit() const { return m_unit; }
    double UnitFactor() const;
    const AffineMatrix& Matrix() const { return m_matrix; }
    const AffineMatrix& Inverse() const { return m_inverse; }
    DPoint2 TransformPoint(const AffineMatrix& m, DPoint2 in) const;
    DPoint2 ToLogical(DiagPoint p) const;  // TransformPoint with m_matrix
    DPoint2 DiagramToLogical(DrawSurface* dc, DiagPoint p, bool windowRelative) const;
    // DiagramToLogical's transform for one surface, worked out once for the many points of a paint.
    struct LogicalMap {
        AffineMatrix matrix;
        double offsetX = 0.0;      // the picture's offset
        double paneX = 0.0;                 // a right-hand pane's shift, subtracted
        double windowX = 0.0, windowY = 0.0;  // the window's corner, subtracted when relative to it
        DPoint2 operator()(DiagPoint p) const {
            DPoint2 out = TransformByMatrix(matrix, {p.t, p.depth});
            out.x += offsetX;
            out.x -= paneX;
            out.x -= windowX;
            out.y -= windowY;
            return out;
        }
    };
    LogicalMap LogicalMapOf(DrawSurface* dc, bool windowRelative) const;
    DiagPoint LogicalToDiagram(DPoint2 p) const;
    int TimeSpanToLogical(double t1, double t2) const;
    int GetTimeScaleHeight() const { return 1400; }
    LRect GetVisibleLogicalRect(const DrawSurface* dc) const;
    int GetDiagramWidthMm() const;
    double GetSlopeTime(const DrawSurface* dc, const Waveform* w) const;
    double XDistanceToTime(double dx) const;
    DiagPoint MeasureTextInDiagramUnits(DrawSurface& dc, DiagPoint at, const std::string& text) const;
    void GetDiagramExtent(double& cx, double& cy) const;
    double TimeToDiagramX(double t) const;
    int GetPanePosition(const DrawSurface* dc) const;
    double PaneTimeShift(int pane, double t) const;
    int PixelsToLogical(int pixels) const;
    int GetFirstRowDepth(const DrawSurface* dc) const;
    bool HiddenShown() const;  // AreHiddenObjectsShown
    // Scrolling: the new position in pixels, or false when nothing moves.
    bool ScrollToPosition(double t, double y, bool force, int& xPx, int& yPx) const;
    int ScrollToTime(double t, bool force, int& xPx, int& yPx) const;
    // The label extent of a relationship, sample event or flag event at its default place (a time
    // span and a height); (0, 0) for any other object and for a label at a set place.
    DiagPoint MeasureObjectLabel(DrawSurface& dc, const void* object) const;
    // Width, as a time span, of the sample label the picture code sizes its texts by.
    double MeasureSampleText(DrawSurface& dc) const;
    // The sample label measured at the zoom that fits the diagram into widthMm (-1: the window's
    // diagram width); the view's own zoom is back as it was afterwards. Prints and pictures scale
    // their text by it.
    double MeasureSampleTextAtFitZoom(DrawSurface& dc, int widthMm);
    int EnsureVisible(double t, double y, bool force, int& xPx, int& yPx) const;
    void GetVisibleDiagramRange(double& t0, double& t1, double& y0, double& y1) const;

    // ---- paint ----
    // Off: a window paint visits every object, as a paint of the whole diagram would; what shows
    // in the window stays the same. Checks of the culling compare the two.
    void SetPaintCulling(bool on) { m_cullPaint = on; }
    void OnDraw(DrawSurface& dc);
    // Paints only the area made of these rectangles (logical units of the window, within
    // GetVisibleLogicalRect) over white: what shows there is what OnDraw shows there, while the
    // diagram's extent stays as the last screen paint found it. The window repaints an edit's
    // changes by it.
    void OnDrawArea(DrawSurface& dc, const std::vector<LRect>& area);
    // Where the edits handed to RowsChanged since the last screen paint changed the picture: the
    // window's logical rectangles (none when nothing of it shows), or false when everything is to
    // be painted again. Selection marks count: the window clears them after an edit.
    bool ChangedArea(std::vector<LRect>& area) const;
    // The document changed: lanes and the edge times they tie are worked out again at the next paint.
    void InvalidateLayout() {
        ++m_geometryGeneration;
        m_lanesValid = false;
        m_culling.Drop();
        m_depthsValid = false;
        m_rowIndex.clear();
        m_changed.whole = true;
    }
    // The edges of w moved (a live drag): only its row index and the lane times tied to it are
    // worked out again.
    void RowTimesChanged(const Waveform* w);
    // An edit moved the edges of these rows and the ends of these relationships or sample events
    // (rows neither came nor went): the lanes of the rows hosting what they tie are laid out
    // again, the rest is kept. The next paint then gives what a paint after InvalidateLayout gives.
    void RowsChanged(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects = {});
    // Paints only w's row band again (a live drag): its waveform and its time breaks, over white,
    // on a window surface; relationships, events and notes wait for the next full paint.
    void DrawWaveformBand(DrawSurface& dc, Waveform* w);
    // Changes whenever the layout is dropped or a paint wrote the objects' run-time geometry.
    long GeometryGeneration() const { return m_geometryGeneration; }
    // The label extents the last paint measured; an output job that paints in another shape puts
    // them back afterwards.
    const LabelExtent& PaintedLabel(const void* object) const { return m_paintedLabels.Of(object); }
    PaintedLabels& PaintedLabelExtents() { return m_paintedLabels; }
    // Where the last paint put relationship arrows, sample event lanes and flag tops.
    const PaintedPlace& PaintedPlaceOf(const void* object) const { return m_paintedPlaces.Of(object); }
    PaintedPlaces& PaintedPlaceTable() { return m_paintedPlaces; }
    const PaintedPlaces& PaintedPlaceTable() const { return m_paintedPlaces; }
    const PaintedLabels& PaintedLabelExtents() const { return m_paintedLabels; }
    // An edge's or state's label as the window's paint fitted it; none when not drawn there.
    const FittedLabel* FittedLabelOf(const Edge* e) const { return m_fittedLabels.Find(e); }
    FittedEdgeLabels& FittedLabels() { return m_fittedLabels; }
    // The depths a custom ruler's graduation lines run between as the last paint found them; as
    // loaded before it was painted.
    std::pair<int, int> RulerSpan(const CustomRuler* r) const {
        const PaintedPlace* p = m_paintedPlaces.Find(r);
        return p ? std::pair<int, int>{static_cast<int>(p->depth), static_cast<int>(p->bottom)}
                 : std::pair<int, int>{r->spanTop, r->spanBottom};
    }
    // Before a paint, after the diagram changed: annotations that ask for a one-time place (a
    // pasted or loaded one's anchor mode) are placed, text measured on measure, and each shown
    // annotation notes the row above it and its distance from it, which the document's layout
    // keeps it at when rows move. An edit of the model, made here rather than by the paint.
    void PlaceAnnotations(DrawSurface& measure);
    // An annotation's text box as the last paint measured it; as loaded before it was painted.
    DiagPoint AnnotationBox(const Annotation* a) const {
        const LabelExtent* e = m_paintedLabels.Find(a);
        return e ? DiagPoint{e->width, e->height} : DiagPoint{a->boxWidth, a->boxHeight};
    }
    const LaneLayout& Lanes();
    const RowDepths& Depths() const;
    double LaneDepth(const LaneEntry& e);
    // Whether a time span and depth span can show in the paint in progress (always outside a
    // paint); of an area's paint, in that area.
    bool MayShow(double t0, double t1, double d0, double d1) const;
    // The same for the whole window, also while an area is painted.
    bool MayShowInWindow(double t0, double t1, double d0, double d1) const;
    // The painted rectangle with the vertical pan of a printed page taken out: the depths it shows
    // (y = -(depth + pan)); the paint's rectangle itself on the screen.
    LRect PaintedDepths() const;

    // primitives
    void DrawOutlineBand(DrawSurface& dc, int x1, int y1, int x2, int y2, bool rect) const;
    void DrawDrawingHandles(DrawSurface& dc, int x1, int y1, int x2, int y2, int kind) const;
    void DrawBevelLine(DrawSurface& dc, int start, int end, int c, int side, bool keepStart, bool keepEnd) const;
    int GetScaledGap() const;
    Colour PickColor(Colour c, bool background) const;
    // The hatched band of an uncertain transition drawn from `first` to `last` (times), its ends
    // sloped over `slope`.
    void DrawUncertaintyBand(DrawSurface& dc, double Y, int fromState, int toState, double first, double last,
                             double slope) const;
    // A valid or invalid state from t (in/out) whose top line runs to topEnd; its opening and
    // closing edges slope over slopeIn and slopeOut.
    void DrawUndefinedStatePolygon(DrawSurface& dc, double Y, double& t, double topEnd, int prevShape, int nextState,
                                   int state, double slopeIn, double slopeOut) const;
    void DrawStateStartPolygon(DrawSurface& dc, const Waveform* w, double Y, double t, int nextState, Colour colour,
                               int state) const;

    // waveforms
    void DrawTimeScale(DrawSurface& dc, const LRect& band, double first, double last, bool overlay);
    void DrawWaveform(DrawSurface& dc, Waveform* w, double timeOffset, double& rowY, bool windowRelative);
    void DrawWaveformGrid(DrawSurface& dc, Waveform* w, bool windowRelative);
    void DrawSelectionMarks(DrawSurface& dc, bool windowRelative);
    void DrawEdgeMarker(DrawSurface& dc, int x, int y, Colour c, bool up, bool tilted, bool windowRelative) const;
    bool GetRulerSpan(const CustomRuler* ruler, int extra, const char* startName, const char* endName, int& top,
                      int& bottom) const;
    Colour RowColour(const Waveform* w) const;

    // styled lines and rulers
    // Cut to clip (logical) when given, to the paint's rectangle otherwise; the dashes keep the
    // phase of the whole line.
    void DrawStyledLine(DrawSurface& dc, DPoint2 a, DPoint2 b, Colour c, int style, int widthPx, double scale,
                        const DBox* clip = nullptr) const;
    void DrawStyledSlantedLine(DrawSurface& dc, DPoint2 a, DPoint2 b, Colour c, int style, int widthPx, double scale,
                               const DBox* clip = nullptr) const;
    void DrawTimeLine(DrawSurface& dc, double t, double y1, double y2, int style, Colour c, int widthPx,
                      bool windowRelative) const;
    void DrawCustomRuler(DrawSurface& dc, CustomRuler* ruler, double& depth);
    void DrawRulerGraduationLines(DrawSurface& dc, CustomRuler* ruler);
    void DrawMarkedWaveformIcon(DrawSurface& dc, bool show);

    // rich text, header, footer, separators
    void DrawRichText(DrawSurface& dc, int x, int y, const std::string& text, Colour colour, const LogFont& font,
                      bool overlineAtTop, TextExtent* extent, bool paneShift = true) const;
    std::string DrawPlainText(DrawSurface& dc, int x, int y, const std::string& text) const;
    std::vector<std::string> SplitLinesMeasured(DrawSurface& dc, const std::string& text, const LogFont& font,
                                                TextExtent& extent) const;
    void DrawHeaderPreview(DrawSurface& dc);
    void DrawFooterPreview(DrawSurface& dc, int depth);
    void DrawSeparator(DrawSurface& dc, WaveformSeparator* sep, double& depth);
    void DrawSeparatorText(DrawSurface& dc, int y, const std::string& text, const LogFont& font, Colour colour,
                           int align);

    // overlays
    void DrawRelationships(DrawSurface& dc, bool draw, bool visibleRelative);
    TextExtent MeasureRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript, const LogFont& font) const;
    void DrawRelationshipLabel(DrawSurface& dc, const std::string& text, bool subscript, const LogFont& font, int x,
                               int y) const;
    void DrawSampleEvents(DrawSurface& dc, bool draw, bool visibleRelative);
    void DrawFlagEvents(DrawSurface& dc, bool draw, bool visibleRelative);
    // An annotation's text lines measured on dc, and its box from its place (a time span and a
    // depth span).
    struct AnnotationText {
        std::vector<std::string> lines;
        TextExtent line;
        double width = 0.0, height = 0.0;
    };
    AnnotationText MeasureAnnotation(DrawSurface& dc, const Annotation* a) const;
    void DrawAnnotations(DrawSurface& dc, bool draw, bool visibleRelative);
    void DrawAnnotation(DrawSurface& dc, Annotation* a, bool draw, bool visibleRelative);
    void DrawAnnotationConnector(DrawSurface& dc, Annotation* a, const DiagPoint* at, bool visibleRelative);
    void DrawDrawings(DrawSurface& dc, bool draw, bool visibleRelative);
    void DrawArrowHead(DrawSurface& dc, int x, int y, Colour c, int w, double angle, bool visibleRelative) const;
    void DrawTimeBreaks(DrawSurface& dc, const void* row);
    void DrawTimeBreak(DrawSurface& dc, const Waveform* row, double t, int depth, int style, bool visibleRelative);

    // Finds the edge or state of w at time t; kind 20 edge, 21 state, -1 none. The records found
    // are returned (edge: the record before and the one it opens; state: the record).
    struct EdgeOrState {
        int kind = -1;
        const Edge* edge = nullptr;
        const Edge* edge2 = nullptr;
        bool beforeStart = false;
    };
    EdgeOrState FindEdgeOrStateAtTime(const Waveform* w, double t, bool widen) const;

    // ---- selection ----
    Selection& GetSelection() { return m_selection; }
    const Selection& GetSelection() const { return m_selection; }
    void ClearSelection();
    bool SelectEdge(Waveform* w, int index);
    bool SelectState(Waveform* w, int index);
    const SelectionItem* GetSelectionOfKind(int kind) const;
    // The record a selected item names now (its row for edges and states); none when it is gone.
    void* ResolveSelection(const SelectionItem& item) const;
    // The state record of a selected edge or state; none when it is gone.
    Edge* ResolveSelectedRecord(const SelectionItem& item) const;
    ObjectLists SelectableLists() const;
    // Selected rows are held by reference too, so that a row keeps its mark across undo and redo.
    bool IsWaveformSelected(const void* item, const void* filter) const;
    bool AddSelectedWaveform(void* item);
    void SelectSingleWaveform(void* item);
    void* GetSingleSelectedWaveform() const;
    // The selected rows that are still there, in the order they were selected.
    std::vector<void*> SelectedWaveforms() const;
    void ClearSelectedWaveforms() { m_selectedWaveforms.clear(); }
    void RemoveSelectedWaveform(const void* item);
    // Place of an item in the waveform list from 0; the list's length when it is not there.
    int WaveformIndex(const void* item) const;
    void RedrawWaveformRow(DrawSurface& dc, Waveform* w, bool windowRelative);

    // ---- what is being drawn: the screen, a printed page or a picture ----
    const PrintContext& Output() const { return m_env.output ? *m_env.output : kScreenOutput; }
    // What the Print dialog chose last (pages across, range, rows).
    PrintChoices m_printChoices;

    // Values a paint leaves for the mouse code.
    double m_hitTimeTolerance = 0.0;
    double m_scaleStepTime = 0.0;
    int m_timeScaleStep = 5;
    int m_footerY = 0;
    int m_hoverHighlight = -1;
    bool m_repaintRequested = false;
    int m_hoverKind = kHoverNone;
    double m_refCursorTime = 0.0;
    int m_toolMode = 0;
    bool m_liveDrag = false;
    bool m_showTimeCursor = true;

private:
    void Paint(DrawSurface& dc, const std::vector<LRect>* area);
    void BuildMatrices();
    double TimeScale() const;  // logical units per femtosecond
    void KeepScrolledTime(double scaleBefore);
    void DrawNameColumn(DrawSurface& dc, const LRect& R, int N);
    void DrawMarkerLine(DrawSurface& dc, int which, const LRect& R);
    void DrawWaveformLabel(DrawSurface& dc, const Edge* rec, const std::string& text, bool edgeLabel, double tStart,
                           double tEnd, double Y, int state);
    void DrawContactBounce(DrawSurface& dc, const Waveform* w, Edge* rec, int prevState, const Edge* next, double Y,
                           double& t, Colour c, const Pen& pen) const;
    LPoint L(DiagPoint p) const;  // transformed and rounded
    bool InPicture() const { return Output().IsPaper(); }
    DBox PaintClip() const;

    DiagramSource& m_doc;
    ViewEnvironment m_env;
    SettingsRecord m_defaultSettings;
    double m_zoom = 1.0;
    int m_unit = kUnitNs;
    AffineMatrix m_matrix;
    AffineMatrix m_inverse;
    int m_clientW = 800;
    int m_clientH = 600;
    int m_scrollX = 0;
    int m_scrollY = 0;
    double m_screenDpi = 96.0;
    int m_paneId = 0;
    LRect m_paintRect;  // visible rectangle of the paint in progress
    bool m_painting = false;
    bool m_cullPaint = true;  // a window paint passes over what cannot show in it
    // The area of the paint in progress, when it paints only an area: its rectangles and their
    // time ranges.
    struct AreaPart {
        LRect rect;
        double t0, t1;
    };
    bool m_areaPaint = false;
    double m_paintedDepth = 0.0;  // the diagram's depth the last screen paint found
    std::vector<AreaPart> m_area;
    AreaPart m_areaBounds{};  // around every part: what does not show there shows in none
    bool AreaShowsDepths(double d0, double d1) const;
    // Whether a logical rectangle meets the area of the paint in progress (always when the paint
    // is not of an area).
    bool AreaMeets(const LRect& r) const;
    // Whether meets holds for a part of the area (none when it has no parts).
    template <class Meets>
    bool AnyAreaPart(Meets meets) const;
    static bool Shows(const LRect& r, double vt0, double vt1, double margin, double t0, double t1, double d0, double d1) {
        if (t0 > t1) std::swap(t0, t1);
        if (d0 > d1) std::swap(d0, d1);
        if (t1 + margin < vt0 || t0 - margin > vt1) return false;
        return !(d1 + 2000 < -r.top || d0 - 2000 > -r.bottom);
    }
    // ---- What the view keeps between paints, and when it goes ----
    // A change reaches the view through ViewUpdater with its change set: a whole one calls
    // InvalidateLayout (and drops m_paintedLabels), a local one RowsChanged with the set's rows and
    // moved objects. A new zoom or unit, a print and a row drawn again drop the layout too.
    //   m_lanes, m_lanesValid: the lanes of relationships and sample events; made at the first
    //     paint that asks (Lanes), dropped by InvalidateLayout; RowsChanged lays out again only the
    //     rows hosting what the change touched.
    //   m_culling: the entries of m_lanes by place (and those of sample events), for a window
    //     paint to find what shows; made at the first window paint after the lanes change, dropped
    //     with them; RowsChanged marks the rows it laid out again.
    //   m_laneEntriesOfRow, m_entryOfObject (m_objectEntries): the entries tied to each row, and
    //     each object's entry (made when a change of objects first asks); kept with the entries,
    //     brought up to date by RowsChanged, dropped with the lanes.
    //   m_rowIndex: per row, its record nodes and end times; made when a paint first reads the row;
    //     the rows of a change set are dropped, all of them by InvalidateLayout.
    //   m_depths, m_depthsValid, m_depthsFrom, m_depthsMade: the rows' depths, kept while what they
    //     read (m_depthsFrom) stays; dropped by InvalidateLayout, and by RowsChanged when a row told
    //     of took another shape.
    //   m_changed: what the changes since the last screen paint touched (boxes, start places), or
    //     whole; ChangedArea reads it, a screen paint clears it, InvalidateLayout makes it whole.
    //   m_keptSpans, m_screenPaints: the start connectors of the last window paint, under the key
    //     of what they were made from; an area paint merges again only those at m_changed's starts.
    //   m_paintedLabels: each label's place and extent as the last paint left them (the records
    //     hold none); a paint writes those it draws, a whole change drops all.
    //   m_fittedLabels: the edge and state labels as the window's paint fitted them; a whole
    //     paint of the window and a whole change drop them, a paint writes those it draws.
    //   m_tallestLabel: the tallest relationship label painted so far; it only grows.
    //   m_movedSincePaint: the objects a live drag moved since the last paint, cleared by it.
    //   m_geometryGeneration: grows whenever the layout is dropped or a paint placed labels again;
    //     the mouse code's indexes are kept under it.
    //   m_relay: RowsChanged's working space; holds nothing from one change to the next.
    // What RowsChanged changed in the picture since the last screen paint, as boxes of times and
    // depths (a row's band spans all times); everything when whole.
    struct ChangedBox {
        double t0, t1, d0, d1;
    };
    struct ChangedParts {
        bool whole = true;
        std::vector<ChangedBox> boxes;
        // The start times of the lane entries marked, before and after the edit: the start
        // connectors merged at those places are merged again. Too many: lost, and all are.
        std::vector<double> starts;
        bool startsLost = false;
        void Clear() {
            whole = startsLost = false;
            boxes.clear();
            starts.clear();
        }
    };
    void NoteStartChanged(double t);
    // The start connectors of the last window paint, and the window paints so far.
    KeptStartSpans m_keptSpans;
    std::uint64_t m_screenPaints = 0;
    KeptStartSpans::Key StartSpansKey(const LogicalMap& toLogical, double margin);
    // The places whose start connectors an area paint merges again, and the entries that may
    // start there; false when the spans kept cannot serve.
    bool StartPlacesChanged(const LogicalMap& toLogical, std::vector<int>& xs, std::vector<std::uint32_t>& entries) const;
    double m_tallestLabel = 0.0;  // of the relationship labels painted so far, in depth
    ChangedParts m_changed;
    std::unordered_map<const void*, bool> m_movedSincePaint;  // objects a live drag moved, their old places marked
    void MarkRowChanged(const Waveform* w);
    void MarkEntryChanged(const LaneEntry& e);
    // Rows whose edges moved and that something outside their band and lanes follows: grids,
    // notes anchored to their edges.
    bool ChangesReachFurther(const std::vector<const Waveform*>& rows) const;
    Selection m_selection;
    std::vector<ObjectRef> m_selectedWaveforms;
    PaintedLabels m_paintedLabels;
    PaintedPlaces m_paintedPlaces;
    FittedEdgeLabels m_fittedLabels;
    LaneLayout m_lanes;
    bool m_lanesValid = false;
    LaneCulling m_culling;  // of m_lanes, made again at the first window paint after they change
    // The entries of m_lanes a window or area paint may show, in layout order.
    const std::vector<std::uint32_t>& EntriesNearWindow();
    // The entries of m_lanes that hold sample events, in layout order.
    const std::vector<std::uint32_t>& SampleEntries();
    std::unordered_map<const Waveform*, std::vector<std::size_t>> m_laneEntriesOfRow;  // entries tied to a row
    // The entry of each object of m_lanes, made when an edit of objects first asks and kept with
    // the entries; left unmade while the lanes hold an object twice.
    PointerTable<std::uint32_t> m_entryOfObject;
    enum class ObjectEntries { kUnmade, kMade, kDoubled } m_objectEntries = ObjectEntries::kUnmade;
    bool IndexObjectEntries();  // true when m_entryOfObject holds every object's entry
    // What RowsChanged works with, kept between edits so that it allocates nothing once grown.
    struct Place {
        int lane;
        double t1, t2;
        std::size_t row;
        bool operator==(const Place&) const = default;
    };
    struct RelayScratch {
        std::vector<std::size_t> hosts;
        PointerTable<Place> before;  // of the entries in the rows laid out again
        std::vector<LaneEntry> gone, replaced;
        std::vector<int> countsBefore;
        EditTouched touched;
        PointerTable<char> moved, present;
    } m_relay;
    // Per row: its record nodes and their end times from the row's start, to find the first
    // record a window shows without walking from time 0.
    struct RowIndex {
        std::vector<SListNode*> nodes;
        std::vector<double> ends;
        bool labelled = false;
    };
    std::unordered_map<const Waveform*, RowIndex> m_rowIndex;
    const RowIndex& RowIndexOf(const Waveform* w);
    void IndexLaneEntries();
    // After RelayLaneRows kept every entry's place: the entries of the host rows given that now
    // tie other rows than the replaced ones (in the same order) are indexed under them, and the
    // culling index looks at every entry written over with other times or label placing.
    void ReindexLaneEntries(const std::vector<std::size_t>& hosts, const std::vector<LaneEntry>& replaced);
    mutable RowDepths m_depths;
    mutable bool m_depthsValid = false;
    mutable std::uint64_t m_depthsMade = 0;  // how many times they were worked out
    // A screen paint keeps the depths worked out for the screen while the list, settings and
    // lane counts they read stay. Edits reach the view through InvalidateLayout, which drops
    // them, and RowsChanged, which drops them when a row it is told of took another shape.
    struct DepthsSource {
        const ListHeader* list = nullptr;
        std::int32_t count = 0;
        int showHidden = 0;
        std::int32_t defaultHeight = 0;
        std::uint64_t laneCountChanges = 0;
        bool screen = false;
        bool operator==(const DepthsSource&) const = default;
    };
    DepthsSource DepthsSourceNow() const;
    mutable DepthsSource m_depthsFrom;
    long m_geometryGeneration = 0;
    double m_visibleT0 = 0.0, m_visibleT1 = 0.0;  // time range of the paint in progress
    double m_paintMargin = 0.0;  // the time labels and glyphs reach beside an object, of that paint
};

// Inline: the paint transforms every point it draws.
inline DPoint2 CTimingView::TransformPoint(const AffineMatrix& m, DPoint2 in) const {
    DPoint2 out = TransformByMatrix(m, in);
    out.x += Output().pictureOffsetX;
    return out;
}

inline DPoint2 CTimingView::ToLogical(DiagPoint p) const { return TransformPoint(m_matrix, {p.t, p.depth}); }

inline LPoint CTimingView::L(DiagPoint p) const {
    const DPoint2 d = ToLogical(p);
    return {RoundHalf(d.x), RoundHalf(d.y)};
}

}  // namespace view

namespace view {
// Annotation helpers.
// The row a note at y is anchored to, and in *b the y of the bottom above it.
const void* FindAnchorRow(const RowDepths& depths, int y, int* b);
double CornerDistance(DiagPoint a, DiagPoint b);
DiagPoint NearestBoxCorner(DiagPoint p, DiagPoint topLeft, double width, double height);
}  // namespace view
