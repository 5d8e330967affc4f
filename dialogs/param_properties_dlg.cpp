/*
 * Lets the user pick one diagram parameter from a grid. OnInitDialog refills the grid and
 * highlights the row whose variable name matches m_selectName. OnCopy checks the grid's selection
 * and stores the chosen name in m_chosen. Both clear m_chosen first, so a dialog that ends without
 * a successful Copy leaves it empty.
 */
#include "dialogs/param_properties_dlg.h"

#include <cstring>

#include "dialogs/dialog_checks.h"
#include "document/diagram_content.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"

using namespace param_grid;

CParamPropertiesDlg::CParamPropertiesDlg(CTimingDoc& doc) : m_document(doc), m_grid(*this) {}

void CParamPropertiesDlg::OnInitDialog() {
    m_chosen.clear();
    m_grid.FillGrid();
    // Row 0 is skipped, so the search starts at the first parameter row. It stops at the first
    // match, so when two names match only the upper row is selected.
    for (int row = 1; row < m_grid.GetRowCount(); ++row) {
        const std::string& name = m_grid.Cell(row, kVariable).text;
        if (!name.empty() && NamesEqual(name.c_str(), m_selectName.c_str())) {
            // The whole row, within the grid's columns.
            m_grid.SetSelection({row, 0, row, kColumns - 1});
            m_grid.EnsureRowVisible(row);
            break;
        }
    }
}

bool CParamPropertiesDlg::OnCopy() {
    m_chosen.clear();
    // Column widths are saved on every Copy, even one that then fails a check and keeps the dialog
    // open.
    m_grid.SaveColumnWidths();
    const CellRange& s = m_grid.Selection();
    if (!s.IsValid()) {
        ShowCheckMessage("Please select a parameter to copy");
        return false;
    }
    if (s.top != s.bottom) {
        ShowCheckMessage("Please select only one parameter to copy");
        return false;
    }
    const std::string& name = m_grid.Cell(s.top, kVariable).text;
    // An empty name cell skips the lookup. A name not found in the list ends the dialog with no
    // choice, the same as the empty last row.
    DListNode* node = name.empty() ? nullptr : FindParameterByName(name.c_str(), ContentOf(m_document).m_parameters);
    if (!node) return true;  // the empty last row: no choice
    const auto* p = static_cast<const Parameter*>(node->item);
    // A name containing '(' is refused as a Function, for example a name such as f(x).
    if (p->name && std::strchr(p->name, '(')) {
        ShowCheckMessage("Cannot copy a Function");
        return false;
    }
    m_chosen = p->name;
    return true;
}
