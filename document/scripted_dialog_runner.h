#pragma once
// A dialog runner for tests: installs itself for its lifetime, makes a plain dialog for every
// template a test offers, records each run, and answers from a script in turn. An answer sees
// the dialog's fields as the driver filled them, may change them, may press Apply (the callback
// it is handed), and returns how the dialog ended. With no answer left a dialog is cancelled.
// An answer that never runs, or is handed a dialog of another kind, is reported where it was
// queued (document/unrun_steps.h).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "document/dialog_runner.h"
#include "document/unrun_steps.h"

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
    void Script(std::function<int(Fields& fields, const Apply& apply)> answer,
                StepSource where = {__builtin_FILE(), __builtin_LINE()}) {
        m_answers.push_back({[answer, where](ModalDialog& dialog, const Apply& apply) {
                                 auto* fields = dynamic_cast<Fields*>(&dialog);
                                 if (fields) return answer(*fields, apply);
                                 ReportUnrunStep(where, "a scripted answer was handed a dialog of another kind");
                                 return kDialogCancel;
                             },
                             where});
    }

    int Run(ModalDialog& dialog, const Apply& apply = {}) override;

    // Answers queued and not yet run.
    std::size_t Pending() const { return m_answers.size(); }
    // Every run in order: "Run 159".
    std::vector<std::string> calls;

private:
    struct Queued {
        Answer answer;
        StepSource where;
    };
    std::deque<Queued> m_answers;
    template <class Fields>
    struct Plain : ModalDialog, Fields {
        explicit Plain(int id) : id(id) {}
        int TemplateId() const override { return id; }
        int id;
    };
    DialogRunner* m_previous;
};
