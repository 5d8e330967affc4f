/*
 * Provides ASCII case-insensitive text helpers for counting, replacing and finding text, reading a
 * null text as empty or as no match. Replacement keeps a lowered copy of the text aligned with the
 * real one, so a position found in the copy also holds in the text.
 */
#include "document/model/text_utils.h"

#include <cstring>

#include "document/model/records.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Lowered(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) c = LowerAscii(c);
    return s;
}

}  // namespace

int CountOccurrences(const char* text, const char* needle) {
    if (!text || !needle || !*needle) return 0;
    const std::size_t len = std::strlen(needle);
    int count = 0;
    // The search resumes past each match, so "aaaa" holds "aa" twice, not three times.
    for (const char* p = std::strstr(text, needle); p; p = std::strstr(p + len, needle)) ++count;
    return count;
}

std::string ReplaceNoCase(const char* text, const char* find, const char* replace) {
    std::string work = text ? text : "";
    if (!find || !*find) return work;
    std::string lower = Lowered(work.c_str());
    const std::string lowerFind = Lowered(find);
    const std::string repl = replace ? replace : "";
    const std::string lowerRepl = Lowered(repl.c_str());
    std::size_t pos = lower.find(lowerFind);
    while (pos != std::string::npos) {
        work.replace(pos, lowerFind.size(), repl);
        lower.replace(pos, lowerFind.size(), lowerRepl);
        // Both strings change by the same lengths and stay aligned. Resuming at pos + repl.size()
        // skips the inserted text, so replacing "a" with "aa" ends.
        pos = lower.find(lowerFind, pos + repl.size());
    }
    return work;
}

void ReplaceNoCaseBuf(char* buffer, std::size_t size, const char* find, const char* replace) {
    if (!buffer || size == 0) return;
    std::string result = ReplaceNoCase(buffer, find, replace);
    CopyInlineText(buffer, size, result.c_str());
}

const char* StrStrNoCase(const char* text, const char* needle) {
    if (!text || !needle) return nullptr;
    // An empty needle matches at the start of text.
    if (!*needle) return text;
    for (const char* start = text; *start; ++start) {
        const char* t = start;
        const char* n = needle;
        while (*t && *n && UpperAscii(*t) == UpperAscii(*n)) ++t, ++n;
        if (!*n) return start;
    }
    return nullptr;
}
