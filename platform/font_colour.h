#pragma once
// Fonts and colours as they cross every boundary of the system and as the files store them:
// a 60-byte font block and a 32-bit colour (red in the low byte).
#include <cstdint>
#include <cstring>

using Colour = std::uint32_t;

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr int kFaceNameSize = 32;
constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;

// Field order and sizes are those of the stored 60-byte font block.
struct LogFont {
    std::int32_t height = 0;  // in points where the records say so
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = kFontWeightNormal;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[kFaceNameSize] = {};
};
static_assert(sizeof(LogFont) == 60, "the font block is 60 bytes in files");

// A font with the given face (cut to 31 characters) and height, everything else plain.
inline LogFont MakeLogFont(const char* face, int height, bool bold = false, bool italic = false) {
    LogFont f;
    f.height = height;
    f.weight = bold ? kFontWeightBold : kFontWeightNormal;
    f.italic = italic ? 1 : 0;
    std::strncpy(f.faceName, face ? face : "", kFaceNameSize - 1);
    f.faceName[kFaceNameSize - 1] = '\0';
    return f;
}

inline bool operator==(const LogFont& a, const LogFont& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Font and colour helpers of the drawing code.
// Points to hundredths of a millimetre (2540 / 72 each), times factor, halves away from zero.
int PointsToHimetric(int points, double factor);
int HimetricToPoints(int himetric);
// A copy of the font whose height (points) becomes hundredths of a millimetre at the zoom, with
// the 1.1 line factor of the drawing code; never below 1.
LogFont GetZoomedFont(const LogFont& font, double zoom);
// Each channel plus amount, clamped at 255; a result of pure white gives the colour unchanged.
Colour LightenColor(Colour colour, int amount);
