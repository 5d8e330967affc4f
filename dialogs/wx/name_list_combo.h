#pragma once
// A dialog's list that may hold tens of thousands of names (every relationship of a kind, every
// row of the diagram): its items are one array and its list draws only the lines in view, so that
// filling it is one copy of the names and closing it frees no window per item, where the
// toolkit's own combo and drop list make a menu item for each, measure each to size themselves
// and rearrange their menu as each comes and goes. Editable (a combo whose text can be typed) or
// a choice among its items only (a drop list).
#include <string>
#include <vector>

#include <wx/odcombo.h>

class NameListCombo : public wxOwnerDrawnComboBox {
public:
    enum class Text { kTyped, kChosen };
    explicit NameListCombo(wxWindow* parent, Text text = Text::kTyped);
    // Every item replaced at once.
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const { return m_items; }

protected:
    // As wide as the dialog sets it, without measuring every item.
    wxSize DoGetBestSize() const override;

private:
    std::vector<std::string> m_items;  // as the dialog gave them
};
