#pragma once
// Row names are compared without regard to case (ASCII letters only); an absent name reads as "".
#include <cstdint>
#include <string>
#include <string_view>

inline char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameName(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    for (; *a && *b; ++a, ++b)
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
    return *a == *b;
}

// The key under which a name is indexed: the name with ASCII letters folded to lower case.
inline std::string FoldedName(std::string_view name) {
    std::string s(name);
    for (char& c : s) c = FoldAscii(c);
    return s;
}

// A hash of a name with ASCII letters folded: equal for names that compare equal. Different
// names may share it, so whoever indexes by it compares the names too.
inline std::uint64_t FoldedNameHash(const char* name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char* c = name ? name : ""; *c; ++c) h = (h ^ static_cast<unsigned char>(FoldAscii(*c))) * 1099511628211ULL;
    return h;
}
