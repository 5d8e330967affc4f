#pragma once
// Steps queued for dialogs a test expects to open (ScriptedDialogRunner, ScriptedDialogHost)
// remember where they were queued. A step still waiting when its host goes, or handed a dialog of
// another kind, is reported: checks written inside a step cannot pass by never running. Test
// programs install a reporter that fails the running test; with none installed the report ends
// the program, so a benchmark never times a script that did not play.
// Where a step was queued: the file and line of the call that queued it, taken by the default
// argument `StepSource where = {__builtin_FILE(), __builtin_LINE()}`, which gcc and clang both
// evaluate at that call.
struct StepSource {
    const char* file = "";
    unsigned line = 0;
};

using UnrunStepReporter = void (*)(const StepSource& queued, const char* what);

// Installs the reporter (none restores ending the program); returns the previous one.
UnrunStepReporter SetUnrunStepReporter(UnrunStepReporter reporter);
// Reports the step queued at `queued`; `what` says what became of it.
void ReportUnrunStep(const StepSource& queued, const char* what);
