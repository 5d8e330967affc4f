// The parameters spreadsheet beside its diagram, on the display: a value typed into the grid
// moves the delay it values in the diagram, and Undo in either window takes it back. With
// VELMORA_SHOTS set to a folder the window's picture is saved there.
#include <gtest/gtest.h>

#include <cstdlib>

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

class ParamSheetWindowTest : public TimingTest {};

TEST_F(ParamSheetWindowTest, AValueTypedInTheGridMovesTheDelayInTheDiagram) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    Waveform* sig1 = AddSignal("Sig1", {{kStateLow, 10}, {kStateHigh, 40}, {kStateLow, 50}});
    Waveform* sig2 = AddSignal("Sig2", {{kStateLow, 15}, {kStateHigh, 40}, {kStateLow, 50}});
    (void)sig1;
    doc.SetTitle("delays.vld");
    CVarDoc sheetDoc(doc);
    sheetDoc.OnNewDocument();
    CVarView& sheet = *sheetDoc.Sheet();
    sheet.Grid().OnEndEditCell(1, param_grid::kVariable, "Tpd");
    sheet.Grid().OnEndEditCell(1, param_grid::kExpression, "5");
    sheet.Grid().OnEndEditCell(1, param_grid::kDescription, "clock to output");
    sheet.Grid().OnEndEditCell(2, param_grid::kVariable, "Twice");
    sheet.Grid().OnEndEditCell(2, param_grid::kExpression, "Tpd * 2");
    sheet.Grid().OnEndEditCell(3, param_grid::kVariable, "Broken");
    sheet.Grid().OnEndEditCell(3, param_grid::kExpression, "Tpd + nothing");
    AddDelay("Delay1", "Sig1", 1, "Sig2", 1, "Tpd");
    doc.Delays().PropagateAllDelays();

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
    grid->SetGridCursor(0, param_grid::kExpression - 1);
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
    DisplayInput sim;
    sim.Key("8");
    EXPECT_TRUE(PumpUntil([&] { return grid->IsCellEditControlShown(); }));
    // What the edit paints: the cells that changed, not the labels.
    wxRegion cellsPainted;
    int labelPaints = 0;
    const auto onCells = [&](wxPaintEvent& e) {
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
    const wxRect dependantValue = grid->BlockToDeviceRect(wxGridCellCoords(1, param_grid::kValue - 1),
                                                          wxGridCellCoords(1, param_grid::kValue - 1));
    EXPECT_TRUE(PumpUntil([&] { return cellsPainted.Contains(dependantValue) == wxInRegion; }))
        << "the dependant's new value is painted";
    ProcessDisplayEvents();
    EXPECT_EQ(labelPaints, 0) << "a typed value paints no row label";
    grid->GetGridWindow()->Unbind(wxEVT_PAINT, onCells);
    grid->GetGridRowLabelWindow()->Unbind(wxEVT_PAINT, onLabels);
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "8");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
    EXPECT_EQ(sheet.Grid().Cell(2, param_grid::kValue).text, "16.00");
    EXPECT_EQ(sheet.Grid().Cell(3, param_grid::kFlag).text, "?");
    EXPECT_FALSE(window->Button(param_sheet::kUndo)->IsDisabled());
    window->Button(param_sheet::kSort)->ShowHint();
    EXPECT_TRUE(PumpUntil([&] { return window->Button(param_sheet::kSort)->IsHintShown(); }));
    SaveShot(*frame, "parameters_beside_diagram.png");
    if (const char* shots = std::getenv("VELMORA_SHOTS")) doc.Files().StoreDesign(std::string(shots) + "/delays.vld");

    // The diagram's Undo takes the value back in both windows.
    doc.History().Undo();
    PumpUntil([&] { return grid->GetCellValue(0, param_grid::kExpression - 1) == "5"; });
    EXPECT_EQ(grid->GetCellValue(0, param_grid::kExpression - 1), "5");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);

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
    auto value = [&] { return sheet.Grid().Cell(1, param_grid::kExpression).text; };
    sim.KeyWith("Control_L", "z");
    EXPECT_TRUE(PumpUntil([&] { return value() == "5"; })) << value();
    sim.KeyWith("Control_L", "y");
    EXPECT_TRUE(PumpUntil([&] { return value() == "8"; })) << value();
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
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Parameters", wxPoint(20, 20), wxSize(900, 400));
    auto* window = new ParamSheetWindow(frame, sheetDoc);
    frame->Show();
    ASSERT_TRUE(WaitUntilShown(*frame));
    ParamGridWindow* grid = window->Grid();
    grid->SetGridCursor(0, param_grid::kVariable - 1);
    grid->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
    const auto at = [&](int column, int row = 1) {
        return grid->GetGridCursorRow() == row - 1 && grid->GetGridCursorCol() == column - 1;
    };
    DisplayInput sim;
    sim.Text("tpd");
    sim.Key("Tab");
    EXPECT_TRUE(PumpUntil(
        [&] { return at(param_grid::kExpression) && sheet.Grid().Cell(1, param_grid::kVariable).text == "tpd"; }));
    sim.Text("5");
    sim.Key("Tab");
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kDescription); }))
        << "cursor on column " << grid->GetGridCursorCol() + 1;
    sim.Text("clk");
    sim.Key("Return");
    EXPECT_TRUE(PumpUntil([&] { return sheet.Grid().Cell(1, param_grid::kDescription).text == "clk"; }));
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kExpression).text, "5");
    // Back from the empty last row's name into the row above, then over its Unit and Value.
    grid->SetGridCursor(1, param_grid::kVariable - 1);
    sim.KeyWith("Shift_L", "Tab");
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kDescription); }))
        << "cursor on row " << grid->GetGridCursorRow() + 1 << ", column " << grid->GetGridCursorCol() + 1;
    sim.KeyWith("Shift_L", "Tab");
    EXPECT_TRUE(PumpUntil([&] { return at(param_grid::kExpression); }))
        << "cursor on row " << grid->GetGridCursorRow() + 1 << ", column " << grid->GetGridCursorCol() + 1;

    grid->SetGridCursor(0, param_grid::kValue - 1);
    app.statusTexts.clear();
    sim.Key("7");
    EXPECT_TRUE(PumpUntil([&] { return !app.statusTexts.empty(); })) << "the key is not dropped without a sign";
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_EQ(sheet.Grid().Cell(1, param_grid::kValue).text, "5.00");
    sheetDoc.OnCloseDocument();
    frame->Destroy();
    ProcessDisplayEvents();
}

// A button's hint goes with the press: it stays over neither the dialog nor the printing that
// the button starts.
TEST_F(ParamSheetWindowTest, APressTakesTheButtonsHintAway) {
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

TEST_F(ParamSheetWindowTest, ParametersPropertiesShowsTheGridWithItsButtons) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    CParamPropertiesDlg dlg(doc);
    dlg.Grid().FillGrid();
    dlg.Grid().OnEndEditCell(1, param_grid::kVariable, "tsetup");
    dlg.Grid().OnEndEditCell(1, param_grid::kExpression, "[2, 3]");
    dlg.Grid().OnEndEditCell(2, param_grid::kVariable, "thold");
    dlg.m_selectName = "thold";
    ParamPropertiesWindow window(nullptr, dlg);
    bool stillOpen = false;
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
    for (bool editing : {true, false}) {
        SCOPED_TRACE(editing ? "a cell edited" : "the grid");
        dlg.m_selectName = "thold";
        dlg.m_chosen.clear();
        ParamPropertiesWindow window(nullptr, dlg);
        ParamGridWindow* grid = nullptr;
        for (wxWindow* child : window.GetChildren())
            if (auto* g = dynamic_cast<ParamGridWindow*>(child)) grid = g;
        ASSERT_NE(grid, nullptr);
        bool editEnded = false, openAfterEdit = false, stillOpen = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            // Keys go to the window under the pointer; the cell's editor takes the focus as it opens.
            const wxRect r = window.GetScreenRect();
            DisplayInput input;
            input.PointerTo(wxPoint(r.x + r.width / 2, r.y + 8));
            grid->SetFocus();
            if (!editing) {
                ASSERT_TRUE(PumpUntil([&] { return grid->GetGridWindow()->HasFocus() || grid->HasFocus(); }));
                input.Key("Return");
                return;
            }
            grid->SetGridCursor(0, param_grid::kDescription - 1);
            grid->EnableCellEditControl();
            ASSERT_TRUE(PumpUntil([&] {
                const wxWindow* focus = wxWindow::FindFocus();
                return grid->IsCellEditControlShown() && focus && focus != grid && focus != grid->GetGridWindow();
            }));
            input.Key("Return");
            editEnded = PumpUntil([&] { return !grid->IsCellEditControlShown(); });
            openAfterEdit = window.IsModal();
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
