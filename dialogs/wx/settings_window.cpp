/*
 * Shows the Settings dialog model as a wx dialog with one notebook tab per page, each page's
 * controls built by its own DialogControls. The dialog-wide sections and standard buttons sit
 * below the notebook. Run opens the model, pushes every control's value, shows the window modally
 * and returns the model's result. The window observes the model, so the model's page changes move
 * the notebook and its end closes the modal loop. A tab switch the model refuses is vetoed, and
 * Enter on a page goes to that page's own OK.
 */
#include "dialogs/wx/settings_window.h"

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "dialogs/wx/enter_presses_default.h"
#include "dialogs/wx/help_key.h"
#include "dialogs/wx/open_list_keys.h"

namespace {
constexpr int kBorder = 12;
}

// Keeps one page's controls in step with the page; pages never end on their own.
class SettingsWindow::PageObserver : public ControlObserver {
public:
    explicit PageObserver(DialogControls& controls) : m_controls(controls) {}
    void ControlChanged(int id) override { m_controls.ControlChanged(id); }
    void DialogEnded(int) override {}

private:
    DialogControls& m_controls;
};

SettingsWindow::SettingsWindow(wxWindow* parent, CSettingsDlg& dialog)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(dialog.Template().title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_dialog(dialog),
      m_controls(dialog) {
    SetName("VelmoraSettings");
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, wxID_ANY);
    const char* const captions[] = {"General", "Colors", "Fonts", "Waveforms", "Labels Defaults", "Updates"};
    for (int i = 0; i < settings_dlg::kPageCount; ++i) {
        SettingsPage& page = dialog.Page(i);
        auto* panel = new wxPanel(m_notebook);
        auto controls = std::make_unique<DialogControls>(page);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(controls->BuildSections(panel), 1, wxEXPAND | wxALL, kBorder);
        panel->SetSizer(sizer);
        m_notebook->AddPage(panel, captions[i]);
        // The page holds a raw pointer to this observer, which lives as long as the window; the
        // destructor clears the page's pointer before the observers go.
        m_pageObservers.push_back(std::make_unique<PageObserver>(*controls));
        page.SetObserver(m_pageObservers.back().get());
        m_pageControls.push_back(std::move(controls));
    }
    top->Add(m_notebook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
    top->Add(m_controls.BuildSections(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kBorder);
    top->Add(m_controls.BuildStandardButtons(this), 0, wxEXPAND | wxALL, kBorder);
    SetSizer(top);
    SetEscapeId(wxID_CANCEL);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &SettingsWindow::OnPageChanging, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &SettingsWindow::OnPageChanged, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_dialog.Cancel(); });
    EscapeClosesOpenList(*this);
    PressDefaultOnEnter(*this, [this](wxWindow* took) { return EnterOnPage(took); });
    F1PressesHelp(*this);
}

bool SettingsWindow::EnterOnPage(wxWindow* took) {
    for (wxWindow* w = took; w && w != this; w = w->GetParent()) {
        // Only the ancestor that is a direct child of the notebook is a page panel; the walk stops
        // at this window, so Enter from the dialog-wide sections returns false.
        if (w->GetParent() != m_notebook) continue;
        const int page = m_notebook->FindPage(w);
        if (page == wxNOT_FOUND) return false;
        // The page decides: the General page's fields, say, keep the dialog open.
        m_dialog.Page(page).Press(kIdOk);
        return true;
    }
    return false;
}

SettingsWindow::~SettingsWindow() {
    // Observers are cleared first so that no model change reaches a window being torn down.
    m_dialog.SetObserver(nullptr);
    for (int i = 0; i < settings_dlg::kPageCount; ++i) m_dialog.Page(i).SetObserver(nullptr);
    // The controls go while the objects their events reach are still here: a field losing the
    // focus as the window goes would otherwise call into freed ones.
    for (auto& controls : m_pageControls) controls->SetEnded();
    m_controls.SetEnded();
    DestroyChildren();
}

void SettingsWindow::OnPageChanging(wxBookCtrlEvent& event) {
    if (m_dialog.IsOpen() && m_dialog.OnTabChanging()) return;
    event.Veto();
    // GTK may switch the page all the same: the dialog's page is put back once it has.
    CallAfter([this] { ControlChanged(settings_dlg::kTab); });
}

void SettingsWindow::OnPageChanged(wxBookCtrlEvent& event) { m_dialog.OnTabChanged(event.GetSelection()); }

void SettingsWindow::ControlChanged(int id) {
    if (id == settings_dlg::kTab) {
        const int page = m_dialog.CurrentPage();
        // ChangeSelection sends no page-changing events, so moving the notebook here does not ask
        // the model again through OnPageChanging.
        if (page >= 0 && page != m_notebook->GetSelection()) m_notebook->ChangeSelection(static_cast<size_t>(page));
        return;
    }
    m_controls.ControlChanged(id);
}

void SettingsWindow::DialogEnded(int result) {
    m_controls.SetEnded();
    for (auto& controls : m_pageControls) controls->SetEnded();
    // After OpenDialog alone the window is not modal, so only the controls are ended.
    if (IsModal()) EndModal(result);
}

void SettingsWindow::OpenDialog() {
    m_dialog.SetObserver(this);
    m_dialog.Open();
    m_controls.PushAll();
    for (auto& controls : m_pageControls) controls->PushAll();
    // Moves the notebook to the model's current page.
    ControlChanged(settings_dlg::kTab);
    GetSizer()->SetSizeHints(this);
    Fit();
    CentreOnParent();
}

int SettingsWindow::Run() {
    OpenDialog();
    ShowModal();
    // If the modal loop ended with the model still open, it is ended as Cancel so that Result has
    // a defined value.
    if (m_dialog.IsOpen()) m_dialog.EndDialog(kIdCancel);
    m_dialog.SetObserver(nullptr);
    return m_dialog.Result();
}
