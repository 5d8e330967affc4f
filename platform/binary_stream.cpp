#include "platform/binary_stream.h"

#include <cstring>
#include <sys/stat.h>

void BinaryWriter::WriteBytes(const void* data, std::size_t size) {
    if (size == 0) return;
    if (m_buffer) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_buffer->insert(m_buffer->end(), bytes, bytes + size);
    } else if (!m_file || std::fwrite(data, 1, size, m_file) != size) {
        m_failed = true;
        return;
    }
    m_written += size;
}

void BinaryWriter::WriteUInt32(std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    WriteBytes(bytes, 4);
}

void BinaryWriter::WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }

void BinaryWriter::WriteDouble(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt32(static_cast<std::uint32_t>(bits));
    WriteUInt32(static_cast<std::uint32_t>(bits >> 32));
}

void BinaryWriter::WriteString(const char* text) {
    if (text) WriteBytes(text, std::strlen(text));
    WriteByte(0);
}

void BinaryWriter::WriteValuePair(double minimum, double maximum) {
    WriteDouble(minimum);
    WriteDouble(maximum);
}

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

BinaryReader::BinaryReader(std::FILE* file) : m_file(file) {
    struct stat info {};
    const long start = file ? std::ftell(file) : -1;
    if (file && start >= 0 && fstat(fileno(file), &info) == 0 && info.st_size >= start)
        m_size = static_cast<std::size_t>(info.st_size - start);
}

std::size_t BinaryReader::Remaining() const { return m_position <= m_size ? m_size - m_position : 0; }

void BinaryReader::ReadBytes(void* out, std::size_t size) {
    if (size > Remaining()) throw kShortRead;
    if (m_file) {
        if (std::fread(out, 1, size, m_file) != size) throw kShortRead;
    } else if (size > 0) {
        std::memcpy(out, m_data + m_position, size);
    }
    m_position += size;
}

std::uint8_t BinaryReader::ReadByte() {
    std::uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

std::uint32_t BinaryReader::ReadUInt32() {
    std::uint8_t b[4];
    ReadBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t BinaryReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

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
        const std::uint8_t c = ReadByte();
        if (c == 0) return text;
        text.push_back(static_cast<char>(c));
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
