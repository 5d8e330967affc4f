/*
 * Tests the relationship properties dialog, and how a delay's min,max range reaches the bit rows
 * of a shown bus. The DelayDialog fixture builds signals A, B and C and a delay D between their
 * rises. Most tests queue a script with host.Then, and that script runs inside
 * EditRelationshipProperties while the dialog is open. Others build a CDelayPropDlg directly, as a
 * tool would, and call CheckValues themselves. The undo history, the parameter list and the
 * relationship list show what each run changed. The BusBand test loads an example design and
 * follows one range through the dialog, a save and reload, a parameter edit and its undo.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "dialogs/delay_prop_dlg.h"
#include "document/design_files.h"
#include "document/diagram_parameters.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/expression_evaluator.h"
#include "document/object_copies.h"
#include "document/parameter_edit.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {
using namespace delay_dlg;

class DelayDialog : public DialogTest {
protected:
    DelayDialog() {
        // Each pair reads as a state and how long it lasts. B is low for 15 ns and then high for
        // 20, so it rises at 15 and falls at 35, which is the limit the 500 ns delay later runs
        // into.
        AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 30}});  // rises at 10
        AddSignal("B", {{kStateLow, 15}, {kStateHigh, 20}, {kStateLow, 30}});  // rises at 15, falls at 35
        AddSignal("C", {{kStateLow, 19}, {kStateHigh, 20}});                   // rises at 19
        // D runs from A's first transition (10 ns) to B's first (15 ns) with value 5, so B's rise
        // sits at 10 + 5. A value of 2.5 moves it to 12.5, as the Apply test checks.
        delay = AddDelay("D", "A", 1, "B", 1, "5");
    }
    // Runs the relationship's dialog: types the texts, presses OK; the messages shown.
    std::vector<std::string> Typed(Relationship* r, std::vector<std::pair<int, const char*>> typed) {
        // Clearing the messages first makes the return value hold only what this run of the dialog
        // showed.
        messages.Clear();
        // The script has to be queued before EditRelationshipProperties, because the dialog opens
        // and ends inside that call.
        host.Then([typed](Dialog& d) {
            for (auto [id, text] : typed) d.Type(id, text);
            d.Press(kIdOk);
        });
        EditRelationshipProperties(doc, r);
        return Shown();
    }
    // Counts the undo records. Tests use it to prove that refused, cancelled or preview-only runs
    // recorded nothing.
    int Actions() const { return ListCount(doc.History().Records()); }
    Relationship* delay;
};

TEST_F(DelayDialog, PreviewShowsTheValueOrHowItMeetsTheEdges) {
    // K spans A's rise at 10 to C's rise at 19, which is 9 ns. Every constraint preview below
    // compares the typed value or margin with that 9.
    Relationship* constraint = AddRelationship("K", kRelConstraint, "A", 1, "C", 1, "");  // 9 ns apart
    Parameter* p = NewParameter();
    SetHeapText(&p->name, "P");
    SetHeapText(&p->expression, "[2, 4]");
    // P is a couple with the range 2..4, so "P" previews as 2,4 and "P + 1" as 3,5.
    p->valueValid = p->isCouple = 1;
    p->minimum = 2;
    p->maximum = 4;
    doc.m_parameters = ListCreate();
    DListAppend(doc.m_parameters, p);
    struct Case {
        Relationship* r;
        const char* typed;
        const char* preview;
    } cases[] = {
        {delay, "", ""},
        {delay, "nothing", "Err!"},
        {delay, "2.5", "2.5 = 2.5"},  // a value reads as itself
        {delay, "-2.5", "-2.5 = -2.5"},
        {delay, "0.01", "0.01 = 0.01"},
        {delay, "[3, 7]", "[3, 7] = 3,7"},
        {delay, "P", "P = 2,4"},
        {delay, "P + 1", "P + 1 = 3,5"},
        {delay, "Q", "Err!"},
        {constraint, "[3, 7]", "Time:9 ns not in given margin [3,7]"},
        {constraint, "[3, 9]", ""},
        {constraint, "4", "Time:9 ns Different than given value 4"},
        {constraint, "9", ""},
        {constraint, "9.4", "Time:9 ns Different than given value 9.4"},  // not rounded to agree
        {constraint, "[9.2, 12]", "Time:9 ns not in given margin [9.2,12]"},
    };
    for (const Case& c : cases) {
        // The value "(not run)" stays in place only if the queued script never ran, so the check
        // fails plainly in that case.
        std::string preview = "(not run)";
        host.Then([&](Dialog& d) {
            d.Type(kValue, c.typed);
            preview = d.Text(kPreview);
        });
        EditRelationshipProperties(doc, c.r);
        EXPECT_EQ(preview, c.preview) << c.typed;
    }
    // Typing in the preview never edits the document, whatever was typed.
    EXPECT_EQ(Actions(), 0);
}

TEST_F(DelayDialog, OpensByKindAndAGuaranteeStaysAGuarantee) {
    Relationship* hold = AddRelationship("H", kRelHold, "A", 1, "B", 1, "1");
    Relationship* guarantee = AddRelationship("G", kRelGuarantee, "A", 1, "B", 1, "");
    Relationship* measure = AddRelationship("M", kRelMeasure, "A", 1, "B", 1, "");
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Hold Properties");
        // The type list is hidden when an existing hold is edited, so its kind cannot change
        // there.
        EXPECT_FALSE(d.IsShown(kType));  // an existing hold keeps its type
        EXPECT_EQ(d.Text(kStartEdge), "Signal: A   Edge : 10 ns");
        EXPECT_EQ(d.Text(kEndEdge), "Signal: B   Edge : 15 ns");
        EXPECT_EQ(d.State(kName).items, std::vector<std::string>{"H"});
        EXPECT_EQ(d.State(kLabel).items,
                  (std::vector<std::string>{"Name", "Comment", "Blank", "Value", "Measure", "Margin"}));
    });
    EditRelationshipProperties(doc, hold);
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Measure Properties");
        EXPECT_FALSE(d.IsShown(kValue));
        EXPECT_FALSE(d.IsShown(kParameters));
        // A measure offers neither Value nor Margin as a label, and its value and parameter
        // controls are hidden.
        EXPECT_EQ(d.State(kLabel).items, (std::vector<std::string>{"Name", "Comment", "Blank", "Measure"}));
    });
    EditRelationshipProperties(doc, measure);
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Caption(), "Delay Properties");
        d.Type(kComment, "kept");
        d.Press(kIdOk);
    });
    EditRelationshipProperties(doc, guarantee);
    // A guarantee opens with the Delay caption, but saving it keeps its own kind. The edit is
    // recorded as "Edit Delay".
    EXPECT_EQ(guarantee->relKind, kRelGuarantee);
    EXPECT_EQ(UndoText(), "Edit Delay");
}

TEST_F(DelayDialog, ChecksRefuseInOrderAndNeverTouchTheLiveRecord) {
    using V = std::vector<std::string>;
    // The expression check comes first, then min against max. The edge limit is checked last and
    // reports the document's own message.
    EXPECT_EQ(Typed(delay, {{kValue, "nothing"}}), V{"Enter a valid expression"});
    EXPECT_EQ(Typed(delay, {{kValue, "[7, 3]"}}), V{"Max value must be greater than Min value"});
    // B's rise cannot pass its fall: the document's own message, naming the delay and the edge.
    EXPECT_EQ(Typed(delay, {{kValue, "500"}}), V{"Edge Limitation:\nResulting state too big\nDelay 'D' (500): B's edge "
                                                 "would move to 510 ns, past its next edge at 35 ns. Change its value "
                                                 "or make room for the edge."});
    // After all three refusals, D keeps "5", stays first in the list, and no action or parameter
    // was made.
    EXPECT_STREQ(delay->valueExpr, "5");
    EXPECT_EQ(doc.m_relationships->first ? SFirst(doc.m_relationships)->item : nullptr, delay);
    EXPECT_EQ(Actions(), 0);
    EXPECT_EQ(ListCount(doc.m_parameters), 0);
    // An empty value is accepted and clears valueExpr to null. That is recorded as an edit.
    EXPECT_EQ(Typed(delay, {{kValue, ""}}), V{});  // an empty value passes unchecked
    EXPECT_EQ(delay->valueExpr, nullptr);
    EXPECT_EQ(UndoText(), "Edit Delay");
}

TEST_F(DelayDialog, ApplyRecordsOneActionAndATypedValueBecomesOneParameter) {
    host.Then([&](Dialog& d) {
        d.Type(kValue, "2.5");
        // Apply commits while the dialog stays open and records exactly one action.
        d.Press(kApply);
        EXPECT_EQ(Actions(), 1);
        // The typed value has become a parameter named after the delay, and the value field now
        // shows that parameter's name.
        EXPECT_EQ(d.Text(kValue), "D");  // the value now names the parameter made of it
        d.Press(kApply);
        d.Press(kIdOk);
    });
    EditRelationshipProperties(doc, delay);
    ASSERT_EQ(ListCount(doc.m_parameters), 1);
    auto* p = static_cast<Parameter*>(DFirst(doc.m_parameters)->item);
    EXPECT_STREQ(p->name, "D");
    EXPECT_STREQ(p->expression, "2.5");
    EXPECT_STREQ(delay->valueExpr, "D");
    // B's edge 1 moves to A's rise plus the new value: 10 + 2.5 = 12.5.
    EXPECT_DOUBLE_EQ(At(static_cast<Waveform*>(FindWaveformByName("B", doc.m_waveforms)->item), 1), 12.5);
    // Typed again as 3: a second parameter, since 3 names none.
    Typed(delay, {{kValue, "3"}});
    EXPECT_EQ(ListCount(doc.m_parameters), 2);
    // Typing "3" makes a second parameter. It is named D_1 because D is already taken.
    EXPECT_STREQ(delay->valueExpr, "D_1");
}

TEST_F(DelayDialog, ANameAnotherRelationshipShowsIsRefusedAndMakesNothing) {
    AddDelay("E", "A", 1, "C", 1, "9");
    host.Then([](Dialog& d) {
        // "e" clashes with the existing "E" despite the different case. Both Apply and OK are
        // refused, which gives the two messages below.
        d.Type(kName, "e");
        d.Type(kValue, "2.5");
        d.Press(kApply);
        d.Press(kIdOk);
    });
    EditRelationshipProperties(doc, delay);
    EXPECT_EQ(Shown(), std::vector<std::string>(2, "This name is already in use. Choose a different one"));
    EXPECT_EQ(ListCount(doc.m_parameters), 0);
    EXPECT_STREQ(delay->valueExpr, "5");
    EXPECT_EQ(Actions(), 0);
}

TEST_F(DelayDialog, CancelAndDelete) {
    host.Then([](Dialog& d) {
        d.Type(kValue, "7");
        d.Type(kName, "Other");
        d.Click(kHidden);
        // Cancel discards the typed value, the new name and the Hidden click alike.
        d.Cancel();
    });
    EditRelationshipProperties(doc, delay);
    EXPECT_STREQ(delay->valueExpr, "5");
    EXPECT_EQ(delay->hidden, 0);
    EXPECT_EQ(Actions(), 0);
    // Delete removes the relationship and records "Delete Delay".
    host.Then([](Dialog& d) { d.Press(kDelete); });
    EditRelationshipProperties(doc, delay);
    EXPECT_EQ(ListCount(doc.m_relationships), 0);
    EXPECT_EQ(UndoText(), "Delete Delay");
}

TEST_F(DelayDialog, ARefusedDelayLeavesTheUsersParametersAlone) {
    Parameter* own = NewParameter();
    // The user's own parameter is named D, the very name a typed value for delay D would otherwise
    // take.
    SetHeapText(&own->name, "D");
    SetHeapText(&own->expression, "4");
    own->valueValid = 1;
    own->minimum = own->maximum = 4;
    doc.m_parameters = ListCreate();
    DListAppend(doc.m_parameters, own);
    AddDelay("E", "A", 1, "C", 1, "9");
    // One refusal comes from the edge limit and one from the name clash with E. Neither may touch
    // or reuse the user's D.
    EXPECT_EQ(Typed(delay, {{kValue, "500"}}).size(), 1u);
    EXPECT_EQ(Typed(delay, {{kValue, "2.5"}, {kName, "E"}}).size(), 1u);
    ASSERT_EQ(ListCount(doc.m_parameters), 1);
    EXPECT_EQ(DFirst(doc.m_parameters)->item, own);
    EXPECT_STREQ(own->expression, "4");
    EXPECT_EQ(Actions(), 0);
    // Accepted, the typed value gets a name of its own beside the user's parameter.
    Typed(delay, {{kValue, "2.5"}});
    // Once accepted, the value gets D_1 so it sits beside the user's D.
    EXPECT_STREQ(delay->valueExpr, "D_1");
    EXPECT_STREQ(own->expression, "4");
}

TEST_F(DelayDialog, ANewConstraintChoosesItsTypeAndItsCheckLeavesNoRelationship) {
    // Built the way the Constraint tool opens it: no relationship yet, only the two edges.
    CDelayPropDlg dlg;
    dlg.m_document = &doc;
    dlg.m_kind = kDelayDialogConstraint;
    dlg.m_labelTypes = RelationshipLabelChoices(kDelayDialogConstraint);
    dlg.m_startWaveform = static_cast<Waveform*>(FindWaveformByName("A", doc.m_waveforms)->item);
    dlg.m_startEdge = 1;
    dlg.m_endWaveform = static_cast<Waveform*>(FindWaveformByName("B", doc.m_waveforms)->item);
    dlg.m_endEdge = 1;
    dlg.Open();
    EXPECT_TRUE(dlg.IsShown(kType));
    EXPECT_EQ(dlg.Text(kType), "Hold");
    EXPECT_FALSE(dlg.IsShown(kDelete));
    // A new constraint has nothing to delete or apply to yet, so Delete is hidden and Apply is
    // disabled.
    EXPECT_FALSE(dlg.IsEnabled(kApply));
    dlg.Type(kValue, "3");
    EXPECT_TRUE(dlg.CheckValues());
    // CheckValues passes without creating the relationship. The list still holds only D.
    EXPECT_EQ(dlg.m_relationship, nullptr);
    EXPECT_EQ(ListCount(doc.m_relationships), 1);
}

// The type list of a new constraint shows "Hold" from the start: the names offered are the
// holds', and picking one takes its value, before any type is chosen.
TEST_F(DelayDialog, ANewConstraintOffersTheNamesOfTheTypeItShows) {
    AddRelationship("tH", kRelHold, "A", 1, "B", 1, "P");
    AddRelationship("tS", kRelSetup, "A", 1, "C", 1, "4");
    CDelayPropDlg dlg;
    dlg.m_document = &doc;
    dlg.m_kind = kDelayDialogConstraint;
    dlg.m_labelTypes = RelationshipLabelChoices(kDelayDialogConstraint);
    dlg.Open();
    EXPECT_EQ(dlg.Text(kType), "Hold");
    // Only the holds' names are offered, because the type list shows "Hold" even though nothing
    // has been picked.
    EXPECT_EQ(dlg.State(kName).items, std::vector<std::string>{"tH"});
    dlg.Select(kName, 0);
    EXPECT_EQ(dlg.Text(kValue), "P");
    // Switching to the second type re-filters the names down to the setups.
    dlg.Select(kType, 1);
    EXPECT_EQ(dlg.State(kName).items, std::vector<std::string>{"tS"});
}
}  // namespace

namespace {

std::string ExampleFile(const char* file) {
    // The examples directory lies two levels above the test data directory, under
    // resources/examples.
    const std::filesystem::path data = VELMORA_TEST_DATA;
    return (data / ".." / ".." / "resources" / "examples" / file).string();
}

// The transition of row at time t (ns), or 0.
std::int32_t TransitionAt(const Waveform* row, double t) {
    // Transitions have odd indices from 1 up to 2 * count - 1. The match tolerates less than 1.0
    // in internal time units, and a return of 0 lets the caller's ASSERT catch a missing edge.
    for (std::int32_t k = 1; k < 2 * ListCount(row->edges); k += 2)
        if (std::fabs(GetEdgeTime(row, k) - t * kNs) < 1.0) return k;
    return 0;
}

// "" when each bit row of the shown bus holds the bus's records in every field but the state.
std::string BitRowsCarryTheBus(CTimingDoc& doc, const char* busName) {
    SListNode* busNode = doc.FindWaveformNode(busName);
    const auto* bus = static_cast<const Waveform*>(busNode->item);
    std::string out;
    int rows = 0;
    // The walk assumes a bus's bit rows come before the bus node in the waveform list, so it stops
    // at that node.
    for (SListNode* n = SFirst(doc.m_waveforms); n != busNode; n = n->next) {
        const auto* row = static_cast<const Waveform*>(n->item);
        // Rows that are not waveforms, or are not bit rows, are skipped and not counted.
        if (!IsWaveformKind(KindOf(row)) || !row->bitRow) continue;
        ++rows;
        SListNode* mine = SFirst(row->edges);
        for (const Edge* r : SItems<const Edge>(bus->edges)) {
            const Edge* e = mine ? static_cast<const Edge*>(mine->item) : nullptr;
            // Records are compared in order. A bit row that runs out of records before its bus
            // does fails here as well.
            if (!e || e->minUncertainty != r->minUncertainty || e->maxUncertainty != r->maxUncertainty ||
                e->duration != r->duration)
                return std::string(row->name) + " record " + std::to_string(r->index) + " is not its bus's";
            mine = mine->next;
        }
    }
    // The number of bit rows must equal the bus width. For DATA[7:0] that is 7 - 0 + 1 = 8.
    return rows == bus->msb - bus->lsb + 1 ? "" : "the bus shows " + std::to_string(rows) + " bit rows";
}

class BusBand : public DialogTest {};

}  // namespace

// A delay's range gives the edge it ends on a band: on a shown bus its bit rows carry the band
// as the bus does, typed in the Delay dialog or changed through the parameter holding it, and
// the save holds it.
TEST_F(BusBand, ADelaysRangeReachesTheBitRowsOfAShownBus) {
    ASSERT_TRUE(doc.Files().LoadDesign(ExampleFile("bus_write.vld")));
    auto row = [&](const char* name) { return static_cast<Waveform*>(doc.FindWaveformNode(name)->item); };
    Waveform* data = row("DATA[7:0]");
    // A condensed bus shows no bit rows, so it is expanded through an edit. The row is then looked
    // up again in case the edit replaced its item.
    if (data->condensed) {
        Waveform* shown = CopyWaveform(data, 1);
        shown->condensed = 0;
        doc.Edits().EditWaveform(shown, "DATA[7:0]", 0);
        data = row("DATA[7:0]");
    }
    // The delay joins REQ's transition at 165 ns to DATA's transition at 200 ns. Both must exist
    // for the test to go on.
    const std::int32_t from = TransitionAt(row("REQ"), 165), to = TransitionAt(data, 200);
    ASSERT_TRUE(from && to);
    ASSERT_TRUE(doc.Edits().InsertRelationship(MakeRelationship("tW", kRelDelay, "REQ", from, "DATA[7:0]", to, "35")));
    auto* delay = static_cast<Relationship*>(FindRelationshipByName("tW", doc.m_relationships)->item);
    host.Then([](Dialog& d) {
        // The range 35,50 gives the end edge a band of 50 - 35 = 15 ns. The band is checked on the
        // record after the transition, at index to + 1.
        d.Type(kValue, "35,50");
        d.Press(kIdOk);
    });
    EditRelationshipProperties(doc, delay);
    const Edge* banded = FindEdgeByIndex(data, to + 1);
    EXPECT_DOUBLE_EQ(banded->maxUncertainty, 15 * kNs);
    EXPECT_EQ(BitRowsCarryTheBus(doc, "DATA[7:0]"), "") << "after the Delay dialog";
    // Saved and read back.
    const std::string saved = (std::filesystem::temp_directory_path() / ("bus_band_" + std::to_string(getpid()) + ".vld")).string();
    ASSERT_TRUE(doc.Files().StoreDesign(saved));
    {
        // The reloaded document lives in its own scope, so it is destroyed before the file is
        // removed.
        CTimingDoc again;
        ASSERT_TRUE(again.Files().LoadDesign(saved));
        EXPECT_EQ(BitRowsCarryTheBus(again, "DATA[7:0]"), "") << "in the saved file";
    }
    std::filesystem::remove(saved);
    // The range through the parameter the dialog made of it.
    ASSERT_NE(FindParameterByName(delay->valueExpr, doc.m_parameters), nullptr) << delay->valueExpr;
    const std::string name = delay->valueExpr;
    ParameterEdit edit(doc);
    // The parameter edit runs in a fixed order. The expression is set first, which returns the
    // changed parameters, and each of them is re-evaluated. Then the delays using the name are
    // applied, the edit is told of the new values, the list is freed, and the edit is committed.
    ListHeader* changed = ParametersOf(doc).SetParameterExpression(name.c_str(), "35,60");
    for (Parameter* p : DItems<Parameter>(changed)) EvaluateParameter(doc.m_parameters, p);
    ParametersOf(doc).ApplyParameterDelays(name.c_str(), &edit.Kept());
    edit.ValuesChanged(changed);
    DListDestroy(changed, kDestroyForward, nullptr);
    edit.Commit();
    // The new band is 60 - 35 = 25 ns.
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(data, to + 1)->maxUncertainty, 25 * kNs);
    EXPECT_EQ(BitRowsCarryTheBus(doc, "DATA[7:0]"), "") << "after the parameter edit";
    // Undoing the committed parameter edit restores the 15 ns band, and the bit rows must follow
    // it.
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(data, to + 1)->maxUncertainty, 15 * kNs);
    EXPECT_EQ(BitRowsCarryTheBus(doc, "DATA[7:0]"), "") << "after its undo";
}

// An edge has one band: a second min,max range on it is refused by the dialog's own check, which
// keeps the dialog open with what was typed, for a delay edited as for a new one.
TEST_F(DelayDialog, ASecondRangeOnAnEdgeIsRefusedWithTheDialogOpen) {
    // E ends on B's rise, and its range gives that edge a band. A second range ending on the same
    // edge must be refused.
    AddDelay("E", "C", 1, "B", 1, "[-4, -2]");  // B's rise at 15 from C's at 19: E's band
    const std::string refusal = "The uncertainty of this edge is already set by delay 'E'";
    // D, edited through the dialog, is refused and keeps "5", with nothing recorded.
    EXPECT_EQ(Typed(delay, {{kValue, "[5, 6]"}}), std::vector<std::string>{refusal});
    EXPECT_STREQ(delay->valueExpr, "5");
    EXPECT_EQ(Actions(), 0);

    CDelayPropDlg dlg;  // as the Delay tool opens it, from A's rise to B's
    dlg.m_document = &doc;
    dlg.m_kind = kDelayDialogDelay;
    dlg.m_labelTypes = RelationshipLabelChoices(kDelayDialogDelay);
    dlg.m_startWaveform = static_cast<Waveform*>(FindWaveformByName("A", doc.m_waveforms)->item);
    dlg.m_startEdge = 1;
    dlg.m_endWaveform = static_cast<Waveform*>(FindWaveformByName("B", doc.m_waveforms)->item);
    dlg.m_endEdge = 1;
    dlg.Open();
    dlg.Type(kValue, "5,6");
    dlg.Type(kName, "N");
    messages.Clear();
    // A refused check keeps the typed texts in the dialog and adds no relationship, so only D and
    // E remain.
    EXPECT_FALSE(dlg.CheckValues());
    EXPECT_EQ(Shown(), std::vector<std::string>{refusal});
    EXPECT_EQ(dlg.Text(kValue), "5,6");
    EXPECT_EQ(dlg.Text(kName), "N");
    EXPECT_EQ(ListCount(doc.m_relationships), 2);
    // A single value sets no band, so it passes alongside E's range.
    dlg.Type(kValue, "5");  // one value: the edge keeps E's band
    EXPECT_TRUE(dlg.CheckValues());
}
