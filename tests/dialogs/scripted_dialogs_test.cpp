// The scripted dialog host and runner fail the test when a step queued for a dialog never ran:
// checks written inside a step cannot pass because the dialog did not open.
#include <gtest/gtest-spi.h>

#include "document/drivers/command_dialogs.h"
#include "document/scripted_dialog_runner.h"
#include "document/unrun_steps.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

// Takes the reports for its length instead of failing the test, and keeps their lines.
class UnrunSpy {
public:
    UnrunSpy() : m_previous(SetUnrunStepReporter(Keep)) { Lines().clear(); }
    ~UnrunSpy() { SetUnrunStepReporter(m_previous); }
    static std::vector<unsigned>& Lines() {
        static std::vector<unsigned> lines;
        return lines;
    }

private:
    static void Keep(const StepSource& queued, const char*) { Lines().push_back(queued.line); }
    UnrunStepReporter m_previous;
};

TEST(ScriptedDialogs, AStepOrColourNoDialogAskedForFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogHost host;
            host.Then([](Dialog&) {});
        },
        "a scripted dialog step never ran");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogHost host;
            host.AnswerColour(Colour{});
        },
        "a scripted colour was never asked for");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogRunner runner;
            runner.Script<RangeViewFields>([](RangeViewFields&, const DialogRunner::Apply&) { return kDialogOk; });
        },
        "a scripted answer never ran");
}

TEST(ScriptedDialogs, AnAnswerHandedAnotherKindOfDialogFailsTheTest) {
    struct Other {};
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogRunner runner;
            runner.Offer<Other>(7);
            runner.Script<RangeViewFields>([](RangeViewFields&, const DialogRunner::Apply&) { return kDialogOk; });
            auto made = runner.Make<Other>(7);
            runner.Run(*made.dialog);
        },
        "handed a dialog of another kind");
}

// A dialog test whose checks sit in its step: when the dialog opens the step runs and nothing is
// reported; made not to open (an edge the row does not have), the step is reported at the line
// that queued it.
class EdgeDialogSteps : public DialogTest {};

TEST_F(EdgeDialogSteps, AreReportedOnlyWhenTheDialogDoesNotOpen) {
    Waveform* sig = AddSignal("sig", {{kStateLow, 10}, {kStateHigh, 10}});
    for (const std::int32_t edge : {0, 99}) {
        SCOPED_TRACE(edge);
        const bool opens = edge == 0;
        bool ran = false;
        unsigned queuedAt = 0;
        UnrunSpy spy;
        {
            ScriptedDialogHost steps;
            // clang-format off
            queuedAt = __LINE__; steps.Then([&](Dialog& d) { ran = true; EXPECT_EQ(d.Template().title, "Edge Properties"); });
            // clang-format on
            EditEdgeProperties(doc, sig, edge);
        }
        EXPECT_EQ(ran, opens);
        EXPECT_EQ(UnrunSpy::Lines(), opens ? std::vector<unsigned>{} : std::vector<unsigned>{queuedAt});
    }
}

}  // namespace
