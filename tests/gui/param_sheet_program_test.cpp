// The parameters spreadsheet as a user meets it: opened from a diagram in a tab of the main
// window, its grid takes names and expressions and its buttons do their work; what it changed is
// saved with the diagram from the diagram's tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "dialogs/param_grid.h"
#include "dialogs/param_sheet.h"
#include "document/design_files.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "program_harness.h"
#include "window_report_reader.h"

using namespace program_test;

namespace {

// What the report shows of the spreadsheet's grid.
struct SheetGrid {
    Report report;

    int Column(const std::string& title) const {
        for (const ReportLine& l : report)
            if (l.kind == "column" && l.Int("id") == param_grid::kGridId && l["label"] == title) return l.Int("col");
        return -1;
    }
    const ReportLine* Cell(int row, int col) const {
        for (const ReportLine& l : report)
            if (l.kind == "cell" && l.Int("id") == param_grid::kGridId && l.Int("row") == row && l.Int("col") == col)
                return &l;
        return nullptr;
    }
    std::string Text(int row, const std::string& column) const {
        const ReportLine* cell = Cell(row, Column(column));
        return cell ? (*cell)["text"] : std::string();
    }
    int Rows() const {
        int rows = 0;
        for (const ReportLine& l : report)
            if (l.kind == "cell" && l.Int("id") == param_grid::kGridId) rows = std::max(rows, l.Int("row") + 1);
        return rows;
    }
    // The parameters' names, top to bottom.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < Rows(); ++row)
            if (std::string name = Text(row, "Variable"); !name.empty()) names.push_back(name);
        return names;
    }
    int RowOf(const std::string& name) const {
        for (int row = 0; row < Rows(); ++row)
            if (Text(row, "Variable") == name) return row;
        return -1;
    }
    const ReportLine* Button(int index) const {
        for (const ReportLine& l : report)
            if (l.kind == "window" && l.Int("id") == param_sheet::kFirstButtonId + index) return &l;
        return nullptr;
    }
};

class SheetProgramTest : public ReportingProgramTest {
protected:
    SheetGrid Sheet() { return SheetGrid{Ask()}; }
    // Asks for reports until one shows what is wanted; whether one did in time.
    template <class Wanted>
    bool SheetUntil(Wanted wanted, int seconds = 30) {
        return WaitFor([&] { return wanted(Sheet()); }, seconds);
    }
    void Click(const ReportLine* line) {
        ASSERT_NE(line, nullptr);
        const auto [x, y] = line->Middle();
        ClickAt(m_display, x, y);
        WaitUntilIdle(m_display, m_pid);
    }
    void ClickCell(const std::string& name, const std::string& column) {
        const SheetGrid sheet = Sheet();
        const int row = name.empty() ? sheet.Rows() - 1 : sheet.RowOf(name);
        ASSERT_GE(row, 0) << name;
        Click(sheet.Cell(row, sheet.Column(column)));
    }
    void ClickButton(int index) { Click(Sheet().Button(index)); }
    // Letters, digits, "+" and "." as typed on the keyboard.
    void Type(const std::string& text) {
        for (char c : text)
            Press({c == '+' ? KeySym(XK_KP_Add) : c == '.' ? KeySym(XK_period) : KeySym(c)});
        WaitUntilIdle(m_display, m_pid);
    }
    // Types into a file chooser with that title and takes the name.
    void Choose(const std::string& title, const std::string& name) {
        ASSERT_TRUE(PressIn(title, {}));
        Type(name);
        Press({XK_Return});
        ASSERT_TRUE(WaitForNoTitle(title)) << title;
    }
};

bool CaseLess(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

TEST_F(SheetProgramTest, TheSpreadsheetTabTakesTypingAndEveryButtonWorks) {
    m_pid = StartOnCopyOf("../../resources/examples/bus_write.vld");
    ASSERT_NE(m_pid, 0);
    const std::string main = "Velmora - bus_write.vld";
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(PointAt(m_display, main));
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(OpenMenu(m_pid, XK_v));
    Press({XK_Up});  // View/Parameters Spreadsheet, the menu's last item
    Press({XK_Return});
    ASSERT_TRUE(SheetUntil([](const SheetGrid& s) { return s.Rows() > 0 && s.Button(param_sheet::kDown); }));

    // No control of the tab is greyed: not the grid, not a button.
    const SheetGrid opened = Sheet();
    for (const ReportLine& l : opened.report)
        if (l.kind == "window" && (l.Int("id") == param_grid::kGridId ||
                                   (l.Int("id") >= param_sheet::kFirstButtonId &&
                                    l.Int("id") < param_sheet::kFirstButtonId + param_sheet::kCount))) {
            EXPECT_TRUE(l.Flag("effective")) << l.Name() << " is greyed";
            EXPECT_FALSE(l.Flag("greyed")) << l.Name() << " is greyed by the update of commands";
        }
    const std::vector<std::string> before = opened.Names();

    // A name in the empty last row, then its expression, computed; a description after F2.
    ClickCell("", "Variable");
    Type("tpd");
    Press({XK_Return});
    ASSERT_TRUE(SheetUntil([](const SheetGrid& s) { return s.RowOf("tpd") >= 0; })) << "the name was not taken";
    ClickCell("tpd", "Expression");
    Type("5+3");
    Press({XK_Return});
    EXPECT_TRUE(SheetUntil([](const SheetGrid& s) {
        const int row = s.RowOf("tpd");
        return row >= 0 && s.Text(row, "Expression") == "5+3" && std::atof(s.Text(row, "Value").c_str()) == 8;
    })) << "no value 8 shown for 5+3";
    ClickCell("tpd", "Description");
    Press({XK_F2});
    Type("delay");
    Press({XK_Return});
    EXPECT_TRUE(SheetUntil([](const SheetGrid& s) { return s.Text(s.RowOf("tpd"), "Description") == "delay"; }));
    // A second name, for Sort, Up and Down to have an order to change.
    ClickCell("", "Variable");
    Type("ab");
    Press({XK_Return});
    std::vector<std::string> with = before;
    with.insert(with.end(), {"tpd", "ab"});
    ASSERT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names() == with; }));

    // Copy and Paste add a copy under a free name; Undo and Redo take it away and back; Delete
    // removes it.
    ClickCell("tpd", "Variable");
    ClickButton(param_sheet::kCopy);
    ClickButton(param_sheet::kPaste);
    ASSERT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names().size() == with.size() + 1; })) << "Paste";
    const std::string copy = Sheet().Names().back();
    EXPECT_NE(copy, "tpd");
    ClickButton(param_sheet::kUndo);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names() == with; })) << "Undo";
    ClickButton(param_sheet::kRedo);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.RowOf(copy) >= 0; })) << "Redo";
    ClickCell(copy, "Variable");
    ClickButton(param_sheet::kDelete);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names() == with; })) << "Delete";

    // Sort orders the names; Up and Down move the selected one.
    ClickButton(param_sheet::kSort);
    std::vector<std::string> sorted = with;
    std::stable_sort(sorted.begin(), sorted.end(), CaseLess);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names() == sorted; })) << "Sort";
    const int at = Sheet().RowOf("tpd");
    ASSERT_GE(at, 0);
    const bool upFirst = at > 0;
    ClickCell("tpd", "Variable");
    ClickButton(upFirst ? param_sheet::kUp : param_sheet::kDown);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.RowOf("tpd") == at + (upFirst ? -1 : 1); }))
        << (upFirst ? "Up" : "Down");
    ClickCell("tpd", "Variable");
    ClickButton(upFirst ? param_sheet::kDown : param_sheet::kUp);
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.RowOf("tpd") == at; })) << (upFirst ? "Down" : "Up");

    // Cut takes the parameter out; Undo puts it back.
    ClickCell("tpd", "Variable");
    ClickButton(param_sheet::kCut);
    EXPECT_TRUE(SheetUntil([](const SheetGrid& s) { return s.RowOf("tpd") < 0; })) << "Cut";
    ClickButton(param_sheet::kUndo);
    ASSERT_TRUE(SheetUntil([](const SheetGrid& s) { return s.RowOf("tpd") >= 0; })) << "Undo of the cut";

    // Export writes a parameters file; Clear empties the list; Import reads the file back.
    const std::vector<std::string> exported = Sheet().Names();
    ClickButton(param_sheet::kExport);
    Choose("Save As", "params");
    EXPECT_TRUE(WaitFor([&] { return FileUnder(m_home, "params.vlv"); }, 10)) << "nothing exported";
    ClickButton(param_sheet::kClear);
    EXPECT_TRUE(SheetUntil([](const SheetGrid& s) { return s.Names().empty(); })) << "Clear";
    ClickButton(param_sheet::kImport);
    Choose("Open", "params.vlv");
    EXPECT_TRUE(SheetUntil([&](const SheetGrid& s) { return s.Names() == exported; })) << "Import";

    // Print asks what to print.
    ClickButton(param_sheet::kPrint);
    ASSERT_TRUE(PressIn("Print Parameters", {XK_Escape}));
    ASSERT_TRUE(WaitForNoTitle("Print Parameters"));

    // Saved from the diagram's tab, the file holds the parameter.
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(PointAt(m_display, "Velmora - Edit Parameters (bus_write.vld)*"));
    ASSERT_TRUE(OpenMenu(m_pid, XK_v));
    Press({XK_Up});  // View/Diagram, the menu's last item here
    ASSERT_TRUE(PressUntil({XK_Return}, [&] { return TitleShown(main + "*"); }));
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    Press({XK_Control_L, XK_s});
    const std::string saved = (m_home / "bus_write.vld").string();
    std::string expression;
    EXPECT_TRUE(WaitFor(
        [&] {
            CTimingDoc doc;
            if (!doc.Files().LoadDesign(saved)) return false;
            DListNode* node = FindParameterByName("tpd", doc.m_parameters);
            const auto* p = node ? static_cast<const Parameter*>(node->item) : nullptr;
            expression = p && p->expression ? p->expression : "";
            return expression == "5+3";
        },
        30))
        << "saved expression: " << expression;
    EXPECT_EQ(Stop(m_pid), 0);
}

// Ctrl+S in the spreadsheet's tab saves the diagram, with the name still being typed in a cell.
TEST_F(SheetProgramTest, CtrlSInTheSpreadsheetSavesTheDiagramWithTheCellBeingTyped) {
    m_pid = StartOnCopyOf("../../resources/examples/bus_write.vld");
    ASSERT_NE(m_pid, 0);
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(PointAt(m_display, "Velmora - bus_write.vld"));
    ASSERT_TRUE(WaitUntilIdle(m_display, m_pid));
    ASSERT_TRUE(OpenMenu(m_pid, XK_v));
    Press({XK_Up});  // View/Parameters Spreadsheet
    Press({XK_Return});
    ASSERT_TRUE(SheetUntil([](const SheetGrid& s) { return s.Rows() > 0; }));
    ClickCell("", "Variable");
    Type("tsave");
    Press({XK_Control_L, XK_s});
    const std::string saved = (m_home / "bus_write.vld").string();
    EXPECT_TRUE(WaitFor(
        [&] {
            CTimingDoc doc;
            return doc.Files().LoadDesign(saved) && FindParameterByName("tsave", doc.m_parameters);
        },
        30))
        << "the diagram was not saved with the name typed";
    EXPECT_TRUE(WaitFor([&] { return TitleShown("Velmora - Edit Parameters (bus_write.vld)"); }, 10))
        << "the tab still shows a change not saved";
    EXPECT_EQ(Stop(m_pid), 0);
}

}  // namespace
