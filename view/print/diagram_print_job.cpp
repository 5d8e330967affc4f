#include "view/print/diagram_print_job.h"

#include <cmath>

#include "document/model/lookups.h"
#include "document/model/row_heights.h"
#include "view/print/diagram_geometry_snapshot.h"
#include "view/print/measuring_surface.h"
#include "view/timing_view.h"

namespace view {

DiagramPrintJob::DiagramPrintJob(CTimingView& view, const SettingsRecord& settings, const PrintChoices& choices)
    : m_view(view), m_settings(settings), m_choices(choices) {
    // The name zone prints on white paper.
    m_settings.SignalNameZoneColor = Rgb(255, 255, 255);
}

DiagramPrintJob::~DiagramPrintJob() { End(); }

int DiagramPrintJob::Begin(DrawSurface& measure, const PrinterMetrics& printer) {
    End();
    m_begun = true;
    m_printer = printer;
    DiagramSource& doc = m_view.Transform().Doc();
    ViewEnvironment& env = m_view.Transform().Environment();
    m_savedSettings = env.settings;
    m_savedOutput = env.output;
    m_savedZoom = m_view.Transform().Zoom();
    m_savedScroll[0] = m_view.Transform().GetHScrollPos();
    m_savedScroll[1] = m_view.Transform().GetVScrollPos();
    m_geometry = std::make_unique<DiagramGeometrySnapshot>(doc);
    m_savedLabels = m_view.Caches().Labels();
    m_savedPlaces = m_view.Caches().Places();

    // Rows first: the pages down count only what is printed.
    m_rows = std::make_unique<HiddenRowsScope>(doc.Waveforms(), m_choices.firstWaveform, m_choices.lastWaveform,
                                               m_settings.PrintingWhatCustomRuler != 0,
                                               m_settings.PrintingWhatSignalSpacer != 0);
    m_output = PrintContext{};
    m_output.kind = OutputKind::kPrinter;
    env.output = &m_output;
    if (onOutput) onOutput(&m_output);
    doc.RecalcLayout();
    m_view.Caches().DropLayout();

    m_texts = MeasurePageTexts(m_view.Renderer(), measure);
    const DiagramLook& look = doc.Look();
    m_setup.marginTopMm = look.topMarginMm;
    m_setup.marginBottomMm = look.bottomMarginMm;
    m_setup.marginLeftMm = look.leftMarginMm;
    m_setup.marginRightMm = look.rightMarginMm;
    m_setup.headerHeight = m_texts.headerHeight;
    m_setup.footerHeight = m_texts.footerHeight;
    m_setup.nameColumnWidth = doc.NameColumnWidth();
    m_setup.namesOnAllPages = m_settings.PrintingWhatSignalName != 0;
    m_setup.rulerOnAllPages = m_settings.PrintingWhatRulerOnAllPages != 0;
    m_setup = PrintableSetup(m_setup, printer);

    double depth = 0.0, end = 0.0;
    doc.DiagramExtent(depth, end, 0, m_settings.Height, &m_view.Caches().Labels());
    m_diagramHeight = depth - GetDiagramTopY();
    // The page layout's zoom counts value units, as the view's does.
    const double f = m_view.Transform().ValueUnitFactor();
    const double given = TimeUnitFemtoseconds(m_choices.unit);
    const bool ranged = m_choices.timeRangeMode == 2;
    const double span = ranged ? (static_cast<double>(m_choices.to) - m_choices.from) * given / f : doc.EndTime() / f;
    m_layout = ComputePageLayout(printer, m_setup, m_choices.pagesAcross, m_diagramHeight, span);

    // The view in its print shape: pans to the page's printable corner, the print zoom, and the
    // text scale. Rows, the name column and the bands keep their size on paper whatever the
    // zoom; texts keep theirs too (times the font ratio), so that a name or a label stands in its
    // row as it does on the screen. (Scaling them with the time axis shrank them to a few
    // points whenever the window was wider than the paper.)
    env.settings = &m_settings;
    m_output.pagesAcross = m_layout.pagesAcross;
    m_output.pagesDown = m_layout.pagesDown;
    m_output.pageTopMm = m_layout.headerZoneMm;
    m_output.pageBottomMm = m_layout.footerZoneMm;
    m_output.pageLeftMm = m_setup.marginLeftMm;
    m_output.pageRightMm = m_setup.marginRightMm;
    m_output.pageOffset[0] = m_setup.marginLeftMm * 100;
    m_output.pageOffset[1] = m_layout.headerZoneMm * 100;
    m_view.Transform().SetZoom(m_layout.zoom);
    m_output.textScale = look.printFontRatio > 0 ? look.printFontRatio * 0.01 : 1.0;
    m_output.scale = m_output.textScale;
    m_rangeOffset = ranged ? static_cast<int>(m_view.Transform().TimeToDiagramX(m_choices.from * given)) : 0;

    // Annotations still asking for a place take it in the print's shape; the snapshot gives the
    // old place back at the end.
    m_view.Renderer().PlaceAnnotations(measure);
    // A paint keeps the geometry it lays out (label sizes, lanes), and the next page reads it:
    // every page is laid out once in the print's shape before the pages are counted, so that
    // each page (or a preview of it) starts from the same geometry.
    MeasuringSurface settle(measure);
    for (int round = 0, laidOut = 0; round < 2 && laidOut < m_layout.PageCount(); ++round) {
        for (int page = laidOut + 1; page <= m_layout.PageCount(); ++page) {
            PlacePage(settle, page);
            m_view.OnDraw(settle);
        }
        laidOut = m_layout.PageCount();
        doc.DiagramExtent(depth, end, 0, m_settings.Height, &m_view.Caches().Labels());
        m_diagramHeight = depth - GetDiagramTopY();
        m_layout = ComputePageLayout(printer, m_setup, m_choices.pagesAcross, m_diagramHeight, span);
        m_output.pagesDown = m_layout.pagesDown;
    }
    return m_layout.PageCount();
}

void DiagramPrintJob::PlacePage(DrawSurface& dc, int page) {
    int column = 0, row = 0;
    PageCell(m_layout, page, column, row);
    const DeviceOffset o = PageDeviceOrigin(m_printer, m_setup, m_layout, column, row, m_rangeOffset);
    // The origin is a point of the printer's page; a preview surface may have other pixels.
    const double kx = m_printer.ppiX / 2540.0, ky = m_printer.ppiY / 2540.0;
    dc.SetOrigin({static_cast<int>(std::lround(o.x / kx)), -static_cast<int>(std::lround(o.y / ky))});
    m_output.pageColumn = column;
}

void DiagramPrintJob::PrintPage(DrawSurface& dc, int page) {
    if (!m_begun) return;
    // Events run between the pages of a print: whatever touched the view meanwhile, each page
    // is drawn in the job's own shape.
    ViewEnvironment& env = m_view.Transform().Environment();
    env.settings = &m_settings;
    env.output = &m_output;
    if (m_view.Transform().Zoom() != m_layout.zoom) m_view.Transform().SetZoom(m_layout.zoom);
    PlacePage(dc, page);
    m_view.OnDraw(dc);
    dc.ClipReset();
    m_lastPage = m_view.Transform().GetVisibleLogicalRect(&dc);
    if (m_settings.PrintingWhatHeadersFooters) {
        const double scale = m_output.textScale;
        m_output.textScale = 1.0;  // page texts keep their own size
        DrawPageTexts(m_view.Renderer(), dc, m_texts, m_lastPage,
                      FooterLineY(m_printer, m_layout, m_lastPage.top, m_diagramHeight));
        m_output.textScale = scale;
    }
}

void DiagramPrintJob::End() {
    if (!m_begun) return;
    m_begun = false;
    ViewEnvironment& env = m_view.Transform().Environment();
    env.settings = m_savedSettings;
    env.output = m_savedOutput;
    m_view.Transform().SetZoom(m_savedZoom);
    m_view.Transform().SetScrollPos(m_savedScroll[0], m_savedScroll[1]);
    m_rows.reset();
    if (onOutput) onOutput(nullptr);
    m_view.Transform().Doc().RecalcLayout();
    m_geometry->Restore();
    m_geometry.reset();
    m_view.Caches().Labels() = m_savedLabels;
    m_view.Caches().Places() = m_savedPlaces;
    m_view.Caches().DropLayout();
}

}  // namespace view
