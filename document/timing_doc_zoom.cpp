// The zoom commands and the conversion of lengths to the unit shown in dialogs.
#include <algorithm>
#include <string>

#include "document/app_services.h"
#include "document/dialog_runner.h"
#include "document/drivers/command_dialogs.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/number_format.h"

namespace {

// One display unit is 0.8 mm at zoom 1.
constexpr double kMmPerUnit = 0.8;
// The full view leaves this much room (fs) after the end of the diagram.
constexpr double kFullViewMargin = 40000000.0;

int FirstViewWidthMm(const CTimingDoc& doc) {
    const DiagramViewSink* view = doc.GetFirstDiagramView();
    return view ? view->GetDiagramWidthMm() : kDefaultDiagramWidthMm;
}

}  // namespace

void CTimingDoc::OnViewShrink() {
    m_fitAwaitsView = false;
    if (m_diagramSettings.zoom > kMinZoom) m_diagramSettings.zoom /= 2;
    UpdateAllViews(nullptr);
}

void CTimingDoc::OnViewGrow() {
    m_fitAwaitsView = false;
    if (m_diagramSettings.zoom < kMaxZoom) m_diagramSettings.zoom *= 2;
    UpdateAllViews(nullptr);
}

double CTimingDoc::GetFullViewZoom(int widthMm) {
    std::int32_t height = 0;
    double end = 0.0;
    Layout().GetDiagramExtent(&height, &end);
    const double len = (end + kFullViewMargin) / TimeUnitFemtoseconds(m_diagramSettings.displayUnit);
    return len >= 0.1 ? widthMm / (len * kMmPerUnit) : 0.5;
}

void CTimingDoc::ZoomToFit(DiagramViewSink* view, int widthMm) {
    m_diagramSettings.zoom = GetFullViewZoom(widthMm);
    if (view) view->RefreshLayout();
}

void CTimingDoc::OnViewFullView() {
    m_fitAwaitsView = GetFirstDiagramView() == nullptr;
    ZoomToFit(GetFirstDiagramView(), FirstViewWidthMm(*this));
    ScrollAllViews(0, true);
    InvalidateAllViews();
}

void CTimingDoc::OnViewShown(DiagramViewSink* view) {
    if (m_fitAwaitsView && view && view == GetFirstDiagramView()) OnViewFullView();
}

void CTimingDoc::OnViewRangeView() {
    // The dialog accepts only non-negative numbers with the end above the start.
    auto dialog = Dialogs().Make<RangeViewFields>(kRangeViewTemplate);
    bool ok = false;
    if (dialog) {
        dialog.fields->m_startTime = "0";
        dialog.fields->m_endTime = "500";
        ok = Dialogs().Run(*dialog.dialog) == kDialogOk;
    }
    InvalidateAllViews();
    if (!ok) return;
    double from = 0.0;
    double to = 0.0;
    // The dialog checked both texts; a text that still fails to read changes nothing.
    if (!ParseDouble(dialog.fields->m_startTime, &from) || !ParseDouble(dialog.fields->m_endTime, &to)) return;
    ZoomToRange(from, to);
}

void CTimingDoc::ZoomToTimeRange(double x1, double y1, double x2, double y2) {
    ZoomToRange(std::min(x1, x2), std::max(x1, x2));
}

void CTimingDoc::ZoomToRange(double start, double end) {
    // An empty range has no zoom that fits it: keep the zoom rather than divide by zero.
    if (end > start) {
        m_fitAwaitsView = false;
        m_diagramSettings.zoom = FirstViewWidthMm(*this) / ((end - start) * kMmPerUnit);
        if (DiagramViewSink* view = GetFirstDiagramView()) view->RefreshLayout();
    }
    ScrollAllViews(RoundToInt(start), true);
}

std::int32_t HimetricToSystemUnits(std::int32_t value) {
    if (App().Settings().SystemUnit) return RoundToInt(value * 10 * 0.03937007874015748);
    return value / 100;  // whole millimetres, the fraction dropped
}

std::int32_t SystemUnitsToHimetric(std::int32_t value) {
    if (App().Settings().SystemUnit) return RoundToInt(value * 2.54);
    return value * 100;
}
