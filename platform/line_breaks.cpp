/*
 * Converts line ends between stored CR LF text and edit-control text, and wraps long lines by
 * inserting line feeds.
 */
#include "platform/line_breaks.h"

std::string ToEditLines(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (char c : stored)
        if (c != '\r') out += c;
    return out;
}

std::string FromEditLines(std::string_view edited) {
    std::string out;
    out.reserve(edited.size() + 8);
    for (char c : edited) {
        if (c == '\r') continue;
        // "a\nb" and "a\r\nb" both become "a\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

namespace {
// UTF-8 continuation bytes are 10xxxxxx; counting the others counts characters.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

std::string BreakLongLines(std::string_view text, std::size_t width) {
    if (width == 0) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / width + 1);
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Counted in characters, cut in bytes.
        while (true) {
            std::size_t chars = 0, cut = line.size(), lastBreak = 0, charsAtBreak = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (!StartsCharacter(line[i])) continue;
                // The cut falls on the first byte of the next character, never inside one.
                if (chars == width) {
                    cut = i;
                    break;
                }
                ++chars;
                if (line[i] == '/' || line[i] == ' ') {
                    lastBreak = i + 1;
                    charsAtBreak = chars;
                }
            }
            if (cut == line.size()) break;
            // Width 10: "abcdef ghijk" breaks after the space (7 characters ≥ 5) into "abcdef "
            // and "ghijk"; "abc/defghijklm" has its slash at 4 and is cut at "abc/defghi".
            if (lastBreak > 0 && charsAtBreak >= width / 2) cut = lastBreak;
            out.append(line.substr(0, cut));
            out += '\n';
            line.remove_prefix(cut);
        }
        out.append(line);
        if (lineEnd == text.size()) break;
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}
