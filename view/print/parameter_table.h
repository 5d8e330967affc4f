#pragma once
// The printed table of a diagram's parameters: its measures in a font, the paper-sized pages it
// needs (no margins), and the whole table drawn on each page, whose origin picks its piece.
#include <string>

#include "document/model/list.h"
#include "platform/font_colour.h"
#include "platform/number_format.h"
#include "view/draw_surface.h"
#include "view/print/page_layout.h"

namespace view {

// Millimetres, each a text extent truncated: h the line height, c the width of the printed count,
// s of the mark "?", n, e, v, d the columns name, expression, value, description (at least their
// titles). count: parameters in the printed range.
struct ParameterTableMeasures {
    int h = 0, c = 0, s = 0, n = 0, e = 0, v = 0, d = 0;
    int count = 0;
    int WidthMm() const { return c + s + n + e + v + d + 60; }
    int HeightMm() const { return 3 * h + 12 + (h + 3) * count; }
};

struct ParameterTableJob {
    const ListHeader* parameters = nullptr;  // doubly linked Parameter records; may be none
    int first = 0;                           // list positions from 0, both included
    int last = 99999;
    LogFont font;
    Colour colour = 0;
    bool horizontalGrid = true;
    bool verticalGrid = true;
    std::string title;  // the diagram's title
    NumberFormat format;  // the diagram's
};

ParameterTableMeasures MeasureParameterTable(DrawSurface& dc, const ParameterTableJob& job);
// Pages across and down: whole paper widths and heights, the last one partly filled.
PageLayout ParameterTablePages(const ParameterTableMeasures& m, const PrinterMetrics& printer);
// Draws the table in 0.01 mm from the paper's top left corner, y downwards negative.
void DrawParameterTable(DrawSurface& dc, const ParameterTableJob& job, const ParameterTableMeasures& m);
// Page (from 1) of the table on dc: the page's origin, then the whole table.
void PrintParameterTablePage(DrawSurface& dc, const ParameterTableJob& job, const ParameterTableMeasures& m,
                             const PageLayout& pages, const PrinterMetrics& printer, int page);

}  // namespace view
