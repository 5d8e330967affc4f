/*
 * Gives the window tests one wx application and ways to wait on the display instead of sleeping.
 * EnsureWx must run first; every later helper relies on wxTheApp and its X11 connection.
 * ProcessDisplayEvents is the single step of event handling, PumpUntil repeats it until a
 * condition holds or time runs out, and DisplayInput sends fake X input, then pumps until its
 * event filter Seen has counted the matching wx event.
 */
#include "tests/gui/wx_test_app.h"

#include "tests/test_clock.h"

#include <gtest/gtest.h>

#include <thread>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

void FailTestOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx check failed in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

}  // namespace

bool EnsureWx() {
    // Only the first call starts wx; later calls report success without looking at how that start
    // went.
    if (wxTheApp) return true;
    // Static, so they outlive this call: wxEntryStart takes argc by reference and is handed argv.
    static int argc = 1;
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return false;
    // Installed only after wxEntryStart, replacing wx's own handler for every later check.
    wxSetAssertHandler(FailTestOnWxAssert);
    wxInitAllImageHandlers();
    return wxTheApp->CallOnInit();
}

void ProcessDisplayEvents() {
    // False keeps the queued events, so the dispatch loop below still sees them.
    if (Display* d = wxGetX11Display()) XSync(d, False);
    // The cap of 10000 rounds stops a source that keeps Pending true from holding the caller
    // forever.
    for (int round = 0; round < 10000 && wxTheApp->Pending(); ++round) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    wxYield();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    // The deadline is taken in seconds, so the default 30000 ms becomes 30.0.
    test_clock::Deadline end(std::chrono::duration<double>(deadline).count());
    for (;;) {
        ProcessDisplayEvents();
        // Checked after a round of handling and before the deadline, so a condition met in the
        // last round still counts as met.
        if (done()) return true;
        if (end.Passed()) return false;
        // Room for the server and the other processes to run; the condition is asked again.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    // PumpUntil's own deadline is pushed past the span, so the clock condition ends the loop: 200
    // ms gives a limit of 30.2 s that is never reached.
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, span + kDisplayDeadline);
}

bool WaitUntilShown(wxWindow& window) {
    const bool shown = PumpUntil([&] { return window.IsShownOnScreen(); });
    // Paints whatever is still pending even when the window never showed; the result is only
    // whether it showed.
    window.Update();
    ProcessDisplayEvents();
    return shown;
}

// What the windows of this process have been handed of the input so far.
class DisplayInput::Seen : public wxEventFilter {
public:
    // Sees events bound for every window of this process and always lets them go on, so only the
    // counters below change.
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW) {
            wxPoint at(-1, -1);
            // An event from something that is not a window keeps the point at (-1,-1).
            if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()))
                at = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            if (type == wxEVT_MOTION) {
                lastMove = at;
            } else {
                lastCrossing = at;
                crossingSeen = std::chrono::steady_clock::now();
            }
        } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
            ++downs;
        } else if (type == wxEVT_LEFT_UP) {
            ++ups;
        } else if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) {
            ++keys;  // a press: its hook, then (unless the hook took it) the key itself
        }
        return Event_Skip;
    }
    wxPoint lastMove{-1, -1}, lastCrossing{-1, -1};
    std::chrono::steady_clock::time_point crossingSeen;
    int downs = 0, ups = 0, keys = 0;
};

// The filter is removed before it is deleted, so wx never calls a filter that is gone.
DisplayInput::DisplayInput() : m_seen(new Seen) { wxEvtHandler::AddFilter(m_seen); }

DisplayInput::~DisplayInput() {
    wxEvtHandler::RemoveFilter(m_seen);
    delete m_seen;
}

bool DisplayInput::MouseMove(const wxPoint& screen) {
    Display* d = wxGetX11Display();
    Window root, child;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    // A move to where the pointer already is makes no event.
    if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask) && x == screen.x &&
        y == screen.y) {
        ProcessDisplayEvents();
        return true;
    }
    // Screen -1 moves the pointer on the current screen.
    XTestFakeMotionEvent(d, -1, screen.x, screen.y, CurrentTime);
    // The move itself; over a native part of a window it may come only as the crossing into it,
    // which then has to do once the frame that would bring the move has long passed.
    return PumpUntil([&] {
        // A crossing counts only once it is over 250 ms old, so a fresh crossing cannot cut short
        // a motion event still on its way.
        return m_seen->lastMove == screen ||
               (m_seen->lastCrossing == screen &&
                std::chrono::steady_clock::now() - m_seen->crossingSeen > std::chrono::milliseconds(250));
    });
}

void DisplayInput::PointerTo(const wxPoint& screen) {
    XTestFakeMotionEvent(wxGetX11Display(), -1, screen.x, screen.y, CurrentTime);
    ProcessDisplayEvents();
}

bool DisplayInput::Key(const char* name) {
    Display* d = wxGetX11Display();
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name));
    // Taken before the key goes out, so only a key event handled after it counts.
    const int before = m_seen->keys;
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    return PumpUntil([&] { return m_seen->keys > before; });
}

bool DisplayInput::KeyWith(const char* modifier, const char* name) {
    Display* d = wxGetX11Display();
    const KeyCode held = XKeysymToKeycode(d, XStringToKeysym(modifier));
    XTestFakeKeyEvent(d, held, True, CurrentTime);
    // The modifier stays down until the key has been handled, then goes up.
    const bool seen = Key(name);
    XTestFakeKeyEvent(d, held, False, CurrentTime);
    ProcessDisplayEvents();
    return seen;
}

bool DisplayInput::Text(const std::string& text) {
    bool all = true;
    // Key comes before && so every character is still pressed after one goes unseen: for "ab" with
    // 'a' unseen, 'b' is still typed and the result is false.
    for (char c : text) all = Key(std::string(1, c).c_str()) && all;
    return all;
}

void DisplayInput::KeysAtOnce(const std::vector<std::string>& names) {
    Display* d = wxGetX11Display();
    for (const std::string& name : names) {
        const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
    }
    // Every key's event is now in this process's queue, read before any idle time comes.
    XSync(d, False);
}

bool DisplayInput::Button(bool down) {
    // A double click counts as a down, so the second press of a double click still ends the wait.
    const int before = down ? m_seen->downs : m_seen->ups;
    // Button 1 is the left button, matching the left-button events that Seen counts.
    XTestFakeButtonEvent(wxGetX11Display(), 1, down ? True : False, CurrentTime);
    return PumpUntil([&] { return (down ? m_seen->downs : m_seen->ups) > before; });
}
