#include "view/bitmap_files.h"

#include <png.h>

#include <algorithm>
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

std::size_t RowBytes(int width, int bitCount) {
    return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

bool Complete(const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0 || (image.bitCount != 24 && image.bitCount != 8)) return false;
    const std::size_t need = static_cast<std::size_t>(image.width) * image.height * (image.bitCount / 8);
    return image.pixels.size() >= need;
}

}  // namespace

std::vector<std::uint8_t> BitmapToDib(const RasterImage& image, int compression, const std::vector<Colour>* palette) {
    // Rows are written as they are: a compressed or bit-field layout is refused.
    if (compression != kDibRgb || !Complete(image)) return {};
    const std::uint32_t entries = ColourEntries(image.bitCount);
    const std::size_t row = RowBytes(image.width, image.bitCount);
    const std::size_t imageSize = row * image.height;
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
    if (dib.size() < kInfoHeaderSize) return {};
    const std::uint32_t headerSize = GetU32(dib.data());
    const int bitCount = dib[14] | (dib[15] << 8);
    std::vector<std::uint8_t> bytes(kFileHeaderSize);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(&bytes[2], static_cast<std::uint32_t>(kFileHeaderSize + dib.size()));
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

namespace {
void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void FlushNothing(png_structp) {}

// What libpng is given: rows and how their pixels are laid out.
struct PngSource {
    int width = 0;
    int height = 0;
    bool indexed = false;
    bool words = false;  // 0x00RRGGBB words in the machine's byte order, the filler byte stripped
    const std::vector<png_color>* colours = nullptr;
    const std::vector<png_bytep>* rows = nullptr;
};

// libpng reports errors by a long jump: nothing in here owns memory that a jump would leak.
bool WritePng(png_structp png, png_infop info, const PngSource& source, int level, std::vector<std::uint8_t>* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    // Drawings are flat areas and thin lines: at the fast levels unfiltered rows pack as well as
    // filtered ones and save the filter's pass.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, level <= 1 ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height), 8,
                 source.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (source.indexed) png_set_PLTE(png, info, source.colours->data(), static_cast<int>(source.colours->size()));
    png_write_info(png, info);
    if (source.words) {
        const std::uint32_t one = 1;
        std::uint8_t first = 0;
        std::memcpy(&first, &one, 1);
        if (first == 1) {  // little-endian: blue, green, red, filler
            png_set_bgr(png);
            png_set_filler(png, 0, PNG_FILLER_AFTER);
        } else {  // filler, red, green, blue
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
        }
    }
    png_write_image(png, const_cast<png_bytepp>(source.rows->data()));
    png_write_end(png, nullptr);
    return true;
}

std::vector<std::uint8_t> Encode(const PngSource& source, std::size_t rawBytes, int level) {
    std::vector<std::uint8_t> out;
    out.reserve(rawBytes / 8 + 1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    const bool ok = info && WritePng(png, info, source, level, &out);
    png_destroy_write_struct(&png, &info);
    if (!ok) out.clear();
    return out;
}
}  // namespace

std::vector<std::uint8_t> EncodePng(const RasterImage& image, int level) {
    if (!Complete(image)) return {};
    std::vector<png_color> colours;
    if (image.bitCount == 8) {
        colours.resize(256);
        for (std::size_t i = 0; i < colours.size() && i < image.palette.size(); ++i)
            colours[i] = {static_cast<png_byte>(RedOf(image.palette[i])), static_cast<png_byte>(GreenOf(image.palette[i])),
                          static_cast<png_byte>(BlueOf(image.palette[i]))};
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * (image.bitCount / 8);
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.pixels.data() + y * stride);
    PngSource source;
    source.width = image.width;
    source.height = image.height;
    source.indexed = image.bitCount == 8;
    source.colours = &colours;
    source.rows = &rows;
    return Encode(source, stride * image.height, level);
}

std::vector<std::uint8_t> EncodePng(const PixelWords& image, int level) {
    if (image.width <= 0 || image.height <= 0 || !image.data ||
        image.stride < static_cast<std::size_t>(image.width) * 4)
        return {};
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(image.data + static_cast<std::size_t>(y) * image.stride);
    PngSource source;
    source.width = image.width;
    source.height = image.height;
    source.words = true;
    source.rows = &rows;
    return Encode(source, static_cast<std::size_t>(image.width) * image.height * 3, level);
}

bool SavePngFile(const std::string& path, const PixelWords& image, int level, std::string* error) {
    const std::vector<std::uint8_t> bytes = EncodePng(image, level);
    if (bytes.empty()) {
        if (error) *error = "There is no picture to write.";
        return false;
    }
    return SaveBytesAtomically(path, bytes, error);
}

bool SavePngFile(const std::string& path, const RasterImage& image, int level, std::string* error) {
    const std::vector<std::uint8_t> bytes = EncodePng(image, level);
    if (bytes.empty()) {
        if (error) *error = "There is no picture to write.";
        return false;
    }
    return SaveBytesAtomically(path, bytes, error);
}

}  // namespace view
