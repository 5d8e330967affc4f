/*
 * Implements UpdateHost on wx windows. FetchWhileBusy runs HttpGet on a worker thread while a
 * pulsing progress dialog polls every 50 ms, and its Cancel sets the flag that HttpGet receives.
 * ShowResultsPage shows a local file directly, fetches a web page with a size cap, and shows it in
 * CCheckUpdatesDlg. If the fetch fails for any reason other than Cancel, it hands the address to
 * the browser instead. MakeUpdateChecker supplies the executable's path and the program folder.
 */
#include "shell/wx/update_window.h"

#include <unistd.h>

#include <atomic>
#include <thread>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "platform/trace.h"

namespace {

constexpr int kBrowserControlId = 1349;
constexpr std::size_t kMaxPageBytes = 512 * 1024;

bool IsWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// Shows what it was given and loads nothing from the network itself (that would block the window).
class ResultsPageWindow : public wxHtmlWindow {
public:
    using wxHtmlWindow::wxHtmlWindow;
    // Web resources the page itself refers to are refused, while local ones load.
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType, const wxString& url, wxString*) const override {
        return IsWebAddress(url.utf8_string()) ? wxHTML_BLOCK : wxHTML_OPEN;
    }
};

// The "Check for Updates" dialog: one HTML window on the page; its links open in the browser,
// never inside the program.
class CCheckUpdatesDlg : public wxDialog {
public:
    CCheckUpdatesDlg(wxWindow* parent, const wxString& html, const wxString& localFile)
        : wxDialog(parent, wxID_ANY, "Check for Updates", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        SetName("VelmoraCheckUpdates");
        auto* page = new ResultsPageWindow(this, kBrowserControlId, wxDefaultPosition, FromDIP(wxSize(560, 420)));
        // A non-empty local file wins over the HTML text.
        if (!localFile.empty()) page->LoadFile(wxFileName(localFile));
        else page->SetPage(html);
        // The handler does not call Skip, so the HTML window itself never follows a link.
        page->Bind(wxEVT_HTML_LINK_CLICKED, [](wxHtmlLinkEvent& e) { wxLaunchDefaultBrowser(e.GetLinkInfo().GetHref()); });
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(page, 1, wxEXPAND | wxALL, 12);
        top->Add(CreateStdDialogButtonSizer(wxCLOSE), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
        SetSizerAndFit(top);
        // Escape and the Close button both end the dialog with wxID_CLOSE.
        SetEscapeId(wxID_CLOSE);
        SetAffirmativeId(wxID_CLOSE);
        CentreOnParent();
    }
};

}  // namespace

FetchResult WxUpdateHost::FetchWhileBusy(const std::string& url, const HttpLimits& limits, const std::string& busyText) {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    FetchResult result;
    // The worker writes result before setting done, and result is read only after join.
    std::thread worker([&] {
        result = HttpGet(url, limits, &cancel);
        done = true;
    });
    {
        wxProgressDialog busy("Velmora", wxString::FromUTF8(busyText), 100, m_parent,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
        // Pulse returns false once Cancel is pressed. The loop still waits for HttpGet to notice
        // the flag and return, so the worker never outlives the locals it captures.
        while (!done) {
            if (!busy.Pulse()) cancel = true;
            wxMilliSleep(50);
        }
    }
    worker.join();
    if (result.status == FetchStatus::Failed) Trace("update check: %s: %s", url.c_str(), result.error.c_str());
    return result;
}

void WxUpdateHost::ShowResultsPage(const std::string& address) {
    // Anything without a web prefix is taken as a local file path.
    if (!IsWebAddress(address)) {
        CCheckUpdatesDlg(m_parent, wxString(), wxString::FromUTF8(address)).ShowModal();
        return;
    }
    HttpLimits limits;
    limits.maxBytes = kMaxPageBytes;
    const FetchResult page = FetchWhileBusy(address, limits, "Connecting to Velmora site ...");
    // A cancelled fetch shows nothing at all.
    if (page.status == FetchStatus::Cancelled) return;
    if (page.status != FetchStatus::Ok) {
        OpenInBrowser(address);
        return;
    }
    CCheckUpdatesDlg(m_parent, wxString::FromUTF8(page.body), wxString()).ShowModal();
}

void WxUpdateHost::OpenInBrowser(const std::string& address) {
    wxLaunchDefaultBrowser(wxString::FromUTF8(IsWebAddress(address) ? address : "file://" + address));
}

std::time_t WxUpdateHost::Now() { return std::time(nullptr); }

std::unique_ptr<UpdateChecker> MakeUpdateChecker(WxUpdateHost& host, std::string programFolder) {
#ifdef VELMORA_SOURCE_RESOURCES
    // A program run from its build folder finds the local pages in the sources.
    if (::access((programFolder + kUpdateNotAvailablePage).c_str(), R_OK) != 0) programFolder = VELMORA_SOURCE_RESOURCES "/";
#endif
    // readlink does not add a terminator, so only n bytes are used. On failure the path is empty.
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string executable = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    return std::make_unique<UpdateChecker>(host, CurrentProgramIdentity(executable), programFolder,
                                           ConfiguredUpdateServer());
}
