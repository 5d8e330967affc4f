#pragma once
// A thin bordered bar with one line of text, shown while the program is busy with something it
// cannot show progress for (start-up, asking the update server). Create it, set the text, show
// it; it goes when destroyed. BusyWindow does all of that for one scope.
#include <string>

#include <wx/dialog.h>

class CBusyDlg : public wxDialog {
public:
    explicit CBusyDlg(wxWindow* parent);

    std::string m_strText;

    // Shows the window and paints it at once, before the caller's work blocks the event loop.
    void ShowNow();

private:
    void OnPaint(wxPaintEvent& event);
};

// The busy window with a text for the lifetime of the object.
class BusyWindow {
public:
    BusyWindow(wxWindow* parent, const std::string& text);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    CBusyDlg* m_dialog;
};
