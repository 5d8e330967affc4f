// The zoom commands of the View menu.
#include <algorithm>
#include <string>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_view_sink.h"
#include "document/diagram_views.h"
#include "document/diagram_zoom.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "platform/message_service.h"
#include "platform/number_format.h"

namespace {

// One value unit is 0.8 mm at zoom 1: the zoom counts the unit the diagram's values are read in,
// whatever unit its times are shown in.
constexpr double kMmPerUnit = 0.8;
// The full view leaves this much room (fs) after the end of the diagram.
constexpr double kFullViewMargin = 40000000.0;
// Zoom limits of Grow and Shrink.
constexpr double kMinZoom = 0.001;
constexpr double kMaxZoom = 128.0;

int FirstViewWidthMm(const DiagramViews& views) {
    const DiagramViewSink* view = views.GetFirstDiagramView();
    return view ? view->GetDiagramWidthMm() : kDefaultDiagramWidthMm;
}

}  // namespace

void DiagramZoom::OnViewShrink() {
    m_fitAwaitsView = false;
    if (m_content.m_diagramSettings.zoom > kMinZoom) m_content.m_diagramSettings.zoom /= 2;
    m_views.RedrawAll();
}

void DiagramZoom::OnViewGrow() {
    m_fitAwaitsView = false;
    double& zoom = m_content.m_diagramSettings.zoom;
    if (zoom < kMaxZoom) zoom = DrawableZoom(zoom * 2);
    m_views.RedrawAll();
}

double DiagramZoom::GetLargestZoom() const {
    const DiagramViewSink* view = m_views.GetFirstDiagramView();
    const double widest = view ? view->GetWidestDiagramMm() : kNoWidthLimit;
    if (widest >= kNoWidthLimit) return kNoWidthLimit;
    // The view's extent: the name column and its margin, then 0.8 mm a unit at zoom 1 up to 20
    // units past the diagram's end.
    double end = 0.0;
    m_layout.GetDiagramExtent(nullptr, &end);
    end = std::max(end, m_content.m_diagramSettings.endOfDiagram);
    const double units = end / TimeUnitFemtoseconds(m_content.m_diagramSettings.valueUnit) + 20;
    const double room = widest - (m_content.m_diagramSettings.nameColumnWidth + 200) / 100.0;
    return std::max(kMinZoom, room / (units * kMmPerUnit) * (1 - 1e-9));
}

double DiagramZoom::DrawableZoom(double zoom) const {
    const double largest = GetLargestZoom();
    if (zoom <= largest) return zoom;
    const double shownPerValueUnit = m_content.ValueUnitFactor() / m_content.ShownUnitFactor();
    ShowMessage(StringPrintf("This diagram is too long to be drawn at that zoom: the view shows %s %s across its "
                             "width, the closest it can.",
                             FormatFixed(FirstViewWidthMm(m_views) / (largest * kMmPerUnit) * shownPerValueUnit, 0).c_str(),
                             TimeUnitLabel(m_content.m_diagramSettings.shownUnit)),
                "Zoom", kMsgOk | kMsgIconInformation);
    return largest;
}

double DiagramZoom::GetFullViewZoom(int widthMm) const {
    // The width alone decides the zoom: the diagram's height is not asked for.
    double end = 0.0;
    m_layout.GetDiagramExtent(nullptr, &end);
    const double len = (end + kFullViewMargin) / TimeUnitFemtoseconds(m_content.m_diagramSettings.valueUnit);
    return len >= 0.1 ? widthMm / (len * kMmPerUnit) : 0.5;
}

void DiagramZoom::ZoomToFit(DiagramViewSink* view, int widthMm) {
    m_content.m_diagramSettings.zoom = GetFullViewZoom(widthMm);
    if (view) view->RefreshLayout();
}

void DiagramZoom::OnViewFullView() {
    m_fitAwaitsView = m_views.GetFirstDiagramView() == nullptr;
    ZoomToFit(m_views.GetFirstDiagramView(), FirstViewWidthMm(m_views));
    m_views.ScrollAllViews(0, true);
    m_views.InvalidateAllViews();
}

void DiagramZoom::OnViewShown(DiagramViewSink* view) {
    if (m_fitAwaitsView && view && view == m_views.GetFirstDiagramView()) OnViewFullView();
}

void DiagramZoom::OnViewRangeView() {
    // The dialog accepts only non-negative numbers with the end above the start.
    auto dialog = Dialogs().Make<RangeViewFields>(kRangeViewTemplate);
    bool ok = false;
    if (dialog) {
        dialog.fields->m_startTime = "0";
        dialog.fields->m_endTime = "500";
        ok = Dialogs().Run(*dialog.dialog) == kDialogOk;
    }
    m_views.InvalidateAllViews();
    if (!ok) return;
    double from = 0.0;
    double to = 0.0;
    // The dialog checked both texts; a text that still fails to read changes nothing.
    if (!ParseDouble(dialog.fields->m_startTime, &from) || !ParseDouble(dialog.fields->m_endTime, &to)) return;
    ZoomToRange(from, to);
}

void DiagramZoom::ZoomToTimeRange(double x1, double y1, double x2, double y2) {
    ZoomToRange(std::min(x1, x2), std::max(x1, x2));
}

void DiagramZoom::ZoomToRange(double start, double end) {
    // An empty range has no zoom that fits it: keep the zoom rather than divide by zero.
    if (end > start) {
        m_fitAwaitsView = false;
        const double valueUnits = (end - start) * m_content.ShownUnitFactor() / m_content.ValueUnitFactor();
        m_content.m_diagramSettings.zoom = DrawableZoom(FirstViewWidthMm(m_views) / (valueUnits * kMmPerUnit));
        if (DiagramViewSink* view = m_views.GetFirstDiagramView()) view->RefreshLayout();
    }
    // The views scroll in value units.
    m_views.ScrollAllViews(RoundHalfAway(start * m_content.ShownUnitFactor() / m_content.ValueUnitFactor()), true);
}
