#pragma once
// What the line-style drop list and the colour swatch draw, as pure geometry: the window binding
// paints these pieces, tests check them.
#include <utility>
#include <vector>

enum class LineStyleMode { kArrowHeads = 0, kDashStyles = 1, kTackHeads = 2, kHatches = 3 };

struct ItemSize {
    int width;
    int height;
};
// The size of one item of the list in pixels.
ItemSize MeasureLineStyleItem(LineStyleMode mode);

// The dash style an item shows (0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot), or -1
// when it shows "None" (with the none entry) or nothing.
int DashStyleOfItem(int item, bool noneEntry);
// The drawn pieces [x0, x1) of a dash style on a line from left + 10 to right - 10; the last
// piece is cut at the limit.
std::vector<std::pair<int, int>> DashSegments(int style, int left, int right);
// The y of the dash line in an item from top to bottom (3 pixels thick).
int DashLineY(int top, int bottom);

// The picture of an arrow-head item (341 filled head, 342 open head, 343 dot, 344 plain line)
// and of a tack-head item (415 curve, 417 hollow circle, 418 filled circle, 419 plain stem,
// 420 wave, 421 T bar, 422 hollow diamond, 423 filled diamond).
int ArrowHeadPicture(int item);
int TackHeadPicture(int item);
// A hatch item's pattern: 1 backward diagonal, 2 forward diagonal, 3 diagonal cross, 0 "Filled".
int HatchOfItem(int item);

// The rectangle of colour inside a swatch of the given size (a 2-pixel black frame around it).
struct SwatchRect {
    int x, y, width, height;
};
SwatchRect SwatchColourRect(int width, int height);
