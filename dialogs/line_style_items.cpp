/*
 * Gives the line-style drop list and colour swatch their geometry without drawing: item sizes, the
 * dash style or picture id an item index maps to, the pieces of a dashed line and the swatch's
 * colour area.
 */
#include "dialogs/line_style_items.h"

#include <algorithm>

ItemSize MeasureLineStyleItem(LineStyleMode mode) {
    switch (mode) {
        case LineStyleMode::kArrowHeads: return {24, 17};
        case LineStyleMode::kDashStyles: return {100, 13};
        default: return {32, 13};
    }
}

int DashStyleOfItem(int item, bool noneEntry) {
    // With the none entry, item 0 is "None", so item 3 shows style 2. Indices outside 0–4 give -1.
    int style = noneEntry ? item - 1 : item;
    return style >= 0 && style <= 4 ? style : -1;
}

std::vector<std::pair<int, int>> DashSegments(int style, int left, int right) {
    // Pieces of each pattern: positive drawn, negative gaps.
    static const std::vector<int> patterns[] = {
        {}, {15, -6}, {3, -8}, {15, -6, 3, -8}, {15, -6, 3, -8, 3, -8},
    };
    std::vector<std::pair<int, int>> pieces;
    int x = left + 10;
    const int limit = right - 10;
    if (style < 0 || style > 4 || x >= limit) return pieces;
    // Solid is one piece covering the whole inset line.
    if (style == 0) {
        pieces.push_back({x, limit});
        return pieces;
    }
    const std::vector<int>& pattern = patterns[style];
    // Cycles through the pattern until the limit. Style 1 with left 0 and right 60 gives a line
    // from 10 to 50: draw [10,25), gap to 31, draw [31,46), gap cut at 50, giving two pieces.
    for (std::size_t i = 0;; i = (i + 1) % pattern.size()) {
        int length = pattern[i] > 0 ? pattern[i] : -pattern[i];
        int end = std::min(x + length, limit);
        if (pattern[i] > 0) pieces.push_back({x, end});
        x = end;
        if (x >= limit) break;
    }
    return pieces;
}

// Centres the 3-pixel line: top 0 and bottom 13 give y = 5.
int DashLineY(int top, int bottom) { return top + (bottom - top - 3) / 2; }

int ArrowHeadPicture(int item) {
    switch (item) {
        case 1: return 342;
        case 2: return 343;
        case 3: return 344;
        default: return 341;
    }
}

int TackHeadPicture(int item) {
    switch (item) {
        case 1: return 421;
        case 2: return 420;
        case 3: return 415;
        case 4: return 417;
        case 5: return 418;
        case 6: return 422;
        case 7: return 423;
        default: return 419;
    }
}

int HatchOfItem(int item) { return item >= 1 && item <= 3 ? item : 0; }

// Clamped at zero, so swatches 4 pixels or smaller in either direction get an empty colour area.
SwatchRect SwatchColourRect(int width, int height) {
    return {2, 2, std::max(0, width - 4), std::max(0, height - 4)};
}
