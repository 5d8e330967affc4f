// Renaming every reference to a row, and detaching what hangs on a removed row, transition or
// the diagram's tail, with the restores that undo them.
#include "document/commit.h"
#include "document/model/lookups.h"
#include "document/name_references.h"
#include "document/object_copies.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

namespace {

// Fixture helpers that put each kind of object that can name a row into the document, creating the
// list that kind needs on first use.
class NameReferences : public TimingTest {
protected:
    Annotation* AddAnnotation(const char* row, std::int32_t edge, std::int32_t attachMode) {
        if (!doc.m_annotations) doc.m_annotations = ListCreate();
        Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
        ListAppend(doc.m_annotations, a);
        CopyName(a->rowName, row);
        a->edgeIndex = edge;
        a->attachMode = attachMode;
        // An annotation attached to its row (any nonzero mode) also snaps to it; a free one does
        // not.
        a->snapTarget = attachMode ? 1 : 0;
        return a;
    }
    SampleEvent* AddSampleEvent(const char* first, const char* second, double timeNs = 5) {
        if (!doc.m_sampleEvents) doc.m_sampleEvents = ListCreate();
        SampleEvent* s = NewSampleEvent();
        CopyName(s->triggerRow, first);
        CopyName(s->secondRow, second);
        // The time is given in nanoseconds and stored in the document's time units.
        s->time = timeNs * kNs;
        ListAppend(doc.m_sampleEvents, s);
        return s;
    }
    FlagEvent* AddFlag(const char* first, const char* second) {
        if (!doc.m_flagEvents) doc.m_flagEvents = ListCreate();
        FlagEvent* f = NewFlagEvent();
        CopyName(f->triggerRow, first);
        CopyName(f->hostRow, second);
        ListAppend(doc.m_flagEvents, f);
        return f;
    }
    CustomRuler* AddRuler(const char* name, const char* start, const char* end) {
        CustomRuler* r = NewCustomRuler();
        CopyName(r->name, name);
        CopyName(r->startWaveform, start);
        CopyName(r->endWaveform, end);
        // Rulers live in the row list, so they are named, ordered and removed like rows.
        ListAppend(doc.m_waveforms, r);
        return r;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> out;
        // Each item goes through GetObjectNamePtr because the row list mixes signals, separators
        // and rulers.
        for (void* item : SItems<void>(doc.m_waveforms)) out.push_back(GetObjectNamePtr(static_cast<const void*>(item)));
        return out;
    }
};

}  // namespace

TEST_F(NameReferences, RenamingFollowsEveryHolder) {
    AddSignal("A", {{kStateHigh, 10}});
    Waveform* clk = AddRow("Clk", kKindClock, kStateLow, {});
    CopyName(clk->gridStartWaveform, "a");
    CopyName(clk->gridEndWaveform, "B");
    Waveform* derived = AddRow("Half", kKindClock, kStateLow, {});
    CopyName(derived->sourceClock, "A");
    CopyName(doc.m_diagramSettings.markedWaveform, "A");
    // The two ends name the same row in different case, so both must follow a rename.
    Relationship* both = AddDelay("R", "A", 1, "a", 3, "");
    Annotation* attached = AddAnnotation("A", 1, 1);
    Annotation* free = AddAnnotation("A", 1, 0);
    CustomRuler* ruler = AddRuler("@&-Ruler1", "B", "A");
    SampleEvent* s = AddSampleEvent("A", "A");
    FlagEvent* f = AddFlag("B", "A");

    doc.References().RenameReferences("A", "a");  // only the case differs: nothing changes
    EXPECT_STREQ(both->startRow, "A");

    doc.References().RenameReferences("A", "Z");
    EXPECT_STREQ(both->startRow, "Z");
    // The end named "a" follows too, because references match the old name without regard to case.
    EXPECT_STREQ(both->endRow, "Z");
    EXPECT_STREQ(attached->rowName, "Z");
    EXPECT_STREQ(free->rowName, "A");  // a free annotation holds no reference
    // Only the fields that named the renamed row change; those naming "B" stay.
    EXPECT_STREQ(ruler->startWaveform, "B");
    EXPECT_STREQ(ruler->endWaveform, "Z");
    EXPECT_STREQ(clk->gridStartWaveform, "Z");
    EXPECT_STREQ(clk->gridEndWaveform, "B");
    EXPECT_STREQ(derived->sourceClock, "Z");
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "Z");
    EXPECT_STREQ(s->triggerRow, "Z");
    EXPECT_STREQ(s->secondRow, "Z");
    EXPECT_STREQ(f->triggerRow, "B");
    EXPECT_STREQ(f->hostRow, "Z");

    // An empty old name renames the empty references, not the snap row or derived clocks.
    doc.m_diagramSettings.markedWaveform[0] = '\0';
    derived->sourceClock[0] = '\0';
    f->triggerRow[0] = '\0';
    doc.References().RenameReferences("", "New");
    // The emptied trigger row of the flag takes the new name.
    EXPECT_STREQ(f->triggerRow, "New");
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");
    EXPECT_STREQ(derived->sourceClock, "");
}

TEST_F(NameReferences, RemovingAClockDetachesItsDerivedClockAndEverythingOnBothAndUndoPutsThemBack) {
    AddSignal("S", {{kStateHigh, 10}});
    AddRow("Clk", kKindClock, kStateLow, {{kStateHigh, 10}});
    Waveform* derived = AddRow("Half", kKindClock, kStateLow, {{kStateHigh, 10}});
    // Half is set up with a deletion mark; after the removal it is gone from the row list, and the
    // restore brings it back with the mark cleared.
    derived->deletionMark = 1;
    Waveform* grid = AddRow("Grid", kKindClock, kStateLow, {});
    CopyName(grid->gridStartWaveform, "Clk");
    CopyName(grid->gridEndWaveform, "Half");
    WaveformSeparator* sep = NewWaveformSeparator();
    CopyName(sep->name, "@&-Spacer1");
    ListAppend(doc.m_waveforms, sep);
    CustomRuler* ruler = AddRuler("@&-Ruler1", "Clk", "S");
    Relationship* r1 = AddDelay("D1", "S", 1, "Clk", 1, "");
    Relationship* r2 = AddDelay("D2", "Half", 1, "S", 1, "");
    // D3 joins S and Grid, neither of which goes, so it is the one relationship left.
    Relationship* kept = AddDelay("D3", "S", 1, "Grid", 1, "");
    // The name is lower case on purpose: the attachment to Half is found without regard to case,
    // and the annotation goes with its row.
    Annotation* a = AddAnnotation("half", 1, 2);
    SampleEvent* ev = AddSampleEvent("S", "Clk");
    FlagEvent* fl = AddFlag("Half", "S");
    CopyName(doc.m_diagramSettings.markedWaveform, "CLK");

    // The returned list holds everything that was taken out, for RestoreRowReferences to put back.
    ListHeader* detached = doc.References().RemoveRowReferences("Clk");
    // Half and the ruler that starts at Clk are gone; Clk itself is still listed.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"S", "Clk", "Grid", "@&-Spacer1"}));
    EXPECT_EQ(ListCount(doc.m_relationships), 1);
    EXPECT_EQ(ListCount(doc.m_annotations), 0);
    EXPECT_EQ(ListCount(doc.m_sampleEvents), 0);
    EXPECT_EQ(ListCount(doc.m_flagEvents), 0);
    // Grid bounds that named Clk or Half are replaced by the texts "First" and "Last".
    EXPECT_STREQ(grid->gridStartWaveform, "First");
    EXPECT_STREQ(grid->gridEndWaveform, "Last");
    // The marked row named "CLK" matches Clk without regard to case and is cleared.
    EXPECT_STREQ(doc.m_diagramSettings.markedWaveform, "");
    EXPECT_STREQ(ruler->alias, "@&-Spacer1");  // the item above, a separator too

    // The caller removes the row itself, and on undo puts it back before restoring.
    SListNode* clkNode = doc.FindWaveformNode("Clk");
    doc.References().RestoreRowReferences(detached, clkNode);
    // Half comes back right after Clk and the ruler comes back at the end, the places they held.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"S", "Clk", "Half", "Grid", "@&-Spacer1", "@&-Ruler1"}));
    EXPECT_EQ(derived->deletionMark, 0);
    EXPECT_STREQ(grid->gridStartWaveform, "Clk");
    EXPECT_STREQ(grid->gridEndWaveform, "Half");
    EXPECT_EQ(ListCount(doc.m_relationships), 3);
    EXPECT_EQ(ListCount(doc.m_annotations), 1);
    // The very same objects return, not copies, each at the front of its list.
    EXPECT_EQ(SFirst(doc.m_annotations)->item, a);
    EXPECT_EQ(SFirst(doc.m_sampleEvents)->item, ev);
    EXPECT_EQ(SFirst(doc.m_flagEvents)->item, fl);
    (void)r1;
    (void)r2;
    (void)kept;
}

TEST_F(NameReferences, EdgeReferencesAreDetachedAndRestored) {
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 10}, {kStateLow, 10}, {kStateValid, 10}, {kStateValid, 5}});
    AddSignal("T", {{kStateHigh, 10}});
    Relationship* at3 = AddDelay("D1", "T", 1, "S", 3, "");
    Relationship* at1 = AddDelay("D2", "S", 1, "T", 1, "");
    Relationship* at7 = AddDelay("D3", "S", 7, "T", 1, "");
    Annotation* a = AddAnnotation("S", 3, 2);

    // Record 2 (low) merges with record 4 (low) across transition 3; the valid ones never merge.
    ListHeader* merged = doc.References().DetachReferencesOfMergedStates(s, 2);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(ListCount(merged), 3);  // the relationship after its place, and the annotation's copy
    // The annotation stays in its list but loses its attachment; the detached list keeps what is
    // needed to restore it.
    EXPECT_EQ(a->attachMode, 0);
    // Only D1, the one ending on transition 3, is taken out.
    EXPECT_EQ(ListCount(doc.m_relationships), 2);
    // A call that detaches nothing returns null rather than an empty list.
    EXPECT_EQ(doc.References().DetachReferencesOfMergedStates(s, 6), nullptr);

    doc.References().RestoreEdgeReferences(merged);
    EXPECT_EQ(a->attachMode, 2);
    EXPECT_EQ(a->snapTarget, 1);
    EXPECT_EQ(ListCount(doc.m_relationships), 3);
    EXPECT_EQ(SFirst(doc.m_relationships)->item, at3) << "back at its place";
    (void)at3;
    (void)at1;
    (void)at7;
}

TEST_F(NameReferences, ClippingCutsStatesAndTakesWhatLiesBeyondTheEnd) {
    // The diagram ends at 25 ns, while S's records start at 0, 10 and 30 ns, so its second record
    // is cut to 15 and its third lies wholly beyond the end.
    doc.m_diagramSettings.endOfDiagram = 25 * kNs;
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 10}});
    FindEdgeByIndex(s, 2)->maxUncertainty = 30 * kNs;
    Waveform* exact = AddSignal("E", {{kStateHigh, 25}, {kStateLow, 10}});
    Waveform* t = AddSignal("T", {{kStateHigh, 20}, {kStateLow, 10}});
    FindEdgeByIndex(t, 2)->maxUncertainty = 6 * kNs;  // transition 1 at 20, latest at 26
    Relationship* late = AddDelay("Late", "S", 1, "T", 1, "");
    // Early is kept by the clip, while Late, tied to T's transition whose latest time is 26 ns, is
    // taken.
    Relationship* early = AddDelay("Early", "T", -1, "E", -1, "");
    doc.m_timeBreaks = ListCreate();
    TimeBreak* b = NewTimeBreak();
    b->time = 30 * kNs;
    // A time break at 30 ns lies past the end and is taken too.
    ListAppend(doc.m_timeBreaks, b);

    // The returned list holds what was cut or taken, to hand back to RestoreClippedObjects.
    ListHeader* clipped = WriteEdgesByHand([&] { return doc.References().ClipToDiagramEnd(CommitOf(doc)); });
    EXPECT_EQ(Durations(s), (std::vector<double>{10, 15}));
    EXPECT_DOUBLE_EQ(FindEdgeByIndex(s, 2)->maxUncertainty / kNs, 14);  // one unit below 15
    EXPECT_EQ(Durations(exact), (std::vector<double>{25}));  // no record of no length is left
    EXPECT_EQ(ListCount(doc.m_relationships), 1);
    EXPECT_EQ(SFirst(doc.m_relationships)->item, early);
    EXPECT_EQ(ListCount(doc.m_timeBreaks), 0);

    WriteEdgesByHand([&] { doc.References().RestoreClippedObjects(clipped, CommitOf(doc)); });
    EXPECT_EQ(Durations(s), (std::vector<double>{10, 20, 10}));
    EXPECT_EQ(Durations(exact), (std::vector<double>{25, 10}));
    EXPECT_EQ(ListCount(doc.m_relationships), 2);
    EXPECT_EQ(doc.FindTimeBreakAt(30 * kNs), b);
    // The restored break is found at its exact time and not one time unit later.
    EXPECT_EQ(doc.FindTimeBreakAt(30 * kNs + 1), nullptr);
    (void)late;
}

TEST_F(NameReferences, TruncatingAWaveformKeepsItsCopyOnlyWhenSomethingWasCut) {
    doc.m_diagramSettings.endOfDiagram = 25 * kNs;
    Waveform* s = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 20}});
    // A copy made before the call is handed in; the result holds it only because S ran 5 ns past
    // the end.
    ListHeader* kept = WriteEdgesByHand([&] { return doc.References().TruncateWaveformAtEnd(s, CopyWaveform(s, 1)); });
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Durations(s), (std::vector<double>{10, 15}));
    EXPECT_EQ(Durations(static_cast<Waveform*>(SFirst(kept)->item)), (std::vector<double>{10, 20}));
    ListDestroy(kept, FreeWaveformItem);
    // Now S ends at exactly 25 ns, nothing is cut, and the result is null.
    EXPECT_EQ(WriteEdgesByHand([&] { return doc.References().TruncateWaveformAtEnd(s, CopyWaveform(s, 1)); }), nullptr);
}
