#include "dialogs/wx/name_list_combo.h"

NameListCombo::NameListCombo(wxWindow* parent, Text text)
    : wxOwnerDrawnComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           text == Text::kChosen ? wxCB_READONLY : wxCB_DROPDOWN) {}

void NameListCombo::SetItems(const std::vector<std::string>& items) {
    wxArrayString names;
    names.reserve(items.size());
    for (const std::string& item : items) names.push_back(wxString::FromUTF8(item.c_str()));
    // The list takes the whole array in one step (Clear empties the text too: the caller writes
    // it again, or chooses an item).
    Clear();
    EnsurePopupControl();
    GetVListBoxComboPopup()->Populate(names);
    m_items = items;
}

wxSize NameListCombo::DoGetBestSize() const { return wxComboCtrlBase::DoGetBestSize(); }
