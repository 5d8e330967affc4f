#pragma once
// Row names are compared without regard to case (ASCII letters only); an absent name reads as "".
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
