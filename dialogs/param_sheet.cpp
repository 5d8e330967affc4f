/*
 * Implements the parameters spreadsheet's document and its view core over one diagram's parameter
 * list. CVarDoc owns the CVarView, retitles itself through the view's title handler, and on close
 * saves widths, hints its views, drops the view and tells the diagram's sheet link it closed. Tool
 * buttons reach their handlers through OnToolButton. Each handler that changes the list opens a
 * ParameterEdit before the change and commits it afterwards, so the change lands in the diagram's
 * history, and then refills the grid. The observer registered with the diagram refills the grid on
 * every diagram update. Grid row r (from 1) shows the list's r-th parameter.
 */
#include "dialogs/param_sheet.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "document/app_services.h"
#include "document/delay_propagation.h"
#include "document/doc_commands.h"
#include "document/diagram_parameters.h"
#include "document/diagram_views.h"
#include "document/edit_history.h"
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"
#include "document/parameter_sheet_link.h"
#include "document/parameters_file.h"
#include "document/timing_doc.h"
#include "platform/message_service.h"

using namespace param_sheet;

namespace {

void ShowInUse(const std::string& name) {
    ShowMessage("The parameter '" + name + "' is in use and cannot be deleted", "Warning", kMsgOk | kMsgIconError);
}

// Puts the parameters into the diagram's list in the given order.
void Reorder(CTimingDoc& doc, const std::vector<Parameter*>& order) {
    // Nothing changes when no new list can be made. The old list is destroyed only after the new
    // one holds every parameter of the order.
    ListHeader* list = ListCreate();
    if (!list) return;
    for (Parameter* p : order) DListAppend(list, p);
    DListDestroy(doc.m_parameters, kDestroyForward, nullptr);
    doc.m_parameters = list;
}

// The list is copied into a vector so that grid row r can be reached as items[r - 1].
std::vector<Parameter*> InOrder(const ListHeader* list) {
    std::vector<Parameter*> items;
    for (Parameter* p : DItems<Parameter>(list)) items.push_back(p);
    return items;
}

}  // namespace

const char* param_sheet::HintText(int index) {
    static const char* const kHints[kCount] = {"Clear", "Import", "Export", "Print", "Cut",  "Copy", "Paste",
                                               "Delete", "Undo",  "Redo",  "Sort",  "Up",   "Down"};
    // Any index outside 0..kCount-1 gets an empty hint rather than reading past the table.
    return index >= 0 && index < kCount ? kHints[index] : "";
}

CVarDoc::CVarDoc(CTimingDoc& diagram) : m_diagram(&diagram), m_sheet(std::make_unique<CVarView>(diagram)) {
    // Save As renames the diagram while its spreadsheet is open.
    m_sheet->SetTitleHandler([this] { SetTitle(m_sheet->Title()); });
}

CVarDoc::~CVarDoc() = default;

bool CVarDoc::OnNewDocument() {
    Document::OnNewDocument();
    // The fixed title is used only when no sheet exists.
    SetTitle(m_sheet ? m_sheet->Title() : "Edit Parameters ()");
    return true;
}

void CVarDoc::OnCloseDocument() {
    // The spreadsheet lets go of its diagram now: the diagram may be closing too.
    if (m_sheet) m_sheet->SaveColumnWidths();
    // The order matters: widths are saved and views are warned while the sheet still exists. After
    // the reset, Sheet() returns null.
    UpdateAllViews(nullptr, kHintClosing);
    m_sheet.reset();
    if (m_diagram) m_diagram->Sheet().Closed(this);
    // With the diagram forgotten, File/Save returns false in OnCommand and is shown disabled by
    // OnUpdateCommand.
    m_diagram = nullptr;
    Document::OnCloseDocument();
}

// The Parameters Spreadsheet button of the toolbar leads back to the diagram from here.
constexpr int kParametersSpreadsheetCommand = 32781;

bool CVarDoc::OnCommand(int id) {
    // File/Save saves the diagram the parameters belong to.
    if (id == doc_cmd::kFileSave) return m_diagram && m_diagram->OnCommand(id);
    if (id != kViewDiagramCommand && id != kParametersSpreadsheetCommand) return false;
    // Both diagram commands are reported handled even when no show handler was set.
    if (m_showDiagram) m_showDiagram();
    return true;
}

bool CVarDoc::OnUpdateCommand(int id, CommandState& state) {
    if (id != kViewDiagramCommand && id != kParametersSpreadsheetCommand && id != doc_cmd::kFileSave) return false;
    // The two diagram commands are always enabled. File/Save is enabled only while the diagram is
    // still known.
    state.enabled = id != doc_cmd::kFileSave || m_diagram;
    return true;
}

CVarView::CVarView(CTimingDoc& diagram) : m_diagram(diagram), m_grid(*this), m_observer(*this) {
    // The observer is registered before the first fill and removed in the destructor, so diagram
    // updates reach the grid only while this view exists.
    m_diagram.AddView(&m_observer);
    m_grid.FillGrid();
}

CVarView::~CVarView() {
    m_diagram.RemoveView(&m_observer);
    // The clipboard holds its own parameter copies, so they are freed here.
    FreeParameterList(&m_clipboard);
}

void CVarView::DiagramObserver::OnTitleChanged() {
    if (m_sheet.m_retitle) m_sheet.m_retitle();
}

std::string CVarView::Title() const {
    std::string title = m_diagram.GetTitle();
    // The diagram's unsaved changes (made here too) show on this window's tab as on the diagram's.
    const bool modified = title.find('*') != std::string::npos;
    title.erase(std::remove(title.begin(), title.end(), '*'), title.end());
    return "Edit Parameters (" + title + ")" + (modified ? "*" : "");
}

void CVarView::RefreshGrid() {
    // A refill is skipped while a cell is being edited, including refills triggered by the
    // observer.
    if (!m_grid.IsEditing()) m_grid.FillGrid();
}

void CVarView::OnToolButton(int index) {
    // Disabled buttons do nothing, so Undo and Redo with nothing to undo or redo are ignored here
    // as well.
    if (!IsButtonEnabled(index)) return;
    switch (index) {
        case kClear: OnClear(); break;
        case kImport: OnImport(); break;
        case kExport: OnExport(); break;
        case kPrint: OnPrintParameters(); break;
        case kCut: OnCut(); break;
        case kCopy: OnCopy(); break;
        case kPaste: OnPaste(); break;
        case kDelete: OnDelete(); break;
        case kUndo: OnUndo(); break;
        case kRedo: OnRedo(); break;
        case kSort: OnSort(); break;
        case kUp: OnMoveUp(); break;
        case kDown: OnMoveDown(); break;
        default: break;
    }
}

bool CVarView::IsButtonEnabled(int index) const {
    // Undo and Redo are enabled only when the shared history has a step to walk. Every other valid
    // index is always enabled.
    if (index == kUndo) return m_diagram.History().UndoDescription() != nullptr;
    if (index == kRedo) return m_diagram.History().RedoDescription() != nullptr;
    return index >= 0 && index < kCount;
}

void CVarView::OnClear() {
    // Parameters that relationships use stay: their relationships would be left naming nothing.
    ParameterEdit edit(m_diagram);
    // Kept parameters stay in their list order. Every other parameter is freed at once.
    std::vector<Parameter*> kept;
    std::string firstInUse;
    for (Parameter* p : InOrder(m_diagram.m_parameters)) {
        if (m_diagram.Parameters().IsParameterUsedByRelationship(p->name)) {
            if (firstInUse.empty()) firstInUse = p->name;
            kept.push_back(p);
        } else {
            FreeParameter(p);
        }
    }
    // When no parameter is kept, the list itself goes and m_parameters becomes null, the state
    // OnPaste checks for.
    if (kept.empty()) {
        DListDestroy(m_diagram.m_parameters, kDestroyForward, nullptr);
        m_diagram.m_parameters = nullptr;
    } else {
        Reorder(m_diagram, kept);
    }
    edit.Commit();
    RefreshGrid();
    // Only the first kept name is reported, after the grid already shows what remains.
    if (!firstInUse.empty()) ShowInUse(firstInUse);
}

void CVarView::OnImport() {
    std::string path;
    if (!App().AskFileName(true, App().GetLastFolder(), "Parameters File", "vlv", path)) return;
    ParameterEdit edit(m_diagram);
    // A replaced parameter's values until its imported expression is worked out: the values its
    // delays were placed with, kept when the new value is refused.
    struct Values {
        double minimum, maximum;
        std::int32_t isCouple;
    };
    // The snapshot is keyed by object address, so only parameters that survive the import as the
    // same object are matched afterwards.
    std::unordered_map<const Parameter*, Values> before;
    for (const Parameter* p : DItems<Parameter>(m_diagram.m_parameters))
        before.emplace(p, Values{p->minimum, p->maximum, p->isCouple});
    std::string message;
    std::vector<Parameter*> merged;
    // On failure the error is shown and the method returns before Commit, delays or redraw.
    if (!ImportParametersFile(path, &m_diagram.m_parameters, &message, &merged)) {
        ShowMessage(message, "Error found", kMsgOk | kMsgIconError);
        return;
    }
    // Merged parameters that existed before the import get their old values back, so recomputation
    // starts from the values their delays were placed with. New parameters keep whatever the
    // import set.
    for (Parameter* p : merged) {
        if (auto was = before.find(p); was != before.end()) {
            p->minimum = was->second.minimum;
            p->maximum = was->second.maximum;
            p->isCouple = was->second.isCouple;
        }
    }
    // The imported expressions and what names them are worked out as if typed: a value that
    // cannot be worked out shows "?", one that breaks a delay "!" and keeps the old value.
    if (ListHeader* changed = ListCreate()) {
        for (Parameter* p : merged) DListAppend(changed, p);
        // The list starts with the merged parameters and then gains the parameters depending on
        // them. The grid is refilled first so RecomputeValues can mark their rows.
        m_diagram.Parameters().CollectDependentParameters(nullptr, &changed);
        m_grid.FillGrid();
        m_grid.RecomputeValues(changed, true);
        DListDestroy(changed, kDestroyForward, nullptr);
    }
    // Delays follow the values taken; a refused value is the one they were placed with.
    m_diagram.Delays().PropagateAllDelays();
    // Propagation is recorded in the edit before it is committed, so Undo of the import also
    // covers the moved delays.
    edit.PropagatedAll();
    SaveColumnWidths();
    edit.Commit();
    m_diagram.Views().RedrawAll();
}

void CVarView::OnExport() {
    std::string path;
    if (!App().AskFileName(false, App().GetLastFolder(), "Parameters File", "vlv", path)) return;
    std::string message;
    if (!ExportParametersFile(path, m_diagram.m_parameters, &message))
        ShowMessage(message, "Error found", kMsgOk | kMsgIconError);
}

void CVarView::OnPrintParameters() {
    if (m_print) m_print();
}

bool CVarView::SelectedParameterRows(int& first, int& last) const {
    const CellRange& s = m_grid.Selection();
    if (!s.IsValid()) return false;
    // Rows are clamped to the parameter rows. For example, rows 0..7 with 5 parameters give 1..5.
    // Selecting only the empty last row 6 gives first 6 > last 5, so the result is false.
    first = std::max(s.top, 1);
    last = std::min(s.bottom, ListCount(m_diagram.m_parameters));
    return first <= last;
}

void CVarView::OnCopy() {
    int first = 0, last = 0;
    if (!m_grid.Selection().IsValid()) return;
    ListHeader* copies = ListCreate();
    if (!copies) return;
    // With a valid selection that holds no parameter, the clipboard is still replaced, by an empty
    // list.
    if (SelectedParameterRows(first, last)) {
        std::vector<Parameter*> items = InOrder(m_diagram.m_parameters);
        for (int row = first; row <= last; ++row) DListAppend(copies, CopyParameter(items[row - 1]));
    }
    // The old clipboard is freed only after the new copies exist.
    FreeParameterList(&m_clipboard);
    m_clipboard = copies;
}

void CVarView::OnCut() {
    // Copy runs before Delete, so a parameter in use stays in the list but is still copied.
    OnCopy();
    OnDelete();
}

void CVarView::OnDelete() {
    int first = 0, last = 0;
    if (!SelectedParameterRows(first, last)) return;
    std::vector<std::string> names;
    // Names are taken before any deletion, because deleting shifts list positions. Each selected
    // row is then deleted by name rather than by index.
    for (Parameter* p : InOrder(m_diagram.m_parameters)) names.push_back(p->name ? p->name : "");
    ParameterEdit edit(m_diagram);
    bool deleted = false;
    for (int row = first; row <= last; ++row) {
        const std::string& name = names[row - 1];
        if (m_diagram.Parameters().IsParameterUsedByRelationship(name.c_str())) {
            ShowInUse(name);
            continue;
        }
        // Parameters depending on the deleted one are re-evaluated right after each deletion,
        // before the next row is handled.
        ListHeader* dependants = m_diagram.Parameters().DeleteParameter(name.c_str());
        m_diagram.Parameters().ReevaluateParameters(dependants);
        DListDestroy(dependants, kDestroyForward, nullptr);
        deleted = true;
    }
    // When every selected parameter was in use, nothing is committed and the grid is left as it
    // is.
    if (!deleted) return;
    edit.Commit();
    RefreshGrid();
    m_grid.EnsureRowVisible(first);
}

void CVarView::OnPaste() {
    if (!m_clipboard) return;
    const int oldRows = m_grid.GetRowCount();
    ParameterEdit edit(m_diagram);
    for (const Parameter* p : DItems<Parameter>(m_clipboard)) {
        Parameter* copy = CopyParameter(p);
        // Each copy is renamed if needed before it is appended, so pasting the same clipboard
        // twice does not duplicate names.
        m_diagram.Parameters().MakeUniqueParameterName(copy);
        if (!m_diagram.m_parameters) m_diagram.m_parameters = ListCreate();
        DListAppend(m_diagram.m_parameters, copy);
    }
    edit.Commit();
    RefreshGrid();
    // The row at the grid's old row count, where the grid ended before the paste, is brought into
    // view.
    m_grid.EnsureRowVisible(oldRows);
}

void CVarView::OnUndo() { m_diagram.History().Undo(); }

void CVarView::OnRedo() { m_diagram.History().Redo(); }

void CVarView::OnSort() {
    ParameterEdit edit(m_diagram);
    m_diagram.Parameters().SortParameters(&m_diagram.m_parameters);
    edit.Commit();
    RefreshGrid();
}

void CVarView::MoveRows(bool up) {
    // The selection is copied rather than referenced because the grid is refilled before the new
    // selection is set.
    const CellRange s = m_grid.Selection();
    if (!s.IsValid()) return;
    std::vector<Parameter*> items = InOrder(m_diagram.m_parameters);
    const int count = static_cast<int>(items.size());
    if (up) {
        // The parameter above the selection goes below its last parameter row.
        if (s.top < 2 || s.top > count) return;
        const int last = std::min(s.bottom, count);
        Parameter* moved = items[s.top - 2];
        items.erase(items.begin() + (s.top - 2));
        items.insert(items.begin() + (last - 1), moved);
    } else {
        // The parameter below the selection goes above its first row.
        if (s.bottom >= count) return;
        const int first = std::max(s.top, 1);
        Parameter* moved = items[s.bottom];
        items.erase(items.begin() + s.bottom);
        items.insert(items.begin() + (first - 1), moved);
    }
    ParameterEdit edit(m_diagram);
    Reorder(m_diagram, items);
    edit.Commit();
    RefreshGrid();
    const int step = up ? -1 : 1;
    // The selection moves one row with its parameters and keeps its columns, e.g. rows 2..3 become
    // 1..2 after Up.
    m_grid.SetSelection({s.top + step, s.left, s.bottom + step, s.right});
}

void CVarView::OnMoveUp() { MoveRows(true); }

void CVarView::OnMoveDown() { MoveRows(false); }
