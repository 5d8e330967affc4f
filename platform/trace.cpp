/*
 * Formats each trace line with StringPrintfV and hands it to the installed sink. With no sink, the
 * line goes to standard error if the variable was set at the first call. Otherwise it is dropped
 * before formatting.
 */
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/number_format.h"

namespace {
TraceSink g_sink;
}

void SetTraceSink(TraceSink sink) { g_sink = std::move(sink); }

void Trace(const char* format, ...) {
    static const bool toStandardError = std::getenv("VELMORA_TRACE") != nullptr;
    if (!g_sink && !toStandardError) return;
    va_list args;
    va_start(args, format);
    const std::string line = StringPrintfV(format, args);
    va_end(args);
    if (g_sink)
        g_sink(line);
    else
        std::fputs(line.c_str(), stderr);
}

ScopedTraceCapture::ScopedTraceCapture() {
    SetTraceSink([this](const std::string& line) { m_lines.push_back(line); });
}

// The sink is cleared, not set back to an earlier one.
ScopedTraceCapture::~ScopedTraceCapture() { SetTraceSink(nullptr); }
