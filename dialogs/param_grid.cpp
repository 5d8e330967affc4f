/*
 * Keeps a diagram's parameters as a table of plain cells and turns each finished cell edit into a
 * change of the parameter list. OnEndEditCell flags an edit as running, so the window is told only
 * once at its end, and dispatches by column to EditVariable (create, rename, delete) or
 * EditExpression, each of which wraps its changes in a ParameterEdit and commits it.
 * RecomputeValues evaluates the affected parameters, with an optional relationship check, and
 * ShowValue writes each result or error mark into its row. A name-to-row map, rebuilt lazily after
 * rows are added, removed or renamed, lets results find their rows.
 */
#include "dialogs/param_grid.h"

#include <cstring>
#include <optional>
#include <set>

#include "document/app_services.h"
#include "document/diagram_content.h"
#include "document/diagram_parameters.h"
#include "document/diagram_views.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/model/name_match.h"
#include "document/model/parameter_marks.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"
#include "platform/message_service.h"

using namespace param_grid;

namespace {

constexpr char kErrorCaption[] = "Error found";

// The text before any '(' with trailing spaces and tabs dropped, then passed through FoldedName,
// so "Delay (x)" and "Delay" share a key; a null name gives the key of the empty text.
std::string NameKey(const char* name) {
    std::string_view text = name ? name : "";
    text = text.substr(0, text.find('('));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return FoldedName(text);
}

// A name containing '(' is a user function: it is never evaluated and its Value cell reads "User
// function".
bool IsUserFunction(const Parameter* p) { return p->name && std::strchr(p->name, '('); }

const char* Or(const char* text) { return text ? text : ""; }

// The Value cell of a parameter that has no expression yet, or no longer has one.
constexpr char kNoValueText[] = "0";

void ShowError(const char* text) { ShowMessage(text, kErrorCaption, kMsgOk | kMsgIconError); }

// The parameter's mark and reason when it has one.
bool HasError(const Parameter* p) { return ParameterIsMarked(*p); }

}  // namespace

std::string ParameterValueText(const Parameter& p, NumberFormat format) {
    if (IsUserFunction(&p)) return "User function";
    return p.isCouple ? FormatCouple(p.minimum, p.maximum, format) : FormatNumber(p.minimum, format);
}

CParamGrid::CParamGrid(ParamGridOwner& owner) : m_owner(owner) { SetRowCount(2); }

void CParamGrid::SetRowCount(int rows) {
    // Fewer than two rows is raised to two, the header and the empty last row; every cell is
    // reset, so the rows must be filled again, and the name index is rebuilt on its next use.
    m_cells.assign(static_cast<std::size_t>(rows < 2 ? 2 : rows), std::vector<ParamCell>(kColumns));
    m_rowIndexStale = true;
}

int CParamGrid::TakeRowToShow() {
    int row = m_rowToShow;
    m_rowToShow = -1;
    return row;
}

void CParamGrid::SetSelection(const CellRange& range) {
    m_selection = range;
    m_selectionToShow = true;
    Changed();
}

bool CParamGrid::TakeSelectionToShow() {
    const bool show = m_selectionToShow;
    m_selectionToShow = false;
    return show;
}

void CParamGrid::Changed() {
    // Within a cell's edit the window follows once, when the edit is done.
    if (m_editing) return;
    if (m_changed) m_changed();
}

void CParamGrid::SaveColumnWidths() {
    // Only four of the seven columns have a stored width; the number, flag and unit columns keep
    // whatever the grid holds.
    std::int32_t* widths = ContentOf(GetDiagramDoc()).m_diagramSettings.paramColumnWidths;
    widths[0] = m_widths[kVariable];
    widths[1] = m_widths[kExpression];
    widths[2] = m_widths[kValue];
    widths[3] = m_widths[kDescription];
}

void CParamGrid::FillGrid() {
    CTimingDoc& doc = GetDiagramDoc();
    // The widths come from the diagram once; after that they are the user's, until saved back.
    if (!m_widthsLoaded) {
        const std::int32_t* widths = ContentOf(doc).m_diagramSettings.paramColumnWidths;
        m_widths[kVariable] = widths[0];
        m_widths[kExpression] = widths[1];
        m_widths[kValue] = widths[2];
        m_widths[kDescription] = widths[3];
        m_widthsLoaded = true;
    }
    // Two more rows than parameters, row 0 for the headers and the last for a new name; the walk
    // below runs out of parameters exactly at that last row, which FillRow then leaves empty.
    SetRowCount(ListCount(ContentOf(doc).m_parameters) + 2);
    static const char* const kHeaders[kColumns] = {"", "", "Variable", "Expression", "Value", "Unit", "Description"};
    for (int c = 0; c < kColumns; ++c) m_cells[0][c] = ParamCell{kHeaders[c], "", false, true, true};
    DListNode* n = DFirst(ContentOf(doc).m_parameters);
    for (int row = 1; row < GetRowCount(); ++row) {
        FillRow(row, n ? static_cast<const Parameter*>(n->item) : nullptr);
        if (n) n = n->next;
    }
    Changed();
}

void CParamGrid::FillRow(int row, const Parameter* p) {
    std::vector<ParamCell>& cells = m_cells[row];
    for (ParamCell& cell : cells) cell = ParamCell{};
    const int unit = ContentOf(GetDiagramDoc()).m_diagramSettings.valueUnit;
    cells[kNumber] = ParamCell{std::to_string(row), "", false, false, true};
    cells[kFlag].bold = true;
    cells[kFlag].readOnly = true;
    cells[kValue].readOnly = true;
    // The unit is the diagram's, the same in every row: a text typed there would be kept nowhere.
    cells[kUnit].text = TimeUnitLabel(unit);
    cells[kUnit].readOnly = true;
    if (!p) {
        // Nothing to keep an expression or description in until a name is typed.
        cells[kExpression].readOnly = true;
        cells[kDescription].readOnly = true;
        return;
    }
    cells[kVariable].text = Or(p->name);
    cells[kExpression].text = Or(p->expression);
    cells[kDescription].text = Or(p->description);
    ShowValue(row, p);
}

// The tip of every cell from flag to description is the text in p->unit, which RecomputeValues
// fills with the evaluation or relationship message; the flag is "?" when no value could be worked
// out and "!" when it was but the parameter is still marked.
void CParamGrid::ShowValue(int row, const Parameter* p) {
    std::vector<ParamCell>& cells = m_cells[row];
    cells[kValue].text = ParameterValueText(*p, ContentOf(GetDiagramDoc()).m_numberFormat);
    const bool error = HasError(p);
    for (int c = kFlag; c <= kDescription; ++c) {
        cells[c].tip = error ? p->unit : "";
        cells[c].red = error;
    }
    cells[kFlag].text = !error ? "" : !p->valueValid ? "?" : "!";
}

int CParamGrid::FindRow(const char* name) {
    if (m_rowIndexStale) {
        m_rowOfName.clear();
        // Built from the bottom row up, so when two rows fold to the same key the topmost one
        // wins; empty names, the last row's among them, are left out.
        for (int row = GetRowCount() - 1; row >= 1; --row) {
            const std::string& text = m_cells[row][kVariable].text;
            if (!text.empty()) m_rowOfName[NameKey(text.c_str())] = row;
        }
        m_rowIndexStale = false;
    }
    auto found = m_rowOfName.find(NameKey(name));
    return found == m_rowOfName.end() ? -1 : found->second;
}

int CParamGrid::RecomputeValues(ListHeader* parameters, bool check) {
    CTimingDoc& doc = GetDiagramDoc();
    int result = 1;
    std::optional<DiagramParameters::ParameterUseScope> uses;
    if (check) uses.emplace(ParametersOf(doc));
    // A parameter that depends on itself can only fail; the others are evaluated in list order
    // (dependant lists come ordered so that each follows what it names).
    const std::set<const Parameter*> cyclic = FindCyclicAmong(ContentOf(doc).m_parameters, parameters);
    for (Parameter* p : DItems<Parameter>(parameters)) {
        const double oldMin = p->minimum, oldMax = p->maximum;
        const std::int32_t oldCouple = p->isCouple;
        p->violated = 0;
        if (!IsUserFunction(p)) {
            double minimum = 0, maximum = 0;
            int status = kEvalError;
            // A cyclic parameter is not evaluated at all: it takes the circular reference message
            // as its error, and its recompute mark is left as it was.
            if (cyclic.count(p)) {
                EvalErrorText = kMsgCircularReference;
            } else {
                p->recomputeMark = 0;
                status = EvaluateText(ContentOf(doc).m_parameters, p->expression, &minimum, &maximum, -1);
            }
            // The previous message is freed first; on an error the old minimum and maximum stay
            // but valueValid drops to 0, and on success isCouple follows whether the evaluator
            // reported a couple.
            FreeHeapText(p->unit);
            p->unit = nullptr;
            if (status == kEvalError) {
                p->valueValid = 0;
                p->unit = CopyHeapText(EvalErrorText.c_str());
            } else {
                p->minimum = minimum;
                p->maximum = maximum;
                p->valueValid = 1;
                p->isCouple = status == kEvalCouple ? 1 : 0;
            }
        }
        const int row = FindRow(p->name);
        // A parameter with no row is still evaluated, but nothing is shown or checked for it.
        if (row < 0) continue;
        if (IsUserFunction(p)) {
            m_cells[row][kValue].text = "User function";
            continue;
        }
        if (check && p->valueValid && !ParametersOf(doc).CheckRelationshipsOfParameter(p->name)) {
            // Every failure counts: one parameter's broken delay must not be masked by the next.
            result = 0;
            p->minimum = oldMin;
            p->maximum = oldMax;
            p->isCouple = oldCouple;
            p->violated = 1;
            p->unit = CopyHeapText(EvalErrorText.c_str());
        }
        ShowValue(row, p);
    }
    Changed();
    return result;
}

void CParamGrid::Refuse(int row, int column, const std::string& old, const char* message) {
    // EndEditCell has already written the rejected text into the cell, so the text from before the
    // edit is put back after the message.
    ShowError(message);
    SetText(row, column, old);
    Changed();
}

bool CParamGrid::NextEditableCell(int& row, int& column, bool forward) const {
    int r = row, c = column;
    if (r < 1 || r >= GetRowCount()) return false;
    for (;;) {
        // Forward past the description column goes to the flag column of the next row, and
        // backward before the flag column goes to the description of the row above; the number
        // column and header row are never entered. Example: forward from (3, kDescription) tries
        // (4, kFlag), read-only, then stops at (4, kVariable).
        if (forward && ++c >= kColumns) {
            c = kFlag;
            if (++r >= GetRowCount()) return false;
        } else if (!forward && --c < kFlag) {
            c = kColumns - 1;
            if (--r < 1) return false;
        }
        if (!m_cells[r][c].readOnly) {
            row = r;
            column = c;
            return true;
        }
    }
}

std::string CParamGrid::ReadOnlyReason(int row, int column) const {
    if (row < 1 || row >= GetRowCount() || column < kFlag || column >= kColumns || !m_cells[row][column].readOnly)
        return std::string();
    switch (column) {
        case kFlag: return "The flag column only marks a value that cannot be worked out or breaks a relationship";
        case kValue: return "The Value is worked out from the Expression: type in the Expression cell";
        case kUnit: return "The Unit is the diagram's time unit and cannot be typed in";
        // The only other read-only cells are the Expression and Description of the empty last row.
        default: return "Type the parameter's name in the Variable cell first";
    }
}

void CParamGrid::OnTypingRefused(int row, int column) const {
    const std::string reason = ReadOnlyReason(row, column);
    if (!reason.empty()) App().SetStatusText(reason);
}

void CParamGrid::AppendEmptyRow() {
    m_cells.emplace_back(kColumns);
    FillRow(GetRowCount() - 1, nullptr);
}

void CParamGrid::OnEndEditCell(int row, int column, const std::string& text) {
    // Only the variable, expression and description columns can be edited: lower columns fail the
    // range test, Value and Unit their read-only flag.
    if (row < 1 || row >= GetRowCount() || column < kVariable || column >= kColumns) return;
    if (m_cells[row][column].readOnly) return;
    {
        // The assignment in the initialiser sets m_editing and binds it to the guard, whose
        // destructor clears it however EndEditCell leaves; Changed calls made inside are dropped,
        // and the single Changed below tells the window.
        struct Editing {
            bool& flag;
            ~Editing() { flag = false; }
        } editing{m_editing = true};
        EndEditCell(row, column, text);
    }
    Changed();
}

void CParamGrid::EndEditCell(int row, int column, const std::string& text) {
    // The old text is kept before the cell is overwritten, so a refusal can restore it; expression
    // and description edits that change nothing are not passed on.
    const std::string old = m_cells[row][column].text;
    SetText(row, column, text);
    CTimingDoc& doc = GetDiagramDoc();
    const std::string name = m_cells[row][kVariable].text;
    const bool lastRow = row == GetRowCount() - 1;

    if (column == kVariable) {
        EditVariable(row, old, text);
    } else if (column == kExpression && !lastRow && old != text) {
        EditExpression(row, text);
    } else if (column == kDescription && !lastRow && old != text) {
        // A change of letter case only is kept too: the cell shows it.
        if (DListNode* n = FindParameterByName(name.c_str(), ContentOf(doc).m_parameters)) {
            ParameterEdit edit(doc);
            auto* p = static_cast<Parameter*>(n->item);
            FreeHeapText(p->description);
            p->description = CopyHeapTextOrNone(text.c_str());
            edit.Commit();
        }
    }
}

void CParamGrid::DeleteRowParameter(int row, const std::string& name) {
    CTimingDoc& doc = GetDiagramDoc();
    // A relationship valued by the parameter would be left naming nothing.
    if (ParametersOf(doc).IsParameterUsedByRelationship(name.c_str())) {
        SetText(row, kVariable, name);
        ShowMessage("The parameter '" + name + "' is in use and cannot be deleted", "Warning",
                    kMsgOk | kMsgIconError);
        return;
    }
    ParameterEdit edit(doc);
    ListHeader* dependants = ParametersOf(doc).DeleteParameter(name.c_str());
    // The row is removed and the rows below renumbered: deleting row 3 of rows 0 to 5 turns the
    // old rows 4 and 5 into 3 and 4.
    m_cells.erase(m_cells.begin() + row);
    for (int r = row; r < GetRowCount(); ++r) m_cells[r][kNumber].text = std::to_string(r);
    m_rowIndexStale = true;
    // Parameters whose expressions named the deleted one are evaluated again without a
    // relationship check, then the list DeleteParameter handed back is destroyed.
    RecomputeValues(dependants, false);
    DListDestroy(dependants, kDestroyForward, nullptr);
    edit.Commit();
}

void CParamGrid::EditVariable(int row, const std::string& old, const std::string& text) {
    CTimingDoc& doc = GetDiagramDoc();
    if (text.empty()) {
        // Clearing a name deletes that parameter; clearing the empty last row does nothing.
        if (!old.empty()) DeleteRowParameter(row, old);
        return;
    }
    // A respelling counts only when the row already had a name; sameName lets it past the
    // duplicate check, which would otherwise find the row's own parameter.
    const bool sameName = NameKey(text.c_str()) == NameKey(old.c_str()) && !old.empty();
    const int check = CheckParameterName(text.c_str());
    if (check == 62126) return Refuse(row, kVariable, old, "This is not an allowed Parameter");
    if (!sameName && FindParameterByName(text.c_str(), ContentOf(doc).m_parameters))
        return Refuse(row, kVariable, old, "This Parameter is already Defined");
    if (check == 62128) return Refuse(row, kVariable, old, "Parameter Length limited to 50 characters");
    m_rowIndexStale = true;
    // A name typed in the last row creates the parameter, appends it to the list (created if the
    // diagram has none yet), fills the row with a Value of "0" unless it is a user function, and
    // adds a new empty row below.
    if (row == GetRowCount() - 1) {
        ParameterEdit edit(doc);
        Parameter* p = NewParameter();
        p->name = CopyHeapText(text.c_str());
        p->valueValid = 1;
        if (!ContentOf(doc).m_parameters) ContentOf(doc).m_parameters = ListCreate();
        DListAppend(ContentOf(doc).m_parameters, p);
        FillRow(row, p);
        if (!IsUserFunction(p)) m_cells[row][kValue].text = kNoValueText;
        AppendEmptyRow();
        edit.Commit();
        return;
    }
    if (old == text) return;
    ParameterEdit edit(doc);
    if (sameName) {
        // Only the spelling changed: the record takes it, as the cell shows it.
        if (DListNode* n = FindParameterByName(old.c_str(), ContentOf(doc).m_parameters)) {
            auto* p = static_cast<Parameter*>(n->item);
            FreeHeapText(p->name);
            p->name = CopyHeapText(text.c_str());
        }
        edit.Commit();
        return;
    }
    // The relationships using the old name are found before the rename and then pointed at the new
    // name; the edit records the rename only when any relationship used it.
    ListHeader* users = ParametersOf(doc).FindRelationshipsUsingParameter(old.c_str());
    ListHeader* changed = ParametersOf(doc).RenameParameter(old.c_str(), text.c_str());
    if (users) {
        SetRelationshipsParameter(users, text.c_str());
        edit.Renamed(old, text);
    }
    // Dependants' expressions now name the new name: their cells follow.
    for (const Parameter* p : DItems<Parameter>(changed)) {
        if (int r = FindRow(p->name); r >= 0) m_cells[r][kExpression].text = Or(p->expression);
    }
    // The parameters whose expressions changed with the rename are evaluated again without a
    // check, then their list is destroyed.
    RecomputeValues(changed, false);
    DListDestroy(changed, kDestroyForward, nullptr);
    edit.Commit();
}

void CParamGrid::EditExpression(int row, const std::string& text) {
    CTimingDoc& doc = GetDiagramDoc();
    const std::string name = m_cells[row][kVariable].text;
    ParameterEdit edit(doc);
    ListHeader* changed = ParametersOf(doc).SetParameterExpression(name.c_str(), text.empty() ? nullptr : text.c_str());
    bool usedByDelay = false;
    if (text.empty()) {
        // Without an expression nothing is checked or applied to delays, and the row's Value shows
        // "0" unless the name is a user function.
        RecomputeValues(changed, false);
        if (name.find('(') == std::string::npos) m_cells[row][kValue].text = kNoValueText;
    } else {
        DiagramParameters::ParameterUseScope uses(ParametersOf(doc));
        // The ranges before: a delay whose range becomes one value gives its end no band.
        std::set<const Parameter*> ranges;
        for (const Parameter* p : DItems<Parameter>(changed))
            if (ParametersOf(doc).ValueIsRange(p->name)) ranges.insert(p);
        // Delays are applied only when every changed parameter passed its relationship check; one
        // failure leaves all their delays as they were.
        if (RecomputeValues(changed, true)) {
            // The record keeps what the delays write as it was, for undo.
            for (const Parameter* p : DItems<Parameter>(changed)) {
                const bool rangeEnded = ranges.count(p) && !ParametersOf(doc).ValueIsRange(p->name);
                if (ParametersOf(doc).ApplyParameterDelays(p->name, &edit.Kept(), rangeEnded)) usedByDelay = true;
            }
        }
    }
    edit.ValuesChanged(changed);
    DListDestroy(changed, kDestroyForward, nullptr);
    // Recording the change tells the views; a change that records nothing may still have moved delays.
    if (!edit.Commit() && usedByDelay) ViewsOf(doc).RedrawAll();
}
