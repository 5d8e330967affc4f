/*
 * Checks that a message capture records each shown message and answers from its script, and that
 * once the script is used up it answers Cancel, No or Ok by button set. Also checks that captures
 * nest and that a trace capture gets each formatted line.
 */
#include "platform/message_service.h"
#include "platform/trace.h"

#include <gtest/gtest.h>

TEST(MessageService, CaptureRecordsAndAnswersFromItsScript) {
    ScopedMessageCapture capture;
    capture.Answer(kAnswerYes);
    EXPECT_EQ(ShowMessage("Save changes?", "Please Confirm", kMsgYesNoCancel | kMsgIconQuestion), kAnswerYes);
    // With the script used up, the answer is the one that changes nothing.
    EXPECT_EQ(ShowMessage("Again?", "Please Confirm", kMsgYesNoCancel), kAnswerCancel);
    EXPECT_EQ(ShowMessage("Sure?", "Warning", kMsgYesNo), kAnswerNo);
    EXPECT_EQ(ShowMessage("Done", "Info"), kAnswerOk);
    ASSERT_EQ(capture.Messages().size(), 4u);
    EXPECT_EQ(capture.Messages()[0].caption, "Please Confirm");
    EXPECT_EQ(capture.Texts()[3], "Done");
}

TEST(MessageService, CapturesNestAndRestore) {
    ScopedMessageCapture outer;
    {
        ScopedMessageCapture inner;
        ShowMessage("inner", "c");
        EXPECT_EQ(inner.Messages().size(), 1u);
    }
    // With the inner capture ended, messages reach the outer one again, and the inner one's
    // message never did.
    ShowMessage("outer", "c");
    EXPECT_EQ(outer.Texts(), std::vector<std::string>{"outer"});
}

TEST(Trace, CaptureSeesFormattedLines) {
    ScopedTraceCapture capture;
    Trace("Mouse On %d (level=%d)\n", 4, 2);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0], "Mouse On 4 (level=2)\n");
}
