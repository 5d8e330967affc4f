/*
 * Installs itself as the dialog runner for its lifetime, restores the previous runner on
 * destruction and reports any answer still queued; Run logs the template id and hands the dialog
 * to the front answer, cancelling when none is left.
 */
#include "document/scripted_dialog_runner.h"

ScriptedDialogRunner::ScriptedDialogRunner() : m_previous(SetDialogRunner(this)) {}

ScriptedDialogRunner::~ScriptedDialogRunner() {
    SetDialogRunner(m_previous);
    for (const Queued& left : m_answers) ReportUnrunStep(left.where, "a scripted answer never ran: no dialog opened for it");
}

int ScriptedDialogRunner::Run(ModalDialog& dialog, const Apply& apply) {
    calls.push_back("Run " + std::to_string(dialog.TemplateId()));
    if (m_answers.empty()) return kDialogCancel;
    Answer answer = std::move(m_answers.front().answer);
    m_answers.pop_front();
    return answer(dialog, apply);
}
