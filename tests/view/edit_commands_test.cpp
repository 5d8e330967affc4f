// The Edit menu's commands on a view's selection, reached through the view's command route:
// each command's effect, its recorded action and its menu state; and the Properties command and
// the double click opening the same filled dialog through the object's driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "dialogs/delay_prop_dlg.h"
#include "dialogs/dialog_base.h"
#include "dialogs/edge_prop_dlg.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/state_prop_dlg.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/change_set.h"
#include "document/diagram_view_sink.h"
#include "document/drivers/command_dialogs.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/model/list.h"
#include "document/scripted_dialog_runner.h"
#include "document/model/lookups.h"
#include "interaction_fixture.h"
#include "platform/message_service.h"
#include "view/commands/edit_commands.h"
#include "view/commands/waveform_commands.h"
#include "view/interaction/open_properties.h"
#include "view/print/print_options_exchange.h"

using namespace viewtest;

namespace {

class EditCommandTest : public InteractionTest {
public:
    EditCommandTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        b = AddSignal("b", {{kStateLow, 30}, {kStateHigh, 470}});
        clk = AddRow("clk", kKindClock, kStateLow, {{kStateLow, 10}, {kStateHigh, 10}});
    }
    CommandState Update(int id) const {
        CommandState s;
        EXPECT_TRUE(ui->OnUpdateCommand(id, s)) << id;
        return s;
    }
    Waveform *a, *b, *clk;
};

TEST_F(EditCommandTest, LockAndHideFollowTheFirstSelectedRowAndRenameTheirItems) {
    Make();
    EXPECT_FALSE(Update(edit_cmd::kLockWaveform).enabled) << "nothing selected";
    b->locked = 1;
    view->Selection().AddSelectedWaveform(b);
    view->Selection().AddSelectedWaveform(a);
    EXPECT_TRUE(Update(edit_cmd::kLockWaveform).enabled);
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "&Lock Waveform");
    ASSERT_TRUE(ui->OnCommand(edit_cmd::kLockWaveform));
    EXPECT_EQ(a->locked, 0);
    EXPECT_EQ(b->locked, 0) << "the locked first row unlocks both";
    EXPECT_EQ(UndoText(), "Lock/Unlock Signals");
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "&Lock Waveform");
    ui->OnCommand(edit_cmd::kLockWaveform);
    EXPECT_TRUE(a->locked && b->locked);
    EXPECT_EQ(Update(edit_cmd::kLockWaveform).text, "Unloc&k Waveform");

    ui->OnCommand(edit_cmd::kHide);
    EXPECT_TRUE(a->hidden && b->hidden);
    EXPECT_EQ(UndoText(), "Hide/Unhide Signals");
    EXPECT_EQ(Update(edit_cmd::kHide).text, "Un&hide Waveform");
    doc.History().Undo();
    EXPECT_FALSE(a->hidden || b->hidden);

    // A clock may be hidden but not locked.
    view->Selection().AddSelectedWaveform(clk);
    EXPECT_FALSE(Update(edit_cmd::kLockWaveform).enabled);
    EXPECT_TRUE(Update(edit_cmd::kHide).enabled);
}

TEST_F(EditCommandTest, DeleteTakesRowsElseEachSelectedObjectInOrder) {
    Make();
    EXPECT_FALSE(Update(edit_cmd::kDelete).enabled);
    // Two states of one row: two Del State actions, the selection's order kept.
    view->Selection().SelectState(a, 0);
    Selection one = view->Selection().GetSelection();
    view->Selection().SelectState(a, 4);
    view->Selection().GetSelection().insert(view->Selection().GetSelection().begin(), one.front());
    ASSERT_EQ(view->Selection().GetSelection().size(), 2u);
    EXPECT_TRUE(Update(edit_cmd::kDelete).enabled);
    const std::vector<std::int32_t> before = States(a);
    ui->OnKeyUp(ViewKey::Delete);
    // The first becomes low, the last goes.
    EXPECT_EQ(States(a), (std::vector<std::int32_t>{kStateLow, kStateLow}));
    EXPECT_EQ(UndoText(), "Del State");
    doc.History().Undo();
    EXPECT_EQ(States(a), (std::vector<std::int32_t>{kStateLow, kStateLow, kStateHigh}));
    doc.History().Undo();
    EXPECT_EQ(States(a), before);

    // The first selected item on a clock: refused, nothing deleted.
    ScopedMessageCapture messages;
    view->Selection().SelectState(clk, 2);
    const std::vector<std::int32_t> clockStates = States(clk);
    ui->OnCommand(edit_cmd::kDelete);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Not possible with Clock !");
    EXPECT_EQ(States(clk), clockStates);

    // Selected rows go before the objects.
    view->Selection().AddSelectedWaveform(b);
    ui->OnCommand(edit_cmd::kDelete);
    EXPECT_EQ(FindWaveformByName("b", doc.m_waveforms), nullptr);
    EXPECT_EQ(States(clk), clockStates);
}

// Delete leaves edges alone, so with only an edge selected it is greyed, and the key says why
// in the status bar instead of doing nothing silently.
TEST_F(EditCommandTest, DeleteIsGreyedWithOnlyAnEdgeSelected) {
    Make();
    const std::vector<std::int32_t> before = States(a);
    for (int firstLink : {-2, 0}) {
        view->Selection().SelectEdge(a, firstLink);
        EXPECT_FALSE(Update(edit_cmd::kDelete).enabled) << firstLink;
        ui->OnKeyUp(ViewKey::Delete);
        EXPECT_NE(ui->StatusText().find("Nothing to delete"), std::string::npos) << ui->StatusText();
        EXPECT_EQ(host.status, ui->StatusText());
        EXPECT_EQ(States(a), before);
        EXPECT_EQ(UndoText(), "(none)");
    }
    view->Selection().SelectState(a, 2);
    EXPECT_TRUE(Update(edit_cmd::kDelete).enabled);
}

// A selected edge's Properties opens the dialog a double click on that edge opens (the record
// the edge starts), the row's first edge too; the trailing edge starts no record.
TEST_F(EditCommandTest, PropertiesOfASelectedEdgeOpenWhatItsDoubleClickOpens) {
    Make();
    for (double ns : {0.0, 10.0, 30.0}) {
        host.opened.clear();
        Move(ns, Mid(a));
        const DevPoint p = At(ns, Mid(a));
        ui->OnLButtonDblClk(p.x, p.y, {});
        ASSERT_EQ(host.opened.size(), 1u) << ns;
        ASSERT_EQ(host.opened[0].kind, PropertyTarget::Edge) << ns;
        Down(ns, Mid(a));
        Up(ns, Mid(a));
        ASSERT_EQ(view->Selection().GetSelection().size(), 1u) << ns;
        ASSERT_EQ(view->Selection().GetSelection()[0].kind, kHoverEdge) << ns;
        EXPECT_TRUE(Update(edit_cmd::kProperties).enabled) << ns;
        const PropertyTarget t = SelectedPropertyTarget(view->Selection());
        EXPECT_EQ(t.kind, PropertyTarget::Edge) << ns;
        EXPECT_EQ(t.object, a) << ns;
        EXPECT_EQ(t.index, host.opened[0].index) << ns;
    }
    ASSERT_TRUE(view->Selection().SelectEdge(a, 4));
    EXPECT_FALSE(Update(edit_cmd::kProperties).enabled) << "the trailing edge";
}

TEST_F(EditCommandTest, SmoothGrowRegionAndPropertiesStates) {
    Make();
    // Smooth Levels with nothing to smooth records nothing, of every row or of a selected one.
    ui->OnCommand(edit_cmd::kSmoothLevels);
    EXPECT_EQ(UndoText(), "(none)");
    view->Selection().AddSelectedWaveform(a);
    ui->OnCommand(edit_cmd::kSmoothLevels);
    EXPECT_EQ(UndoText(), "(none)");
    view->Selection().ClearSelectedWaveforms();
    // Two records of one level in a row are smoothed into one.
    FindEdgeByIndex(b, 0)->state = kStateHigh;
    ui->OnCommand(edit_cmd::kSmoothLevels);
    EXPECT_EQ(UndoText(), "Smooth All");
    EXPECT_EQ(ListCount(b->edges), 1);
    ui->OnCommand(edit_cmd::kGrowRegion);
    EXPECT_EQ(ui->Mode(), ToolGrowRegion);
    EXPECT_FALSE(Update(edit_cmd::kProperties).enabled) << "not in the pointer tool";
    ui->AbortToolStep();
    EXPECT_FALSE(Update(edit_cmd::kProperties).enabled) << "nothing selected";
    view->Selection().SelectEdge(a, 0);
    EXPECT_TRUE(Update(edit_cmd::kProperties).enabled);
}

// Show Grid in the Edge dialog turns on the grid of the edge's row, as part of the dialog's own
// step: a refused and cancelled dialog leaves the row as it was, and Undo takes the grid away.
TEST_F(EditCommandTest, ShowGridOfTheEdgeDialogIsPartOfItsStep) {
    Make();
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    ScopedMessageCapture messages;
    auto showGrid = [&](const char* time) {
        dialogs.Then([time](Dialog& d) {
            d.Click(edge_dlg::kShowGrid);  // opens the row's Grid dialog, answered next
            d.Type(edge_dlg::kTime, time);
            d.Press(kIdOk);
            if (d.IsOpen()) d.Cancel();
        });
        dialogs.Then([](Dialog& d) { d.Press(kIdOk); });
        EditEdgeProperties(doc, a, 2);
    };
    showGrid("(");
    ASSERT_FALSE(messages.Texts().empty()) << "the time is refused";
    EXPECT_EQ(messages.Texts().back().rfind("'Time' should be numeric and not negative\n", 0), 0u) << messages.Texts().back();
    EXPECT_EQ(a->gridShown, 0);
    EXPECT_EQ(UndoText(), "(none)");
    EXPECT_FALSE(doc.IsModified());
    showGrid("10");  // the edge's time as it stands
    EXPECT_EQ(a->gridShown, 1);
    EXPECT_EQ(FindEdgeByIndex(a, 2)->gridMark, 1);
    EXPECT_EQ(UndoText(), "Edit Edge");
    doc.History().Undo();
    EXPECT_EQ(a->gridShown, 0);
    EXPECT_EQ(FindEdgeByIndex(a, 2)->gridMark, 0);
    EXPECT_FALSE(doc.IsModified());
}

// Modify end event shows the end in display units with the unit, as it is (not rounded to a whole
// unit), and moves it on OK only.
TEST_F(EditCommandTest, ModifyEndEventMovesTheDiagramEndOnOk) {
    Make();
    ScriptedDialogRunner dialogs;
    dialogs.Offer<EndEventValueFields>(kEndEventValueTemplate);
    doc.m_diagramSettings.endOfDiagram = 499.6 * kNs;
    std::string shown;
    dialogs.Script<EndEventValueFields>([&](EndEventValueFields& f, const DialogRunner::Apply&) {
        shown = f.m_time + " " + f.m_unitText;
        f.m_time = "300";
        return kDialogCancel;
    });
    EXPECT_TRUE(Update(edit_cmd::kModifyEndEvent).enabled);
    ui->OnCommand(edit_cmd::kModifyEndEvent);
    EXPECT_EQ(shown, "499.6 ns");
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 499.6 * kNs) << "Cancel keeps the end";
    dialogs.Script<EndEventValueFields>([](EndEventValueFields& f, const DialogRunner::Apply&) {
        f.m_time = "300";
        return kDialogOk;
    });
    ui->OnCommand(edit_cmd::kModifyEndEvent);
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 300 * kNs);
}

// A double click in the lower part of the time scale, from a marker's line to 600 right of it, opens
// the marker's dialog: the reference cursor's is the main window's Measure from Ref, the end's is
// Modify end event; where both reach, both run, the reference first. The clicks come as the
// toolkit sends them: press, release, press, double click, release.
TEST_F(EditCommandTest, ADoubleClickOnAMarkerOpensItsDialog) {
    Make();
    ScriptedDialogRunner dialogs;
    dialogs.Offer<EndEventValueFields>(kEndEventValueTemplate);
    const double end = doc.m_diagramSettings.endOfDiagram / kNs;
    const struct {
        const char* what;
        double ref;  // ns; 0 measures from zero
        double at;   // ns, where the double click is
        int below;   // its height below the top of the time scale
        bool refOpens, endOpens;
    } cases[] = {
        {"on the reference cursor", 400, 400 + 1, 1000, true, false},
        {"600 right of it", 400, 400 + 7.4, 1300, true, false},
        {"past 600 right of it", 400, 400 + 7.6, 1000, false, false},
        {"left of it", 400, 400 - 1, 1000, false, false},
        {"in the upper part, where a press drags it", 400, 400 + 1, 500, false, false},
        {"no reference cursor", 0, 1, 1000, false, false},
        {"on the end marker", 400, end + 1, 1000, false, true},
        {"where both reach", end - 2, end + 1, 1000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->m_refCursorTime = c.ref * kNs;
        host.opened.clear();
        std::size_t refsBeforeEnd = 0;
        if (c.endOpens)
            dialogs.Script<EndEventValueFields>([&](EndEventValueFields&, const DialogRunner::Apply&) {
                refsBeforeEnd = host.opened.size();
                return kDialogCancel;
            });
        const int x = At(c.at, 0).x;
        ui->OnMouseMove(x, c.below, {});
        ui->OnLButtonDown(x, c.below, {true});
        ui->OnLButtonUp(x, c.below, {});
        ui->OnLButtonDown(x, c.below, {true});
        ui->OnLButtonDblClk(x, c.below, {});
        ui->OnLButtonUp(x, c.below, {});
        // Where no marker reaches, the band opens the page headers (the setting is on).
        const auto refs = std::count_if(host.opened.begin(), host.opened.end(),
                                        [](const PropertyTarget& t) { return t.kind == PropertyTarget::ReferenceTime; });
        EXPECT_EQ(refs, c.refOpens ? 1 : 0);
        if (c.endOpens) EXPECT_EQ(refsBeforeEnd, c.refOpens ? 1u : 0u) << "the reference first";
        if (c.below > 750) EXPECT_DOUBLE_EQ(view->m_refCursorTime, c.ref * kNs) << "the clicks move no marker";
    }
    // The reference cursor's target runs what the program installed: the main window's dialog.
    int asked = 0;
    SetReferenceTimeAsker([&] { ++asked; });
    OpenProperties(doc, PropertyTarget{PropertyTarget::ReferenceTime});
    SetReferenceTimeAsker(nullptr);
    EXPECT_EQ(asked, 1);
}

// OK with the time left as shown keeps the end, whole units or not, and records nothing.
TEST_F(EditCommandTest, ModifyEndEventLeftAsShownRecordsNothing) {
    Make();
    ScriptedDialogRunner dialogs;
    dialogs.Offer<EndEventValueFields>(kEndEventValueTemplate);
    for (double end : {1000.0, 499.6}) {
        SCOPED_TRACE(end);
        doc.m_diagramSettings.endOfDiagram = end * kNs;
        dialogs.Script<EndEventValueFields>([](EndEventValueFields&, const DialogRunner::Apply&) { return kDialogOk; });
        ui->OnCommand(edit_cmd::kModifyEndEvent);
        EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, end * kNs);
        EXPECT_EQ(UndoText(), "(none)");
        EXPECT_FALSE(doc.IsModified());
    }
}

// A second press on a selected name opens the editor once the double-click time has passed; its
// text renames the row once.
TEST_F(EditCommandTest, NamesAreEditedInPlace) {
    Make();
    ScopedMessageCapture messages;
    auto open = [&] {
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        Down(-15, Mid(a));
        Up(-15, Mid(a));
        EXPECT_TRUE(RunOut(kEditorTimer));
    };
    open();
    ASSERT_EQ(host.nameEditor, "a");
    EXPECT_FALSE(Update(edit_cmd::kDelete).enabled) << "Delete is the editor's while it is open";
    ui->CommitNameEdit("A");
    EXPECT_EQ(host.nameEditor, "(hidden)");
    EXPECT_EQ(UndoText(), "(none)") << "a change of letter case alone is not recorded";
    open();
    ui->CommitNameEdit("B");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"This name is already in use. Choose a different one"});
    EXPECT_STREQ(a->name, "a");
    open();
    host.nameEditor = "renamed";
    ui->OnEditorKeyUp(InPlaceEditor::Name, ViewKey::Escape);
    EXPECT_EQ(host.nameEditor, "renamed") << "Escape in the name editor does nothing by itself";
    ui->OnEditorKeyUp(InPlaceEditor::Name, ViewKey::Enter);
    host.nameEditor = "again";
    ui->CommitEditor(InPlaceEditor::Name);  // the focus leaving after Enter: already closed
    EXPECT_EQ(UndoText(), "Edit Signal 'a'");
    EXPECT_STREQ(static_cast<Waveform*>(SFirst(doc.m_waveforms)->item)->name, "renamed");
    doc.History().Undo();
    EXPECT_EQ(UndoText(), "(none)");
}

// A click on the selected annotation edits its text in place; the edit ends once, by its keys, by
// the focus leaving it or by a press in the view, and records as the text's edit path does.
TEST_F(EditCommandTest, AnnotationTextsAreEditedInPlace) {
    Make();
    doc.m_annotations = ListCreate();
    Annotation* note = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&note->text, "one\r\ntwo");
    note->x = 100 * kNs, note->y = Mid(b), note->boxWidth = 20 * kNs, note->boxHeight = 400;
    ListAppend(doc.m_annotations, note);
    auto live = [&] { return static_cast<Annotation*>(SFirst(doc.m_annotations)->item); };
    auto click = [&](double ns, double depth) {
        Down(ns, depth);
        Up(ns, depth);
    };
    auto open = [&] {
        click(105, Mid(b) + 100);
        click(105, Mid(b) + 100);
        RunOut(kEditorTimer);
        return host.textEditor != "(hidden)";
    };
    click(105, Mid(b) + 100);
    EXPECT_EQ(host.textEditor, "(hidden)") << "the first click only selects";
    click(105, Mid(b) + 100);
    EXPECT_TRUE(RunOut(kEditorTimer));
    ASSERT_EQ(host.textEditor, "one\ntwo");
    const DevPoint corner = At(100, Mid(b)), far = At(120, Mid(b) + 400);
    EXPECT_EQ(host.textEditorAt, (std::vector<int>{corner.x, corner.y, far.x - corner.x, far.y - corner.y}))
        << "placed over the annotation's text box";
    EXPECT_NE(live()->editor, nullptr) << "the picture leaves the edited annotation to the editor";
    view->Selection().AddSelectedWaveform(a);
    EXPECT_FALSE(Update(edit_cmd::kDelete).enabled) << "Delete is the editor's while it is open";
    view->Selection().ClearSelectedWaveforms();

    struct Case {
        const char* name;
        std::string typed;
        std::function<void()> end;
        bool stillOpen;
        std::string undo, text;
    };
    const Case cases[] = {
        {"Enter is a line break", "one\ntwo\n", [&] { ui->OnEditorKeyUp(InPlaceEditor::Text, ViewKey::Enter); }, true,
         "(none)", "one\r\ntwo"},
        {"Escape drops the text", "changed", [&] { ui->OnEditorKeyUp(InPlaceEditor::Text, ViewKey::Escape); }, false,
         "(none)", "one\r\ntwo"},
        {"Escape in the view", "changed", [&] { ui->OnKeyUp(ViewKey::Escape); }, false, "(none)", "one\r\ntwo"},
        {"unchanged", "one\ntwo", [&] { ui->CommitEditor(InPlaceEditor::Text); }, false, "(none)", "one\r\ntwo"},
        {"focus lost", "one\nthree", [&] { ui->CommitEditor(InPlaceEditor::Text); }, false, "Edit Annotation",
         "one\r\nthree"},
        {"a click in the view", "four", [&] { click(30, Mid(a)); }, false, "Edit Annotation", "four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (host.textEditor == "(hidden)") {
            ASSERT_TRUE(open());
        }
        host.textEditor = c.typed;
        c.end();
        EXPECT_EQ(ui->TextEditOpen(), c.stillOpen);
        if (c.stillOpen) continue;
        EXPECT_EQ(host.textEditor, "(hidden)");
        EXPECT_EQ(live()->editor, nullptr);
        EXPECT_EQ(ui->Mode(), ToolPointer);
        // The focus leaving the closed editor afterwards commits nothing more.
        const int actions = ListCount(doc.History().Records());
        ui->CommitEditor(InPlaceEditor::Text);
        EXPECT_EQ(ListCount(doc.History().Records()), actions);
        EXPECT_EQ(UndoText(), c.undo);
        EXPECT_STREQ(live()->text, c.text.c_str());
        if (c.undo != "(none)") doc.History().Undo();
    }
    EXPECT_STREQ(live()->text, "one\r\ntwo");
}

// A diagram view of the document that keeps the change sets it is handed.
class ChangeSink : public DiagramViewSink {
public:
    void OnUpdate(View*, std::intptr_t, void*) override { ++untyped; }
    void OnDiagramChanged(const ChangeSet& change) override { changes.push_back(change); }
    // One whole change set since the last call, and nothing told without one.
    void ExpectToldOnce(const char* step) {
        EXPECT_EQ(changes.size(), 1u) << step;
        if (!changes.empty()) {
            EXPECT_TRUE(changes.back().whole) << step;
        }
        EXPECT_EQ(untyped, 0) << step;
        changes.clear();
    }
    std::vector<ChangeSet> changes;
    int untyped = 0;
};

// The unit chosen in the corner's selector is the one the diagram's times are shown in, in every
// view; the values keep theirs. A choice of display, as the zoom: not recorded, not modified.
TEST_F(EditCommandTest, TheTimeUnitSelectorSetsTheUnitTimesAreShownIn) {
    AddDelay("D1", "a", 1, "b", 1, "20");
    Make();
    ChangeSink sink;
    doc.AddView(&sink);
    ui->OnLButtonDown(10, 10, {true});
    ui->OnLButtonUp(10, 10, {});
    EXPECT_EQ(host.unitShown, kUnitNs);
    // Over the unit's text, which the corner writes 2150 units right of its left edge.
    EXPECT_EQ(host.unitSelectorAt, (std::vector<int>{2150, 200, 1500}));
    const double zoom = doc.m_diagramSettings.zoom;
    ui->OnSelchangeTimeUnit(kUnitUs);
    EXPECT_EQ(host.unitShown, -1);
    EXPECT_EQ(doc.m_diagramSettings.shownUnit, kUnitUs);
    EXPECT_EQ(view->Transform().ShownUnit(), kUnitUs);
    EXPECT_EQ(doc.m_diagramSettings.valueUnit, kUnitNs);
    EXPECT_EQ(view->Transform().ValueUnit(), kUnitNs);
    EXPECT_EQ(doc.m_diagramSettings.zoom, zoom) << "the zoom counts value units";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(UndoText(), "(none)") << "not recorded";
    sink.ExpectToldOnce("unit");
    doc.RemoveView(&sink);
}

// The diagram's settings that the view and the print dialog change are edits like any other:
// one undo step each, and every step hands the views its change set.
TEST_F(EditCommandTest, SettingsChangedFromTheViewAreUndoneRedoneAndToldToTheViews) {
    Relationship* delay = AddDelay("D1", "a", 1, "b", 1, "20");
    Make();
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    ChangeSink sink;
    doc.AddView(&sink);
    CopyName(doc.m_diagramSettings.markedWaveform, "clk");
    const DiagramSettings& s = doc.m_diagramSettings;
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<std::string()> read;
        std::string undo;
    };
    const Case cases[] = {
        {"name column dragged wider",
         [&] {
             Down(-3.7, Mid(a));
             ASSERT_EQ(ui->Mode(), ToolResizeNameColumn);
             Move(10, Mid(a), {true});
             Up(10, Mid(a));
         },
         [&] { return std::to_string(s.nameColumnWidth); }, "Resize Name Column"},
        {"snap-to-clock reference cleared", [&] { ui->OnCommand(view_cmd::kOptionsSnapToClock); },
         [&] { return std::string(s.markedWaveform) + "/" + std::to_string(s.snapEdges); }, "Snap to Clock"},
        {"print font ratio",
         [&] {
             CPrintOptionsDlg dlg(&doc, {});
             FillPrintOptions(dlg, *view, doc, settings);
             dlg.m_fontRatio = "150";
             ApplyPrintOptions(dlg, *view, doc, settings);
         },
         [&] { return std::to_string(s.printFontRatio); }, "Print Font Ratio"},
        // A value typed for a delay that names no parameter becomes one, in the delay's own step.
        {"delay value made a parameter",
         [&] {
             dialogs.Then([](Dialog& d) {
                 d.Type(delay_dlg::kValue, "25");
                 d.Press(kIdOk);
             });
             EditRelationshipProperties(doc, delay);
         },
         [&] {
             return std::string(delay->valueExpr) + " " + std::to_string(ListCount(doc.m_parameters)) + " " +
                    std::to_string(TimingTest::At(b, 1));
         },
         "Edit Delay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.read();
        sink.changes.clear();
        c.edit();
        const std::string after = c.read();
        EXPECT_NE(after, before);
        EXPECT_EQ(UndoText(), c.undo);
        EXPECT_TRUE(doc.IsModified());
        sink.ExpectToldOnce("edit");
        doc.History().Undo();
        EXPECT_EQ(c.read(), before);
        sink.ExpectToldOnce("undo");
        doc.History().Redo();
        EXPECT_EQ(c.read(), after);
        sink.ExpectToldOnce("redo");
    }
    // Setting what already stands records nothing.
    const int steps = ListCount(doc.History().Records());
    doc.Edits().SetPrintFontRatio(s.printFontRatio);
    doc.Edits().SetSnapReference(s.markedWaveform, -1);
    EXPECT_EQ(ListCount(doc.History().Records()), steps);
    EXPECT_TRUE(sink.changes.empty());
    doc.RemoveView(&sink);
}

// The double click and Edit/Properties open the same dialog, filled, and its OK records through
// the edit path.
TEST_F(EditCommandTest, DoubleClickAndPropertiesOpenTheFilledDialogOfTheObject) {
    Make();
    ScriptedDialogHost dialogs;
    HostDialogRunner runner;
    std::vector<std::string> names;
    // The state under the mouse: its dialog, filled with its label text, and OK records Edit State.
    auto expectFilled = [&](Dialog& d) {
        names.push_back(d.Template().title);
        EXPECT_EQ(d.Text(state_dlg::kName), "a");
        EXPECT_EQ(d.Text(state_dlg::kLength), "20");
        d.Type(state_dlg::kText, "typed");
        d.Press(kIdOk);
    };
    dialogs.Then(expectFilled);
    Move(20, Mid(a));
    const DevPoint p = At(20, Mid(a));
    ui->OnLButtonDblClk(p.x, p.y, {});
    ASSERT_EQ(host.opened.size(), 1u);
    OpenProperties(doc, host.opened[0]);
    doc.History().Undo();
    dialogs.Then(expectFilled);
    view->Selection().SelectState(a, 2);
    ui->OnCommand(edit_cmd::kProperties);
    EXPECT_EQ(names, (std::vector<std::string>{"State Properties", "State Properties"}));
    EXPECT_EQ(UndoText(), "Edit State");
}

}  // namespace
