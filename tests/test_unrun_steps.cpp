// A dialog step a test queued that never ran fails the test running, at the line that queued it.
#include <gtest/gtest.h>

#include "document/unrun_steps.h"

namespace {

void FailTheTest(const StepSource& queued, const char* what) {
    ADD_FAILURE_AT(queued.file, static_cast<int>(queued.line)) << what;
}

const UnrunStepReporter installed = SetUnrunStepReporter(FailTheTest);

}  // namespace
