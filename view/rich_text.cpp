/*
 * Splits marked-up text into runs that carry formatting flags, and also strips or detects tags,
 * expands header fields, splits text into lines and finds the longest line. ParseRichText calls
 * FindTag, which tests each '<' against kTags without regard to case. Its six-entry flag array is
 * local, so every call starts with all flags off. StripRichTags is built on that parse.
 * ExpandHeaderFields uses FindNoCase and ReplaceAllNoCase to substitute the property keys and then
 * formats each %date key with strftime.
 */
#include "view/rich_text.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace view {
namespace {

struct Tag {
    const char* text;
    int flag;   // 0 bold, 1 italic, 2 underline, 3 strike, 4 sub, 5 overline
    bool on;
};
// Table order decides between tags found at the same place.
constexpr Tag kTags[] = {
    {"<B>", 0, true},     {"</B>", 0, false}, {"<I>", 1, true},   {"</I>", 1, false},
    {"<U>", 2, true},     {"</U>", 2, false}, {"<S>", 3, true},   {"</S>", 3, false},
    {"<SUB>", 4, true},   {"</SUB>", 4, false}, {"<->", 5, true}, {"</->", 5, false},
};

// Compares key against text starting at index at, comparing the upper-case forms of unsigned char
// values; returns false when the key would run past the end of text.
bool MatchNoCase(std::string_view text, std::size_t at, const char* key) {
    const std::size_t n = std::strlen(key);
    if (at + n > text.size()) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != std::toupper(static_cast<unsigned char>(key[i])))
            return false;
    return true;
}

// The earliest tag at or after pos; npos when none.
std::size_t FindTag(std::string_view text, std::size_t pos, const Tag** found) {
    for (std::size_t i = pos; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        for (const Tag& t : kTags)
            if (MatchNoCase(text, i, t.text)) {
                *found = &t;
                return i;
            }
    }
    return std::string_view::npos;
}

std::size_t FindNoCase(std::string_view text, std::string_view key, std::size_t from) {
    // An empty key returns npos, so ReplaceAllNoCase with an empty key replaces nothing instead of
    // matching at every position.
    if (key.empty()) return std::string_view::npos;
    for (std::size_t i = from; i + key.size() <= text.size(); ++i) {
        bool ok = true;
        for (std::size_t j = 0; j < key.size() && ok; ++j)
            ok = std::tolower(static_cast<unsigned char>(text[i + j])) == std::tolower(static_cast<unsigned char>(key[j]));
        if (ok) return i;
    }
    return std::string_view::npos;
}

void ReplaceAllNoCase(std::string& text, std::string_view key, const std::string& value) {
    std::size_t pos = 0;
    while ((pos = FindNoCase(text, key, pos)) != std::string::npos) {
        text.replace(pos, key.size(), value);
        // Searching resumes after the inserted value, so an author value of "%author" is not
        // replaced again.
        pos += value.size();
    }
}

}  // namespace

std::vector<RichPiece> ParseRichText(std::string_view text) {
    std::vector<RichPiece> pieces;
    // Indexed by Tag::flag. Tags do not nest: two openers followed by one closer leave the flag
    // off.
    bool flags[6] = {};
    std::size_t pos = 0;
    while (true) {
        const Tag* tag = nullptr;
        const std::size_t at = FindTag(text, pos, &tag);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        // Text between two adjacent tags is empty and produces no piece.
        if (end > pos) {
            RichPiece p;
            p.text = std::string(text.substr(pos, end - pos));
            p.bold = flags[0];
            p.italic = flags[1];
            p.underline = flags[2];
            p.strike = flags[3];
            p.sub = flags[4];
            p.overline = flags[5];
            pieces.push_back(std::move(p));
        }
        if (at == std::string_view::npos) break;
        flags[tag->flag] = tag->on;
        // The tag's state applies from the next piece on; pos skips the tag's full length, e.g. 5
        // for "<SUB>".
        pos = at + std::strlen(tag->text);
    }
    return pieces;
}

std::string StripRichTags(std::string_view text) {
    std::string out;
    for (const RichPiece& p : ParseRichText(text)) out += p.text;
    return out;
}

bool ContainsSubTag(std::string_view text) { return FindNoCase(text, "<SUB>", 0) != std::string_view::npos; }

std::string ExpandHeaderFields(std::string_view text, const HeaderFieldValues& v) {
    std::string s(text);
    // Keys are replaced in this order over the whole string, so an earlier key's value that
    // contains a later key, such as "%title" or "%date", is expanded as well.
    ReplaceAllNoCase(s, "%author", v.author);
    ReplaceAllNoCase(s, "%company", v.company);
    ReplaceAllNoCase(s, "%revision", v.revision);
    ReplaceAllNoCase(s, "%subject", v.subject);
    ReplaceAllNoCase(s, "%title", v.title);
    ReplaceAllNoCase(s, "%version", v.version);
    ReplaceAllNoCase(s, "%docnum", v.docnum);
    // The date at local midnight, built field by field so no time zone moves it.
    std::tm tm{};
    tm.tm_mday = v.day;
    tm.tm_mon = v.month;
    tm.tm_year = v.year - 1900;
    std::size_t pos = 0;
    while ((pos = FindNoCase(s, "%date", pos)) != std::string::npos) {
        std::size_t keyEnd = pos + 5;
        // Without a "(...)" suffix the format is month/day/two-digit year. "%date(%Y)" takes
        // everything up to the first ')' as the format. An unclosed '(' leaves the key as plain
        // "%date" with the default format.
        std::string format = "%m/%d/%y";
        if (keyEnd < s.size() && s[keyEnd] == '(') {
            const std::size_t close = s.find(')', keyEnd);
            if (close != std::string::npos) {
                format = s.substr(keyEnd + 1, close - keyEnd - 1);
                keyEnd = close + 1;
            }
        }
        char buf[200] = {};
        // An empty format, as in "%date()", or a result that does not fit buf gives a count of
        // zero, so the key is replaced by nothing.
        const std::size_t n = format.empty() ? 0 : std::strftime(buf, sizeof buf, format.c_str(), &tm);
        const std::string value(buf, n);
        s.replace(pos, keyEnd - pos, value);
        pos += value.size();
    }
    return s;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (true) {
        // Only CR LF splits; a lone CR or LF stays inside the line. Empty text or a trailing CR LF
        // yields a final empty line.
        const std::size_t at = text.find("\r\n", pos);
        if (at == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, at - pos));
        pos = at + 2;
    }
    return lines;
}

std::size_t LongestLineIndex(const std::vector<std::string>& lines) {
    // Returns 0 for an empty vector as well. Only a strictly longer line replaces best.
    std::size_t best = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].size() > lines[best].size()) best = i;
    return best;
}

}  // namespace view
