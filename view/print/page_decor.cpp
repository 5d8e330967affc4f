/*
 * Measures and draws the three header and three footer blocks of a printed page. MeasurePageTexts
 * expands each text's fields from the diagram's properties, splits it into measured lines and
 * keeps the tallest header and footer block heights. DrawPageTexts later places each block left,
 * centred or right by measuring its width again on the surface it draws on.
 */
#include "view/print/page_decor.h"

#include <algorithm>

#include "view/diagram_renderer.h"
#include "view/rich_text.h"

namespace view {
namespace {
PageTextBlock MeasureBlock(const DiagramRenderer& renderer, DrawSurface& dc, const std::string& text,
                           const LogFont& font, Colour colour) {
    PageTextBlock b;
    b.font = font;
    b.colour = colour;
    // An empty text keeps no lines, so its Height is 0 and nothing of it is drawn.
    if (text.empty()) return b;
    b.lines = renderer.SplitLinesMeasured(dc, ExpandHeaderFields(text, renderer.Transform().Doc().Look().properties),
                                          font, b.widest);
    return b;
}

int BlockX(int slot, const LRect& page, int width) {
    if (slot == 0) return page.left;
    // Centred, for example: with a page from 0 to 20000 and a width of 4000, x = (0 + 20000 -
    // 4000) / 2 = 8000.
    if (slot == 1) return (page.left + page.right - width) / 2;
    return page.right - width;
}

// The block's width on the page it prints on: a printer's context sets text a little wider or
// narrower than the context the page was laid out on, and a right block placed by the other's
// width would run past the paper's edge with margins of 0.
int WidthOn(const DiagramRenderer& renderer, DrawSurface& dc, const PageTextBlock& b) {
    int width = 0;
    for (const std::string& line : b.lines) {
        TextExtent e;
        // Only the extent e matters here; the block's width is the widest of its lines as set on
        // this surface.
        renderer.DrawRichText(dc, 0, 0, line, 0, b.font, false, &e, false);
        width = std::max(width, e.cx);
    }
    return width;
}
}  // namespace

PageTexts MeasurePageTexts(const DiagramRenderer& renderer, DrawSurface& dc) {
    const DiagramLook& look = renderer.Transform().Doc().Look();
    PageTexts t;
    for (int i = 0; i < 3; ++i) {
        t.header[i] = MeasureBlock(renderer, dc, look.headerText[i], look.headerFont[i], look.headerColour[i]);
        t.footer[i] = MeasureBlock(renderer, dc, look.footerText[i], look.footerFont[i], look.footerColour[i]);
        t.headerHeight = std::max(t.headerHeight, t.header[i].Height());
        t.footerHeight = std::max(t.footerHeight, t.footer[i].Height());
    }
    return t;
}

void DrawPageTexts(const DiagramRenderer& renderer, DrawSurface& dc, const PageTexts& texts, const LRect& page,
                   int footerLine) {
    dc.SetTextAlign(HAlign::Left, VAlign::Bottom);
    for (int i = 0; i < 3; ++i) {
        const PageTextBlock& b = texts.header[i];
        const int n = static_cast<int>(b.lines.size());
        const int x = BlockX(i, page, WidthOn(renderer, dc, b));
        dc.SetTextColour(b.colour);
        // Logical y grows upwards, so line k stands (n-1-k) line heights above page.top. With 3
        // lines, the first is 2 heights up and the last stands on the top edge.
        for (int k = 0; k < n; ++k)
            renderer.DrawRichText(dc, x, page.top + (n - 1 - k) * b.widest.cy, b.lines[static_cast<std::size_t>(k)],
                              b.colour, b.font, false, nullptr, false);
    }
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    for (int i = 0; i < 3; ++i) {
        const PageTextBlock& b = texts.footer[i];
        const int x = BlockX(i, page, WidthOn(renderer, dc, b));
        dc.SetTextColour(b.colour);
        // Each further footer line lies one line height lower than the one before, so the first
        // line is at footerLine.
        for (std::size_t k = 0; k < b.lines.size(); ++k)
            renderer.DrawRichText(dc, x, footerLine - static_cast<int>(k) * b.widest.cy, b.lines[k], b.colour, b.font,
                              false, nullptr, false);
    }
}

}  // namespace view
