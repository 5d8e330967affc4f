#pragma once
// The window side of the update check: fetches run on a worker thread behind a busy window whose
// Cancel ends them; the results page shows in the "Check for Updates" dialog (an HTML window whose
// links open in the user's browser); pages and addresses otherwise go to the user's browser.
#include <memory>
#include <string>

#include "shell/update_check.h"

class wxWindow;

class WxUpdateHost : public UpdateHost {
public:
    explicit WxUpdateHost(wxWindow* parent) : m_parent(parent) {}
    FetchResult FetchWhileBusy(const std::string& url, const HttpLimits& limits, const std::string& busyText) override;
    void ShowResultsPage(const std::string& address) override;
    void OpenInBrowser(const std::string& address) override;
    std::time_t Now() override;

private:
    wxWindow* m_parent;
};

// The update checker of the running program (its server, version and the local pages of the
// program folder).
std::unique_ptr<UpdateChecker> MakeUpdateChecker(WxUpdateHost& host, std::string programFolder);
