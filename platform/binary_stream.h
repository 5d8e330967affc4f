#pragma once
// Little-endian binary primitives of the design, configuration and parameters files: a byte,
// a 32-bit integer, a double, a zero-terminated string (an absent string is a lone zero byte),
// a 16-byte pair of doubles and the 60-byte font block. A short read throws the int -1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font_colour.h"

constexpr int kShortRead = -1;

// Where a writer that does not append to a byte buffer hands its bytes, a large piece at a time.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Takes the bytes; false when they could not be written.
    virtual bool Put(const std::uint8_t* data, std::size_t size) = 0;
};

class BinaryWriter {
public:
    // Appends to a byte buffer.
    explicit BinaryWriter(std::vector<std::uint8_t>& buffer) : m_buffer(&buffer) {}
    // Writes to an open file, or to a sink, through a piece of memory of its own: a design's
    // many small fields cost a copy each, not a call to the file. The bytes are handed on as the
    // piece fills, by Flush() and when the writer goes; failures are remembered, see Failed().
    explicit BinaryWriter(std::FILE* file);
    explicit BinaryWriter(ByteSink& sink);
    ~BinaryWriter();
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void WriteBytes(const void* data, std::size_t size) {
        if (size <= static_cast<std::size_t>(m_end - m_at) && m_at) {
            std::memcpy(m_at, data, size);
            m_at += size;
            return;
        }
        WriteAround(data, size);
    }
    void WriteByte(std::uint8_t value) { WriteBytes(&value, 1); }
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    void WriteUInt32(std::uint32_t value) {
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        WriteBytes(bytes, 4);
    }
    void WriteDouble(double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        WriteUInt32(static_cast<std::uint32_t>(bits));
        WriteUInt32(static_cast<std::uint32_t>(bits >> 32));
    }
    // A null text is absent and is written as a lone zero byte, as an empty one is.
    void WriteString(const char* text);
    void WriteString(const std::string& text) { WriteString(text.c_str()); }
    void WriteValuePair(double minimum, double maximum);
    void WriteFont(const LogFont& font);

    // Hands the bytes held so far to the file or sink; false when a write has failed.
    bool Flush();
    bool Failed() const { return m_failed; }
    std::size_t Written() const { return m_written + (m_at ? static_cast<std::size_t>(m_at - m_piece.data()) : 0); }

private:
    // What does not fit in the piece: the piece handed on first, and what is larger than a piece
    // handed on at once.
    void WriteAround(const void* data, std::size_t size);
    bool Put(const std::uint8_t* data, std::size_t size);
    void Fail();

    static constexpr std::size_t kPieceSize = std::size_t{256} << 10;
    std::vector<std::uint8_t>* m_buffer = nullptr;
    std::FILE* m_file = nullptr;
    ByteSink* m_sink = nullptr;
    std::vector<std::uint8_t> m_piece;
    std::uint8_t* m_at = nullptr;   // next free byte of the piece (none for a byte buffer)
    std::uint8_t* m_end = nullptr;  // end of the piece
    bool m_failed = false;
    std::size_t m_written = 0;  // bytes appended or handed on
};

class BinaryReader {
public:
    // Reads a byte buffer the caller keeps alive.
    BinaryReader(const std::uint8_t* data, std::size_t size) : m_begin(data), m_cur(data), m_end(data + size), m_size(size) {}
    explicit BinaryReader(const std::vector<std::uint8_t>& buffer) : BinaryReader(buffer.data(), buffer.size()) {}
    // Reads an open file from its current position, a piece at a time: the file's own position
    // runs ahead of what has been read.
    explicit BinaryReader(std::FILE* file);

    void ReadBytes(void* out, std::size_t size);
    std::uint8_t ReadByte() { return *Take(1); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32() {
        const std::uint8_t* b = Take(4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    double ReadDouble();
    // Up to the terminating zero; the string can be no longer than what is left to read.
    std::string ReadString();
    void ReadValuePair(double* minimum, double* maximum);
    LogFont ReadFont();

    // Bytes not yet read: lets readers refuse counts the rest of the file cannot hold.
    std::size_t Remaining() const { return Position() <= m_size ? m_size - Position() : 0; }
    std::size_t Position() const { return m_windowPosition + static_cast<std::size_t>(m_cur - m_begin); }
    bool AtEnd() const { return Remaining() == 0; }

private:
    // The next n (at most kWindowSize) bytes, in one piece; throws kShortRead past the end.
    const std::uint8_t* Take(std::size_t n) {
        if (static_cast<std::size_t>(m_end - m_cur) >= n) {
            const std::uint8_t* at = m_cur;
            m_cur += n;
            return at;
        }
        return TakeAfterRefill(n);
    }
    const std::uint8_t* TakeAfterRefill(std::size_t n);
    // Moves what is left of the window to its front and reads on behind it; false when nothing
    // more could be read.
    bool Refill();

    static constexpr std::size_t kWindowSize = std::size_t{1} << 20;
    // The bytes at hand: the whole buffer, or the window of a file.
    const std::uint8_t* m_begin = nullptr;
    const std::uint8_t* m_cur = nullptr;
    const std::uint8_t* m_end = nullptr;
    std::size_t m_windowPosition = 0;  // of m_begin
    std::size_t m_size = 0;
    std::FILE* m_file = nullptr;
    std::vector<std::uint8_t> m_window;
};
