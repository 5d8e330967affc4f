// Rich text, the page header and footer previews and waveform separators.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "view/rich_text.h"
#include "view/timing_view.h"

namespace view {
namespace {
// Starts from the base font and takes the piece's weight, italic, underline and strike-out.
LogFont PieceFont(const LogFont& base, const RichPiece& p) {
    LogFont f = base;
    f.weight = p.bold ? kFontWeightBold : kFontWeightNormal;
    f.italic = p.italic;
    f.underline = p.underline;
    f.strikeOut = p.strike;
    return f;
}
}  // namespace

// With a non-null extent nothing is drawn: only the total width and line height are written to it.
void DiagramRenderer::DrawRichText(DrawSurface& dc, int x, int y, const std::string& text, Colour colour,
                               const LogFont& font, bool overlineAtTop, TextExtent* extent, bool paneShift) const {
    // With paneShift, panes whose position has bit 0 set draw the text one name column width
    // further left.
    if (paneShift && (m_transform.GetPanePosition(&dc) & 1)) x -= m_doc.NameColumnWidth();
    const DiagramLook& look = m_doc.Look();
    LogFont subBase = font;
    // Example: font height 100 and subscriptPercent 80 give a subscript height of 80.
    subBase.height = font.height * look.subscriptPercent / 100;
    const LogFont subFont = GetZoomedFont(subBase, m_transform.Output().textScale);
    const LogFont normal = GetZoomedFont(font, m_transform.Output().textScale);
    const std::string plain = StripRichTags(text);
    dc.SetFont(subFont);
    const TextExtent sub = dc.Measure(plain);
    dc.SetFont(normal);
    const TextExtent whole = dc.Measure(plain);
    const int h = whole.cy;
    // Example: subscriptOffset 1 and font height 100 put subscript pieces at y + 200.
    const int subY = y + look.subscriptOffset * 2 * font.height;
    int lineHeight = h;
    // The line height changes only when measuring text with a subscript tag. Example: h 120, e 200
    // and sub.cy 100 give 300 > 120, so lineHeight becomes 100 + 10 = 110. A negative offset then
    // subtracts e as well.
    if (extent && ContainsSubTag(text)) {
        const int e = look.subscriptOffset * 2 * font.height;
        lineHeight = (e + sub.cy > h) ? sub.cy + 10 * look.subscriptOffset : h;
        if (look.subscriptOffset < 0) lineHeight -= e;
    }
    // With overlineAtTop the overline lies one line height below y; otherwise it lies on y.
    const int overY = overlineAtTop ? y + (extent ? lineHeight : h) : y;
    int total = 0;
    // Each piece moves x on by its own measured width. An overline reaches 20 units past each side
    // of its piece.
    for (const RichPiece& p : ParseRichText(text)) {
        LogFont f = PieceFont(p.sub ? subFont : normal, p);
        dc.SetFont(f);
        const TextExtent pe = dc.Measure(p.text);
        if (!extent) {
            dc.Text({x, p.sub ? subY : y}, p.text);
            if (p.overline) {
                dc.SetPen({colour, 1});
                dc.Line({x - 20, overY}, {x + pe.cx + 20, overY});
            }
        }
        x += pe.cx;
        total += pe.cx;
    }
    // Leaves the surface with the zoomed normal font rather than the last piece's font.
    dc.SetFont(normal);
    if (extent) *extent = {total, lineHeight};
}

// Draws the text with its tags stripped and returns what it drew.
std::string DiagramRenderer::DrawPlainText(DrawSurface& dc, int x, int y, const std::string& text) const {
    std::string plain = StripRichTags(text);
    dc.Text({x, y}, plain);
    return plain;
}

std::vector<std::string> DiagramRenderer::SplitLinesMeasured(DrawSurface& dc, const std::string& text, const LogFont& font,
                                                         TextExtent& extent) const {
    std::vector<std::string> lines = SplitLines(text);
    DrawRichText(dc, 0, 0, lines[LongestLineIndex(lines)], 0, font, false, &extent, false);
    return lines;
}

namespace {
// Where block b (left, centre, right) of a header or footer line starts: between the name column
// and the end of the diagram, but never under the name column, which is painted over it (a
// diagram zoomed out to less than the text's width would lose the text's start).
int PageTextX(int b, int nameColumnWidth, int endX, int width) {
    // Example: name column 1000, endX 9000, width 2000. Left gives 1200, centre (1000 - 2000 +
    // 9000) / 2 = 4000, right 7000; each is raised to at least 1200.
    const int x = b == 0 ? nameColumnWidth + 200 : b == 1 ? (nameColumnWidth - width + endX) / 2 : endX - width;
    return std::max(x, nameColumnWidth + 200);
}

// The three blocks' starts; where the span is too narrow for them side by side (a small picture),
// each block follows the one before it instead of printing over it.
std::array<int, 3> PageTextXs(int nameColumnWidth, int endX, const TextExtent (&extents)[3], const bool (&present)[3]) {
    // Example: a left block ending at 5000 moves a centre block from 4000 to 5200. Absent blocks
    // neither move nor push the others.
    std::array<int, 3> xs{};
    std::optional<int> right;
    for (int b = 0; b < 3; ++b) {
        if (!present[b]) continue;
        xs[b] = PageTextX(b, nameColumnWidth, endX, extents[b].cx);
        if (right) xs[b] = std::max(xs[b], *right + 200);
        right = xs[b] + extents[b].cx;
    }
    return xs;
}
}  // namespace

void DiagramRenderer::DrawHeaderPreview(DrawSurface& dc) {
    const DiagramLook& look = m_doc.Look();
    const int W = RoundHalf(m_doc.NameColumnWidth() - m_transform.OriginX());  // where time 0 is, less its margin
    // endX is the logical x of the diagram's end time.
    const int endX = RoundHalf(m_transform.ToLogical({m_doc.EndTime(), 0}).x);
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    std::vector<std::string> blocks[3];
    TextExtent ext[3];
    bool present[3] = {};
    // Empty header blocks are skipped. Fields are expanded before the text is split and measured.
    for (int b = 0; b < 3; ++b) {
        if (look.headerText[b].empty()) continue;
        blocks[b] = SplitLinesMeasured(dc, ExpandHeaderFields(look.headerText[b], look.properties), look.headerFont[b], ext[b]);
        present[b] = true;
    }
    const std::array<int, 3> xs = PageTextXs(W, endX, ext, present);
    for (int b = 0; b < 3; ++b) {
        if (!present[b]) continue;
        const Colour colour = PickColor(look.headerColour[b], false);
        dc.SetTextColour(colour);
        // Line i stands at -750 - i * line height: -750, -870 and -990 for a height of 120.
        for (std::size_t i = 0; i < blocks[b].size(); ++i)
            DrawRichText(dc, xs[b], -750 - static_cast<int>(i) * ext[b].cy, blocks[b][i], colour, look.headerFont[b], false,
                         nullptr);
    }
}

// Works like the header preview, but lines start at -depth. The tallest block's height (its lines
// times its line height, 0 with no footer) is stored on the document before anything is drawn.
void DiagramRenderer::DrawFooterPreview(DrawSurface& dc, int depth) {
    const DiagramLook& look = m_doc.Look();
    const int W = RoundHalf(m_doc.NameColumnWidth() - m_transform.OriginX());  // where time 0 is, less its margin
    const int endX = RoundHalf(m_transform.ToLogical({m_doc.EndTime(), 0}).x);
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    int tallest = 0;
    std::vector<std::string> blocks[3];
    TextExtent ext[3];
    bool present[3] = {};
    for (int b = 0; b < 3; ++b) {
        if (look.footerText[b].empty()) continue;
        blocks[b] = SplitLinesMeasured(dc, ExpandHeaderFields(look.footerText[b], look.properties), look.footerFont[b], ext[b]);
        present[b] = true;
        tallest = std::max(tallest, static_cast<int>(blocks[b].size()) * ext[b].cy);
    }
    m_doc.SetFooterPreviewHeight(tallest);
    const std::array<int, 3> xs = PageTextXs(W, endX, ext, present);
    for (int b = 0; b < 3; ++b) {
        if (!present[b]) continue;
        const Colour colour = PickColor(look.footerColour[b], false);
        dc.SetTextColour(colour);
        for (std::size_t i = 0; i < blocks[b].size(); ++i)
            DrawRichText(dc, xs[b], -(depth + static_cast<int>(i) * ext[b].cy), blocks[b][i], colour, look.footerFont[b],
                         false, nullptr);
    }
}

// A hidden separator adds no height to the running depth. Otherwise its line lies at the depth
// after adding its own height, and it starts 400 units left of time 0.
void DiagramRenderer::DrawSeparator(DrawSurface& dc, WaveformSeparator* sep, double& depth) {
    if (sep->hidden) return;
    depth += sep->height;
    DPoint2 p1 = m_transform.ToLogical({0.0, depth});
    DPoint2 p2 = m_transform.ToLogical({m_doc.EndTime(), depth});
    p1.x -= 400;
    if (m_transform.GetPanePosition(&dc) & 1) {
        p1.x -= m_doc.NameColumnWidth();
        p2.x -= m_doc.NameColumnWidth();
    }
    // The separator's style is passed on plus one, with width 1 and dash scale 2.0.
    if (sep->extendToWorkArea) DrawStyledLine(dc, p1, p2, Rgb(0, 0, 0), sep->style + 1, 1, 2.0);
    // Blocks with null or empty text are skipped; the block's index picks left, centre or right.
    for (int i = 0; i < 3; ++i)
        if (sep->blocks[i].text && *sep->blocks[i].text)
            DrawSeparatorText(dc, RoundHalf(p1.y), sep->blocks[i].text, sep->blocks[i].font, PickColor(sep->blocks[i].colour, false), i);
}

void DiagramRenderer::DrawSeparatorText(DrawSurface& dc, int y, const std::string& text, const LogFont& font, Colour colour,
                                    int align) {
    const int W = RoundHalf(m_doc.NameColumnWidth() - m_transform.OriginX());  // where time 0 is, less its margin
    const int endX = RoundHalf(m_transform.ToLogical({m_doc.EndTime(), 0}).x);
    TextExtent e;
    const std::vector<std::string> lines = SplitLinesMeasured(dc, ExpandHeaderFields(text, m_doc.Look().properties), font, e);
    const int n = static_cast<int>(lines.size());
    // Unlike the page header and footer, these positions are not held clear of the name column.
    const int x = align == 0 ? W + 200 : align == 1 ? (W - e.cx + endX) / 2 : endX - e.cx;
    dc.SetTextAlign(HAlign::Left, VAlign::Top);
    dc.SetTextColour(colour);
    // Lines are drawn last first. Three lines with height 100 at y 0 put the third at 100, the
    // second at 200 and the first at 300.
    for (int i = 0; i < n; ++i) DrawRichText(dc, x, y + e.cy + i * e.cy, lines[n - 1 - i], colour, font, false, nullptr);
}

}  // namespace view
