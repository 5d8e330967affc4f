#pragma once
// The Parameters Properties dialog's window: the parameter grid with Copy, OK (closes without a
// choice) and Help.
#include <wx/dialog.h>

#include "dialogs/param_properties_dlg.h"

class ParamGridWindow;

class ParamPropertiesWindow : public wxDialog {
public:
    ParamPropertiesWindow(wxWindow* parent, CParamPropertiesDlg& dlg);

    ParamGridWindow* Grid() const { return m_grid; }

private:
    CParamPropertiesDlg& m_dlg;
    ParamGridWindow* m_grid = nullptr;
};

// Makes OpenParamPropertiesDlg (dialog_checks.h) show this window over the main window.
void InstallParamPropertiesWindow();
