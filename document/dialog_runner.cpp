/*
 * Holds one installed dialog runner, falling back to a static headless base runner whose Run
 * cancels every dialog.
 */
#include "document/dialog_runner.h"

namespace {

DialogRunner* g_installed = nullptr;

DialogRunner& Headless() {
    static DialogRunner headless;
    return headless;
}

}  // namespace

std::unique_ptr<ModalDialog> DialogRunner::Create(int templateId) const {
    const auto it = m_makers.find(templateId);
    // An unregistered template yields null, which Make then reports as no dialog.
    return it == m_makers.end() ? nullptr : it->second();
}

DialogRunner& Dialogs() { return g_installed ? *g_installed : Headless(); }

DialogRunner* SetDialogRunner(DialogRunner* runner) {
    DialogRunner* previous = g_installed;
    g_installed = runner;
    return previous;
}
