/*
 * Installs an empty SIGXFSZ handler so a write over the limit fails with EFBIG instead of ending
 * the program; an inherited ignore is left alone.
 */
#include "shell/file_size_signal.h"

#include <csignal>

namespace {
void OnFileSizeSignal(int) {}
}  // namespace

void CatchFileSizeSignal() {
    struct sigaction now {};
    if (::sigaction(SIGXFSZ, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnFileSizeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}
