#pragma once
// DiagramZoom: the zoom commands of the View menu and its display switches (Show Hidden, Show
// Locked Edges), for one CTimingDoc (Zoom()). The zoom is the diagram's own setting; whether a
// fit waits for the first view to measure is kept here. Definitions: diagram_zoom.cpp,
// display_switches.cpp.
struct CommandState;
class CTimingDoc;
class DiagramContent;
class DiagramViews;
class DiagramViewSink;
class RelationshipLayout;

class DiagramZoom {
public:
    DiagramZoom(DiagramContent& content, DiagramViews& views, RelationshipLayout& layout)
        : m_content(content), m_views(views), m_layout(layout) {}
    DiagramZoom(const DiagramZoom&) = delete;
    DiagramZoom& operator=(const DiagramZoom&) = delete;

    void OnViewShrink();
    void OnViewGrow();
    void OnViewFullView();
    void OnViewRangeView();
    // The view now shows at its real width. A diagram fitted while it had no view (as on
    // opening) fits again on its first view, unless a zoom was chosen since.
    void OnViewShown(DiagramViewSink* view);
    // View/Show Hidden and View/Show Locked Edges: toggle the application's setting, its check
    // mark (and the toolbar picture), then redraw; the diagram stays unmodified.
    void OnViewShowHidden();
    void OnUpdateViewShowHidden(CommandState& state) const;
    void OnViewShowLockedEdges();
    void OnUpdateViewShowLockedEdges(CommandState& state) const;
    double GetFullViewZoom(int widthMm) const;
    // The largest zoom at which the first view can scroll across the whole diagram and draw it.
    double GetLargestZoom() const;
    void ZoomToFit(DiagramViewSink* view, int widthMm);
    // Times in shown units; the y values are not used.
    void ZoomToTimeRange(double x1, double y1, double x2, double y2);
    // Zooms to the range [start, end] (shown units) on the first view and scrolls every view
    // to its start; a range that is empty leaves the zoom as it is.
    void ZoomToRange(double start, double end);

private:
    // The zoom asked for, or the largest the view can draw when it asks for more (then says so).
    double DrawableZoom(double zoom) const;

    DiagramContent& m_content;
    DiagramViews& m_views;
    RelationshipLayout& m_layout;
    bool m_fitAwaitsView = false;  // the last Full View had no view to measure
};

// Clears the hidden flag of every signal, clock and bus (rulers and separators keep theirs).
void UnhideAllWaveforms(CTimingDoc& doc);

// The zoom part of doc, for a caller that holds the document only to zoom.
DiagramZoom& ZoomOf(CTimingDoc& doc);
