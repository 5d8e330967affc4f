/*
 * Measures, pages and draws a printed table of a range of parameters, in 0.01 mm units with y
 * growing upwards. MeasureParameterTable sets the job's font on the surface and returns the count,
 * line height and column widths in whole millimetres. ParameterTablePages and DrawParameterTable
 * both work only from those measures. DrawParameterTable must therefore run with the same font and
 * job as the measuring. PrintParameterTablePage moves the surface origin to one page's piece and
 * draws the whole table again, so every page repeats the same drawing calls.
 */
#include "view/print/parameter_table.h"

#include <algorithm>
#include <cmath>

#include "document/expression_evaluator.h"
#include "document/model/records.h"
#include "platform/number_format.h"
#include "view/timing_view.h"

namespace view {
namespace {
// The column titles in the order of the measures n, e, v and d and of the columns array in
// DrawParameterTable.
const char* const kTitles[4] = {"NAME", "EXPRESSION", "VALUE", "DESCRIPTION"};

// A text extent is in 0.01 mm, so dividing by 100 truncates it to whole millimetres: an extent of
// 1290 gives 12.
int WidthMm(DrawSurface& dc, const std::string& text) { return dc.Measure(text).cx / 100; }

// The printed range's parameters with their list positions.
template <class F>
void ForEachPrinted(const ParameterTableJob& job, F f) {
    // Positions count every node from 0, including those before first. The walk goes on to the
    // list's end even after last.
    int position = 0;
    for (DListNode* n = DFirst(job.parameters); n; n = n->next, ++position)
        if (position >= job.first && position <= job.last) f(position, *static_cast<const Parameter*>(n->item));
}

// A couple shows its minimum and maximum; a single value shows only the minimum.
std::string ValueText(const Parameter& p, NumberFormat format) {
    return p.isCouple ? FormatCouple(p.minimum, p.maximum, format) : FormatNumber(p.minimum, format);
}
}  // namespace

ParameterTableMeasures MeasureParameterTable(DrawSurface& dc, const ParameterTableJob& job) {
    ParameterTableMeasures m;
    dc.SetFont(GetZoomedFont(job.font, 1.0));
    // The count is needed first because its text gives the width c of the number column and the
    // line height h.
    ForEachPrinted(job, [&](int, const Parameter&) { ++m.count; });
    const std::string count = FormatInt(m.count);
    m.c = WidthMm(dc, count);
    m.s = WidthMm(dc, "?");
    m.h = dc.Measure(count).cy / 100;
    // Each column starts as wide as its title, so an empty range still prints full-width headings.
    int* columns[4] = {&m.n, &m.e, &m.v, &m.d};
    for (int i = 0; i < 4; ++i) *columns[i] = WidthMm(dc, kTitles[i]);
    // A missing name, expression or description counts as empty text and only the title width is
    // kept.
    ForEachPrinted(job, [&](int, const Parameter& p) {
        m.n = std::max(m.n, WidthMm(dc, p.name ? p.name : ""));
        m.e = std::max(m.e, WidthMm(dc, p.expression ? p.expression : ""));
        m.v = std::max(m.v, WidthMm(dc, ValueText(p, job.format)));
        m.d = std::max(m.d, WidthMm(dc, p.description ? p.description : ""));
    });
    return m;
}

PageLayout ParameterTablePages(const ParameterTableMeasures& m, const PrinterMetrics& printer) {
    PageLayout l;
    // Whole pages: a table exactly one paper wide needs no second, empty page.
    auto pages = [](int size, int paper) { return paper > 0 ? std::max(1, (size + paper - 1) / paper) : 1; };
    // WidthMm adds 60 mm of gaps to the columns. For example, a width of 250 on 200 mm paper gives
    // (250 + 199) / 200 = 2 pages, and a paper size of 0 gives 1.
    l.pagesAcross = pages(m.WidthMm(), printer.horzSizeMm);
    l.pagesDown = pages(m.HeightMm(), printer.vertSizeMm);
    return l;
}

void DrawParameterTable(DrawSurface& dc, const ParameterTableJob& job, const ParameterTableMeasures& m) {
    // The measures are in millimetres; each coordinate below multiplies by 100 to get 0.01 mm.
    const int h = m.h, c = m.c, s = m.s, n = m.n, e = m.e, v = m.v, d = m.d;
    const LogFont normal = GetZoomedFont(job.font, 1.0);
    LogFont bold = normal;
    bold.weight = kFontWeightBold;
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    dc.SetTextColour(Rgb(0, 0, 0));
    dc.SetFont(normal);
    dc.Text({500, -1000}, job.title);
    // The heading row starts 2 × (5 + h) mm below the paper's top: with h = 4 that is y0 = -1800,
    // 18 mm down.
    const int y0 = -(5 + h) * 200;
    // Column left edges lie 10 mm apart after each width, beginning 30 mm past the number and mark
    // columns.
    const int columns[4] = {(c + s + 30) * 100, (c + s + n + 40) * 100, (c + s + n + e + 50) * 100,
                            (c + s + n + e + v + 60) * 100};
    dc.SetFont(bold);
    dc.Text({1000, y0}, "#");
    for (int i = 0; i < 4; ++i) dc.Text({columns[i], y0}, kTitles[i]);
    const int right = (c + s + n + e + v + d + 75) * 100;
    dc.SetBrush({});
    dc.SetPen({Rgb(0, 0, 0), 50});
    dc.Line({500, y0 - h * 100}, {right, y0 - h * 100});
    // The frame is h + 2 mm for the heading plus h + 3 mm per row. With h = 4 and 3 rows, bottom =
    // -1800 - (21 + 6) × 100 = -4500.
    const int bottom = y0 - ((h + 3) * m.count + h + 2) * 100;
    dc.Rectangle({500, y0, right, bottom});
    dc.SetPen({Rgb(0, 0, 0), 20});
    // Each vertical rule lies 5 mm left of the column it opens. The first sits between the number
    // and the mark at c + 20.
    if (job.verticalGrid)
        for (int x : {(c + 15) * 100, (c + s + 25) * 100, (c + s + n + 35) * 100, (c + s + n + e + 45) * 100,
                      (c + s + n + e + v + 55) * 100})
            dc.Line({x, y0}, {x, bottom});
    dc.SetFont(normal);
    dc.SetTextColour(job.colour);
    int y = y0 - (h + 2) * 100;
    int printed = 0;
    ForEachPrinted(job, [&](int position, const Parameter& p) {
        dc.Text({1000, y}, FormatInt(position));
        // An invalid value takes precedence: it shows "?" even when the parameter is also
        // violated.
        const char* mark = !p.valueValid ? "?" : p.violated ? "!" : nullptr;
        if (mark) dc.Text({(c + 20) * 100, y}, mark);
        dc.Text({columns[0], y}, p.name ? p.name : "");
        if (p.expression) dc.Text({columns[1], y}, p.expression);
        dc.Text({columns[2], y}, ValueText(p, job.format));
        if (p.description) dc.Text({columns[3], y}, p.description);
        y -= (h + 3) * 100;
        ++printed;
        // The rule is drawn 1.5 mm above the next row's top. It is skipped after the last row,
        // where the frame's bottom edge already runs.
        if (job.horizontalGrid && printed < m.count) dc.Line({500, y + 150}, {right, y + 150});
    });
}

void PrintParameterTablePage(DrawSurface& dc, const ParameterTableJob& job, const ParameterTableMeasures& m,
                             const PageLayout& pages, const PrinterMetrics& printer, int page) {
    int column = 0, row = 0;
    // PageCell turns the page number into the column and row of the page grid.
    PageCell(pages, page, column, row);
    // Each page shows the next whole paper of the table: no margins, no overlap.
    dc.SetOrigin({static_cast<int>(std::lround(column * printer.horzSizeMm * 100.0)),
                  -static_cast<int>(std::lround(row * printer.vertSizeMm * 100.0))});
    // The surface's origin alone selects the piece; the table is drawn whole each time.
    DrawParameterTable(dc, job, m);
}

}  // namespace view
