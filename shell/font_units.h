#pragma once
// A font's height between the points of the settings and the pixels of the screen, as the main
// window converts it for the font dialogs.
#include "platform/font_colour.h"

// Points -> hundredths of a millimetre -> pixels at the screen's resolution, negated (a
// character height), each step to the nearest whole number with halves away from zero.
LogFont FontPointsToPixels(const LogFont& font, int pixelsPerInch);
// |height| pixels -> hundredths of a millimetre -> points.
LogFont FontPixelsToPoints(const LogFont& font, int pixelsPerInch);
