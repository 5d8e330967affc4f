#pragma once
// The parameters spreadsheet's view: one diagram's parameters in a CParamGrid with a row of
// thirteen buttons (clear, import, export, print, cut, copy, paste, delete, undo, redo, sort,
// up, down). Its changes are recorded in the diagram's history, so Undo and Redo here and in
// the diagram walk the same steps; it follows every change of the diagram (its own, the
// diagram's undo, the Parameters Properties dialog) by refilling the grid.
//
// The window (dialogs/wx/param_sheet_frame.h) shows it in its own child frame; tests drive it
// directly.
#include <functional>
#include <memory>
#include <string>

#include "dialogs/param_grid.h"
#include "platform/doc_view.h"

class CTimingDoc;

namespace param_sheet {
// Button controls 1325..1337 pass their index 0..12.
enum Button { kClear, kImport, kExport, kPrint, kCut, kCopy, kPaste, kDelete, kUndo, kRedo, kSort, kUp, kDown, kCount };
constexpr int kFirstButtonId = 1325;
// Hint text of each button.
const char* HintText(int index);
}  // namespace param_sheet

class CVarView;

// The parameters spreadsheet's document: one per diagram at most. It holds no data of its own,
// only the spreadsheet's view core over the diagram's list; closing it writes the column widths
// into the diagram and lets the diagram forget it, before the diagram can go.
class CVarDoc : public Document {
public:
    // The update hint its views get just before the view core goes.
    static constexpr std::intptr_t kHintClosing = 1;

    explicit CVarDoc(CTimingDoc& diagram);
    ~CVarDoc() override;

    // The title "Edit Parameters (%s)".
    bool OnNewDocument() override;
    void OnCloseDocument() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandState& state) override;

    CTimingDoc* Diagram() const { return m_diagram; }
    // The view core; none once the document closed.
    CVarView* Sheet() const { return m_sheet.get(); }
    // What View/Diagram does (the shell brings the diagram's window to the top).
    void SetShowDiagram(std::function<void()> show) { m_showDiagram = std::move(show); }

private:
    CTimingDoc* m_diagram;
    std::unique_ptr<CVarView> m_sheet;
    std::function<void()> m_showDiagram;
};

// View/Diagram in the spreadsheet's menu.
constexpr int kViewDiagramCommand = 32783;

class CVarView : public ParamGridOwner {
public:
    explicit CVarView(CTimingDoc& diagram);
    ~CVarView() override;
    CVarView(const CVarView&) = delete;
    CVarView& operator=(const CVarView&) = delete;

    CTimingDoc& GetDiagramDoc() override { return m_diagram; }
    CParamGrid& Grid() { return m_grid; }
    // "Edit Parameters (%s)" with the diagram's title, its modified mark "*" moved to the end.
    std::string Title() const;

    void OnToolButton(int index);
    bool IsButtonEnabled(int index) const;
    void OnDeleteKey() override { OnDelete(); }

    void OnClear();
    void OnImport();
    void OnExport();
    void OnPrintParameters();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnDelete();
    void OnUndo();
    void OnRedo();
    void OnSort();
    void OnMoveUp();
    void OnMoveDown();

    // Rebuilds the grid from the diagram's list.
    void RefreshGrid();
    // The grid's column widths into the diagram's settings (the frame calls it when it closes).
    void SaveColumnWidths() { m_grid.SaveColumnWidths(); }
    // What follows a new title of the diagram (its document takes the new "Edit Parameters").
    void SetTitleHandler(std::function<void()> retitle) { m_retitle = std::move(retitle); }
    // How Print reaches the diagram's view (it prints the parameter table); none: nothing.
    void SetPrintParametersHandler(std::function<void()> print) { m_print = std::move(print); }
    // The clipboard of copied parameters (none until a copy).
    const ListHeader* Clipboard() const { return m_clipboard; }

private:
    // Follows the diagram's changes.
    class DiagramObserver : public View {
    public:
        explicit DiagramObserver(CVarView& sheet) : m_sheet(sheet) {}
        void OnUpdate(View*, std::intptr_t, void*) override { m_sheet.RefreshGrid(); }
        void OnTitleChanged() override;

    private:
        CVarView& m_sheet;
    };
    // The selected rows that hold a parameter (first, last); false when none.
    bool SelectedParameterRows(int& first, int& last) const;
    void MoveRows(bool up);

    CTimingDoc& m_diagram;
    CParamGrid m_grid;
    DiagramObserver m_observer;
    ListHeader* m_clipboard = nullptr;
    std::function<void()> m_print;
    std::function<void()> m_retitle;
};
