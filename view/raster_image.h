#pragma once
// A rendered picture's pixels as the picture files take them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/font_colour.h"

namespace view {

// A picture as rows of pixels from the top, without padding.
struct RasterImage {
    int width = 0;
    int height = 0;
    int bitCount = 24;                 // 24: red, green, blue bytes per pixel; 8: a palette index
    std::vector<std::uint8_t> pixels;  // width x height x (bitCount / 8) bytes
    std::vector<Colour> palette;       // the colours of an 8-bit picture (up to 256)
};

// True when the image has pixels, of a depth it can have, and enough of them to fill it.
inline bool FillsPicture(const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0 || (image.bitCount != 24 && image.bitCount != 8)) return false;
    const std::size_t need = static_cast<std::size_t>(image.width) * image.height * (image.bitCount / 8);
    return image.pixels.size() >= need;
}

// An opaque picture as 32-bit words 0x00RRGGBB in the machine's byte order (a drawing surface's
// own pixels), rows from the top stride bytes apart; borrowed, not owned.
struct PixelWords {
    int width = 0;
    int height = 0;
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
};

}  // namespace view
