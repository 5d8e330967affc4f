#pragma once
// A small diagram holding one object of every kind, and a snapshot of everything the design file
// stores, so that a test can see that undo puts a diagram back exactly and redo repeats exactly.
#include <cstdint>
#include <vector>

#include "document/design_file.h"
#include "document/design_files.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "platform/binary_stream.h"
#include "tests/document/hand_written_edges.h"
#include "tests/document/timing_fixture.h"

// A ruler "name" from 0 to 100 units in 4 steps, appended to the diagram's rows.
inline CustomRuler* AppendGraduatedRuler(CTimingDoc& doc, const char* name) {
    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, name);
    ruler->startTime = 0.0;
    ruler->endTime = 100 * kNs;
    ruler->steps = 4;
    RebuildRulerGraduations(ruler, -1);
    ListAppend(doc.m_waveforms, ruler);
    return ruler;
}

// Everything the design file keeps of the diagram.
inline std::vector<std::uint8_t> DesignBytes(const CTimingDoc& doc) {
    std::vector<std::uint8_t> bytes;
    BinaryWriter out(bytes);
    WriteDesign(out, "test", nullptr, false, doc.m_clipboardOptions, doc.m_diagramSettings, doc.Files().DocumentLists());
    return bytes;
}

class EditTest : public TimingTest {
public:
    EditTest() {
        a = AddSignal("a", {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
        b = AddSignal("b", {{kStateLow, 10}, {kStateHigh, 40}});
        c = AddSignal("c", {{kStateLow, 10}, {kStateBounce, 3}, {kStateHigh, 20}, {kStateHigh, 5}});
        static_cast<Edge*>(SFirst(c->edges)->next->item)->peakCount = 3;

        ruler = AppendGraduatedRuler(doc, "@&-Ruler1");

        separator = NewWaveformSeparator();
        CopyName(separator->name, "@&-Spacer1");
        ListAppend(doc.m_waveforms, separator);

        measure = AddRelationship("Measure1", kRelMeasure, "a", 1, "b", 1, nullptr);
        measure->labelOffsetY = kLabelOffsetDefaultY;

        doc.m_annotations = ListCreate();
        annotation = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
        SetHeapText(&annotation->text, "note");
        annotation->x = 5 * kNs;
        annotation->y = 2500;
        ListAppend(doc.m_annotations, annotation);

        doc.m_sampleEvents = ListCreate();
        sample = NewSampleEvent();
        CopyName(sample->name, "SampleEvent1");
        CopyName(sample->triggerRow, "a");
        ListAppend(doc.m_sampleEvents, sample);

        doc.m_flagEvents = ListCreate();
        flag = NewFlagEvent();
        CopyName(flag->name, "Flag1");
        CopyName(flag->triggerRow, "b");
        ListAppend(doc.m_flagEvents, flag);

        doc.m_drawings = ListCreate();
        drawing = NewDrawing();
        CopyName(drawing->name, "@&-Draw1");
        drawing->drawingKind = kDrawBox;
        drawing->x1 = 0.0;
        drawing->y1 = 2000;
        drawing->x2 = 100 * kNs;
        drawing->y2 = 3000;
        ListAppend(doc.m_drawings, drawing);

        doc.m_timeBreaks = ListCreate();
        timeBreak = NewTimeBreak();
        timeBreak->time = 500 * kNs;
        ListAppend(doc.m_timeBreaks, timeBreak);
        doc.Layout().RecalcLayout(1);  // as after a load: rows know their lanes
    }

    // Everything the design file keeps of the diagram.
    std::vector<std::uint8_t> Snapshot() const { return DesignBytes(doc); }

    // The step just made, undone, gives back the diagram as before; redone, it makes the same
    // diagram again.
    void ExpectUndoAndRedoExact(const std::vector<std::uint8_t>& before) {
        std::vector<std::uint8_t> after;
        ASSERT_NO_THROW(after = Snapshot());
        doc.History().Undo();
        EXPECT_EQ(Snapshot(), before) << "undo";
        doc.History().Redo();
        EXPECT_EQ(Snapshot(), after) << "redo";
    }

    std::vector<std::string> RowNames() const {
        std::vector<std::string> names;
        for (void* item : SItems<void>(doc.m_waveforms)) names.push_back(GetObjectNamePtr(static_cast<const void*>(item)));
        return names;
    }

    Waveform* RowNamed(const char* name) const { return static_cast<Waveform*>(doc.FindWaveformNode(name)->item); }

    std::string UndoText() const { return doc.History().UndoDescription() ? doc.History().UndoDescription() : "(none)"; }

    // A clock and arrows whose spans overlap on c, so that c's arrows take several lanes, with
    // the annotation anchored under c.
    void AddOverlappingArrowsOnC() {
        Waveform* clk = AddRow("clk", kKindClock, kStateHigh, {});
        clk->clockPeriod = 20 * kNs;
        clk->dutyCycle = 50;
        BuildClockEdgesByHand(clk, doc.m_diagramSettings.endOfDiagram, kNs);
        AddDelay("D1", "a", 1, "c", 5, "23");
        AddRelationship("K1", kRelConstraint, "b", 1, "a", 3, "5");
        AddRelationship("M2", kRelMeasure, "clk", 3, "c", 3, nullptr);
        AddRelationship("M3", kRelMeasure, "c", 1, "a", 5, nullptr);
        AddRelationship("M5", kRelMeasure, "a", 1, "c", 5, nullptr);
        AddRelationship("M6", kRelMeasure, "b", 1, "c", 3, nullptr);
        annotation->anchorMode = 0;
        CopyName(annotation->anchorRow, "c");
        annotation->anchorDistance = 100;
    }

    CTimingDoc& d = doc;  // for helpers outside the fixture
    Waveform* a;
    Waveform* b;
    Waveform* c;  // carries a contact bounce
    CustomRuler* ruler;
    WaveformSeparator* separator;
    Relationship* measure;
    Annotation* annotation;
    SampleEvent* sample;
    FlagEvent* flag;
    Drawing* drawing;
    TimeBreak* timeBreak;
};
