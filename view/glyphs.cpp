/*
 * Builds every glyph once into a table keyed by id, from three kinds of source: text art, per-row
 * ink runs and break-mark columns. Each pixel is 0 for background, 1 for ink or 2 for white.
 * GetGlyph hands out references into that table, which live for the rest of the program. The
 * marker helpers derive their offsets from the glyph widths.
 */
#include "view/glyphs.h"

#include <cstring>
#include <map>
#include <vector>

namespace view {
namespace {

Glyph FromArt(std::initializer_list<const char*> rows) {
    Glyph g;
    g.height = static_cast<int>(rows.size());
    for (const char* r : rows) g.width = std::max(g.width, static_cast<int>(std::strlen(r)));
    // The width is the longest row; shorter rows keep background on their right.
    g.pixels.assign(static_cast<std::size_t>(g.width * g.height), 0);
    int y = 0;
    for (const char* r : rows) {
        for (int x = 0; r[x]; ++x) g.pixels[static_cast<std::size_t>(y * g.width + x)] = r[x] == '#' ? 1 : r[x] == 'w' ? 2 : 0;
        ++y;
    }
    return g;
}

// Rows of ink runs: each row lists [from, to] pairs of ink columns.
Glyph FromRuns(int w, std::initializer_list<std::vector<int>> rows) {
    Glyph g;
    g.width = w;
    g.height = static_cast<int>(rows.size());
    g.pixels.assign(static_cast<std::size_t>(g.width * g.height), 0);
    int y = 0;
    for (const std::vector<int>& r : rows) {
        // Pairs are inclusive and a trailing odd value is ignored. For example, {0, 0, 4, 4} inks
        // columns 0 and 4 only, and an empty row stays blank.
        for (std::size_t i = 0; i + 1 < r.size(); i += 2)
            for (int x = r[i]; x <= r[i + 1]; ++x) g.pixels[static_cast<std::size_t>(y * w + x)] = 1;
        ++y;
    }
    return g;
}

// A break mark: each row holds ink, white, white, ink from column k.
Glyph BreakGlyph(int w, std::initializer_list<int> ks) {
    Glyph g;
    g.width = w;
    g.height = static_cast<int>(ks.size());
    g.pixels.assign(static_cast<std::size_t>(g.width * g.height), 0);
    int y = 0;
    for (int k : ks) {
        const std::uint8_t run[4] = {1, 2, 2, 1};
        // The four-pixel run is cut at the right edge: in width 9, k = 7 writes only ink and
        // white.
        for (int i = 0; i < 4 && k + i < w; ++i) g.pixels[static_cast<std::size_t>(y * w + k + i)] = run[i];
        ++y;
    }
    return g;
}

std::map<GlyphId, Glyph> Build() {
    std::map<GlyphId, Glyph> m;
    m[GlyphId::ArrowFilledRight] = FromRuns(8, {{1, 3}, {1, 5}, {1, 7}, {1, 5}, {1, 3}});
    m[GlyphId::ArrowFilledLeft] = FromRuns(8, {{4, 6}, {2, 6}, {0, 6}, {2, 6}, {4, 6}});
    m[GlyphId::ArrowOpenRight] = FromRuns(8, {{2, 3}, {4, 5}, {4, 7}, {4, 5}, {2, 3}});
    m[GlyphId::ArrowOpenLeft] = FromRuns(8, {{4, 5}, {2, 3}, {0, 3}, {2, 3}, {4, 5}});
    m[GlyphId::ArrowNarrowRight] = FromRuns(8, {{5, 5}, {4, 6}, {3, 7}, {4, 6}, {5, 5}});
    m[GlyphId::ArrowNarrowLeft] = FromRuns(8, {{2, 2}, {1, 3}, {0, 5}, {1, 3}, {2, 2}});
    // The vertical heads share a 5 by 8 box, and their blank rows keep each shape at its own end
    // of it.
    m[GlyphId::VArrowFilledDown] = FromRuns(5, {{}, {0, 4}, {0, 4}, {0, 4}, {1, 3}, {1, 3}, {2, 2}, {2, 2}});
    m[GlyphId::VArrowFilledUp] = FromRuns(5, {{2, 2}, {2, 2}, {1, 3}, {1, 3}, {0, 4}, {0, 4}, {0, 4}, {}});
    m[GlyphId::VArrowOpenDown] = FromRuns(5, {{}, {}, {0, 0, 4, 4}, {0, 0, 4, 4}, {1, 3}, {1, 3}, {2, 2}, {2, 2}});
    m[GlyphId::VArrowOpenUp] = FromRuns(5, {{2, 2}, {2, 2}, {1, 3}, {1, 3}, {0, 0, 4, 4}, {0, 0, 4, 4}, {}, {}});
    m[GlyphId::VDiamond] = FromRuns(5, {{2, 2}, {1, 3}, {0, 4}, {1, 3}, {2, 2}, {}, {}, {}});
    m[GlyphId::BreakTall] = BreakGlyph(9, {5, 4, 3, 2, 2, 2, 3, 3, 3, 4, 4, 4, 3, 3, 2, 1, 0});
    m[GlyphId::BreakShort] = BreakGlyph(7, {3, 2, 1, 1, 2, 2, 3, 3, 2, 1, 0});
    m[GlyphId::IconLock] = FromArt({
        "....####....", "...#....#...", "..#......#..", "..#......#..", "..#......#..", ".##########.",
        ".#wwwwwwww#.", ".#www##www#.", ".#www##www#.", ".#wwww#www#.", ".#wwwwwwww#.", ".##########."});
    m[GlyphId::IconRulerShown] = FromArt({
        "#################################################", "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#",
        "#w#wwww#wwww#wwww#wwww#wwww#wwww#wwww#wwww#wwww#", "#w#wwww#wwww#wwww#wwww#wwww#wwww#wwww#wwww#wwww#",
        "#w#wwwwwwwww#wwwwwwwww#wwwwwwwww#wwwwwwwww#wwwww#", "#w#wwwwwwwww#wwwwwwwww#wwwwwwwww#wwwwwwwww#wwwww#",
        "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#",
        "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#",
        "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", "#################################################"});
    m[GlyphId::IconRulerHidden] = FromArt({
        "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#", ".................................................",
        "#.#....#....#....#....#....#....#....#....#....#.", "..#....#....#....#....#....#....#....#....#....#.",
        "#.#.........#.........#.........#.........#......", "..#.........#.........#.........#.........#......",
        "#................................................", ".................................................",
        "#................................................", ".................................................",
        "#................................................", "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#.#"});
    m[GlyphId::IconDerivedClock] = FromArt({
        "###########", "#.........#", "#.#####...#", "#.#...#...#", "#.#...#...#", "###...#####", "...........",
        "....#......", "...###.....", "....#......", "...........", "###########", "#.........#", "#.##.##...#",
        "#.##.##...#", "###########"});
    m[GlyphId::IconSnapClock] = FromArt({
        "............", "..#####.....", "..#...#.....", "..#...#.....", "###...######", "............",
        "....#..#....", "...#....#...", "..########..", "...#....#...", "....#..#...."});
    m[GlyphId::MarkerTop] = FromRuns(9, {{0, 8}, {1, 7}, {2, 6}, {3, 5}, {4, 4}});
    m[GlyphId::MarkerEnd] = FromArt({"#####", "#....", "####.", "#....", "#####"});
    m[GlyphId::MarkerRefIcon] = FromArt({"####.", "#...#", "####.", "#..#.", "#...#"});
    m[GlyphId::MarkerRef] = FromArt({"####.", "#...#", "####.", "#..#.", "#...#"});
    return m;
}

}  // namespace

// A function-local static builds the table once, on the first call, with thread-safe
// initialisation; at throws std::out_of_range for an id the table lacks.
const Glyph& GetGlyph(GlyphId id) {
    static const std::map<GlyphId, Glyph> glyphs = Build();
    return glyphs.at(id);
}

// With the 9-wide triangle this is 9 / 2 + 2 = 6 pixels.
int MarkerLetterLeft() { return GetGlyph(GlyphId::MarkerTop).width / 2 + 2; }

// For the 5-wide MarkerEnd letter this is 6 + 5 = 11 pixels.
int MarkerReach(GlyphId letter) { return MarkerLetterLeft() + GetGlyph(letter).width; }

}  // namespace view
