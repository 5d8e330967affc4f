/*
 * Holds one process-wide reporter for steps that never ran; ReportUnrunStep hands each report to
 * it, or, with none set, prints the queuing file and line to stderr and aborts.
 */
#include "document/unrun_steps.h"

#include <cstdio>
#include <cstdlib>

namespace {
UnrunStepReporter g_reporter = nullptr;
}

UnrunStepReporter SetUnrunStepReporter(UnrunStepReporter reporter) {
    UnrunStepReporter previous = g_reporter;
    g_reporter = reporter;
    return previous;
}

void ReportUnrunStep(const StepSource& queued, const char* what) {
    if (g_reporter) {
        g_reporter(queued, what);
        return;
    }
    std::fprintf(stderr, "%s:%u: %s\n", queued.file, static_cast<unsigned>(queued.line), what);
    std::abort();
}
