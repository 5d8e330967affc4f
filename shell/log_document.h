#pragma once
// A log shown in a read-only window: the lines of a ".log" text file.
#include <string>
#include <vector>

#include "platform/doc_view.h"

class CLogDoc : public Document {
public:
    // Reading stops at these bounds (a log is a report, not data: the rest is left out).
    static constexpr std::size_t kMostLines = 200000;
    static constexpr std::size_t kMostLineLength = 4096;

    bool OnNewDocument() override;
    // Reads the file line by line ("\n" or "\r\n" ends a line); false when it cannot be read.
    bool ReadLogFile(const std::string& path);
    int AddLine(const std::string& text);
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};
