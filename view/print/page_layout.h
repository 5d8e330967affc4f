#pragma once
// The arithmetic of a printed diagram: how many pages across and down, the zoom that spreads the
// printed time span over the pages across, and where each page's piece of the diagram lies on the
// printer's device. Pure functions of the printer's metrics and the page setup.
#include <string>

#include "document/model/records.h"

namespace view {

// What the printer reports about its page (the printable area).
struct PrinterMetrics {
    int horzSizeMm = 0;  // printable width and height in millimetres
    int vertSizeMm = 0;
    int horzRes = 0;  // the same in device pixels
    int vertRes = 0;
    double ppiX = 0.0;  // device pixels per inch
    double ppiY = 0.0;
    // The edges the printer cannot print on, in millimetres from the paper's left, top, right and
    // bottom edge (0 where it prints to the edge).
    double unprintableMm[4] = {0.0, 0.0, 0.0, 0.0};
};

// The view's print state that outlives a job: what the Print dialog chose last.
struct PrintChoices {
    int pagesAcross = 1;
    int waveformChoice = 0;  // 0 All, 1 Selected
    int timeRangeMode = 0;   // 0 All, 1 Screen View, 2 Time
    long long from = 0;      // in unit (mode 2): past the int range far along a row in ps
    long long to = 0;
    int unit = kUnitNs;      // TimeUnit from and to were given in (the shown unit then)
    std::string firstWaveform;
    std::string lastWaveform;
    // The parameter table's job: asked for by the parameters spreadsheet before it sends
    // File/Print; the printed range of list positions.
    bool printParametersRequested = false;
    int firstParameter = 0;
    int lastParameter = 99999;
};

struct PageSetup {
    int marginTopMm = 0;
    int marginBottomMm = 0;
    int marginLeftMm = 0;
    int marginRightMm = 0;
    int headerHeight = 0;  // 0.01 mm, the tallest header block
    int footerHeight = 0;
    int nameColumnWidth = 0;  // 0.01 mm
    bool namesOnAllPages = true;
    bool rulerOnAllPages = true;
};

// The height (0.01 mm) of the time-scale band at the top of every printed page: it hides the
// rows under it, printed scale or not.
constexpr int kTimeScaleBand = 1400;

struct PageLayout {
    int headerZoneMm = 0;  // from the paper's top edge to the printed diagram
    int footerZoneMm = 0;
    int printableWidth = 0;  // W: 0.01 mm of time axis over all pages across
    int pageHeight = 0;      // H: 0.01 mm from the page's top (under the header zone) to its bottom
                             // (above the footer zone and 10 mm); the band's part of it is not a row's
    int pagesAcross = 1;
    int pagesDown = 1;
    double zoom = 1.0;
    int PageCount() const { return pagesAcross * pagesDown; }
};

// The margins a page is laid out with: the stored ones, but never less than the printer's
// unprintable edge (rounded up to whole millimetres), so that no header, footer or frame falls
// where the printer cannot print. The stored margins themselves stay as they are.
PageSetup PrintableSetup(const PageSetup& stored, const PrinterMetrics& printer);

// diagramHeight: the rows' extent from the top of the diagram (0.01 mm); span: the printed time
// span in display units. pagesAcross below 1 counts as 1; a span of 0 or less prints nothing
// sensible and is refused by the Print dialog, here it counts as 1.
PageLayout ComputePageLayout(const PrinterMetrics& printer, const PageSetup& setup, int pagesAcross,
                             double diagramHeight, double span);

// The device point of the whole printed plane that lies at the top left of page (column, row).
// rangeOffset: 0.01 mm from time 0 to the start of the printed range.
struct DeviceOffset {
    int x = 0;
    int y = 0;
};
DeviceOffset PageDeviceOrigin(const PrinterMetrics& printer, const PageSetup& setup, const PageLayout& layout,
                              int column, int row, int rangeOffset);

// The y (logical, 0.01 mm, y upwards) of the footers' first line on a page whose printable area
// starts at pageTop: 10 mm under the diagram, but never below the page's printable area.
int FooterLineY(const PrinterMetrics& printer, const PageLayout& layout, int pageTop, double diagramHeight);

// Page number (from 1) to its column and row.
inline void PageCell(const PageLayout& layout, int page, int& column, int& row) {
    const int across = layout.pagesAcross > 0 ? layout.pagesAcross : 1;
    column = (page - 1) % across;
    row = (page - 1) / across;
}

}  // namespace view
