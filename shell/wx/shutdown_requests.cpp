#include "shell/wx/shutdown_requests.h"

#include <csignal>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "shell/wx/modal_windows.h"
#include "shell/wx/signals_to_loop.h"

namespace {

ShutdownRequests* g_requests = nullptr;

// Whether the event loop that runs now is the program's main loop itself: no dialog's loop, no
// yield, no toolkit loop of its own (those show as open modal windows).
bool InMainLoop() {
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && wxTheApp && active == wxTheApp->GetMainLoop() && !active->IsYielding();
}

constexpr int kRetryMilliseconds = 20;

}  // namespace

ShutdownRequests::ShutdownRequests(ModalWindows& modals, Hooks hooks)
    : m_modals(modals), m_hooks(std::move(hooks)), m_retry(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
}

ShutdownRequests::~ShutdownRequests() {
    m_retry.Stop();
    if (g_requests == this) g_requests = nullptr;
}

void ShutdownRequests::Install() {
    g_requests = this;
    RunOnSignals({SIGTERM, SIGINT}, [] {
        if (g_requests) g_requests->OnRequest();
    });
}

void ShutdownRequests::SetRunning() {
    m_running = true;
    if (m_pending) Step();
}

void ShutdownRequests::OnRequest() {
    // A close under way (this one's, or the user's File/Exit) asks its questions undisturbed.
    if (m_pending || (m_hooks.closing && m_hooks.closing())) return;
    m_pending = true;
    Step();
}

void ShutdownRequests::Step() {
    // Windows still running their loops are ended first, innermost first; the close waits until
    // every loop has returned, so that nothing it destroys is still in use.
    if (m_modals.CancelInnermost() || !m_running || !InMainLoop()) {
        m_retry.StartOnce(kRetryMilliseconds);
        return;
    }
    m_pending = false;
    if (m_hooks.close) m_hooks.close();
}
