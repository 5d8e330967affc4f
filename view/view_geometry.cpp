// The view's transform, visible area, measuring and scrolling.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/clip_geometry.h"
#include "view/glyphs.h"
#include "view/timing_view.h"

namespace view {

// Settings fall back to the transform's own defaults when the environment brings none. Zoom and
// both units are taken from the document before BuildMatrices, which reads them through TimeScale.
ViewTransform::ViewTransform(DiagramSource& doc, ViewEnvironment env, TransformedDiagram* diagram)
    : m_doc(doc), m_env(env), m_diagram(diagram) {
    if (!m_env.settings) m_env.settings = &m_defaultSettings;
    m_zoom = doc.Zoom();
    m_valueUnit = doc.ValueUnit();
    SetShownUnit(doc.Unit());
    BuildMatrices();
}

// The transform is handed the extent before that is made: it asks nothing of it while it is made.
CTimingView::CTimingView(DiagramSource& doc, ViewEnvironment env)
    : m_transform(doc, env, &m_extent),
      m_caches(m_transform),
      m_extent(m_transform, m_caches),
      m_scope(m_transform),
      m_renderer(m_transform, m_scope, m_caches),
      m_selection(m_transform) {}

CTimingView::~CTimingView() = default;

// The layout is dropped before the document's scale is taken, so the next paint lays the lanes out
// under the new zoom and units.
void CTimingView::OnInitialUpdate() {
    m_toolMode = 0;
    m_showTimeCursor = m_transform.Settings().ShowCursor != 0;
    m_caches.DropLayout();
    m_transform.TakeDocumentScale();
}

// The value unit must be written before SetZoom, because SetZoom hands m_valueUnit to SetScale,
// which rebuilds the matrices and keeps the scrolled time.
void ViewTransform::TakeDocumentScale() {
    m_valueUnit = m_doc.ValueUnit();
    SetShownUnit(m_doc.Unit());
    SetZoom(m_doc.Zoom());
}

namespace {
int KnownUnit(int unit) { return (unit >= kUnitPs && unit <= kUnitS) ? unit : kUnitNs; }  // a bad unit from a file reads as ns
}  // namespace

double ViewTransform::ValueUnitFactor() const { return TimeUnitFemtoseconds(m_valueUnit); }
double ViewTransform::ShownUnitFactor() const { return TimeUnitFemtoseconds(m_shownUnit); }

// One unit serves as both the shown and the value unit; the zoom stays as it was.
void ViewTransform::SetUnit(int unit) {
    SetShownUnit(unit);
    SetScale(unit, m_zoom);
}

void ViewTransform::SetShownUnit(int unit) { m_shownUnit = KnownUnit(unit); }

// The scale before the change is read first so that KeepScrolledTime can hold the time at the left
// edge. The zoom is also clamped to 1e-9..1e6, and the diagram hears of the new scale before the
// matrices are rebuilt.
void ViewTransform::SetScale(int unit, double zoom) {
    // Zoom 0, negative or not a number (a damaged file) would make the inverse infinite.
    if (!std::isfinite(zoom) || zoom <= 0.0) zoom = 1.0;
    const double before = TimeScale();
    m_valueUnit = KnownUnit(unit);
    m_zoom = std::clamp(zoom, 1e-9, 1e6);
    if (m_diagram) m_diagram->ScaleChanged();
    BuildMatrices();
    KeepScrolledTime(before);
}

// This gives logical units per diagram time. At zoom 1 that is 80 logical units per value unit, so
// zoom 2 with ns makes one ns 160 units wide.
double ViewTransform::TimeScale() const { return m_zoom * 80.0 / ValueUnitFactor(); }

// For example, scrollX 1000 with the scale doubling becomes 2000, and halving it gives 500. The
// result is rounded and never goes below 0, and PlaceOrigin follows because the origin is derived
// from scrollX.
void ViewTransform::KeepScrolledTime(double scaleBefore) {
    // The horizontal position stands for the time at the left of the diagram area (as ScrollToPosition
    // sets it): a new scale moves it so that the same time stays there.
    const double after = TimeScale();
    if (scaleBefore > 0.0 && after != scaleBefore) {
        m_scrollX = std::max(0, RoundHalf(m_scrollX * (after / scaleBefore)));
        PlaceOrigin();
    }
}

void ViewTransform::SetScrollPos(int xPx, int yPx) {
    m_scrollX = xPx;
    m_scrollY = yPx;
    PlaceOrigin();
}

// With scrollX at two and a half steps, the origin lands at two steps. The matrices are rebuilt,
// and the diagram told, only when the origin actually moves.
void ViewTransform::PlaceOrigin() {
    // The origin stays at a whole step at or left of the window: the window's logical x stays
    // below a step's width (4.4e8 at 96 dpi), the int range of logical units about twice that.
    const int origin = m_scrollX >= kOriginStepPx ? m_scrollX / kOriginStepPx * kOriginStepPx : 0;
    if (origin == m_originPx) return;
    m_originPx = origin;
    BuildMatrices();
    if (m_diagram) m_diagram->ScaleChanged();
}

void ViewTransform::SetZoom(double zoom) { SetScale(m_valueUnit, zoom); }

// The forward matrix scales time by TimeScale and flips depth. It then shifts by the name column,
// the 200-unit margin, and the page offset less the origin. The inverse applies the opposite steps
// in reverse order, so the two stay each other's inverse. Both start from identity, so rebuilding
// never compounds.
void ViewTransform::BuildMatrices() {
    m_valueUnit = KnownUnit(m_valueUnit);
    const int W = m_doc.NameColumnWidth();
    const double s = TimeScale();
    MatrixSetIdentity(&m_matrix);
    MatrixSetIdentity(&m_inverse);
    MatrixScale(&m_matrix, s, -1.0);
    MatrixTranslate(&m_matrix, W, 0);
    MatrixTranslate(&m_matrix, 200, 0);
    MatrixTranslate(&m_matrix, Output().pageOffset[0] - OriginX(), -Output().pageOffset[1]);
    MatrixTranslate(&m_inverse, OriginX() - Output().pageOffset[0], Output().pageOffset[1]);
    MatrixTranslate(&m_inverse, -200, 0);
    MatrixTranslate(&m_inverse, -W, 0);
    MatrixScale(&m_inverse, 1.0 / s, -1.0);
}

DPoint2 ViewTransform::DiagramToLogical(DrawSurface* dc, DiagPoint p, bool windowRelative) const {
    return LogicalMapOf(dc, windowRelative)(p);
}

// The map carries the matrix and the picture offset. Odd panes add the name column width, and a
// window-relative map adds the visible rectangle's top-left corner.
ViewTransform::LogicalMap ViewTransform::LogicalMapOf(DrawSurface* dc, bool windowRelative) const {
    LogicalMap map;
    map.matrix = m_matrix;
    map.offsetX = Output().pictureOffsetX;
    if (GetPanePosition(dc) & 1) map.paneX = m_doc.NameColumnWidth();
    if (windowRelative) {
        const LRect r = GetVisibleLogicalRect(dc);
        map.windowX = r.left;
        map.windowY = r.top;
    }
    return map;
}

// Only the inverse matrix is applied here: the pane, picture and window shifts a LogicalMap adds
// are not taken off.
DiagPoint ViewTransform::LogicalToDiagram(DPoint2 p) const {
    const DPoint2 d = MatrixTransformPoint(&m_inverse, p);
    return {d.x, d.y};
}

// The absolute difference is returned, so the order of t1 and t2 does not matter.
int ViewTransform::TimeSpanToLogical(double t1, double t2) const {
    const DPoint2 a = MatrixTransformPoint(&m_matrix, {t1, 0});
    const DPoint2 b = MatrixTransformPoint(&m_matrix, {t2, 0});
    return RoundHalf(std::fabs(b.x - a.x));
}

// A picture gives its whole size, and a print gives the page inside its millimetre margins. The
// screen gives the scroll position and client size converted from pixels to logical units (2540
// per inch), with y negated because depth grows downward.
LRect ViewTransform::GetVisibleLogicalRect(const DrawSurface* dc) const {
    if (Output().IsPicture()) return {0, 0, Output().pictureSize[0], Output().pictureSize[1]};
    if (dc && Output().IsPrinting()) {
        const double k = dc->DevicePerLogical();
        const double d = k * 2540.0 * 0.03937007874015748;  // device pixels per mm
        const DevPoint size = dc->DeviceSize();
        const int left = RoundHalf(d * Output().pageLeftMm);
        const int top = RoundHalf(d * Output().pageTopMm);
        const int right = size.x - RoundHalf(d * Output().pageRightMm);
        const int bottom = size.y - RoundHalf(d * Output().pageBottomMm);
        // The page's place on the printed plane is the surface's origin.
        const LPoint o = dc->Origin();
        // The margins are converted from device units back to logical units; y is subtracted
        // because lower on the page means more negative.
        return {o.x + RoundHalf(left / k), o.y - RoundHalf(top / k), o.x + RoundHalf(right / k), o.y - RoundHalf(bottom / k)};
    }
    // At 96 dpi, k is about 0.0378 pixels per logical unit, so 100 pixels become about 2646
    // logical units.
    const double k = m_screenDpi / 2540.0;
    const double left = LogicalScrollPx();
    return {RoundHalf(left / k), -RoundHalf(m_scrollY / k), RoundHalf((left + m_clientW) / k),
            -RoundHalf((m_scrollY + m_clientH) / k)};
}

int ViewTransform::GetDiagramWidthMm() const {
    // From time 0 to the window's right edge, less what the end marker draws right of its line
    // (and a pixel to spare): a diagram fitted to this width shows its end and the marker's
    // letter at any window width. Whole millimetres, rounded down, so the fit never grows past it.
    const LRect r = GetVisibleLogicalRect(nullptr);
    const double reach = (MarkerReach(GlyphId::MarkerEnd) + 1) * 2540.0 / m_screenDpi;
    // Logical units are hundredths of a millimetre, so 0.01 turns the width into millimetres; the
    // result is then kept within 1..500.
    const double w = (r.right - r.left - m_doc.NameColumnWidth() - 200 - reach) * 0.01;
    return std::clamp(static_cast<int>(std::floor(w)), 1, 500);
}

// Null or unsloped rows get 0. Otherwise the result is the time the inverse gives for a logical x
// 300 units past the name column, plus the page offset when printing.
double ViewTransform::GetSlopeTime(const DrawSurface* dc, const Waveform* w) const {
    if (!w || !w->slopedEdges) return 0.0;
    const double px = (dc && Output().IsPrinting()) ? Output().pageOffset[0] : 0.0;
    return MatrixTransformPoint(&m_inverse, {m_doc.NameColumnWidth() + 300.0 + px - OriginX(), 0}).x;
}

// Taking the difference of two mapped points cancels every translation, so only the scale remains.
double ViewTransform::XDistanceToTime(double dx) const {
    return TransformByMatrix(m_inverse, {dx, 0}).x - TransformByMatrix(m_inverse, {0, 0}).x;
}

// Empty text takes a height of 200. The point is moved left by the width and down by the height in
// logical units, then mapped back. Subtracting makes both results positive: the width as a time
// span and the height as a depth.
DiagPoint ViewTransform::MeasureTextInDiagramUnits(DrawSurface& dc, DiagPoint at, const std::string& text) const {
    TextExtent e = dc.Measure(text);
    if (e.cy == 0) e.cy = 200;
    DPoint2 p = MatrixTransformPoint(&m_matrix, {at.t, at.depth});
    p.x -= e.cx;
    p.y += e.cy;
    const DPoint2 back = MatrixTransformPoint(&m_inverse, p);
    return {at.t - back.x, at.depth - back.y};
}

void ViewTransform::GetDiagramExtent(double& cx, double& cy) const {
    cx = cy = 0.0;
    if (m_diagram) m_diagram->GetDiagramExtent(cx, cy);
}

// The origin is added back and the page offset, name column and 200 margin are taken off, so the
// result does not depend on the scroll origin.
double ViewTransform::TimeToDiagramX(double t) const {
    return RoundHalf(MatrixTransformPoint(&m_matrix, {t, 0}).x + OriginX() -
                     (Output().pageOffset[0] + m_doc.NameColumnWidth() + 200));
}

// Printing always uses pane 0. A clipboard copy uses pane 0 when the clipboard's whatName is set
// and pane 1 otherwise.
int ViewTransform::GetPanePosition(const DrawSurface* dc) const {
    if (dc && Output().IsPrinting()) return 0;
    if (Output().clipboard) return m_doc.Clipboard().whatName ? 0 : 1;
    return m_paneId;
}

// Only odd panes are shifted, by the time found at logical x of twice the name column plus 200,
// less the origin.
double ViewTransform::PaneTimeShift(int pane, double t) const {
    if (!(pane & 1)) return t;
    return t - MatrixTransformPoint(&m_inverse, {2.0 * m_doc.NameColumnWidth() + 200 - OriginX(), 0}).x;
}

// At 96 dpi, 10 pixels become 265 logical units.
int ViewTransform::PixelsToLogical(int pixels) const { return RoundHalf(pixels * 2540.0 / m_screenDpi); }

int ViewTransform::GetFirstRowDepth(const DrawSurface* dc) const {
    return -GetDiagramTopY() + ((dc && Output().IsPrinting()) ? Output().pageOffset[1] : 0);
}

// Hidden objects show only when the settings and the output both allow them.
bool ViewTransform::HiddenShown() const {
    return Settings().ShowHidden && Output().ShowsHiddenObjects();
}

// For t and y, -1 means the diagram's extent and -2 keeps the current position; t is given in
// value units. The call returns false, writing nothing, when unforced and the position would not
// change. Pixel results are clamped at 0.
bool ViewTransform::ScrollToPosition(double t, double y, bool force, int& xPx, int& yPx) const {
    const double k = m_screenDpi / 2540.0;
    double cx = 0, cy = 0;
    GetDiagramExtent(cx, cy);
    const double x0 = m_scrollX / k, y0 = m_scrollY / k;  // logical, y as a positive distance
    double x = x0, yy = y0;
    if (t == -1) x = cx;
    else if (t != -2)
        x = std::round(MatrixTransformPoint(&m_matrix, {t * ValueUnitFactor(), 0}).x + OriginX()) - 200 - m_doc.NameColumnWidth();
    if (y == -1) yy = cy;
    else if (y != -2) yy = -RoundHalf(MatrixTransformPoint(&m_matrix, {0, y}).y);
    if (!force && x == x0 && yy == y0) return false;
    xPx = std::max(0, RoundHalf(x * k));
    yPx = std::max(0, RoundHalf(yy * k));
    return true;
}

// The time is rounded to whole value units, and y = -2 keeps the vertical position; the result is
// EnsureVisible's 0 or 1.
int ViewTransform::ScrollToTime(double t, bool force, int& xPx, int& yPx) const {
    return EnsureVisible(std::round(t / ValueUnitFactor()), -2, force, xPx, yPx);
}

// Null objects, and kinds other than relationships, sample events and flag events, give a zero
// size.
DiagPoint DiagramRenderer::MeasureObjectLabel(DrawSurface& dc, const void* object) const {
    if (!object) return {};
    const LogFont* font = nullptr;
    std::string text;
    double offsetY = 0.0;
    switch (KindOf(object)) {
        case kKindRelationship: {
            const auto* r = static_cast<const Relationship*>(object);
            font = &r->font, offsetY = r->labelOffsetY, text = m_doc.RelationshipLabelText(r);
            break;
        }
        case kKindSampleEvent: {
            const auto* e = static_cast<const SampleEvent*>(object);
            font = &e->font, offsetY = e->labelOffsetY, text = m_doc.SampleEventLabelText(e);
            break;
        }
        case kKindFlagEvent: {
            const auto* f = static_cast<const FlagEvent*>(object);
            font = &f->font, offsetY = f->labelOffsetY, text = m_doc.FlagLabelText(f);
            break;
        }
        default: return {};
    }
    // Only labels whose offsetY exceeds 999999 are measured; a NaN offset fails the test too and
    // gives zero.
    if (!(offsetY > 999999.0)) return {};
    dc.SetFont(GetZoomedFont(*font, m_transform.Output().textScale));
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    return m_transform.MeasureTextInDiagramUnits(dc, {0, 0}, text);
}

double DiagramRenderer::MeasureSampleText(DrawSurface& dc) const {
    dc.SetFont(GetZoomedFont(m_transform.Settings().AnnotationFont, 1.0));
    return m_transform.MeasureTextInDiagramUnits(dc, {0, 0}, "Worst-Case, VCCA =2.3V, VCCI =3.0V, TJ =125").t;
}

// A negative widthMm takes the window's own diagram width. Each SetZoom runs SetScale, so the
// diagram hears of the scale change twice, and the scroll position is scaled there and back with
// rounding each way.
double DiagramRenderer::MeasureSampleTextAtFitZoom(DrawSurface& dc, int widthMm) {
    const double saved = m_transform.Zoom();
    m_transform.SetZoom(m_doc.FullViewZoom(widthMm < 0 ? m_transform.GetDiagramWidthMm() : widthMm));
    const double width = MeasureSampleText(dc);
    m_transform.SetZoom(saved);
    return width;
}

// The left edge is moved past the name column so that t0 is the first time the diagram area shows.
// Odd panes extend the right edge by the name column as well.
void ViewTransform::GetVisibleDiagramRange(double& t0, double& t1, double& y0, double& y1) const {
    const LRect r = GetVisibleLogicalRect(nullptr);
    const int W = m_doc.NameColumnWidth();
    const DPoint2 a = MatrixTransformPoint(&m_inverse, {static_cast<double>(r.left + W), static_cast<double>(r.top)});
    const DPoint2 b = MatrixTransformPoint(
        &m_inverse, {static_cast<double>(r.right + ((GetPanePosition(nullptr) & 1) ? W : 0)), static_cast<double>(r.bottom)});
    t0 = a.x;
    y0 = a.y;
    t1 = b.x;
    y1 = b.y;
}

// A forced call always scrolls and returns 1. Otherwise 0 means t already shows. A target is
// centred: with 100..200 visible and t = 350, nt becomes 350 - 50 = 300. Negative t and y pass
// through as ScrollToPosition's sentinels.
int ViewTransform::EnsureVisible(double t, double y, bool force, int& xPx, int& yPx) const {
    if (force) return ScrollToPosition(t, y, true, xPx, yPx) ? 1 : 1;
    double t0, t1, y0, y1;
    GetVisibleDiagramRange(t0, t1, y0, y1);
    const double f = ValueUnitFactor();
    t0 = std::round(t0 / f);
    t1 = std::round(t1 / f);
    // When t already shows, the call returns at once without checking y.
    if (t >= 0 && t >= t0 && t < t1) return 0;
    double nt = t, ny = y;
    if (t >= 0) nt = std::max(0.0, t - std::trunc(std::round(t1 - t0) / 2));
    // A visible y only keeps the vertical position; the horizontal scroll still happens.
    if (y >= 0 && y >= y0 && y < y1) ny = -2;
    else if (y >= 0) ny = std::max(0.0, y - std::trunc(std::round(y1 - y0) / 2));
    return ScrollToPosition(nt, ny, false, xPx, yPx) ? 1 : 0;
}

}  // namespace view
