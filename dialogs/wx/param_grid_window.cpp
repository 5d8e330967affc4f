#include "dialogs/wx/param_grid_window.h"

#include <algorithm>
#include <string>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

using namespace param_grid;

class ParamGridWindow::Table : public wxGridTableBase {
public:
    Table(ParamGridWindow& window, CParamGrid& grid) : m_window(window), m_grid(grid) {}

    int GetNumberRows() override { return m_grid.GetRowCount() - 1; }
    int GetNumberCols() override { return kColumns - 1; }
    wxString GetValue(int row, int col) override { return wxString::FromUTF8(Cell(row, col).text); }
    // The edit goes to the grid once wxGrid has finished with its editor: the grid may add or
    // remove rows and show messages.
    void SetValue(int row, int col, const wxString& value) override {
        m_window.EditEnded(row + 1, col + 1, value.ToStdString(wxConvUTF8));
    }
    wxString GetColLabelValue(int col) override { return wxString::FromUTF8(m_grid.Cell(0, col + 1).text); }
    wxString GetRowLabelValue(int row) override { return wxString::FromUTF8(Cell(row, -1).text); }
    bool CanHaveAttributes() override { return true; }
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind) override {
        const ParamCell& cell = Cell(row, col);
        auto* attr = new wxGridCellAttr;
        if (cell.red) attr->SetTextColour(*wxRED);
        if (cell.bold) attr->SetFont(m_window.GetDefaultCellFont().Bold());
        if (cell.readOnly) {
            attr->SetReadOnly(true);
            attr->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        }
        if (col + 1 == kFlag) attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        return attr;
    }
    const ParamCell& Cell(int row, int col) const { return m_grid.Cell(row + 1, col + 1); }

private:
    ParamGridWindow& m_window;
    CParamGrid& m_grid;
};

ParamGridWindow::ParamGridWindow(wxWindow* parent, CParamGrid& grid)
    : wxGrid(parent, kGridId, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxWANTS_CHARS), m_grid(grid) {
    m_table = new Table(*this, grid);
    SetTable(m_table, true, wxGridSelectCells);
    m_shownRows = m_table->GetNumberRows();
    SetColLabelSize(FromDIP(24));
    SetDefaultRowSize(FromDIP(22), true);
    SetLabelFont(GetLabelFont().Bold());
    SetRowLabelSize(RowLabelPixels());
    for (int c = 1; c < kColumns; ++c) SetColSize(c - 1, ColumnPixels(c));
    DisableDragRowSize();
    Bind(wxEVT_KEY_DOWN, &ParamGridWindow::OnKeyDown, this);
    Bind(wxEVT_CHAR, &ParamGridWindow::OnChar, this);
    Bind(wxEVT_GRID_TABBING, &ParamGridWindow::OnTabbing, this);
    Bind(wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& e) {
        if (!m_movingByKey) m_tabRunColumn = -1;
        e.Skip();
    });
    GetGridWindow()->Bind(wxEVT_MOTION, &ParamGridWindow::OnMotion, this);
    Bind(wxEVT_GRID_COL_SIZE, &ParamGridWindow::OnColumnSized, this);
    grid.SetChangedCallback([this] { Follow(); });
}

ParamGridWindow::~ParamGridWindow() { m_grid.SetChangedCallback(nullptr); }

void ParamGridWindow::Follow() {
    const int rows = m_table->GetNumberRows();
    const CellRange& s = m_grid.Selection();
    // Only a selection a command made is shown: the user's own is on the screen already.
    const bool reselect = m_grid.TakeSelectionToShow() && s.IsValid() && s.top >= 1 && !ShowsSelection(s);
    bool columnsChanged = false;
    for (int c = 1; c < kColumns; ++c) columnsChanged = columnsChanged || GetColSize(c - 1) != ColumnPixels(c);
    if (rows == m_shownRows && !columnsChanged && !reselect) {
        // Labels are row numbers and column titles, and the selection is shown: only the cells'
        // texts and marks changed, so only the cells are painted again (a batch's end paints the
        // labels too).
        if (const int row = m_grid.TakeRowToShow(); row >= 1 && row - 1 < rows) MakeCellVisible(row - 1, 1);
        RefreshChangedCells();
        return;
    }
    BeginBatch();
    if (rows > m_shownRows) {
        wxGridTableMessage added(m_table, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rows - m_shownRows);
        ProcessTableMessage(added);
    } else if (rows < m_shownRows) {
        wxGridTableMessage removed(m_table, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, m_shownRows - rows);
        ProcessTableMessage(removed);
    }
    m_shownRows = rows;
    if (const int labels = RowLabelPixels(); labels != GetRowLabelSize()) SetRowLabelSize(labels);
    for (int c = 1; c < kColumns; ++c)
        if (GetColSize(c - 1) != ColumnPixels(c)) SetColSize(c - 1, ColumnPixels(c));
    if (reselect) {
        // The cursor goes with the selection: the next command or key starts from the rows moved.
        SetGridCursor(s.top - 1, std::max(s.left - 1, 0));
        ClearSelection();
        SelectBlock(s.top - 1, std::max(s.left - 1, 0), s.bottom - 1, std::max(s.right - 1, 0));
    }
    EndBatch();
    if (const int row = m_grid.TakeRowToShow(); row >= 1 && row - 1 < rows) MakeCellVisible(row - 1, 1);
    ForceRefresh();
    m_painted.clear();
    RefreshChangedCells();
}

namespace {
bool PaintsAlike(const ParamCell& a, const ParamCell& b) {
    return a.red == b.red && a.bold == b.bold && a.readOnly == b.readOnly && a.text == b.text;
}
}  // namespace

void ParamGridWindow::RefreshChangedCells() {
    // A typed value changes a column or two of the cells (values and marks of its dependants):
    // each column is painted again from its first to its last changed cell.
    const int rows = m_grid.GetRowCount();
    m_painted.resize(static_cast<std::size_t>(std::max(rows, 0)));
    for (int c = 1; c < kColumns; ++c) {
        int first = -1, last = -1;
        for (int r = 1; r < rows; ++r) {
            auto& painted = m_painted[static_cast<std::size_t>(r)];
            painted.resize(kColumns);
            const ParamCell& cell = m_grid.Cell(r, c);
            if (PaintsAlike(painted[static_cast<std::size_t>(c)], cell)) continue;
            painted[static_cast<std::size_t>(c)] = cell;
            if (first < 0) first = r;
            last = r;
        }
        if (first >= 0) RefreshBlock(first - 1, c - 1, last - 1, c - 1);
    }
}

bool ParamGridWindow::ShowsSelection(const CellRange& s) const {
    const wxGridBlocks blocks = GetSelectedBlocks();
    auto b = blocks.begin();
    if (b == blocks.end()) return false;
    const wxGridBlockCoords& shown = *b;
    if (++b != blocks.end()) return false;
    return shown.GetTopRow() == s.top - 1 && shown.GetBottomRow() == s.bottom - 1 &&
           shown.GetLeftCol() == std::max(s.left - 1, 0) && shown.GetRightCol() == std::max(s.right - 1, 0);
}

int ParamGridWindow::ColumnPixels(int column) const {
    int width = FromDIP(m_grid.ColumnWidth(column));
    // A header is never cut: the narrow Unit column is as wide as its bold title at least.
    const std::string& title = m_grid.Cell(0, column).text;
    if (!title.empty()) width = std::max(width, TitlePixels(title) + FromDIP(8));
    return width;
}

int ParamGridWindow::RowLabelPixels() const {
    // As wide as the widest number of as many digits as the last row's: every row's number fits.
    const std::size_t digits = std::to_string(std::max(m_table->GetNumberRows(), 1)).size();
    int widest = 0;
    for (char d = '0'; d <= '9'; ++d) widest = std::max(widest, TitlePixels(std::string(digits, d)));
    return std::max(FromDIP(40), widest + FromDIP(12));
}

int ParamGridWindow::TitlePixels(const std::string& title) const {
    // Measured once for each title and label font: every change of the cells asks again.
    const wxFont font = GetLabelFont();
    const std::pair<std::string, double> key{title, font.GetFractionalPointSize()};
    if (auto found = m_titlePixels.find(key); found != m_titlePixels.end()) return found->second;
    wxClientDC dc(const_cast<ParamGridWindow*>(this));
    dc.SetFont(font);
    const int pixels = dc.GetTextExtent(wxString::FromUTF8(title)).x;
    m_titlePixels.emplace(key, pixels);
    return pixels;
}

void ParamGridWindow::SyncSelection() {
    CellRange range;
    const wxGridBlocks blocks = GetSelectedBlocks();
    for (const wxGridBlockCoords& b : blocks) {
        if (!range.IsValid()) range = {b.GetTopRow() + 1, b.GetLeftCol() + 1, b.GetBottomRow() + 1, b.GetRightCol() + 1};
        range.top = std::min(range.top, b.GetTopRow() + 1);
        range.bottom = std::max(range.bottom, b.GetBottomRow() + 1);
    }
    if (!range.IsValid() && GetGridCursorRow() >= 0)
        range = {GetGridCursorRow() + 1, GetGridCursorCol() + 1, GetGridCursorRow() + 1, GetGridCursorCol() + 1};
    m_grid.TakeWindowSelection(range);
}

void ParamGridWindow::OnMotion(wxMouseEvent& event) {
    event.Skip();
    const wxPoint p = CalcUnscrolledPosition(event.GetPosition());
    const int row = YToRow(p.y), col = XToCol(p.x);
    wxString tip;
    if (row >= 0 && col >= 0 && !IsCellEditControlShown() && !event.RightIsDown())
        tip = wxString::FromUTF8(m_table->Cell(row, col).tip);
    if (tip == m_tip) return;
    m_tip = tip;
    if (tip.empty()) GetGridWindow()->UnsetToolTip();
    else GetGridWindow()->SetToolTip(tip);
}

void ParamGridWindow::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.ControlDown();
    if (enter && (IsCellEditControlEnabled() || m_tabRunColumn >= 0)) {
        // Down a row as wxGrid moves, but counted once the edit is in: on the last row it is the
        // one its new name adds. After Tabs, back to the column they began in.
        const bool extend = event.ShiftDown();
        const int runColumn = std::exchange(m_tabRunColumn, -1);
        EndEditThenMove([this, extend, runColumn] {
            const int row = GetGridCursorRow();
            if (row >= GetNumberRows() - 1) return;
            if (runColumn >= 0) MoveByKey(row + 1, runColumn);
            else MoveCursorDown(extend);
        });
        return;
    }
    if (!IsCellEditControlShown() && (key == WXK_DELETE || key == WXK_BACK || key == WXK_NUMPAD_DECIMAL)) {
        SyncSelection();
        m_grid.OnDeleteKey();
        return;
    }
    event.Skip();
}

void ParamGridWindow::EditEnded(int row, int column, const std::string& text) {
    m_endedEdits.push_back({row, column, text});
    // A call the window has not made when it goes is dropped with it.
    CallAfter([this] { HandEndedEdits(); });
}

void ParamGridWindow::HandEndedEdits() {
    std::vector<EndedEdit> edits;
    edits.swap(m_endedEdits);
    for (const EndedEdit& e : edits) m_grid.OnEndEditCell(e.row, e.column, e.text);
}

void ParamGridWindow::EndEditThenMove(const std::function<void()>& move) {
    if (IsCellEditControlEnabled()) {
        // The grid takes the edit before the cursor moves, and before the keys typed after this
        // one: a name typed in the last row adds a row and makes its Expression a cell to type in.
        DisableCellEditControl();
        HandEndedEdits();
    }
    move();
}

void ParamGridWindow::OnTabbing(wxGridEvent& event) {
    const bool forward = !event.ShiftDown();
    if (m_tabRunColumn < 0) m_tabRunColumn = GetGridCursorCol();
    EndEditThenMove([this, forward] { MoveToEditableCell(forward); });
}

void ParamGridWindow::MoveToEditableCell(bool forward) {
    int row = GetGridCursorRow() + 1, column = GetGridCursorCol() + 1;
    if (!m_grid.NextEditableCell(row, column, forward)) return;
    MoveByKey(row - 1, column - 1);
}

void ParamGridWindow::MoveByKey(int row, int column) {
    m_movingByKey = true;
    SetGridCursor(row, column);
    MakeCellVisible(row, column);
    m_movingByKey = false;
}

void ParamGridWindow::OnChar(wxKeyEvent& event) {
    const int row = GetGridCursorRow() + 1, column = GetGridCursorCol() + 1;
    const wxChar c = event.GetUnicodeKey();
    const bool typed = c != WXK_NONE && c >= 32 && c != WXK_DELETE && !event.HasModifiers();
    if (typed && !IsCellEditControlShown() && !m_grid.ReadOnlyReason(row, column).empty()) {
        wxBell();
        m_grid.OnTypingRefused(row, column);
        return;
    }
    event.Skip();
}

void ParamGridWindow::OnColumnSized(wxGridSizeEvent& event) {
    const int col = event.GetRowOrCol();
    if (col >= 0) m_grid.SetColumnWidth(col + 1, ToDIP(GetColSize(col)));
    event.Skip();
}
