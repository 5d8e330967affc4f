// PNGs of pictures read back by libpng: the same pixels whatever the colours, the size, the level
// and the threads; a palette exactly when the picture has 256 colours or fewer.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "view/png_writer.h"

namespace {

using namespace view;

struct Decoded {
    bool ok = false;
    bool palette = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::string error;
};

Decoded Decode(const std::vector<std::uint8_t>& png) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        d.error = image.message;
        return d;
    }
    d.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    d.ok = png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr) != 0;
    if (!d.ok) d.error = image.message;
    png_image_free(&image);
    return d;
}

// A picture of about colours colours, each at least once: white ground, lines of a few colours,
// and the rest of the colours spread down the picture so that no strip of rows holds them all.
RasterImage Picture(int width, int height, int colours) {
    RasterImage im;
    im.width = width;
    im.height = height;
    im.pixels.assign(static_cast<std::size_t>(width) * height * 3, 255);
    auto put = [&](int x, int y, std::uint32_t c) {
        std::uint8_t* p = &im.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        p[0] = static_cast<std::uint8_t>(c >> 16);
        p[1] = static_cast<std::uint8_t>(c >> 8);
        p[2] = static_cast<std::uint8_t>(c);
    };
    for (int y = 0; y < height; y += 7)
        for (int x = 0; x < width; ++x) put(x, y, (y / 7) % 2 ? 0x000000 : 0x0000C0);
    for (int k = 0; k < colours - 3; ++k) {
        const long at = static_cast<long>(k) * width * height / std::max(1, colours - 3);
        put(static_cast<int>(at % width), static_cast<int>(at / width), 0x400000u + static_cast<std::uint32_t>(k));
    }
    return im;
}

TEST(PngWriter, ReadBackAsThePicturesPixels) {
    struct Case {
        int width, height, colours;
        bool palette;
    };
    // Strips of 499 rows at 700 wide: 256 and 257 colours spread so that no strip sees them all,
    // and pictures of enough strips to be shared out among threads.
    const Case cases[] = {{1, 1, 1, true},         {700, 4000, 3, true},   {700, 1200, 256, true},
                          {700, 1200, 257, false}, {700, 4000, 900, false}, {3, 5000, 40, true},
                          {5000, 2, 300, false}};
    for (const Case& c : cases) {
        RasterImage im = Picture(c.width, c.height, c.colours);
        if (c.colours == 1) im.pixels = {12, 34, 56};
        for (int level : {0, 1, 6, 9}) {
            const std::vector<std::uint8_t> one = EncodePng(im, level, 1);
            const Decoded d = Decode(one);
            const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                                     std::to_string(c.colours) + " colours, level " + std::to_string(level);
            ASSERT_TRUE(d.ok) << what << ": " << d.error;
            EXPECT_EQ(d.palette, c.palette) << what;
            EXPECT_EQ(d.width, c.width) << what;
            EXPECT_EQ(d.height, c.height) << what;
            EXPECT_TRUE(d.rgb == im.pixels) << what;
            // Packed on several threads, the very same bytes.
            EXPECT_TRUE(EncodePng(im, level, 4) == one) << what;
        }
    }
}

// An 8-bit picture keeps its colours; an index past its palette reads black.
TEST(PngWriter, PalettePictureKeepsItsColours) {
    RasterImage im;
    im.width = 5;
    im.height = 2;
    im.bitCount = 8;
    im.pixels = {0, 1, 2, 1, 0, 2, 2, 7, 0, 1};
    im.palette = {Rgb(200, 10, 20), Rgb(0, 255, 0), Rgb(1, 2, 3)};
    const Decoded d = Decode(EncodePng(im, 1));
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_TRUE(d.palette);
    const std::vector<std::uint8_t> expected = {200, 10, 20, 0, 255, 0, 1, 2, 3, 0, 255, 0, 200, 10, 20,
                                                1,   2,  3,  1, 2,   3, 0, 0, 0, 200, 10, 20, 0,  255, 0};
    EXPECT_EQ(d.rgb, expected);
}

// Helper threads the system will not start: the picture is packed by those that did start (or by
// the caller alone), the very same bytes.
TEST(PngWriter, PacksWithTheHelpersThatStart) {
    // 16 strips of rows: enough to share among four threads.
    const RasterImage im = Picture(700, 8000, 900);
    const std::vector<std::uint8_t> one = EncodePng(im, 1, 1);
    ASSERT_FALSE(one.empty());
    for (int started : {0, 1, 2}) {
        int asked = 0;
        const StartHelper start = [&](std::function<void()> work) {
            if (asked++ >= started) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(work));
        };
        EXPECT_TRUE(EncodePng(im, 1, 4, start) == one) << started << " helpers started";
    }
}

}  // namespace
