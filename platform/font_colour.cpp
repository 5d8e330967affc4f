/*
 * Converts font sizes between points and hundredths of a millimetre and lightens colours for the
 * drawing code, rounding through RoundToInt.
 */
#include "platform/font_colour.h"

#include <algorithm>

#include "platform/number_format.h"

int PointsToHimetric(int points, double factor) { return RoundToInt(points * factor * (2540.0 / 72.0)); }

int HimetricToPoints(int himetric) { return RoundToInt(himetric * (72.0 / 2540.0)); }

LogFont GetZoomedFont(const LogFont& font, double zoom) {
    LogFont zoomed = font;
    // 35.2777… is 2540/72; 10 points at zoom 1 gives 10·1.1·35.28 ≈ 388.
    zoomed.height = std::max(1, RoundToInt(font.height * zoom * 1.1 * 35.27777777777778));
    return zoomed;
}

Colour LightenColor(Colour colour, int amount) {
    const int r = std::min(RedOf(colour) + amount, 255);
    const int g = std::min(GreenOf(colour) + amount, 255);
    const int b = std::min(BlueOf(colour) + amount, 255);
    if (r == 255 && g == 255 && b == 255) return colour;
    return Rgb(r, g, b);
}
