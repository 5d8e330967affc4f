/*
 * Builds message lists of text lines: AddMessageText splits a text at each newline and
 * AppendMessageLine stores each piece as a heap copy, the first as given and the rest indented by
 * ten spaces.
 */
#include <cstring>
#include <string>

#include "document/model/records.h"

void AppendMessageLine(MessageList* list, const char* text, int firstLine) {
    if (!list) return;
    try {
        // Carriage returns become spaces, so no stored line holds one.
        std::string line = firstLine ? std::string() : std::string(10, ' ');
        if (text) line += text;
        for (char& c : line)
            if (c == '\r') c = ' ';
        char* copy = CopyHeapText(line.c_str());
        // If no node can be made, the copy is freed.
        if (!ListAppend(list, copy)) FreeHeapText(copy);
    } catch (...) {
        // Out of memory: the line is lost, as callers expect.
    }
}

void AddMessageText(MessageList** slot, const char* text) {
    if (!slot) return;
    // The list is made on first use; if that fails, the text is dropped.
    if (!*slot) *slot = ListCreate();
    if (!*slot) return;
    const char* piece = text ? text : "";
    int first = 1;
    for (;;) {
        const char* lf = std::strchr(piece, '\n');
        // Example: "a\nb\n" gives "a", then "b" and an empty last line, both indented; a null text
        // gives one empty line.
        std::string line = lf ? std::string(piece, lf) : std::string(piece);
        AppendMessageLine(*slot, line.c_str(), first);
        first = 0;
        if (!lf) break;
        piece = lf + 1;
    }
}
