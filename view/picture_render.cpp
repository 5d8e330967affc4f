#include "view/picture_render.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "document/app_services.h"
#include "document/model/name_match.h"
#include "view/reach_surface.h"
#include "platform/number_format.h"

namespace view {
namespace {
constexpr double kMmPerUnit = 0.8;  // one value unit at zoom 1
constexpr double kRoomUnits = 10;   // room after the range's end, in value units
constexpr double kRangeGapMm = 2;   // from the axis's start to the range's start
constexpr double kBaseLineRoom = 50;  // below a row's base line for its pen, 0.01 mm
// A side beyond a kilometre is no picture; keeping below it keeps the sizes in logical units in
// range (such a picture is then refused for its pixels).
constexpr std::int32_t kMaxPictureSideMm = 1000000;
}  // namespace

PictureGeometry ComputePictureGeometry(const ClipboardOptions& options, int nameColumnWidth, double endUnits,
                                       ScreenPpi ppi, double valuePerShown) {
    PictureGeometry g;
    g.sizeMm[0] = std::clamp(options.sizeX, kMinPictureSideMm, kMaxPictureSideMm);
    g.sizeMm[1] = std::clamp(options.sizeY, kMinPictureSideMm, kMaxPictureSideMm);
    // The size as typed where it still holds (1600 pixels stay 1600), else the millimetres.
    double exact[2];
    PictureSizeExactMm(options, exact, ppi);
    const double ppiOf[2] = {ppi.x, ppi.y};
    for (int i = 0; i < 2; ++i) {
        // A side held to the smallest or largest picture is that side, whatever was typed.
        if (g.sizeMm[i] != (i == 0 ? options.sizeX : options.sizeY)) exact[i] = g.sizeMm[i];
        g.pixels[i] = RoundToInt(exact[i] * ppiOf[i] / 25.4);
    }
    g.himetric[0] = RoundToInt(exact[0] * 100);
    g.himetric[1] = -RoundToInt(exact[1] * 100);
    g.names = options.whatName != 0 && g.sizeMm[0] - nameColumnWidth / 100 >= kMinPictureSideMm;
    // Without the name column the time axis has the picture's whole width: the range is drawn
    // from the left edge (a narrow picture showed it in a sliver, the ruler running on beyond it).
    g.axisWidthMm = g.names ? g.sizeMm[0] - nameColumnWidth / 100 : g.sizeMm[0];
    const double end = RoundHalfAway(std::max(endUnits, 0.0));
    g.timeFrom = options.timeFrom;
    g.timeTo = options.timeTo > 0 ? options.timeTo : end;
    if ((g.timeTo - g.timeFrom) * valuePerShown + kRoomUnits <= 0) {
        g.timeFrom = 0;
        g.timeTo = end;
    }
    // The range starts 2 mm into the axis (clear of the name column or the picture's edge): the
    // rest holds it and its room, so its end stays inside however narrow the picture.
    g.rangeZoom = (g.axisWidthMm - kRangeGapMm) / (((g.timeTo - g.timeFrom) * valuePerShown + kRoomUnits) * kMmPerUnit);
    g.fullFitZoom = g.axisWidthMm / ((std::max(endUnits, 0.0) * valuePerShown + kRoomUnits) * kMmPerUnit);
    return g;
}

PrintContext PictureOutput() {
    PrintContext output;
    output.kind = OutputKind::kPicture;
    output.clipboard = true;
    return output;
}

ScopedAppOutput::ScopedAppOutput(const PrintContext& output) : m_kept(App().Output()) { App().SetOutput(output); }

ScopedAppOutput::~ScopedAppOutput() { App().SetOutput(m_kept); }

namespace {

// The view set to draw the picture while it lives: the picture's output (with its text scale and
// x offset) as the application's and the view's, and its zoom. The view's zoom, scroll position
// and output are as before afterwards.
class PictureSetting {
public:
    PictureSetting(CTimingView& view, DrawSurface& measure, const PictureGeometry& g)
        : m_view(view),
          m_keptZoom(view.Transform().Zoom()),
          m_keptScrollX(view.Transform().GetHScrollPos()),
          m_keptScrollY(view.Transform().GetVScrollPos()),
          m_keptViewOutput(view.Transform().Environment().output),
          m_picture(PictureOutput()),
          m_output(m_picture) {
        view.Transform().Environment().output = &App().Output();
        // The range's start stands right of the name column.
        view.Transform().SetZoom(g.rangeZoom);
        const DPoint2 start =
            MatrixTransformPoint(&view.Transform().Matrix(), {g.timeFrom * view.Transform().ShownUnitFactor(), 0});
        const int offset = 200 + view.Transform().Doc().NameColumnWidth() - RoundHalf(start.x + view.Transform().OriginX());
        // Texts shrink with the picture: the sample label at the zoom that fits the picture's width
        // against the same label at the zoom that fits the whole diagram into the time axis.
        const double atPicture = view.Renderer().MeasureSampleTextAtFitZoom(measure, g.sizeMm[0]);
        view.Transform().SetZoom(g.fullFitZoom);
        const double atAxis = view.Renderer().MeasureSampleText(measure);
        m_picture.textScale = atAxis > 0.0 && atPicture > 0.0 ? atPicture / atAxis : 1.0;
        view.Transform().SetZoom(g.rangeZoom);

        m_picture.pictureSize[0] = g.himetric[0];
        m_picture.pictureSize[1] = g.himetric[1];
        m_picture.pictureOffsetX = offset;
        App().SetOutput(m_picture);
    }
    ~PictureSetting() {
        m_view.Transform().Environment().output = m_keptViewOutput;
        m_view.Transform().SetZoom(m_keptZoom);
        m_view.Transform().SetScrollPos(m_keptScrollX, m_keptScrollY);
        m_view.Caches().DropLayout();
    }
    PictureSetting(const PictureSetting&) = delete;
    PictureSetting& operator=(const PictureSetting&) = delete;

private:
    CTimingView& m_view;
    double m_keptZoom;
    int m_keptScrollX, m_keptScrollY;
    const PrintContext* m_keptViewOutput;
    PrintContext m_picture;
    ScopedAppOutput m_output;  // the application's output given back last
};

}  // namespace

void RenderPicture(CTimingView& view, DrawSurface& dc, DrawSurface& measure, const PictureGeometry& g) {
    PictureSetting picture(view, measure, g);
    view.OnDraw(dc);
}

std::int32_t PictureContentHeight(CTimingView& view, DrawSurface& measure, const PictureGeometry& g) {
    // Painted as a picture of no height: what reaches the picture's bottom edge whatever its
    // height (its background, the marker lines) then reaches nowhere, and what reaches lower is
    // what the picture shows.
    PictureGeometry flat = g;
    flat.himetric[1] = 0;
    PictureSetting picture(view, measure, flat);
    view.Caches().Lanes();  // the rows' depths follow their lanes
    // The last row's base line, with room for its pen.
    const double below = view.Caches().Depths().below;
    const double rows = below + kBaseLineRoom;
    double height = std::fabs(MatrixTransformPoint(&view.Transform().Matrix(), {0, rows}).y);
    // Only what reaches below the rows counts: the paints pass over the rows and arrows that
    // stay above them, so that a measure costs the rows near the bottom, not every row.
    const ReachFloorScope floor(view.Scope(), below);
    // A first paint leaves the annotations' boxes as the picture sizes them: the paint places
    // what follows the diagram's depth (the footer) by them, as the picture's own paint will.
    MeasuringSurface settle(measure);
    view.OnDraw(settle);
    ReachSurface reach(measure);
    view.OnDraw(reach);
    if (reach.Lowest() != INT_MAX) height = std::max(height, -static_cast<double>(reach.Lowest()));
    return static_cast<std::int32_t>(std::ceil(height));
}

std::int32_t PictureHeightInUnit(std::int32_t height, std::int32_t unit, ScreenPpi ppi) {
    const double mm = height / 100.0;
    const double inUnit = unit == kSizePixels ? mm * ppi.y / 25.4 : unit == kSizeMils ? mm / 0.0254 : mm;
    return static_cast<std::int32_t>(std::ceil(inUnit - 1e-9));
}

std::string PictureTooLowText(std::int32_t contentHeight, const PictureGeometry& g, std::int32_t unit, ScreenPpi ppi) {
    if (contentHeight <= -g.himetric[1]) return "";
    const char* name = unit == kSizePixels ? "pixels" : unit == kSizeMils ? "mils" : "mm";
    return "The picture is too low for what it shows: it needs a Height of at least " +
           std::to_string(PictureHeightInUnit(contentHeight, unit, ppi)) + " " + name +
           ". Give it a larger Height, or show less (fewer rows under Signals, fewer objects). No picture was made.";
}

}  // namespace view
