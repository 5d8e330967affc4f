// The parameters spreadsheet and its grid: edits recompute dependants and show errors in their
// cells, move the delays valued by a parameter, and go through the diagram's history.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogs/param_sheet.h"
#include "document/modified_state.h"
#include "fixtures/long_expression_file.h"
#include "document/action_history.h"
#include "document/delay_propagation.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/expression_evaluator.h"
#include "document/model/lookups.h"
#include "document/parameter_list.h"
#include "document/parameter_sheet_link.h"
#include "document/parameters_file.h"
#include "document/scripted_app_services.h"
#include "platform/binary_stream.h"
#include "platform/message_service.h"
#include "tests/document/timing_fixture.h"

using namespace param_grid;
using namespace param_sheet;

namespace {

class ParamSheetTest : public TimingTest {
protected:
    ParamSheetTest() {
        doc.SetTitle("adder.vld *");
        sig1 = AddSignal("Sig1", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 20}});
        sig2 = AddSignal("Sig2", {{kStateLow, 15}, {kStateHigh, 20}, {kStateLow, 20}});
        sheet = std::make_unique<CVarView>(doc);
        Type(1, kVariable, "Tpd");
        Type(1, kExpression, "5");
        delay = AddDelay("Delay1", "Sig1", 1, "Sig2", 1, "Tpd");
        doc.Delays().PropagateAllDelays();
    }
    CParamGrid& Grid() { return sheet->Grid(); }
    void Type(int row, int column, const std::string& text) { Grid().OnEndEditCell(row, column, text); }
    const std::string& Text(int row, int column) { return Grid().Cell(row, column).text; }
    int RowOf(const char* name) {
        for (int r = 1; r < Grid().GetRowCount(); ++r)
            if (Text(r, kVariable) == name) return r;
        return -1;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Parameter* p : DItems<Parameter>(doc.m_parameters)) names.push_back(p->name);
        return names;
    }
    void Select(int top, int bottom) { Grid().SetSelection({top, kVariable, bottom, kVariable}); }
    // The diagram as its file holds it.
    std::vector<std::uint8_t> Bytes() {
        std::vector<std::uint8_t> out;
        BinaryWriter writer(out);
        WriteDesign(writer, "test", nullptr, false, doc.m_clipboardOptions, doc.m_diagramSettings,
                    doc.Files().DocumentLists());
        return out;
    }

    ScriptedAppServices app;
    ScopedMessageCapture messages;
    Waveform* sig1 = nullptr;
    Waveform* sig2 = nullptr;
    Relationship* delay = nullptr;
    std::unique_ptr<CVarView> sheet;
};

TEST_F(ParamSheetTest, ANameTypedInTheLastRowMakesAParameterAndANewEmptyRow) {
    EXPECT_EQ(sheet->Title(), "Edit Parameters (adder.vld )*") << "the diagram's unsaved mark shows";
    ASSERT_EQ(Grid().GetRowCount(), 3);
    Type(2, kVariable, "b(x)");
    EXPECT_EQ(Text(2, kValue), "User function");
    EXPECT_FALSE(Grid().Cell(2, kExpression).readOnly);
    Type(3, kVariable, "c");
    EXPECT_EQ(Text(3, kValue), "0");
    EXPECT_EQ(Grid().GetRowCount(), 5);
    EXPECT_TRUE(Grid().Cell(4, kExpression).readOnly);
    EXPECT_EQ(Text(4, kUnit), "ns");
}

// Tab and Shift+Tab pass over the cells that cannot be typed in (flag, Value, Unit, and the
// empty last row's Expression and Description), on into the next or previous row; a key typed
// on such a cell says why in the status bar.
TEST_F(ParamSheetTest, TabPassesOverTheCellsThatCannotBeTypedIn) {
    // Row 1 is Tpd, row 2 the empty last row.
    const struct {
        int row, column;
        bool forward;
        int toRow, toColumn;  // -1: stays
    } cases[] = {
        {1, kVariable, true, 1, kExpression},
        {1, kExpression, true, 1, kDescription},
        {1, kDescription, true, 2, kVariable},
        {2, kVariable, true, -1, -1},
        {1, kDescription, false, 1, kExpression},
        {1, kExpression, false, 1, kVariable},
        {2, kVariable, false, 1, kDescription},
        {1, kVariable, false, -1, -1},
        {1, kValue, true, 1, kDescription},
    };
    for (const auto& c : cases) {
        int row = c.row, column = c.column;
        const bool moved = Grid().NextEditableCell(row, column, c.forward);
        EXPECT_EQ(moved, c.toRow >= 0) << c.row << "," << c.column << (c.forward ? " Tab" : " Shift+Tab");
        EXPECT_EQ(row, moved ? c.toRow : c.row) << c.row << "," << c.column;
        EXPECT_EQ(column, moved ? c.toColumn : c.column) << c.row << "," << c.column;
    }

    for (int column : {kFlag, kValue, kUnit}) {
        app.statusTexts.clear();
        Grid().OnTypingRefused(1, column);
        ASSERT_EQ(app.statusTexts.size(), 1u) << column;
        EXPECT_FALSE(app.statusTexts[0].empty());
    }
    EXPECT_EQ(Grid().ReadOnlyReason(1, kValue),
              "The Value is worked out from the Expression: type in the Expression cell");
    EXPECT_EQ(Grid().ReadOnlyReason(2, kDescription), "Type the parameter's name in the Variable cell first");
    app.statusTexts.clear();
    Grid().OnTypingRefused(1, kDescription);
    EXPECT_TRUE(app.statusTexts.empty()) << "a cell that takes text is not refused";
}

TEST_F(ParamSheetTest, AnExpressionRecomputesItsDependantsAndShowsErrorsInTheirCells) {
    Type(2, kVariable, "w");
    Type(2, kExpression, "Tpd * 2");
    EXPECT_EQ(Text(2, kValue), "10.00");
    Type(1, kExpression, "[3, 4]");
    EXPECT_EQ(Text(1, kValue), "3.00,4.00");
    EXPECT_EQ(Text(2, kValue), "6.00,8.00");

    Type(2, kExpression, "Tpd + missing");
    EXPECT_EQ(Text(2, kFlag), "?");
    EXPECT_TRUE(Grid().Cell(2, kFlag).red);
    for (int c = kFlag; c <= kDescription; ++c) EXPECT_FALSE(Grid().Cell(2, c).tip.empty()) << c;
    EXPECT_EQ(Text(2, kValue), "6.00,8.00");  // the last good value stays

    Type(2, kExpression, "");
    EXPECT_EQ(Text(2, kValue), "0");
    EXPECT_EQ(Text(2, kFlag), "");
    EXPECT_TRUE(Grid().Cell(2, kValue).tip.empty());
}

// With no decimals (a new user's setting) a value still reads as the number it is.
TEST_F(ParamSheetTest, ValuesShowAsTheNumbersTheyAreWithNoDecimals) {
    doc.m_numberFormat.decimals = 0;
    const struct {
        const char* name;
        const char* expression;
        const char* value;
    } cases[] = {{"tH", "0.5,100", "0.5,100"}, {"tOD", "0.01", "0.01"}, {"fMDC", "2.5", "2.5"},
                 {"tW", "fMDC * 4", "10"},     {"tThird", "1 / 3", "0.333333"}};
    int row = 2;
    for (const auto& c : cases) {
        Type(row, kVariable, c.name);
        Type(row, kExpression, c.expression);
        EXPECT_EQ(Text(row, kValue), c.value) << c.name;
        ++row;
    }
}

// A value the delay it values cannot take is marked, and its tip names the delay, where the edge
// would go and what stands in its way.
TEST_F(ParamSheetTest, ARefusedValuesTipNamesTheDelayAndTheEdgeInItsWay) {
    Type(1, kExpression, "30");  // Sig2's first edge would go from 15 to 40, past its next at 35
    EXPECT_EQ(Text(1, kFlag), "!");
    const std::string tip = Grid().Cell(1, kExpression).tip;
    EXPECT_NE(tip.find("Resulting state too big"), std::string::npos) << tip;
    EXPECT_NE(tip.find("Delay 'Delay1' (Tpd): Sig2's edge would move to 40 ns, past its next edge at 35 ns"),
              std::string::npos)
        << tip;
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);
}

TEST_F(ParamSheetTest, AValueMovesTheDelaysItValuesAndABrokenOneIsMarked) {
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);
    Type(1, kExpression, "8");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
    EXPECT_EQ(doc.History().UndoDescription(), std::string("Modif Parameters"));

    sig2->locked = 1;
    for (Edge* e : SItems<Edge>(sig2->edges)) e->locked = 1;
    Type(1, kExpression, "9");
    EXPECT_EQ(Text(1, kFlag), "!");
    EXPECT_FALSE(Grid().Cell(1, kExpression).tip.empty());
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
}

// A value that turns a delay's into a range where another delay's range gives the edge its band
// is refused as the Delay dialog refuses it; one that gives a band a record after the row's last
// edge is undone to the very bytes the diagram had.
TEST_F(ParamSheetTest, AValueGivesAnEdgeOneBandAndUndoGivesTheDiagramBackExactly) {
    auto bytes = [&] { return Bytes(); };
    AddDelay("Other", "Sig1", 3, "Sig2", 1, "[-15, -13]");  // Sig2's rise at 15 from Sig1's fall at 30
    Type(1, kExpression, "[5, 6]");
    EXPECT_EQ(Text(1, kFlag), "!");
    EXPECT_EQ(Grid().Cell(1, kExpression).tip, "The uncertainty of this edge is already set by delay 'Other'");
    EXPECT_EQ(FindEdgeByIndex(sig2, 2)->maxUncertainty, kUncertaintyUnset) << "the edge keeps no second band";

    // Sig2's end at 55, 25 from Sig1's fall: a range there needs a record after the last edge.
    Type(2, kVariable, "tEnd");
    Type(2, kExpression, "25");
    AddDelay("ToEnd", "Sig1", 3, "Sig2", 5, "tEnd");
    doc.Delays().PropagateAllDelays();
    const auto before = bytes();
    const std::int32_t records = ListCount(sig2->edges);
    Type(2, kExpression, "[25, 27]");
    ASSERT_EQ(ListCount(sig2->edges), records + 1);
    const auto after = bytes();
    doc.History().Undo();
    EXPECT_EQ(ListCount(sig2->edges), records);
    EXPECT_EQ(bytes(), before);
    doc.History().Redo();
    EXPECT_EQ(bytes(), after);
    doc.History().Undo();
    EXPECT_EQ(bytes(), before);

    doc.History().Redo();
    Type(2, kExpression, "25");  // one value again: the band goes with the range
    EXPECT_EQ(FindEdgeByIndex(sig2, 6)->maxUncertainty, kUncertaintyUnset);
}

// A range refused because the edge has its band from another delay stays as the sheet shows it:
// the text typed, the value in force and the "!" with its reason come back from the saved file
// (save, reopen and save give the same bytes); a TDML export carries the value in force, never
// the refused text.
TEST_F(ParamSheetTest, ARefusedValueComesBackFromItsFileAsTheSheetShowsIt) {
    char pattern[] = "/tmp/refusedXXXXXX";
    const std::string dir = mkdtemp(pattern);
    AddDelay("Other", "Sig1", 3, "Sig2", 1, "[-15, -13]");
    Type(1, kExpression, "5,6");
    ASSERT_EQ(Text(1, kFlag), "!");
    ASSERT_EQ(Text(1, kValue), "5.00");
    // Tpd's row as the sheet shows it, its value as it is held (the texts of the numbers follow
    // the diagram's number format).
    const auto shown = [](CVarView& view) {
        CParamGrid& grid = view.Grid();
        std::vector<std::string> cells;
        for (int column : {kFlag, kVariable, kExpression, kDescription})
            cells.push_back(grid.Cell(1, column).text + " | " + grid.Cell(1, column).tip);
        const auto* p = static_cast<const Parameter*>(DFirst(ContentOf(view.GetDiagramDoc()).m_parameters)->item);
        cells.push_back(FormatExact(p->minimum) + (p->isCouple ? "," + FormatExact(p->maximum) : ""));
        return cells;
    };
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    ASSERT_TRUE(doc.Files().StoreDesign(dir + "/0.vld"));
    for (const std::string& name : {"0", "01"}) {
        CTimingDoc reopened;
        ASSERT_TRUE(reopened.Files().OnOpenDocument(dir + "/" + name + ".vld"));
        CVarView sheetAgain(reopened);
        EXPECT_EQ(shown(sheetAgain), shown(*sheet)) << name;
        ASSERT_TRUE(reopened.Files().StoreDesign(dir + "/" + name + "1.vld"));
    }
    EXPECT_EQ(bytesOf(dir + "/011.vld"), bytesOf(dir + "/01.vld")) << "save, reopen and save";

    ASSERT_TRUE(doc.Files().ExportTdml(dir + "/d.tdml"));
    std::ifstream tdml(dir + "/d.tdml");
    const std::string text((std::istreambuf_iterator<char>(tdml)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("5,6"), std::string::npos) << "the refused text is exported";
    CTimingDoc imported;
    ASSERT_TRUE(imported.Files().ImportTdml(dir + "/d.tdml"));
    DListNode* tpd = FindParameterByName("Tpd", imported.m_parameters);
    ASSERT_NE(tpd, nullptr);
    EXPECT_STREQ(static_cast<Parameter*>(tpd->item)->expression, "5");
    EXPECT_DOUBLE_EQ(static_cast<Parameter*>(tpd->item)->minimum, 5);
    std::system(("rm -rf " + dir).c_str());
}

// An edit that moves no delay (a description, a value a delay refuses, an emptied expression, a
// rename, a new parameter) leaves the records of the delays' rows as they are through its undo
// and redo: a band worked out another way (here off in its last bit) is not worked out again.
TEST_F(ParamSheetTest, AnEditThatMovesNoDelayLeavesTheirRecordsAsTheyAreThroughUndoAndRedo) {
    Type(1, kExpression, "[5, 6]");
    Edge* band = FindEdgeByIndex(sig2, 2);
    ASSERT_EQ(band->maxUncertainty, 1 * kNs);
    const double kept = std::nextafter(band->maxUncertainty, 0.0);
    const struct {
        const char* what;
        int row, column;
        const char* text;
        const char* flag;
    } cases[] = {
        {"description", 1, kDescription, "clock to out", ""},
        {"refused value", 1, kExpression, "-20", "!"},
        {"rename", 1, kVariable, "Tco", ""},
        {"new parameter", 2, kVariable, "Extra", ""},
        {"emptied expression", 1, kExpression, "", ""},
    };
    for (const auto& c : cases) {
        band->maxUncertainty = kept;
        const auto before = Bytes();
        Type(c.row, c.column, c.text);
        ASSERT_EQ(doc.History().UndoDescription(), std::string("Modif Parameters")) << c.what;
        EXPECT_EQ(Text(1, kFlag), c.flag) << c.what;
        EXPECT_EQ(band->maxUncertainty, kept) << c.what;
        const auto after = Bytes();
        doc.History().Undo();
        EXPECT_EQ(band->maxUncertainty, kept) << c.what << ", undone";
        EXPECT_TRUE(Bytes() == before) << c.what << ", undone";
        doc.History().Redo();
        EXPECT_TRUE(Bytes() == after) << c.what << ", redone";
        doc.History().Undo();
        EXPECT_TRUE(Bytes() == before) << c.what << ", undone again";
    }
}

// A rename among many parameters valued by many relationships: its undo and redo look the names
// up in an index of each list made once, not once per relationship.
TEST_F(ParamSheetTest, ARenamesUndoAndRedoIndexEachParameterListOnce) {
    for (int i = 0; i < 30; ++i) {
        const std::string name = "P" + std::to_string(i);
        Type(i + 2, kVariable, name);
        Type(i + 2, kExpression, std::to_string(i));
        AddRelationship(("M" + std::to_string(i)).c_str(), kRelMeasure, "Sig1", 1, "Sig2", 3, name.c_str());
    }
    Type(1, kVariable, "Tco");
    ASSERT_STREQ(delay->valueExpr, "Tco");
    const std::uint64_t builds = ParameterIndexBuilds();
    sheet->OnUndo();
    EXPECT_STREQ(delay->valueExpr, "Tpd");
    sheet->OnRedo();
    EXPECT_STREQ(delay->valueExpr, "Tco");
    EXPECT_EQ(ListCount(doc.m_relationships), 31) << "none set aside";
    EXPECT_LE(ParameterIndexBuilds() - builds, 6u);
}

TEST_F(ParamSheetTest, UndoAndRedoInEitherWindowWalkTheSameSteps) {
    Type(1, kExpression, "8");
    Type(2, kVariable, "extra");
    sheet->OnUndo();
    EXPECT_EQ(Names(), std::vector<std::string>{"Tpd"});
    EXPECT_EQ(Grid().GetRowCount(), 3);
    doc.History().Undo();  // the diagram's Edit/Undo
    EXPECT_EQ(Text(1, kExpression), "5");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);
    EXPECT_TRUE(sheet->IsButtonEnabled(kRedo));
    sheet->OnRedo();
    EXPECT_EQ(Text(1, kExpression), "8");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
    // A new edit after an undo drops the undone step.
    Type(1, kDescription, "clock to out");
    EXPECT_FALSE(sheet->IsButtonEnabled(kRedo));
}

// Each parameter as the undo history must give it back: texts, flags and values.
std::vector<std::string> Images(const ListHeader* list) {
    std::vector<std::string> out;
    auto text = [](const char* t) { return t ? "'" + std::string(t) + "'" : std::string("none"); };
    for (const Parameter* p : DItems<Parameter>(list))
        out.push_back(text(p->name) + text(p->expression) + text(p->description) + text(p->unit) +
                      std::to_string(p->valueValid) + std::to_string(p->isCouple) + std::to_string(p->violated) + " " +
                      std::to_string(p->minimum) + "," + std::to_string(p->maximum));
    return out;
}

TEST_F(ParamSheetTest, AnExpressionsStepKeepsOnlyWhatChangedAndUndoRedoGiveItAllBack) {
    Type(2, kVariable, "w");
    Type(2, kExpression, "Tpd * 2");
    Type(3, kVariable, "bad");
    Type(3, kExpression, "w + missing");  // an error, the same before and after
    Type(4, kVariable, "other");
    Type(4, kExpression, "7");
    Type(4, kDescription, "");
    const std::vector<std::string> before = Images(doc.m_parameters);
    Type(1, kExpression, "[3, 4]");
    const std::vector<std::string> after = Images(doc.m_parameters);
    ASSERT_NE(before, after);
    // The step holds the edited parameter and the dependant whose value followed, no more.
    const auto* step = static_cast<const EditAction*>(doc.History().Current());
    std::vector<std::string> kept;
    for (const Parameter* p : DItems<Parameter>(step->target.List())) kept.push_back(p->name);
    EXPECT_EQ(kept, (std::vector<std::string>{"Tpd", "w"}));
    EXPECT_EQ(ListCount(step->before.List()), 2);

    doc.History().Undo();
    EXPECT_EQ(Images(doc.m_parameters), before);
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);
    doc.History().Redo();
    EXPECT_EQ(Images(doc.m_parameters), after);
    EXPECT_EQ(Text(2, kValue), "6.00,8.00");
    doc.History().Undo();
    EXPECT_EQ(Images(doc.m_parameters), before);
    EXPECT_EQ(Text(1, kExpression), "5");
    EXPECT_EQ(Text(2, kValue), "10.00");
}

TEST_F(ParamSheetTest, NamesAreCheckedAndARenameCarriesTheDelayAlong) {
    Type(2, kVariable, "b");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"a b", "This is not an allowed Parameter"},
        {"a+b", "This is not an allowed Parameter"},
        {"TPD", "This Parameter is already Defined"},
        {"f(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, y)", "Parameter Length limited to 50 characters"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        Type(2, kVariable, c.text);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message}) << c.text;
        EXPECT_EQ(Text(2, kVariable), "b") << c.text;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tpd", "b"}));

    Type(1, kVariable, "TPD");  // only the spelling: the record takes it too
    EXPECT_EQ(Names()[0], "TPD");
    Type(1, kDescription, "clock to out");
    Type(1, kDescription, "Clock To Out");
    EXPECT_STREQ(static_cast<Parameter*>(DFirst(doc.m_parameters)->item)->description, "Clock To Out");
    Type(1, kVariable, "tco");
    EXPECT_STREQ(delay->valueExpr, "tco");
    sheet->OnUndo();
    EXPECT_STREQ(delay->valueExpr, "TPD");
    EXPECT_EQ(Text(1, kVariable), "TPD");
    sheet->OnRedo();
    EXPECT_STREQ(delay->valueExpr, "tco");
}

TEST_F(ParamSheetTest, ParametersInUseAreNeverDeleted) {
    Type(2, kVariable, "a");
    Type(3, kVariable, "b");
    // Tpd (used by the delay) between two free ones.
    Select(1, 1);
    sheet->OnMoveDown();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "Tpd", "b"}));
    Select(1, 3);
    sheet->OnDelete();
    EXPECT_EQ(Names(), std::vector<std::string>{"Tpd"});
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The parameter 'Tpd' is in use and cannot be deleted"});

    messages.Clear();
    Type(1, kVariable, "");  // emptying the name is a delete, with the same test
    EXPECT_EQ(Names(), std::vector<std::string>{"Tpd"});
    EXPECT_EQ(Text(1, kVariable), "Tpd");
    EXPECT_EQ(messages.Texts().size(), 1u);

    Type(2, kVariable, "free");
    sheet->OnClear();
    EXPECT_EQ(Names(), std::vector<std::string>{"Tpd"});
}

TEST_F(ParamSheetTest, CopyPasteSortAndMoves) {
    Type(1, kDescription, "the delay");
    Select(1, 1);
    sheet->OnCopy();
    sheet->OnPaste();
    ASSERT_EQ(Names().size(), 2u);
    EXPECT_NE(Names()[1], "Tpd");
    EXPECT_EQ(Text(2, kDescription), "the delay");
    Type(3, kVariable, "alpha");
    sheet->OnSort();
    EXPECT_EQ(Names()[0], "alpha");

    // Up: the row above the selection goes below it, and the selection follows.
    Select(2, 3);
    sheet->OnMoveUp();
    EXPECT_EQ(Names()[2], "alpha");
    EXPECT_EQ(Grid().Selection().top, 1);
    Select(1, 1);
    const std::string undo = doc.History().UndoDescription();
    const int before = doc.History().CurrentSequence();
    sheet->OnMoveUp();  // nothing above the first row
    EXPECT_EQ(doc.History().CurrentSequence(), before);
    EXPECT_EQ(undo, "Modif Parameters");
}

TEST_F(ParamSheetTest, ExportThenImportBringsTheListBack) {
    char pattern[] = "/tmp/vlvsheetXXXXXX";
    const std::string dir = mkdtemp(pattern);
    Type(2, kVariable, "w");
    Type(2, kExpression, "[1, 2]");
    app.fileNameAnswers = {dir + "/p.vlv"};
    sheet->OnExport();
    const std::vector<std::uint8_t> written = ParametersFileBytes(doc.m_parameters);

    Type(2, kVariable, "");
    Type(1, kExpression, "7");
    app.fileNameAnswers = {dir + "/p.vlv"};
    sheet->OnImport();
    EXPECT_EQ(ParametersFileBytes(doc.m_parameters), written);
    EXPECT_EQ(Text(2, kValue), "1.00,2.00");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);  // the delay follows the imported value

    // A design file handed as a parameters file: its message, nothing changed, nothing recorded.
    const int sequence = doc.History().CurrentSequence();
    std::FILE* f = std::fopen((dir + "/d.vld").c_str(), "wb");
    std::fputs("\x01garbage", f);
    std::fclose(f);
    app.fileNameAnswers = {dir + "/d.vld"};
    messages.Clear();
    sheet->OnImport();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ParametersFileFormatError(dir + "/d.vld")});
    EXPECT_EQ(ParametersFileBytes(doc.m_parameters), written);
    EXPECT_EQ(doc.History().CurrentSequence(), sequence);
    std::system(("rm -rf " + dir).c_str());
}

// An imported parameter is worked out from its imported expression, with what names it, as a
// typed one: the values and error text the file holds are not taken on trust. A value that
// breaks a delay is marked "!" and keeps the value the delay was placed with.
TEST_F(ParamSheetTest, AnImportWorksOutTheImportedExpressionsAndMarksWhatTheyBreak) {
    char pattern[] = "/tmp/vlvmarksXXXXXX";
    const std::string dir = mkdtemp(pattern);
    Type(2, kVariable, "Twice");
    Type(2, kExpression, "Tpd * 2");
    const auto write = [&](const std::string& name, std::initializer_list<const char*> records) {
        // name, expression pairs; the stored values are stale on purpose.
        ListHeader* list = ListCreate();
        for (auto r = records.begin(); r != records.end(); r += 2) {
            Parameter* p = NewParameter();
            p->name = CopyHeapText(r[0]);
            p->expression = CopyHeapText(r[1]);
            p->unit = CopyHeapText("a stale error");
            p->minimum = p->maximum = 20;
            p->valueValid = 1;
            DListAppend(list, p);
        }
        std::string message;
        EXPECT_TRUE(ExportParametersFile(dir + "/" + name, list, &message)) << message;
        FreeParameterList(&list);
        app.fileNameAnswers = {dir + "/" + name};
    };
    // Sig2's edges cannot move: Tpd's delay takes no other value.
    for (Edge* e : SItems<Edge>(sig2->edges)) e->locked = 1;
    write("breaks.vlv", {"tpd", "500", "Next", "Tpd + 1", "Bad", "nothing + 1"});
    sheet->OnImport();
    const struct {
        const char* name;
        const char* flag;
        const char* value;
    } marked[] = {
        {"tpd", "!", "5.00"},  // refused: the value the delay was placed with
        {"Twice", "", "10.00"},
        {"Next", "", "6.00"},
        {"Bad", "?", nullptr},
    };
    for (const auto& m : marked) {
        const int row = RowOf(m.name);
        ASSERT_GT(row, 0) << m.name;
        EXPECT_EQ(Text(row, kFlag), m.flag) << m.name;
        if (m.value) EXPECT_EQ(Text(row, kValue), m.value) << m.name;
        EXPECT_EQ(Grid().Cell(row, kValue).tip.empty(), *m.flag == 0) << m.name;
        EXPECT_NE(Grid().Cell(row, kValue).tip, "a stale error") << m.name;
    }
    EXPECT_DOUBLE_EQ(At(sig2, 1), 15);
    EXPECT_EQ(Text(RowOf("tpd"), kExpression), "500");

    // Undone, the marks go; a value the delay takes moves it and its dependant follows.
    sheet->OnUndo();
    EXPECT_EQ(Text(1, kFlag), "");
    for (Edge* e : SItems<Edge>(sig2->edges)) e->locked = 0;
    write("takes.vlv", {"Tpd", "8"});
    sheet->OnImport();
    EXPECT_EQ(Text(1, kFlag), "");
    EXPECT_EQ(Text(1, kValue), "8.00");
    EXPECT_EQ(Text(2, kValue), "16.00");
    EXPECT_DOUBLE_EQ(At(sig2, 1), 18);
    std::system(("rm -rf " + dir).c_str());
}

// A file as large as a parameters file may be, one expression filling it: imported, and, when
// evaluated, refused as soon as its chain of operators is too deep.
TEST_F(ParamSheetTest, AnExpressionFillingTheLargestFileIsRefusedAtOnce) {
    char pattern[] = "/tmp/vlvhugeXXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/huge.vlv";
    ASSERT_TRUE(WriteLongExpressionFile(path, kMaxParametersFileSize - 1025));
    ASSERT_GT(std::filesystem::file_size(path), kMaxParametersFileSize - 1024);
    ASSERT_LE(std::filesystem::file_size(path), kMaxParametersFileSize);

    app.fileNameAnswers = {path};
    sheet->OnImport();
    const int row = RowOf("Huge");
    ASSERT_GT(row, 0) << "the file was not imported";
    auto* p = static_cast<Parameter*>(FindParameterByName("Huge", doc.m_parameters)->item);
    ASSERT_GT(std::strlen(p->expression), static_cast<std::size_t>(kMaxParametersFileSize - 2048));
    EXPECT_EQ(EvaluateParameter(doc.m_parameters, p), kEvalError);
    EXPECT_EQ(EvalErrorText, kMsgNestedTooDeeply);
    EXPECT_EQ(p->valueValid, 0);
    std::system(("rm -rf " + dir).c_str());
}

}  // namespace

namespace {

// The spreadsheet's document writes its column widths into the diagram and lets go of it when it
// closes, so that the diagram can close after it.
TEST_F(ParamSheetTest, ClosingTheSpreadsheetKeepsItsWidthsInTheDiagram) {
    CVarDoc sheetDoc(doc);
    doc.Sheet().Attach(&sheetDoc);
    sheetDoc.OnNewDocument();
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (adder.vld )*");
    sheetDoc.Sheet()->Grid().SetColumnWidth(kExpression, 321);
    sheetDoc.Sheet()->RefreshGrid();  // a refill keeps the user's widths
    sheetDoc.OnCloseDocument();
    EXPECT_EQ(doc.m_diagramSettings.paramColumnWidths[1], 321);
    EXPECT_EQ(doc.Sheet().Sheet(), nullptr);
    EXPECT_EQ(sheetDoc.Sheet(), nullptr);
    Type(1, kExpression, "6");  // the diagram goes on without it
    EXPECT_EQ(ListCount(doc.m_parameters), 1);
}

// A change made in the spreadsheet leaves the diagram unsaved: the spreadsheet's title shows it
// too, and loses the mark when Undo returns to the saved state.
TEST_F(ParamSheetTest, TheSpreadsheetsTitleShowsTheDiagramsUnsavedChanges) {
    doc.Modified().TakeSavePoint();
    CVarDoc sheetDoc(doc);
    doc.Sheet().Attach(&sheetDoc);
    sheetDoc.OnNewDocument();
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (adder.vld )");
    sheetDoc.Sheet()->Grid().OnEndEditCell(1, kExpression, "6");
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (adder.vld )*");
    sheetDoc.Sheet()->OnUndo();
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (adder.vld )");
    sheetDoc.OnCloseDocument();
}

// Save As gives the diagram another title while the spreadsheet is open: its title follows.
TEST_F(ParamSheetTest, TheSpreadsheetsTitleFollowsTheDiagrams) {
    CVarDoc sheetDoc(doc);
    doc.Sheet().Attach(&sheetDoc);
    sheetDoc.OnNewDocument();
    doc.SetTitle("renamed.vld");
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (renamed.vld)");
    sheetDoc.OnCloseDocument();
    doc.SetTitle("again.vld");  // a closed spreadsheet follows nothing
    EXPECT_EQ(sheetDoc.GetTitle(), "Edit Parameters (renamed.vld)");
}

}  // namespace
