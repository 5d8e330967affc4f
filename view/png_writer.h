#pragma once
// PNG files of pictures. A picture of at most 256 colours is written with a palette (the same
// pixels in a third of the bytes to pack), any other as red, green, blue. The rows are packed in
// strips of a fixed size, several at once, into one zlib stream: the bytes written depend on the
// picture and the level only, never on how many threads packed them.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "view/raster_image.h"

namespace view {

// A PNG of the image (8 bits per channel, or a palette index) at a zlib level 0-9, packed on up to
// threads threads (0: as many as the machine has cores). Empty when refused: a picture without
// pixels, or pixels that do not fill it.
std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level, unsigned threads = 0);
// Starts one helper thread running work, throwing (std::system_error, std::bad_alloc) when the
// system gives none: the writer then packs with the helpers it got, the same bytes.
using StartHelper = std::function<std::thread(std::function<void()> work)>;
std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level, unsigned threads, const StartHelper& start);
// The same PNG, byte for byte, of pixel words, read in place.
std::vector<std::uint8_t> EncodePng(const PixelWords& image, int level, unsigned threads = 0);

// Writes the PNG whole or not at all: the file appears under its name only once every byte is
// written; false (with the reason in *error) when refused or not written.
bool SavePngFile(const std::string& path, const RasterImage& image, int level, std::string* error = nullptr);
bool SavePngFile(const std::string& path, const PixelWords& image, int level, std::string* error = nullptr);

}  // namespace view
