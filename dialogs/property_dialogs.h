#pragma once
// The document's dialog runner for the program and for tests: it makes the dialogs library's
// classes by template number and runs them through the installed DialogHost (the wx binding, or
// a ScriptedDialogHost), handing each its Apply callback.
#include "document/dialog_runner.h"

class HostDialogRunner : public DialogRunner {
public:
    // Installs itself (and restores the previous runner when it goes); registers every dialog.
    HostDialogRunner();
    ~HostDialogRunner() override;
    HostDialogRunner(const HostDialogRunner&) = delete;
    HostDialogRunner& operator=(const HostDialogRunner&) = delete;

    int Run(ModalDialog& dialog, const Apply& apply = {}) override;

private:
    DialogRunner* m_previous;
};

// Registers the dialogs of waveform rows, edges and states.
void RegisterWaveformDialogs(DialogRunner& runner);
