// The print dialogs rendered for real: every control laid out with room for its text. With
// VELMORA_SHOTS set to a folder each dialog's picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>


#include "dialogs/page_setup_dlgs.h"
#include "dialogs/print_options_dlg.h"
#include "dialogs/print_parameters_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "document/diagram_parameters.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "tests/gui/dialog_shots.h"
#include "tests/gui/wx_test_app.h"

TEST(PrintDialogWindows, LayOutWithRoomForTheirTexts) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    CTimingDoc doc;
    WxDialogHost host;
    CPrintOptionsDlg print(&doc, {});
    print.m_printers = {{"office", "Laser printer, second floor", 0}};
    print.m_pagesAcross = "2";
    print.m_fontRatio = "100";
    print.m_timeRangeMode = 0;
    print.m_waveformChoice = 0;
    CPrintMarginsDlg margins;
    margins.m_left = margins.m_right = margins.m_top = margins.m_bottom = "10";
    CHeaderFooterDlg headers;
    headers.m_texts[1] = "%title\r\n%date(%d/%m/%Y)";
    CPrintParametersDlg params(&doc.Parameters());
    const std::pair<Dialog*, const char*> dialogs[] = {
        {&print, "print_dialog.png"}, {&margins, "print_margins_dialog.png"},
        {&headers, "headers_footers_dialog.png"}, {&params, "print_parameters_dialog.png"}};
    for (const auto& [dlg, shot] : dialogs) {
        DialogWindow window(nullptr, *dlg);
        std::string problems;
        RunWhenShown(window, [&] {
            problems = LayoutProblems(window);
            SaveShot(window, shot);
            dlg->Cancel();  // as Escape does, without depending on where the keyboard is
        });
        EXPECT_EQ(window.Run(), kIdCancel) << shot;
        EXPECT_EQ(problems, "") << shot;
    }
    EXPECT_EQ(headers.m_texts[1], "%title\r\n%date(%d/%m/%Y)");  // the two lines came through the window
}
