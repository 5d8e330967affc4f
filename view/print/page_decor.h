#pragma once
// The page headers and footers of a printed diagram: three blocks each (left, centre, right),
// their fields expanded, cut into lines and set in their own fonts at zoom 1.0.
#include <string>
#include <vector>

#include "view/draw_surface.h"

namespace view {

class DiagramRenderer;

struct PageTextBlock {
    std::vector<std::string> lines;  // expanded, cut at CR LF; empty when the text is empty
    TextExtent widest;               // the widest line; cy is the line height
    LogFont font;
    Colour colour = 0;
    int Height() const { return static_cast<int>(lines.size()) * widest.cy; }
};

struct PageTexts {
    PageTextBlock header[3];
    PageTextBlock footer[3];
    int headerHeight = 0;  // 0.01 mm, the tallest block
    int footerHeight = 0;
};

// Expands and measures the six texts of the view's diagram on dc (the renderer's output must have a
// text scale of 1: page texts keep their own size whatever scale the diagram prints at).
PageTexts MeasurePageTexts(const DiagramRenderer& renderer, DrawSurface& dc);

// Headers stand on the top edge of page (their last line on it); footers hang from footerLine.
void DrawPageTexts(const DiagramRenderer& renderer, DrawSurface& dc, const PageTexts& texts, const LRect& page,
                   int footerLine);

}  // namespace view
