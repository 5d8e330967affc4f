#pragma once
// The picture size of Edit/Copy to Clipboard and File/Export/Bitmap: kept in millimetres, shown
// in millimetres, mils or screen pixels.
#include <cstdint>

#include "settings/clipboard_options.h"

enum PictureSizeUnit : std::int32_t { kSizeMm = 0, kSizeMils = 1, kSizePixels = 2 };

// Pixels per inch of the screen across and down (a "DISPLAY" context's LOGPIXELSX/Y).
struct ScreenPpi {
    double x = 96.0;
    double y = 96.0;
};

// The smallest side of a picture, in millimetres.
constexpr std::int32_t kMinPictureSideMm = 10;

// Millimetres to the unit, each side rounded half away from zero (any other unit copies).
void ConvertSizeFromMm(const std::int32_t mm[2], std::int32_t out[2], std::int32_t unit, ScreenPpi ppi);
// The unit to millimetres, rounded half away from zero, each side then at least 10 mm.
void ConvertSizeToMm(const std::int32_t size[2], std::int32_t out[2], std::int32_t unit, ScreenPpi ppi);

// The options' picture size in unit: a side typed in that unit as it was typed while it still
// gives the kept millimetres, any other side converted from the millimetres.
void PictureSizeInUnit(const ClipboardOptions& o, std::int32_t out[2], std::int32_t unit, ScreenPpi ppi);
// The options' picture size in millimetres with the fraction a side typed in pixels or mils holds.
void PictureSizeExactMm(const ClipboardOptions& o, double out[2], ScreenPpi ppi);
