#pragma once
// A dialog as the code that runs it sees it: a handle made from a dialog template. The dialogs
// library's dialog base implements it; what a dialog holds (its members) is reached through the
// plain field types its class also derives from (see document/dialog_runner.h).

class ModalDialog {
public:
    ModalDialog() = default;
    virtual ~ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // The number of the template the dialog is made from.
    virtual int TemplateId() const = 0;
};

// How a modal dialog ended: OK, Cancel, or the id of another button that closed it.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;
