#pragma once
// ViewTransform: what a diagram view draws (its document, settings and output) and where: the
// zoom and unit, the matrices from diagram to logical units and back, the window's size, scroll
// position and pane, and the scrolling worked out from them. No paint and no kept layout here.
#include <string>

#include "platform/print_context.h"
#include "settings/settings_record.h"
#include "view/affine_matrix.h"
#include "view/clip_geometry.h"
#include "view/diagram_source.h"
#include "view/draw_surface.h"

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

inline int RoundHalf(double v) { return RoundLogical(v); }  // half away from zero, saturating

// What a transform asks of the diagram it shows and tells it: the diagram's extent, which the
// scroll range follows, and a new zoom or unit, after which what was laid out at the old scale goes.
class TransformedDiagram {
public:
    virtual void GetDiagramExtent(double& cx, double& cy) const = 0;
    virtual void ScaleChanged() = 0;

protected:
    ~TransformedDiagram() = default;
};

class ViewTransform {
public:
    // diagram: told of scale changes and asked for the extent; none: an empty diagram.
    ViewTransform(DiagramSource& doc, ViewEnvironment env, TransformedDiagram* diagram = nullptr);
    ViewTransform(const ViewTransform&) = delete;
    ViewTransform& operator=(const ViewTransform&) = delete;

    DiagramSource& Doc() const { return m_doc; }
    const SettingsRecord& Settings() const { return *m_env.settings; }
    ViewEnvironment& Environment() { return m_env; }
    // What is being drawn: the screen, a printed page or a picture.
    const PrintContext& Output() const { return m_env.output ? *m_env.output : kScreenOutput; }

    // ---- the window's facts, fed by the host ----
    void SetClientSize(int widthPx, int heightPx) { m_clientW = widthPx; m_clientH = heightPx; }
    void SetScrollPos(int xPx, int yPx);
    void SetScreenDpi(double dpi) { m_screenDpi = dpi > 0 ? dpi : 96.0; }
    void SetPaneId(int pane) { m_paneId = pane; }  // row x 16 + column in the splitter
    int GetHScrollPos() const { return m_scrollX; }
    int GetVScrollPos() const { return m_scrollY; }
    // On screen, logical x counts from a point that follows the window in large steps (OriginX
    // logical units, OriginPx pixels right of the diagram's left edge): logical coordinates are
    // ints, and a diagram scrolled kilometres to the right would run past them. A step moves
    // every logical place, so what was laid out in logical units goes as on a new zoom.
    static constexpr int kOriginStepPx = 1 << 24;
    int OriginPx() const { return Output().IsWindow() ? m_originPx : 0; }
    double OriginX() const { return OriginPx() * (2540.0 / m_screenDpi); }
    // The horizontal scroll position counted from the logical origin: what turns a window's
    // pixel into a logical x and back.
    int LogicalScrollPx() const { return m_scrollX - OriginPx(); }
    double ScreenDpi() const { return m_screenDpi; }

    // ---- transform and geometry ----
    // Two units, as the diagram has them (DiagramSettings). The zoom counts value units, so the
    // scale, every place drawn and the scroll positions (in value units) follow them; times are
    // shown and picked in the shown unit (ruler, labels, read-outs, the mouse's whole units),
    // which changes no place. A new zoom or value unit keeps the time the horizontal scroll
    // position stands for (GetHScrollPos gives the moved position for the host to scroll to).
    void SetZoom(double zoom);
    // Both units at once (a diagram that shows its times in the unit of its values).
    void SetUnit(int unit);
    void SetShownUnit(int unit);
    // The zoom and its unit at once: the scrolled position is moved once, from the old scale to
    // the new. (One after the other would round it to whole pixels at a scale between, which far
    // along a long row is hundreds of pixels off.)
    void SetScale(int valueUnit, double zoom);
    double Zoom() const { return m_zoom; }
    int ValueUnit() const { return m_valueUnit; }
    double ValueUnitFactor() const;
    int ShownUnit() const { return m_shownUnit; }
    double ShownUnitFactor() const;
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
    // Width in mm from time 0 to where a fitted diagram ends with its end marker in view.
    int GetDiagramWidthMm() const;
    double GetSlopeTime(const DrawSurface* dc, const Waveform* w) const;
    double XDistanceToTime(double dx) const;
    DiagPoint MeasureTextInDiagramUnits(DrawSurface& dc, DiagPoint at, const std::string& text) const;
    // The diagram's extent in logical units, as the scroll range follows it.
    void GetDiagramExtent(double& cx, double& cy) const;
    double TimeToDiagramX(double t) const;
    int GetPanePosition(const DrawSurface* dc) const;
    double PaneTimeShift(int pane, double t) const;
    int PixelsToLogical(int pixels) const;
    int GetFirstRowDepth(const DrawSurface* dc) const;
    bool HiddenShown() const;  // AreHiddenObjectsShown
    // Scrolling: the new position in pixels, or false when nothing moves. t in value units
    // (ScrollToTime: femtoseconds), -1 the end and -2 where it stands.
    bool ScrollToPosition(double t, double y, bool force, int& xPx, int& yPx) const;
    int ScrollToTime(double t, bool force, int& xPx, int& yPx) const;
    int EnsureVisible(double t, double y, bool force, int& xPx, int& yPx) const;
    void GetVisibleDiagramRange(double& t0, double& t1, double& y0, double& y1) const;

    LPoint L(DiagPoint p) const;  // transformed and rounded
    bool InPicture() const { return Output().IsPaper(); }
    // The matrices again from the zoom, unit, name column and page offset: a paint builds them
    // first, as the name column's width or the print offset may have changed since the last.
    void BuildMatrices();
    // The document's units and zoom, as a view shows it first: the units are taken as they are
    // and the zoom set, which keeps the scrolled time and builds the matrices.
    void TakeDocumentScale();

private:
    double TimeScale() const;  // logical units per femtosecond
    void KeepScrolledTime(double scaleBefore);
    void PlaceOrigin();

    DiagramSource& m_doc;
    ViewEnvironment m_env;
    TransformedDiagram* m_diagram;
    SettingsRecord m_defaultSettings;
    double m_zoom = 1.0;
    int m_valueUnit = kUnitNs;
    int m_shownUnit = kUnitNs;
    AffineMatrix m_matrix;
    AffineMatrix m_inverse;
    int m_clientW = 800;
    int m_clientH = 600;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_originPx = 0;
    double m_screenDpi = 96.0;
    int m_paneId = 0;
};

// Inline: the paint transforms every point it draws.
inline DPoint2 ViewTransform::TransformPoint(const AffineMatrix& m, DPoint2 in) const {
    DPoint2 out = TransformByMatrix(m, in);
    out.x += Output().pictureOffsetX;
    return out;
}

inline DPoint2 ViewTransform::ToLogical(DiagPoint p) const { return TransformPoint(m_matrix, {p.t, p.depth}); }

inline LPoint ViewTransform::L(DiagPoint p) const {
    const DPoint2 d = ToLogical(p);
    return {RoundHalf(d.x), RoundHalf(d.y)};
}

}  // namespace view
