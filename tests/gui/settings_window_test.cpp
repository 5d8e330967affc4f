// The Settings dialog's window on a real display: every page is laid out from its template and
// shown in its tab, and a page that fails its checks keeps its tab. With VELMORA_SHOTS set to a
// folder, each page is saved there as a PNG file to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "dialogs/settings_general_page.h"
#include "dialogs/wx/settings_window.h"
#include "document/app_services.h"
#include "platform/message_service.h"
#include "tests/gui/dialog_shots.h"

TEST(SettingsWindow, EveryPageShowsInItsTabAndAFailingPageKeepsIt) {
    ASSERT_TRUE(EnsureWx());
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
        ProcessDisplayEvents();
        EXPECT_EQ(dlg.CurrentPage(), i);
        wxWindow* page = tabs->GetPage(static_cast<size_t>(i));
        EXPECT_TRUE(page->IsShown()) << i;
        // Every control of the page lies inside it, unclipped and apart from the others.
        EXPECT_EQ(LayoutProblems(*page), "") << i;
        for (wxWindow* child : page->GetChildren()) {
            if (!child->IsShown()) continue;
            EXPECT_LE(child->GetRect().GetRight(), page->GetClientSize().x) << i << " " << child->GetLabel();
            EXPECT_LE(child->GetRect().GetBottom(), page->GetClientSize().y) << i << " " << child->GetLabel();
        }
        SaveShot(*window, "settings_page" + std::to_string(i) + ".png");
    }

    // A percent of 0 on the General page: the tab stays, with the check's message.
    tabs->SetSelection(0);
    ProcessDisplayEvents();
    dlg.Page(settings_dlg::kGeneral).SetText(general_page::kPercent, "0");
    tabs->SetSelection(3);
    ProcessDisplayEvents();
    EXPECT_EQ(tabs->GetSelection(), 0);
    EXPECT_EQ(dlg.CurrentPage(), 0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"'Subscript percent' should be numeric not equal to 0"});

    // Factory Setting moves the notebook back to the General tab.
    dlg.Page(settings_dlg::kGeneral).SetText(general_page::kPercent, "80");
    tabs->SetSelection(2);
    ProcessDisplayEvents();
    messages.Answer(kAnswerYes);
    dlg.Press(settings_dlg::kFactory);
    EXPECT_EQ(tabs->GetSelection(), 0);
    dlg.Cancel();  // as the window's close box: the controls stop talking to the dialog
    window->Destroy();
    ProcessDisplayEvents();
}

namespace {

// The first control of that kind inside a window (a page of the dialog, say).
template <class Control>
Control* FirstInside(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* c = dynamic_cast<Control*>(child)) return c;
        if (auto* c = FirstInside<Control>(child)) return c;
    }
    return nullptr;
}

}  // namespace

// Enter in a field of the General page changes nothing: the dialog stays open and Escape then
// cancels it. On the Updates page Enter is the dialog's OK.
TEST(SettingsWindow, EnterInsideAPageDoesNothingButOnUpdates) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScopedMessageCapture messages;
    for (int page : {settings_dlg::kGeneral, settings_dlg::kUpdates}) {
        SCOPED_TRACE(page);
        CSettingsDlg dlg;
        dlg.m_Settings = App().Settings();
        dlg.m_Settings.PropertiesTab = page;
        SettingsWindow window(nullptr, dlg);
        bool stillOpen = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            wxWindow* shown = window.Notebook()->GetPage(static_cast<size_t>(page));
            wxWindow* field = page == settings_dlg::kGeneral ? static_cast<wxWindow*>(FirstInside<wxTextCtrl>(shown))
                                                              : FirstInside<wxCheckBox>(shown);
            ASSERT_NE(field, nullptr);
            TypeInto(window, WXK_RETURN, field);
            // A key that ended the dialog leaves the Escape after it nothing to cancel.
            if (window.IsModal()) DisplayInput().Key("Escape");
        });
        EXPECT_EQ(window.Run(), page == settings_dlg::kGeneral ? kIdCancel : kIdOk);
        EXPECT_FALSE(stillOpen);
    }
}

