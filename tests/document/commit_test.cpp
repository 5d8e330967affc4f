// The commit: one typed request per edit, the change set its push, undo and redo give (the one
// the views are handed), and a document running kinds from a table of its own.
#include "document/commit.h"
#include "document/edit_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "document/actions/action_kind.h"
#include "document/edge_timing.h"
#include "document/edit_operations.h"
#include "document/live_edge_edits.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "platform/trace.h"
#include "tests/document/edit_fixture.h"
#include "tests/document/fake_diagram_view.h"
#include "tests/document/timing_fixture.h"

namespace {

// Keeps the change sets the document hands it.
class ChangeView : public FakeDiagramView {
public:
    void OnDiagramChanged(const ChangeSet& change) override { changes.push_back(change); }
    std::vector<ChangeSet> changes;
};

class CommitTest : public TimingTest {
protected:
    CommitTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 10}, {kStateHigh, 10}});
        b = AddSignal("b", {{kStateHigh, 20}, {kStateLow, 20}});
        doc.AddView(&view);
    }
    ~CommitTest() override { doc.RemoveView(&view); }

    ChangeSet MoveEdge(Waveform* w, std::int32_t units) {
        return Commit(doc)
            .Stage(EditRequest(kActEditEdgeTime)
                       .TargetName(w->name)
                       .With(CopyEdge(FindEdgeByIndex(w, 2)))
                       .Numbers(units, -1))
            .Push();
    }

    Waveform* a;
    Waveform* b;
    ChangeView view;
};

void ExpectSame(const ChangeSet& got, const ChangeSet& handed, const std::string& what) {
    EXPECT_EQ(got.whole, handed.whole) << what;
    EXPECT_EQ(got.rows, handed.rows) << what;
    EXPECT_EQ(got.moved, handed.moved) << what;
}

}  // namespace

TEST_F(CommitTest, PushUndoAndRedoSayWhatTheyChangedAsTheViewsAreTold) {
    // What a step says is what the views were handed (when it had them redraw).
    auto step = [&](const char* what, auto run) {
        const std::size_t told = view.changes.size();
        const ChangeSet change = run();
        if (view.changes.size() > told) ExpectSame(change, view.changes.back(), what);
        return change;
    };
    const ChangeSet pushed = step("push", [&] { return MoveEdge(a, 15); });
    EXPECT_EQ(At(a, 1), 15);
    EXPECT_FALSE(pushed.nothing);
    EXPECT_FALSE(pushed.whole);
    EXPECT_EQ(pushed.rows, std::vector<const Waveform*>{a});
    const ChangeSet undone = step("undo", [&] { return Commit::Undo(doc); });
    EXPECT_EQ(At(a, 1), 10);
    EXPECT_FALSE(undone.whole);
    EXPECT_EQ(undone.rows, std::vector<const Waveform*>{a});
    const ChangeSet redone = step("redo", [&] { return Commit::Redo(doc); });
    EXPECT_EQ(At(a, 1), 15);
    EXPECT_EQ(redone.rows, std::vector<const Waveform*>{a});
    EXPECT_FALSE(view.changes.empty());

    // A kind that may change anything: everything.
    const ChangeSet added = Commit(doc).Stage(EditRequest(kActInsertBreak).Times(50 * kNs)).Push();
    EXPECT_TRUE(added.whole);
    EXPECT_FALSE(added.nothing);

    // Nothing done: nothing said, nothing told.
    Commit::Undo(doc);
    Commit::Undo(doc);
    view.changes.clear();
    view.calls.clear();
    EXPECT_TRUE(Commit::Undo(doc).nothing);
    Commit::Redo(doc);
    Commit::Redo(doc);
    EXPECT_TRUE(Commit::Redo(doc).nothing);
    const std::size_t told = view.changes.size() + view.calls.size();
    EXPECT_TRUE(Commit(doc).Push().nothing);
    EXPECT_TRUE(Commit(doc).Stage(EditRequest(kActAddState).TargetName("gone")).Push().nothing);
    EXPECT_EQ(view.changes.size() + view.calls.size(), told);
    EXPECT_STREQ(doc.History().UndoDescription(), "Insert Break");
}

TEST_F(CommitTest, ObjectsInTheWrongSlotsAreRefusedAndNotFreedTwice) {
    ScopedTraceCapture trace;
    // A live relationship lent where the kind takes one over: refused, the live one untouched.
    Relationship* live = AddDelay("D1", "a", 1, "b", 1, "5");
    Commit(doc).Stage(EditRequest(kActInsertRelationship).TargetLive(live)).Push();
    // An edge where the kind wants a relationship; a name where it wants a row.
    Commit(doc).Stage(EditRequest(kActDeleteRelationship).TargetLive(FindEdgeByIndex(a, 2))).Push();
    Commit(doc).Stage(EditRequest(kActAddSignal).TargetName("a")).Push();
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    EXPECT_EQ(ListCount(doc.m_relationships), 1);
    EXPECT_STREQ(static_cast<Relationship*>(SFirst(doc.m_relationships)->item)->name, "D1");
    EXPECT_EQ(trace.Lines().size(), 3u);

    // A second request in one commit: refused and freed; the first is pushed.
    Commit commit(doc);
    commit.Stage(EditRequest(kActAddState).TargetName("a").Times(5 * kNs));
    commit.Stage(EditRequest(kActAddState).TargetName("b").Times(5 * kNs));
    commit.Push();
    EXPECT_EQ(Durations(a).size(), 4u);
    EXPECT_EQ(Durations(b).size(), 2u);
}

namespace {

// A kind with a code above every standard one: sets the end of the diagram.
constexpr std::int32_t kActTestSetEnd = kActEditDrawing + 2;

bool CompleteSetEnd(CTimingDoc& doc, EditAction* act, EditRequest&) {
    act->t2 = doc.m_diagramSettings.endOfDiagram;
    return true;
}
ActionKind::Outcome PerformSetEnd(CTimingDoc& doc, EditAction* act) {
    doc.m_diagramSettings.endOfDiagram = act->t1;
    return ActionKind::Outcome::kRedraw;
}
ActionKind::Outcome UndoSetEnd(CTimingDoc& doc, EditAction* act) {
    doc.m_diagramSettings.endOfDiagram = act->t2;
    return ActionKind::Outcome::kRedraw;
}

const ActionKind kExtraKinds[] = {
    {.code = kActTestSetEnd,
     .texts = {{1, "Set End"}},
     .complete = CompleteSetEnd,
     .perform = PerformSetEnd,
     .undo = UndoSetEnd},
};

}  // namespace

TEST_F(CommitTest, AKindAboveTheStandardCodesIsPerformedAndUndone) {
    ActionKindTable kinds = ActionKindTable::Standard();
    kinds.Add(kExtraKinds);
    doc.History().UseKinds(kinds);

    Commit(doc).Stage(EditRequest(kActTestSetEnd).Times(500 * kNs)).Push();
    EXPECT_EQ(doc.m_diagramSettings.endOfDiagram, 500 * kNs);
    EXPECT_STREQ(doc.History().UndoDescription(), "Set End");
    Commit::Undo(doc);
    EXPECT_EQ(doc.m_diagramSettings.endOfDiagram, 1000 * kNs);
    Commit::Redo(doc);
    EXPECT_EQ(doc.m_diagramSettings.endOfDiagram, 500 * kNs);
    // The standard kinds still run beside it.
    Commit(doc).Stage(EditRequest(kActAddState).TargetName("a").Times(5 * kNs)).Push();
    EXPECT_EQ(Durations(a).size(), 4u);

    // Another document keeps the standard table: the code is unknown there.
    CTimingDoc other;
    ScopedTraceCapture trace;
    Commit(other).Stage(EditRequest(kActTestSetEnd).Times(500 * kNs)).Push();
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{kActionDoesNotExist});
    EXPECT_EQ(other.History().UndoDescription(), nullptr);
}

namespace {

// A kind that stretches the first state of row "a" by t1 and reports it as a (0: not at all,
// 1: the row's edges, 2: the row's edges and then an object added, 3: the row's edges, and then
// throws, 4: the row's edges, and then the first drawing named as written).
constexpr std::int32_t kActTestStretch = kActEditDrawing + 4;

ActionKind::Outcome Stretch(CTimingDoc& doc, EditAction* act, double by) {
    auto* w = static_cast<Waveform*>(FindWaveformByName("a", doc.m_waveforms)->item);
    CommitOf(doc).Modify(w);  // stamped as any change of edges is; the report is the kind's own
    if (act->a >= 1) CommitOf(doc).ModifyLocal(w);
    static_cast<Edge*>(SFirst(w->edges)->item)->duration += by;
    if (act->a == 2) ChangesOf(doc).Added();
    if (act->a == 4) CommitOf(doc).Modify(static_cast<const Drawing*>(SFirst(doc.m_drawings)->item));
    if (act->a == 3) throw 7;
    return ActionKind::Outcome::kRedraw;
}

const ActionKind kReportingKinds[] = {
    {.code = kActTestStretch,
     .texts = {{1, "Stretch"}},
     .complete = [](CTimingDoc&, EditAction*, EditRequest&) { return true; },
     .perform = [](CTimingDoc& doc, EditAction* act) { return Stretch(doc, act, act->t1); },
     .undo = [](CTimingDoc& doc, EditAction* act) { return Stretch(doc, act, -act->t1); }},
};

}  // namespace

// The change set follows what the kind reported, never a flag of the kind: nothing reported may
// have changed anything.
TEST_F(CommitTest, TheChangeSetIsWhatTheKindReported) {
    ActionKindTable kinds = ActionKindTable::Standard();
    kinds.Add(kReportingKinds);
    doc.History().UseKinds(kinds);
    struct Case {
        std::int32_t report;
        bool whole;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        const ChangeSet pushed =
            Commit(doc).Stage(EditRequest(kActTestStretch).Numbers(c.report).Times(5 * kNs)).Push();
        EXPECT_EQ(At(a, 1), 15) << c.report;
        const ChangeSet undone = Commit::Undo(doc);
        EXPECT_EQ(At(a, 1), 10) << c.report;
        for (const ChangeSet& change : {pushed, undone}) {
            EXPECT_EQ(change.whole, c.whole) << c.report;
            if (!change.whole) {
                EXPECT_EQ(change.rows, std::vector<const Waveform*>{a}) << c.report;
            }
        }
    }
}

namespace {

class CommitRulerDrawingTest : public CommitTest {
protected:
    CommitRulerDrawingTest() {
        ruler = AppendGraduatedRuler(doc, "@&-Ruler1");
        drawing = NewDrawing();
        CopyName(drawing->name, "@&-Draw1");
        drawing->drawingKind = kDrawBox;
        drawing->y1 = 2000;
        drawing->x2 = 100 * kNs;
        drawing->y2 = 3000;
        if (!doc.m_drawings) doc.m_drawings = ListCreate();
        ListAppend(doc.m_drawings, drawing);
    }

    CustomRuler* ruler;
    Drawing* drawing;
};

bool Names(const ChangeSet& change, MovedObject object) {
    return std::find(change.moved.begin(), change.moved.end(), object) != change.moved.end();
}

}  // namespace

// Each edit of a ruler or a drawing names the record it writes in the change set of its perform,
// undo and redo; the step stays a whole change (no view lays them out on their own).
TEST_F(CommitRulerDrawingTest, RulerAndDrawingEditsNameTheirObject) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        MovedObject object;
    };
    // Hides or locks the ruler, as a selection of rows.
    auto flagRuler = [&](void (EditOperations::*set)(const ListHeader*, std::int32_t)) {
        return [&, set] {
            ListHeader* rows = ListCreate();
            ListAppend(rows, ruler);
            (doc.Edits().*set)(rows, 1);
            ListDestroy(rows, nullptr);
        };
    };
    const Case cases[] = {
        {"edit ruler",
         [&] {
             CustomRuler* edited = CopyCustomRuler(ruler);
             edited->height += 100;
             doc.Edits().EditCustomRuler(edited, ruler, 1);
         },
         ruler},
        {"move graduation", [&] { doc.Edits().MoveRulerGraduation(ruler->name, 1, 40); }, ruler},
        {"edit graduation",
         [&] {
             RulerGraduation* edited = CopyRulerGraduation(FindRulerGraduation(ruler, 1, nullptr));
             edited->shown = 0;
             Commit(doc).Stage(EditRequest(kActEditRulerGrad).TargetName(ruler->name).With(edited).Numbers(1)).Push();
         },
         ruler},
        {"hide ruler", flagRuler(&EditOperations::HideWaveforms), ruler},
        {"lock ruler", flagRuler(&EditOperations::LockWaveforms), ruler},
        {"move drawing", [&] { doc.Edits().MoveDrawing(drawing, 5 * kNs, 100); }, drawing},
        {"move drawing label", [&] { doc.Edits().MoveDrawingText(drawing, 20 * kNs, 3000); }, drawing},
        {"resize drawing", [&] { doc.Edits().ResizeDrawing(drawing, 200 * kNs, 1500, 1); }, drawing},
        {"edit drawing",
         [&] {
             Drawing* edited = CopyDrawing(drawing);
             edited->lineWidth = 3;
             doc.Edits().EditDrawing(drawing, edited);
         },
         drawing},
        // The ruler's bar and last graduation reach past the new end: cut, and put back by undo.
        {"end of diagram through the ruler",
         [&] { Commit(doc).Stage(EditRequest(kActFixEndDiagram).Times(60 * kNs)).Push(); },
         ruler},
    };
    for (const Case& c : cases) {
        const std::int32_t records = ListCount(doc.History().Records());
        view.changes.clear();
        c.edit();
        ASSERT_EQ(ListCount(doc.History().Records()), records + 1) << c.what;
        ASSERT_EQ(view.changes.size(), 1u) << c.what;
        const ChangeSet steps[] = {view.changes.back(), Commit::Undo(doc), Commit::Redo(doc)};
        for (const ChangeSet& change : steps) {
            EXPECT_TRUE(Names(change, c.object)) << c.what;
            EXPECT_TRUE(change.whole) << c.what;
        }
    }

    // Named within a step that reports only edges otherwise: the step is still whole.
    ActionKindTable kinds = ActionKindTable::Standard();
    kinds.Add(kReportingKinds);
    doc.History().UseKinds(kinds);
    const ChangeSet stretched = Commit(doc).Stage(EditRequest(kActTestStretch).Numbers(4).Times(5 * kNs)).Push();
    EXPECT_TRUE(stretched.whole);
    EXPECT_TRUE(Names(stretched, drawing));
    EXPECT_TRUE(Commit::Undo(doc).whole);
}

// Two requests staged on one commit are one undo step: one undo reverts both (the later first),
// one redo does both again, and the change set covers both.
TEST_F(CommitTest, RequestsStagedTogetherAreOneUndoStep) {
    const std::int32_t before = ListCount(doc.History().Records());
    auto moveEdge = [](Waveform* w, std::int32_t units) {
        return EditRequest(kActEditEdgeTime).TargetName(w->name).With(CopyEdge(FindEdgeByIndex(w, 2))).Numbers(units, -1);
    };
    const ChangeSet pushed = Commit(doc).Also(moveEdge(a, 15)).Also(moveEdge(b, 25)).Push();
    EXPECT_EQ(At(a, 1), 15);
    EXPECT_EQ(At(b, 1), 25);
    EXPECT_EQ(ListCount(doc.History().Records()), before + 1);
    EXPECT_STREQ(doc.History().UndoDescription(), "Edit Edge");
    EXPECT_FALSE(pushed.whole);
    EXPECT_EQ(pushed.rows, (std::vector<const Waveform*>{a, b}));

    const ChangeSet undone = Commit::Undo(doc);
    EXPECT_EQ(At(a, 1), 10);
    EXPECT_EQ(At(b, 1), 20);
    EXPECT_EQ(undone.rows, (std::vector<const Waveform*>{a, b}));
    EXPECT_EQ(doc.History().UndoDescription(), nullptr);
    EXPECT_STREQ(doc.History().RedoDescription(), "Edit Edge");

    const ChangeSet redone = Commit::Redo(doc);
    EXPECT_EQ(At(a, 1), 15);
    EXPECT_EQ(At(b, 1), 25);
    EXPECT_EQ(redone.rows, (std::vector<const Waveform*>{a, b}));

    // The second request is completed against what the first left: both add a state at the
    // end of a, one after the other. A step with a kind that may change anything is whole.
    const ChangeSet added = Commit(doc)
                                .Also(EditRequest(kActAddState).TargetName("a").Times(5 * kNs))
                                .Also(EditRequest(kActInsertBreak).Times(50 * kNs))
                                .Also(EditRequest(kActAddState).TargetName("a").Times(7 * kNs))
                                .Push();
    EXPECT_TRUE(added.whole);
    EXPECT_EQ(Durations(a).size(), 5u);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 1);
    Commit::Undo(doc);
    EXPECT_EQ(Durations(a).size(), 3u);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 0);
    EXPECT_EQ(At(a, 1), 15) << "the earlier step stays";
    EXPECT_FALSE(doc.History().CanRepeat()) << "a step of several is not repeated";
    Commit::Redo(doc);
    EXPECT_EQ(Durations(a).size(), 5u);
    EXPECT_FALSE(doc.History().CanRepeat());
}

// A perform that throws still ends the commit it ran in: the record of what it reported is not
// left running, local, for what reads it later, and no commit stays in scope.
TEST_F(CommitTest, APerformThatThrowsStillEndsItsCommit) {
    ActionKindTable kinds = ActionKindTable::Standard();
    kinds.Add(kReportingKinds);
    doc.History().UseKinds(kinds);
    EXPECT_THROW(Commit(doc).Stage(EditRequest(kActTestStretch).Numbers(3).Times(5 * kNs)).Push(), int);
    EXPECT_FALSE(ChangesOf(doc).Local()) << "the run ended with the throw";
    const std::uint64_t generation = ChangesOf(doc).Generation();
    EXPECT_EQ(ChangesOf(doc).Generation(), generation) << "no run counts as going on";
    EXPECT_EQ(MoveEdge(b, 25).rows, std::vector<const Waveform*>{b}) << "the next edit's change set is its own";
}

// A live commit keeps the edge records it writes through Modify: Revert, or the commit dropped
// open, puts them back exactly and records nothing; Push records one step as performed whose
// change set is the rows it wrote.
TEST_F(CommitTest, ALiveCommitIsRevertedOrPushedAsOneStep) {
    enum class End { Revert, Dropped, Push };
    for (const End end : {End::Revert, End::Dropped, End::Push}) {
        const std::vector<double> was = Durations(a);
        const std::int32_t records = ListCount(doc.History().Records());
        view.changes.clear();
        {
            Commit live(doc);
            live.Open();
            EXPECT_EQ(&CommitOf(doc), &live) << "in scope while open";
            Edge* first = static_cast<Edge*>(SFirst(a->edges)->item);
            Edge* second = static_cast<Edge*>(SFirst(a->edges)->next->item);
            for (int step = 1; step <= 3; ++step) {
                live.Modify(a, first);
                live.Modify(a, second);
                first->duration += kNs;
                second->duration -= kNs;
                second->minUncertainty = step * kNs;
            }
            if (end == End::Revert) live.Revert();
            if (end == End::Push) {
                const ChangeSet pushed =
                    live.Stage(EditRequest(kActDragEdge)
                                   .TargetName("a")
                                   .WithList(PayloadKind::kSimpleList, WrittenEdgeTimes(live)))
                        .Push();
                EXPECT_FALSE(pushed.whole);
                EXPECT_EQ(pushed.rows, std::vector<const Waveform*>{a});
            }
        }
        EXPECT_NE(&CommitOf(doc), nullptr);
        if (end == End::Push) {
            EXPECT_EQ(Durations(a), (std::vector<double>{13, 7, 10}));
            EXPECT_EQ(ListCount(doc.History().Records()), records + 1);
            ASSERT_EQ(view.changes.size(), 1u) << "the views are told once";
            Commit::Undo(doc);
            EXPECT_EQ(Durations(a), was);
        } else {
            EXPECT_EQ(Durations(a), was);
            EXPECT_EQ(static_cast<Edge*>(SFirst(a->edges)->next->item)->minUncertainty, kUncertaintyUnset);
            EXPECT_EQ(ListCount(doc.History().Records()), records);
            EXPECT_TRUE(view.changes.empty());
        }
    }
}

// Edge records are written only under a commit: in debug builds a row stamped with none in scope
// (here a write planted outside any edit) stops the program where it happens.
TEST(CommitDeathTest, AnEdgeWrittenWithNoCommitInScopeAsserts) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is built only with assertions on (debug builds, VELMORA_ASSERTS)";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CTimingDoc doc;
    Waveform* w = NewWaveform();
    ListAppend(doc.m_waveforms, w);
    w->kind = kKindClock;
    w->clockPeriod = 10 * kNs;
    w->dutyCycle = 50;
    EXPECT_DEATH(CommitOf(doc).Modify(w), "no commit in scope");
    EXPECT_DEATH(BuildClockEdges(w, 100 * kNs, kNs), "no commit in scope");
    Commit live(doc);
    live.Open();
    CommitOf(doc).Modify(w);  // in scope: allowed
    BuildClockEdges(w, 100 * kNs, kNs);
    live.Revert();
#endif
}
