// The program's message dialog on the screen.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/stattext.h>

#include "platform/wx/wx_message_service.h"
#include "tests/gui/wx_test_app.h"

namespace {

// A save's failure names a file whose name is as long as a name can be: the dialog stays on the
// screen, and the reason at the end of the line shows.
TEST(MessageDialog, ALongDetailFitsTheScreenAndShowsItsEnd) {
    ASSERT_TRUE(EnsureWx());
    CMessageDlg dlg(nullptr);
    dlg.m_strMessage = "Failed to save document.";
    dlg.m_strDetail = "/home/someone/diagrams/" + wxString(std::string(251, 'n')) + ".vld: File name too long";
    dlg.m_strCaption = "Error found";
    dlg.Build();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_LE(dlg.GetSize().x, std::min(screen.width, 900));
    auto* detail = wxDynamicCast(dlg.FindWindow(1346), wxStaticText);
    ASSERT_NE(detail, nullptr);
    wxString shown = detail->GetLabel();
    shown.Replace("\n", "");
    EXPECT_EQ(shown, dlg.m_strDetail) << "the detail is whole, broken into lines only";
    EXPECT_LE(detail->GetSize().x, dlg.GetClientSize().x);
}

}  // namespace
