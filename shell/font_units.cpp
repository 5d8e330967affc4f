/*
 * Converts a font's height between points and screen pixels by way of hundredths of a millimetre,
 * copying every other field.
 */
#include "shell/font_units.h"

#include "platform/number_format.h"

LogFont FontPointsToPixels(const LogFont& font, int ppi) {
    LogFont f = font;
    const int himetric = RoundToInt(font.height * 1.0 * 35.27777777777778);
    // At 96 ppi, 10 points gives 353, then 13.34, so the height becomes -13.
    f.height = -RoundToInt(himetric * ppi * 0.0003937007874015748);
    return f;
}

LogFont FontPixelsToPoints(const LogFont& font, int ppi) {
    LogFont f = font;
    const int h = font.height < 0 ? -font.height : font.height;
    const int himetric = ppi > 0 ? RoundToInt(h * 2540.0 / ppi) : 0;
    f.height = RoundToInt(himetric * 0.028346456692913385);
    return f;
}
