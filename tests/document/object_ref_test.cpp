// References to objects outlive the records they were made from: undo and redo put copies in
// place of the records, and a reference finds the copy (or nothing while the object is gone).
#include <gtest/gtest.h>

#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_ref.h"
#include "tests/document/edit_fixture.h"

namespace {

class ObjectRefTest : public EditTest {
protected:
    // Built anew at each call, so it names the list headers the document holds at that moment.
    ObjectLists Lists() const {
        ObjectLists l;
        l.rows = doc.m_waveforms;
        l.relationships = doc.m_relationships;
        l.annotations = doc.m_annotations;
        l.sampleEvents = doc.m_sampleEvents;
        l.flagEvents = doc.m_flagEvents;
        l.timeBreaks = doc.m_timeBreaks;
        l.drawings = doc.m_drawings;
        return l;
    }
};

TEST_F(ObjectRefTest, EachKindFindsItsObjectAgainAfterDeleteAndUndo) {
    // Each removal works on the record the reference finds now: earlier cases' undo replaced
    // records that the fixture's pointers still name.
    struct Case {
        const char* what;
        ObjectRef ref;
        std::function<void(CTimingDoc&, void*)> remove;
    };
    // Rows, rulers and separators are referred to through the row list; every other kind is
    // referred to through the set of all lists.
    const Case cases[] = {
        {"row", RefToRow(b, doc.m_waveforms), [](CTimingDoc& d, void*) { d.Edits().DeleteWaveform("b"); }},
        {"ruler", RefToRow(ruler, doc.m_waveforms), [](CTimingDoc& d, void*) { d.Edits().DeleteCustomRuler("@&-Ruler1"); }},
        {"separator", RefToRow(separator, doc.m_waveforms),
         [](CTimingDoc& d, void* o) { d.Edits().DeleteWaveformSeparator(static_cast<WaveformSeparator*>(o)); }},
        {"relationship", RefToObject(measure, Lists()),
         [](CTimingDoc& d, void* o) { d.Edits().DeleteRelationship(static_cast<Relationship*>(o)); }},
        {"annotation", RefToObject(annotation, Lists()),
         [](CTimingDoc& d, void* o) { d.Edits().DeleteAnnotation(static_cast<Annotation*>(o)); }},
        {"sample event", RefToObject(sample, Lists()),
         [](CTimingDoc& d, void* o) { d.Edits().DeleteSampleEvent(static_cast<SampleEvent*>(o)); }},
        {"flag", RefToObject(flag, Lists()), [](CTimingDoc& d, void* o) { d.Edits().DeleteFlagEvent(static_cast<FlagEvent*>(o)); }},
        {"drawing", RefToObject(drawing, Lists()), [](CTimingDoc& d, void* o) { d.Edits().DeleteDrawing(static_cast<Drawing*>(o)); }},
        {"time break", RefToObject(timeBreak, Lists()),
         [](CTimingDoc& d, void* o) { d.Edits().DeleteTimeBreak(static_cast<TimeBreak*>(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This is the record the reference resolves to now, which after an earlier case's undo may
        // be a copy rather than the fixture's object.
        void* before = Resolve(c.ref, Lists());
        ASSERT_NE(before, nullptr);
        c.remove(doc, before);
        EXPECT_EQ(Resolve(c.ref, Lists()), nullptr) << "gone while deleted";
        doc.History().Undo();
        void* again = Resolve(c.ref, Lists());
        ASSERT_NE(again, nullptr) << "back after undo";
        // A reference made again from the restored record must equal the first one. RefToObject
        // gives none for rows, so rows are referred to through the row list instead.
        EXPECT_EQ(RefToObject(again, Lists()).IsNone() ? RefToRow(again, doc.m_waveforms) : RefToObject(again, Lists()), c.ref);
    }
}

TEST_F(ObjectRefTest, EdgeOfARowSurvivesAnEditOfTheRowAndItsUndo) {
    // An edge is referred to by its row and its index, here transition 2 of row a.
    const ObjectRef edge = RefToRowPart(RefKind::kEdge, a, 2, doc.m_waveforms);
    ASSERT_EQ(ResolveEdgeRecord(edge, doc.m_waveforms), FindEdgeByIndex(a, 2));
    doc.Edits().DeleteState(a, 2);
    doc.History().Undo();
    Edge* e = ResolveEdgeRecord(edge, doc.m_waveforms);
    ASSERT_NE(e, nullptr);
    // The row is looked up through the reference rather than taken as a, because undo puts a copy
    // in place of the record.
    auto* row = static_cast<Waveform*>(ResolveRow(edge, doc.m_waveforms));
    // The resolved edge is transition 2 of the row as it is now.
    EXPECT_EQ(e, FindEdgeByIndex(row, 2));
    // An index the row does not have resolves to nothing.
    EXPECT_EQ(ResolveEdgeRecord(RefToRowPart(RefKind::kState, row, 99, doc.m_waveforms), doc.m_waveforms), nullptr);
}

TEST_F(ObjectRefTest, RowsOfDifferentKindsWithOneNameAreToldApartByKind) {
    // The separator now shares its name with signal a, so only the kind can tell the two
    // references apart.
    CopyName(separator->name, "a");
    const ObjectRef signal = RefToRow(a, doc.m_waveforms);
    const ObjectRef spacer = RefToRow(separator, doc.m_waveforms);
    EXPECT_FALSE(signal == spacer);
    EXPECT_EQ(ResolveRow(signal, doc.m_waveforms), a);
    EXPECT_EQ(ResolveRow(spacer, doc.m_waveforms), separator);
    // RefersToRow also checks the kind, so a row of the right name but another kind does not
    // match.
    EXPECT_TRUE(RefersToRow(spacer, separator));
    EXPECT_FALSE(RefersToRow(spacer, a));
}

}  // namespace
