#pragma once
// Dialog tests: a diagram in ns, captured messages and a scripted dialog host.
#include <gtest/gtest.h>

#include "dialogs/dialog_base.h"
#include "dialogs/property_dialogs.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edit_history.h"
#include "platform/message_service.h"
#include "tests/document/timing_fixture.h"

class DialogTest : public TimingTest {
protected:
    // The texts of the messages shown so far.
    std::vector<std::string> Shown() const { return messages.Texts(); }
    std::string UndoText() const { return doc.History().UndoDescription() ? doc.History().UndoDescription() : "(none)"; }
    ScopedMessageCapture messages;
    ScriptedDialogHost host;
    HostDialogRunner runner;
};
