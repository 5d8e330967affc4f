#pragma once
// The Settings dialog's window: its pages as the tabs of a notebook, each page laid out from its
// own template, with the dialog's buttons below. A tab change asks the dialog first (a page that
// fails its checks keeps its tab); the dialog's own changes of page (Factory Setting, Import)
// move the notebook.
#include <memory>
#include <vector>

#include <wx/dialog.h>

#include "dialogs/settings_dlg.h"
#include "dialogs/wx/dialog_window.h"

class wxNotebook;
class wxBookCtrlEvent;

class SettingsWindow : public wxDialog, public ControlObserver {
public:
    SettingsWindow(wxWindow* parent, CSettingsDlg& dialog);
    ~SettingsWindow() override;
    // Opens the dialog and shows the window modally; the dialog's result.
    int Run();
    // Opens the dialog into the window and sizes it, without showing it.
    void OpenDialog();
    wxNotebook* Notebook() const { return m_notebook; }

    void ControlChanged(int id) override;
    void DialogEnded(int result) override;

private:
    class PageObserver;
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    // Enter that came to a control of a page goes to that page; false when it came elsewhere.
    bool EnterOnPage(wxWindow* took);

    CSettingsDlg& m_dialog;
    DialogControls m_controls;
    wxNotebook* m_notebook = nullptr;
    std::vector<std::unique_ptr<DialogControls>> m_pageControls;
    std::vector<std::unique_ptr<PageObserver>> m_pageObservers;
};
