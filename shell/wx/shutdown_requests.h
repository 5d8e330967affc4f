#pragma once
// Requests from outside to end the program (SIGTERM, and SIGINT from the terminal that started
// it): the modal windows open end as Cancel, then the main window closes as File/Exit closes it
// (each changed diagram asks about its changes). One close at a time: a request that comes
// while the program is already closing joins that close.
#include <functional>

#include <wx/timer.h>

class ModalWindows;

class ShutdownRequests : public wxEvtHandler {
public:
    struct Hooks {
        std::function<bool()> closing;  // a close is under way
        std::function<void()> close;    // closes the main window as File/Exit does
    };
    ShutdownRequests(ModalWindows& modals, Hooks hooks);
    ~ShutdownRequests() override;

    // Starts taking the signals. Taken at once; they are acted on from the event loop.
    void Install();
    // The event loop runs: a request that came during start-up closes now.
    void SetRunning();
    // Whether a request waits for its close.
    bool Pending() const { return m_pending; }

private:
    void OnRequest();
    void Step();

    ModalWindows& m_modals;
    Hooks m_hooks;
    wxTimer m_retry;
    bool m_running = false;
    bool m_pending = false;
};
