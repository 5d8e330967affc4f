#pragma once
// The wx application the window tests share (started once, on the first call), and the waits of
// the window tests: on a loaded machine the display answers late, so a test waits for what it
// needs to see, up to a deadline, and never for a fixed time.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/window.h>

// Starts wx once; a failed wx check then fails the test that ran into it (wx's own handler would
// open a window and wait for an answer that never comes).
bool EnsureWx();

// How long a window test waits for the display before it gives up.
constexpr std::chrono::seconds kDisplayDeadline{30};

// Lets the display server handle every request and input sent so far, and handles here every
// event that they caused, until nothing is pending.
void ProcessDisplayEvents();

// Handles events until done() holds or the deadline passes (on the tests' clock, tests/test_clock.h);
// whether it holds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDisplayDeadline);

// Handles events for the given time at least: for what needs real time to pass (two clicks far
// enough apart not to make a double click), never to wait for something to happen.
void PumpFor(std::chrono::milliseconds span);

// A shown window is on the screen and has been painted, with no paint left pending.
bool WaitUntilShown(wxWindow& window);

// The pointer and keyboard of the test display, driven through this process's own connection to
// it. Each call returns once a window of this process has handled the input (GTK hands pointer
// moves over at its next frame, so synchronising with the server is not enough), or when the
// deadline passes: whether it was handled.
class DisplayInput {
public:
    DisplayInput();
    ~DisplayInput();
    DisplayInput(const DisplayInput&) = delete;
    DisplayInput& operator=(const DisplayInput&) = delete;

    bool MouseMove(const wxPoint& screen);
    // Only puts the pointer there (keys go to the window under it); no window need see it.
    void PointerTo(const wxPoint& screen);
    bool MouseDown() { return Button(true); }
    bool MouseUp() { return Button(false); }
    bool MouseClick() { return Button(true) && Button(false); }
    // A key by its X name ("Return", "Escape", "a", "8").
    bool Key(const char* name);
    // A key with a modifier held ("Control_L", "z").
    bool KeyWith(const char* modifier, const char* name);
    // Lower-case letters and digits, one key each.
    bool Text(const std::string& text);
    // Keys by their X names pressed as a fast typist presses them: all are on their way before
    // this process handles the first, so nothing it puts off until idle runs between them.
    void KeysAtOnce(const std::vector<std::string>& names);

private:
    bool Button(bool down);
    class Seen;
    Seen* m_seen;
};
