#pragma once
// CTimingView: a diagram view: the composition root of its parts and the order of its paint. It
// holds the window's transform (ViewTransform), what it keeps between paints (ViewCaches), the
// diagram's extent as the transform asks it (DiagramExtent), the paint in progress (PaintScope),
// the renderers (DiagramRenderer), handed the transform, paint scope and caches, and what is
// selected (ViewSelectionState). No window here: the wx window in view/wx/ feeds the transform the
// client size, scroll position and pane, and hands the view a surface to paint on.
#include <vector>

#include "view/diagram_extent.h"
#include "view/diagram_renderer.h"
#include "view/paint_scope.h"
#include "view/print/page_layout.h"
#include "view/view_caches.h"
#include "view/view_selection.h"
#include "view/view_transform.h"

namespace view {

class CTimingView {
public:
    CTimingView(DiagramSource& doc, ViewEnvironment env);
    ~CTimingView();
    CTimingView(const CTimingView&) = delete;
    CTimingView& operator=(const CTimingView&) = delete;

    void OnInitialUpdate();

    // ---- the parts ----
    // Zoom, unit, scrolling and the window's facts: the host, the mouse code and the output jobs
    // read and set them through it.
    ViewTransform& Transform() { return m_transform; }
    const ViewTransform& Transform() const { return m_transform; }
    // What is selected: the mouse code, the commands and the window select through it.
    ViewSelectionState& Selection() { return m_selection; }
    const ViewSelectionState& Selection() const { return m_selection; }
    // What the view keeps between paints: the mouse code, the updater and the output jobs ask it
    // for lanes, depths and painted places, and tell it of edits.
    ViewCaches& Caches() { return m_caches; }
    const ViewCaches& Caches() const { return m_caches; }
    // The paint in progress (checks of the culling switch it off).
    PaintScope& Scope() { return m_scope; }
    // The renderers, for the output jobs that draw pieces of the diagram (page texts, pictures)
    // and the mouse code that measures labels as they are drawn.
    DiagramRenderer& Renderer() { return m_renderer; }
    const DiagramRenderer& Renderer() const { return m_renderer; }

    // ---- paint ----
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
    void RedrawWaveformRow(DrawSurface& dc, Waveform* w, bool windowRelative);
    void DrawSelectionMarks(DrawSurface& dc, bool windowRelative);

    // What the Print dialog chose last (pages across, range, rows).
    PrintChoices m_printChoices;

    // Values a paint leaves for the mouse code, and the mouse code's state the paint shows.
    int m_footerY = 0;
    int m_hoverHighlight = -1;
    bool m_repaintRequested = false;
    int m_hoverKind = kHoverNone;
    double m_refCursorTime = 0.0;
    int m_toolMode = 0;
    bool m_showTimeCursor = true;

private:
    ViewTransform m_transform;
    ViewCaches m_caches;
    DiagramExtent m_extent;
    PaintScope m_scope;
    DiagramRenderer m_renderer;
    ViewSelectionState m_selection;
    double m_paintedDepth = 0.0;  // the diagram's depth the last screen paint found

    void Paint(DrawSurface& dc, const std::vector<LRect>* area);
    // The steps of a paint: the diagram's depth (kept from the last screen paint for an area),
    // the name column and its heading, the mouse's reach and the time scale's step, and the time
    // scale with its markers.
    double PaintedDiagramDepth(bool ofArea);
    void DrawNameZone(DrawSurface& dc, const LRect& R, int N);
    void TakeTimeSteps(const LRect& R);
    void DrawTimeBand(DrawSurface& dc, const LRect& R, int bandLeft);
    void DrawNameColumn(DrawSurface& dc, const LRect& R, int N);
    void DrawMarkerLine(DrawSurface& dc, int which, const LRect& R);
};

}  // namespace view
