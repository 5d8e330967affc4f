/*
 * Implements the buffered writer and windowed reader declared in the header. A writer to a file or
 * sink gathers bytes in its piece and hands them on through Put when the piece fills, at Flush and
 * at destruction; after one failed Put it drops every later write. A file reader keeps a window of
 * at most kWindowSize bytes, refills it as reads run past its end and tracks the window's offset,
 * so Position and Remaining count from where reading began. A buffer reader has no file, so Refill
 * always fails and running out throws kShortRead.
 */
#include "platform/binary_stream.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

// m_at and m_end span the whole piece, so the inline WriteBytes copies straight in until it is
// full.
BinaryWriter::BinaryWriter(std::FILE* file) : m_file(file), m_piece(kPieceSize) {
    m_at = m_piece.data();
    m_end = m_at + m_piece.size();
}

BinaryWriter::BinaryWriter(ByteSink& sink) : m_sink(&sink), m_piece(kPieceSize) {
    m_at = m_piece.data();
    m_end = m_at + m_piece.size();
}

// The flush result is not returned; callers that need to know of a failure call Flush() or
// Failed() before the writer goes.
BinaryWriter::~BinaryWriter() { Flush(); }

// A sink takes precedence over the file; a null file makes every Put fail.
bool BinaryWriter::Put(const std::uint8_t* data, std::size_t size) {
    if (m_sink) return m_sink->Put(data, size);
    return m_file && std::fwrite(data, 1, size, m_file) == size;
}

void BinaryWriter::Fail() {
    // Nothing more is taken: every later write comes here and is dropped.
    m_failed = true;
    // With both pointers null the inline room check sees no space, so every write reaches
    // WriteAround, which returns on m_failed.
    m_at = m_end = nullptr;
}

bool BinaryWriter::Flush() {
    // A buffer writer has no piece (m_at null) and reports success; a failed writer reports false.
    if (m_failed || !m_at) return !m_failed;
    const std::size_t held = static_cast<std::size_t>(m_at - m_piece.data());
    m_at = m_piece.data();
    if (held > 0 && !Put(m_piece.data(), held)) {
        Fail();
        return false;
    }
    // Only bytes handed on count here; Written() adds what the piece still holds.
    m_written += held;
    return true;
}

// A buffer writer always lands here, since its m_at is null. Otherwise, e.g. a 300 KiB write with
// 10 KiB held: the 10 KiB are flushed, then the 300 KiB, being over kPieceSize, go through Put at
// once.
void BinaryWriter::WriteAround(const void* data, std::size_t size) {
    if (size == 0 || m_failed) return;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (m_buffer) {
        m_buffer->insert(m_buffer->end(), bytes, bytes + size);
        m_written += size;
        return;
    }
    // Emptying the piece first keeps the bytes in order behind those already held.
    if (!Flush()) return;
    if (size <= m_piece.size()) {
        std::memcpy(m_at, bytes, size);
        m_at += size;
        return;
    }
    if (!Put(bytes, size)) {
        Fail();
        return;
    }
    m_written += size;
}

// The terminator is always written, so null and "" both read back as an empty string.
void BinaryWriter::WriteString(const char* text) {
    if (text) WriteBytes(text, std::strlen(text));
    WriteByte(0);
}

void BinaryWriter::WriteValuePair(double minimum, double maximum) {
    WriteDouble(minimum);
    WriteDouble(maximum);
}

// Five 4-byte fields, eight flag bytes and the 32-byte face name make the 60-byte block, in the
// order ReadFont reads it.
void BinaryWriter::WriteFont(const LogFont& font) {
    WriteInt32(font.height);
    WriteInt32(font.width);
    WriteInt32(font.escapement);
    WriteInt32(font.orientation);
    WriteInt32(font.weight);
    const std::uint8_t flags[8] = {font.italic,  font.underline,     font.strikeOut,     font.charSet,
                                   font.outPrecision, font.clipPrecision, font.quality, font.pitchAndFamily};
    WriteBytes(flags, sizeof flags);
    WriteBytes(font.faceName, sizeof font.faceName);
}

// m_size is what lies between the current position and the end; if ftell or fstat fails it stays
// 0. A 3000-byte file read from offset 1000 gets m_size 2000 and a 2000-byte window.
BinaryReader::BinaryReader(std::FILE* file) : m_file(file) {
    struct stat info {};
    const long start = file ? std::ftell(file) : -1;
    if (file && start >= 0 && fstat(fileno(file), &info) == 0 && info.st_size >= start)
        m_size = static_cast<std::size_t>(info.st_size - start);
    if (m_file) m_window.resize(std::min(kWindowSize, std::max<std::size_t>(m_size, 1)));
}

// Position is taken before the window moves, since it depends on m_begin and m_cur.
bool BinaryReader::Refill() {
    if (!m_file) return false;
    const std::size_t left = static_cast<std::size_t>(m_end - m_cur);
    const std::size_t position = Position();
    if (left > 0 && m_cur != m_window.data()) std::memmove(m_window.data(), m_cur, left);
    // The inner min keeps the subtraction from wrapping; reads never go past m_size, so bytes
    // after it are never fetched.
    const std::size_t wanted = std::min(m_window.size() - left, m_size - std::min(m_size, position + left));
    const std::size_t got = wanted > 0 ? std::fread(m_window.data() + left, 1, wanted, m_file) : 0;
    m_windowPosition = position;
    m_begin = m_window.data();
    m_cur = m_begin;
    m_end = m_begin + left + got;
    return got > 0;
}

// A short fread may bring fewer than n bytes, hence the loop; an n larger than the window could
// never fit and throws at once.
const std::uint8_t* BinaryReader::TakeAfterRefill(std::size_t n) {
    while (static_cast<std::size_t>(m_end - m_cur) < n)
        if (n > m_window.size() || !Refill()) throw kShortRead;
    const std::uint8_t* at = m_cur;
    m_cur += n;
    return at;
}

void BinaryReader::ReadBytes(void* out, std::size_t size) {
    // Checking up front throws before anything is copied; the loop then copies window by window,
    // so sizes above kWindowSize work.
    if (size > Remaining()) throw kShortRead;
    auto* to = static_cast<std::uint8_t*>(out);
    for (;;) {
        const std::size_t piece = std::min(size, static_cast<std::size_t>(m_end - m_cur));
        if (piece > 0) std::memcpy(to, m_cur, piece);
        m_cur += piece;
        to += piece;
        size -= piece;
        if (size == 0) return;
        if (!Refill()) throw kShortRead;
    }
}

// Low half first, as WriteDouble writes it; the bits are copied, so NaNs and infinities come back
// as stored.
double BinaryReader::ReadDouble() {
    const std::uint64_t low = ReadUInt32();
    const std::uint64_t high = ReadUInt32();
    const std::uint64_t bits = low | (high << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string BinaryReader::ReadString() {
    std::string text;
    for (;;) {
        const std::size_t at_hand = std::min(static_cast<std::size_t>(m_end - m_cur), Remaining());
        // With no zero at hand the bytes are kept and the window refilled; no terminator before
        // the end throws kShortRead.
        const void* zero = at_hand > 0 ? std::memchr(m_cur, 0, at_hand) : nullptr;
        if (zero) {
            const auto* stop = static_cast<const std::uint8_t*>(zero);
            text.append(reinterpret_cast<const char*>(m_cur), static_cast<std::size_t>(stop - m_cur));
            // Steps past the terminator so the next read starts after it.
            m_cur = stop + 1;
            return text;
        }
        text.append(reinterpret_cast<const char*>(m_cur), at_hand);
        m_cur += at_hand;
        if (!Refill()) throw kShortRead;
    }
}

void BinaryReader::ReadValuePair(double* minimum, double* maximum) {
    *minimum = ReadDouble();
    *maximum = ReadDouble();
}

LogFont BinaryReader::ReadFont() {
    LogFont font;
    font.height = ReadInt32();
    font.width = ReadInt32();
    font.escapement = ReadInt32();
    font.orientation = ReadInt32();
    font.weight = ReadInt32();
    // The eight flag bytes come as one block in LogFont's member order.
    std::uint8_t flags[8];
    ReadBytes(flags, sizeof flags);
    font.italic = flags[0];
    font.underline = flags[1];
    font.strikeOut = flags[2];
    font.charSet = flags[3];
    font.outPrecision = flags[4];
    font.clipPrecision = flags[5];
    font.quality = flags[6];
    font.pitchAndFamily = flags[7];
    ReadBytes(font.faceName, sizeof font.faceName);
    // A face name from a file may lack its terminator.
    font.faceName[kFaceNameSize - 1] = '\0';
    return font;
}
