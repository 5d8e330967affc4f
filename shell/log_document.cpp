/*
 * Holds a log file's lines for a read-only view, read byte by byte and split at "\n", with a
 * trailing "\r" removed.
 */
#include "shell/log_document.h"

#include <cstdio>

bool CLogDoc::OnNewDocument() {
    Document::OnNewDocument();
    SetTitle("Log Output");
    return true;
}

int CLogDoc::AddLine(const std::string& text) {
    m_lines.push_back(text);
    return 1;
}

bool CLogDoc::ReadLogFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string line;
    bool pending = false;
    int c;
    // Reading ends at kMostLines lines; bytes past kMostLineLength in a line are dropped, but the
    // line still ends at its own "\n".
    while ((c = std::fgetc(f)) != EOF && m_lines.size() < kMostLines) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            AddLine(line);
            line.clear();
            pending = false;
            continue;
        }
        pending = true;
        if (line.size() < kMostLineLength) line += static_cast<char>(c);
    }
    // pending keeps a last line that has no "\n"; a file ending in "\n" adds no empty line.
    if (pending && m_lines.size() < kMostLines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        AddLine(line);
    }
    std::fclose(f);
    return true;
}
