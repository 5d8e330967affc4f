// Picture files: the bitmap bytes, and files read back by ImageMagick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "view/bitmap_files.h"

namespace {

using namespace view;
namespace fs = std::filesystem;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, grey.
RasterImage Small() {
    RasterImage im;
    im.width = 3;
    im.height = 2;
    im.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    return im;
}

// "FORMAT WIDTH HEIGHT" as ImageMagick reads the file; empty when it is not installed.
std::string Identify(const fs::path& p) {
    if (!fs::exists("/usr/bin/identify")) return "";
    const std::string command = "/usr/bin/identify -format '%m %w %h' '" + p.string() + "' 2>&1";
    std::FILE* f = ::popen(command.c_str(), "r");
    if (!f) return "";
    char buf[256] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    ::pclose(f);
    return std::string(buf, n);
}

struct TempDir {
    fs::path path;
    TempDir() {
        char name[] = "/tmp/velmora-pictures-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
    // Names in the folder other than the ones given: leftovers of a write.
    std::vector<std::string> Others(std::initializer_list<std::string> keep) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) {
            const std::string n = e.path().filename().string();
            if (std::find(keep.begin(), keep.end(), n) == keep.end()) out.push_back(n);
        }
        return out;
    }
};

TEST(BitmapFiles, TrueColourDibAndFile) {
    const std::vector<std::uint8_t> dib = BitmapToDib(Small(), kDibRgb, nullptr);
    // Rows of 9 bytes padded to 12, no colour table.
    ASSERT_EQ(dib.size(), 40u + 2 * 12);
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(U32(dib, 4), 3u);
    EXPECT_EQ(U32(dib, 8), 2u);
    EXPECT_EQ(dib[12] | (dib[13] << 8), 1);
    EXPECT_EQ(dib[14] | (dib[15] << 8), 24);
    EXPECT_EQ(U32(dib, 20), 24u);
    // The bottom row comes first, blue green red: white, black, grey.
    const std::vector<std::uint8_t> bottom(dib.begin() + 40, dib.begin() + 52);
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
    EXPECT_EQ(dib[52 + 2], 255);  // red's red byte comes third
    EXPECT_EQ(dib[52 + 6], 255);  // blue's blue byte comes first of its three

    TempDir dir;
    const fs::path file = dir.path / "picture.bmp";
    std::string error;
    ASSERT_TRUE(SaveDibToFile(file.string(), dib, &error)) << error;
    const std::vector<std::uint8_t> bytes = ReadAll(file);
    ASSERT_EQ(bytes.size(), 14 + dib.size());
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    EXPECT_EQ(U32(bytes, 6), 0u);
    EXPECT_EQ(U32(bytes, 10), 54u);
    EXPECT_TRUE(std::equal(dib.begin(), dib.end(), bytes.begin() + 14));
    EXPECT_TRUE(dir.Others({"picture.bmp"}).empty());
    if (const std::string id = Identify(file); !id.empty()) {
        EXPECT_EQ(id, "BMP3 3 2");  // the 40-byte header
    }
}

TEST(BitmapFiles, PaletteDibHas256Entries) {
    RasterImage im;
    im.width = 5;
    im.height = 1;
    im.bitCount = 8;
    im.pixels = {0, 1, 2, 1, 0};
    im.palette = {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 255)};
    const std::vector<std::uint8_t> dib = BitmapToDib(im, kDibRgb, nullptr);
    ASSERT_EQ(dib.size(), 40u + 256 * 4 + 8);
    EXPECT_EQ(dib[40 + 4 + 2], 255);  // entry 1 red: blue, green, red, 0
    EXPECT_EQ(dib[40 + 8], 255);      // entry 2 blue
    // A palette handed in wins over the picture's own.
    const std::vector<Colour> grey = {Rgb(9, 9, 9)};
    EXPECT_EQ(BitmapToDib(im, kDibRgb, &grey)[40], 9);

    TempDir dir;
    const fs::path file = dir.path / "indexed.bmp";
    ASSERT_TRUE(SaveDibToFile(file.string(), dib));
    EXPECT_EQ(U32(ReadAll(file), 10), 1078u);
    if (const std::string id = Identify(file); !id.empty()) {
        EXPECT_EQ(id, "BMP3 5 1");
    }
}

TEST(BitmapFiles, RefusedPictures) {
    EXPECT_TRUE(BitmapToDib(Small(), kDibBitfields, nullptr).empty());
    RasterImage empty;
    EXPECT_TRUE(BitmapToDib(empty, kDibRgb, nullptr).empty());
    RasterImage shortRows = Small();
    shortRows.pixels.resize(10);
    EXPECT_TRUE(BitmapToDib(shortRows, kDibRgb, nullptr).empty());
    EXPECT_TRUE(EncodePng(shortRows, 1).empty());
    std::string error;
    EXPECT_FALSE(SaveDibToFile("/tmp/never-written.bmp", {}, &error));
    EXPECT_FALSE(fs::exists("/tmp/never-written.bmp"));
}

TEST(BitmapFiles, PngReadBackWithItsSize) {
    RasterImage big;
    big.width = 640;
    big.height = 480;
    big.pixels.assign(640 * 480 * 3, 255);
    for (int x = 0; x < 640; ++x) big.pixels[(240 * 640 + x) * 3] = 0;  // a line
    TempDir dir;
    for (int level : {0, 1, 6, 9}) {
        const fs::path file = dir.path / ("picture" + std::to_string(level) + ".png");
        std::string error;
        ASSERT_TRUE(SavePngFile(file.string(), big, level, &error)) << error;
        const std::vector<std::uint8_t> bytes = ReadAll(file);
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
        if (const std::string id = Identify(file); !id.empty()) {
            EXPECT_EQ(id, "PNG 640 480");
        }
    }
    EXPECT_EQ(dir.Others({"picture0.png", "picture1.png", "picture6.png", "picture9.png"}).size(), 0u);
}

TEST(BitmapFiles, FailedWriteIsReportedAndLeavesNothing) {
    // A folder stands where the file should go: the rename fails after every byte was written.
    TempDir dir;
    fs::create_directory(dir.path / "taken.bmp");
    std::string error;
    EXPECT_FALSE(SaveDibToFile((dir.path / "taken.bmp").string(), BitmapToDib(Small(), kDibRgb, nullptr), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir.path / "taken.bmp"));
    error.clear();
    EXPECT_FALSE(SavePngFile((dir.path / "missing" / "p.png").string(), Small(), 1, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(dir.Others({"taken.bmp"}).empty());
}

}  // namespace

// A surface's 32-bit pixel words, with rows padded past the picture's width, encode to the very
// PNG that the same picture as RGB rows does, at every level; words that do not fill the picture
// are refused.
TEST(BitmapFiles, PngOfPixelWordsIsThePngOfTheirRows) {
    constexpr int kWidth = 37, kHeight = 23, kStrideWords = 40;
    RasterImage rgb;
    rgb.width = kWidth;
    rgb.height = kHeight;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(kStrideWords) * kHeight, 0xDEADBEEFu);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t r = static_cast<std::uint8_t>(x * 7 + y), g = static_cast<std::uint8_t>(y * 11),
                               b = static_cast<std::uint8_t>(x ^ y * 3);
            rgb.pixels.insert(rgb.pixels.end(), {r, g, b});
            // The filler byte is what a surface leaves there: not necessarily zero.
            words[static_cast<std::size_t>(y) * kStrideWords + x] = 0xAB000000u | (r << 16) | (g << 8) | b;
        }
    PixelWords view;
    view.width = kWidth;
    view.height = kHeight;
    view.data = reinterpret_cast<const std::uint8_t*>(words.data());
    view.stride = kStrideWords * 4;
    for (int level : {0, 1, 6}) {
        const std::vector<std::uint8_t> expected = EncodePng(rgb, level);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(EncodePng(view, level), expected) << "level " << level;
    }
    PixelWords narrow = view;
    narrow.stride = kWidth * 4 - 1;
    PixelWords none = view;
    none.data = nullptr;
    PixelWords empty = view;
    empty.height = 0;
    for (const PixelWords& refused : {narrow, none, empty}) EXPECT_TRUE(EncodePng(refused, 1).empty());
}
