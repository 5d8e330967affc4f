/*
 * Builds the modal Parameters Properties window over a CParamPropertiesDlg and installs it as the
 * program's parameter-properties opener. The window shows the dialog's grid with Copy as the
 * default button; the opener hands back the dialog's chosen name after Copy, and an empty string
 * after any other end.
 */
#include "dialogs/wx/param_properties_window.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "dialogs/dialog_checks.h"
#include "dialogs/wx/enter_presses_default.h"
#include "dialogs/wx/help_key.h"
#include "dialogs/wx/param_grid_window.h"
#include "document/app_services.h"

using namespace param_properties_dlg;

ParamPropertiesWindow::ParamPropertiesWindow(wxWindow* parent, CParamPropertiesDlg& dlg)
    : wxDialog(parent, wxID_ANY, "Parameters Properties", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_dlg(dlg) {
    // The dialog is initialised before its grid is wrapped in a ParamGridWindow.
    dlg.OnInitDialog();
    m_grid = new ParamGridWindow(this, dlg.Grid());
    m_grid->SetMinSize(FromDIP(wxSize(760, 320)));
    m_grid->Follow();
    auto* buttons = new wxStdDialogButtonSizer;
    auto* copy = new wxButton(this, wxID_OK, "Copy");
    copy->SetDefault();
    buttons->AddButton(copy);
    // The template's second "OK" closes without a choice.
    buttons->AddButton(new wxButton(this, wxID_CANCEL, "OK"));
    buttons->AddButton(new wxButton(this, wxID_HELP, "Help"));
    buttons->Realize();
    auto* root = new wxBoxSizer(wxVERTICAL);
    root->Add(m_grid, 1, wxEXPAND | wxALL, FromDIP(12));
    root->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(root);
    CentreOnParent();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The grid's selection is pushed into the dialog before OnCopy reads it; when OnCopy
        // returns false the window stays open.
        m_grid->SyncSelection();
        if (m_dlg.OnCopy()) EndModal(wxID_OK);
    }, wxID_OK);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { App().ShowHelpTopic(kHelpTopic); }, wxID_HELP);
    PressDefaultOnEnter(*this);
    F1PressesHelp(*this);
}

void InstallParamPropertiesWindow() {
    SetParamPropertiesOpener([](CTimingDoc& doc, const std::string& current) {
        CParamPropertiesDlg dlg(doc);
        dlg.m_selectName = current;
        ParamPropertiesWindow window(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, dlg);
        // OK carries wxID_CANCEL, so only a Copy that OnCopy accepted ends with wxID_OK and yields
        // m_chosen.
        return window.ShowModal() == wxID_OK ? dlg.m_chosen : std::string();
    });
}
