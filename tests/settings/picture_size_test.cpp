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

TEST(PictureSize, TypedSizeKeptWhileItGivesTheMillimetres) {
    struct Case {
        std::int32_t unit;
        std::int32_t typed[2];
        std::int32_t mm[2];      // as kept
        std::int32_t shown[2];   // in the unit typed
        double exactMm[2];
    };
    const Case cases[] = {
        {kSizePixels, {1600, 300}, {423, 79}, {1600, 300}, {1600 * 25.4 / 96, 300 * 25.4 / 96}},
        {kSizeMils, {1000, 3937}, {25, 100}, {1000, 3937}, {25.4, 3937 * 0.0254}},
        // A file or the settings changed the millimetres since: the typed size no longer counts.
        {kSizePixels, {1600, 300}, {170, 79}, {643, 300}, {170, 300 * 25.4 / 96}},
        // Under the smallest side: the 10 mm put in its place.
        {kSizePixels, {37, 0}, {10, 10}, {38, 38}, {10, 10}},
    };
    for (const Case& c : cases) {
        ClipboardOptions o;
        o.sizeUnit = c.unit;
        o.typedSize[0] = c.typed[0];
        o.typedSize[1] = c.typed[1];
        o.sizeX = c.mm[0];
        o.sizeY = c.mm[1];
        std::int32_t shown[2];
        double exact[2];
        PictureSizeInUnit(o, shown, c.unit, {96, 96});
        PictureSizeExactMm(o, exact, {96, 96});
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shown[i], c.shown[i]) << c.typed[0];
            EXPECT_NEAR(exact[i], c.exactMm[i], 1e-9) << c.typed[0];
        }
        // Shown in another unit, the millimetres are converted.
        PictureSizeInUnit(o, shown, kSizeMm, {96, 96});
        EXPECT_EQ(shown[0], c.mm[0]);
    }
}

}  // namespace
