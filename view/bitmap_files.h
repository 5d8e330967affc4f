#pragma once
// Picture files of a rendered diagram: the packed device-independent bitmap and the ".bmp" file
// made of it (PNG files are png_writer.h's). No display is needed: a picture arrives as rows of
// pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "view/png_writer.h"
#include "view/raster_image.h"

namespace view {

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

}  // namespace view
