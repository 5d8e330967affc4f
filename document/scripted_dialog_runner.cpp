#include "document/scripted_dialog_runner.h"

ScriptedDialogRunner::ScriptedDialogRunner() : m_previous(SetDialogRunner(this)) {}

ScriptedDialogRunner::~ScriptedDialogRunner() { SetDialogRunner(m_previous); }

int ScriptedDialogRunner::Run(ModalDialog& dialog, const Apply& apply) {
    calls.push_back("Run " + std::to_string(dialog.TemplateId()));
    if (answers.empty()) return kDialogCancel;
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer(dialog, apply);
}
