#include "shell/wx/signals_to_loop.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <wx/app.h>

namespace {

// The pipe each signal writes to, by its number: read by the handler, so plain ints.
int g_pipeOf[NSIG];

void OnSignal(int signal) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipeOf[signal], &byte, 1);
    errno = saved;
}

}  // namespace

bool RunOnSignals(std::initializer_list<int> signals, std::function<void()> action) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return false;
    std::thread([reader = ends[0], action = std::move(action)] {
        for (;;) {
            char byte = 0;
            const ssize_t n = ::read(reader, &byte, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            if (wxAppConsole* app = wxTheApp) app->CallAfter(action);  // none once the program is ending anyway
        }
    }).detach();
    for (int signal : signals) {
        g_pipeOf[signal] = ends[1];
        struct sigaction handler {};
        handler.sa_handler = OnSignal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESTART;
        ::sigaction(signal, &handler, nullptr);
    }
    return true;
}
