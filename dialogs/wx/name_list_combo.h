#pragma once
// The editable list of a dialog's combo (the names of every relationship of a kind, say), which
// may hold tens of thousands: its items are one array and its list draws only the lines in view,
// so that filling it is one copy of the names and closing it frees no window per item, where the
// toolkit's own combo makes a menu item for each and rearranges its menu as each comes and goes.
#include <string>
#include <vector>

#include <wx/odcombo.h>

class NameListCombo : public wxOwnerDrawnComboBox {
public:
    explicit NameListCombo(wxWindow* parent);
    // Every item replaced at once.
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const { return m_items; }

protected:
    // As wide as the dialog sets it, without measuring every item.
    wxSize DoGetBestSize() const override;

private:
    std::vector<std::string> m_items;  // as the dialog gave them
};
