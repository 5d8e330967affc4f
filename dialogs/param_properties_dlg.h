#pragma once
// The Parameters Properties dialog: the diagram's parameters in a grid (editable as in the
// spreadsheet, each change recorded in the diagram's history), from which one parameter is
// picked with Copy, for instance as the value of a delay. It holds a grid rather than template
// controls, so its window is its own (dialogs/wx/param_properties_window.h), which the program
// installs as the opener of OpenParamPropertiesDlg (dialog_checks.h).
#include <string>

#include "dialogs/param_grid.h"

class CTimingDoc;

namespace param_properties_dlg {
constexpr int kTemplate = 461;
constexpr int kCopy = 1;      // the default button, captioned "Copy"
constexpr int kClose = 2;     // captioned "OK": closes without a choice
constexpr int kHelp = 1322;
constexpr int kHelpTopic = 1054;
}  // namespace param_properties_dlg

class CParamPropertiesDlg : public ParamGridOwner {
public:
    explicit CParamPropertiesDlg(CTimingDoc& doc);

    CTimingDoc& GetDiagramDoc() override { return m_document; }
    CParamGrid& Grid() { return m_grid; }

    // Fills the grid and selects the row of m_selectName (case ignored), when there is one.
    void OnInitDialog();
    // Copy: true when the dialog ends (with the chosen parameter's name in m_chosen, or none for
    // the empty last row); false, with its message shown, when it stays open.
    bool OnCopy();

    std::string m_selectName;  // set by the caller
    std::string m_chosen;      // the chosen parameter's name; empty when none

private:
    CTimingDoc& m_document;
    CParamGrid m_grid;
};
