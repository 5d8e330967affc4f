#include "shell/wx/palette_customize_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/help_topics.h"
#include "shell/menu_model.h"
#include "shell/wx/help_commands.h"
#include "shell/wx/tool_palette.h"

namespace {

constexpr int kBorder = 12;
constexpr int kGap = 6;

wxString EntryText(int command) {
    if (command == 0) return "Separator";
    const PaletteButton* b = FindPaletteButton(command);
    return b ? wxString(b->tip) : wxString::Format("%d", command);
}

}  // namespace

PaletteCustomizeDialog::PaletteCustomizeDialog(CCustomToolBar* palette)
    : wxDialog(palette->GetParent(), wxID_ANY, "Customize Tool Palette", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_palette(palette),
      m_model(palette->GetLayout()) {
    auto* lists = new wxFlexGridSizer(2, 3, kGap, kGap);
    lists->AddGrowableCol(0, 1);
    lists->AddGrowableCol(2, 1);
    lists->AddGrowableRow(1, 1);
    lists->Add(new wxStaticText(this, wxID_ANY, "A&vailable buttons:"));
    lists->AddSpacer(0);
    lists->Add(new wxStaticText(this, wxID_ANY, "&Palette buttons:"));
    m_availableList = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 300)));
    m_currentList = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(200, 300)));
    auto* middle = new wxBoxSizer(wxVERTICAL);
    m_add = new wxButton(this, wxID_ANY, "&Add ->");
    m_remove = new wxButton(this, wxID_ANY, "<- &Remove");
    middle->AddStretchSpacer();
    middle->Add(m_add, 0, wxEXPAND | wxBOTTOM, kGap);
    middle->Add(m_remove, 0, wxEXPAND);
    middle->AddStretchSpacer();
    lists->Add(m_availableList, 1, wxEXPAND);
    lists->Add(middle, 0, wxEXPAND);
    lists->Add(m_currentList, 1, wxEXPAND);

    auto* side = new wxBoxSizer(wxVERTICAL);
    m_up = new wxButton(this, wxID_UP, "Move &Up");
    m_down = new wxButton(this, wxID_DOWN, "Move &Down");
    m_reset = new wxButton(this, wxID_ANY, "R&eset");
    side->AddSpacer(GetCharHeight() + kGap);
    side->Add(m_up, 0, wxEXPAND | wxBOTTOM, kGap);
    side->Add(m_down, 0, wxEXPAND | wxBOTTOM, kGap);
    side->Add(m_reset, 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(lists, 1, wxEXPAND | wxRIGHT, kGap);
    top->Add(side, 0, wxEXPAND);

    auto* buttons = new wxStdDialogButtonSizer;
    auto* close = new wxButton(this, wxID_CLOSE);
    buttons->SetAffirmativeButton(close);
    buttons->AddButton(new wxButton(this, wxID_HELP));
    buttons->Realize();
    close->SetDefault();
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);

    auto* root = new wxBoxSizer(wxVERTICAL);
    root->Add(top, 1, wxEXPAND | wxALL, kBorder);
    root->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    SetSizerAndFit(root);
    CentreOnParent();

    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(true); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMove(false); });
    m_reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    m_availableList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnAdd(); });
    m_currentList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnRemove(); });
    m_availableList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_currentList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowCommandHelp(this, cmd::kToolPalette); }, wxID_HELP);
    Fill(-1);
}

void PaletteCustomizeDialog::Fill(int currentSelection) {
    m_available = m_model.Available();
    m_availableList->Clear();
    for (int command : m_available) m_availableList->Append(EntryText(command));
    m_currentList->Clear();
    for (int command : m_model.Layout()) m_currentList->Append(EntryText(command));
    if (currentSelection >= 0 && currentSelection < static_cast<int>(m_currentList->GetCount())) {
        m_currentList->SetSelection(currentSelection);
        m_currentList->EnsureVisible(currentSelection);
    }
    UpdateButtons();
}

void PaletteCustomizeDialog::Apply(int currentSelection) {
    m_palette->SetLayout(m_model.Layout());
    Fill(currentSelection);
}

void PaletteCustomizeDialog::OnAdd() {
    const int from = m_availableList->GetSelection();
    if (from == wxNOT_FOUND) return;
    // Before the selected palette button, at the end when none is selected.
    int at = m_currentList->GetSelection();
    if (at == wxNOT_FOUND) at = static_cast<int>(m_model.Layout().size());
    if (m_model.Insert(m_available[from], at)) Apply(at);
}

void PaletteCustomizeDialog::OnRemove() {
    const int at = m_currentList->GetSelection();
    if (at != wxNOT_FOUND && m_model.Remove(at))
        Apply(std::min(at, static_cast<int>(m_model.Layout().size()) - 1));
}

void PaletteCustomizeDialog::OnMove(bool up) {
    const int at = m_currentList->GetSelection();
    if (at == wxNOT_FOUND) return;
    if (up ? m_model.MoveUp(at) : m_model.MoveDown(at)) Apply(up ? at - 1 : at + 1);
}

void PaletteCustomizeDialog::OnReset() {
    m_model.Reset();
    Apply(-1);
}

void PaletteCustomizeDialog::UpdateButtons() {
    const int at = m_currentList->GetSelection();
    const int count = static_cast<int>(m_model.Layout().size());
    m_add->Enable(m_availableList->GetSelection() != wxNOT_FOUND);
    m_remove->Enable(at != wxNOT_FOUND);
    m_up->Enable(at != wxNOT_FOUND && at > 0);
    m_down->Enable(at != wxNOT_FOUND && at + 1 < count);
    m_reset->Enable(m_model.Changed());
}
