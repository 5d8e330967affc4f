// Copies and assigns of records: what is duplicated, what the destination keeps, ruler
// graduations, text setters and the deleters of composite lists.
#include <cstdlib>
#include <cstring>

#include "document/object_copies.h"
#include "hand_written_edges.h"
#include "timing_fixture.h"

using ObjectCopies = TimingTest;

namespace {

// Gathers the time of each graduation in list order, so a whole graduation list can be compared
// with one vector.
std::vector<double> GraduationTimes(const CustomRuler* r) {
    std::vector<double> out;
    for (const RulerGraduation* g : SItems<RulerGraduation>(r->graduations)) out.push_back(g->time);
    return out;
}

}  // namespace

TEST_F(ObjectCopies, CopiesOwnTheirTextsAndListsAndAnnotationsGetAFreeId) {
    // A fresh annotation list with two annotations, which hold ids 1 and 2 (first and other
    // below).
    doc.m_annotations = ListCreate();
    for (int i = 0; i < 2; ++i) ListAppend(doc.m_annotations, NewAnnotation(doc.m_annotations, LogFont{}));
    Annotation* first = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    SetHeapText(&first->text, "note");
    // The copy is given the list so its id is one no annotation there holds: with 1 and 2 taken,
    // it gets 3.
    Annotation* copy = CopyAnnotation(doc.m_annotations, first);
    EXPECT_EQ(copy->id, 3);
    EXPECT_EQ(first->id, 1);
    // The pointers differ while the strings match, so the copy holds its own text rather than
    // sharing the original's.
    ASSERT_NE(copy->text, first->text);
    EXPECT_STREQ(copy->text, "note");
    Annotation* other = static_cast<Annotation*>(SLast(doc.m_annotations)->item);
    // Assignment takes the source's text but the destination keeps its own id, 2, not the copy's
    // 3.
    AssignAnnotation(other, copy);
    EXPECT_EQ(other->id, 2);
    EXPECT_STREQ(other->text, "note");
    FreeAnnotation(copy);

    Relationship* r = AddDelay("D", "A", 1, "B", 1, "tpd");
    SetHeapText(&r->comment, "c");
    Relationship* rc = CopyRelationship(r);
    // Changing the original after copying leaves the copy at "tpd", so the relationship's texts
    // were duplicated.
    SetHeapText(&r->valueExpr, "changed");
    EXPECT_STREQ(rc->valueExpr, "tpd");
    EXPECT_STREQ(rc->comment, "c");
    EXPECT_STREQ(rc->name, "D");
    AssignRelationship(rc, r);
    EXPECT_STREQ(rc->valueExpr, "changed");
    FreeRelationship(rc);

    Waveform* w = AddSignal("S", {{kStateHigh, 10}, {kStateLow, 5}});
    SetWaveformLabelText(w, "lbl");
    SetEdgeExpressionText(FindEdgeByIndex(w, 2), "v");
    // The flag picks whether edges are copied: with 1 the copy gets its own edge records and their
    // texts; with 0 the edge list stays null while the label is still copied.
    Waveform* wc = CopyWaveform(w, 1);
    EXPECT_EQ(Durations(wc), (std::vector<double>{10, 5}));
    EXPECT_NE(SFirst(wc->edges)->item, SFirst(w->edges)->item);
    EXPECT_STREQ(FindEdgeByIndex(wc, 2)->ValueExpr(), "v");
    Waveform* bare = CopyWaveform(w, 0);
    EXPECT_EQ(bare->edges, nullptr);
    EXPECT_STREQ(bare->labelText, "lbl");
    WriteEdgesByHand([&] { AssignWaveform(bare, wc); });
    EXPECT_EQ(Durations(bare), (std::vector<double>{10, 5}));
    FreeWaveformItem(wc);
    FreeWaveformItem(bare);

    Edge* e = FindEdgeByIndex(w, 0);
    Edge* target = NewEdge(nullptr, kLabelDefault, kStateLow, 1);
    SetEdgeHeapText(target, &EdgeTexts::text, "old");
    WriteEdgesByHand([&] { AssignEdge(w, target, FindEdgeByIndex(w, 2)); });
    EXPECT_EQ(target->index, 2);  // every field, the index too
    EXPECT_STREQ(target->ValueExpr(), "v");
    // The target's former text "old" is gone: the source edge has no text, so after assignment
    // Text() is null.
    EXPECT_EQ(target->Text(), nullptr);
    FreeEdge(target);
    (void)e;
}

TEST_F(ObjectCopies, RulerCopiesAndGraduations) {
    CustomRuler* ruler = NewCustomRuler();
    ruler->startTime = 0;
    ruler->endTime = 100;
    ruler->steps = 4;
    SetCustomRulerText(ruler, "g");
    // With start 0, end 100 and 4 steps the spacing is 100 / 4 = 25, giving 0, 25, 50, 75, each
    // carrying the ruler's text "g".
    RebuildRulerGraduations(ruler, -1);
    EXPECT_EQ(GraduationTimes(ruler), (std::vector<double>{0, 25, 50, 75}));
    EXPECT_STREQ(static_cast<RulerGraduation*>(SFirst(ruler->graduations)->item)->text, "g");

    ruler->steps = 6;
    // Growing from the previous 4 steps to 6 puts the two added graduations at 83.333 and 91.667,
    // a third and two thirds of the way from 75 to 100.
    RebuildRulerGraduations(ruler, 4);
    std::vector<double> grown = GraduationTimes(ruler);
    ASSERT_EQ(grown.size(), 6u);
    EXPECT_NEAR(grown[4], 83.333333, 1e-5);
    EXPECT_NEAR(grown[5], 91.666667, 1e-5);
    ruler->steps = 4;
    // Shrinking from 6 back to 4 gives exactly the first four times again.
    RebuildRulerGraduations(ruler, 6);
    EXPECT_EQ(GraduationTimes(ruler), (std::vector<double>{0, 25, 50, 75}));

    std::int32_t index = -1;
    // The graduation at a position is returned and the position written to index; position 4 is
    // past the last of four, so null comes back while index still becomes 4.
    EXPECT_EQ(FindRulerGraduation(ruler, 3, &index), SLast(ruler->graduations)->item);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(FindRulerGraduation(ruler, 4, &index), nullptr);
    EXPECT_EQ(index, 4);

    CustomRuler* copy = CopyCustomRuler(ruler);
    EXPECT_EQ(GraduationTimes(copy), GraduationTimes(ruler));
    EXPECT_NE(copy->graduations, ruler->graduations);
    CustomRuler* empty = NewCustomRuler();
    // Destroying and nulling the list makes a source ruler with no graduations; assigning it
    // leaves the copy's list null.
    ListDestroy(empty->graduations, FreeRulerGraduation);
    empty->graduations = nullptr;
    AssignCustomRuler(copy, empty);
    EXPECT_EQ(copy->graduations, nullptr);
    FreeCustomRuler(copy);
    FreeCustomRuler(empty);
    FreeCustomRuler(ruler);
}

TEST_F(ObjectCopies, TextSettersAndUncertainties) {
    Waveform* w = AddSignal("S", {{kStateHigh, 1}});
    Edge* e = FindEdgeByIndex(w, 0);
    // The edge text setter keeps an empty string as a non-null empty text, whereas the label
    // setter below stores null for it.
    SetEdgeText(e, "");
    ASSERT_NE(e->Text(), nullptr);
    EXPECT_STREQ(e->Text(), "");
    SetWaveformLabelText(w, "");
    EXPECT_EQ(w->labelText, nullptr);
    SetEdgeUncertainty(e, 2, 3.0);
    SetEdgeUncertainty(e, 3, 4.0);
    // After selector 2 with 3.0 and selector 3 with 4.0, the minimum reads 3.0 and the maximum
    // 4.0.
    EXPECT_EQ(e->minUncertainty, 3.0);
    EXPECT_EQ(e->maxUncertainty, 4.0);
}

TEST_F(ObjectCopies, DocumentWideFindersAndCounts) {
    AddSignal("S", {});
    Waveform* clk = AddRow("Clk", kKindClock, kStateLow, {});
    // The lower-case "s" here and "S" on the ruler are still found by "S" and "s", so these
    // lookups match names without regard to case.
    CopyName(clk->gridEndWaveform, "s");
    AddRow("Bus", kKindBus, kStateHighZ, {});
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->startWaveform, "S");
    ListAppend(doc.m_waveforms, ruler);
    std::int32_t clocks = -1, signals = -1, buses = -1;
    // The ruler appended to the waveform list counts as none of the three kinds: each count is 1.
    doc.CountWaveformKinds(&clocks, &signals, &buses);
    EXPECT_EQ(clocks, 1);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(buses, 1);
    EXPECT_EQ(doc.FindClockGridByWaveform("S")->item, clk);
    EXPECT_EQ(doc.FindRulerByWaveform("s")->item, ruler);
    EXPECT_EQ(doc.FindRulerByWaveform("Bus"), nullptr);
}

TEST_F(ObjectCopies, CompositeListsFreeEachItemByItsKind) {
    ListHeader* objects = ListCreate();
    ListAppend(objects, NewDrawing());
    ListAppend(objects, NewRelationship());
    Waveform* bus = NewWaveform();
    bus->kind = kKindBus;
    bus->edges = ListCreate();
    ListAppend(bus->edges, NewEdge("1", kLabelDefault, kStateValid, 1));
    ListAppend(objects, bus);
    ListAppend(objects, NewTimeBreak());
    // One list mixing a drawing, a relationship, a bus with an edge and a time break is freed in
    // one call, which returns 0.
    EXPECT_EQ(FreeObjectList(objects), 0);

    ListHeader* removed = ListCreate();
    // Zeroed by calloc so fields left unset are null; this list is appended with DListAppend,
    // unlike the others.
    auto* entry = static_cast<RemovedObjectEntry*>(std::calloc(1, sizeof(RemovedObjectEntry)));
    entry->name = CopyHeapText("Next");
    entry->object = NewCustomRuler();
    entry->dependants = ListCreate();
    ListAppend(entry->dependants, NewAnnotation(nullptr, LogFont{}));
    DListAppend(removed, entry);
    EXPECT_EQ(FreeRemovedObjectList(removed), 0);

    ListHeader* pairs = ListCreate();
    auto* pair = static_cast<NamePair*>(std::calloc(1, sizeof(NamePair)));
    pair->name = CopyHeapText("S");
    ListAppend(pairs, pair);
    EXPECT_EQ(FreeNamePairList(pairs), 0);

    ClockCyclesRequest q{2, 1.5, 40, 0.25, 0.5};
    ClockCyclesRequest* qc = CopyClockCyclesRequest(&q);
    // The copy matches the request byte for byte and is released with std::free.
    EXPECT_EQ(std::memcmp(qc, &q, sizeof q), 0);
    std::free(qc);
}
