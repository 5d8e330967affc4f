#include "shell/wx/help_window.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/bookctrl.h>
#include <wx/treectrl.h>
#include <wx/tipwin.h>

#include "platform/message_service.h"
#include "platform/wx/window_group.h"
#include "settings/settings_store.h"
#include "shell/help_topics.h"
#include "shell/wx/main_frame.h"
#include "shell/wx/tool_pictures.h"
#include "shell/wx/velmora_app.h"

namespace {

// The help frame takes its size and lays out every tab of its contents notebook before it first
// shows: the tabs not shown (Index, Search) kept their lists at their first tiny size, below what
// the toolkit's scroll bars can be drawn in, and the toolkit complained on every opening.
class HelpFrame : public wxHtmlHelpFrame {
public:
    HelpFrame(wxHtmlHelpData* data, const wxRect& first) : wxHtmlHelpFrame(data), m_first(first) {}
    bool Show(bool show = true) override {
        if (show && !IsShown()) {
            if (!m_first.IsEmpty())
                SetSize(m_first.x, m_first.y, m_first.width, m_first.height, wxSIZE_USE_EXISTING);
            Layout();
            LayOutTabs(*this);
        }
        return wxHtmlHelpFrame::Show(show);
    }

private:
    static void LayOutTabs(wxWindow& window) {
        for (wxWindow* child : window.GetChildren()) {
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(child)) {
                for (size_t i = 0; i < book->GetPageCount(); ++i) {
                    wxWindow* page = book->GetPage(i);
                    page->SetSize(book->GetClientSize());
                    page->Layout();
                }
            }
            LayOutTabs(*child);
        }
    }
    wxRect m_first;
};

// Shows pages without the modal loop the toolkit's controller runs while a modal dialog is
// open: that loop held the dialog (and everything else) until the help was closed.
class HelpController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;
    // The place and size of a frame the next opening makes (a place of -1, -1 keeps the
    // toolkit's).
    void SetFirstRect(const wxRect& r) { m_first = r; }
    bool ShowPage(const wxString& page) {
        const bool fresh = !m_helpWindow;
        CreateHelpWindow();
        if (!m_helpWindow) return false;
        // The contents open with every chapter unfolded, the book's pages at the top.
        if (wxTreeCtrl* tree = fresh ? m_helpWindow->GetTreeCtrl() : nullptr) tree->ExpandAllChildren(tree->GetRootItem());
        if (!m_helpWindow->Display(page)) return false;
        if (m_helpFrame) {
            m_helpFrame->Show();
            m_helpFrame->Raise();
        }
        return true;
    }

protected:
    // As the toolkit's own, with a frame of ours.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override {
        auto* frame = new HelpFrame(data, m_first);
        frame->SetController(this);
        frame->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        frame->SetTitleFormat(m_titleFormat);
        frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
        m_helpFrame = frame;
        return frame;
    }

private:
    wxRect m_first;
};

struct HelpState {
    std::unique_ptr<HelpController> controller;
    bool unavailable = false;  // the book could not be loaded: help stays off for the run
    bool shownBefore = false;
};

HelpState& Help() {
    static HelpState state;
    return state;
}

// The help folder of the program folder, else the one beside the picture folder (a program run
// from its build folder).
wxString HelpFolder() {
    const std::string folder = wxGetApp().Services().GetProgramFolder();
    const wxString installed = wxString::FromUTF8(folder + "help/");
    if (!folder.empty() && wxFileName::FileExists(installed + "velmora.hhp")) return installed;
    const wxString resources = ResourceFolder();
    return resources.empty() ? wxString() : resources + "/help/";
}

HelpController* Controller() {
    HelpState& h = Help();
    if (h.controller || h.unavailable) return h.controller.get();
    const wxString book = HelpFolder() + "velmora.hhp";
    if (HelpFolder().empty() || !wxFileName::FileExists(book)) {
        h.unavailable = true;
        return nullptr;
    }
    // A frame of its own beside the program's windows, never a dialog. One book: its pages
    // straight at the top of the contents, not once more under the book's title.
    h.controller = std::make_unique<HelpController>(wxHF_DEFAULT_STYLE | wxHF_FRAME | wxHF_MERGE_BOOKS, nullptr);
    h.controller->SetTitleFormat("Velmora Help: %s");
    if (!h.controller->AddBook(wxFileName(book))) {
        h.controller.reset();
        h.unavailable = true;
    }
    return h.controller.get();
}

}  // namespace

int ShowHelpTopic(wxWindow*, int topic) {
    HelpController* help = Controller();
    if (!help) return 0;
    HelpState& h = Help();
    WindowRect r;
    const bool place = !h.shownBefore && ReadSettingRect("Help Dimensions", "", r) && r.top >= 0 && r.left >= 0 &&
                       r.bottom >= 0 && r.right >= 0;
    // The first opening of a run takes the place kept from the last run, else room for the
    // pages' pictures beside the contents.
    help->SetFirstRect(place ? wxRect(r.left, r.top, r.Width(), r.Height())
                             : wxRect(wxDefaultPosition, wxWindow::FromDIP(wxSize(1000, 760), nullptr)));
    // Topics are pages of the book; a number without a page opens the contents.
    const HelpPage* page = FindHelpPage(topic);
    help->ShowPage(wxString(page ? page->file : "index.html"));
    if (wxFrame* frame = help->GetFrame()) {
        KeepOutOfModalGrabs(*frame);  // the frame may be a new one: closing the help destroys it
        // A click on a dialog raises the main window with it (the dialog's owner); a help window
        // of its own would go below both and stay out of sight.
        if (wxFrame* main = wxGetApp().MainFrame(); main && main != frame) KeepAboveOwner(*frame, *main);
    }
    h.shownBefore = true;
    return 1;
}

int ShowPopupHelp(wxWindow* caller, int topic, const wxPoint& point) {
    // Popup texts live beside the book, one "number=text" per line.
    const wxString folder = HelpFolder();
    if (folder.empty() || topic == 0) return 0;
    std::ifstream in((folder + "popups.txt").utf8_string());
    std::string line;
    const std::string key = std::to_string(topic) + "=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        auto* tip = new wxTipWindow(caller, wxString::FromUTF8(line.substr(key.size())));
        tip->Move(point);
        return 1;
    }
    return 0;
}

void SaveHelpWindowRect() {
    HelpState& h = Help();
    if (!h.controller || !h.shownBefore) return;
    if (wxFrame* frame = h.controller->GetFrame()) {
        const wxRect r = frame->GetRect();
        WriteSettingRect("Help Dimensions", "", WindowRect{r.y, r.x, r.y + r.height, r.x + r.width});
    }
}

int AskFolder(std::string& path, const char* title) {
    wxDirDialog dlg(wxGetApp().MainFrame(), title ? wxString::FromUTF8(title) : wxString("Select a folder"),
                    wxString::FromUTF8(path), wxDD_DEFAULT_STYLE);
    for (;;) {
        if (dlg.ShowModal() != wxID_OK) return 0;
        std::string chosen = dlg.GetPath().utf8_string();
        std::error_code ec;
        if (std::filesystem::exists(chosen, ec) && !std::filesystem::is_directory(chosen, ec)) {
            ShowMessage("This is a file not a directory.", "Velmora", kMsgOk | kMsgIconError);
            continue;
        }
        if (!std::filesystem::exists(chosen, ec)) {
            if (ShowMessage("This folder does not exist.\n\nDo you want to create it?", "Velmora",
                            kMsgYesNo | kMsgIconQuestion) != kAnswerYes)
                continue;
            if (!std::filesystem::create_directories(chosen, ec) && ec) {
                ShowMessage("The folder cannot be created.\n" + ec.message(), "Velmora", kMsgOk | kMsgIconError);
                continue;
            }
        }
        if (chosen.empty() || chosen.back() != '/') chosen += '/';
        path = chosen;
        return 1;
    }
}
