#pragma once
// The parameters spreadsheet's window: its row of hint buttons over the parameter grid, a view of
// the spreadsheet's document (CVarDoc) in its child frame.
#include <array>

#include <wx/panel.h>

#include "dialogs/param_sheet.h"

class CHintButton;
class ParamGridWindow;

class ParamSheetWindow : public wxPanel, public View {
public:
    ParamSheetWindow(wxWindow* parent, CVarDoc& doc);
    ~ParamSheetWindow() override;

    void OnUpdate(View* sender, std::intptr_t hint, void* hintObject) override;
    ParamGridWindow* Grid() const { return m_grid; }
    CHintButton* Button(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }

private:
    void OnButton(int index);
    void UpdateButtons();

    CVarDoc& m_doc;
    ParamGridWindow* m_grid = nullptr;
    std::array<CHintButton*, param_sheet::kCount> m_buttons{};
};

// Makes the program open ParamSheetWindow for "Edit Parameters " documents.
void RegisterParameterSheetWindow();
