// Dialogs rendered for real: every control laid out with room for its text, the standard buttons
// where GTK puts them, Escape cancelling and Enter pressing OK. With VELMORA_SHOTS set to a folder
// each dialog's picture is saved there.
#include "document/design_files.h"
#include "document/drivers/shape_drivers.h"
#include "document/edit_history.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/odcombo.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/toplevel.h>

#include "dialogs/clock_prop_dlg.h"
#include "dialogs/copy_to_clipboard_dlg.h"
#include "dialogs/delay_prop_dlg.h"
#include "dialogs/dialog_checks.h"
#include "dialogs/event_prop_dlg.h"
#include "dialogs/grid_prop_dlg.h"
#include "dialogs/option_dialogs.h"
#include "dialogs/print_options_dlg.h"
#include "dialogs/print_parameters_dlg.h"
#include "dialogs/property_dialogs.h"
#include "dialogs/ruler_prop_dlg.h"
#include "document/drivers/object_drivers.h"
#include "document/drivers/waveform_drivers.h"
#include "document/edge_timing.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "dialogs/wx/dialog_window.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "settings/settings_store.h"
#include "tests/document/hand_written_edges.h"
#include "tests/document/timing_fixture.h"
#include "tests/gui/dialog_shots.h"
#include "tests/gui/wx_test_app.h"
#include "tests/unique_temp.h"

TEST(DialogWindow, GridDialogLaysOutAndAnswersEscapeAndEnter) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    CTimingDoc doc;
    WxDialogHost host;
    // Runs the dialog twice: once Escape goes to the window itself, then Enter goes to the width
    // field, and the window's result must be kIdCancel or kIdOk to match.
    for (bool enter : {false, true}) {
        CGridPropDlg dlg(doc);
        dlg.m_widthText = "2";
        dlg.m_fromName = "First";
        dlg.m_toName = "Last";
        DialogWindow window(nullptr, dlg);
        std::string problems;
        bool stillOpen = false;
        // The action runs from a timer inside window.Run(), so everything here happens while the
        // modal loop is live.
        RunWhenShown(window, [&] {
            // The layout is read before any key is typed, while the dialog still stands as it
            // opened.
            problems = LayoutProblems(window);
            SaveShot(window, enter ? "grid_dialog.png" : "grid_dialog_escape.png");
            // Armed before the key is typed, so that a key the dialog never gets ends the modal
            // loop at the deadline and sets stillOpen instead of leaving Run() blocked.
            CloseIfStillOpen(window, &stillOpen);
            // Enter needs a field with the focus, so it goes to the width field; Escape is passed
            // no focus target and goes to the window as a whole.
            TypeInto(window, enter ? WXK_RETURN : WXK_ESCAPE, enter ? window.ControlWindow(grid_dlg::kWidth) : nullptr);
        });
        // Blocks until the dialog ends, by the typed key or by the deadline timer.
        int result = window.Run();
        EXPECT_EQ(problems, "");
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(result, enter ? kIdOk : kIdCancel);
    }
}

namespace {

// A small diagram with one row of each kind, in ns.
struct DialogDiagram {
    // 200 * 1e6 and the clock period 20 * 1e6 use one scale, so the diagram spans ten clock
    // periods.
    DialogDiagram() {
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 200 * 1e6;
        clock = Row("CLK", kKindClock, kStateLow, {});
        clock->clockPeriod = 20 * 1e6;
        clock->dutyCycle = 50;
        // The clock's edges are built by hand up to the end of the diagram, so dialogs that read
        // clock edges find them.
        BuildClockEdgesByHand(clock, doc.m_diagramSettings.endOfDiagram, 1e6);
        sig = Row("REQ", kKindSignal, kStateLow, {{kStateHigh, 30}, {kStateLow, 50}});
        bus = Row("DATA", kKindBus, kStateValid, {{kStateValid, 40}, {kStateInvalid, 40}});
        // An 8-bit bus, bits 7 down to 0, gives the bus dialog its width fields to show.
        bus->bitCount = 8;
        bus->msb = 7;
    }
    // Appends a row to doc and returns it, so tests can set clock or bus fields on it afterwards.
    Waveform* Row(const char* name, std::int32_t kind, std::int32_t initial, std::initializer_list<Rec> recs) {
        return AppendTimingRow(doc, name, kind, initial, recs);
    }
    CTimingDoc doc;
    Waveform* clock;
    Waveform* sig;
    Waveform* bus;
};

// Runs open (which shows one modal dialog), checks its layout and picture once it is shown (and
// runs look on it), then presses Escape; the dialog must close cancelled.
std::string RenderAndEscape(const std::string& shot, const std::function<void()>& open,
                            const std::function<void(DialogWindow&)>& look = {}) {
    // Stays "not shown" if the timer never finds a shown dialog, so a dialog that never appears
    // still fails the test.
    std::string problems = "not shown";
    bool stillOpen = false;
    // The timer is started before open(), because open() does not return until its modal dialog
    // has closed; the timer fires inside that dialog's loop.
    auto* timer = new wxTimer();
    // look is captured by reference; this is sound because the timer fires only while open() runs,
    // before this function returns.
    timer->Bind(wxEVT_TIMER, [timer, &problems, &stillOpen, shot, &look](wxTimerEvent&) {
        DialogWindow* dialog = nullptr;
        // Takes the last DialogWindow in the top-level list that is shown on screen; until there
        // is one, the tick does nothing and the timer keeps polling every 100 ms.
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<DialogWindow*>(w); d && d->IsShownOnScreen()) dialog = d;
        if (!dialog) return;
        timer->Stop();
        ProcessDisplayEvents();
        problems = LayoutProblems(*dialog);
        if (!shot.empty()) SaveShot(*dialog, shot);
        if (look) look(*dialog);
        // Armed before Escape is typed, so a lost Escape ends the dialog at the deadline and marks
        // it still open rather than hanging open().
        CloseIfStillOpen(*dialog, &stillOpen);
        TypeInto(*dialog, WXK_ESCAPE);
        // The timer is deleted after its handler returns, not inside it, because deleting a timer
        // from its own event handler would free the object that is running.
        timer->CallAfter([timer] { delete timer; });
    });
    timer->Start(100);
    open();
    // Reports layout problems and a dialog that Escape failed to close in one string, so an empty
    // string means both checks passed.
    return stillOpen ? problems + "Escape did not close it; " : problems;
}

}  // namespace

TEST(DialogWindow, EachWaveformDialogRendersThroughItsDriverAndEscapeChangesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    HostDialogRunner runner;
    DialogDiagram d;
    struct Case {
        const char* shot;
        std::function<void()> open;
    } cases[] = {
        {"clock_dialog.png", [&] { EditWaveformProperties(d.doc, d.clock); }},
        {"signal_dialog.png", [&] { EditWaveformProperties(d.doc, d.sig); }},
        {"bus_dialog.png", [&] { EditWaveformProperties(d.doc, d.bus); }},
        {"edge_dialog.png", [&] { EditEdgeProperties(d.doc, d.sig, 2); }},
        {"state_dialog.png", [&] { EditStateProperties(d.doc, d.bus, 0); }},
        {"font_dialog.png",
         [&] {
             // The font picker works on a local font and colour, not on the document, so the undo
             // check at the end does not cover it.
             LogFont font = MakeLogFont("DejaVu Sans", 10);
             Colour colour = 0;
             PickFont(font, colour);
         }},
    };
    // Each case opens and escapes its own dialog before the next one starts; SCOPED_TRACE names
    // the picture in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        EXPECT_EQ(RenderAndEscape(c.shot, c.open), "");
    }
    // No undo description after all the Escapes means none of the dialogs recorded an edit to the
    // document.
    EXPECT_EQ(d.doc.History().UndoDescription(), nullptr);
}

// Delay Properties on a diagram of thousands of delays: the Name list holds every delay's name
// once (in any case), in the diagram's order, in a list that keeps them as one array and draws
// only the lines in view, so that it fills and closes at once.
TEST(DialogWindow, TheDelayNameListHoldsEveryNameInOrder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    HostDialogRunner runner;
    DialogDiagram d;
    if (!d.doc.m_relationships) d.doc.m_relationships = ListCreate();
    std::vector<std::string> expected;
    // 7919 shares no factor with 3000, so i from 0 to 2999 gives each name D0 to D2999 once, in a
    // scrambled order: i = 1 gives D1919, i = 2 gives 15838 % 3000 = D838. The list must follow
    // this order, not sorted order.
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "D" + std::to_string((i * 7919) % 3000);
        ListAppend(d.doc.m_relationships, MakeRelationship(name.c_str(), kRelDelay, "CLK", 1, "REQ", 1, "5"));
        expected.push_back(name);
    }
    // It is not added to expected: it matches D1919 when case is ignored, so the list must leave
    // it out.
    ListAppend(d.doc.m_relationships, MakeRelationship("d1919", kRelDelay, "CLK", 1, "REQ", 1, "5"));  // D1919 again
    // A setup relationship, not a delay, so it is also missing from expected and must be kept out
    // of the delay name list.
    ListAppend(d.doc.m_relationships, MakeRelationship("S1", kRelSetup, "CLK", 1, "REQ", 1, "5"));
    // The first relationship appended, D0 from i = 0, is the one whose dialog opens.
    auto* first = static_cast<Relationship*>(SFirst(d.doc.m_relationships)->item);
    std::vector<std::string> listed;
    // Stays false unless the Name control is a wxOwnerDrawnComboBox, the kind of list that keeps
    // its items as one array.
    bool virtualList = false;
    EXPECT_EQ(RenderAndEscape("", [&] { EditRelationshipProperties(d.doc, first); },
                              [&](DialogWindow& window) {
                                  auto* names = dynamic_cast<wxOwnerDrawnComboBox*>(window.ControlWindow(delay_dlg::kName));
                                  virtualList = names != nullptr;
                                  // names is tested in the loop condition, so a Name control of
                                  // another kind leaves listed empty and the size check below
                                  // fails.
                                  for (unsigned i = 0; names && i < names->GetCount(); ++i)
                                      listed.push_back(names->GetString(i).utf8_string());
                              }),
              "");
    EXPECT_TRUE(virtualList);
    EXPECT_EQ(listed.size(), expected.size());
    // Compared as a whole; a failure reports only false, not the two lists of 3000 names.
    EXPECT_TRUE(listed == expected);
}

// Every dialog that lists the diagram's rows (or its clocks, or its parameters), on a diagram of
// hundreds: each list holds them all in the diagram's order, in a list that keeps them as one
// array and draws only the lines in view (the toolkit's drop list makes, measures and lays out a
// menu item for each: seconds for two lists of 2,000 rows, growing with the square of their
// length).
TEST(DialogWindow, EveryListOfRowsHoldsThemAllInOrder) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    HostDialogRunner runner;
    DialogDiagram d;
    constexpr int kRows = 400;
    // The three rows of DialogDiagram come first, and CLK is the only clock they hold.
    std::vector<std::string> shown = {"CLK", "REQ", "DATA"}, clocks = {"CLK"}, parameters;
    for (int i = 0; i < kRows; ++i) {
        // As above, 7919 shares no factor with 400, so the names R0 to R399 each occur once, out
        // of order: i = 1 gives R319.
        const std::string name = "R" + std::to_string((i * 7919) % kRows);  // not in the order of their names
        // One row in ten is a clock: i = 0 gives R0 and i = 10 gives 79190 % 400 = R390. Clock
        // lists must hold exactly these plus CLK, in diagram order.
        const bool clock = i % 10 == 0;
        Waveform* w = d.Row(name.c_str(), clock ? kKindClock : kKindSignal, kStateLow, {{kStateHigh, 30}});
        if (clock) {
            w->clockPeriod = 20 * 1e6;
            w->dutyCycle = 50;
            BuildClockEdgesByHand(w, d.doc.m_diagramSettings.endOfDiagram, 1e6);
            clocks.push_back(name);
        }
        // Row i = 5 is R395, a signal, so it is missing from shown but would still belong in
        // clocks if it were a clock; it is not one.
        if (i == 5) w->hidden = 1;  // in no list of shown rows
        else shown.push_back(name);
    }
    // A custom ruler in the rows list that never enters shown, so lists of rows must leave it out;
    // only the ruler dialog's own From list begins with "Ruler".
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "@&-Ruler1");
    ListAppend(d.doc.m_waveforms, ruler);
    if (!d.doc.m_parameters) d.doc.m_parameters = ListCreate();
    for (int i = 0; i < kRows; ++i) {
        Parameter* p = NewParameter();
        // Parameter names use the same scramble, P0 to P399, and the expected list keeps the order
        // in which they were appended.
        p->name = CopyHeapText(("P" + std::to_string((i * 7919) % kRows)).c_str());
        p->expression = CopyHeapText("1");
        DListAppend(d.doc.m_parameters, p);
        parameters.push_back(p->name);
    }
    // The sample and flag events trigger on REQ, so their dialogs open with a trigger list to
    // check.
    d.doc.m_sampleEvents = ListCreate();
    SampleEvent* sample = NewSampleEvent();
    CopyName(sample->name, "SampleEvent1");
    CopyName(sample->triggerRow, "REQ");
    ListAppend(d.doc.m_sampleEvents, sample);
    d.doc.m_flagEvents = ListCreate();
    FlagEvent* flag = NewFlagEvent();
    CopyName(flag->name, "Flag1");
    CopyName(flag->triggerRow, "REQ");
    ListAppend(d.doc.m_flagEvents, flag);
    // The layout is recomputed once all rows, rulers and events are in place, before any dialog
    // reads the diagram.
    d.doc.Layout().RecalcLayout(1);

    // Joins before, names and after into one list; before is taken by value so each call grows its
    // own copy. For example, with({"Unclocked"}, shown, {}) gives Unclocked, CLK, REQ, DATA, R0,
    // and so on.
    const auto with = [](std::vector<std::string> before, const std::vector<std::string>& names,
                         std::vector<std::string> after) {
        before.insert(before.end(), names.begin(), names.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    };
    // The Grid To list, and the From and To lists of the ruler dialog, frame the shown rows with
    // First and Last.
    const std::vector<std::string> firstToLast = with({"First"}, shown, {"Last"});
    struct List {
        int id;
        std::vector<std::string> items;
    };
    struct Case {
        const char* dialog;
        std::function<void()> open;
        std::vector<List> lists;
    };
    const Case cases[] = {
        {"Copy to Clipboard",
         [&] {
             CopyToClipboardFields fields;
             fields.m_caption = "Copy to ClipBoard";
             RunCopyToClipboardDlg(d.doc, {96, 96}, fields);
         },
         {{clip_dlg::kFrom, shown}, {clip_dlg::kTo, shown}}},
        {"Print",
         [&] {
             CPrintOptionsDlg dlg(&d.doc, {});
             dlg.DoModal();
         },
         {{print_dlg::kFirstWaveform, shown}, {print_dlg::kLastWaveform, shown}}},
        {"Grid",
         [&] {
             GridBlock grid{};
             OpenGridPropDlg(d.doc, d.sig, grid, false);
         },
         {{grid_dlg::kFrom, firstToLast}, {grid_dlg::kTo, firstToLast}}},
        {"Sample Event", [&] { EditSampleEventProperties(d.doc, sample); },
         {{sample_dlg::kTrigger, with({"Unclocked"}, shown, {})}}},
        {"Flag Event", [&] { EditFlagEventProperties(d.doc, flag); },
         {{flag_dlg::kTrigger, with({"Unclocked"}, shown, {})}}},
        {"Custom Ruler", [&] { EditCustomRulerProperties(d.doc, ruler); },
         {{ruler_dlg::kFrom, with({"Ruler", "First"}, shown, {"Last"})}, {ruler_dlg::kTo, firstToLast}}},
        {"Print Parameters",
         [&] {
             CPrintParametersDlg dlg(&d.doc.Parameters());
             dlg.DoModal();
         },
         {{print_params_dlg::kFrom, parameters}, {print_params_dlg::kTo, parameters}}},
        {"Derived Clock",
         [&] {
             CDerivedClockPropDlg dlg(d.doc);
             dlg.DoModal();
         },
         {{derived_dlg::kSource, clocks}}},
        {"Snap to Clock",
         [&] {
             CSnapToClockDlg dlg;
             dlg.m_document = &d.doc;
             dlg.DoModal();
         },
         {{1221, clocks}}},
    };
    // Each case opens its dialog, checks every list it names by id, and collects the mismatches in
    // problems.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::vector<std::string> problems;
        // The picture is named after the dialog, as rows_Print.png, and is saved only when
        // VELMORA_SHOTS is set.
        EXPECT_EQ(RenderAndEscape(std::string("rows_") + c.dialog + ".png", c.open,
                                  [&](DialogWindow& window) {
                                      for (const List& list : c.lists) {
                                          auto* shownList =
                                              dynamic_cast<wxOwnerDrawnComboBox*>(window.ControlWindow(list.id));
                                          // A control of any other kind is reported by its id and
                                          // skipped, since its items cannot be read the same way.
                                          if (!shownList) {
                                              problems.push_back(std::to_string(list.id) + " is not a list of lines");
                                              continue;
                                          }
                                          std::vector<std::string> listed;
                                          for (unsigned i = 0; i < shownList->GetCount(); ++i)
                                              listed.push_back(shownList->GetString(i).utf8_string());
                                          // A mismatch is reported with the count only, so a list
                                          // with the right count in the wrong order shows that
                                          // same count.
                                          if (listed != list.items)
                                              problems.push_back(std::to_string(list.id) + " holds " +
                                                                 std::to_string(listed.size()) + " items");
                                      }
                                  }),
                  "");
        // problems is filled inside the look callback while the dialog is shown and is checked
        // only after the dialog has closed.
        EXPECT_EQ(problems, std::vector<std::string>{});
    }
}

namespace {
// The first record of a list (or of a kind among the rows) in a loaded example.
void* FirstOf(const ListHeader* list, std::int32_t kind = -1) {
    // With kind left at -1 the first item of any kind is returned; nullptr when no item matches.
    for (SListNode* n = SFirst(list); n; n = n->next)
        if (kind < 0 || KindOf(n->item) == kind) return n->item;
    return nullptr;
}
}  // namespace

TEST(DialogWindow, EachObjectDialogRendersOnAnExampleThroughItsDriverAndEscapeChangesNothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    HostDialogRunner runner;
    // The flag dialog keeps its list of types in the settings store: a file of the test's own.
    const std::string store = UniqueTempPath("gui-flags").string() + ".ini";
    SetSettingsFilePaths(store, "");
    // The examples are reached from the test data folder, so the test depends on that folder
    // layout.
    const std::string examples = std::string(VELMORA_TEST_DATA) + "/../../resources/examples/";
    CTimingDoc events, bus;
    ASSERT_TRUE(events.Files().LoadDesign(examples + "events_and_drawings.vld"));
    ASSERT_TRUE(bus.Files().LoadDesign(examples + "bus_write.vld"));
    int opened = 0;
    // The same cases run on both examples; each example supplies only some of the object kinds.
    for (CTimingDoc* doc : {&events, &bus}) {
        auto* relationship = static_cast<Relationship*>(FirstOf(doc->m_relationships));
        auto* annotation = static_cast<Annotation*>(FirstOf(doc->m_annotations));
        auto* ruler = static_cast<CustomRuler*>(FirstOf(doc->m_waveforms, kKindCustomRuler));
        auto* separator = static_cast<WaveformSeparator*>(FirstOf(doc->m_waveforms, kKindSeparator));
        auto* sample = static_cast<SampleEvent*>(FirstOf(doc->m_sampleEvents));
        auto* flag = static_cast<FlagEvent*>(FirstOf(doc->m_flagEvents));
        auto* drawing = static_cast<Drawing*>(FirstOf(doc->m_drawings));
        Waveform* bounceRow = nullptr;
        int bounceIndex = 0;
        // Finds the first waveform row that has an edge in the bounce state, keeping that edge's
        // own index, not its position in the list.
        for (void* row : SItems<void>(doc->m_waveforms))
            if (IsWaveformKind(KindOf(row)) && !bounceRow)
                for (const Edge* e : SItems<Edge>(static_cast<Waveform*>(row)->edges))
                    if (e->state == kStateBounce && !bounceRow) bounceRow = static_cast<Waveform*>(row), bounceIndex = e->index;
        const std::string prefix = doc == &events ? "events_" : "bus_";
        struct Case {
            std::string shot;
            bool present;
            std::function<void()> open;
        } cases[] = {
            {"delay_dialog.png", relationship != nullptr, [&] { EditRelationshipProperties(*doc, relationship); }},
            {"annotation_dialog.png", annotation != nullptr, [&] { EditAnnotationProperties(*doc, annotation); }},
            {"ruler_dialog.png", ruler != nullptr, [&] { EditCustomRulerProperties(*doc, ruler); }},
            {"graduation_dialog.png", ruler && ruler->graduations && ruler->graduations->count > 0,
             [&] { EditGraduationMarkerProperties(*doc, ruler, 0); }},
            {"separator_dialog.png", separator != nullptr, [&] { EditSeparatorProperties(*doc, separator); }},
            {"sample_event_dialog.png", sample != nullptr, [&] { EditSampleEventProperties(*doc, sample); }},
            {"flag_dialog.png", flag != nullptr, [&] { EditFlagEventProperties(*doc, flag); }},
            {"drawing_dialog.png", drawing != nullptr, [&] { EditDrawingProperties(*doc, drawing); }},
            {"bounce_dialog.png", bounceRow != nullptr, [&] { EditContactBounceProperties(*doc, bounceRow, bounceIndex); }},
        };
        for (const Case& c : cases) {
            // Cases whose object the example lacks are skipped, and only those that open count
            // toward the total checked below.
            if (!c.present) continue;
            SCOPED_TRACE(prefix + c.shot);
            EXPECT_EQ(RenderAndEscape(prefix + c.shot, c.open), "");
            ++opened;
        }
        // Escape in every dialog of this example must have left no undo entry on its document.
        EXPECT_EQ(doc->History().UndoDescription(), nullptr);
    }
    // Across both examples at least seven dialogs must have opened, so an example that lost its
    // objects cannot let the test pass by skipping most of its cases.
    EXPECT_GE(opened, 7);
    // The settings path is reset and the test's own file deleted, so later tests do not read the
    // flag types written here.
    SetSettingsFilePaths("", "");
    std::filesystem::remove(store);
}

namespace {

// A dialog whose Previous button greys itself when pressed, as Edge Properties' does at the
// row's first edge.
class SteppingDialog : public Dialog {
public:
    static constexpr int kPrevious = 20;
    SteppingDialog() : Dialog(Template()) {
        // Pressing Previous disables that same button while it holds the focus, leaving the focus
        // on a control that no longer takes input.
        Route(kPrevious, Notification::kClicked, [this] { Enable(kPrevious, false); });
    }
    static const DialogTemplate& Template() {
        static const DialogTemplate t = [] {
            DialogTemplate d;
            d.title = "Stepping";
            d.controls = {{kPrevious, ControlKind::kButton, "Previous"},
                          {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
                          {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel}};
            // The one section holds only Previous; OK and Cancel are listed among the controls
            // with their button roles.
            d.sections = {{"", 0, {{kPrevious}}}};
            return d;
        }();
        return t;
    }
};

}  // namespace

// Enter on a drop-down list presses OK instead of opening the list; Escape still cancels once the
// focused button greyed itself.
TEST(DialogWindow, EnterOnAListPressesOkAndEscapeOutlivesAGreyedFocus) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    CTimingDoc doc;
    WxDialogHost host;
    {
        // A grid dialog with a valid width, so that pressing OK can close it.
        CGridPropDlg dlg(doc);
        dlg.m_widthText = "2";
        DialogWindow window(nullptr, dlg);
        bool stillOpen = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            // Enter goes to the From drop-down; the result must be kIdOk, not a list opened with
            // the dialog still waiting.
            TypeInto(window, WXK_RETURN, window.ControlWindow(grid_dlg::kFrom));
        });
        EXPECT_EQ(window.Run(), kIdOk);
        EXPECT_FALSE(stillOpen);
    }
    {
        SteppingDialog dlg;
        DialogWindow window(nullptr, dlg);
        bool stillOpen = false;
        bool greyed = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            // The space key presses the focused Previous button.
            TypeInto(window, ' ', window.ControlWindow(SteppingDialog::kPrevious));
            // Waits for the button to grey itself before Escape is sent, so Escape reaches a
            // dialog whose focused control is disabled.
            greyed = PumpUntil([&] { return !window.ControlWindow(SteppingDialog::kPrevious)->IsEnabled(); });
            // Sent straight to the display, without TypeInto, which would first try to move the
            // focus onto its target and wait until the focus arrives.
            DisplayInput().Key("Escape");
        });
        EXPECT_EQ(window.Run(), kIdCancel);
        EXPECT_TRUE(greyed);
        EXPECT_FALSE(stillOpen);
    }
}

namespace {

// One field of each kind the renderer makes, beside OK and Cancel.
class FieldsDialog : public Dialog {
public:
    // The ids run on from 20: kList is 20, kCombo 21, and so on up to kLongList at 28.
    enum { kList = 20, kCombo, kSpin, kLine, kCheck, kStyle, kLines, kGreyed, kLongList };
    FieldsDialog() : Dialog(Template()) {}
    static const DialogTemplate& Template() {
        static const DialogTemplate t = [] {
            DialogTemplate d;
            d.title = "Fields";
            d.controls = {{kList, ControlKind::kDropList, ""},
                          {kLongList, ControlKind::kDropList, "", kCtlLongList},
                          {kCombo, ControlKind::kCombo, ""},
                          {kLine, ControlKind::kEdit, ""},
                          {kSpin, ControlKind::kSpin, ""},
                          {kCheck, ControlKind::kCheck, "Check"},
                          {kStyle, ControlKind::kLineStyle, ""},
                          {kLines, ControlKind::kEdit, "", kCtlMultiLine},
                          {kGreyed, ControlKind::kEdit, "", kCtlDisabled},
                          {kIdOk, ControlKind::kButton, "OK", 0, ButtonRole::kOk},
                          {kIdCancel, ControlKind::kButton, "Cancel", 0, ButtonRole::kCancel}};
            // kLine and kSpin share one line of the section; every other field has a line of its
            // own.
            d.sections = {
                {"", 0, {{kList}, {kLongList}, {kCombo}, {kLine, kSpin}, {kCheck}, {kStyle}, {kLines}, {kGreyed}}}};
            return d;
        }();
        return t;
    }

protected:
    // The lists are filled and given selections before the base OnInitDialog runs; kLongList
    // starts on "row 2", and kCombo gets items but no selection.
    void OnInitDialog() override {
        SetItems(kList, {"first", "second"});
        SetSelection(kList, 0);
        SetItems(kLongList, {"row 1", "row 2"});
        SetSelection(kLongList, 1);
        SetItems(kCombo, {"one", "two"});
        SetItems(kStyle, {"a", "b"});
        SetSelection(kStyle, 0);
        Dialog::OnInitDialog();
    }
};

}  // namespace

// Enter presses OK whichever field has the focus, but for a text of several lines, where it
// starts a new line and the dialog stays open.
TEST(DialogWindow, EnterPressesOkFromEveryKindOfField) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    const struct {
        int id;
        const char* kind;
    } oks[] = {{FieldsDialog::kList, "drop-down list"}, {FieldsDialog::kLongList, "list of rows"},
               {FieldsDialog::kCombo, "combo box"},
               {FieldsDialog::kLine, "one-line text"},  {FieldsDialog::kSpin, "spin arrows"},
               {FieldsDialog::kCheck, "check box"},     {FieldsDialog::kStyle, "line-style list"}};
    // A fresh dialog for each field, so that OK from one case cannot affect the next.
    for (const auto& c : oks) {
        SCOPED_TRACE(c.kind);
        FieldsDialog dlg;
        DialogWindow window(nullptr, dlg);
        bool stillOpen = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            TypeInto(window, WXK_RETURN, window.ControlWindow(c.id));
        });
        EXPECT_EQ(window.Run(), kIdOk);
        EXPECT_FALSE(stillOpen);
    }
    FieldsDialog dlg;
    DialogWindow window(nullptr, dlg);
    bool newLine = false;
    RunWhenShown(window, [&] {
        TypeInto(window, WXK_RETURN, window.ControlWindow(FieldsDialog::kLines));
        // The new line reads back as a CR LF pair, the same line break the annotation text uses.
        newLine = PumpUntil([&] { return dlg.Text(FieldsDialog::kLines) == "\r\n"; });
        EXPECT_TRUE(window.IsModal()) << "Enter in a text of several lines ended the dialog";
        // Escape is sent only while the dialog is still modal, so a dialog that Enter already
        // ended is not sent a stray key.
        if (window.IsModal()) DisplayInput().Key("Escape");
    });
    EXPECT_EQ(window.Run(), kIdCancel);
    EXPECT_TRUE(newLine) << dlg.Text(FieldsDialog::kLines);
}

// F1 in a dialog, whatever field has the focus, presses its Help button: the page opened is the
// button's own, and the dialog stays open. A dialog without Help lets the key go.
TEST(DialogWindow, F1OpensThePageOfTheDialogsHelpButton) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    // Records each help topic asked for instead of showing it; returning 1 reports the topic as
    // shown.
    struct HelpRecorder : ScriptedAppServices {
        int ShowHelpTopic(int topic) override {
            topics.push_back(topic);
            return 1;
        }
        std::vector<int> topics;
    } app;
    CTimingDoc doc;
    WxDialogHost host;
    {
        CGridPropDlg dlg(doc);
        dlg.m_widthText = "2";
        DialogWindow window(nullptr, dlg);
        bool stillOpen = false, opened = false;
        RunWhenShown(window, [&] {
            CloseIfStillOpen(window, &stillOpen);
            TypeInto(window, WXK_F1, window.ControlWindow(grid_dlg::kWidth));
            // Waits until a topic has been recorded, then checks that F1 left the dialog open.
            opened = PumpUntil([&] { return !app.topics.empty(); });
            EXPECT_TRUE(window.IsModal()) << "F1 ended the dialog";
            if (window.IsModal()) DisplayInput().Key("Escape");
        });
        EXPECT_EQ(window.Run(), kIdCancel);
        EXPECT_TRUE(opened);
        // Exactly one topic is recorded, so F1 pressed Help once and opened no other page.
        EXPECT_EQ(app.topics, std::vector<int>{1231}) << "the Help button's page";
        EXPECT_FALSE(stillOpen);
    }
    app.topics.clear();
    // FieldsDialog has no Help button, so F1 here must record no topic and must not end the
    // dialog.
    FieldsDialog dlg;
    DialogWindow window(nullptr, dlg);
    bool stillOpen = false;
    RunWhenShown(window, [&] {
        CloseIfStillOpen(window, &stillOpen);
        TypeInto(window, WXK_F1, window.ControlWindow(FieldsDialog::kLine));
        // Lets F1 be handled before checking, since there is no recorded topic to wait for here.
        ProcessDisplayEvents();
        EXPECT_TRUE(window.IsModal());
        if (window.IsModal()) DisplayInput().Key("Escape");
    });
    EXPECT_EQ(window.Run(), kIdCancel);
    EXPECT_TRUE(app.topics.empty());
    EXPECT_FALSE(stillOpen);
}

// An open line-style list keeps Escape and Enter: each closes the list and leaves the dialog open
// with what was typed in it; Escape then cancels the dialog.
TEST(DialogWindow, AnOpenLineStyleListKeepsEscapeAndEnter) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    FieldsDialog dlg;
    DialogWindow window(nullptr, dlg);
    bool stillOpen = false;
    RunWhenShown(window, [&] {
        CloseIfStillOpen(window, &stillOpen);
        // The text typed into the line field before the list is opened must still be there after
        // both keys.
        static_cast<wxTextCtrl*>(window.ControlWindow(FieldsDialog::kLine))->SetValue("03h");
        auto* style = dynamic_cast<wxComboCtrl*>(window.ControlWindow(FieldsDialog::kStyle));
        ASSERT_NE(style, nullptr);
        for (const char* key : {"Escape", "Return"}) {
            SCOPED_TRACE(key);
            // The space puts the focus on the list; if it did not open the popup, Popup() opens
            // it.
            TypeInto(window, ' ', style);  // the focus on the list, its items shown
            if (!style->IsPopupShown()) style->Popup();
            ASSERT_TRUE(PumpUntil([&] { return style->IsPopupShown(); }));
            DisplayInput().Key(key);
            // Stops waiting on either outcome, so a key that ended the dialog fails on the next
            // line instead of waiting out the deadline.
            EXPECT_TRUE(PumpUntil([&] { return !style->IsPopupShown() || !window.IsModal(); }));
            ASSERT_TRUE(window.IsModal()) << "the key ended the dialog";
            EXPECT_FALSE(style->IsPopupShown());
        }
        EXPECT_EQ(dlg.Text(FieldsDialog::kLine), "03h");
        // With the list closed, this Escape goes to the dialog and cancels it.
        DisplayInput().Key("Escape");
    });
    EXPECT_EQ(window.Run(), kIdCancel);
    EXPECT_FALSE(stillOpen);
}

// A greyed field shows that it takes no typing: its ground is darker than that of a field that
// does, and it turns back when it is enabled.
TEST(DialogWindow, AGreyedFieldLooksGreyed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(EnsureWx());
    ScriptedAppServices app;
    WxDialogHost host;
    FieldsDialog dlg;
    DialogWindow window(nullptr, dlg);
    bool stillOpen = false;
    RunWhenShown(window, [&] {
        CloseIfStillOpen(window, &stillOpen);
        // The ground near each field's right end, as the screen shows it.
        const auto ground = [&](int id) {
            wxWindow* field = window.ControlWindow(id);
            window.Update();
            ProcessDisplayEvents();
            const wxRect r = field->GetScreenRect();
            // The point is turned into the window's client coordinates because the pixel is copied
            // from a device context of the window, not of the field.
            const wxPoint at = window.ScreenToClient(wxPoint(r.GetRight() - 8, r.y + r.height / 2));
            wxClientDC dc(&window);
            wxBitmap pixel(1, 1);
            wxMemoryDC memory(pixel);
            memory.Blit(0, 0, 1, 1, &dc, at.x, at.y);
            memory.SelectObject(wxNullBitmap);
            return pixel.ConvertToImage().GetRed(0, 0);
        };
        const int typed = ground(FieldsDialog::kLine);
        // The greyed field's red value must be at least 16 below that of the field that takes
        // typing.
        EXPECT_GE(typed - ground(FieldsDialog::kGreyed), 16) << "the greyed field looks like one to type in";
        dlg.Enable(FieldsDialog::kGreyed, true);
        // Polls until the re-enabled field shows exactly the same red as the field that takes
        // typing.
        EXPECT_TRUE(PumpUntil([&] { return ground(FieldsDialog::kGreyed) == typed; }));
        TypeInto(window, WXK_ESCAPE);
    });
    EXPECT_EQ(window.Run(), kIdCancel);
    EXPECT_FALSE(stillOpen);
}

