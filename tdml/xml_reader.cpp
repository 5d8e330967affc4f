#include "tdml/xml_reader.h"

#include <algorithm>
#include <cstring>

namespace tdml {

namespace {

constexpr std::size_t kBlock = 1u << 16;

bool IsNameChar(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == ':' || c >= 0x80;
}

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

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

bool SameName(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

XmlReader::XmlReader(std::FILE* stream) : m_stream(stream) { m_buf.resize(kBlock); }

XmlReader::XmlReader(const char* data, std::size_t size) : m_buf(data, data + size), m_end(size), m_eof(true) {}

bool XmlReader::Refill() {
    if (m_eof || !m_stream) return false;
    // Keep the last characters of the current line for error excerpts.
    std::size_t start = m_pos;
    while (start > 0 && m_buf[start - 1] != '\n' && m_pos - start < 20) --start;
    std::string head(m_buf.data() + start, m_pos - start);
    if (start == 0 && head.size() < 20) head = m_lineHead + head;
    if (head.size() > 20) head.erase(0, head.size() - 20);
    m_lineHead = head;
    m_pos = 0;
    m_end = std::fread(m_buf.data(), 1, m_buf.size(), m_stream);
    if (m_end == 0) {
        m_eof = true;
        return false;
    }
    return true;
}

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
    for (std::size_t i = m_pos; i < m_end && out.size() < 80 && m_buf[i] != '\n'; ++i) out += m_buf[i];
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return out;
}

void XmlReader::SkipBlanks() {
    while (IsBlank(Peek())) Get();
}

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
                if (cp > 0x10FFFF) ok = false;
            }
            if (ok && cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
                Get();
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
    for (char c : ref)
        if (!Append(out, c)) return false;
    return true;
}

bool XmlReader::ReadAttributeValue(std::string& out) {
    out.clear();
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
        if (c == '\r') {
            if (Peek() == '\n') continue;  // CR LF counts once
            c = ' ';
        }
        if (c == '\n' || c == '\t') c = ' ';
        if (!Append(out, static_cast<char>(c))) return false;
    }
}

bool XmlReader::ReadStartTag() {
    m_attrs.clear();
    m_selfClosing = false;
    if (!ReadName(m_name)) return false;
    for (;;) {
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
        if (m_attrs.size() >= kMaxAttributes) return Fail("too many attributes");
        XmlAttribute a;
        if (!ReadName(a.name)) return false;
        SkipBlanks();
        if (Get() != '=') return Fail("\"=\" expected after an attribute name");
        SkipBlanks();
        if (!ReadAttributeValue(a.value)) return false;
        m_attrs.push_back(std::move(a));
    }
    if (!m_selfClosing) {
        if (static_cast<int>(m_open.size()) >= kMaxDepth) return Fail("elements nested too deeply");
        m_open.push_back(m_name);
    }
    return true;
}

bool XmlReader::ReadEndTag() {
    if (!ReadName(m_name)) return false;
    SkipBlanks();
    if (Get() != '>') return Fail("\">\" expected to close an end tag");
    m_attrs.clear();
    m_selfClosing = false;
    // An end tag closes the innermost open element (names compare without case).
    if (m_open.empty()) return Fail("end tag without a start tag");
    if (!SameName(m_open.back(), m_name.c_str())) return Fail("end tag does not match the open element");
    m_open.pop_back();
    return true;
}

bool XmlReader::SkipUntil(const char* terminator) {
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
            m_text.resize(m_text.size() - 2);
            return true;
        }
        brackets = (c == ']') ? brackets + 1 : 0;
        if (c == '\r') {
            if (Peek() == '\n') continue;
            c = '\n';
        }
        if (!Append(m_text, static_cast<char>(c))) return false;
    }
}

bool XmlReader::SkipDoctype() {
    // After "<!DOCTYPE": quoted literals and an internal subset in brackets, up to ">".
    int bracket = 0;
    for (;;) {
        int c = Get();
        if (c < 0) return Fail("end of file inside the document type");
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
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_attrs.clear();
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
            if (q == e) continue;
            if (*q == '<') {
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
                if (Peek() != '\n' && !Append(m_text, '\n')) return XmlEvent::Error;
            } else if (!Append(m_text, static_cast<char>(c))) {
                return XmlEvent::Error;
            }
        }
        if (m_failed) return XmlEvent::Error;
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
                if (!SkipUntil("[CDATA[")) return XmlEvent::Error;
                if (!ReadCdata()) return XmlEvent::Error;
                continue;
            }
            if (!SkipDoctype()) return XmlEvent::Error;
            continue;
        }
        if (c == '?') {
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
