/*
 * Pulls XML from a stdio stream, read in 256 KiB blocks, or from a copied memory block, and
 * returns one event per Next call: start tag, end tag, text, end or error. Next gathers text up to
 * markup, skips comments, processing instructions and the document type, and hands tags to
 * ReadStartTag and ReadEndTag, which try an in-place scan of the buffer before a
 * character-by-character read. A stack of open names checks each end tag, and a self-closing tag
 * yields its end tag on the following call. The first failure is kept, and every later call
 * returns Error.
 */
#include "tdml/xml_reader.h"

#include <algorithm>
#include <cstring>

namespace tdml {

namespace {

// Block size for reads from a stream: 2^18 = 262144 bytes.
constexpr std::size_t kBlock = 1u << 18;

// Bytes allowed in names: ASCII letters, digits, ".", "-", "_", ":" and every byte from 0x80, so
// UTF-8 names pass without decoding; the table is built at compile time.
struct NameChars {
    bool is[256] = {};
    constexpr NameChars() {
        for (int c = 0; c < 256; ++c)
            is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || c == ':' || c >= 0x80;
    }
};
constexpr NameChars kNameChars;

// What ends the plain run of an attribute value: either quote, or what the value may not hold
// as it stands (a reference, a line end, a tab, "<", NUL).
struct ValueStops {
    bool is[256] = {};
    constexpr ValueStops() {
        for (unsigned char c : {'"', '\'', '&', '<', '\0', '\r', '\n', '\t'}) is[c] = true;
    }
};
constexpr ValueStops kValueStops;

// c is a byte or -1 (the end of the file).
inline bool IsNameChar(int c) { return c >= 0 && kNameChars.is[c]; }

// The four XML blank characters; -1, the end of the file, is not one of them.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Encodes a code point as 1 to 4 UTF-8 bytes; 0xE9 gives 0xC3 0xA9. The caller keeps cp at most
// 0x10FFFF and outside the surrogates.
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Only sizes the buffer; data comes in by Refill. The attribute table and the store, a name and a
// value string per attribute, are sized once for kMaxAttributes.
XmlReader::XmlReader(std::FILE* stream)
    : m_stream(stream),
      m_attrs(std::make_unique<XmlAttribute[]>(kMaxAttributes)),
      m_store(std::make_unique<std::string[]>(2 * kMaxAttributes)) {
    m_buf.resize(kBlock);
}

// The whole input is copied in and marked as at end of file, so Refill never reads and the buffer
// never moves.
XmlReader::XmlReader(const char* data, std::size_t size)
    : m_buf(data, data + size),
      m_end(size),
      m_eof(true),
      m_attrs(std::make_unique<XmlAttribute[]>(kMaxAttributes)),
      m_store(std::make_unique<std::string[]>(2 * kMaxAttributes)) {}

bool XmlReader::Refill() {
    if (m_eof || !m_stream) return false;
    // Keep the last characters of the current line for error excerpts.
    std::size_t start = m_pos;
    while (start > 0 && m_buf[start - 1] != '\n' && m_pos - start < 20) --start;
    std::string head(m_buf.data() + start, m_pos - start);
    // When the line began before this block, the head kept last time is joined in front, then cut
    // to its last 20 characters.
    if (start == 0 && head.size() < 20) head = m_lineHead + head;
    if (head.size() > 20) head.erase(0, head.size() - 20);
    m_lineHead = head;
    m_pos = 0;
    // The block is read from offset 0 over the old data; a short read is accepted, and only zero
    // bytes marks the end.
    m_end = std::fread(m_buf.data(), 1, m_buf.size(), m_stream);
    if (m_end == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

// Keeps only the first reason, so a later failure does not hide the cause; returns false so that
// callers can return it directly.
bool XmlReader::Fail(const char* why) {
    if (!m_failed) {
        m_failed = true;
        m_error = why;
    }
    return false;
}

std::string XmlReader::Excerpt() const {
    // Up to 20 characters of the line before the position, then the rest of the line.
    std::size_t start = m_pos;
    while (start > 0 && m_buf[start - 1] != '\n' && m_pos - start < 20) --start;
    std::string out(m_buf.data() + start, m_pos - start);
    if (start == 0 && out.size() < 20) {
        out = m_lineHead + out;
        if (out.size() > 20) out.erase(0, out.size() - 20);
    }
    // The rest of the line is added until the excerpt reaches 80 characters or the data in the
    // buffer ends.
    for (std::size_t i = m_pos; i < m_end && out.size() < 80 && m_buf[i] != '\n'; ++i) out += m_buf[i];
    // Line ends and tabs become spaces so that the excerpt fits on one line.
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return out;
}

void XmlReader::SkipBlanks() {
    while (IsBlank(Peek())) Get();
}

// Fails on an empty name or on one longer than kMaxNameLength, consuming nothing past the limit.
bool XmlReader::ReadName(std::string& out) {
    out.clear();
    while (IsNameChar(Peek())) {
        if (out.size() >= kMaxNameLength) return Fail("name too long");
        out += static_cast<char>(Get());
    }
    if (out.empty()) return Fail("name expected");
    return true;
}

// After "&": a predefined entity or a character reference; anything else stays as written.
bool XmlReader::ReadReference(std::string& out) {
    std::string ref;
    // At most 12 characters are collected, so a longer reference never reaches ";" here and is
    // kept as text.
    while (ref.size() < 12) {
        int c = Peek();
        if (c == ';' || c < 0 || !(IsNameChar(c) || c == '#')) break;
        ref += static_cast<char>(Get());
    }
    if (Peek() == ';') {
        static const struct {
            const char* name;
            char ch;
        } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& p : kPredefined)
            if (ref == p.name) {
                Get();
                return Append(out, p.ch);
            }
        // A numeric reference is decimal after "#" and hex after "#x" (lowercase x only); "&#x41;"
        // and "&#65;" both give "A".
        if (ref.size() > 1 && ref[0] == '#') {
            unsigned long cp = 0;
            bool hex = ref[1] == 'x';
            std::size_t i = hex ? 2 : 1;
            bool ok = i < ref.size();
            for (; ok && i < ref.size(); ++i) {
                char c = ref[i];
                int d = (c >= '0' && c <= '9') ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
                if (d < 0) ok = false;
                else cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
                // The range is checked after every digit, so cp cannot overflow.
                if (cp > 0x10FFFF) ok = false;
            }
            // Zero and the surrogate range are refused like a bad digit.
            if (ok && cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                Get();
                // Four bytes is the longest UTF-8 sequence, so the check allows for it.
                if (out.size() + 4 > kMaxTextLength) return Fail("text too long");
                AppendUtf8(out, cp);
                return true;
            }
        }
    }
    // "&name;" that is no predefined entity nor a character: the file would need a declaration
    // this reader does not read, so it is refused rather than kept as a name.
    if (Peek() == ';') return Fail("undeclared entity or bad character reference");
    // A bare "&" (older writers left them): keep the text as it stands.
    if (!Append(out, '&')) return false;
    // "a & b" keeps "&", and "a &b c" keeps "&b".
    for (char c : ref)
        if (!Append(out, c)) return false;
    return true;
}

bool XmlReader::ReadAttributeValue(std::string& out) {
    out.clear();
    // The value keeps the quote it opened with; the other quote kind is plain text inside it.
    int quote = Get();
    if (quote != '"' && quote != '\'') return Fail("attribute value without quotes");
    for (;;) {
        int c = Get();
        if (c < 0) return Fail("attribute value not closed");
        if (c == quote) return true;
        if (c == '&') {
            if (!ReadReference(out)) return false;
            continue;
        }
        if (c == '<') return Fail("\"<\" inside an attribute value");
        if (c == 0) return Fail("NUL byte inside an attribute value");
        // Line ends and tabs in a value become single spaces: CR LF, a lone CR, LF and tab each
        // give one.
        if (c == '\r') {
            if (Peek() == '\n') continue;  // CR LF counts once
            c = ' ';
        }
        if (c == '\n' || c == '\t') c = ' ';
        if (!Append(out, static_cast<char>(c))) return false;
    }
}

// The common tag, whole in the buffer and with values that need no decoding, is read in place.
// Anything else (a tag across the buffer's end, a reference or line end in a value, a mistake)
// leaves the position as it was and returns false, and the tag is read character by character,
// which reports any error where it stands.
bool XmlReader::ScanStartTag() {
    const char* const b = m_buf.data();
    const char* const e = b + m_end;
    const char* p = b + m_pos;
    // Line ends are counted aside and added to m_line only when the scan succeeds.
    int lines = 0;
    auto skipBlanks = [&] {
        while (p < e && IsBlank(static_cast<unsigned char>(*p))) {
            if (*p == '\n') ++lines;
            ++p;
        }
    };
    auto scanName = [&]() -> std::string_view {
        const char* n = p;
        while (p < e && IsNameChar(static_cast<unsigned char>(*p))) ++p;
        // A name that reaches the buffer's end might go on in the next block, so it counts as a
        // failure here.
        if (p == e || static_cast<std::size_t>(p - n) > kMaxNameLength) return {};
        return std::string_view(n, static_cast<std::size_t>(p - n));
    };
    m_attrCount = 0;
    const std::string_view name = scanName();
    if (name.empty()) return false;
    bool selfClosing = false;
    for (;;) {
        const char* before = p;
        skipBlanks();
        if (p == e) return false;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/') {
            if (p + 1 == e || p[1] != '>') return false;
            p += 2;
            selfClosing = true;
            break;
        }
        // An attribute needs a blank before it and room in the table; when either is missing the
        // tag falls back to the slow read, which reports the error.
        if (p == before || m_attrCount >= kMaxAttributes) return false;
        const std::string_view attr = scanName();
        if (attr.empty()) return false;
        skipBlanks();
        if (p == e || *p != '=') return false;
        ++p;
        skipBlanks();
        if (p == e || (*p != '"' && *p != '\'')) return false;
        const char quote = *p++;
        const char* v = p;
        for (;;) {
            while (p < e && !kValueStops.is[static_cast<unsigned char>(*p)]) ++p;
            if (p == e || *p == quote) break;
            // Only the quote that is not the value's own may appear; any other stop character
            // means the value needs decoding.
            if (*p != '"' && *p != '\'') return false;
            ++p;  // the other quote
        }
        if (p == e || static_cast<std::size_t>(p - v) > kMaxTextLength) return false;
        // The name and value are views into the buffer, valid only until it is refilled.
        m_attrs[m_attrCount++] = {attr, std::string_view(v, static_cast<std::size_t>(p - v))};
        ++p;
    }
    // Nothing is committed until the whole tag is scanned, so a failure leaves the reader as it
    // was.
    m_name.assign(name);
    m_selfClosing = selfClosing;
    m_line += lines;
    m_pos = static_cast<std::size_t>(p - b);
    return true;
}

bool XmlReader::ReadStartTag() {
    if (!ScanStartTag()) {
        m_attrCount = 0;
        m_selfClosing = false;
        if (!ReadName(m_name)) return false;
        for (;;) {
            // Whether a blank came before is noted before skipping, so that one is required
            // between attributes.
            bool blank = IsBlank(Peek());
            SkipBlanks();
            int c = Peek();
            if (c < 0) return Fail("end of file inside a tag");
            if (c == '>') {
                Get();
                break;
            }
            if (c == '/') {
                Get();
                if (Get() != '>') return Fail("\">\" expected after \"/\"");
                m_selfClosing = true;
                break;
            }
            if (!blank) return Fail("blank expected between attributes");
            if (m_attrCount >= kMaxAttributes) return Fail("too many attributes");
            // The buffer may be refilled while the tag is read: names and values are kept aside.
            std::string& name = m_store[2 * m_attrCount];
            std::string& value = m_store[2 * m_attrCount + 1];
            if (!ReadName(name)) return false;
            SkipBlanks();
            if (Get() != '=') return Fail("\"=\" expected after an attribute name");
            SkipBlanks();
            if (!ReadAttributeValue(value)) return false;
            m_attrs[m_attrCount++] = {name, value};
        }
    }
    if (!m_selfClosing) {
        // Only elements that stay open are pushed, bounded by kMaxDepth; a self-closing tag is
        // never pushed, since Next reports its end tag at once.
        if (static_cast<int>(m_open.size()) >= kMaxDepth) return Fail("elements nested too deeply");
        m_open.push_back(m_name);
    }
    return true;
}

// After "</": the name, blanks and ">" whole in the buffer, read in place; false (nothing
// consumed) otherwise.
bool XmlReader::ScanEndTag() {
    const char* const b = m_buf.data();
    const char* const e = b + m_end;
    const char* p = b + m_pos;
    const char* n = p;
    while (p < e && IsNameChar(static_cast<unsigned char>(*p))) ++p;
    const std::size_t length = static_cast<std::size_t>(p - n);
    if (length == 0 || length > kMaxNameLength) return false;
    int lines = 0;
    for (; p < e && IsBlank(static_cast<unsigned char>(*p)); ++p)
        if (*p == '\n') ++lines;
    if (p == e || *p != '>') return false;
    m_name.assign(n, length);
    m_line += lines;
    m_pos = static_cast<std::size_t>(p + 1 - b);
    return true;
}

bool XmlReader::ReadEndTag() {
    if (!ScanEndTag()) {
        if (!ReadName(m_name)) return false;
        SkipBlanks();
        if (Get() != '>') return Fail("\">\" expected to close an end tag");
    }
    m_attrCount = 0;
    m_selfClosing = false;
    // An end tag closes the innermost open element (names compare without case).
    if (m_open.empty()) return Fail("end tag without a start tag");
    if (!SameName(m_open.back(), m_name)) return Fail("end tag does not match the open element");
    m_open.pop_back();
    return true;
}

bool XmlReader::SkipUntil(const char* terminator) {
    // Consumes input through the terminator, tracking how much of it has been matched so far;
    // fails at end of file.
    std::size_t n = std::strlen(terminator), matched = 0;
    while (matched < n) {
        int c = Get();
        if (c < 0) return Fail("end of file inside markup");
        if (c == terminator[matched]) ++matched;
        else matched = (c == terminator[0]) ? 1 : 0;
    }
    return true;
}

bool XmlReader::ReadCdata() {
    // After "<![CDATA[": everything up to "]]>" is text as it stands.
    int brackets = 0;
    for (;;) {
        int c = Get();
        if (c < 0) return Fail("end of file inside CDATA");
        if (c == '>' && brackets >= 2) {
            // The two closing brackets were already appended, so they are cut off.
            m_text.resize(m_text.size() - 2);
            return true;
        }
        brackets = (c == ']') ? brackets + 1 : 0;
        // CR LF becomes LF, and a lone CR becomes LF.
        if (c == '\r') {
            if (Peek() == '\n') continue;
            c = '\n';
        }
        // The text goes into m_text, so it joins the plain text that follows it, up to the next
        // markup, in one Text event.
        if (!Append(m_text, static_cast<char>(c))) return false;
    }
}

bool XmlReader::SkipDoctype() {
    // After "<!DOCTYPE": quoted literals and an internal subset in brackets, up to ">".
    int bracket = 0;
    for (;;) {
        int c = Get();
        if (c < 0) return Fail("end of file inside the document type");
        // Quoted literals are skipped whole, so brackets and ">" inside them do not count.
        if (c == '"' || c == '\'') {
            int q = c;
            do {
                c = Get();
                if (c < 0) return Fail("end of file inside the document type");
            } while (c != q);
        } else if (c == '[') {
            ++bracket;
        } else if (c == ']') {
            if (bracket > 0) --bracket;
        } else if (c == '>' && bracket == 0) {
            return true;
        } else if (c == '<' && bracket > 0 && Peek() == '!') {
            Get();
            if (Peek() == '-') {
                Get();
                if (Get() != '-') return Fail("bad comment");
                if (!SkipUntil("-->")) return false;
            }
        }
    }
}

XmlEvent XmlReader::Next() {
    if (m_failed) return XmlEvent::Error;
    // After a self-closing tag, this call reports its end tag.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_attrCount = 0;
        m_selfClosing = false;
        return XmlEvent::EndTag;
    }
    m_text.clear();
    for (;;) {
        // Text up to the next markup.
        while (m_pos < m_end || Refill()) {
            const char* p = m_buf.data() + m_pos;
            const char* e = m_buf.data() + m_end;
            const char* q = p;
            while (q < e && *q != '<' && *q != '&' && *q != '\r' && *q != '\n' && *q != '\0') ++q;
            if (q > p) {
                if (m_text.size() + static_cast<std::size_t>(q - p) > kMaxTextLength) {
                    Fail("text too long");
                    return XmlEvent::Error;
                }
                m_text.append(p, q);
                m_pos += static_cast<std::size_t>(q - p);
            }
            // The run reached the end of the data: refill and go on collecting.
            if (q == e) continue;
            if (*q == '<') {
                // Text before markup is returned first, leaving the position at "<", so the next
                // call starts with the markup.
                if (!m_text.empty()) return XmlEvent::Text;
                break;
            }
            int c = Get();
            if (c == 0) {
                Fail("NUL byte in the text");
                return XmlEvent::Error;
            }
            if (c == '&') {
                if (!ReadReference(m_text)) return XmlEvent::Error;
            } else if (c == '\r') {
                // CR LF keeps only the LF, taken on the next pass; a lone CR becomes LF.
                if (Peek() != '\n' && !Append(m_text, '\n')) return XmlEvent::Error;
            } else if (!Append(m_text, static_cast<char>(c))) {
                return XmlEvent::Error;
            }
        }
        if (m_failed) return XmlEvent::Error;
        // At end of input any pending text is reported first, then End.
        if (Peek() < 0) {
            if (!m_text.empty()) return XmlEvent::Text;
            return XmlEvent::End;
        }
        // Markup; a text run before it was reported already.
        Get();  // '<'
        int c = Peek();
        if (c == '!') {
            Get();
            if (Peek() == '-') {
                Get();
                if (Get() != '-') {
                    Fail("bad comment");
                    return XmlEvent::Error;
                }
                if (!SkipUntil("-->")) return XmlEvent::Error;
                continue;
            }
            if (Peek() == '[') {
                // Everything through "[CDATA[" is consumed without checking what it is; the
                // section's text then joins m_text.
                if (!SkipUntil("[CDATA[")) return XmlEvent::Error;
                if (!ReadCdata()) return XmlEvent::Error;
                continue;
            }
            // Any other "<!" is taken as a document type declaration and skipped.
            if (!SkipDoctype()) return XmlEvent::Error;
            continue;
        }
        if (c == '?') {
            // The XML declaration and processing instructions are skipped whole.
            if (!SkipUntil("?>")) return XmlEvent::Error;
            continue;
        }
        if (c == '/') {
            Get();
            if (!ReadEndTag()) return XmlEvent::Error;
            return XmlEvent::EndTag;
        }
        if (!ReadStartTag()) return XmlEvent::Error;
        if (m_selfClosing) m_pendingEnd = true;
        return XmlEvent::StartTag;
    }
}

}  // namespace tdml
