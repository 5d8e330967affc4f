#include "settings/picture_size.h"

#include <algorithm>

#include "platform/number_format.h"

namespace {
constexpr double kInchPerMm = 0.03937007874015748;
}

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
    out[0] = std::max(out[0], kMinPictureSideMm);
    out[1] = std::max(out[1], kMinPictureSideMm);
}
