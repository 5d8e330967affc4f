/*
 * These tests drive the ruler and graduation property dialogs through the scripted host. Each test
 * queues a step that types, selects and presses, and the step runs when the edit function opens
 * the dialog. The fixture builds rows A and B and a custom ruler spanning First to Last, 100 ns
 * long, with 10 steps and a height of 750. Results are read from the ruler, the diagram settings
 * and the edit history. There the record count and undo text show whether an OK left an undoable
 * step, and a refused OK leaves none.
 */
#include "dialogs/ruler_prop_dlg.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_history.h"
#include "document/object_copies.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class RulerDialog : public DialogTest {
protected:
    RulerDialog() {
        AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}});
        AddSignal("B", {{kStateLow, 15}, {kStateHigh, 20}});
        ruler = NewCustomRuler();
        CopyName(ruler->name, "@&-Ruler1");
        ruler->endTime = 100 * kNs;
        ruler->steps = 10;
        ruler->graduationWidth = 2;
        ruler->height = 750;
        ruler->labelType = kLabelTime;
        CopyName(ruler->startWaveform, "First");
        CopyName(ruler->endWaveform, "Last");
        // Graduations are built from the end time and step count: 100 ns over 10 steps puts the
        // second one at 10 ns, which the graduation test relies on.
        RebuildRulerGraduations(ruler, -1);
        ListAppend(doc.m_waveforms, ruler);
    }
    // Typed clears earlier messages so only this run's are returned. It queues one step that types
    // each (id, text) in order and presses OK, then opens the dialog. The lambda holds its own
    // copy of the pairs.
    std::vector<std::string> Typed(std::vector<std::pair<int, const char*>> typed) {
        messages.Clear();
        host.Then([typed](Dialog& d) {
            for (auto [id, text] : typed) d.Type(id, text);
            d.Press(kIdOk);
        });
        EditCustomRulerProperties(doc, ruler);
        return Shown();
    }
    CustomRuler* ruler;
};

// Each refusal starts with its check's message; those between fields name the values and what
// would pass.
TEST_F(RulerDialog, ChecksRefuseInOrder) {
    using namespace ruler_dlg;
    using V = std::vector<std::string>;
    // Width and steps are both 0, yet only the width message appears. Likewise a 0 step with a bad
    // grid start reports only the step, so a later field is not reported once an earlier one
    // fails.
    EXPECT_EQ(Typed({{kWidth, "0"}, {kSteps, "0"}}), V{"'Width' should be numeric not equal to 0"});
    EXPECT_EQ(Typed({{kSteps, "0"}, {kGridStart, "x"}}), V{"'Step' should be numeric not equal to 0"});
    EXPECT_EQ(Typed({{kGridStart, "-1"}}), V{"'Start Value' should be numeric and not negative\nYou typed \"-1\": "
                                             "type a whole number of ns, 0 or more."});
    EXPECT_EQ(Typed({{kBarEnd, "1e3"}}), V{"'End Value' should be numeric and not negative\nYou typed \"1e3\": type "
                                           "a whole number of ns, 0 or more."});
    // The grid lines' End is a whole number too: a fraction is refused, not cut.
    EXPECT_EQ(Typed({{kGridEnd, "50.5"}}), V{"'Grid Lines End' should be numeric and not negative\nYou typed "
                                             "\"50.5\": type a whole number of ns, 0 or more."});
    // The grid End follows a bar End of 0, and must pass the grid Start.
    EXPECT_EQ(Typed({{kBarEnd, "0"}}), V{"Ending time must be greater than starting time\nThe grid lines' End (0 ns) "
                                         "is not after their Start (0 ns): type an End above the Start, at most the "
                                         "bar's End."});
    // The diagram here ends at 1000 ns, so a bar End of 1001 is refused. The message offers 1000
    // or End Event.
    EXPECT_EQ(Typed({{kBarEnd, "1001"}}), V{"Specified Ending Time greater than End Diagram\nThe bar's End (1001 ns) "
                                            "is past the end of the diagram (1000 ns): type 1000 or less, or press "
                                            "End Event."});
    // Under the default unit the height is read in mm: 6 is under the 7 mm floor and refused,
    // while 8 passes.
    EXPECT_EQ(Typed({{kHeight, "6"}}), V{"Height too small (must be greater than 276 mils or 7mm)"});
    // None of the refused OKs left a history record. The first accepted one adds "Edit Ruler".
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
    EXPECT_EQ(Typed({{kHeight, "8"}}), V{});
    EXPECT_EQ(UndoText(), "Edit Ruler");
}

// The grid line style and width the dialog gives the ruler become the diagram's, for the next row,
// within the step: undo gives the diagram its own back, redo the ruler's again.
TEST_F(RulerDialog, ItsGridLineBecomesTheDiagramsWithinTheStep) {
    using namespace ruler_dlg;
    // A full copy of the settings, compared against after the undo.
    const DiagramSettings before = doc.m_diagramSettings;
    host.Then([](Dialog& d) {
        d.Select(kGridStyle, 3);
        d.Type(kWidth, "4");
        d.Press(kIdOk);
    });
    EditCustomRulerProperties(doc, ruler);
    ASSERT_EQ(UndoText(), "Edit Ruler");
    const std::int32_t style = ruler->verticalLineStyle;
    // The chosen style must differ from the diagram's own, or the check that the diagram took it
    // would prove nothing.
    ASSERT_NE(style, before.gridType);
    EXPECT_EQ(doc.m_diagramSettings.gridType, style);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, 4);
    doc.History().Undo();
    EXPECT_EQ(doc.m_diagramSettings.gridType, before.gridType);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, before.gridWidth);
    doc.History().Redo();
    EXPECT_EQ(doc.m_diagramSettings.gridType, style);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, 4);
}

TEST_F(RulerDialog, RowsLabelAndGridEndFollowTheirRules) {
    using namespace ruler_dlg;
    host.Then([](Dialog& d) {
        // From lists the ruler's own entry, its current ends First and Last, and the shown rows A
        // and B between them.
        EXPECT_EQ(d.State(kFrom).items, (std::vector<std::string>{"Ruler", "First", "A", "B", "Last"}));
        EXPECT_EQ(d.Text(kFrom), "First");
        EXPECT_EQ(d.Text(kTo), "Last");
        EXPECT_EQ(d.Text(kGridEnd), "100");
        d.Select(kFrom, 2);
        d.Select(kTo, 1);  // "A" is From's
        EXPECT_EQ(d.Text(kTo), "Last");
        // A grid End of 500 is pulled down to the bar End of 80 when the bar field loses focus.
        d.Type(kGridEnd, "500");
        d.Type(kBarEnd, "80");
        d.Notify(kBarEnd, Notification::kKillFocus);
        EXPECT_EQ(d.Text(kGridEnd), "80");
        d.Select(kLabel, 4);  // Increment: typed, emptied
        EXPECT_TRUE(d.IsEnabled(kLabelEdit));
        EXPECT_EQ(d.Text(kValueCaption), "Start Value");
        d.Type(kLabelEdit, "3");
        d.Select(kLabel, 3);  // Text keeps it
        EXPECT_EQ(d.Text(kLabelEdit), "3");
        d.Select(kLabel, 0);  // Blank
        EXPECT_FALSE(d.IsEnabled(kLabelEdit));
        EXPECT_EQ(d.Text(kLabelEdit), "");
        d.Type(kWidth, "25");
        d.Click(kInitialize);
        d.Press(kApply);
        d.Press(kIdOk);
    });
    EditCustomRulerProperties(doc, ruler);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Choose a different name"});
    EXPECT_STREQ(ruler->startWaveform, "A");
    EXPECT_STREQ(ruler->endWaveform, "Last");
    // The typed width of 25 does not survive: after Initialize, both the ruler and the diagram
    // grid end with 10.
    EXPECT_EQ(ruler->graduationWidth, 10);
    EXPECT_EQ(doc.m_diagramSettings.gridWidth, 10);
    EXPECT_DOUBLE_EQ(ruler->endTime, 80 * kNs);
    EXPECT_EQ(ruler->height, 750);
    EXPECT_EQ(ListCount(doc.History().Records()), 2);  // Apply and OK
    // 80 ns over 10 steps spaces graduations 8 ns apart, so the last one sits at 72 ns.
    EXPECT_DOUBLE_EQ(static_cast<RulerGraduation*>(SLast(ruler->graduations)->item)->time, 72 * kNs);
}

// A hidden row is not in the lists: a ruler that spans to one keeps it through an OK, and loses it
// only to a row chosen.
TEST_F(RulerDialog, AHiddenRowTheRulerNamesIsKeptUntilAnotherIsChosen) {
    using namespace ruler_dlg;
    CopyName(ruler->startWaveform, "A");
    CopyName(ruler->endWaveform, "B");
    // The second row in the list is B.
    static_cast<Waveform*>(SFirst(doc.m_waveforms)->next->item)->hidden = 1;  // B
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.State(kTo).items, (std::vector<std::string>{"First", "A", "Last"}));
        EXPECT_EQ(d.Text(kFrom), "A");
        d.Press(kIdOk);
    });
    EditCustomRulerProperties(doc, ruler);
    EXPECT_STREQ(ruler->endWaveform, "B");
    // An OK that changes nothing leaves no history record.
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
    host.Then([](Dialog& d) {
        d.Select(kTo, 2);
        d.Press(kIdOk);
    });
    EditCustomRulerProperties(doc, ruler);
    EXPECT_STREQ(ruler->endWaveform, "Last");
    EXPECT_EQ(UndoText(), "Edit Ruler");
}

TEST_F(RulerDialog, GraduationTimeIsCheckedCutAtTheEndOrKeptWhenEmpty) {
    using namespace graduation_dlg;
    // The first press refuses "x" with a message and leaves the dialog open. An empty time with
    // Hidden then Apply records a step and keeps 10 ns. An OK with 5000 records a second step, and
    // the time is cut to the diagram's 1000 ns end.
    auto* g = static_cast<RulerGraduation*>(SFirst(ruler->graduations)->next->item);  // at 10
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kTime), "10");
        EXPECT_EQ(d.Text(kTimeUnit), "ns");
        EXPECT_EQ(d.State(kLabel).items,
                  (std::vector<std::string>{"Waveform Default", "Blank", "Skip (Edge/State)", "Time (Edge)",
                                            "Sequential (Edge)", "Text (State)", "Increment (State)"}));
        d.Type(kTime, "x");
        d.Press(kIdOk);
        d.Type(kTime, "");
        d.Click(kHidden);
        d.Press(kApply);
        d.Type(kTime, "5000");
        d.Press(kIdOk);
    });
    EditGraduationMarkerProperties(doc, ruler, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"'Time' should be numeric and not negative"});
    EXPECT_EQ(ListCount(doc.History().Records()), 2);
    EXPECT_EQ(UndoText(), "Edit Ruler Grad");
    EXPECT_DOUBLE_EQ(g->time, 1000 * kNs);
    EXPECT_EQ(g->shown, 0);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(g->time, 10 * kNs);  // the Apply with an empty time kept it
}
}  // namespace
