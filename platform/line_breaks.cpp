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
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}
