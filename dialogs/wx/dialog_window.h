#pragma once
// Renders any dialog from its template with sizers and keeps the window and the dialog's control
// states in step: user input goes to the dialog's handlers, the dialog's changes to the controls.
#include <map>

#include <wx/dialog.h>

#include "dialogs/dialog_base.h"

class wxSizer;

class DialogWindow : public wxDialog, public ControlObserver {
public:
    DialogWindow(wxWindow* parent, Dialog& dialog);
    ~DialogWindow() override;

    // Opens the dialog's core and shows the window modally; the dialog's result.
    int Run();
    // The window of a control id (none when the template has no such control).
    wxWindow* ControlWindow(int id) const;

    void ControlChanged(int id) override;
    void DialogEnded(int result) override;

private:
    wxSizer* BuildSection(const DialogSection& section);
    wxWindow* CreateControl(wxWindow* parent, const ControlSpec& spec);
    void BindControl(wxWindow* window, const ControlSpec& spec);
    void PushAll();
    Dialog& m_dialog;
    std::map<int, wxWindow*> m_windows;
    bool m_pushing = false;
    bool m_ended = false;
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
