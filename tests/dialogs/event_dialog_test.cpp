/*
 * Exercises the Sample Event and Flag Event property dialogs against a diagram of two signals, A
 * and B, with one sample event and one flag event built in the fixture. The settings are pointed
 * at a temporary per-process file, so that the flag type list a test edits starts from the
 * defaults and is deleted afterwards. Typed queues a script that may pick a trigger, types values
 * and presses OK, then opens the event's dialog and returns the messages that attempt showed. The
 * tests cover the live texts, the order in which checks refuse, exact preservation of untouched
 * times, add versus edit on Apply, flag type list editing and deletion.
 */
#include <filesystem>

#include "dialogs/event_prop_dlg.h"
#include "dialogs/flag_types.h"
#include "document/app_services.h"
#include "document/drivers/object_drivers.h"
#include "document/edit_history.h"
#include "settings/settings_store.h"
#include "tests/dialogs/dialog_fixture.h"

namespace {

class EventDialog : public DialogTest {
protected:
    EventDialog() {
        // The process id keeps concurrent test processes from sharing the file, and removing it
        // first drops anything an earlier run left behind.
        store = std::filesystem::temp_directory_path() / ("velmora-events-" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(store);
        SetSettingsFilePaths(store.string(), "");
        // A rises at 10 and ends at 100.
        a = AddSignal("A", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 70}});  // rises at 10
        // B rises at 5 and 25, falls at 15 and 35, ends at 45.
        b = AddSignal("B", {{kStateLow, 5}, {kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}, {kStateLow, 10}});
        // Fresh lists hold only the events built here.
        doc.m_sampleEvents = ListCreate();
        sample = NewSampleEvent();
        CopyName(sample->name, "S");
        CopyName(sample->triggerRow, "A");
        CopyName(sample->secondRow, "B");
        sample->edge = 1;
        // 35.4 ns is shown as "35" in the dialog, but it must survive an OK that leaves it
        // untouched.
        sample->time = 35.4 * kNs;
        sample->startOffset = 2 * kNs;
        sample->boxMin = 1 * kNs;
        // Box Width is shown as boxMin plus boxMax: 1 + 3 gives "Box Width : 4 ns".
        sample->boxMax = 3 * kNs;
        ListAppend(doc.m_sampleEvents, sample);
        doc.m_flagEvents = ListCreate();
        flag = NewFlagEvent();
        CopyName(flag->name, "Pause1");
        CopyName(flag->flagType, "Pause");
        CopyName(flag->triggerRow, "A");
        CopyName(flag->hostRow, "B");
        // The flag's dialog opens showing this time, "20".
        flag->time = 20 * kNs;
        ListAppend(doc.m_flagEvents, flag);
    }
    // Clearing the paths before deleting the file keeps later tests off this file.
    ~EventDialog() override {
        SetSettingsFilePaths("", "");
        std::filesystem::remove(store);
    }
    // A trigger of 0 selects nothing and leaves the trigger as the event has it.
    std::vector<std::string> TypedSample(std::vector<std::pair<int, const char*>> typed, int trigger = 0) {
        return Typed(typed, trigger, sample_dlg::kTrigger, [&] { EditSampleEventProperties(doc, sample); });
    }
    std::vector<std::string> TypedFlag(std::vector<std::pair<int, const char*>> typed, int trigger = 0) {
        return Typed(typed, trigger, flag_dlg::kTrigger, [&] { EditFlagEventProperties(doc, flag); });
    }
    std::vector<std::string> Typed(std::vector<std::pair<int, const char*>> typed, int trigger, int triggerId,
                                   const std::function<void()>& open) {
        // Clearing first makes the returned texts only those of this attempt.
        messages.Clear();
        // The script captures by value, so it holds its own copies of typed and the trigger index.
        host.Then([=](Dialog& d) {
            if (trigger) d.Select(triggerId, trigger);
            for (auto [id, text] : typed) d.Type(id, text);
            d.Press(kIdOk);
        });
        open();
        return Shown();
    }
    std::filesystem::path store;
    Waveform* a;
    Waveform* b;
    SampleEvent* sample;
    FlagEvent* flag;
};

// Only what the texts show is tested here; the script never presses OK.
TEST_F(EventDialog, SampleTextsFollowTheTriggerTheEdgeKindAndTheNumbers) {
    using namespace sample_dlg;
    using event_dlg::kEndLine, event_dlg::kStartLine, event_dlg::kEndUnit;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.State(kTrigger).items, (std::vector<std::string>{"Unclocked", "A", "B"}));
        EXPECT_EQ(d.Text(kEndCaption), "Ending Time");
        EXPECT_EQ(d.Text(kEnd), "35");
        EXPECT_EQ(d.Text(kEndUnit), "ns");
        EXPECT_FALSE(d.IsEnabled(kEdgeKind));
        // A's edge at 10 plus the 2 ns offset is shown as "10+2".
        EXPECT_EQ(d.Text(kStartLine), "Signal: A   Edge : 10+2 ns");
        EXPECT_EQ(d.Text(kEndLine), "Signal: B   Time : 35 ns");
        EXPECT_EQ(d.Text(kBoxWidth), "Box Width : 4 ns");
        // With B as the trigger, the end becomes a count of B's transitions, and the edge kind is
        // enabled.
        d.Select(kTrigger, 2);
        EXPECT_EQ(d.Text(kEndCaption), "Number of transitions");
        EXPECT_EQ(d.Text(kEnd), "1");
        EXPECT_TRUE(d.IsEnabled(kEdgeKind));
        // Counting after A's edge at 10, B's first rise is at 25 and its first fall is at 15.
        d.Select(kEdgeKind, 1);
        EXPECT_EQ(d.Text(kEndLine), "Signal: B   Edge : 25 ns");
        d.Select(kEdgeKind, 2);
        d.Type(kEnd, "1");
        EXPECT_EQ(d.Text(kEndLine), "Signal: B   Edge : 15 ns");
        d.Type(kEnd, "2");
        d.Select(kTrigger, 0);  // the time last found
        EXPECT_EQ(d.Text(kEnd), "25");
        d.Select(kTrigger, 2);  // the count the dialog started with
        EXPECT_EQ(d.Text(kEnd), "1");
        d.Type(kOffset, "0");
        EXPECT_EQ(d.Text(kStartLine), "Signal: A   Edge : 10 ns");
        // With boxMin 1 and a typed limit of 7, the width becomes 1 + 7 = 8.
        d.Type(kBoxMax, "7");
        EXPECT_EQ(d.Text(kBoxWidth), "Box Width : 8 ns");
    });
    EditSampleEventProperties(doc, sample);
    // No OK was pressed, so no step was recorded.
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
}

TEST_F(EventDialog, SampleChecksRefuseInOrderAndAnUntouchedTimeIsKeptExactly) {
    using namespace sample_dlg;
    using V = std::vector<std::string>;
    // Both fields are invalid, but only the offset's message shows, because the offset is checked
    // first.
    EXPECT_EQ(TypedSample({{kOffset, "x"}, {kBoxMin, "-1"}}), V{"'Offset' should be numeric and not negative"});
    EXPECT_EQ(TypedSample({{kBoxMax, "-1"}}), V{"'Box Limit' should be numeric and not negative"});
    EXPECT_EQ(TypedSample({{kEnd, "-3"}}), V{"'Time' should be numeric and not negative"});
    EXPECT_EQ(TypedSample({{kEnd, "x"}}, 2), V{"'Number of transitions' should be numeric and not negative"});
    EXPECT_EQ(TypedSample({{kOffset, "995"}}), V{"Specified Starting Time greater than End Diagram"});
    EXPECT_EQ(TypedSample({{kEnd, "5"}}), V{"Specified Ending Time less than Start Signal Time"});
    // B ends at 45, so an end time of 46 is past it.
    EXPECT_EQ(TypedSample({{kEnd, "46"}}), V{"Specified Ending Time greater than End Signal Max Time"});
    // None of the refusals recorded a step.
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
    // Only the name changed, so the time keeps its 35.4 ns instead of the shown "35", and the
    // offset is kept too.
    EXPECT_EQ(TypedSample({{kName, "S2"}}), V{});
    EXPECT_DOUBLE_EQ(sample->time, 35.4 * kNs);
    EXPECT_DOUBLE_EQ(sample->startOffset, 2 * kNs);
    EXPECT_EQ(UndoText(), "Edit Sample Event");
    EXPECT_EQ(TypedSample({{kEnd, "40"}}), V{});
    EXPECT_DOUBLE_EQ(sample->time, 40 * kNs);
}

// An empty trigger row and a second row that no longer exists leave no row to bound the end, so
// 500 passes and the missing row's name is cleared.
TEST_F(EventDialog, EventsWhoseRowsAreGoneOpenAndCheckWithoutThem) {
    CopyName(sample->triggerRow, "");
    CopyName(sample->secondRow, "gone");
    CopyName(flag->hostRow, "gone");
    EXPECT_EQ(TypedSample({{sample_dlg::kEnd, "500"}}), std::vector<std::string>{});
    EXPECT_STREQ(sample->secondRow, "");
    EXPECT_EQ(TypedFlag({{flag_dlg::kEnd, "500"}}), std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(flag->time, 500 * kNs);
}

TEST_F(EventDialog, ANewEventIsAddedOnceThenEdited) {
    // With no list at all, the first commit has to create it.
    ListDestroy(doc.m_sampleEvents, FreeSampleEvent);  // the first event makes the list
    doc.m_sampleEvents = nullptr;
    CSampleEventPropDlg dlg;
    dlg.m_document = &doc;
    dlg.m_labelTypes = EventLabelChoices();
    dlg.m_startWaveform = a;
    dlg.m_startEdge = 1;
    dlg.m_endText = "30";
    dlg.m_endTime = 30 * kNs;
    dlg.m_name = "S";
    // Apply commits through this callback, so a test can press Apply more than once on the same
    // dialog.
    dlg.SetApplyCallback([&] { return CommitSampleEventPropDlg(doc, dlg); });
    dlg.Open();
    // An event not yet in the document cannot be deleted.
    EXPECT_FALSE(dlg.IsEnabled(sample_dlg::kDelete));
    dlg.Type(sample_dlg::kName, "T");
    dlg.Press(sample_dlg::kApply);
    EXPECT_EQ(UndoText(), "Add Sample Event");
    dlg.Type(sample_dlg::kName, "U");
    // The second Apply edits the event the first one added, leaving a single event in the list.
    dlg.Press(sample_dlg::kApply);
    EXPECT_EQ(UndoText(), "Edit Sample Event");
    EXPECT_EQ(ListCount(doc.m_sampleEvents), 1);
    SampleEvent* other = NewSampleEvent();
    CopyName(other->name, "S");
    ListAppend(doc.m_sampleEvents, other);
    // "s" clashes with the other event's "S", so names are compared without regard to case.
    dlg.Type(sample_dlg::kName, "s");  // the other event's
    dlg.Press(sample_dlg::kApply);
    EXPECT_EQ(Shown(), std::vector<std::string>{"This name is already in use. Choose a different one"});
}

TEST_F(EventDialog, FlagTypesAreAddedRenumberedAndWaitStays) {
    using namespace flag_dlg;
    // A type outside the list is appended to the choices, so the flag's own type can still be
    // shown.
    CopyName(flag->flagType, "Custom");
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.State(kType).items,
                  (std::vector<std::string>{"Wait", "Pause", "Idle", "Stop", "Interrupt", "Alert", "Custom"}));
        EXPECT_EQ(d.Text(kType), "Custom");
        d.Press(kDeleteType);  // not in the user's list: the list stays
        d.Type(kType, "Reset");
        // The typed type is added to the list and becomes the selection.
        d.Press(kAddType);
        EXPECT_EQ(d.Text(kType), "Reset");
        d.Select(kType, 2);
        // Choosing a type renames the flag after it, as Idle1.
        EXPECT_EQ(d.Text(kName), "Idle1");
        d.Press(kDeleteType);
        // Deleting the selected Idle moves the selection to Wait, and deleting Wait leaves it in
        // place.
        EXPECT_EQ(d.Text(kType), "Wait");
        d.Press(kDeleteType);
        EXPECT_EQ(d.Text(kType), "Wait");
        d.Select(kType, 1);
        d.Press(kIdOk);
    });
    EditFlagEventProperties(doc, flag);
    // The stored list keeps Wait and Reset and loses Idle; Custom was never in the user's list.
    EXPECT_EQ(ReadFlagTypes(), (std::vector<std::string>{"Wait", "Pause", "Stop", "Interrupt", "Alert", "Reset"}));
    EXPECT_STREQ(flag->flagType, "Pause");
    EXPECT_STREQ(flag->displayName, "Pause2");  // choosing the type names the flag anew
    // The type chosen at OK becomes the default for new flags.
    EXPECT_EQ(App().Settings().DefaultFlagType, "Pause");
    EXPECT_EQ(UndoText(), "Edit Flag");
}

TEST_F(EventDialog, FlagTimeTextsAndChecks) {
    using namespace flag_dlg;
    using event_dlg::kStartLine;
    using V = std::vector<std::string>;
    host.Then([](Dialog& d) {
        EXPECT_EQ(d.Text(kEnd), "20");
        EXPECT_EQ(d.Text(kStartLine), "Signal: A   Edge : 20 ns");
        d.Type(kOffset, "3");
        d.Type(kEnd, "30");
        // The start line shows the typed end, 30, plus the 3 ns offset.
        EXPECT_EQ(d.Text(kStartLine), "Signal: A   Edge : 30+3 ns");
        d.Select(kTrigger, 2);
        d.Select(kEdgeKind, 2);
        EXPECT_EQ(d.Text(kStartLine), "Signal: A   Edge : 35+3 ns");  // B's next transition after 30
    });
    EditFlagEventProperties(doc, flag);
    EXPECT_EQ(TypedFlag({{kOffset, "x"}}), V{"'Offset' should be numeric and not negative"});
    EXPECT_EQ(TypedFlag({{kEnd, "x"}}), V{"'Time' should be numeric and not negative"});
    EXPECT_EQ(TypedFlag({{kEnd, "x"}}, 2), V{"'Number of transitions' should be numeric and not negative"});
    // 990 plus the offset of 20 passes the diagram's end.
    EXPECT_EQ(TypedFlag({{kEnd, "990"}, {kOffset, "20"}}), V{"Specified Ending Time greater than End Diagram"});
    // 46 is past B's end at 45, while 44 in the next call passes.
    EXPECT_EQ(TypedFlag({{kEnd, "46"}}), V{"Specified Ending Time greater than End Signal Max Time"});
    EXPECT_EQ(ListCount(doc.History().Records()), 0);
    EXPECT_EQ(TypedFlag({{kEnd, "44"}}), V{});
    EXPECT_DOUBLE_EQ(flag->time, 44 * kNs);
    // Delete removes the flag as its own undo step.
    host.Then([](Dialog& d) { d.Press(kDelete); });
    EditFlagEventProperties(doc, flag);
    EXPECT_EQ(UndoText(), "Delete Flag");
}

TEST_F(EventDialog, ANewFlagIsNamedAfterItsTypeAndAddedOnce) {
    CFlagEventPropDlg dlg;
    dlg.m_document = &doc;
    dlg.m_labelTypes = EventLabelChoices();
    dlg.m_startWaveform = a;
    dlg.m_flagType = "Pause";
    dlg.m_time = 12 * kNs;
    dlg.SetApplyCallback([&] { return CommitFlagEventPropDlg(doc, dlg); });
    dlg.Open();
    // The name is the type followed by the first number not yet taken; Pause1 belongs to the
    // fixture's flag.
    EXPECT_EQ(dlg.Text(flag_dlg::kName), "Pause2");  // Pause1 is taken
    dlg.Press(flag_dlg::kApply);
    dlg.Type(flag_dlg::kName, "Stop");
    dlg.Press(flag_dlg::kApply);
    // The first Apply added the flag and the second edited it, so the list holds the fixture's
    // flag and this one.
    EXPECT_EQ(ListCount(doc.m_flagEvents), 2);
    EXPECT_EQ(UndoText(), "Edit Flag");
}
}  // namespace
