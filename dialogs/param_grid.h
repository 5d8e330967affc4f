#pragma once
// The parameter grid: a diagram's parameters as rows of cells (header row 0, one row per
// parameter, an empty last row where a new name is typed), edited cell by cell. It evaluates
// every changed parameter and shows its value, or a red "?" (not computable) or "!" (breaks a
// relationship) with the reason as the tip of the row's cells. Every change is recorded in the
// diagram's history (ParameterEdit). The cells are plain data; a wx grid shows them
// (dialogs/wx/param_grid_window.h) and hands the user's edits and keys back here.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/number_format.h"

class CTimingDoc;
struct ListHeader;
struct Parameter;

namespace param_grid {
enum Column { kNumber = 0, kFlag = 1, kVariable = 2, kExpression = 3, kValue = 4, kUnit = 5, kDescription = 6 };
constexpr int kColumns = 7;
constexpr int kGridId = 1323;
}  // namespace param_grid

struct ParamCell {
    std::string text;
    std::string tip;  // shown as the cell's tip when not empty
    bool red = false;
    bool bold = false;
    bool readOnly = false;
};

// A rectangle of selected cells; top < 0 when nothing is selected.
struct CellRange {
    int top = -1, left = -1, bottom = -1, right = -1;
    bool IsValid() const { return top >= 0 && bottom >= top; }
};

// The window the grid belongs to: the parameters spreadsheet or the Parameters Properties dialog.
class ParamGridOwner {
public:
    virtual ~ParamGridOwner() = default;
    virtual CTimingDoc& GetDiagramDoc() = 0;
    // Delete, Backspace or the keypad's decimal key (the spreadsheet deletes the selected rows).
    virtual void OnDeleteKey() {}
};

class CParamGrid {
public:
    explicit CParamGrid(ParamGridOwner& owner);

    CTimingDoc& GetDiagramDoc() { return m_owner.GetDiagramDoc(); }

    // ---- the grid's cells ----
    int GetRowCount() const { return static_cast<int>(m_cells.size()); }
    void SetRowCount(int rows);
    const ParamCell& Cell(int row, int column) const { return m_cells[row][column]; }
    int ColumnWidth(int column) const { return m_widths[column]; }
    void SetColumnWidth(int column, int width) { m_widths[column] = width; }
    // The widths of Variable, Expression, Value and Description into the diagram's settings.
    void SaveColumnWidths();
    const CellRange& Selection() const { return m_selection; }
    // Selects the range and has the window show it (a command that moved the selected rows).
    void SetSelection(const CellRange& range);
    // The selection the user made in the window, which shows it already.
    void TakeWindowSelection(const CellRange& range) { m_selection = range; }
    // Whether the window is to show the selection, once (read and cleared by the window).
    bool TakeSelectionToShow();
    // The row the window should scroll to, -1 none (read and cleared by the window).
    int TakeRowToShow();
    void EnsureRowVisible(int row) { m_rowToShow = row; }
    // Told after any change of the cells, so that the window repaints.
    void SetChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

    // Rebuilds every cell: a row per parameter plus the header and the empty last row.
    void FillGrid();
    // Evaluates the listed parameters (items Parameter*) in order and shows them in their rows.
    // With check, a valid value must keep every relationship that uses it; answers 0 when any
    // check failed (that parameter is marked violated and its delays must not be applied).
    int RecomputeValues(ListHeader* parameters, bool check);
    // The user finished editing a cell with text; the cell shows what the grid accepted.
    void OnEndEditCell(int row, int column, const std::string& text);
    void OnDeleteKey() { m_owner.OnDeleteKey(); }
    // The next cell a user can type in after (row, column), along the row and on into the next
    // (before it, into the previous row, when not forward): what Tab and Shift+Tab move to. False,
    // leaving row and column alone, when there is none.
    bool NextEditableCell(int& row, int& column, bool forward) const;
    // A key typed on a cell that cannot be typed in: the status bar says why (the window rings).
    void OnTypingRefused(int row, int column) const;
    // Why a cell cannot be typed in; empty for a cell that can.
    std::string ReadOnlyReason(int row, int column) const;
    // While an edit runs, the grid keeps its own cells up to date: a refill meanwhile is needless.
    bool IsEditing() const { return m_editing; }

private:
    // The edit itself; the window is told once it is done.
    void EndEditCell(int row, int column, const std::string& text);
    void FillRow(int row, const Parameter* p);
    void ShowValue(int row, const Parameter* p);
    void SetText(int row, int column, const std::string& text) { m_cells[row][column].text = text; }
    void Refuse(int row, int column, const std::string& old, const char* message);
    void AppendEmptyRow();
    void Changed();
    // Row of the parameter's name (case and argument list ignored), -1 none.
    int FindRow(const char* name);
    void EditVariable(int row, const std::string& old, const std::string& text);
    void EditExpression(int row, const std::string& text);
    void DeleteRowParameter(int row, const std::string& name);

    ParamGridOwner& m_owner;
    std::vector<std::vector<ParamCell>> m_cells;
    int m_widths[param_grid::kColumns] = {30, 15, 80, 250, 90, 30, 400};
    CellRange m_selection;
    bool m_selectionToShow = false;
    int m_rowToShow = -1;
    std::function<void()> m_changed;
    std::unordered_map<std::string, int> m_rowOfName;  // folded name without arguments -> row
    bool m_rowIndexStale = true;
    bool m_editing = false;
    bool m_widthsLoaded = false;
};

// The text of a parameter's Value cell: "User function", one value or "min,max" in the diagram's
// number format.
std::string ParameterValueText(const Parameter& p, NumberFormat format);
