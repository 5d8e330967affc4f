#pragma once
// Case-insensitive text functions shared by the program and the TDML library (ASCII folding).
#include <cstddef>
#include <string>
#include <string_view>

// Non-overlapping occurrences of needle in text, compared with case; 0 for an empty needle.
int CountOccurrences(const char* text, const char* needle);
// text with every occurrence of find (any case) replaced; a replacement is never searched again.
std::string ReplaceNoCase(const char* text, const char* find, const char* replace);
// ReplaceNoCase of the buffer's text written back into it, cut to fit size - 1 characters.
void ReplaceNoCaseBuf(char* buffer, std::size_t size, const char* find, const char* replace);
template <std::size_t N>
void ReplaceNoCaseBuf(char (&buffer)[N], const char* find, const char* replace) {
    ReplaceNoCaseBuf(buffer, N, find, replace);
}
// The first occurrence of needle in text, any case, as a pointer into text; none when absent.
const char* StrStrNoCase(const char* text, const char* needle);
inline char* StrStrNoCase(char* text, const char* needle) {
    return const_cast<char*>(StrStrNoCase(static_cast<const char*>(text), needle));
}
// The length of text cut to at most `most` bytes, never inside a character of several bytes.
inline std::size_t CharacterCut(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text.size();
    while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
    return most;
}
