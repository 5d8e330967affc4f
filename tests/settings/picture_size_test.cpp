#include <gtest/gtest.h>

#include "settings/picture_size.h"

namespace {

TEST(PictureSize, ConvertsEachWayByUnit) {
    struct Case {
        std::int32_t mm[2];
        std::int32_t unit;
        ScreenPpi ppi;
        std::int32_t shown[2];
        std::int32_t back[2];  // shown converted back to millimetres
    };
    const Case cases[] = {
        {{170, 100}, kSizeMm, {}, {170, 100}, {170, 100}},
        {{170, 100}, kSizeMils, {}, {6693, 3937}, {170, 100}},
        {{170, 100}, kSizePixels, {96, 96}, {643, 378}, {170, 100}},
        {{170, 100}, kSizePixels, {120, 72}, {803, 283}, {170, 100}},
        {{5, 10}, kSizeMils, {}, {197, 394}, {10, 10}},  // the 10 mm floor
        {{170, 100}, 7, {}, {170, 100}, {170, 100}},      // an unknown unit copies
    };
    for (const Case& c : cases) {
        std::int32_t shown[2], back[2];
        ConvertSizeFromMm(c.mm, shown, c.unit, c.ppi);
        ConvertSizeToMm(shown, back, c.unit, c.ppi);
        EXPECT_EQ(shown[0], c.shown[0]) << c.unit;
        EXPECT_EQ(shown[1], c.shown[1]) << c.unit;
        EXPECT_EQ(back[0], c.back[0]) << c.unit;
        EXPECT_EQ(back[1], c.back[1]) << c.unit;
    }
    const std::int32_t typed[2] = {0, -40};  // a text that read as no number, a negative one
    std::int32_t mm[2];
    ConvertSizeToMm(typed, mm, kSizeMm, {});
    EXPECT_EQ(mm[0], 10);
    EXPECT_EQ(mm[1], 10);
}

}  // namespace
