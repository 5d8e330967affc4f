/*
 * Builds an uncompressed packed bitmap from an image's pixel rows and wraps it in ".bmp" file
 * bytes; SaveDibToFile runs BmpFileBytes and hands the result to SaveBytesAtomically. The Put and
 * Get helpers write and read header fields little-endian. BmpFileBytes reads the header size and
 * bit depth back from the DIB, so its pixel offset matches the colour table BitmapToDib laid out.
 */
#include "view/bitmap_files.h"

#include <cstring>

#include "document/design_file_io.h"

namespace view {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kFileHeaderSize = 14;

void PutU16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::uint8_t* p, std::uint32_t v) {
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}
std::uint32_t GetU32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Colour-table entries of a bitmap of that depth: one per value up to 8 bits, none above.
std::uint32_t ColourEntries(int bitCount) { return bitCount <= 8 ? (1u << bitCount) : 0u; }

// Rows are padded to a multiple of 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8
// words, so 32 bytes, of which 2 are padding.
std::size_t RowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

}  // namespace

std::vector<std::uint8_t> BitmapToDib(const RasterImage& image, int compression, const std::vector<Colour>* palette) {
    // Rows are written as they are: a compressed or bit-field layout is refused.
    if (compression != kDibRgb || !FillsPicture(image)) return {};
    const std::uint32_t entries = ColourEntries(image.bitCount);
    const std::size_t row = RowBytes(image.width, image.bitCount);
    const std::size_t imageSize = row * image.height;
    // Zero-filled, so row padding, each table entry's fourth byte, entries a short palette leaves,
    // and the header fields after the image size stay 0.
    std::vector<std::uint8_t> dib(kInfoHeaderSize + 4 * entries + imageSize, 0);
    std::uint8_t* h = dib.data();
    PutU32(h, kInfoHeaderSize);
    PutU32(h + 4, static_cast<std::uint32_t>(image.width));
    PutU32(h + 8, static_cast<std::uint32_t>(image.height));
    PutU16(h + 12, 1);
    PutU16(h + 14, static_cast<std::uint32_t>(image.bitCount));
    PutU32(h + 16, static_cast<std::uint32_t>(compression));
    PutU32(h + 20, static_cast<std::uint32_t>(imageSize));
    const std::vector<Colour>& colours = palette ? *palette : image.palette;
    std::uint8_t* table = h + kInfoHeaderSize;
    for (std::uint32_t i = 0; i < entries && i < colours.size(); ++i) {
        table[4 * i] = static_cast<std::uint8_t>(BlueOf(colours[i]));
        table[4 * i + 1] = static_cast<std::uint8_t>(GreenOf(colours[i]));
        table[4 * i + 2] = static_cast<std::uint8_t>(RedOf(colours[i]));
    }
    std::uint8_t* bits = table + 4 * entries;
    // An 8-bit row is copied as is; every other depth is read three bytes per pixel. srcRow has no
    // padding.
    const int bpp = image.bitCount / 8;
    const std::size_t srcRow = static_cast<std::size_t>(image.width) * bpp;
    for (int y = 0; y < image.height; ++y) {
        // Bottom row first; 24-bit pixels as blue, green, red.
        const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * srcRow;
        std::uint8_t* dst = bits + static_cast<std::size_t>(y) * row;
        if (bpp == 1) {
            std::memcpy(dst, src, srcRow);
        } else {
            for (int x = 0; x < image.width; ++x, src += 3, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
        }
    }
    return dib;
}

std::vector<std::uint8_t> BmpFileBytes(const std::vector<std::uint8_t>& dib) {
    // A refused, empty DIB ends here, which SaveDibToFile reports as no picture.
    if (dib.size() < kInfoHeaderSize) return {};
    const std::uint32_t headerSize = GetU32(dib.data());
    const int bitCount = dib[14] | (dib[15] << 8);
    std::vector<std::uint8_t> bytes(kFileHeaderSize);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(&bytes[2], static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
    // Offset of the pixels: 14 + 40 + 4 × 256 = 1078 for an 8-bit DIB, 54 for 24 bits.
    PutU32(&bytes[10], kFileHeaderSize + headerSize + 4 * ColourEntries(bitCount));
    bytes.insert(bytes.end(), dib.begin(), dib.end());
    return bytes;
}

bool SaveDibToFile(const std::string& path, const std::vector<std::uint8_t>& dib, std::string* error) {
    const std::vector<std::uint8_t> bytes = BmpFileBytes(dib);
    if (bytes.empty()) {
        if (error) *error = "There is no picture to write.";
        return false;
    }
    return SaveBytesAtomically(path, bytes, error);
}

}  // namespace view
