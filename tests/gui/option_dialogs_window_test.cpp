// The small option dialogs, Diagram Properties and Range View rendered for real: every control
// with room for its text, Escape cancelling. With VELMORA_SHOTS set each picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "dialogs/option_dialogs.h"
#include "dialogs/wx/dialog_window.h"
#include "document/model/records.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "tests/gui/dialog_shots.h"
#include "wx_test_app.h"

// Each case builds its dialog with the fields set as a caller would set them, shows it in a real
// DialogWindow, and requires that Escape alone ends it with Cancel and that its layout gives every
// control room for its text.
TEST(OptionDialogWindows, EachRendersWithRoomForItsTextsAndEscapeCancels) {
    // Every case really shows a window, so without an X display the whole test is skipped rather
    // than failed.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    CTimingDoc doc;
    // The break the dialog edits: with one, the dialog shows its Delete button, as it does when a
    // break in the diagram is double-clicked.
    std::unique_ptr<TimeBreak, std::int32_t (*)(void*)> timeBreak(NewTimeBreak(), FreeTimeBreak);
    // A factory rather than a ready dialog, so each pass of the loop gets a fresh dialog, and the
    // one for the time break can point at the test's document and break.
    struct Case {
        const char* shot;
        std::function<std::unique_ptr<Dialog>()> make;
    };
    const Case cases[] = {
        {"name_replace.png", [] { return std::make_unique<CNameReplaceDlg>(); }},
        {"end_event_value.png",
         [] {
             auto d = std::make_unique<CEndEventValueDlg>();
             d->m_time = "500";
             d->m_unitText = "ns";
             return d;
         }},
        {"time_break.png",
         [&doc, &timeBreak] {
             auto d = std::make_unique<CTimeBreakDlg>();
             d->m_document = &doc;
             d->m_timeBreak = timeBreak.get();
             d->m_time = "40";
             d->m_unitText = "ns";
             d->m_style = 0;
             return d;
         }},
        {"measure_ref.png",
         [] {
             auto d = std::make_unique<CMeasureRefDlg>();
             d->m_time = "0";
             d->m_unitText = "ns";
             d->m_snapMode = 0;
             return d;
         }},
        {"snap_to_clock.png", [&doc] {
             auto d = std::make_unique<CSnapToClockDlg>();
             d->m_document = &doc;
             d->m_edgeKind = 2;
             return d;
         }},
        {"auto_backup.png",
         [] {
             auto d = std::make_unique<CAutoBackupDlg>();
             d->m_minutes = "10";
             d->m_revisions = "3";
             return d;
         }},
        {"diagram_properties.png",
         [] {
             auto d = std::make_unique<CDiagramPropDlg>();
             d->m_title = "Memory read cycle";
             d->m_year = "2026";
             d->m_monthIndex = 11;
             d->m_dayIndex = 13;
             return d;
         }},
        {"range_view.png",
         [] {
             auto d = std::make_unique<CRangeViewDlg>();
             d->m_startTime = "0";
             d->m_endTime = "500";
             return d;
         }},
    };
    // For each case: build the dialog, wrap it in a window, run it, and check what the shown
    // callback recorded.
    for (const Case& c : cases) {
        std::unique_ptr<Dialog> dlg = c.make();
        // The window holds a reference to *dlg. dlg is declared first, so it is destroyed after
        // the window at the end of each pass.
        DialogWindow window(nullptr, *dlg);
        std::string problems;
        bool stillOpen = false;
        // The callback runs once the window is on the screen. It records the layout problems,
        // saves the picture, arms the close guard and then types Escape. stillOpen must stay
        // false, so Escape alone has to end the window.
        RunWhenShown(window, [&] {
            problems = LayoutProblems(window);
            SaveShot(window, c.shot);
            CloseIfStillOpen(window, &stillOpen);
            TypeInto(window, WXK_ESCAPE);
        });
        // Escape has to come back as kIdCancel. The shot name is added to each message, so a
        // failure names its dialog.
        EXPECT_EQ(window.Run(), kIdCancel) << c.shot;
        EXPECT_EQ(problems, "") << c.shot;
        EXPECT_FALSE(stillOpen) << c.shot;
    }
}
