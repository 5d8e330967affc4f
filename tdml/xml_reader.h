#pragma once
// A small streaming XML reader for TDML files: start tags with their attributes, end tags and
// text, read from a stdio stream in blocks. It accepts standard XML (comments, CDATA,
// processing instructions, a document type with an internal subset, self-closing tags, single-
// or double-quoted attribute values over several lines, the predefined entities and numeric
// character references, CR LF line ends) and stays forgiving where older TDML writers were
// sloppy: element names compare without case and a bare "&" is kept as it stands. What no
// writer produces is refused: an end tag that does not close the innermost open element, an
// "&name;" that is no predefined entity, a NUL byte. Nothing is held beyond the current token and the stack of
// open element names, and both are bounded, so no file can make it hang or eat memory.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/text_limits.h"

namespace tdml {

// Views into the reader's buffer or its own storage, valid until the next call of Next().
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

// The attributes of the current tag, in file order.
class XmlAttributes {
public:
    XmlAttributes(const XmlAttribute* first, std::size_t count) : m_first(first), m_count(count) {}
    const XmlAttribute* begin() const { return m_first; }
    const XmlAttribute* end() const { return m_first + m_count; }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    const XmlAttribute* m_first;
    std::size_t m_count;
};

enum class XmlEvent { StartTag, EndTag, Text, End, Error };

class XmlReader {
public:
    // Limits that keep hostile input bounded. A text (attribute value or text run) may be as long
    // as any text the program holds, so that everything the writer writes reads back.
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr std::size_t kMaxTextLength = kMaxFieldTextLength;
    static constexpr std::size_t kMaxAttributes = 256;
    static constexpr int kMaxDepth = 256;

    explicit XmlReader(std::FILE* stream);
    // Reads from a buffer in memory (tests, fuzzing).
    XmlReader(const char* data, std::size_t size);

    XmlEvent Next();

    // The current start or end tag.
    const std::string& Name() const { return m_name; }
    XmlAttributes Attributes() const { return {m_attrs.get(), m_attrCount}; }
    bool SelfClosing() const { return m_selfClosing; }
    // The current text run (entities decoded, CDATA included, CR LF made LF).
    const std::string& Text() const { return m_text; }
    // Why reading stopped, after an Error event.
    const std::string& ErrorText() const { return m_error; }

    // Where the reader stands: the line number (from 1) and the text of the current line
    // around the reading position (up to 20 characters before it, at most 80 in all).
    int Line() const { return m_line; }
    std::string Excerpt() const;
    // Number of elements open at the current position.
    int Depth() const { return static_cast<int>(m_open.size()); }

private:
    int Peek() {
        if (m_pos == m_end && !Refill()) return -1;
        return static_cast<unsigned char>(m_buf[m_pos]);
    }
    int Get() {
        if (m_pos == m_end && !Refill()) return -1;
        int c = static_cast<unsigned char>(m_buf[m_pos++]);
        if (c == '\n') ++m_line;
        return c;
    }
    bool Refill();
    bool Fail(const char* why);
    bool ReadName(std::string& out);
    bool ReadReference(std::string& out);
    bool ReadAttributeValue(std::string& out);
    bool ReadStartTag();
    bool ScanStartTag();
    bool ReadEndTag();
    bool ScanEndTag();
    bool SkipUntil(const char* terminator);
    bool ReadCdata();
    bool SkipDoctype();
    void SkipBlanks();
    bool Append(std::string& out, char c) {
        if (out.size() >= kMaxTextLength) return Fail("text too long");
        out += c;
        return true;
    }

    std::FILE* m_stream = nullptr;
    std::vector<char> m_buf;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    int m_line = 1;
    std::string m_lineHead;  // the last characters of the current line before the buffer start

    std::string m_name;
    std::unique_ptr<XmlAttribute[]> m_attrs;  // kMaxAttributes of them
    std::size_t m_attrCount = 0;
    // Names and values of a tag read across a refill, or with references or line ends to decode:
    // two per attribute, so that no view into them moves while the tag is read.
    std::unique_ptr<std::string[]> m_store;
    bool m_selfClosing = false;
    bool m_pendingEnd = false;  // a self-closing tag reports its end tag next
    std::string m_text;
    std::string m_error;
    std::vector<std::string> m_open;
    bool m_failed = false;
};

// Case-insensitive comparison of ASCII names.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace tdml
