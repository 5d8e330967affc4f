#pragma once
// The debugger-output channel: internal notes nobody but a developer reads. Silent unless the
// environment variable VELMORA_TRACE is set (then standard error) or a capture is installed.
#include <functional>
#include <string>
#include <vector>

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

using TraceSink = std::function<void(const std::string&)>;
void SetTraceSink(TraceSink sink);

// Collects every trace line for its lifetime.
class ScopedTraceCapture {
public:
    ScopedTraceCapture();
    ~ScopedTraceCapture();
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};
