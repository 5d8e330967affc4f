#include "shell/wx/shutdown_requests.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>

#include "shell/wx/modal_windows.h"

namespace {

// A request may come while the event loop sleeps, and a handler run from the loop would wait
// for the next input. The signal handler only writes to a pipe; a thread waiting on it queues
// the request, which wakes the loop.
int g_requestPipe[2] = {-1, -1};
ShutdownRequests* g_requests = nullptr;

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_requestPipe[1], &byte, 1);
    errno = saved;
}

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
    if (g_requestPipe[0] < 0 && ::pipe2(g_requestPipe, O_CLOEXEC) != 0) return;
    std::thread([] {
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(g_requestPipe[0], &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            if (wxAppConsole* app = wxTheApp)  // none once the program is ending anyway
                app->CallAfter([] {
                    if (g_requests) g_requests->OnRequest();
                });
        }
    }).detach();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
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
