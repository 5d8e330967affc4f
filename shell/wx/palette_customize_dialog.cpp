/*
 * Edits the tool palette's button order through m_model, a PaletteCustomizer seeded from the
 * palette's layout when the dialog opens. Each button press or list activation goes to an On
 * handler, which asks the model for the change. When the model accepts it, Apply pushes the new
 * layout to the palette at once and refills both lists. m_available holds the model's Available()
 * entries in the same order as the left list, so a row index there maps straight to a command.
 * UpdateButtons runs after every fill and every selection change, so the buttons match the current
 * selection.
 */
#include "shell/wx/palette_customize_dialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/wx/help_key.h"
#include "shell/help_topics.h"
#include "shell/menu_model.h"
#include "shell/wx/help_commands.h"
#include "shell/wx/tool_palette.h"
#include "shell/wx/tool_pictures.h"

namespace {

constexpr int kBorder = 12;
constexpr int kGap = 6;

const wxSize kPictureSize(24, 16);
// Drawn at kPictureSize, like the button pictures, so every entry in the lists' image list has the
// same 24×16 size.
constexpr const char* kSeparatorSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16"><path d="M12 1V15" stroke="#77767b" stroke-width="1.5"/></svg>)";

// Picture index of an entry: the separator first, then the table's buttons in order.
int EntryPicture(int command) {
    // Command 0 stands for a separator; its picture is index 0 because MakeList pushes the
    // separator SVG first.
    if (command == 0) return 0;
    const auto& buttons = PaletteButtons();
    // Offset by one for the separator slot: the third table button (i = 2) gets picture 3.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].command == command) return static_cast<int>(i) + 1;
    // A command missing from the table gets -1, which wxListCtrl treats as no image.
    return -1;
}

wxListView* MakeList(wxWindow* parent) {
    // Single selection: every handler reads only GetFirstSelected.
    auto* list = new wxListView(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(220, 320)),
                                wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
    list->AppendColumn(wxEmptyString, wxLIST_FORMAT_LEFT, parent->FromDIP(200));
    // The picture order here must match EntryPicture's numbering: the separator, then
    // PaletteButtons() in order.
    wxVector<wxBitmapBundle> pictures;
    pictures.push_back(wxBitmapBundle::FromSVG(kSeparatorSvg, kPictureSize));
    for (const PaletteButton& b : PaletteButtons()) pictures.push_back(ToolBundle(b.command, kPictureSize));
    list->SetSmallImages(pictures);
    return list;
}

wxString EntryText(int command) {
    if (command == 0) return "Separator";
    const PaletteButton* b = FindPaletteButton(command);
    // A command missing from the table is shown by its number rather than dropped.
    return b ? wxString(b->tip) : wxString::Format("%d", command);
}

}  // namespace

PaletteCustomizeDialog::PaletteCustomizeDialog(CCustomToolBar* palette)
    : wxDialog(palette->GetParent(), wxID_ANY, "Customize Tool Palette", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_palette(palette),
      m_model(palette->GetLayout()) {
    // Two rows by three columns: the labels on top and the lists below. Only the list columns and
    // the list row grow, so the Add/Remove column keeps its natural width.
    auto* lists = new wxFlexGridSizer(2, 3, kGap, kGap);
    lists->AddGrowableCol(0, 1);
    lists->AddGrowableCol(2, 1);
    lists->AddGrowableRow(1, 1);
    lists->Add(new wxStaticText(this, wxID_ANY, "A&vailable buttons:"));
    // Fills the middle cell of the label row so each label sits above its own list.
    lists->AddSpacer(0);
    lists->Add(new wxStaticText(this, wxID_ANY, "&Palette buttons:"));
    m_availableList = MakeList(this);
    m_currentList = MakeList(this);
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
    // One text line plus a gap moves the side buttons down past the label row, so they start level
    // with the lists.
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
    // Escape and the default button both close. There is no Cancel, because each change has
    // already reached the palette.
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
    // Double-click or Enter on a row does the same as the Add or Remove button.
    m_availableList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnAdd(); });
    m_currentList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnRemove(); });
    for (wxListView* list : {m_availableList, m_currentList}) {
        list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
        list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowCommandHelp(this, cmd::kToolPalette); }, wxID_HELP);
    F1PressesHelp(*this);
    // Starts with nothing selected in the palette list.
    Fill(-1);
}

void PaletteCustomizeDialog::FillList(wxListView* list, const PaletteLayout& entries) {
    // Cleared first so row indices equal layout positions, which the handlers pass to the model.
    list->DeleteAllItems();
    for (std::size_t i = 0; i < entries.size(); ++i)
        list->InsertItem(static_cast<long>(i), EntryText(entries[i]), EntryPicture(entries[i]));
}

void PaletteCustomizeDialog::Fill(int currentSelection) {
    // Re-read on every fill, because adding or removing changes what is available; OnAdd indexes
    // this vector by list row.
    m_available = m_model.Available();
    FillList(m_availableList, m_available);
    FillList(m_currentList, m_model.Layout());
    // The range check covers -1 from OnReset and from OnRemove when the last entry goes.
    if (currentSelection >= 0 && currentSelection < m_currentList->GetItemCount()) {
        m_currentList->Select(currentSelection);
        m_currentList->Focus(currentSelection);
        m_currentList->EnsureVisible(currentSelection);
    }
    UpdateButtons();
}

void PaletteCustomizeDialog::Apply(int currentSelection) {
    // The palette is updated before the lists are refilled, so both show the same layout.
    m_palette->SetLayout(m_model.Layout());
    Fill(currentSelection);
}

void PaletteCustomizeDialog::OnAdd() {
    // Nothing happens unless an available entry is selected.
    const long from = m_availableList->GetFirstSelected();
    if (from < 0) return;
    // Before the selected palette button, at the end when none is selected.
    int at = static_cast<int>(m_currentList->GetFirstSelected());
    // For example, with 5 palette entries and row 2 selected, the new entry goes in at 2 and stays
    // selected there; with none selected, at is 5 and it is appended.
    if (at < 0) at = static_cast<int>(m_model.Layout().size());
    if (m_model.Insert(m_available[from], at)) Apply(at);
}

void PaletteCustomizeDialog::OnRemove() {
    const int at = static_cast<int>(m_currentList->GetFirstSelected());
    if (at >= 0 && m_model.Remove(at))
        Apply(std::min(at, static_cast<int>(m_model.Layout().size()) - 1));
}

void PaletteCustomizeDialog::OnMove(bool up) {
    const int at = static_cast<int>(m_currentList->GetFirstSelected());
    if (at < 0) return;
    // The selection follows the moved entry to its new row.
    if (up ? m_model.MoveUp(at) : m_model.MoveDown(at)) Apply(up ? at - 1 : at + 1);
}

void PaletteCustomizeDialog::OnReset() {
    m_model.Reset();
    // After a reset, nothing stays selected.
    Apply(-1);
}

void PaletteCustomizeDialog::UpdateButtons() {
    const int at = static_cast<int>(m_currentList->GetFirstSelected());
    const int count = static_cast<int>(m_model.Layout().size());
    m_add->Enable(m_availableList->GetFirstSelected() >= 0);
    m_remove->Enable(at >= 0);
    // Up is off at the first row and Down at the last. Reset is enabled only while the model
    // reports a change from the starting layout.
    m_up->Enable(at > 0);
    m_down->Enable(at >= 0 && at + 1 < count);
    m_reset->Enable(m_model.Changed());
}
