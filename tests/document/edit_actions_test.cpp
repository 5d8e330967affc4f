// Every action kind performed, undone, redone and undone again: the Undo text names it, perform
// changes the diagram, undo gives back exactly what the design file would have kept, and redo
// gives exactly the performed state again (also after records rewrote themselves on undo).
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/parameter_list.h"
#include "tests/document/edit_fixture.h"

namespace {

struct ActionCase {
    const char* undoText;
    std::function<void(EditTest&)> perform;
};

Edge* EdgeOf(Waveform* w, int index) { return FindEdgeByIndex(w, index); }

template <class T>
T* FirstOf(const ListHeader* list) {
    return static_cast<T*>(SFirst(list)->item);
}

// A step named by its Undo text.
struct NamedStep {
    const char* name;
    std::function<void(EditTest&)> perform;
};

// Each step in turn, from the diagram as the one before it left it undone: it names itself,
// performed passes the checks of performed (when given), undone and redone it is exact.
void ExpectEachUndoneAndRedoneExactly(EditTest& t, const std::vector<NamedStep>& steps,
                                      const std::function<void()>& performed = nullptr) {
    for (const NamedStep& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<std::uint8_t> before = t.Snapshot();
        step.perform(t);
        ASSERT_EQ(t.UndoText(), step.name);
        if (performed) performed();
        t.ExpectUndoAndRedoExact(before);
        t.d.History().Undo();
    }
}

// Smooth Signal on row c alone.
void SmoothC(EditTest& t) {
    ListHeader* rows = ListCreate();
    ListAppend(rows, t.c);
    t.d.Edits().SmoothWaveforms(rows);
    ListDestroy(rows, nullptr);
}

// Shown by its Undo text in test names and messages.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.undoText; }

const ActionCase kCases[] = {
    {"Del signal 'b'", [](EditTest& t) { t.d.Edits().DeleteWaveform("b"); }},
    {"Edit Signal 'a'",
     [](EditTest& t) {
         Waveform* edited = CopyWaveform(t.a, 1);
         CopyName(edited->name, "a2");
         edited->height = 900;
         t.d.Edits().EditWaveform(edited, "a", 1);
     }},
    {"Add signal 'Sig1'",
     [](EditTest& t) {
         Waveform* w = NewWaveform();
         CopyName(w->name, "Sig1");
         w->height = 700;
         t.d.Edits().AddWaveform(w);
     }},
    {"Move Signal 'a'", [](EditTest& t) { t.d.Edits().MoveWaveform("a", "b"); }},
    {"Search & Replace", [](EditTest& t) { t.d.Edits().ReplaceWaveformNames("A", "x", 0, 0); }},
    {"Insert Break", [](EditTest& t) { t.d.Edits().InsertTimeBreak(300 * kNs, 1); }},
    {"Add State", [](EditTest& t) { t.d.Edits().AddState(t.a, 5 * kNs); }},
    {"Modif State level", [](EditTest& t) { t.d.Edits().SetStateLevel(t.a, 2, -1); }},
    {"Del State", [](EditTest& t) { t.d.Edits().DeleteState(t.a, 0); }},  // a High state made Low
    {"Edit State",
     [](EditTest& t) {
         Edge* edited = CopyEdge(EdgeOf(t.a, 2));
         edited->state = kStateValid;
         Commit(t.d).Stage(EditRequest(kActEditState).TargetName(t.a->name).With(edited)).Push();
     }},
    {"Edit Edge",
     [](EditTest& t) {
         Edge* edited = CopyEdge(EdgeOf(t.a, 2));
         edited->minUncertainty = 1 * kNs;
         Commit(t.d).Stage(EditRequest(kActEditEdge).TargetName(t.a->name).With(edited)).Push();
     }},
    {"Add Pulse", [](EditTest& t) { t.d.Edits().AddPulse(t.a, 4, 10 * kNs); }},
    {"Smooth All", [](EditTest& t) { t.d.Edits().SmoothWaveforms(nullptr); }},
    {"Insert Measure",
     [](EditTest& t) {
         Relationship* r = CopyRelationship(t.measure);
         CopyName(r->name, "Measure2");
         r->startEdge = 3;
         t.d.Edits().InsertRelationship(r);
     }},
    {"Edit Break", [](EditTest& t) { t.d.Edits().ModifyTimeBreak(600 * kNs, 500 * kNs, 2); }},
    {"Delete Break", [](EditTest& t) { t.d.Edits().DeleteTimeBreak(t.timeBreak); }},
    {"Edit Measure",
     [](EditTest& t) {
         Relationship* edited = CopyRelationship(t.measure);
         SetHeapText(&edited->comment, "changed");
         Commit(t.d).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(t.measure)).Push();
     }},
    {"Delete Measure", [](EditTest& t) { t.d.Edits().DeleteRelationship(t.measure); }},
    {"Add Annotation",
     [](EditTest& t) {
         Annotation* an = NewAnnotation(t.d.m_annotations, MakeLogFont("Arial", 10));
         SetHeapText(&an->text, "second");
         t.d.Edits().AddAnnotation(an);
     }},
    {"Edit Annotation", [](EditTest& t) { t.d.Edits().SetAnnotationText(t.annotation, "other"); }},
    {"Delete Annotation", [](EditTest& t) { t.d.Edits().DeleteAnnotation(t.annotation); }},
    {"Move Annotation", [](EditTest& t) { t.d.Edits().MoveAnnotation(t.annotation, 7 * kNs, 2600); }},
    {"Add Custom Ruler '@&-Ruler2'",
     [](EditTest& t) {
         CustomRuler* r = CopyCustomRuler(t.ruler);
         CopyName(r->name, "@&-Ruler2");
         t.d.Edits().AddCustomRuler(r);
     }},
    {"Edit Ruler",
     [](EditTest& t) {
         CustomRuler* edited = CopyCustomRuler(t.ruler);
         edited->steps = 6;
         SetHeapText(&edited->labelText, "L");
         t.d.Edits().EditCustomRuler(edited, t.ruler, 1);
     }},
    {"Del Ruler '@&-Ruler1'", [](EditTest& t) { t.d.Edits().DeleteCustomRuler("@&-Ruler1"); }},
    {"Move Ruler Grad", [](EditTest& t) { t.d.Edits().MoveRulerGraduation("@&-Ruler1", 1, 40); }},
    {"Edit Ruler Grad",
     [](EditTest& t) {
         RulerGraduation* edited = CopyRulerGraduation(FindRulerGraduation(t.ruler, 1, nullptr));
         SetHeapText(&edited->text, "g");
         edited->shown = 0;
         Commit(t.d).Stage(EditRequest(kActEditRulerGrad).TargetName(t.ruler->name).With(edited).Numbers(1)).Push();
     }},
    {"Edit Edge",
     [](EditTest& t) {
         // The edge dialog moves the transition that opens record 2 from 10 to 15 units.
         Edge* edited = CopyEdge(EdgeOf(t.a, 2));
         Commit(t.d).Stage(EditRequest(kActEditEdgeTime).TargetName(t.a->name).With(edited).Numbers(15, -1)).Push();
     }},
    {"Convert signal 'a'", [](EditTest& t) { t.d.Edits().ConvertWaveform(t.a, kKindBus); }},
    {"Edit Waveform Separator",
     [](EditTest& t) {
         WaveformSeparator* edited = CopyWaveformSeparator(t.separator);
         edited->style = 2;
         Commit(t.d).Stage(EditRequest(kActEditSeparator).Target(edited)).Push();
     }},
    {"Delete Waveform Separator", [](EditTest& t) { t.d.Edits().DeleteWaveformSeparator(t.separator); }},
    {"Add Waveform Separator",
     [](EditTest& t) {
         WaveformSeparator* s = NewWaveformSeparator();
         CopyName(s->name, "@&-Spacer2");
         t.d.Edits().AddWaveformSeparator(s);
     }},
    {"Add Sample Event",
     [](EditTest& t) {
         SampleEvent* e = CopySampleEvent(t.sample);
         CopyName(e->name, "SampleEvent2");
         t.d.Edits().AddSampleEvent(e);
     }},
    {"Edit Sample Event",
     [](EditTest& t) {
         SampleEvent* edited = CopySampleEvent(t.sample);
         edited->boxMax = 3 * kNs;
         Commit(t.d).Stage(EditRequest(kActEditSampleEvent).Target(edited).WithLive(t.sample)).Push();
     }},
    {"Delete Sample Event", [](EditTest& t) { t.d.Edits().DeleteSampleEvent(t.sample); }},
    {"Add Flag",
     [](EditTest& t) {
         FlagEvent* f = CopyFlagEvent(t.flag);
         CopyName(f->name, "Flag2");
         t.d.Edits().AddFlagEvent(f);
     }},
    {"Edit Flag",
     [](EditTest& t) {
         FlagEvent* edited = CopyFlagEvent(t.flag);
         CopyName(edited->displayName, "shown");
         Commit(t.d).Stage(EditRequest(kActEditFlag).Target(edited).WithLive(t.flag)).Push();
     }},
    {"Delete Flag", [](EditTest& t) { t.d.Edits().DeleteFlagEvent(t.flag); }},
    {"Move Measure 'Measure1'", [](EditTest& t) { t.d.Edits().MoveRelationship(t.measure, 5000); }},
    {"Move Flag 'Flag1'", [](EditTest& t) { t.d.Edits().MoveFlagEvent(t.flag, 5000); }},
    {"Add Bounce",
     [](EditTest& t) {
         Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
         bounce->index = 2;
         bounce->peakCount = 3;
         t.d.Edits().AddContactBounce(t.a, bounce);
     }},
    {"Add Bounce",  // on the row's last transition: after its last record
     [](EditTest& t) {
         Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
         bounce->index = -2;
         bounce->peakCount = 3;
         t.d.Edits().AddContactBounce(t.a, bounce);
     }},
    {"Edit Bounce",
     [](EditTest& t) {
         Edge* edited = CopyEdge(EdgeOf(t.c, 2));
         edited->duration = 5 * kNs;
         Commit(t.d).Stage(EditRequest(kActEditBounce).TargetName(t.c->name).With(edited)).Push();
     }},
    {"Add Clock Cycles",
     [](EditTest& t) {
         auto* q = static_cast<ClockCyclesRequest*>(std::calloc(1, sizeof(ClockCyclesRequest)));
         q->periods = 1;
         q->period = 10 * kNs;
         q->duty = 50;
         t.d.Edits().AddClockCycles(t.a, q, 2, 0.0);
     }},
    {"Fix end Diagram", [](EditTest& t) { t.d.Edits().SetDiagramEnd(800); }},
    {"Del Waveforms",
     [](EditTest& t) {
         ListHeader* selection = ListCreate();
         ListAppend(selection, t.b);
         ListAppend(selection, t.annotation);
         ListAppend(selection, t.separator);
         t.d.Edits().DeleteSelection(&selection);
     }},
    {"Hide/Unhide Signals",
     [](EditTest& t) {
         ListHeader* rows = ListCreate();
         ListAppend(rows, t.a);
         ListAppend(rows, t.ruler);
         ListAppend(rows, t.separator);
         t.d.Edits().HideWaveforms(rows, 1);
         ListDestroy(rows, nullptr);
     }},
    {"Lock/Unlock Signals",
     [](EditTest& t) {
         ListHeader* rows = ListCreate();
         ListAppend(rows, t.b);
         t.d.Edits().LockWaveforms(rows, 1);
         ListDestroy(rows, nullptr);
     }},
    {"Smooth Signal", SmoothC},
    {"Modif Parameters",
     [](EditTest& t) {
         ListHeader* params = ListCreate();
         Parameter* p = NewParameter();
         p->name = CopyHeapText("tpd");
         p->expression = CopyHeapText("5");
         DListAppend(params, p);
         Commit(t.d)
             .Stage(EditRequest(kActModifParameters)
                        .TargetList(PayloadKind::kParameterList, params)
                        .WithList(PayloadKind::kParameterList, CopyParameterList(t.d.m_parameters)))
             .Push();
     }},
    {"Move Text Flag", [](EditTest& t) { t.d.Edits().MoveFlagText(t.flag, 20 * kNs, 3000); }},
    {"Move Sample Event Text", [](EditTest& t) { t.d.Edits().MoveSampleEventText(t.sample, 20 * kNs, 3000); }},
    {"Move RelationShip Text", [](EditTest& t) { t.d.Edits().MoveRelationshipText(t.measure, 20 * kNs, 3000); }},
    {"Insert Arrow",
     [](EditTest& t) {
         Drawing* d = CopyDrawing(t.drawing);
         CopyName(d->name, "@&-Draw2");
         d->drawingKind = kDrawArrow;
         t.d.Edits().InsertDrawing(d);
     }},
    {"Move Draw", [](EditTest& t) { t.d.Edits().MoveDrawing(t.drawing, 5 * kNs, 100); }},
    {"Delete Draw", [](EditTest& t) { t.d.Edits().DeleteDrawing(t.drawing); }},
    {"Move Text Draw", [](EditTest& t) { t.d.Edits().MoveDrawingText(t.drawing, 20 * kNs, 3000); }},
    {"ReSize Draw", [](EditTest& t) { t.d.Edits().ResizeDrawing(t.drawing, 200 * kNs, 1500, 1); }},
    {"Edit Draw",
     [](EditTest& t) {
         Drawing* edited = CopyDrawing(t.drawing);
         edited->lineWidth = 4;
         t.d.Edits().EditDrawing(t.drawing, edited);
     }},
};

std::string CaseName(const ::testing::TestParamInfo<ActionCase>& info) {
    std::string name;
    for (const char* p = info.param.undoText; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name + "_" + std::to_string(info.index);
}

}  // namespace

class EveryAction : public EditTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(EveryAction, PerformUndoRedoUndo) {
    const ActionCase& c = GetParam();
    const auto before = Snapshot();
    c.perform(*this);
    EXPECT_EQ(UndoText(), c.undoText);
    const auto performed = Snapshot();
    EXPECT_NE(performed, before) << "the action changed nothing";
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before) << "undo did not restore the diagram";
    EXPECT_STREQ(doc.History().RedoDescription(), c.undoText);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), performed) << "redo did not repeat the action";
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before) << "the second undo did not restore the diagram";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryAction, ::testing::ValuesIn(kCases), CaseName);

// Undoing a delete puts the object back in its place, and undoing an add takes out the added
// one, whatever was undone in between: for relationships and for annotations.
TEST_F(EditTest, UndoPutsRelationshipsAndAnnotationsBackInTheirPlaces) {
    AddRelationship("Measure0", kRelMeasure, "b", 1, "a", 3, nullptr);
    Annotation* second = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&second->text, "second");
    ListAppend(doc.m_annotations, second);
    auto names = [this] {
        std::string out;
        for (Relationship* r : SItems<Relationship>(doc.m_relationships)) out += std::string(r->name) + " ";
        for (Annotation* a : SItems<Annotation>(doc.m_annotations)) out += std::string(a->text) + " ";
        return out;
    };
    Relationship* inserted = CopyRelationship(measure);
    CopyName(inserted->name, "Measure2");
    doc.Edits().InsertRelationship(inserted);
    Annotation* added = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
    SetHeapText(&added->text, "added");
    doc.Edits().AddAnnotation(added);
    doc.Edits().DeleteRelationship(measure);
    doc.Edits().DeleteAnnotation(annotation);
    const std::string performed = names();
    EXPECT_EQ(performed, "Measure0 Measure2 second added ");
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(names(), "Measure1 Measure0 Measure2 note second added ");
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(names(), "Measure1 Measure0 note second ");
    for (int i = 0; i < 4; ++i) doc.History().Redo();
    EXPECT_EQ(names(), performed);
}

// Undoing the delete of a sample event, a flag or a time break puts it back in its place in its
// list, ahead of those after it, as the file had it.
TEST_F(EditTest, UndoOfADeletePutsEventsFlagsAndBreaksBackInTheirPlaces) {
    SampleEvent* secondSample = CopySampleEvent(sample);
    CopyName(secondSample->name, "SampleEvent2");
    ListAppend(doc.m_sampleEvents, secondSample);
    FlagEvent* secondFlag = CopyFlagEvent(flag);
    CopyName(secondFlag->name, "Flag2");
    ListAppend(doc.m_flagEvents, secondFlag);
    TimeBreak* secondBreak = NewTimeBreak();
    secondBreak->time = 700 * kNs;
    ListAppend(doc.m_timeBreaks, secondBreak);
    doc.Layout().RecalcLayout(1);
    // The first of each list, looked up afresh: undo gives back a copy.
    ExpectEachUndoneAndRedoneExactly(
        *this,
        {
            {"Delete Sample Event", [](EditTest& t) { t.d.Edits().DeleteSampleEvent(FirstOf<SampleEvent>(t.d.m_sampleEvents)); }},
            {"Delete Flag", [](EditTest& t) { t.d.Edits().DeleteFlagEvent(FirstOf<FlagEvent>(t.d.m_flagEvents)); }},
            {"Delete Break", [](EditTest& t) { t.d.Edits().DeleteTimeBreak(FirstOf<TimeBreak>(t.d.m_timeBreaks)); }},
        });
}

// A break inserted and deleted, both undone and both redone: the redone delete takes the break
// the redone insert made again, not the one undo freed.
TEST_F(EditTest, RedoOfABreaksDeleteAfterItsInsertIsRedoneTakesItAway) {
    const std::vector<std::uint8_t> before = Snapshot();
    doc.Edits().InsertTimeBreak(300 * kNs, 1);
    const std::vector<std::uint8_t> inserted = Snapshot();
    doc.Edits().DeleteTimeBreak(doc.FindTimeBreakAt(300 * kNs));
    ASSERT_EQ(UndoText(), "Delete Break");
    const std::vector<std::uint8_t> deleted = Snapshot();
    doc.History().Undo();
    doc.History().Undo();
    EXPECT_EQ(Snapshot(), before);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), inserted);
    doc.History().Redo();
    EXPECT_EQ(Snapshot(), deleted);
    EXPECT_EQ(doc.FindTimeBreakAt(300 * kNs), nullptr);
}

// A contact bounce put on the transition a delay ends on, or edited there, opens with that
// transition: the delay's band stays on it, where propagating the delays again would put it, and
// undo gives the row back.
TEST_F(EditTest, ABounceOnADelaysEndKeepsTheDelayHolding) {
    AddDelay("D1", "c", 1, "a", 1, "0,3");
    WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
    doc.Layout().RecalcLayout(1);
    auto holds = [&] {
        const std::vector<std::uint8_t> performed = Snapshot();
        WriteEdgesByHand([&] { doc.Delays().PropagateAllDelays(); });
        EXPECT_EQ(Snapshot(), performed) << "propagating the delays again moved an edge";
    };
    const NamedStep addBounce{"Add Bounce", [](EditTest& t) {
                                  Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
                                  bounce->index = 2;
                                  bounce->peakCount = 3;
                                  t.d.Edits().AddContactBounce(t.a, bounce);
                              }};
    ExpectEachUndoneAndRedoneExactly(*this, {addBounce}, holds);
    addBounce.perform(*this);
    doc.History().Clear();
    ExpectEachUndoneAndRedoneExactly(*this,
                                     {{"Edit Bounce",
                                       [](EditTest& t) {
                                           Edge* edited = CopyEdge(EdgeOf(t.a, 2));
                                           edited->minUncertainty = 1 * kNs;
                                           edited->duration += 1 * kNs;
                                           Commit(t.d).Stage(EditRequest(kActEditBounce).TargetName("a").With(edited)).Push();
                                       }}},
                                     holds);
}

// Smoothing moves what stood on a transition it takes away onto the one that opens the merged
// state; undo gives each reference its own transition back, not the one it shares now.
TEST_F(EditTest, UndoOfSmoothingGivesAMergedTransitionItsReferencesBack) {
    CopyName(sample->triggerRow, "c");
    sample->edge = 7;  // the transition between c's two High records
    Relationship* onMerged = AddRelationship("M2", kRelMeasure, "a", 1, "c", 7, nullptr);
    AddRelationship("M3", kRelMeasure, "a", 1, "c", 5, nullptr);  // on the one that stays
    doc.Layout().RecalcLayout(1);
    ExpectEachUndoneAndRedoneExactly(
        *this,
        {
            {"Smooth All", [](EditTest& t) { t.d.Edits().SmoothWaveforms(nullptr); }},
            {"Smooth Signal", SmoothC},
        },
        [&] {
            EXPECT_EQ(sample->edge, 5);
            EXPECT_EQ(onMerged->endEdge, 5);
        });
}

// Undoing a delete gives every relationship, sample event and flag it took back where it stood:
// rows removed one at a time or several at once, and the relationship a deleted state takes.
TEST_F(EditTest, UndoOfADeleteGivesBackWhatHungOnTheRowInItsPlace) {
    AddRelationship("Other", kRelMeasure, "b", 1, "c", 1, nullptr);
    AddRelationship("OnA", kRelMeasure, "c", 1, "a", 1, nullptr);  // a's fall, which a Low first state takes
    AddRelationship("OnC", kRelMeasure, "c", 3, "b", 1, nullptr);
    SampleEvent* later = NewSampleEvent();
    CopyName(later->name, "SampleEvent2");
    CopyName(later->triggerRow, "b");
    ListAppend(doc.m_sampleEvents, later);
    doc.Layout().RecalcLayout(1);
    // Rows are looked up afresh: undo gives back a copy of a deleted row.
    const struct {
        const char* name;
        std::function<void(EditTest&)> remove;
    } cases[] = {
        {"Del signal", [](EditTest& t) { t.d.Edits().DeleteWaveform("a"); }},
        {"Del State", [](EditTest& t) { t.d.Edits().DeleteState(t.RowNamed("a"), 0); }},
        {"Del Waveforms",
         [](EditTest& t) {
             ListHeader* selection = ListCreate();
             ListAppend(selection, t.RowNamed("a"));
             ListAppend(selection, t.RowNamed("c"));
             t.d.Edits().DeleteSelection(&selection);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = Snapshot();
        c.remove(*this);
        ASSERT_EQ(UndoText().rfind(c.name, 0), 0u) << UndoText();
        ASSERT_NE(Snapshot(), before);
        doc.History().Undo();
        EXPECT_EQ(Snapshot(), before);
    }
}


// Row b taken out alone (Delete Signal), and with a drawing (the removal of several objects),
// each with the start of its Undo text.
struct RowBRemoval {
    const char* name;
    std::function<void(EditTest&)> remove;
};
const RowBRemoval kRowBRemovals[] = {
    {"Del signal", [](EditTest& t) { t.d.Edits().DeleteWaveform("b"); }},
    {"Del Waveforms",
     [](EditTest& t) {
         ListHeader* selection = ListCreate();
         ListAppend(selection, t.RowNamed("b"));
         ListAppend(selection, t.drawing);
         t.d.Edits().DeleteSelection(&selection);
     }},
};

// Notes follow the row above them, and the paint after a removal finds that row again: a note on
// the removed row, or one that now lies on another row, follows another. Undo of the removal
// gives each note the row it followed, so that it stands where it stood when the rows come back.
TEST_F(EditTest, UndoOfARowRemovalPutsNotesBackOnTheRowsTheyFollowed) {
    Annotation* onC = CopyAnnotation(doc.m_annotations, annotation);
    ListAppend(doc.m_annotations, onC);
    CopyName(annotation->anchorRow, "b");
    annotation->anchorDistance = 300;
    CopyName(onC->anchorRow, "c");
    onC->anchorDistance = 200;
    doc.Layout().RecalcLayout(1);
    // What a paint does: the note stays where it is and follows row.
    auto follow = [&](Annotation* note, const char* row) {
        const double y = note->y;
        CopyName(note->anchorRow, row);
        note->anchorDistance = 0;
        doc.Layout().RecalcLayout(1);
        note->anchorDistance = static_cast<std::int32_t>(std::lround(y - note->y));
        doc.Layout().RecalcLayout(1);
        ASSERT_EQ(note->y, y);
    };
    for (const RowBRemoval& c : kRowBRemovals) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> before = Snapshot();
        const double y = annotation->y, yOnC = onC->y;
        c.remove(*this);
        ASSERT_EQ(UndoText().rfind(c.name, 0), 0u) << UndoText();
        follow(annotation, "c");
        follow(onC, "a");
        doc.History().Undo();
        EXPECT_EQ(annotation->y, y);
        EXPECT_EQ(onC->y, yOnC);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_STREQ(annotation->anchorRow, "b");
        EXPECT_STREQ(onC->anchorRow, "c");
    }
}

namespace {

// Each removal of b, undone, gives back the rows in their order and the diagram exactly.
void ExpectRemovalsOfBUndoneExactly(EditTest& t) {
    const std::vector<std::uint8_t> before = t.Snapshot();
    const std::vector<std::string> rows = t.RowNames();
    for (const RowBRemoval& c : kRowBRemovals) {
        SCOPED_TRACE(c.name);
        c.remove(t);
        ASSERT_EQ(t.UndoText().rfind(c.name, 0), 0u) << t.UndoText();
        t.d.History().Undo();
        EXPECT_EQ(t.RowNames(), rows);
        EXPECT_EQ(t.Snapshot(), before);
    }
}

}  // namespace

// Rulers one below the other that refer to a removed row go with it; undo puts them back in
// their order, each after the item that stood above it.
TEST_F(EditTest, UndoOfARowRemovalGivesBackRulersReferringToItInTheirOrder) {
    SListNode* at = FindCustomRulerByName("@&-Ruler1", doc.m_waveforms, 0);
    for (const char* name : {"@&-Ruler3", "@&-Ruler2"}) {
        CustomRuler* r = CopyCustomRuler(ruler);
        CopyName(r->name, name);
        CopyName(r->endWaveform, "b");
        ListInsert(doc.m_waveforms, at, kInsertAfter, r);
    }
    doc.Layout().RecalcLayout(1);
    ExpectRemovalsOfBUndoneExactly(*this);
}

// A ruler right below a row that it refers to goes with the row (with several objects, the rows
// go name by name); undo puts both back where they stood, the row above the ruler and both above
// the rows that followed.
TEST_F(EditTest, UndoOfADeleteGivesBackARowAboveTheRulerThatReferredToIt) {
    CustomRuler* below = NewCustomRuler();
    CopyName(below->name, "@&-Ruler2");
    CopyName(below->startWaveform, "b");
    ListInsert(doc.m_waveforms, FindWaveformByName("b", doc.m_waveforms), kInsertAfter, below);
    doc.Layout().RecalcLayout(1);
    ExpectRemovalsOfBUndoneExactly(*this);
}
