// Dialogs rendered for real: every control laid out with room for its text, the standard buttons
// where GTK puts them, Escape cancelling and Enter pressing OK. With VELMORA_SHOTS set to a folder
// each dialog's picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "dialogs/grid_prop_dlg.h"
#include "dialogs/wx/dialog_window.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "tests/gui/dialog_shots.h"
#include "tests/gui/gui_app.h"

namespace {

bool EnsureWx() { return EnsureWxApp(); }

}  // namespace

TEST(DialogWindow, GridDialogLaysOutAndAnswersEscapeAndEnter) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    CTimingDoc doc;
    WxDialogHost host;
    for (bool enter : {false, true}) {
        CGridPropDlg dlg(doc);
        dlg.m_widthText = "2";
        dlg.m_fromName = "First";
        dlg.m_toName = "Last";
        DialogWindow window(nullptr, dlg);
        std::string problems;
        RunWhenShown(window, [&] {
            problems = LayoutProblems(window);
            SaveShot(window, enter ? "grid_dialog.png" : "grid_dialog_escape.png");
            if (enter) static_cast<wxTextCtrl*>(window.ControlWindow(grid_dlg::kWidth))->SetFocus();
            wxUIActionSimulator sim;
            sim.Char(enter ? WXK_RETURN : WXK_ESCAPE);
        });
        int result = window.Run();
        EXPECT_EQ(problems, "");
        EXPECT_EQ(result, enter ? kIdOk : kIdCancel);
    }
}
