#pragma once
// Picture files of a rendered diagram: the packed device-independent bitmap and the ".bmp" file
// made of it, and PNG files. No display is needed: a picture arrives as rows of pixels.
#include <cstddef>
#include <cstdint>
#include <string>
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

// An opaque picture as 32-bit words 0x00RRGGBB in the machine's byte order (a drawing surface's
// own pixels), rows from the top stride bytes apart; borrowed, not owned.
struct PixelWords {
    int width = 0;
    int height = 0;
    const std::uint8_t* data = nullptr;
    std::size_t stride = 0;
};

// Compression codes of a bitmap header.
constexpr int kDibRgb = 0;
constexpr int kDibBitfields = 3;

// The packed bitmap (40-byte header, colour table, rows from the bottom padded to 32 bits) of an
// image, uncompressed; the colour table of an 8-bit image comes from palette, or without one from
// the image's own. Empty when refused: any compression, a picture without pixels, or pixels that
// do not fill the picture.
std::vector<std::uint8_t> BitmapToDib(const RasterImage& image, int compression, const std::vector<Colour>* palette);

// The bytes of a ".bmp" file: the 14-byte "BM" header, then the DIB (empty without a DIB).
std::vector<std::uint8_t> BmpFileBytes(const std::vector<std::uint8_t>& dib);

// Writes the 14-byte "BM" file header and the DIB to path, whole or not at all: the file appears
// under its name only once every byte is written. false (with the reason in *error) when there is
// no DIB or the file cannot be written.
bool SaveDibToFile(const std::string& path, const std::vector<std::uint8_t>& dib, std::string* error = nullptr);

// A PNG of the image (8 bits per channel, truecolour or palette) at a zlib level 0-9.
std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level);
// Writes the PNG whole or not at all, as SaveDibToFile does.
bool SavePngFile(const std::string& path, const RasterImage& image, int level, std::string* error = nullptr);
// The same PNG, byte for byte, of pixel words, read in place.
std::vector<std::uint8_t> EncodePng(const PixelWords& image, int level);
bool SavePngFile(const std::string& path, const PixelWords& image, int level, std::string* error = nullptr);

}  // namespace view
