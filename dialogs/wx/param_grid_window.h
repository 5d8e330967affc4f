#pragma once
// The parameter grid on wxGrid: the cells of a CParamGrid shown through a table of our own (the
// header row as column labels, the number column as row labels), the cell's tip under the mouse,
// Delete, Backspace and the keypad's decimal key handed to the grid's owner, Tab and Shift+Tab
// passing over the cells that cannot be typed in, and each finished edit handed to
// CParamGrid::OnEndEditCell once the grid's own editing is over.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/grid.h>

#include "dialogs/param_grid.h"

class ParamGridWindow : public wxGrid {
public:
    ParamGridWindow(wxWindow* parent, CParamGrid& grid);
    ~ParamGridWindow() override;

    // Follows the cells after they changed (rows added or removed, texts, marks).
    void Follow();
    // The window's selection into the grid's (before a command reads it).
    void SyncSelection();
    // A cell being typed in is closed and its text handed to the grid now (before a save).
    void EndEdit() { EndEditThenMove([] {}); }

private:
    class Table;
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // An edit wxGrid has finished with, handed to the grid once wxGrid is out of its editor.
    void EditEnded(int row, int column, const std::string& text);
    void HandEndedEdits();
    // Ends the cell's edit and hands it to the grid at once, then moves the cursor: the move (Tab,
    // Enter) counts the rows the edit leaves, and keys typed quickly after it land where it went.
    void EndEditThenMove(const std::function<void()>& move);
    // Tab and Shift+Tab move to the next cell that can be typed in, on into the next row. Enter
    // after a run of Tabs goes down to the column the run began in, as a table is typed row by row
    // (name, Tab, value, Enter, next name).
    void OnTabbing(wxGridEvent& event);
    // The cursor to a cell by a key of the grid's own, keeping the run of Tabs.
    void MoveByKey(int row, int column);
    void MoveToEditableCell(bool forward);
    // A key typed on a cell that cannot be typed in rings and says why, instead of being dropped.
    void OnChar(wxKeyEvent& event);
    void OnColumnSized(wxGridSizeEvent& event);
    // A column's width on the screen.
    int ColumnPixels(int column) const;
    bool ShowsSelection(const CellRange& selection) const;
    // Paints again the cells whose texts or marks changed since they were last painted.
    void RefreshChangedCells();
    // The width of a column's title (or a row's number) in the label font.
    int TitlePixels(const std::string& title) const;
    // The width of the row numbers' column for the rows there are.
    int RowLabelPixels() const;

    CParamGrid& m_grid;
    Table* m_table;
    int m_shownRows = 0;
    wxString m_tip;
    mutable std::map<std::pair<std::string, double>, int> m_titlePixels;  // by title and point size
    struct EndedEdit {
        int row, column;
        std::string text;
    };
    std::vector<EndedEdit> m_endedEdits;  // not yet handed to the grid
    int m_tabRunColumn = -1;  // where the run of Tabs began (0-based); -1 when the cursor moved otherwise
    bool m_movingByKey = false;
    std::vector<std::vector<ParamCell>> m_painted;  // the cells as last painted, by row and column
};
