#pragma once
// DiagramRenderer: every renderer of the diagram, drawing through a DrawSurface: rows and their
// edges, the time scale, rulers, texts, relationships, events, notes, drawings and time breaks.
// Each draws in the view's transform (ViewTransform) what the paint in progress (PaintScope) may
// show, and reads and leaves its layout and painted places in the view's caches (ViewCaches); the
// view holds all three and hands them to it. The paint that calls them in order is the view's
// (CTimingView).
#include <string>
#include <vector>

#include "view/paint_scope.h"
#include "view/view_caches.h"
#include "view/view_transform.h"

namespace view {

struct RelationshipGeo;
struct RelationshipPass;

// Free helpers of the renderers.
int StateLevelY(int y, int state);
int FitTextToWidth(DrawSurface& dc, const std::string& text, int width, std::string& out);
void SnapAngle(double ox, double oy, double& x, double& y, double stepDegrees);
void RotatePoints(std::vector<LPoint>& pts, int cx, int cy, double angle);
void RotatePoints(std::vector<DevPoint>& pts, int cx, int cy, double angle);
void DrawBezier(DrawSurface& dc, const LPoint* pts, int count);

class DiagramRenderer {
public:
    DiagramRenderer(ViewTransform& transform, PaintScope& scope, ViewCaches& caches)
        : m_transform(transform), m_scope(scope), m_caches(caches), m_doc(transform.Doc()) {}
    DiagramRenderer(const DiagramRenderer&) = delete;
    DiagramRenderer& operator=(const DiagramRenderer&) = delete;

    // The parts it draws with, as the helpers of the renderers ask for them.
    ViewTransform& Transform() { return m_transform; }
    const ViewTransform& Transform() const { return m_transform; }
    const PaintScope& Scope() const { return m_scope; }
    ViewCaches& Caches() { return m_caches; }
    const ViewCaches& Caches() const { return m_caches; }

    // The label extent of a relationship, sample event or flag event at its default place (a time
    // span and a height); (0, 0) for any other object and for a label at a set place.
    DiagPoint MeasureObjectLabel(DrawSurface& dc, const void* object) const;
    // Width, as a time span, of the sample label the picture code sizes its texts by.
    double MeasureSampleText(DrawSurface& dc) const;
    // The sample label measured at the zoom that fits the diagram into widthMm (-1: the window's
    // diagram width); the view's own zoom is back as it was afterwards. Prints and pictures scale
    // their text by it.
    double MeasureSampleTextAtFitZoom(DrawSurface& dc, int widthMm);
    // Before a paint, after the diagram changed: annotations that ask for a one-time place (a
    // pasted or loaded one's anchor mode) are placed, text measured on measure, and each shown
    // annotation notes the row above it and its distance from it, which the document's layout
    // keeps it at when rows move. An edit of the model, made here rather than by the paint.
    void PlaceAnnotations(DrawSurface& measure);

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
    void DrawEdgeMarker(DrawSurface& dc, int x, int y, Colour c, bool up, bool tilted, bool windowRelative) const;
    bool GetRulerSpan(const CustomRuler* ruler, int extra, const char* startName, const char* endName, int& top,
                      int& bottom) const;
    Colour RowColour(const Waveform* w) const;
    void DrawWaveformLabel(DrawSurface& dc, const Edge* rec, const std::string& text, bool edgeLabel, double tStart,
                           double tEnd, double Y, int state);
    void DrawContactBounce(DrawSurface& dc, const Waveform* w, Edge* rec, int prevState, const Edge* next, double Y,
                           double& t, Colour c, const Pen& pen) const;
    // Paints only w's row band again (a live drag): its waveform and its time breaks, over white,
    // on a window surface; relationships, events and notes wait for the next full paint.
    void DrawWaveformBand(DrawSurface& dc, Waveform* w);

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

    // The rows of R in depth order (rulers, separators, waveforms), then their graduation lines
    // and grids.
    void DrawRows(DrawSurface& dc, const LRect& R);
    // What lies over the rows: time breaks, relationships, events, drawings and notes, as the
    // output asks for them.
    void DrawOverlays(DrawSurface& dc);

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

    // Values a paint leaves for the time scale: the time span of the mouse's reach and the
    // scale's step in units.
    double m_scaleStepTime = 0.0;
    int m_timeScaleStep = 5;

private:
    // The steps of DrawRelationships: the relationships that may show (all, or those the culling
    // finds near the window), their start connectors merged, each drawn, and the merged
    // connectors drawn.
    void ConsiderRelationship(RelationshipPass& p, const LaneEntry& o);
    void CollectRelationshipsNearWindow(RelationshipPass& p);
    void MergeStartConnectors(RelationshipPass& p);
    void DrawRelationship(RelationshipPass& p, const RelationshipGeo& g);
    void DrawStartConnectors(RelationshipPass& p);

    ViewTransform& m_transform;
    PaintScope& m_scope;  // a band's paint (DrawWaveformBand) begins and ends its own
    ViewCaches& m_caches;
    DiagramSource& m_doc;  // the transform's
};

// Annotation helpers.
// The row a note at y is anchored to, and in *b the y of the bottom above it.
const void* FindAnchorRow(const RowDepths& depths, int y, int* b);
double CornerDistance(DiagPoint a, DiagPoint b);
DiagPoint NearestBoxCorner(DiagPoint p, DiagPoint topLeft, double width, double height);

}  // namespace view
