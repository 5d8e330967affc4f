/*
 * Checks BinaryWriter and BinaryReader against one another and against exact bytes: integers and
 * doubles little-endian, texts ended by a zero byte, a font as a fixed 60-byte record. Files are
 * read in pieces of a megabyte, so values and long texts that span piece borders are checked too.
 * A short read throws kShortRead as an int.
 */
#include "platform/binary_stream.h"

#include <cstdio>
#include <gtest/gtest.h>

TEST(BinaryStream, WritesLittleEndianLayout) {
    std::vector<std::uint8_t> bytes;
    BinaryWriter w(bytes);
    w.WriteByte(0xAB);
    w.WriteInt32(-2);
    w.WriteString("Hi");
    w.WriteString(nullptr);
    w.WriteDouble(1.0);
    // 1 byte, -2 as four bytes, "Hi" plus its zero, a lone zero for the null text, then 1.0 with
    // 0xF0 0x3F as its top bytes: 17 in all.
    const std::vector<std::uint8_t> expected = {0xAB, 0xFE, 0xFF, 0xFF, 0xFF, 'H', 'i', 0, 0,
                                                0,    0,    0,    0,    0,    0,   0xF0, 0x3F};
    EXPECT_EQ(bytes, expected);
}

TEST(BinaryStream, RoundTripsEveryPrimitiveThroughAFile) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // charSet is set so the round trip also covers a field MakeLogFont is not given.
    LogFont font = MakeLogFont("Verdana", 9, true, true);
    font.charSet = 1;
    {
        BinaryWriter w(f);
        w.WriteInt32(123456);
        w.WriteDouble(-5e8);
        w.WriteString(std::string(5000, 'x'));
        w.WriteValuePair(1.5, 2.5);
        w.WriteFont(font);
        EXPECT_FALSE(w.Failed());
        // 5000 letters plus the zero make 5001; the value pair is two doubles (16) and the font
        // record is 60 bytes.
        EXPECT_EQ(w.Written(), 4u + 8 + 5001 + 16 + 60);
    }
    std::fflush(f);
    std::rewind(f);
    BinaryReader r(f);
    EXPECT_EQ(r.ReadInt32(), 123456);
    EXPECT_EQ(r.ReadDouble(), -5e8);
    EXPECT_EQ(r.ReadString(), std::string(5000, 'x'));
    double lo = 0, hi = 0;
    r.ReadValuePair(&lo, &hi);
    EXPECT_EQ(lo, 1.5);
    EXPECT_EQ(hi, 2.5);
    EXPECT_TRUE(r.ReadFont() == font);
    EXPECT_TRUE(r.AtEnd());
    // Reading past the end throws an int instead of returning a value.
    EXPECT_THROW(r.ReadByte(), int);
    std::fclose(f);
}

// A file is read a piece at a time: values and texts across the pieces' borders read whole.
TEST(BinaryStream, FileValuesAcrossReadPiecesReadWhole) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The text and its zero run from just past the first megabyte to beyond the fourth, crossing
    // three piece borders.
    const std::string longText(3'000'001, 'y');
    {
        BinaryWriter w(f);
        for (int i = 0; i < 262'143; ++i) w.WriteInt32(i);  // a megabyte less four bytes
        w.WriteByte(7);
        w.WriteDouble(-5e8);  // across the first border
        w.WriteString(longText);
        w.WriteInt32(-1);
        EXPECT_FALSE(w.Failed());
    }
    std::fflush(f);
    std::rewind(f);
    BinaryReader r(f);
    for (int i = 0; i < 262'143; ++i) ASSERT_EQ(r.ReadInt32(), i);
    EXPECT_EQ(r.ReadByte(), 7);
    EXPECT_EQ(r.ReadDouble(), -5e8);
    EXPECT_EQ(r.ReadString(), longText);
    // Only the final four-byte -1 is left.
    EXPECT_EQ(r.Remaining(), 4u);
    EXPECT_EQ(r.ReadInt32(), -1);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadByte(), int);
    std::fclose(f);
}

TEST(BinaryStream, ShortReadsThrowMinusOne) {
    const std::vector<std::uint8_t> three = {1, 2, 3};
    BinaryReader ints(three);
    try {
        ints.ReadInt32();
        FAIL() << "no throw";
    } catch (int code) {
        EXPECT_EQ(code, kShortRead);
    }
    const std::vector<std::uint8_t> unterminated = {'a', 'b'};
    BinaryReader text(unterminated);
    EXPECT_THROW(text.ReadString(), int);
    BinaryReader font(three);
    // A font needs 60 bytes, so three is short.
    EXPECT_THROW(font.ReadFont(), int);
}

TEST(BinaryStream, FontFaceFromFileIsAlwaysTerminated) {
    // Sixty 'A's with no zero anywhere; the face read back still ends after 31 characters.
    std::vector<std::uint8_t> bytes(60, 'A');
    BinaryReader r(bytes);
    const LogFont f = r.ReadFont();
    EXPECT_EQ(std::string(f.faceName).size(), 31u);
}
