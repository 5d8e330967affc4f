// The parameters spreadsheet beside its diagram, on the display: a value typed into the grid
// moves the delay it values in the diagram, and Undo in either window takes it back. With
// VELMORA_SHOTS set to a folder the window's picture is saved there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "dialogs/param_properties_dlg.h"
#include "dialogs/param_sheet.h"
#include "dialogs/wx/hint_button.h"
#include "dialogs/wx/param_grid_window.h"
#include "dialogs/wx/param_properties_window.h"
#include "dialogs/wx/param_sheet_window.h"
#include "document/edit_history.h"
#include "document/design_files.h"
#include "document/delay_propagation.h"
#include "tests/document/timing_fixture.h"
#include "tests/gui/dialog_shots.h"
#include "view/wx/timing_view_window.h"
#include "wx_test_app.h"

namespace {

// Built on TimingTest, which supplies the doc, app, AddSignal, AddDelay and At used below. Each
// test builds its own CVarDoc over doc and destroys its frame itself.
class ParamSheetWindowTest : public TimingTest {
protected:
    // The spreadsheet in a frame of its own, shown on the display.
    void ShowSheet(CVarDoc& sheetDoc, wxFrame*& frame, ParamSheetWindow*& window) {
        // The sheet window is a child of the frame, so destroying the frame destroys the window.
        frame = new wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(20, 20), wxSize(900, 400));
        window = new ParamSheetWindow(frame, sheetDoc);
        frame->Show();
        // A failed ASSERT here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(WaitUntilShown(*frame));
    }
    // The same, the keys going to its grid with the cursor on the first row's name.
    void ShowForTyping(CVarDoc& sheetDoc, wxFrame*& frame, ParamGridWindow*& grid) {
        ParamSheetWindow* window = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShowSheet(sheetDoc, frame, window));
        grid = window->Grid();
        // The param_grid columns count from 1 and wx columns from 0, hence the - 1. Sheet row 1 is
        // wx row 0, so this is the first row's name.
        grid->SetGridCursor(0, param_grid::kVariable - 1);
        grid->SetFocus();
        // Focus may land on the grid or on its inner grid window. The wait accepts either, and
        // keys are sent only once one of them has it.
        ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
    }
};

// A sheet and a diagram share doc. An edit typed into the grid must reach the diagram through the
// delay, repaint only the changed cells, and be undone from the diagram's history.
TEST_F(ParamSheetWindowTest, AValueTypedInTheGridMovesTheDelayInTheDiagram) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    // At(sig2, 1) starts at 15 and later reads 18 when Tpd goes from 5 to 8, so the delay from
    // Sig1 places it at 10 + Tpd.
    Waveform* sig1 = AddSignal("Sig1", {{kStateLow, 10}, {kStateHigh, 40}, {kStateLow, 50}});
    Waveform* sig2 = AddSignal("Sig2", {{kStateLow, 15}, {kStateHigh, 40}, {kStateLow, 50}});
    (void)sig1;
    doc.SetTitle("delays.vld");
    // The sheet works on the same doc as the diagram. OnNewDocument is called before Sheet() is
    // used.
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    // Three rows: Tpd = 5, Twice depending on Tpd, and Broken naming something undefined. When Tpd
    // changes, Twice's value must follow while Broken stays flagged.
    sheet.Grid().OnEndEditCell(1, param_grid::kVariable, "Tpd");
    sheet.Grid().OnEndEditCell(1, param_grid::kExpression, "5");
    sheet.Grid().OnEndEditCell(1, param_grid::kDescription, "clock to output");
    sheet.Grid().OnEndEditCell(2, param_grid::kVariable, "Twice");
    sheet.Grid().OnEndEditCell(2, param_grid::kExpression, "Tpd * 2");
    sheet.Grid().OnEndEditCell(3, param_grid::kVariable, "Broken");
    sheet.Grid().OnEndEditCell(3, param_grid::kExpression, "Tpd + nothing");
    // The delay runs from Sig1 to Sig2 and is valued by Tpd. Propagating it now gives the 15
    // checked once the frame is shown.
    AddDelay("Delay1", "Sig1", 1, "Sig2", 1, "Tpd");
    doc.Delays().PropagateAllDelays();

    // Both windows share one horizontal sizer with proportion 1, so each takes half of the
    // 1400-pixel width.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Diagram and parameters", wxPoint(20, 20), wxSize(1400, 520));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* diagram = new view::TimingViewWindow(frame, doc);
    auto* window = new ParamSheetWindow(frame, sheetDoc);
    sizer->Add(diagram, 1, wxEXPAND);
    sizer->Add(window, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*frame));
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);

    // Typed as the user types: the cell's editor opens on the key, Enter ends it.
    ParamGridWindow* grid = window->Grid();
    ASSERT_NE(grid, nullptr);
    // wx row 0 and column kExpression - 1 is Tpd's expression, sheet row 1.
    grid->SetGridCursor(0, param_grid::kExpression - 1);
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
    // Keys go through the display as typed keys do. The first key opens the cell's editor, and the
    // wait confirms that before Enter is sent.
    DisplayInput sim;
    sim.Key("8");
    EXPECT_TRUE(PumpUntil([&] { return grid->IsCellEditControlShown(); }));
    // What the edit paints: the cells that changed, not the labels.
    wxRegion cellsPainted;
    int labelPaints = 0;
    const auto onCells = [&](wxPaintEvent& e) {
        // The update regions of all paints are joined. Skip lets the grid paint as usual.
        cellsPainted.Union(grid->GetGridWindow()->GetUpdateRegion());
        e.Skip();
    };
    const auto onLabels = [&](wxPaintEvent& e) {
        ++labelPaints;
        e.Skip();
    };
    grid->GetGridWindow()->Bind(wxEVT_PAINT, onCells);
    grid->GetGridRowLabelWindow()->Bind(wxEVT_PAINT, onLabels);
    sim.Key("Return");
    EXPECT_TRUE(PumpUntil([&] { return !grid->IsCellEditControlShown(); }));
    // Sheet row 2, Twice, has its Value cell at wx row 1. Its whole rectangle must lie inside what
    // was repainted, because its value depends on Tpd.
    const wxRect dependantValue = grid->BlockToDeviceRect(wxGridCellCoords(1, param_grid::kValue - 1),
                                                          wxGridCellCoords(1, param_grid::kValue - 1));
    EXPECT_TRUE(PumpUntil([&] { return cellsPainted.Contains(dependantValue) == wxInRegion; }))
        << "the dependant's new value is painted";
    // Pending paints are run before labelPaints is read, so a late label repaint would still be
    // counted.
    ProcessDisplayEvents();
    EXPECT_EQ(labelPaints, 0) << "a typed value paints no row label";
    // Both lambdas capture locals by reference, so they are unbound before those locals go.
    grid->GetGridWindow()->Unbind(wxEVT_PAINT, onCells);
    grid->GetGridRowLabelWindow()->Unbind(wxEVT_PAINT, onLabels);
    // After the edit: the model holds 8, Sig2 moved to 10 + 8 = 18, Twice shows 8 * 2 with two
    // decimals, and Broken keeps its "?" flag.
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "8");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
    EXPECT_EQ(sheet.Grid().Cell(2, param_grid::kValue).text, "16.00");
    EXPECT_EQ(sheet.Grid().Cell(3, param_grid::kFlag).text, "?");
    EXPECT_FALSE(window->Button(param_sheet::kUndo)->IsDisabled());
    // The hint is shown only so the saved picture includes it.
    window->Button(param_sheet::kSort)->ShowHint();
    EXPECT_TRUE(PumpUntil([&] { return window->Button(param_sheet::kSort)->IsHintShown(); }));
    SaveShot(*frame, "parameters_beside_diagram.png");
    // With VELMORA_SHOTS set, the diagram is also stored next to its picture.
    if (const char* shots = std::getenv("VELMORA_SHOTS")) doc.Files().StoreDesign(std::string(shots) + "/delays.vld");

    // The diagram's Undo takes the value back in both windows.
    doc.History().Undo();
    // The result is not checked here; the EXPECT below reports the value actually shown.
    PumpUntil([&] { return grid->GetCellValue(0, param_grid::kExpression - 1) == "5"; });
    EXPECT_EQ(grid->GetCellValue(0, param_grid::kExpression - 1), "5");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);

    // Closing the document makes the window drop its grid. The test waits for that before
    // destroying the frame.
    sheetDoc.OnCloseDocument();
    EXPECT_TRUE(PumpUntil([&] { return window->Grid() == nullptr; }));
    frame->Destroy();
    ProcessDisplayEvents();
}

}  // namespace

namespace {

// The spreadsheet's frame has no Edit menu: Ctrl+Z and Ctrl+Y typed in it undo and redo the
// value as its buttons do.
TEST_F(ParamSheetWindowTest, CtrlZAndCtrlYUndoAndRedoInTheSpreadsheet) {
    // The same display checks as above. Here the keys are Ctrl+Z and Ctrl+Y typed into a frame
    // with no menu bar.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("keys.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    sheet.Grid().OnEndEditCell(1, param_grid::kVariable, "Tpd");
    sheet.Grid().OnEndEditCell(1, param_grid::kExpression, "5");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(20, 20), wxSize(700, 400));
    auto* window = new ParamSheetWindow(frame, sheetDoc);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*frame));
    ParamGridWindow* grid = window->Grid();
    grid->SetGridCursor(0, param_grid::kExpression - 1);
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
    DisplayInput sim;
    sim.Key("8");
    ASSERT_TRUE(PumpUntil([&] { return grid->IsCellEditControlShown(); }));
    sim.Key("Return");
    ASSERT_TRUE(PumpUntil([&] { return !grid->IsCellEditControlShown(); }));
    ASSERT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "8");
    // The model's cell is read, not the grid's text, so the check covers what the undo really
    // changed.
    auto value = [&] { return sheet.Grid().Cell(1, param_grid::kExpression).text; };
    // KeyWith holds Control_L while z is typed. Undo brings back 5, Redo brings back 8.
    sim.KeyWith("Control_L", "z");
    EXPECT_TRUE(PumpUntil([&] { return value() == "5"; })) << value();
    sim.KeyWith("Control_L", "y");
    EXPECT_TRUE(PumpUntil([&] { return value() == "8"; })) << value();
    // The letters are taken as commands, so they must not open an editor on the cell under the
    // cursor.
    EXPECT_FALSE(grid->IsCellEditControlShown()) << "the keys open no cell editor";
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// Typed as the user types a new parameter: name, Tab, expression, Tab lands on Description, not
// on the Value worked out; Shift+Tab goes back. A key on the Value cell rings and says why.
TEST_F(ParamSheetWindowTest, TabPassesOverTheCellsThatCannotBeTypedIn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("tabs.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    wxFrame* frame = nullptr;
    ParamGridWindow* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowForTyping(sheetDoc, frame, grid));
    // Converts 1-based sheet coordinates to the wx cursor. For example, at(kDescription) means wx
    // row 0, column kDescription - 1.
    const auto at = [&](int column, int row = 1) {
        return grid->GetGridCursorRow() == row - 1 && grid->GetGridCursorCol() == column - 1;
    };
    DisplayInput sim;
    // Typing starts on the first row's name, where ShowForTyping put the cursor. The first letter
    // opens the editor.
    sim.Text("tpd");
    sim.Key("Tab");
    EXPECT_TRUE(PumpUntil(
        [&] { return at(param_grid::kExpression) && sheet.Grid().Cell(1, param_grid::kVariable).text == "tpd"; }));
    sim.Text("5");
    sim.Key("Tab");
    // The second Tab must pass over the cells between Expression and Description, which cannot be
    // typed in.
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kDescription); }))
        << "cursor on column " << grid->GetGridCursorCol() + 1;
    sim.Text("clk");
    sim.Key("Return");
    EXPECT_TRUE(PumpUntil([&] { return sheet.Grid().Cell(1, param_grid::kDescription).text == "clk"; }));
    // Moving off with Tab left the expression stored as typed.
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "5");
    // Back from the empty last row's name into the row above, then over its Unit and Value.
    grid->SetGridCursor(1, param_grid::kVariable - 1);
    // Shift+Tab from the first column goes back to the row above, to its last cell that can be
    // typed in, Description. A second Shift+Tab must skip Unit and Value to reach Expression.
    sim.KeyWith("Shift_L", "Tab");
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kDescription); }))
        << "cursor on row " << grid->GetGridCursorRow() + 1 << ", column " << grid->GetGridCursorCol() + 1;
    sim.KeyWith("Shift_L", "Tab");
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kExpression); }))
        << "cursor on row " << grid->GetGridCursorRow() + 1 << ", column " << grid->GetGridCursorCol() + 1;

    // wx row 0, column kValue - 1 is the first row's Value, which is worked out and not typed.
    grid->SetGridCursor(0, param_grid::kValue - 1);
    // The status texts are cleared so that only what this key produces counts.
    app.statusTexts.clear();
    sim.Key("7");
    EXPECT_TRUE(PumpUntil([&] { return !app.statusTexts.empty(); })) << "the key is not dropped without a sign";
    EXPECT_FALSE(grid->IsCellEditControlShown());
    // The key changed nothing: the value is still 5 shown with two decimals.
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kValue).text, "5.00");
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// A button's hint goes with the press: it stays over neither the dialog nor the printing that
// the button starts.
TEST_F(ParamSheetWindowTest, APressTakesTheButtonsHintAway) {
    // Mouse events go straight to the button's handler rather than through the display. The
    // position 5, 5 lies inside the button.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("hints.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(20, 20), wxSize(700, 400));
    auto* window = new ParamSheetWindow(frame, sheetDoc);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*frame));
    CHintButton* button = window->Button(param_sheet::kSort);
    button->ShowHint();
    ASSERT_TRUE(button->IsHintShown());
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    down.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    // The hint must already be gone on the press, before any dialog the button opens, and stay
    // gone after the release.
    EXPECT_FALSE(button->IsHintShown());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(5, 5));
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(button->IsHintShown());
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// tsetup gets an expression; thold is a name only. m_selectName picks thold, whose sheet row is 2,
// which is what the selection must show after the dialog is cancelled.
TEST_F(ParamSheetWindowTest, ParametersPropertiesShowsTheGridWithItsButtons) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    CParamPropertiesDlg dlg(doc);
    // The grid is filled from doc before the edits below.
    dlg.Grid().FillGrid();
    dlg.Grid().OnEndEditCell(1, param_grid::kVariable, "tsetup");
    dlg.Grid().OnEndEditCell(1, param_grid::kExpression, "[2, 3]");
    dlg.Grid().OnEndEditCell(2, param_grid::kVariable, "thold");
    dlg.m_selectName = "thold";
    ParamPropertiesWindow window(nullptr, dlg);
    bool stillOpen = false;
    // Once shown: picture, close guard, then Escape, which must come back from ShowModal as
    // wxID_CANCEL.
    RunWhenShown(window, [&] {
        SaveShot(window, "parameters_properties.png");
        CloseIfStillOpen(window, &stillOpen);
        TypeInto(window, WXK_ESCAPE);
    });
    EXPECT_EQ(window.ShowModal(), wxID_CANCEL);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(dlg.Grid().Selection().top, 2);
}

// Enter on the grid presses Copy, the dialog's OK; in a cell being edited it ends the edit and
// the dialog stays open.
TEST_F(ParamSheetWindowTest, EnterOnTheParametersGridCopiesUnlessACellIsEdited) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    CParamPropertiesDlg dlg(doc);
    dlg.Grid().FillGrid();
    dlg.Grid().OnEndEditCell(1, param_grid::kVariable, "thold");
    // The edited case runs first. Each pass builds a new window over the same dlg, so m_selectName
    // and m_chosen are set again before each pass.
    for (bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "a cell edited" : "the grid");
        dlg.m_selectName = "thold";
        dlg.m_chosen.clear();
        ParamPropertiesWindow window(nullptr, dlg);
        ParamGridWindow* grid = nullptr;
        // The grid is looked for among the window's direct children only.
        for (wxWindow* child : window.GetChildren())
            if (auto* g = dynamic_cast<ParamGridWindow*>(child)) grid = g;
        ASSERT_NE(grid, nullptr);
        bool editEnded = false, openAfterEdit = false, stillOpen = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            // Keys go to the window under the pointer; the cell's editor takes the focus as it opens.
            const wxRect r = window.GetScreenRect();
            DisplayInput input;
            // The pointer is placed inside the dialog near its top, since keys go to the window
            // under the pointer.
            input.PointerTo(wxPoint(r.x + r.width / 2, r.y + 8));
            grid->SetFocus();
            // Without an edit, Enter on the grid must end the dialog as OK, with m_chosen set to
            // thold. The callback just returns and leaves ShowModal to end.
            if (!editing) {
                ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
                input.Key("Return");
                return;
            }
            // The editor is opened on the first row's Description. The wait is for focus to move
            // into the editor itself, neither the grid nor its grid window, so Enter goes to the
            // editor.
            grid->SetGridCursor(0, param_grid::kDescription - 1);
            grid->EnableCellEditControl();
            ASSERT_TRUE(PumpUntil([&] {
                const wxWindow* focus = wxWindow::FindFocus();
                return grid->IsCellEditControlShown() && focus && focus != grid && focus != grid->GetGridWindow();
            }));
            input.Key("Return");
            // Results are kept in flags and checked after ShowModal returns, once the modal loop
            // has ended.
            editEnded = PumpUntil([&] { return !grid->IsCellEditControlShown(); });
            openAfterEdit = window.IsModal();
            // If Enter left the dialog open, the test closes it with Cancel itself. If Enter had
            // ended it, openAfterEdit stays false and the check below fails.
            if (window.IsModal()) window.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(window.ShowModal(), editing ? wxID_CANCEL : wxID_OK);
        EXPECT_FALSE(stillOpen);
        if (editing) {
            EXPECT_TRUE(editEnded);
            EXPECT_TRUE(openAfterEdit) << "Enter in the cell ended the dialog";
        } else {
            EXPECT_EQ(dlg.m_chosen, "thold");
        }
    }
}

}  // namespace

namespace {

// Read from doc's list in its order rather than from the grid, so the tests check what the edits
// stored.
std::vector<std::string> ParameterNames(const CTimingDoc& doc) {
    std::vector<std::string> names;
    for (const Parameter* p : DItems<Parameter>(doc.m_parameters)) names.push_back(p->name);
    return names;
}

// Names typed quickly, each ended by Enter: Enter in the empty last row moves down to the row
// its new name adds, so the next name is a new parameter, not a rename of the one just typed.
// Tab moves on just as quickly. Elsewhere Enter moves down a row as it always has, and on the
// last row with no cell edited it stays.
TEST_F(ParamSheetWindowTest, NamesTypedQuicklyEachEndedByEnterOrTabAllStay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("enter.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    wxFrame* frame = nullptr;
    ParamGridWindow* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowForTyping(sheetDoc, frame, grid));
    const auto cursorAt = [&](int row, int column) {
        return grid->GetGridCursorRow() == row - 1 && grid->GetGridCursorCol() == column - 1;
    };
    DisplayInput sim;
    // Two names, each ended by Enter, in one burst. Afterwards there must be two separate
    // parameters, the cursor on sheet row 3 (the new empty last row), and no editor open.
    sim.KeysAtOnce({"t", "a", "Return", "t", "b", "Return"});
    const std::vector<std::string> both{"ta", "tb"};
    EXPECT_TRUE(PumpUntil([&] {
        return ParameterNames(doc) == both && cursorAt(3, param_grid::kVariable) && !grid->IsCellEditControlShown();
    })) << "names " << testing::PrintToString(ParameterNames(doc)) << ", cursor on row " << grid->GetGridCursorRow() + 1;
    // A third name, Tab, its expression 7, Tab. This leaves tc on row 3 with its value and the
    // cursor on row 3's Description.
    sim.KeysAtOnce({"t", "c", "Tab", "7", "Tab"});
    const std::vector<std::string> three{"ta", "tb", "tc"};
    EXPECT_TRUE(PumpUntil([&] {
        return ParameterNames(doc) == three && cursorAt(3, param_grid::kDescription) &&
               sheet.Grid().Cell(3, param_grid::kExpression).text == "7";
    })) << "names " << testing::PrintToString(ParameterNames(doc)) << ", cursor on row " << grid->GetGridCursorRow() + 1
        << ", column " << grid->GetGridCursorCol() + 1;
    SaveShot(*frame, "parameters_names_typed_quickly.png");

    // Enter on row 1's Expression after typing 5 moves to row 2. Enter with nothing edited on row
    // 1 also moves to row 2. On row 4, the empty last row after three names, it stays. No case may
    // add or rename a parameter.
    const struct {
        const char* what;
        int row, column;  // where the cursor starts
        std::vector<std::string> keys;
        int rowAfter;
    } cases[] = {
        {"a value typed on a row above the last", 1, param_grid::kExpression, {"5", "Return"}, 2},
        {"no cell edited", 1, param_grid::kVariable, {"Return"}, 2},
        {"no cell edited on the last row", 4, param_grid::kVariable, {"Return"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->SetGridCursor(c.row - 1, c.column - 1);
        sim.KeysAtOnce(c.keys);
        EXPECT_TRUE(PumpUntil([&] { return cursorAt(c.rowAfter, c.column) && !grid->IsCellEditControlShown(); }))
            << "cursor on row " << grid->GetGridCursorRow() + 1;
        // Pending events are run first, so a late rename or addition would show in the names
        // checked next.
        ProcessDisplayEvents();
        EXPECT_EQ(ParameterNames(doc), three);
    }
    // The first case's 5 ended up in row 1's expression.
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "5");
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// A table typed as a user types one, quickly: name, Tab, value, Enter, next name. Enter after the
// value goes down to the next row's name, so every row keeps its name and its value.
TEST_F(ParamSheetWindowTest, ATableTypedNameTabValueEnterKeepsEveryRow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("table.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    wxFrame* frame = nullptr;
    ParamGridWindow* grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowForTyping(sheetDoc, frame, grid));
    // Each name and value is typed as single characters, with Tab after the name and Return after
    // the value, all in one burst.
    const std::vector<std::pair<std::string, std::string>> table{
        {"tsu", "2"}, {"th", "1"}, {"tco", "5"}, {"tpd", "3"}, {"tskew", "12"}};
    std::vector<std::string> keys;
    for (const auto& [name, value] : table) {
        for (char c : name) keys.push_back(std::string(1, c));
        keys.push_back("Tab");
        for (char c : value) keys.push_back(std::string(1, c));
        keys.push_back("Return");
    }
    DisplayInput sim;
    sim.KeysAtOnce(keys);
    const std::vector<std::string> names{"tsu", "th", "tco", "tpd", "tskew"};
    // Row 5's value 12 is the last thing typed, so once it is there with no editor open, the whole
    // burst has been handled.
    EXPECT_TRUE(PumpUntil([&] {
        return ParameterNames(doc) == names && sheet.Grid().Cell(5, param_grid::kExpression).text == "12" &&
               !grid->IsCellEditControlShown();
    })) << "names " << testing::PrintToString(ParameterNames(doc));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(sheet.Grid().Cell(static_cast<int>(i) + 1, param_grid::kVariable).text, table[i].first);
        EXPECT_EQ(sheet.Grid().Cell(static_cast<int>(i) + 1, param_grid::kExpression).text, table[i].second);
    }
    // Five parameters put the empty last row at sheet row 6, which is wx row 5.
    EXPECT_EQ(grid->GetGridCursorRow(), 5) << "on the empty last row";
    EXPECT_EQ(grid->GetGridCursorCol(), param_grid::kVariable - 1) << "in its name, ready for the next";
    SaveShot(*frame, "parameters_table_typed.png");
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// Up and Down pressed again and again move the selected parameters a row each time: the
// selection (and the cursor) go with them, whether one row was clicked or several dragged over.
TEST_F(ParamSheetWindowTest, UpAndDownPressedTwiceMoveTheSelectedParametersTwoRows) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("order.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    // Five parameters named a to e, on sheet rows 1 to 5.
    const std::vector<std::string> order{"a", "b", "c", "d", "e"};
    for (std::size_t i = 0; i < order.size(); ++i)
        sheet.Grid().OnEndEditCell(static_cast<int>(i) + 1, param_grid::kVariable, order[i]);
    wxFrame* frame = nullptr;
    ParamSheetWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSheet(sheetDoc, frame, window));
    ParamGridWindow* grid = window->Grid();
    DisplayInput sim;
    // Takes the centre of a row's Variable cell in grid-window coordinates and turns it into a
    // screen point for the simulated mouse.
    const auto cellAt = [&](int row) {  // a parameter row's Variable cell, on the screen
        const wxGridCellCoords cell(row - 1, param_grid::kVariable - 1);
        const wxRect r = grid->BlockToDeviceRect(cell, cell);
        return grid->GetGridWindow()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    };
    // Clicks the centre of a sheet button through the display, as a user would.
    const auto press = [&](int button) {
        const wxRect r = window->Button(button)->GetScreenRect();
        ASSERT_TRUE(sim.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        ASSERT_TRUE(sim.MouseClick());
    };
    // afterUps traced: clicking e (row 5), Up gives a b c e d and Up again a b e c d. Dragging
    // over d and e (rows 4 to 5), Up gives a b d e c and again a d e b c.
    const struct {
        const char* what;
        int top, bottom;  // the rows clicked, or dragged over
        std::vector<std::string> afterUps;
    } cases[] = {
        {"one row clicked", 5, 5, {"a", "b", "e", "c", "d"}},
        {"two rows dragged over", 4, 5, {"a", "d", "e", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ParameterNames(doc), order);
        ASSERT_TRUE(sim.MouseMove(cellAt(c.top)));
        // The button goes up whatever happened while it was held: a later test would start dragging.
        EXPECT_TRUE(sim.MouseDown());
        // The pointer moves to a little below each row's centre, from the top row down to the
        // bottom one.
        for (int row = c.top; row <= c.bottom; ++row) EXPECT_TRUE(sim.MouseMove(cellAt(row) + wxPoint(0, 3)));
        // For a drag, the button is released only once the bottom row is shown as selected. A
        // single click needs no such wait.
        const bool dragged = c.bottom > c.top &&
                             PumpUntil([&] { return grid->IsInSelection(c.bottom - 1, param_grid::kVariable - 1); });
        ASSERT_TRUE(sim.MouseUp());
        ASSERT_TRUE(c.bottom == c.top || dragged);
        // After a click or a drag, the cursor rests on the top row.
        ASSERT_TRUE(PumpUntil([&] { return grid->GetGridCursorRow() == c.top - 1; }));
        press(param_sheet::kUp);
        const std::vector<std::string> afterOneUp = [&] {
            std::vector<std::string> names = order;
            // Rotating brings the row above the block to its end. For top 5, bottom 5:
            // rotate(begin + 3, begin + 4, begin + 5) gives a b c e d.
            std::rotate(names.begin() + c.top - 2, names.begin() + c.top - 1, names.begin() + c.bottom);
            return names;
        }();
        EXPECT_TRUE(PumpUntil([&] { return ParameterNames(doc) == afterOneUp; }));
        press(param_sheet::kUp);
        EXPECT_TRUE(PumpUntil([&] { return ParameterNames(doc) == c.afterUps; }))
            << "Up twice moved them " << testing::PrintToString(ParameterNames(doc));
        // What is selected on the screen is what was moved.
        for (int row = c.top - 2; row <= c.bottom - 2; ++row)
            EXPECT_TRUE(grid->IsInSelection(row - 1, param_grid::kVariable - 1)) << "row " << row;
        EXPECT_FALSE(grid->IsInSelection(c.bottom - 2, param_grid::kVariable - 1)) << "row " << c.bottom - 1;
        SaveShot(*frame, std::string("parameters_up_twice_") + (c.top == c.bottom ? "one" : "two") + ".png");
        // Two Downs must restore a to e, which the next case asserts at its start.
        press(param_sheet::kDown);
        press(param_sheet::kDown);
        EXPECT_TRUE(PumpUntil([&] { return ParameterNames(doc) == order; }))
            << "Down twice moved them " << testing::PrintToString(ParameterNames(doc));
    }
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// The row numbers' column is as wide as the largest number needs, when the window opens on a long
// list and when the list grows under it.
TEST_F(ParamSheetWindowTest, EveryRowNumberFitsItsColumn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    doc.SetTitle("numbers.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    sheet.Grid().OnEndEditCell(1, param_grid::kVariable, "a");
    wxFrame* frame = nullptr;
    ParamSheetWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSheet(sheetDoc, frame, window));
    // Measures row labels in the label font. The stride grows as row / 7 (rows 1 to 13 one by one,
    // then every 2nd, and so on), so 100001 rows stay cheap to check. The last label is always
    // measured, and it must be strictly narrower than the label column.
    const auto fits = [](ParamGridWindow& grid) {
        wxClientDC dc(&grid);
        dc.SetFont(grid.GetLabelFont());
        int widest = 0;
        for (int row = 1; row <= grid.GetNumberRows(); row += std::max(1, row / 7))
            widest = std::max(widest, dc.GetTextExtent(grid.GetRowLabelValue(row - 1)).x);
        widest = std::max(widest, dc.GetTextExtent(grid.GetRowLabelValue(grid.GetNumberRows() - 1)).x);
        return widest < grid.GetRowLabelSize();
    };
    EXPECT_TRUE(fits(*window->Grid()));
    // Appends p2 to p100000 straight to doc's list, without the grid, then refreshes. 100000
    // parameters plus the empty last row make the last label 100001.
    for (int i = 2; i <= 100000; ++i) {
        Parameter* p = NewParameter();
        p->name = CopyHeapText(("p" + std::to_string(i)).c_str());
        p->valueValid = 1;
        DListAppend(doc.m_parameters, p);
    }
    sheet.RefreshGrid();
    ASSERT_EQ(window->Grid()->GetRowLabelValue(window->Grid()->GetNumberRows() - 1), "100001");
    EXPECT_TRUE(fits(*window->Grid())) << "the list grew";
    // Scrolls to a row with a six-digit label for the picture.
    window->Grid()->MakeCellVisible(96511, 0);
    SaveShot(*frame, "parameters_row_numbers.png");

    frame->Destroy();
    ProcessDisplayEvents();
    // A new window over the same long list, checked right after it is built, before it is shown.
    frame = new wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(20, 20), wxSize(900, 400));
    window = new ParamSheetWindow(frame, sheetDoc);
    EXPECT_TRUE(fits(*window->Grid())) << "opened on the long list";
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

}  // namespace
