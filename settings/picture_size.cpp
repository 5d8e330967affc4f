/*
 * Converts the picture size, kept in whole millimetres, to and from mils and screen pixels, taking
 * 1 inch as 25.4 mm. A side may have been typed in the unit shown and still round to the kept
 * millimetres. If so, PictureSizeInUnit returns the typed number and PictureSizeExactMm returns
 * its unrounded millimetres.
 */
#include "settings/picture_size.h"

#include <algorithm>

#include "platform/number_format.h"

namespace {
constexpr double kInchPerMm = 0.03937007874015748;

// A side in unit as millimetres, unrounded.
double SideToMm(double size, std::int32_t unit, double ppi) {
    switch (unit) {
        case kSizeMils: return size * 0.0254;
        case kSizePixels: return size / (ppi * kInchPerMm);
        default: return size;
    }
}

// Whether side i as typed is what the options keep: it gives the kept millimetres and is no
// smaller than the smallest side (which takes its place then).
bool TypedSideHolds(const ClipboardOptions& o, int i, ScreenPpi ppi) {
    // A typed 378 px at 96 ppi with sizeX 100 holds, since 100.01 mm rounds to 100. A typed 30 px
    // gives 7.9 mm, below the 10 mm minimum, and does not hold. A zero or negative typed side
    // never holds.
    if (o.typedSize[i] <= 0) return false;
    const double mm = SideToMm(o.typedSize[i], o.sizeUnit, i == 0 ? ppi.x : ppi.y);
    return mm >= kMinPictureSideMm && RoundToInt(mm) == (i == 0 ? o.sizeX : o.sizeY);
}
}  // namespace

// For example, 100 mm becomes 3937 mils (100 × 1000 / 25.4 = 3937.01), or 378 px at 96 ppi
// (377.95).
void ConvertSizeFromMm(const std::int32_t mm[2], std::int32_t out[2], std::int32_t unit, ScreenPpi ppi) {
    switch (unit) {
        case kSizeMils:
            out[0] = RoundToInt(mm[0] * 1000.0 * kInchPerMm);
            out[1] = RoundToInt(mm[1] * 1000.0 * kInchPerMm);
            break;
        case kSizePixels:
            out[0] = RoundToInt(mm[0] * ppi.x * kInchPerMm);
            out[1] = RoundToInt(mm[1] * ppi.y * kInchPerMm);
            break;
        default:
            out[0] = mm[0];
            out[1] = mm[1];
            break;
    }
}

void ConvertSizeToMm(const std::int32_t size[2], std::int32_t out[2], std::int32_t unit, ScreenPpi ppi) {
    switch (unit) {
        case kSizeMils:
            out[0] = RoundToInt(size[0] * 0.0254);
            out[1] = RoundToInt(size[1] * 0.0254);
            break;
        case kSizePixels:
            out[0] = RoundToInt(size[0] / (ppi.x * kInchPerMm));
            out[1] = RoundToInt(size[1] / (ppi.y * kInchPerMm));
            break;
        default:
            out[0] = size[0];
            out[1] = size[1];
            break;
    }
    // The minimum applies after rounding, so 20 px at 96 ppi (5.29 mm) rounds to 5 and becomes 10.
    out[0] = std::max(out[0], kMinPictureSideMm);
    out[1] = std::max(out[1], kMinPictureSideMm);
}

void PictureSizeInUnit(const ClipboardOptions& o, std::int32_t out[2], std::int32_t unit, ScreenPpi ppi) {
    const std::int32_t mm[2] = {o.sizeX, o.sizeY};
    ConvertSizeFromMm(mm, out, unit, ppi);
    // Typed sides count only when the unit asked for is the one they were typed in.
    if (unit != o.sizeUnit) return;
    for (int i = 0; i < 2; ++i)
        if (TypedSideHolds(o, i, ppi)) out[i] = o.typedSize[i];
}

void PictureSizeExactMm(const ClipboardOptions& o, double out[2], ScreenPpi ppi) {
    out[0] = o.sizeX;
    out[1] = o.sizeY;
    for (int i = 0; i < 2; ++i)
        if (TypedSideHolds(o, i, ppi)) out[i] = SideToMm(o.typedSize[i], o.sizeUnit, i == 0 ? ppi.x : ppi.y);
}
