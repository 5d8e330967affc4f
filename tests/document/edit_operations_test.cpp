// What the edit operations record and what particular actions do: questions about derived
// clocks, selections, snapping, pulses, dragged edges, state cycles, conversions, relationship
// deletion, ruler graduations, box resizing and search and replace.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/change_set.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/diagram_view_sink.h"
#include "document/drivers/shape_drivers.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/modified_state.h"
#include "document/object_copies.h"
#include "platform/message_service.h"
#include "tests/document/edit_fixture.h"

namespace {

Waveform* AddClock(EditTest& t, const char* name, const char* source) {
    Waveform* w = NewWaveform();
    w->kind = kKindClock;
    CopyName(w->name, name);
    CopyName(w->sourceClock, source);
    w->height = 700;
    w->condensed = 1;
    w->clockPeriod = 20 * kNs;
    w->dutyCycle = 50;
    w->frequencyFactor = 1.0;
    ListAppend(t.d.m_waveforms, w);
    return w;
}

ListHeader* ListOf(std::initializer_list<void*> items) {
    ListHeader* list = ListCreate();
    for (void* item : items) ListAppend(list, item);
    return list;
}

}  // namespace

// ---- derived clocks ----

TEST_F(EditTest, CancellingTheDeleteOfABaseClockChangesNothing) {
    AddClock(*this, "base", "");
    Waveform* d1 = AddClock(*this, "d1", "base");
    Waveform* d2 = AddClock(*this, "d2", "BASE");
    ScopedMessageCapture messages;
    messages.Answer(kAnswerNo);
    messages.Answer(kAnswerCancel);
    doc.Edits().DeleteWaveform("base");
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[0].caption, "Derived Signal notification");
    EXPECT_EQ(messages.Messages()[0].text,
              "'d1' is a derived clock from 'base', do you want to continue?\nClick YES to delete 'base' and its "
              "derived clock 'd1'\nClick NO to delete 'base' and Keep 'd1' as a base Clock\n");
    EXPECT_EQ(messages.Messages()[0].flags, kMsgYesNoCancel | kMsgIconQuestion);
    // The earlier No is not applied either: the delete did not go ahead.
    EXPECT_STREQ(d1->sourceClock, "base");
    EXPECT_STREQ(d2->sourceClock, "BASE");
    EXPECT_EQ(d1->deletionMark + d2->deletionMark, 0);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(EditTest, DeletingABaseClockKeepsTheClocksAnsweredNo) {
    AddClock(*this, "base", "");
    AddClock(*this, "d1", "base");
    Waveform* d2 = AddClock(*this, "d2", "base");
    ScopedMessageCapture messages;
    messages.Answer(kAnswerYes);
    messages.Answer(kAnswerNo);
    doc.Edits().DeleteWaveform("base");
    EXPECT_EQ(FindWaveformByName("base", doc.m_waveforms), nullptr);
    EXPECT_EQ(FindWaveformByName("d1", doc.m_waveforms), nullptr) << "deleted with its base";
    EXPECT_STREQ(d2->sourceClock, "") << "kept as a base clock";
    doc.History().Undo();
    EXPECT_NE(FindWaveformByName("base", doc.m_waveforms), nullptr);
    SListNode* back = FindWaveformByName("d1", doc.m_waveforms);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(static_cast<Waveform*>(back->item)->sourceClock, "base");
    EXPECT_STREQ(d2->sourceClock, "");
    EXPECT_TRUE(doc.IsModified()) << "the cleared source is a change outside the history";
}

TEST_F(EditTest, ConvertingClocksAsksAccordingToTheirDerivation) {
    Waveform* base = AddClock(*this, "base", "");
    Waveform* derived = AddClock(*this, "derived", "base");
    Waveform* lone = AddClock(*this, "lone", "");
    CopyName(doc.m_diagramSettings.markedWaveform, "base");
    ScopedMessageCapture messages;

    messages.Answer(kAnswerNo);
    doc.Edits().ConvertWaveform(derived, kKindSignal);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"This Clock is a derived clock from 'base', do you want "
                                                         "to continue?\n"});
    EXPECT_EQ(derived->kind, kKindClock);

    messages.Clear();
    messages.Answer(kAnswerNo);
    doc.Edits().ConvertWaveform(base, kKindSignal);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"All clocks derived from this one will be converted to "
                                                         "Base Clock\nDo you want to Continue ?"});
    EXPECT_STREQ(derived->sourceClock, "base");
    EXPECT_EQ(base->kind, kKindClock);

    messages.Clear();
    messages.Answer(kAnswerYes);
    doc.Edits().ConvertWaveform(base, kKindSignal);
    EXPECT_EQ(base->kind, kKindSignal);
    EXPECT_STREQ(derived->sourceClock, "");
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");

    messages.Clear();
    doc.Edits().ConvertWaveform(lone, kKindBus);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(lone->kind, kKindBus);
}

// The Snap to Clock mark on a clock goes with its conversion, into a signal, a bus or a ruler
// alike: undo gives it back with the clock, redo takes it again.
TEST_F(EditTest, UndoOfConvertingTheSnapClockGivesItsMarkBack) {
    AddClock(*this, "ck", "");
    CopyName(doc.m_diagramSettings.markedWaveform, "ck");
    doc.Layout().RecalcLayout(1);
    for (std::int32_t kind : {kKindSignal, kKindBus, kKindCustomRuler}) {
        SCOPED_TRACE(kind);
        const std::vector<std::uint8_t> before = Snapshot();
        doc.Edits().ConvertWaveform(RowNamed("ck"), kind);
        ASSERT_STREQ(doc.History().UndoDescription(), "Convert signal 'ck'");
        EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");
        ExpectUndoAndRedoExact(before);
        EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");
        doc.History().Undo();
        EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "ck");
    }
}

TEST_F(EditTest, ConvertRefusesKindsThatAreNoRows) {
    for (int kind : {4, 5, 6, 51, -1}) doc.Edits().ConvertWaveform(a, kind);
    EXPECT_EQ(a->kind, kKindSignal);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
}

TEST_F(EditTest, ConvertClockWithOffsetStartsTheSignalWithItsOffset) {
    Waveform* clk = AddClock(*this, "ck", "");
    clk->clockOffset = 5 * kNs;
    clk->initialState = kStateHigh;
    BuildClockEdgesByHand(clk, doc.m_diagramSettings.endOfDiagram, kNs);
    const std::int32_t records = ListCount(clk->edges);
    doc.Edits().ConvertWaveform(clk, kKindSignal);
    ASSERT_EQ(ListCount(clk->edges), records + 1);
    const Edge* first = static_cast<Edge*>(SFirst(clk->edges)->item);
    EXPECT_DOUBLE_EQ(first->duration, 5 * kNs);
    EXPECT_EQ(first->state, kStateHigh);
    doc.History().Undo();
    EXPECT_EQ(clk->kind, kKindClock);
    EXPECT_EQ(ListCount(clk->edges), records);
}

TEST_F(EditTest, ConvertToRulerMakesGraduationsAtGridEdgesAndUndoPutsTheRowBack) {
    a->gridShown = 1;
    a->gridEdges = 16 | 1;
    MarkGridEdges(a);  // all three records
    const auto order = RowNames();
    doc.Edits().ConvertWaveform(a, kKindCustomRuler);
    SListNode* n = FindCustomRulerByName("@&-Ruler2", doc.m_waveforms, 0);
    ASSERT_NE(n, nullptr);
    auto* r = static_cast<CustomRuler*>(n->item);
    EXPECT_EQ(r->steps, 3);
    std::vector<double> times;
    for (RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) times.push_back(g->time / kNs);
    EXPECT_EQ(times, (std::vector<double>{0, 10, 30}));
    EXPECT_EQ(RowNames()[0], "@&-Ruler2") << "in the row's place";
    doc.History().Undo();
    EXPECT_EQ(RowNames(), order);
    EXPECT_EQ(FindCustomRulerByName("@&-Ruler2", doc.m_waveforms, 0), nullptr);
    doc.History().Redo();
    EXPECT_EQ(RowNames()[0], "@&-Ruler2");
}

// ---- selections ----

TEST_F(EditTest, DeleteSelectionOfOneObjectUsesItsOwnDelete) {
    ListHeader* selection = ListOf({drawing});
    EXPECT_EQ(doc.Edits().DeleteSelection(&selection), 0);
    EXPECT_EQ(selection, nullptr);
    EXPECT_STREQ(doc.History().UndoDescription(), "Delete Draw");
    EXPECT_EQ(ListCount(doc.m_drawings), 0);

    selection = ListOf({b, separator});
    doc.Edits().DeleteSelection(&selection);
    EXPECT_STREQ(doc.History().UndoDescription(), "Del Waveforms");
    auto* act = static_cast<EditAction*>(doc.History().CurrentNode()->item);
    std::vector<std::string> names;
    for (char* name : SItems<char>(act->target.List())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"b", "@&-Spacer1"}));
}

TEST_F(EditTest, SelectionContentFollowsTheLastDrawingOrAnnotation) {
    struct Case {
        std::vector<void*> items;
        std::int32_t content;
        std::vector<std::string> names;
    } cases[] = {
        {{a, b, annotation}, 2, {"a", "b", "@&-Annot1"}},
        {{annotation, drawing}, 1, {"@&-Annot1", "@&-Draw1"}},
        {{ruler, separator}, 0, {"@&-Ruler1", "@&-Spacer1"}},
    };
    for (const Case& c : cases) {
        ListHeader* selection = ListCreate();
        for (void* item : c.items) ListAppend(selection, item);
        std::int32_t content = -1;
        ListHeader* names = doc.Edits().SelectionToNameList(selection, &content);
        std::vector<std::string> got;
        for (char* name : SItems<char>(names)) got.push_back(name);
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(got, c.names);
        FreeSimpleList(names);
        ListDestroy(selection, nullptr);
    }
}

TEST_F(EditTest, DroppedAboveTheFirstRowStaysBelowTheTimeScale) {
    EXPECT_EQ(doc.Edits().SnapVerticalPosition(0), 1900);
    EXPECT_EQ(doc.Edits().SnapVerticalPosition(100), 1900);
    doc.Edits().MoveFlagEvent(flag, 10);
    EXPECT_EQ(flag->storedTop, 1900);
}

// ---- waveform actions ----

TEST_F(EditTest, AddPulseWidthComesFromTheUncertainties) {
    struct Case {
        double offset;
        std::vector<double> durations;
    } cases[] = {{3, {3, 3, 4}}, {9, {9, 3, 1}}};
    for (const Case& c : cases) {
        Waveform* w = AddSignal(("p" + std::to_string(static_cast<int>(c.offset))).c_str(), {{kStateHigh, 10}});
        w->fallingMax = 1 * kNs;
        w->risingMin = 1 * kNs;
        doc.Edits().AddPulse(w, 0, c.offset * kNs);
        EXPECT_EQ(Durations(w), c.durations) << "offset " << c.offset;
        EXPECT_EQ(States(w), (std::vector<std::int32_t>{kStateHigh, kStateLow, kStateHigh}));
        doc.History().Undo();
        EXPECT_EQ(Durations(w), std::vector<double>{10});
    }
}

TEST_F(EditTest, PulseThatPushesEdgesADelayTiesIsRefused) {
    // p: high 10, low 20, high 30 (transitions 1, 3, 5 at 10, 30, 60); q: low 10, high 40 (1, 3 at
    // 10, 50). A pulse at 19.5 into p's low state leaves it no rest: p's later edges move on 1.5.
    struct Case {
        const char* what;
        const char* from;
        std::int32_t fromEdge;
        const char* to;
        std::int32_t toEdge;
        const char* value;
        double offset;
        bool added;
    } cases[] = {
        {"starts on a pushed edge", "p", 3, "q", 3, "20", 19.5, false},
        {"ends on a pushed edge", "q", 1, "p", 3, "20", 19.5, false},
        {"both ends pushed", "p", 3, "p", 5, "30", 19.5, true},
        {"neither end pushed", "p", 1, "q", 3, "40", 19.5, true},
        {"the pulse fits its state", "q", 1, "p", 3, "20", 5, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string suffix = std::to_string(n++);
        Waveform* p = AddSignal(("p" + suffix).c_str(), {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        Waveform* q = AddSignal(("q" + suffix).c_str(), {{kStateLow, 10}, {kStateHigh, 40}});
        Waveform* from = c.from[0] == 'p' ? p : q;
        Waveform* to = c.to[0] == 'p' ? p : q;
        Relationship* delay = AddDelay(("D" + suffix).c_str(), from->name, c.fromEdge, to->name, c.toEdge, c.value);
        const std::vector<std::uint8_t> before = Snapshot();
        app.status.Hint("Ready");
        doc.Edits().AddPulse(p, 2, c.offset * kNs);
        EXPECT_EQ(Durations(p).size(), c.added ? 5u : 3u) << c.what;
        EXPECT_EQ(app.status.Shown(), c.added ? "Ready"
                                              : "Pulse not added: it would move edges a delay ties to another row. "
                                                "Release it earlier in the state, or lengthen the state first")
            << c.what;
        const double held = GetEdgeTime(to, delay->endEdge) - GetEdgeTime(from, delay->startEdge);
        EXPECT_DOUBLE_EQ(held, std::stod(c.value) * kNs) << c.what;
        if (c.added) doc.History().Undo();
        EXPECT_TRUE(Snapshot() == before) << c.what << ": the diagram is not as before the pulse";
    }
}

TEST_F(EditTest, DraggedEdgeUndoRedoUndo) {
    // A drag of transition 1 from 10 to 15 ends: the record makes the move.
    doc.Edits().EditEdge(a, 0, 15);
    EXPECT_EQ(Durations(a), (std::vector<double>{15, 15, 30})) << "recording moves the transition";
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
    doc.History().Redo();
    EXPECT_EQ(Durations(a), (std::vector<double>{15, 15, 30}));
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));

    // The end of the row dragged from 60 to 65: there is no record after the transition.
    doc.Edits().EditEdge(a, 4, 65);
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 35}));
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
    doc.History().Redo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 35}));
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
}

TEST_F(EditTest, EdgeMovedByTheDragItselfIsRecordedAsPerformed) {
    // The drag moved transition 1 from 10 to 15 as it went.
    Commit drag(doc);
    drag.Open();
    for (SListNode* n : {SFirst(a->edges), SFirst(a->edges)->next}) {
        drag.Modify(a, static_cast<Edge*>(n->item));
        static_cast<Edge*>(n->item)->duration = 15 * kNs;
    }
    doc.Edits().EditEdgeDragged(drag, a);
    EXPECT_EQ(Durations(a), (std::vector<double>{15, 15, 30})) << "recording moves nothing more";
    EXPECT_STREQ(doc.History().UndoDescription(), "Edit Edge");
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));
    doc.History().Redo();
    EXPECT_EQ(Durations(a), (std::vector<double>{15, 15, 30}));
    doc.History().Undo();
    EXPECT_EQ(Durations(a), (std::vector<double>{10, 20, 30}));

    // Only kinds whose undo needs nothing from perform may be recorded as performed.
    const auto snapshot = Snapshot();
    Commit(doc).Stage(EditRequest(kActMoveDrawing).TargetLive(drawing).Times(5 * kNs)).PushPerformed();
    EXPECT_STREQ(doc.History().RedoDescription(), "Edit Edge") << "nothing was recorded";
    EXPECT_EQ(Snapshot(), snapshot);
}

TEST_F(EditTest, StateLevelCycleSkipsValidBesideABounce) {
    static_cast<Edge*>(SFirst(c->edges)->item)->state = kStateHighZ;  // followed by the bounce
    static_cast<Edge*>(SFirst(b->edges)->item)->state = kStateHighZ;
    doc.Edits().SetStateLevel(c, 0, -1);
    doc.Edits().SetStateLevel(b, 0, -1);
    EXPECT_EQ(States(c)[0], kStateHigh);
    EXPECT_EQ(States(b)[0], kStateValid);
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(States(c)[0], kStateHighZ);
    doc.History().Redo();
    doc.History().Redo();
    EXPECT_EQ(States(c)[0], kStateHigh) << "redo sets the state found, without stepping again";
    EXPECT_EQ(States(b)[0], kStateValid);
}

// A state's level changed, undone and redone finds its row through the document's index of row
// names: none of the steps walks the rows by name, however many there are.
TEST_F(EditTest, StateLevelStepsFindTheirRowWithoutWalkingTheRows) {
    const std::uint64_t walks = RowNameWalks();
    doc.Edits().SetStateLevel(b, 2, -1);  // the second state: high to low
    doc.History().Undo();
    doc.History().Redo();
    doc.History().Undo();
    EXPECT_EQ(RowNameWalks(), walks);
    EXPECT_EQ(States(b), (std::vector<std::int32_t>{kStateLow, kStateHigh}));
    doc.History().Redo();
    EXPECT_EQ(States(b)[1], kStateLow);
}

// A level changed in place reaches the views as a change of its one row, so that a window lays
// out and paints again only that row; one that merges states (and so moves what hangs on them)
// is a change of everything.
TEST_F(EditTest, StateLevelStepsTellTheViewsWhatChanged) {
    struct Sink : DiagramViewSink {
        void OnDiagramChanged(const ChangeSet& change) override { changes.push_back(change); }
        void RedrawWaveformRow(Waveform* w, bool) override { redrawn.push_back(w); }
        std::vector<ChangeSet> changes;
        std::vector<Waveform*> redrawn;
    } view;
    doc.AddView(&view);
    doc.Edits().SetStateLevel(b, 2, kStateHighZ);
    doc.History().Undo();
    doc.History().Redo();
    ASSERT_EQ(view.changes.size(), 3u);
    for (const ChangeSet& change : view.changes) {
        EXPECT_FALSE(change.whole);
        EXPECT_EQ(change.rows, (std::vector<const Waveform*>{b}));
    }
    EXPECT_TRUE(view.redrawn.empty()) << "a redrawn row makes a window lay out everything again";

    view.changes.clear();
    doc.Edits().SetStateLevel(a, 2, kStateHigh);  // between two high states: they merge
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_TRUE(view.changes[0].whole);
    doc.RemoveView(&view);
}

// States merged by a level change take the relationships on the transitions between them; undo
// gives each back at its place in the list, which decides the lanes they are drawn in.
TEST_F(EditTest, UndoOfMergedStatesPutsRelationshipsBackInTheirPlaces) {
    AddRelationship("Other", kRelMeasure, "b", 1, "c", 1, nullptr);
    AddRelationship("Later", kRelMeasure, "b", 1, "a", 3, nullptr);
    auto names = [&] {
        std::vector<std::string> out;
        for (const Relationship* r : SItems<const Relationship>(doc.m_relationships)) out.push_back(r->name);
        return out;
    };
    const std::vector<std::string> before = names();
    doc.Edits().SetStateLevel(a, 2, kStateHigh);
    ASSERT_EQ(names(), (std::vector<std::string>{"Other"}));
    doc.History().Undo();
    EXPECT_EQ(names(), before);
    doc.History().Redo();
    doc.History().Undo();
    EXPECT_EQ(names(), before);
}

// Every edit of a state that takes a transition away (a level change, the State dialog, a
// delete) takes off in its step what hung there: a delay with the band it set, a sample event,
// an annotation's tie; the status line names them until Undo puts them back.
TEST_F(EditTest, AStateEditTakesOffWhatHangsOnTheTransitionsItTakesAway) {
    const struct {
        const char* name;
        std::function<void(EditTest&)> edit;
    } cases[] = {
        {"Modif State level", [](EditTest& t) { t.d.Edits().SetStateLevel(t.a, 0, kStateLow); }},
        {"Edit State",
         [](EditTest& t) {
             Edge* edited = CopyEdge(FindEdgeByIndex(t.a, 0));
             edited->state = kStateLow;
             Commit(t.d).Stage(EditRequest(kActEditState).TargetName("a").With(edited)).Push();
         }},
        {"Del State", [](EditTest& t) { t.d.Edits().DeleteState(t.a, 0); }},  // High made Low
    };
    // On a's fall at 10, which each edit takes away: a delay from b with a band, a sample event,
    // a note; the measure from a's fall at 10 goes too, the one to b stays.
    doc.Edits().InsertRelationship(MakeRelationship("D1", kRelDelay, "b", 1, "a", 1, "0,2"));
    sample->edge = 1;
    annotation->attachMode = 1;
    CopyName(annotation->rowName, "a");
    annotation->edgeIndex = 1;
    AddRelationship("Stays", kRelMeasure, "b", 1, "a", 3, nullptr);
    doc.History().Clear();
    ASSERT_GT(FindEdgeByIndex(a, 2)->maxUncertainty, 0.0);
    const std::string notice =
        "Transitions no longer shown on a: taken off with them: Measure1, D1, SampleEvent1, an annotation (Undo puts them "
        "back)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = Snapshot();
        c.edit(*this);
        EXPECT_EQ(UndoText(), c.name);
        EXPECT_EQ(FindRelationshipByName("D1", doc.m_relationships), nullptr);
        EXPECT_EQ(FindRelationshipByName("Measure1", doc.m_relationships), nullptr);
        EXPECT_NE(FindRelationshipByName("Stays", doc.m_relationships), nullptr);
        EXPECT_EQ(ListCount(doc.m_sampleEvents), 0);
        EXPECT_EQ(annotation->attachMode, 0);
        EXPECT_EQ(FindEdgeByIndex(a, 2)->maxUncertainty, kUncertaintyUnset) << "the band goes with its delay";
        EXPECT_EQ(app.status.Shown(), notice);
        ExpectUndoAndRedoExact(before);
        doc.History().Undo();
        EXPECT_EQ(app.status.Shown(), "Ready");
        EXPECT_EQ(Snapshot(), before);
    }
}

// A state put beside one of its own level takes away the transition between them: a state
// appended after two Highs (it takes the level before the last), a bounce put right after a
// bounce. What hung there goes in the same step.
TEST_F(EditTest, AStateAddedBesideItsLikeTakesOffWhatHangsOnTheTransitionBetween) {
    const struct {
        const char* name;
        std::int32_t transition;  // of c: Low, Bounce, High, High
        std::function<void(EditTest&)> edit;
    } cases[] = {
        {"Add State", 7, [](EditTest& t) { t.d.Edits().AddState(t.c, 10 * kNs); }},
        {"Add Bounce", 3,
         [](EditTest& t) {
             Edge* bounce = NewDefaultBounce(t.d, 4);
             bounce->duration = 2 * kNs;
             t.d.Edits().AddContactBounce(t.c, bounce);
         }},
    };
    Relationship* r = AddRelationship("OnC", kRelMeasure, "b", 1, "c", 1, nullptr);
    CopyName(sample->triggerRow, "c");
    annotation->attachMode = 1;
    CopyName(annotation->rowName, "c");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r->endEdge = sample->edge = annotation->edgeIndex = c.transition;
        doc.History().Clear();
        const auto before = Snapshot();
        c.edit(*this);
        EXPECT_EQ(UndoText(), c.name);
        EXPECT_EQ(FindRelationshipByName("OnC", doc.m_relationships), nullptr);
        EXPECT_EQ(ListCount(doc.m_sampleEvents), 0);
        EXPECT_EQ(annotation->attachMode, 0);
        EXPECT_EQ(app.status.Shown(),
                  "Transitions no longer shown on c: taken off with them: OnC, SampleEvent1, an annotation (Undo puts them "
                  "back)");
        ExpectUndoAndRedoExact(before);
        doc.History().Undo();
        EXPECT_EQ(app.status.Shown(), "Ready");
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(EditTest, MoveRowThereAndBack) {
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"a", "b", "c", "@&-Ruler1", "@&-Spacer1"}));
    doc.Edits().MoveWaveform("a", "c");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"b", "c", "a", "@&-Ruler1", "@&-Spacer1"}));
    doc.History().Undo();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"a", "b", "c", "@&-Ruler1", "@&-Spacer1"}));
    doc.History().Redo();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"b", "c", "a", "@&-Ruler1", "@&-Spacer1"}));
    doc.Edits().MoveWaveform("@&-Spacer1", nullptr);
    EXPECT_EQ(RowNames().front(), "@&-Spacer1");
}

TEST_F(EditTest, SearchAndReplaceRenamesRowsUnlessTwoWouldClash) {
    // Two rows that would both become "_1", and a name that would become empty, are refused.
    AddSignal("a_1", {});
    AddSignal("aa_1", {});
    EXPECT_EQ(doc.Edits().CanReplaceNames("a", "", 1, 0), 0);
    EXPECT_EQ(doc.Edits().CanReplaceNames("aa_1", "", 1, 0), 0);
    EXPECT_EQ(doc.Edits().CanReplaceNames("a", "b", 0, 0), 0) << "a would take b's name";
    EXPECT_EQ(doc.Edits().CanReplaceNames("_1", "_2", 0, 0), 1);
    doc.Edits().ReplaceWaveformNames("a", "", 1, 0);
    EXPECT_EQ(doc.History().UndoDescription(), nullptr) << "a clashing replacement records nothing";
    EXPECT_NE(FindWaveformByName("aa_1", doc.m_waveforms), nullptr);

    Waveform* clk = AddSignal("CLK1", {});
    Waveform* locked = AddSignal("clk2", {});
    locked->locked = 1;
    ASSERT_EQ(doc.Edits().CanReplaceNames("clk", "ck", 0, 0), 1);
    doc.Edits().ReplaceWaveformNames("clk", "ck", 0, 0);
    EXPECT_STREQ(clk->name, "ck1");
    EXPECT_STREQ(locked->name, "clk2");
    doc.History().Undo();
    EXPECT_STREQ(clk->name, "CLK1");
    doc.Edits().ReplaceWaveformNames("clk", "ck", 0, 1);
    EXPECT_STREQ(locked->name, "ck2");
}

TEST_F(EditTest, RenamesOfRowsUndoToTheDiagramAsItWas) {
    // CLK2 keeps the name of its source, a clock no longer in the diagram; DATA_2 is a bit row,
    // named after its bus.
    AddClock(*this, "CLK2", "CLK");
    doc.Timing().RegenerateClockEdges();
    AppendExpandedBus(doc, "DATA[3:0]", 3, {{kStateValid, 10}, {kStateValid, 20}}, 1);
    ASSERT_NE(FindWaveformByName("DATA_2", doc.m_waveforms), nullptr);
    AddSignal("aa", {{kStateLow, 10}});
    auto clk2 = [&] { return static_cast<Waveform*>(FindWaveformByName("CLK2", doc.m_waveforms)->item); };
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool recorded;
        const char* measureFrom;  // Measure1's start row after the edit
    };
    const Case cases[] = {
        {"replace onto the name a reference keeps",
         [&] { doc.Edits().ReplaceWaveformNames("CLK2", "CLK", 1, 0); }, true, "a"},
        {"rename onto the name a reference keeps",
         [&] {
             Waveform* edited = CopyWaveform(clk2(), 1);
             CopyName(edited->name, "CLK");
             doc.Edits().EditWaveform(edited, "CLK2", 0);
         },
         true, "a"},
        {"a bit row alone", [&] { doc.Edits().ReplaceWaveformNames("DATA_2", "DATA_", 1, 0); }, false, "a"},
        // a becomes aa as aa becomes aaaa: a reference to a takes one rename only.
        {"a row onto another's former name", [&] { doc.Edits().ReplaceWaveformNames("a", "aa", 1, 0); }, true, "aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot();
        c.edit();
        EXPECT_EQ(doc.History().UndoDescription() != nullptr, c.recorded);
        EXPECT_STREQ(measure->startRow, c.measureFrom);
        if (!c.recorded) continue;
        doc.History().Undo();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_STREQ(clk2()->sourceClock, "CLK");
        doc.History().Clear();
    }
}

TEST_F(EditTest, FixEndAndBreaksUndo) {
    flag->time = 600 * kNs;
    doc.Edits().SetDiagramEnd(400);  // before the break at 500 and the flag at 600
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 400 * kNs);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 0);
    EXPECT_EQ(ListCount(doc.m_flagEvents), 0);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(doc.m_diagramSettings.endOfDiagram, 1000 * kNs);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 1);
    EXPECT_EQ(ListCount(doc.m_flagEvents), 1);
    doc.Edits().ModifyTimeBreak(1, 2 * kNs, -1);  // no break there: nothing recorded
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
}

// Whatever hung on a transition the edit took away goes with it, so that the diagram stays one
// the file can hold; undo puts each object back at its place in its list. The transition that
// opened the state still stands (Low back to the High a keeps after its end): what hangs there
// stays, whatever the list's order.
TEST_F(EditTest, DeletingALastStateTakesWhatHangsOnItsEnd) {
    AddRelationship("Beside", kRelMeasure, "b", 1, "a", 3, nullptr);
    AddRelationship("ToEnd", kRelMeasure, "b", 1, "a", 5, nullptr);
    AddRelationship("FromEnd", kRelMeasure, "a", 5, "b", 3, nullptr);
    AddRelationship("Kept", kRelMeasure, "a", 1, "b", 3, nullptr);
    const auto before = Snapshot();
    doc.Edits().DeleteState(a, 4);  // the last record, from transition 3 to transition 5
    ASSERT_EQ(ListCount(a->edges), 2);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    for (const char* gone : {"ToEnd", "FromEnd"})
        EXPECT_EQ(FindRelationshipByName(gone, doc.m_relationships), nullptr) << gone;
    for (const char* kept : {"Beside", "Kept"})
        EXPECT_NE(FindRelationshipByName(kept, doc.m_relationships), nullptr) << kept;
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

// The state a deleted last state leaves at the row's end holds the band of a delay with a range
// that ends on the row's new last transition, as propagating the delays again would leave it; undo
// gives the row back as it was.
TEST_F(EditTest, DeletingALastStateKeepsTheBandOfADelayOnTheTransitionBefore) {
    AddRelationship("OnEnd", kRelMeasure, "b", 1, "a", 5, nullptr);  // the one beside the state that goes
    AddDelay("Ranged", "b", 1, "a", 3, "[20, 25]");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_EQ(ListCount(a->edges), 3);
    const double band = FindEdgeByIndex(a, 4)->maxUncertainty;
    ASSERT_GT(band, 0.0);
    const auto before = Snapshot();
    doc.Edits().DeleteState(a, 4);
    ASSERT_NE(FindRelationshipByName("Ranged", doc.m_relationships), nullptr);
    ASSERT_EQ(ListCount(a->edges), 3);
    const Edge* kept = FindEdgeByIndex(a, 4);
    EXPECT_EQ(kept->state, kStateHigh);  // the state a keeps after its last transition
    EXPECT_DOUBLE_EQ(kept->maxUncertainty, band);
    EXPECT_DOUBLE_EQ(GetEdgeTime(a, 5), doc.m_diagramSettings.endOfDiagram);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    EXPECT_EQ(Snapshot(), after) << "propagating the delays again changes nothing";
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EditTest, DrawingTheEndInTakesRelationshipsOnCutTransitionsInTheirOrder) {
    // a's transition 5 lies at 60 ns, beyond the new end at 25: whichever end stands there.
    AddRelationship("FromCut", kRelMeasure, "a", 5, "b", 1, nullptr);
    AddRelationship("Within", kRelMeasure, "a", 1, "b", 1, nullptr);
    AddRelationship("ToCut", kRelMeasure, "b", 1, "a", 5, nullptr);
    AddRelationship("Last", kRelMeasure, "b", 1, "a", 1, nullptr);
    TimeBreak* early = NewTimeBreak();  // listed after the break the end cuts
    early->time = 20 * kNs;
    ListAppend(doc.m_timeBreaks, early);
    const auto before = Snapshot();
    doc.Edits().SetDiagramEnd(25);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    for (const char* gone : {"FromCut", "ToCut"})
        EXPECT_EQ(FindRelationshipByName(gone, doc.m_relationships), nullptr) << gone;
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 1);
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(EditTest, AClockThatLosesEdgesTakesWhatHungOnThem) {
    Waveform* clk = AddClock(*this, "clk", "");
    AddClock(*this, "half", "clk")->frequencyFactor = 0.5;
    doc.Timing().RegenerateClockEdges();
    AddRelationship("OnClock", kRelMeasure, "clk", 181, "b", 1, nullptr);  // at 900 ns
    AddRelationship("OnDerived", kRelMeasure, "b", 1, "half", 81, nullptr);  // at 800 ns
    AddRelationship("Early", kRelMeasure, "clk", 3, "half", 3, nullptr);
    CopyName(sample->triggerRow, "half");  // a sample event and a note on the edges that go too
    sample->edge = 81;
    annotation->attachMode = 1;
    CopyName(annotation->rowName, "clk");
    annotation->edgeIndex = 181;
    const auto before = Snapshot();
    Waveform* edited = CopyWaveform(clk, 1);
    edited->clockPeriod = 40 * kNs;  // half as many edges, on both clocks
    CopyName(edited->name, "ck");     // and renamed, which the relationships taken follow on undo
    doc.Edits().EditWaveform(edited, "clk", 0);
    std::vector<std::uint8_t> after;
    ASSERT_NO_THROW(after = Snapshot());
    for (const char* gone : {"OnClock", "OnDerived"})
        EXPECT_EQ(FindRelationshipByName(gone, doc.m_relationships), nullptr) << gone;
    EXPECT_NE(FindRelationshipByName("Early", doc.m_relationships), nullptr);
    EXPECT_EQ(ListCount(doc.m_sampleEvents), 0);
    EXPECT_EQ(annotation->attachMode, 0);
    EXPECT_EQ(app.status.Shown(),
              "Transitions no longer shown on ck: taken off with them: OnClock, OnDerived, SampleEvent1, an annotation "
              "(Undo puts them back)");
    doc.History().Undo();
    EXPECT_EQ(app.status.Shown(), "Ready");
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(EditTest, InsertedDelayMovesItsEndAndUndoGivesTheEdgesBack) {
    Relationship* r = NewRelationship();
    CopyName(r->name, "Delay1");
    CopyName(r->startRow, "a");
    r->startEdge = 1;
    CopyName(r->endRow, "b");
    r->endEdge = 1;
    SetHeapText(&r->valueExpr, "5");
    doc.Edits().InsertRelationship(r);
    EXPECT_STREQ(doc.History().UndoDescription(), "Insert Delay");
    EXPECT_DOUBLE_EQ(At(b, 1), 15);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(At(b, 1), 10);
    EXPECT_EQ(FindRelationshipByName("Delay1", doc.m_relationships), nullptr);
}

// A delay added, edited or deleted among delays that tie the same edges: the step leaves every
// delay holding and propagating them all again changes nothing, or it is refused with its message
// and changes nothing; Undo gives the diagram back.
struct TiedDelay {
    const char *name, *startRow;
    std::int32_t startEdge;
    const char* endRow;
    std::int32_t endEdge;
    const char* value;
};
struct TiedDelayCase {
    const char* what;
    std::vector<TiedDelay> there;  // in the diagram, propagated, before the step
    TiedDelay added;               // none: the first one there is edited, or else deleted
    const char* refusal;           // the message of a refused insert, or none
    const char* editedValue = nullptr;         // the first one's new value
    std::vector<std::string> cannotHold = {};  // of those there, before the step
};
void PrintTo(const TiedDelayCase& k, std::ostream* os) { *os << k.what; }
class TiedDelays : public EditTest, public testing::WithParamInterface<TiedDelayCase> {};

TEST_P(TiedDelays, HoldAfterTheStepOrItIsRefused) {
    const TiedDelayCase& k = GetParam();
    AddSignal("d", {{kStateLow, 20}, {kStateHigh, 60}});
    AddSignal("e", {{kStateLow, 10}, {kStateHigh, 5}, {kStateLow, 100}});
    for (const TiedDelay& r : k.there) AddDelay(r.name, r.startRow, r.startEdge, r.endRow, r.endEdge, r.value);
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_EQ(BrokenDelays(), k.cannotHold);
    const std::vector<std::uint8_t> before = Snapshot();
    ScopedMessageCapture messages;
    if (const TiedDelay& r = k.added; r.name) {
        doc.Edits().InsertRelationship(
            MakeRelationship(r.name, kRelDelay, r.startRow, r.startEdge, r.endRow, r.endEdge, r.value));
    } else if (k.editedValue) {
        auto* live = static_cast<Relationship*>(FindRelationshipByName(k.there[0].name, doc.m_relationships)->item);
        Relationship* edited = CopyRelationship(live);
        SetHeapText(&edited->valueExpr, k.editedValue);
        doc.Edits().EditRelationship(edited, live);
    } else {
        doc.Edits().DeleteRelationship(
            static_cast<Relationship*>(FindRelationshipByName(k.there[0].name, doc.m_relationships)->item));
    }
    if (k.refusal) {
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{k.refusal});
        EXPECT_EQ(doc.History().UndoDescription(), nullptr);
        EXPECT_EQ(Snapshot(), before);
        return;
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    EXPECT_EQ(BrokenDelays(), std::vector<std::string>{});
    const std::vector<std::uint8_t> after = Snapshot();
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    EXPECT_EQ(Snapshot(), after) << "propagating every delay again changes nothing";
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TiedDelays,
    testing::Values(
        // a1 cannot go back 30 ns, which d1 going forward would make up for, as propagating from
        // D1 does
        TiedDelayCase{"EndCannotMove", {{"D1", "a", 1, "b", 1, "0"}}, {"N", "d", 1, "a", 1, "-30"},
                      "Edge Limitation:\nResulting state too small\nDelay 'N' (-30): a's edge would move to -10 ns, "
                      "before the start of the row at 0 ns. Change its value or make room for the edge."},
        TiedDelayCase{"Cycle", {{"D1", "a", 1, "b", 1, "0"}}, {"N", "b", 1, "a", 1, "5"},
                      "Cannot apply. Offending delay 'N'"},
        TiedDelayCase{"SecondRangeOnAnEdge", {{"D1", "a", 1, "b", 1, "[0, 2]"}}, {"N", "d", 1, "b", 1, "[-10, -6]"},
                      "The uncertainty of this edge is already set by delay 'D1'"},
        // D1's start follows
        TiedDelayCase{"SecondDelayOnAnEdge", {{"D1", "a", 1, "b", 1, "0"}}, {"N", "d", 1, "b", 1, "3"}, nullptr},
        TiedDelayCase{"Chain", {{"D1", "a", 1, "b", 1, "0"}}, {"N", "d", 1, "a", 1, "-5"}, nullptr},
        // the edge keeps D2's band
        TiedDelayCase{"OtherDelayOnTheEdgeKeepsItsBand",
                      {{"D1", "a", 1, "b", 1, "0"}, {"D2", "d", 1, "b", 1, "[-10, -8]"}}, {}, nullptr},
        // C cannot take e1 past e3 until N moves e3 later: then C holds, as propagating again
        // would have it
        TiedDelayCase{"AddedDelayGivesRoom", {{"C", "a", 3, "e", 1, "0"}}, {"N", "d", 1, "e", 3, "30"}, nullptr,
                      nullptr, {"C"}},
        TiedDelayCase{"EditedIntoASecondRange",
                      {{"N", "d", 1, "b", 1, "-10"}, {"D1", "a", 1, "b", 1, "[0, 2]"}}, {},
                      "The uncertainty of this edge is already set by delay 'D1'", "[-10, -6]"},
        TiedDelayCase{"EditedDelayGivesRoom",
                      {{"N", "d", 1, "e", 3, "-5"}, {"C", "a", 3, "e", 1, "0"}}, {}, nullptr, "30", {"C"}},
        // X's band is its range widened by a1's, which Z gave
        TiedDelayCase{"DelayStartingOnTheClearedEdgeNarrows",
                      {{"Z", "d", 1, "a", 1, "[-10, -7]"}, {"X", "a", 1, "b", 1, "[0, 4]"}}, {}, nullptr}),
    [](const testing::TestParamInfo<TiedDelayCase>& info) { return std::string(info.param.what); });

// A delay's range edited back to one value leaves the diagram as that value alone makes it: the
// band of its end goes, and the delay starting there takes its band from the edge as it is now.
TEST_F(EditTest, ARangeEditedBackToOneValueTakesItsBandAway) {
    AddSignal("d", {{kStateLow, 20}, {kStateHigh, 60}});
    Relationship* z = AddDelay("Z", "d", 1, "a", 1, "-10");
    AddDelay("X", "a", 1, "b", 1, "[0, 4]");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    const auto single = Snapshot();
    auto edit = [&](const char* value) {
        Relationship* edited = CopyRelationship(z);
        SetHeapText(&edited->valueExpr, value);
        doc.Edits().EditRelationship(edited, z);
    };
    edit("[-10, -7]");
    ASSERT_GT(FindEdgeByIndex(a, 2)->maxUncertainty, 0.0);
    const auto ranged = Snapshot();
    edit("-10");
    EXPECT_EQ(FindEdgeByIndex(a, 2)->maxUncertainty, kUncertaintyUnset);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(b, 2)->maxUncertainty, 4 * kNs) << "X's band is its own range";
    EXPECT_EQ(Snapshot(), single);
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), ranged);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), single);
}

// Every relationship on a transition the deleted state takes away goes with it, and comes back
// with undo.
TEST_F(EditTest, DeletingAStateTakesEveryDelayBesideIt) {
    Waveform* p = AddSignal("p", {{kStateLow, 10}, {kStateHigh, 20}, {kStateLow, 30}});
    AddDelay("First", "a", 1, "p", 1, "0");
    AddDelay("Second", "a", 1, "p", 1, "0");
    AddDelay("AtTheOtherEnd", "a", 3, "p", 3, "0");
    const auto before = Snapshot();
    doc.Edits().DeleteState(p, 2);
    for (const char* gone : {"First", "Second", "AtTheOtherEnd"})
        EXPECT_EQ(FindRelationshipByName(gone, doc.m_relationships), nullptr) << gone;
    const auto after = Snapshot();
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), after);
}

// A state made Low takes away only the transitions where it now meets Low: what hangs on one of
// them goes, a delay with its band; what hangs on a transition that still stands stays, band and
// all. A state that is Low already changes no record and records no step.
TEST_F(EditTest, DeletingAStateTakesOnlyWhatHangsOnTransitionsItTakesAway) {
    // p: Low, High from 10, high impedance from 30. Made Low, its state joins the one before
    // (transition 1 goes) and still meets the high impedance (transition 3 stands).
    Waveform* p = AddSignal("p", {{kStateLow, 10}, {kStateHigh, 20}, {kStateHighZ, 30}});
    // q: Low until it rises at 10, as the first state of a handshake's acknowledge.
    Waveform* q = AddSignal("q", {{kStateLow, 10}, {kStateHigh, 20}});
    AddDelay("OnJoined", "a", 1, "p", 1, "[0, 2]");
    AddDelay("OnStanding", "a", 3, "p", 3, "[0, 1]");
    AddRelationship("FromStanding", kRelMeasure, "p", 3, "b", 1, nullptr);
    AddDelay("ToRise", "a", 1, "q", 1, "[0, 3]");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    ASSERT_GT(FindEdgeByIndex(p, 2)->maxUncertainty, 0.0);
    const double standing = FindEdgeByIndex(p, 4)->maxUncertainty;
    const double rise = FindEdgeByIndex(q, 2)->maxUncertainty;
    ASSERT_GT(standing, 0.0);
    ASSERT_GT(rise, 0.0);
    doc.History().Clear();

    const auto unchanged = Snapshot();
    doc.Edits().DeleteState(q, 0);
    EXPECT_EQ(Snapshot(), unchanged) << "a Low state deleted changes nothing";
    EXPECT_EQ(doc.History().UndoDescription(), nullptr) << "and records no step";

    const auto before = Snapshot();
    doc.Edits().DeleteState(p, 2);
    EXPECT_EQ(States(p), (std::vector<std::int32_t>{kStateLow, kStateLow, kStateHighZ}));
    EXPECT_EQ(FindRelationshipByName("OnJoined", doc.m_relationships), nullptr);
    for (const char* kept : {"OnStanding", "FromStanding", "ToRise"})
        EXPECT_NE(FindRelationshipByName(kept, doc.m_relationships), nullptr) << kept;
    EXPECT_EQ(FindEdgeByIndex(p, 2)->minUncertainty, kUncertaintyUnset) << "the band goes with its delay";
    EXPECT_EQ(FindEdgeByIndex(p, 2)->maxUncertainty, kUncertaintyUnset);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(p, 4)->maxUncertainty, standing);
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(q, 2)->maxUncertainty, rise);
    ExpectUndoAndRedoExact(before);
}

// ---- relationships, rulers and drawings ----

TEST_F(EditTest, DeletingARelationshipClearsOnlyADelaysUncertainty) {
    Edge* end = FindEdgeByIndex(b, 2);  // the record the end transition opens
    end->minUncertainty = 1 * kNs;
    end->maxUncertainty = 2 * kNs;
    doc.Edits().DeleteRelationship(measure);
    EXPECT_DOUBLE_EQ(end->minUncertainty, 1 * kNs) << "a user's value on a measured edge stays";
    doc.History().Undo();

    Relationship* delay = AddDelay("Delay1", "a", 1, "b", 1, "0");
    delay->relKind = kRelDelay;
    doc.Edits().DeleteRelationship(delay);
    EXPECT_DOUBLE_EQ(end->minUncertainty, kUncertaintyUnset);
    EXPECT_DOUBLE_EQ(end->maxUncertainty, kUncertaintyUnset);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(end->minUncertainty, 1 * kNs);
    EXPECT_DOUBLE_EQ(end->maxUncertainty, 2 * kNs);
    EXPECT_NE(FindRelationshipByName("Delay1", doc.m_relationships), nullptr);
}

TEST_F(EditTest, RulerGraduationMovesClampAndUndoExactly) {
    RulerGraduation* g = FindRulerGraduation(ruler, 1, nullptr);
    g->time = 25.4 * kNs;  // not a whole unit
    doc.Edits().MoveRulerGraduation(ruler->name, 1, 2000);
    EXPECT_DOUBLE_EQ(g->time, 1000 * kNs) << "at the end of the diagram";
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(g->time, 25.4 * kNs);
    doc.History().Redo();
    EXPECT_DOUBLE_EQ(g->time, 1000 * kNs);
}

TEST_F(EditTest, EditRulerWithRelabelGivesEveryGraduationTheRulersLabel) {
    CustomRuler* edited = CopyCustomRuler(ruler);
    edited->labelType = kLabelText;
    edited->labelPosition = 3;
    SetHeapText(&edited->labelText, "T");
    doc.Edits().EditCustomRuler(edited, ruler, 1);
    ASSERT_EQ(ListCount(ruler->graduations), 4);
    for (RulerGraduation* g : SItems<RulerGraduation>(ruler->graduations)) {
        EXPECT_EQ(g->labelType, kLabelText);
        EXPECT_EQ(g->location, 3);
        EXPECT_STREQ(g->text, "T");
    }
    doc.History().Undo();
    for (RulerGraduation* g : SItems<RulerGraduation>(ruler->graduations)) EXPECT_EQ(g->labelType, kLabelDefault);
}

TEST_F(EditTest, ResizedBoxKeepsItsCornersOrderedAndUndoRestoresIt) {
    doc.Edits().ResizeDrawing(drawing, 200 * kNs, 3500, 1);  // first corner past the second
    EXPECT_DOUBLE_EQ(drawing->x1, 100 * kNs);
    EXPECT_DOUBLE_EQ(drawing->x2, 200 * kNs);
    EXPECT_DOUBLE_EQ(drawing->y1, 3000);
    EXPECT_DOUBLE_EQ(drawing->y2, 3500);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(drawing->x1, 0);
    EXPECT_DOUBLE_EQ(drawing->y1, 2000);
    EXPECT_DOUBLE_EQ(drawing->x2, 100 * kNs);
    EXPECT_DOUBLE_EQ(drawing->y2, 3000);
}

TEST_F(EditTest, MovedLabelKeepsItsOffsetFromTheAnchor) {
    measure->leftTime = 10 * kNs;
    measure->laneDepth = 2000;
    measure->labelOffsetX = 1 * kNs;
    measure->labelOffsetY = 50;
    doc.Edits().MoveRelationshipText(measure, 14 * kNs, 2100);
    EXPECT_DOUBLE_EQ(measure->labelOffsetX, 4 * kNs);
    EXPECT_DOUBLE_EQ(measure->labelOffsetY, 100);
    doc.History().Undo();
    EXPECT_DOUBLE_EQ(measure->labelOffsetX, 1 * kNs);
    EXPECT_DOUBLE_EQ(measure->labelOffsetY, 50);
}

TEST_F(EditTest, EdgeTimesThatWouldLeaveANegativeStateAreRefused) {
    struct Case {
        std::int32_t code;
        Waveform* row;
        std::int32_t record;
        double newValue;  // a time in units for the edge dialog, a bounce length in ns
    } cases[] = {
        {kActEditEdgeTime, a, 2, 31},  // transition 1 moved past transition 3 (at 30)
        {kActEditEdgeTime, a, 2, -1},  // before the row's start
        {kActEditEdgeTime, a, 4, 5},   // transition 3 moved before transition 1 (at 10)
        {kActEditBounce, c, 2, 30},    // the bounce would eat more than the following 20 ns state
    };
    const auto before = Snapshot();
    for (const Case& k : cases) {
        Edge* edited = CopyEdge(FindEdgeByIndex(k.row, k.record));
        if (k.code == kActEditBounce) edited->duration = k.newValue * kNs;
        Commit(doc)
            .Stage(EditRequest(k.code)
                       .TargetName(k.row->name)
                       .With(edited)
                       .Numbers(k.code == kActEditEdgeTime ? static_cast<std::int32_t>(k.newValue) : 0,
                                k.code == kActEditEdgeTime ? -1 : 0))
            .Push();
        EXPECT_EQ(doc.History().UndoDescription(), nullptr) << k.code << " " << k.newValue;
    }
    EXPECT_EQ(Snapshot(), before);
    // Within the neighbours the move is made.
    Commit(doc)
        .Stage(EditRequest(kActEditEdgeTime).TargetName(a->name).With(CopyEdge(FindEdgeByIndex(a, 2))).Numbers(29, -1))
        .Push();
    EXPECT_EQ(Durations(a), (std::vector<double>{29, 1, 30}));
}

// ---- edits that change nothing ----

// An edit made a second time finds the diagram as it leaves it: it records nothing, and a diagram
// saved in between stays unmodified.
TEST_F(EditTest, AnEditThatLeavesTheDiagramAsItWasRecordsNothing) {
    const struct {
        const char* name;
        std::function<void(EditTest&)> edit;
    } cases[] = {
        {"end of the diagram", [](EditTest& t) { t.d.Edits().SetDiagramEnd(800); }},
        {"time break's time", [](EditTest& t) { t.d.Edits().ModifyTimeBreak(500 * kNs, 500 * kNs, -1); }},
        {"time break's style", [](EditTest& t) { t.d.Edits().ModifyTimeBreak(500 * kNs, 500 * kNs, 2); }},
        {"annotation", [](EditTest& t) { t.d.Edits().MoveAnnotation(t.annotation, 7 * kNs, 2600); }},
        {"graduation", [](EditTest& t) { t.d.Edits().MoveRulerGraduation(t.ruler->name, 1, 30); }},
        {"graduation past the end", [](EditTest& t) { t.d.Edits().MoveRulerGraduation(t.ruler->name, 1, 2000); }},
        {"relationship", [](EditTest& t) { t.d.Edits().MoveRelationship(t.measure, 4000); }},
        {"flag", [](EditTest& t) { t.d.Edits().MoveFlagEvent(t.flag, 4000); }},
        {"drawing", [](EditTest& t) { t.d.Edits().MoveDrawing(t.drawing, 0, 0); }},
        {"drawing's corner", [](EditTest& t) { t.d.Edits().ResizeDrawing(t.drawing, 150 * kNs, 3500, 2); }},
        {"state level", [](EditTest& t) { t.d.Edits().SetStateLevel(t.a, 2, kStateHigh); }},
        {"next level of a contact bounce", [](EditTest& t) { t.d.Edits().SetStateLevel(t.c, 2, -1); }},
        {"deleted state", [](EditTest& t) { t.d.Edits().DeleteState(t.a, 2); }},
        {"row", [](EditTest& t) { t.d.Edits().MoveWaveform("b", "a"); }},
        {"first row", [](EditTest& t) { t.d.Edits().MoveWaveform("a", nullptr); }},
        {"edge", [](EditTest& t) { t.d.Edits().EditEdge(t.b, 0, 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(*this);
        doc.Modified().TakeSavePoint();
        const std::int32_t step = doc.History().CurrentSequence();
        const std::vector<std::uint8_t> saved = Snapshot();
        c.edit(*this);
        EXPECT_EQ(doc.History().CurrentSequence(), step);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(Snapshot(), saved);
    }

    // What an edit in place still changes is recorded: the move unties an annotation from its
    // edge, and a resize puts a box's corners in order.
    annotation->anchorMode = 1;
    doc.Edits().MoveAnnotation(annotation, annotation->x, annotation->y);
    EXPECT_EQ(UndoText(), "Move Annotation");
    EXPECT_EQ(annotation->anchorMode, 0);
    std::swap(drawing->x1, drawing->x2);
    doc.Edits().ResizeDrawing(drawing, drawing->x2, drawing->y2, 2);
    EXPECT_EQ(UndoText(), "ReSize Draw");
    EXPECT_LT(drawing->x1, drawing->x2);
}
