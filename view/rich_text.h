#pragma once
// The inline markup of names, separators, headers, footers, annotations and drawing texts, the
// header fields and line splitting. Tags are switches: <B> <I> <U> <S> <SUB> <-> and their ends.
#include <string>
#include <string_view>
#include <vector>

namespace view {

struct RichPiece {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool sub = false;
    bool overline = false;
};

// The text cut at its tags; each piece carries the flags in force for it. Empty pieces are left out.
std::vector<RichPiece> ParseRichText(std::string_view text);
// The text with every tag removed.
std::string StripRichTags(std::string_view text);
bool ContainsSubTag(std::string_view text);

struct HeaderFieldValues {
    std::string author, company, revision, subject, title, version, docnum;
    int day = 1;    // 1..31
    int month = 0;  // 0..11
    int year = 2006;
};

// Replaces the property keys (case-insensitive) and each "%date" or "%date(format)".
std::string ExpandHeaderFields(std::string_view text, const HeaderFieldValues& values);
// Splits at every CR LF; one line more than there are CR LF pairs.
std::vector<std::string> SplitLines(std::string_view text);
// The line with the most characters (markup included); the first of equals.
std::size_t LongestLineIndex(const std::vector<std::string>& lines);

}  // namespace view
