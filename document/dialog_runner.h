#pragma once
// Runs the dialogs that the document's commands and property drivers open.
//
// How a driver uses it: the dialog's members are a plain field struct declared on the document
// side (document/drivers/), which the dialogs library's class for that template also derives
// from. The driver makes the dialog by its template number, fills the fields, runs it, and
// applies the fields through the edit path when it ends with OK (and from the apply callback,
// for dialogs with an Apply button):
//
//     auto dialog = Dialogs().Make<RangeViewFields>(kRangeViewTemplate);
//     if (!dialog) return;                          // no such dialog installed: as Cancel
//     dialog.fields->m_startTime = "0";
//     auto apply = [&] { return ApplyRange(doc, *dialog.fields); };
//     if (Dialogs().Run(*dialog.dialog, apply) == kDialogOk) apply();
//
// The program installs a runner that knows the dialogs library's classes and shows them; tests
// install a ScriptedDialogRunner; with nothing installed every dialog answers Cancel.
#include <functional>
#include <map>
#include <memory>

#include "platform/modal_dialog.h"

class DialogRunner {
public:
    using Maker = std::function<std::unique_ptr<ModalDialog>()>;
    using Apply = std::function<bool()>;

    DialogRunner() = default;
    virtual ~DialogRunner() = default;
    DialogRunner(const DialogRunner&) = delete;
    DialogRunner& operator=(const DialogRunner&) = delete;

    // Makes the dialogs of a template with maker (the dialogs library registers its classes).
    void Register(int templateId, Maker maker) { m_makers[templateId] = std::move(maker); }
    // A new dialog of the template, or none when no class is registered for it.
    std::unique_ptr<ModalDialog> Create(int templateId) const;
    // Whether a class is registered for the template (a command without its dialog is greyed).
    bool Offers(int templateId) const { return m_makers.count(templateId) != 0; }

    // A new dialog with its field struct, both empty when no class for the template has those
    // fields.
    template <class Fields>
    struct Made {
        std::unique_ptr<ModalDialog> dialog;
        Fields* fields = nullptr;
        explicit operator bool() const { return fields != nullptr; }
    };
    template <class Fields>
    Made<Fields> Make(int templateId) const {
        Made<Fields> made;
        made.dialog = Create(templateId);
        made.fields = dynamic_cast<Fields*>(made.dialog.get());
        if (!made.fields) made.dialog.reset();
        return made;
    }

    // Runs the dialog modally until it closes and returns how it ended (kDialogOk, kDialogCancel
    // or the id of the button that closed it). apply, when given, runs each time the user presses
    // Apply and the dialog's checks pass; it answers false when the values could not be applied.
    // OK does not call apply: the driver applies after Run returns kDialogOk. Without a window
    // (the base) every dialog is cancelled.
    virtual int Run(ModalDialog& dialog, const Apply& apply = {}) { return kDialogCancel; }

private:
    std::map<int, Maker> m_makers;
};

// The installed dialog runner, or a headless one that cancels every dialog.
DialogRunner& Dialogs();
// Installs a runner (none restores the headless one); returns the previous installation.
DialogRunner* SetDialogRunner(DialogRunner* runner);
