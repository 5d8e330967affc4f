#pragma once
// A dialog runner for tests: installs itself for its lifetime, makes a plain dialog for every
// template a test offers, records each run, and answers from a script in turn. An answer sees
// the dialog's fields as the driver filled them, may change them, may press Apply (the callback
// it is handed), and returns how the dialog ended. With no answer left a dialog is cancelled.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "document/dialog_runner.h"

class ScriptedDialogRunner : public DialogRunner {
public:
    using Answer = std::function<int(ModalDialog& dialog, const Apply& apply)>;

    ScriptedDialogRunner();
    ~ScriptedDialogRunner() override;

    // Offers a dialog of the template with the field struct Fields.
    template <class Fields>
    void Offer(int templateId) {
        Register(templateId, [templateId] { return std::make_unique<Plain<Fields>>(templateId); });
    }
    // Queues an answer that works on the fields of the dialog it is handed.
    template <class Fields>
    void Script(std::function<int(Fields& fields, const Apply& apply)> answer) {
        answers.push_back([answer](ModalDialog& dialog, const Apply& apply) {
            auto* fields = dynamic_cast<Fields*>(&dialog);
            return fields ? answer(*fields, apply) : kDialogCancel;
        });
    }

    int Run(ModalDialog& dialog, const Apply& apply = {}) override;

    std::deque<Answer> answers;
    // Every run in order: "Run 159".
    std::vector<std::string> calls;

private:
    template <class Fields>
    struct Plain : ModalDialog, Fields {
        explicit Plain(int id) : id(id) {}
        int TemplateId() const override { return id; }
        int id;
    };
    DialogRunner* m_previous;
};
