// The Parameters Properties dialog: the row of the delay's parameter is selected at opening, and
// Copy picks exactly one parameter that is no function.
#include <gtest/gtest.h>
#include "document/edit_history.h"

#include "dialogs/param_properties_dlg.h"
#include "platform/message_service.h"
#include "tests/document/timing_fixture.h"

using namespace param_grid;

namespace {

// Fills the grid and types three names into rows 1 to 3: a plain parameter, a function and another
// plain one. The empty row after them stays last.
class ParamPropertiesTest : public TimingTest {
protected:
    ParamPropertiesTest() {
        dlg.Grid().FillGrid();
        dlg.Grid().OnEndEditCell(1, kVariable, "tpd");
        dlg.Grid().OnEndEditCell(2, kVariable, "f(x)");
        dlg.Grid().OnEndEditCell(3, kVariable, "thold");
    }
    // Bound to the test diagram, so edits made through the grid go into that diagram's history.
    CParamPropertiesDlg dlg{doc};
    ScopedMessageCapture messages;
};

TEST_F(ParamPropertiesTest, OpeningSelectsTheNamedRowOnly) {
    // Selecting by name ignores case, and the selection covers the whole row out to the last
    // column. A name that matches no row leaves no selection.
    dlg.m_selectName = "THOLD";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Grid().Selection().top, 3);
    EXPECT_EQ(dlg.Grid().Selection().right, kColumns - 1);

    CParamPropertiesDlg other(doc);
    other.m_selectName = "nobody";
    other.OnInitDialog();
    EXPECT_FALSE(other.Grid().Selection().IsValid());
}

// Cases: no selection; three rows; the function's row; the empty last row, which ends the dialog
// with nothing chosen and no message; and a whole row, which chooses "thold".
TEST_F(ParamPropertiesTest, CopyTakesOneParameterThatIsNoFunction) {
    struct Case {
        CellRange selection;
        bool ends;
        const char* chosen;
        const char* message;
    } cases[] = {
        {{}, false, "", "Please select a parameter to copy"},
        {{1, kVariable, 3, kVariable}, false, "", "Please select only one parameter to copy"},
        {{2, kVariable, 2, kValue}, false, "", "Cannot copy a Function"},
        {{4, kVariable, 4, kVariable}, true, "", nullptr},  // the empty last row
        {{3, 0, 3, kColumns - 1}, true, "thold", nullptr},
    };
    for (const Case& c : cases) {
        messages.Clear();
        dlg.Grid().SetSelection(c.selection);
        // OnCopy returns whether the dialog ends; only a refusal keeps it open.
        EXPECT_EQ(dlg.OnCopy(), c.ends) << c.selection.top;
        EXPECT_EQ(dlg.m_chosen, c.chosen) << c.selection.top;
        if (c.message) {
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(messages.Texts().empty());
        }
    }
}

TEST_F(ParamPropertiesTest, EditsMadeHereAreInTheDiagramsHistory) {
    // The last step is the fixture's third name. Undoing it removes only that parameter and leaves
    // two.
    EXPECT_EQ(std::string(doc.History().UndoDescription()), "Modif Parameters");
    doc.History().Undo();
    EXPECT_EQ(ListCount(doc.m_parameters), 2);
}

}  // namespace
