#include "view/print/page_layout.h"

#include <algorithm>
#include <cmath>

namespace view {
namespace {
constexpr double kMmPerInch = 0.03937007874015748;  // inches per millimetre

int RoundAway(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }
}  // namespace

PageSetup PrintableSetup(const PageSetup& stored, const PrinterMetrics& printer) {
    PageSetup s = stored;
    auto atLeast = [](int margin, double edge) {
        return std::max(margin, static_cast<int>(std::ceil(std::max(0.0, edge) - 1e-9)));
    };
    s.marginLeftMm = atLeast(s.marginLeftMm, printer.unprintableMm[0]);
    s.marginTopMm = atLeast(s.marginTopMm, printer.unprintableMm[1]);
    s.marginRightMm = atLeast(s.marginRightMm, printer.unprintableMm[2]);
    s.marginBottomMm = atLeast(s.marginBottomMm, printer.unprintableMm[3]);
    return s;
}

PageLayout ComputePageLayout(const PrinterMetrics& printer, const PageSetup& setup, int pagesAcross,
                             double diagramHeight, double span) {
    PageLayout out;
    out.pagesAcross = std::max(1, pagesAcross);
    // Whole millimetres, rounded up: a zone cut short would push the header's first line over the
    // paper's top edge (and the footer's last one under its bottom) with margins of 0.
    out.headerZoneMm = setup.marginTopMm + (std::max(0, setup.headerHeight) + 99) / 100;
    out.footerZoneMm = setup.marginBottomMm + (std::max(0, setup.footerHeight) + 99) / 100;
    // The names repeated on each further page take their room from the time axis; the floor
    // applies to what is left, so a crowded page still gets 10 mm.
    long long w = static_cast<long long>(printer.horzSizeMm - setup.marginRightMm - setup.marginLeftMm - 10) *
                      out.pagesAcross * 100 -
                  setup.nameColumnWidth;
    if (out.pagesAcross > 1 && setup.namesOnAllPages)
        w -= static_cast<long long>(out.pagesAcross - 1) * setup.nameColumnWidth;
    out.printableWidth = static_cast<int>(std::clamp<long long>(w, 1000, 2000000000));
    // Every page keeps its top for the time-scale band (whether the scale is printed there or
    // not, nothing else shows in it): the first page shows the diagram from its top, every
    // further one goes on where the page above stopped, below its own band.
    const long long h = static_cast<long long>(printer.vertSizeMm - 10 - out.footerZoneMm - out.headerZoneMm) * 100;
    out.pageHeight = static_cast<int>(std::clamp<long long>(h, kTimeScaleBand + 1000, 2000000000));
    // Whole pages: a diagram exactly one page high needs one page, not an empty second one.
    const double rest = std::max(0.0, diagramHeight - out.pageHeight);
    const double down = 1.0 + std::ceil(rest / (out.pageHeight - kTimeScaleBand));
    out.pagesDown = static_cast<int>(std::clamp(down, 1.0, 10000.0));
    out.zoom = out.printableWidth / ((span > 0 ? span : 1.0) * 80.0);
    return out;
}

DeviceOffset PageDeviceOrigin(const PrinterMetrics& printer, const PageSetup& setup, const PageLayout& layout,
                              int column, int row, int rangeOffset) {
    // Pixels per millimetre across and down: printers may resolve the two axes differently.
    const double px = printer.ppiX * kMmPerInch;
    const double py = printer.ppiY * kMmPerInch;
    const int names = RoundAway((setup.nameColumnWidth / 100) * px);
    const int margins = RoundAway((setup.marginLeftMm + setup.marginRightMm) * px);
    const int tenX = RoundAway(10 * px);
    const int stepX = printer.horzRes - margins - tenX - (setup.namesOnAllPages ? names : 0);
    // Down, a page goes on where the one above stopped: its diagram height less its band, in
    // the same rounding as the page's own rectangle so that no row is lost or shown twice.
    const double stepY = (layout.pageHeight - kTimeScaleBand) * py / 100.0;
    DeviceOffset o;
    o.x = stepX * column + RoundAway((rangeOffset / 100) * px);
    o.y = RoundAway(stepY * row);
    return o;
}

int FooterLineY(const PrinterMetrics& printer, const PageLayout& layout, int pageTop, double diagramHeight) {
    int line = -(layout.headerZoneMm + 10) * 100 - RoundAway(diagramHeight);
    const int page = (printer.vertSizeMm - layout.footerZoneMm - layout.headerZoneMm - 10) * 100;
    if (pageTop - line > page) line = pageTop - page;
    return line;
}

}  // namespace view
