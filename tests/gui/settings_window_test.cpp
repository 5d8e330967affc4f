// The Settings dialog's window on a real display: every page is laid out from its template and
// shown in its tab, and a page that fails its checks keeps its tab. With VELMORA_SHOTS set to a
// folder, each page is saved there as a PNG file to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "dialogs/settings_general_page.h"
#include "dialogs/wx/settings_window.h"
#include "document/app_services.h"
#include "platform/message_service.h"

namespace {

bool StartWx() {
    if (wxTheApp) return true;
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

void SaveShot(wxWindow& window, const std::string& name) {
    const char* dir = std::getenv("VELMORA_SHOTS");
    if (!dir) return;
    wxClientDC from(&window);
    const wxSize size = window.GetClientSize();
    wxBitmap shot(size);
    wxMemoryDC to(shot);
    to.Blit(0, 0, size.x, size.y, &from, 0, 0);
    to.SelectObject(wxNullBitmap);
    shot.SaveFile(wxString::FromUTF8(std::string(dir) + "/" + name), wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST(SettingsWindow, EveryPageShowsInItsTabAndAFailingPageKeepsIt) {
    ASSERT_TRUE(StartWx());
    ScopedMessageCapture messages;
    CSettingsDlg dlg;
    dlg.m_Settings = App().Settings();
    auto* window = new SettingsWindow(nullptr, dlg);
    window->OpenDialog();
    window->Show();
    wxNotebook* tabs = window->Notebook();
    ASSERT_EQ(tabs->GetPageCount(), 6u);
    for (int i = 0; i < 6; ++i) {
        tabs->SetSelection(static_cast<size_t>(i));
        wxYield();
        EXPECT_EQ(dlg.CurrentPage(), i);
        wxWindow* page = tabs->GetPage(static_cast<size_t>(i));
        EXPECT_TRUE(page->IsShown()) << i;
        // Every control of the page lies inside it, with room to be read.
        for (wxWindow* child : page->GetChildren()) {
            if (!child->IsShown()) continue;
            const wxRect r = child->GetRect();
            EXPECT_GT(r.width, 0) << i;
            EXPECT_GT(r.height, 0) << i;
            EXPECT_LE(r.GetRight(), page->GetClientSize().x) << i << " " << child->GetLabel();
            EXPECT_LE(r.GetBottom(), page->GetClientSize().y) << i << " " << child->GetLabel();
        }
        SaveShot(*window, "settings_page" + std::to_string(i) + ".png");
    }

    // A percent of 0 on the General page: the tab stays, with the check's message.
    tabs->SetSelection(0);
    wxYield();
    dlg.Page(settings_dlg::kGeneral).SetText(general_page::kPercent, "0");
    tabs->SetSelection(3);
    wxYield();
    EXPECT_EQ(tabs->GetSelection(), 0);
    EXPECT_EQ(dlg.CurrentPage(), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Subscript percent' should be numeric not equal to 0"});

    // Factory Setting moves the notebook back to the General tab.
    dlg.Page(settings_dlg::kGeneral).SetText(general_page::kPercent, "80");
    tabs->SetSelection(2);
    wxYield();
    messages.Answer(kAnswerYes);
    dlg.Press(settings_dlg::kFactory);
    EXPECT_EQ(tabs->GetSelection(), 0);
    dlg.Cancel();  // as the window's close box: the controls stop talking to the dialog
    window->Destroy();
    wxYield();
}
