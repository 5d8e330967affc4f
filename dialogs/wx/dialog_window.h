#pragma once
// Renders any dialog from its template with sizers and keeps the window and the dialog's control
// states in step: user input goes to the dialog's handlers, the dialog's changes to the controls.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "dialogs/dialog_base.h"

class wxSizer;
class wxStdDialogButtonSizer;

// The controls of one dialog on a parent window (a dialog window, or a page of a notebook), kept
// in step with the dialog's control states both ways.
class DialogControls {
public:
    explicit DialogControls(Dialog& dialog) : m_dialog(dialog) {}
    // The template's sections in their columns, as controls on parent.
    wxSizer* BuildSections(wxWindow* parent);
    // The template's buttons that have a role, as the standard button row on parent.
    wxStdDialogButtonSizer* BuildStandardButtons(wxWindow* parent);
    wxWindow* CreateControl(wxWindow* parent, const ControlSpec& spec);
    // The window of a control id (none when the template has no such control).
    wxWindow* ControlWindow(int id) const;
    // The control id of a window (0 when it shows none of the template's controls).
    int ControlId(const wxWindow* window) const;
    void ControlChanged(int id);
    void PushAll();
    void SetEnded() { m_ended = true; }

private:
    struct SectionLayout {
        wxSizer* sizer = nullptr;
        bool grows = false;                // holds a text of several lines
        std::vector<wxWindow*> labels;     // the labels of its first column
    };
    SectionLayout BuildSection(wxWindow* parent, const DialogSection& section);
    // The items last pushed into each drop list.
    std::map<int, std::vector<std::string>> m_listItems;
    void BindControl(wxWindow* window, const ControlSpec& spec);
    Dialog& m_dialog;
    std::map<int, wxWindow*> m_windows;
    std::map<int, std::string> m_fonts;  // the font last given to each edit
    std::vector<wxWindow*> m_runtimeTexts;  // wide labels the dialog fills while open
    bool m_pushing = false;
    bool m_ended = false;
};

class DialogWindow : public wxDialog, public ControlObserver {
public:
    DialogWindow(wxWindow* parent, Dialog& dialog);
    ~DialogWindow() override;

    // Opens the dialog's core and shows the window modally; the dialog's result.
    int Run();
    // The window of a control id (none when the template has no such control).
    wxWindow* ControlWindow(int id) const { return m_controls.ControlWindow(id); }
    int ControlId(const wxWindow* window) const { return m_controls.ControlId(window); }
    // The dialog whose control states the window shows.
    const Dialog& Core() const { return m_dialog; }

    void ControlChanged(int id) override { m_controls.ControlChanged(id); }
    void DialogEnded(int result) override;
    bool RunWhenInputPauses(std::function<void()>& task) override;

private:
    Dialog& m_dialog;
    DialogControls m_controls;
    wxTimer m_pause;                      // runs the waiting task once no input came for a while
    std::function<void()> m_waitingTask;  // none while nothing waits
};

// Shows dialogs as windows over the program's main window; picks colours in the colour dialog
// (custom colours kept for the run) and lists the installed font faces for the font dialog.
class WxDialogHost : public DialogHost {
public:
    WxDialogHost();
    ~WxDialogHost() override;
    int RunModal(Dialog& dialog) override;
    bool PickColour(Colour& colour) override;
};
