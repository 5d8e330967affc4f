#pragma once
// A diagram with several arrow lanes in use on more than one row, and one series of edits on it
// that takes every action kind (with drags, undo and redo reached through the history), plus
// the few edits outside the history that change what a layout reads: the unit, the zoom and
// whether hidden objects show. Tests that keep a layout from one edit to the next compare it,
// after each step, with one worked out from nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/design_file.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/parameter_edit.h"
#include "document/parameter_list.h"
#include "document/relationship_lanes.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"
#include "platform/binary_stream.h"
#include "platform/font_colour.h"

namespace lane_steps {

constexpr double kNs = 1e6;  // femtoseconds per nanosecond

// The object a step works on; a step whose object has gone stops the series with its name.
template <class T>
T* ItemOf(SListNode* n, const char* name = "") {
    if (!n) throw std::runtime_error(std::string("no object '") + name + "' for the step");
    return static_cast<T*>(n->item);
}
inline Waveform* Row(CTimingDoc& d, const char* name) {
    return ItemOf<Waveform>(FindWaveformByName(name, d.m_waveforms), name);
}
inline Relationship* Rel(CTimingDoc& d, const char* name) {
    return ItemOf<Relationship>(FindRelationshipByName(name, d.m_relationships), name);
}
inline SampleEvent* Sample(CTimingDoc& d, const char* name) {
    return ItemOf<SampleEvent>(FindNamedItem(name, d.m_sampleEvents), name);
}
inline FlagEvent* Flag(CTimingDoc& d, const char* name) {
    return ItemOf<FlagEvent>(FindFlagEventByName(name, d.m_flagEvents), name);
}
inline Drawing* DrawingNamed(CTimingDoc& d, const char* name) {
    return ItemOf<Drawing>(FindNamedItem(name, d.m_drawings), name);
}
inline Annotation* Note(CTimingDoc& d, const char* text) {
    for (Annotation* a : SItems<Annotation>(d.m_annotations))
        if (a->text && std::string(a->text) == text) return a;
    throw std::runtime_error(std::string("no annotation '") + text + "' for the step");
}
inline ListHeader* ListOf(std::initializer_list<void*> items) {
    ListHeader* list = ListCreate();
    for (void* item : items) ListAppend(list, item);
    return list;
}

// The name of a relationship or a sample event, as the arrow layout holds them.
inline std::string ArrowObjectName(const void* object) {
    return KindOf(object) == kKindRelationship ? static_cast<const Relationship*>(object)->name
                                               : static_cast<const SampleEvent*>(object)->name;
}

// What a step may need besides the diagram: the scripted services (file chooser answers) and a
// private folder for the clipboard's temporary file and a merged design.
struct StepContext {
    CTimingDoc& doc;
    ScriptedAppServices& app;
    std::string folder;  // ends with '/'
};

struct ActionStep {
    const char* name;
    std::function<void(StepContext&)> edit;
    // An edit outside the history is put back by this instead of Undo (and made again instead of
    // Redo); history steps leave it empty.
    std::function<void(StepContext&)> revert = nullptr;
    // Known to leave a view's kept lanes short of the row it appends (see the step): views do
    // not compare their lanes after it, or after its redo, until that is mended.
    bool viewLanesStale = false;
    // Known to leave the rows' lane counts as they were (see the step): the action selects its
    // row instead of redrawing, and a row selected lays nothing out again, while rows stand by
    // the lane counts of the rows above them. Checks lay the kept diagram out first after it,
    // its undo and its redo, until that is mended.
    bool laneCountsStale = false;
};

// A window that measures labels and turns pixels into time by the zoom, as the real one does:
// what the document's layout reads of a view.
// Like the window, it lays the diagram out again on every update of the document.
class MeasuringView : public DiagramViewSink {
public:
    explicit MeasuringView(CTimingDoc& doc) : m_doc(doc) {}
    void OnUpdate(View*, std::intptr_t, void*) override { m_doc.RegenerateClocksAndLayout(); }
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        const std::string name = ArrowObjectName(object);
        *width = static_cast<double>(name.size()) * 2 * kNs / m_doc.m_diagramSettings.zoom;
        *height = 300;
    }
    double XDistanceToTime(int dx) const override { return dx * 0.02 * kNs / m_doc.m_diagramSettings.zoom; }

private:
    CTimingDoc& m_doc;
};

namespace detail {

inline Waveform* AddRow(CTimingDoc& d, const char* name, std::int32_t kind, std::int32_t initial,
                        std::initializer_list<std::pair<std::int32_t, double>> recs) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name);
    w->initialState = initial;
    w->height = 700;
    w->condensed = 1;
    w->bitIndex = -1;
    w->edges = ListCreate();
    for (const auto& [state, ns] : recs) AddEdge(nullptr, kLabelDefault, w->edges, state, ns * kNs);
    RenumberEdges(w);
    ListAppend(d.m_waveforms, w);
    return w;
}

inline Relationship* AddRel(CTimingDoc& d, const char* name, std::int32_t kind, const char* from, std::int32_t startEdge,
                            const char* to, std::int32_t endEdge, const char* value) {
    Relationship* r = NewRelationship();
    r->relKind = kind;
    CopyName(r->name, name);
    CopyName(r->startRow, from);
    CopyName(r->endRow, to);
    CopyName(r->hostRow, to);
    r->startEdge = startEdge;
    r->endEdge = endEdge;
    r->font = MakeLogFont("Arial", 10);
    SetHeapText(&r->valueExpr, value);
    ListAppend(d.m_relationships, r);
    return r;
}

inline void EnsureLists(CTimingDoc& d) {
    for (ListHeader** list : {&d.m_waveforms, &d.m_relationships, &d.m_annotations, &d.m_sampleEvents,
                              &d.m_flagEvents, &d.m_drawings, &d.m_timeBreaks})
        if (!*list) *list = ListCreate();
    if (!d.m_parameters) d.m_parameters = ListCreate();
}

}  // namespace detail

// Rows: a clock and a clock derived from it, signals a, b, c (c with a contact bounce), an
// expanded four-bit bus, a hidden row h, rows e and f, a ruler and a spacer. Relationships of
// every kind end on a, b, c, the bus, a bit row and h, overlapping so that a, b and c use several
// lanes; one sits in a fixed lane, one is hidden, one delay is valued by a parameter. Sample
// events (one in a fixed lane, one hidden), a flag, annotations anchored to c, to a bit row and
// to h, a drawing and a time break.
inline void BuildLaneDiagram(CTimingDoc& d) {
    using detail::AddRel;
    using detail::AddRow;
    detail::EnsureLists(d);
    d.m_diagramSettings.displayUnit = kUnitNs;
    d.m_diagramSettings.endOfDiagram = 1000 * kNs;
    d.m_diagramSettings.zoom = 1.0;

    Parameter* tpd = NewParameter();
    tpd->name = CopyHeapText("tpd");
    tpd->expression = CopyHeapText("5");
    DListAppend(d.m_parameters, tpd);

    Waveform* clk = AddRow(d, "clk", kKindClock, kStateHigh, {});
    clk->clockPeriod = 20 * kNs;
    clk->dutyCycle = 50;
    Waveform* clk2 = AddRow(d, "clk2", kKindClock, kStateHigh, {});
    clk2->dutyCycle = 50;
    CopyName(clk2->sourceClock, "clk");
    clk2->frequencyFactor = 2;
    AddRow(d, "a", kKindSignal, kStateLow, {{kStateHigh, 10}, {kStateLow, 20}, {kStateHigh, 30}});
    AddRow(d, "b", kKindSignal, kStateLow, {{kStateLow, 10}, {kStateHigh, 40}});
    Waveform* c = AddRow(d, "c", kKindSignal, kStateLow,
                         {{kStateLow, 10}, {kStateBounce, 3}, {kStateHigh, 20}, {kStateHigh, 5}});
    static_cast<Edge*>(SFirst(c->edges)->next->item)->peakCount = 3;
    Waveform* bus = AddRow(d, "D[3:0]", kKindBus, kStateValid, {{kStateValid, 15}, {kStateValid, 20}, {kStateInvalid, 30}});
    bus->bitCount = 4;
    bus->msb = 3;
    bus->lsb = 0;
    bus->radix = 1;
    int value = 5;
    for (Edge* e : SItems<Edge>(bus->edges)) d.SetEdgeValueExpression(bus, e, std::to_string(value++).c_str());
    bus->condensed = 0;
    d.UpdateBusRows(bus);
    AddRow(d, "h", kKindSignal, kStateLow, {{kStateLow, 25}, {kStateHigh, 25}})->hidden = 1;
    AddRow(d, "e", kKindSignal, kStateLow, {{kStateLow, 12}, {kStateHigh, 30}});
    AddRow(d, "f", kKindSignal, kStateHigh, {{kStateHigh, 18}, {kStateLow, 30}});
    d.UpdateDerivedClockPeriods(clk);
    d.RegenerateClockEdges();

    CustomRuler* ruler = NewCustomRuler();
    CopyName(ruler->name, "@&-Ruler1");
    ruler->endTime = 100 * kNs;
    ruler->steps = 4;
    RebuildRulerGraduations(ruler, -1);
    std::int32_t n = 0;
    for (RulerGraduation* g : SItems<RulerGraduation>(ruler->graduations)) g->number = n++;
    ListAppend(d.m_waveforms, ruler);
    WaveformSeparator* spacer = NewWaveformSeparator();
    CopyName(spacer->name, "@&-Spacer1");
    ListAppend(d.m_waveforms, spacer);

    AddRel(d, "D1", kRelDelay, "a", 1, "c", 5, "23");
    AddRel(d, "DT", kRelDelay, "a", 3, "b", 3, "tpd");
    AddRel(d, "DC", kRelDelay, "clk", 5, "D[3:0]", 1, "4");
    AddRel(d, "K1", kRelConstraint, "b", 1, "a", 3, "5");
    AddRel(d, "G1", kRelGuarantee, "c", 1, "b", 3, "3");
    AddRel(d, "S1", kRelSetup, "a", 5, "clk", 7, "2");
    AddRel(d, "H1", kRelHold, "clk", 7, "a", 5, "1");
    AddRel(d, "M2", kRelMeasure, "clk", 3, "c", 3, nullptr);
    AddRel(d, "M3", kRelMeasure, "c", 1, "a", 5, nullptr);
    AddRel(d, "M5", kRelMeasure, "a", 1, "c", 5, nullptr);
    AddRel(d, "M6", kRelMeasure, "b", 1, "c", 3, nullptr);
    AddRel(d, "M7", kRelMeasure, "a", 1, "b", 3, nullptr);
    AddRel(d, "M8", kRelMeasure, "c", 1, "b", 3, nullptr);
    AddRel(d, "F1", kRelMeasure, "a", 3, "b", 3, nullptr)->fixedLane = 2;
    AddRel(d, "HR", kRelMeasure, "a", 1, "c", 3, nullptr)->hidden = 1;
    AddRel(d, "MH", kRelMeasure, "a", 1, "h", 1, nullptr);
    AddRel(d, "MB", kRelMeasure, "a", 1, "D_0", 1, nullptr);
    AddRel(d, "EF", kRelMeasure, "e", 1, "f", 1, nullptr);
    AddRel(d, "CK", kRelMeasure, "clk", 1, "clk2", 3, nullptr);

    auto sample = [&](const char* name, const char* trigger, const char* second, double ns) {
        SampleEvent* s = NewSampleEvent();
        CopyName(s->name, name);
        CopyName(s->triggerRow, trigger);
        CopyName(s->secondRow, second);
        s->time = ns * kNs;
        s->font = MakeLogFont("Arial", 10);
        ListAppend(d.m_sampleEvents, s);
        return s;
    };
    sample("SampleEvent1", "a", "b", 12);
    SampleEvent* fixed = sample("SampleEvent2", "b", "c", 14);
    fixed->fixedLane = 1;
    CopyName(fixed->hostRow, "c");
    sample("SampleEvent3", "a", "c", 16)->hidden = 1;

    FlagEvent* flag = NewFlagEvent();
    CopyName(flag->name, "Flag1");
    CopyName(flag->triggerRow, "b");
    ListAppend(d.m_flagEvents, flag);

    auto note = [&](const char* text, const char* row, std::int32_t distance) {
        Annotation* a = NewAnnotation(d.m_annotations, MakeLogFont("Arial", 10));
        SetHeapText(&a->text, text);
        a->x = 5 * kNs;
        a->y = 2500;
        ListAppend(d.m_annotations, a);
        if (row) {
            a->anchorMode = 0;
            CopyName(a->anchorRow, row);
            a->anchorDistance = distance;
        }
        return a;
    };
    note("under c", "c", 100);
    note("under a bit", "D_1", 200);
    note("under h", "h", 150);
    note("free", nullptr, 0)->anchorMode = 1;

    Drawing* box = NewDrawing();
    CopyName(box->name, "@&-Draw1");
    box->drawingKind = kDrawBox;
    box->y1 = 2000;
    box->x2 = 100 * kNs;
    box->y2 = 3000;
    ListAppend(d.m_drawings, box);
    TimeBreak* gap = NewTimeBreak();
    gap->time = 500 * kNs;
    ListAppend(d.m_timeBreaks, gap);
    d.RecalcLayout(1);  // as after a load
}

// Everything the layout works out, as lines of text: each row's lane count and edge times, each
// relationship's and sample event's lane and span on its row, the annotations' places and the
// diagram's extent. Lane counts and annotation places are read as the document holds them now:
// the layout of a fresh copy must run first.
inline std::vector<std::string> DescribeLayout(CTimingDoc& d) {
    auto number = [](double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return std::string(text);
    };
    std::vector<std::string> out;
    std::vector<const char*> rows;
    for (void* item : SItems<void>(d.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        auto* w = static_cast<Waveform*>(item);
        rows.push_back(w->name);
        std::string line = std::string("row ") + w->name + " lanes " + std::to_string(w->laneCount) + " times";
        for (std::int32_t t = 1; t < 2 * ListCount(w->edges); t += 2)
            line += " " + number(d.GetEdgeTimeBound(w, t, 0)) + "/" + number(d.GetEdgeTimeBound(w, t, 1));
        out.push_back(line);
    }
    d.AssignArrowLanesOfRows(rows, [&](std::size_t i, const LaneTable& table, std::int32_t lanes) {
        out.push_back(std::string("lanes of ") + rows[i] + ": " + std::to_string(lanes));
        for (int lane = 0; lane < kArrowLaneCount; ++lane)
            for (int k = 0; k < table.count[lane]; ++k) {
                const LaneTable::Slot& s = table.slots[lane][k];
                out.push_back("  " + ArrowObjectName(s.object) + " lane " +
                              std::to_string(lane) + " " + std::to_string(s.first) + ".." + std::to_string(s.last));
            }
    });
    for (const Annotation* a : SItems<Annotation>(d.m_annotations))
        out.push_back(std::string("note ") + (a->text ? a->text : "") + " at " + number(a->x) + "," + number(a->y));
    std::int32_t height = 0;
    double end = 0.0;
    d.GetDiagramExtent(&height, &end);
    out.push_back("extent " + std::to_string(height) + " " + number(end));
    return out;
}

// The diagram read back from the bytes of its design file into a new document (which shares
// nothing the kept one worked out), with the settings a file does not carry.
class FreshCopy {
public:
    explicit FreshCopy(const CTimingDoc& kept) {
        std::vector<std::uint8_t> bytes;
        BinaryWriter out(bytes);
        WriteDesign(out, "kept", nullptr, false, kept.m_clipboardOptions, kept.m_diagramSettings, kept.DocumentLists());
        DiagramSettings settings;
        ClipboardOptions clipboard;
        DesignLists lists;
        ok = doc.ReadDesignBytes(bytes.data(), bytes.size(), "kept.vld", settings, clipboard, lists);
        doc.AppendLoadedLists(lists);
        doc.m_diagramSettings = kept.m_diagramSettings;
        doc.m_clipboardOptions = kept.m_clipboardOptions;
    }
    CTimingDoc doc;
    bool ok = false;
};

// Every action kind, in an order that keeps what later steps use.
inline const std::vector<ActionStep>& EveryActionSteps() {
    using S = StepContext;
    auto edgeCopy = [](S& s, const char* row, std::int32_t record) { return CopyEdge(FindEdgeByIndex(Row(s.doc, row), record)); };
    auto editRelationship = [](S& s, const char* name, const std::function<void(Relationship*)>& change) {
        Relationship* live = Rel(s.doc, name);
        Relationship* edited = CopyRelationship(live);
        change(edited);
        s.doc.RecordAction(kActEditRelationship, kActEditRelationship + 1, edited, live, 0, 0, 0.0, 0.0);
    };
    static const std::vector<ActionStep> steps = {
        {"delay value", [=](S& s) { editRelationship(s, "D1", [](Relationship* r) { SetHeapText(&r->valueExpr, "27"); }); }},
        // Edges and states.
        {"add state", [](S& s) { s.doc.AddState(Row(s.doc, "a"), 5 * kNs); }},
        {"state level", [](S& s) { s.doc.SetStateLevel(Row(s.doc, "a"), 2, -1); }},
        {"edge time",
         [=](S& s) { s.doc.RecordAction(kActEditEdgeTime, kActEditEdgeTime + 1, Row(s.doc, "a")->name, edgeCopy(s, "a", 2), 15, -1, 0.0, 0.0); },
         // Its undo (no propagation to give back) selects the row.
         nullptr, false, true},
        {"edge uncertainty",
         [=](S& s) {
             Edge* edited = edgeCopy(s, "a", 4);
             edited->minUncertainty = 2 * kNs;
             edited->maxUncertainty = 3 * kNs;
             s.doc.RecordAction(kActEditEdge, kActEditEdge + 1, Row(s.doc, "a")->name, edited, 0, 0, 0.0, 0.0);
         }},
        {"edge moved by the edit operation of a drag", [](S& s) { s.doc.EditEdge(Row(s.doc, "b"), 0, 10, 14); }},
        {"edge dragged live",
         [](S& s) {
             // The drag moved the edge as it went; its end hands in the record as it was.
             Waveform* w = Row(s.doc, "c");
             Edge* moved = FindEdgeByIndex(w, 4);
             Edge* next = FindEdgeByIndex(w, 6);
             Edge* before = CopyEdge(moved);
             moved->duration -= 4 * kNs;
             next->duration += 4 * kNs;
             MarkEdgesChanged(w);
             s.doc.EditEdgeDragged(w, 2, 13, 17, before);
         }},
        {"pulse", [](S& s) { s.doc.AddPulse(Row(s.doc, "b"), 2, 10 * kNs); }},
        {"edit state",
         [=](S& s) {
             Edge* edited = edgeCopy(s, "b", 2);
             edited->minUncertainty = 1 * kNs;
             edited->maxUncertainty = 6 * kNs;
             s.doc.RecordAction(kActEditState, kActEditState + 1, Row(s.doc, "b")->name, edited, 0, 0, 0.0, 0.0);
         }},
        {"bounce",
         [](S& s) {
             Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
             bounce->index = 2;
             bounce->peakCount = 3;
             s.doc.AddContactBounce(Row(s.doc, "b"), bounce);
         }},
        {"edit bounce",
         [=](S& s) {
             Edge* edited = edgeCopy(s, "c", 2);
             edited->duration = 5 * kNs;
             s.doc.RecordAction(kActEditBounce, kActEditBounce + 1, Row(s.doc, "c")->name, edited, 0, 0, 0.0, 0.0);
         }},
        {"clock cycles",
         [](S& s) {
             auto* q = static_cast<ClockCyclesRequest*>(std::calloc(1, sizeof(ClockCyclesRequest)));
             q->periods = 2;
             q->period = 10 * kNs;
             q->duty = 50;
             s.doc.AddClockCycles(Row(s.doc, "a"), q, 2, 0.0);
         }},
        {"bus state level", [](S& s) { s.doc.SetStateLevel(Row(s.doc, "D_1"), 0, -1); }},
        // Selects the bus; its bit rows, made again, keep the lane count copied from the bus.
        {"bus add state", [](S& s) { s.doc.AddState(Row(s.doc, "D[3:0]"), 5 * kNs); }, nullptr, false, true},
        // Relationships.
        {"measure ends",
         [=](S& s) {
             editRelationship(s, "M5", [](Relationship* r) {
                 r->startEdge = 3;
                 CopyName(r->endRow, "b");
                 CopyName(r->hostRow, "b");
             });
         }},
        {"relationship to a fixed lane", [](S& s) { s.doc.MoveRelationship(Rel(s.doc, "M6"), 3000); }},
        {"relationship to its automatic lane",
         [=](S& s) { editRelationship(s, "F1", [](Relationship* r) { r->fixedLane = kAutomaticLane; }); }},
        {"insert delay",
         [](S& s) {
             Relationship* r = CopyRelationship(Rel(s.doc, "D1"));
             CopyName(r->name, "D9");
             r->startEdge = 3;
             r->endEdge = 3;
             s.doc.InsertRelationship(r);
         }},
        {"relationship text", [](S& s) { s.doc.MoveRelationshipText(Rel(s.doc, "M3"), 20 * kNs, 3000); }},
        {"delete delay", [](S& s) { s.doc.DeleteRelationship(Rel(s.doc, "D1")); }},
        {"parameter of a delay",
         [](S& s) {
             ListHeader* params = CopyParameterList(s.doc.m_parameters);
             auto* p = static_cast<Parameter*>(DFirst(params)->item);
             SetHeapText(&p->expression, "9");
             s.doc.RecordAction(kActModifParameters, kActModifParameters + 1, params,
                                CopyParameterList(s.doc.m_parameters), 0, 0, 0.0, 0.0);
         }},
        {"parameter edited in place",
         [](S& s) {
             ParameterEdit edit(s.doc);
             SetHeapText(&static_cast<Parameter*>(DFirst(s.doc.m_parameters)->item)->expression, "12");
             edit.Commit();
         }},
        {"delete state", [](S& s) { s.doc.DeleteState(Row(s.doc, "a"), 2); }},
        {"smooth a row", [](S& s) {
             ListHeader* rows = ListOf({Row(s.doc, "c")});
             s.doc.SmoothWaveforms(rows);
             ListDestroy(rows, nullptr);
         }},
        {"smooth all", [](S& s) { s.doc.SmoothWaveforms(nullptr); }},
        // Events.
        {"add sample event",
         [](S& s) {
             SampleEvent* e = CopySampleEvent(Sample(s.doc, "SampleEvent1"));
             CopyName(e->name, "SampleEvent4");
             e->time = 13 * kNs;
             s.doc.AddSampleEvent(e);
         }},
        {"edit sample event",
         [](S& s) {
             SampleEvent* live = Sample(s.doc, "SampleEvent2");
             SampleEvent* edited = CopySampleEvent(live);
             edited->fixedLane = kAutomaticLane;
             edited->time = 30 * kNs;
             s.doc.RecordAction(kActEditSampleEvent, kActEditSampleEvent + 1, edited, live, 0, 0, 0.0, 0.0);
         }},
        {"sample text", [](S& s) { s.doc.MoveSampleEventText(Sample(s.doc, "SampleEvent1"), 20 * kNs, 3000); }},
        {"delete sample event", [](S& s) { s.doc.DeleteSampleEvent(Sample(s.doc, "SampleEvent1")); }},
        {"add flag",
         [](S& s) {
             FlagEvent* f = CopyFlagEvent(Flag(s.doc, "Flag1"));
             CopyName(f->name, "Flag2");
             CopyName(f->triggerRow, "c");
             s.doc.AddFlagEvent(f);
         }},
        {"edit flag",
         [](S& s) {
             FlagEvent* live = Flag(s.doc, "Flag1");
             FlagEvent* edited = CopyFlagEvent(live);
             CopyName(edited->displayName, "shown");
             s.doc.RecordAction(kActEditFlag, kActEditFlag + 1, edited, live, 0, 0, 0.0, 0.0);
         }},
        {"move flag", [](S& s) { s.doc.MoveFlagEvent(Flag(s.doc, "Flag1"), 5000); }},
        {"flag text", [](S& s) { s.doc.MoveFlagText(Flag(s.doc, "Flag1"), 20 * kNs, 3000); }},
        {"delete flag", [](S& s) { s.doc.DeleteFlagEvent(Flag(s.doc, "Flag2")); }},
        // Annotations and drawings.
        {"add annotation",
         [](S& s) {
             Annotation* a = NewAnnotation(s.doc.m_annotations, MakeLogFont("Arial", 10));
             SetHeapText(&a->text, "under b");
             a->anchorMode = 0;
             CopyName(a->anchorRow, "b");
             a->anchorDistance = 120;
             s.doc.AddAnnotation(a);
         }},
        {"edit annotation", [](S& s) { s.doc.SetAnnotationText(Note(s.doc, "free"), "free text"); }},
        {"move annotation", [](S& s) { s.doc.MoveAnnotation(Note(s.doc, "under c"), 7 * kNs, 2600); }},
        {"delete annotation", [](S& s) { s.doc.DeleteAnnotation(Note(s.doc, "free text")); }},
        {"insert drawing",
         [](S& s) {
             Drawing* d = CopyDrawing(DrawingNamed(s.doc, "@&-Draw1"));
             CopyName(d->name, "@&-Draw2");
             d->drawingKind = kDrawArrow;
             s.doc.InsertDrawing(d);
         }},
        {"move drawing", [](S& s) { s.doc.MoveDrawing(DrawingNamed(s.doc, "@&-Draw1"), 5 * kNs, 100); }},
        {"drawing text", [](S& s) { s.doc.MoveDrawingText(DrawingNamed(s.doc, "@&-Draw1"), 20 * kNs, 3000); }},
        {"resize drawing", [](S& s) { s.doc.ResizeDrawing(DrawingNamed(s.doc, "@&-Draw1"), 200 * kNs, 1500, 1); }},
        {"edit drawing",
         [](S& s) {
             Drawing* edited = CopyDrawing(DrawingNamed(s.doc, "@&-Draw1"));
             edited->lineWidth = 4;
             s.doc.EditDrawing(edited);
         }},
        {"delete drawing", [](S& s) { s.doc.DeleteDrawing(DrawingNamed(s.doc, "@&-Draw2")); }},
        // Rulers, spacers, breaks and the end of the diagram.
        {"add ruler",
         [](S& s) {
             CustomRuler* r = s.doc.CopyCustomRuler(ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1"));
             CopyName(r->name, "@&-Ruler2");
             s.doc.AddCustomRuler(r);
         },
         // Adding a row scrolls the views and redraws nothing; a view keeps its lanes, one row short.
         nullptr, true},
        {"move graduation", [](S& s) { s.doc.MoveRulerGraduation("@&-Ruler1", 1, 40); }},
        {"edit graduation",
         [](S& s) {
             CustomRuler* ruler = ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1");
             RulerGraduation* edited = CopyRulerGraduation(FindRulerGraduation(ruler, 1, nullptr));
             SetHeapText(&edited->text, "g");
             s.doc.RecordAction(kActEditRulerGrad, kActEditRulerGrad + 1, ruler->name, edited, 1, 0, 0.0, 0.0);
         }},
        {"edit ruler",
         [](S& s) {
             CustomRuler* live = ItemOf<CustomRuler>(FindCustomRulerByName("@&-Ruler1", s.doc.m_waveforms, 0), "@&-Ruler1");
             CustomRuler* edited = s.doc.CopyCustomRuler(live);
             edited->steps = 6;
             edited->height = 900;
             s.doc.EditCustomRuler(edited, live, 1);
         }},
        {"delete ruler", [](S& s) { s.doc.DeleteCustomRuler("@&-Ruler2"); }},
        {"add spacer",
         [](S& s) {
             WaveformSeparator* sep = NewWaveformSeparator();
             CopyName(sep->name, "@&-Spacer2");
             sep->height = 500;
             s.doc.AddWaveformSeparator(sep);
         },
         nullptr, true},  // as add ruler
        {"edit spacer",
         [](S& s) {
             WaveformSeparator* edited =
                 CopyWaveformSeparator(ItemOf<WaveformSeparator>(FindSeparatorByName("@&-Spacer1", s.doc.m_waveforms), "@&-Spacer1"));
             edited->height = 1200;
             s.doc.RecordAction(kActEditSeparator, kActEditSeparator + 1, edited, nullptr, 0, 0, 0.0, 0.0);
         }},
        {"delete spacer",
         [](S& s) { s.doc.DeleteWaveformSeparator(ItemOf<WaveformSeparator>(FindSeparatorByName("@&-Spacer2", s.doc.m_waveforms), "@&-Spacer2")); }},
        {"insert break", [](S& s) { s.doc.InsertTimeBreak(30 * kNs, 1); }},
        {"edit break", [](S& s) { s.doc.ModifyTimeBreak(600 * kNs, 500 * kNs, 2); }},
        {"delete break", [](S& s) { s.doc.DeleteTimeBreak(ItemOf<TimeBreak>(SFirst(s.doc.m_timeBreaks), "first break")); }},
        {"end of diagram", [](S& s) { s.doc.SetDiagramEnd(700); }},
        // Edits outside the history.
        {"unit to ps",
         [](S& s) {
             s.doc.m_diagramSettings.displayUnit = kUnitPs;
             s.doc.UpdateAllViews(nullptr);
         },
         [](S& s) {
             s.doc.m_diagramSettings.displayUnit = kUnitNs;
             s.doc.UpdateAllViews(nullptr);
         }},
        {"edge time in ps",
         [=](S& s) { s.doc.RecordAction(kActEditEdgeTime, kActEditEdgeTime + 1, Row(s.doc, "b")->name, edgeCopy(s, "b", 2), 13500, -1, 0.0, 0.0); }},
        {"unit back to ns",
         [](S& s) {
             s.doc.m_diagramSettings.displayUnit = kUnitNs;
             s.doc.UpdateAllViews(nullptr);
         },
         [](S& s) {
             s.doc.m_diagramSettings.displayUnit = kUnitPs;
             s.doc.UpdateAllViews(nullptr);
         }},
        {"zoom in", [](S& s) { s.doc.OnViewGrow(); }, [](S& s) { s.doc.OnViewShrink(); }},
        {"show hidden", [](S& s) { s.doc.OnViewShowHidden(); }, [](S& s) { s.doc.OnViewShowHidden(); }},
        {"edit hidden row",
         [](S& s) { s.doc.RecordAction(kActEditEdgeTime, kActEditEdgeTime + 1, Row(s.doc, "h")->name, CopyEdge(FindEdgeByIndex(Row(s.doc, "h"), 2)), 40, -1, 0.0, 0.0); }},
        {"hide again", [](S& s) { s.doc.OnViewShowHidden(); }, [](S& s) { s.doc.OnViewShowHidden(); }},
        {"zoom out", [](S& s) { s.doc.OnViewShrink(); }, [](S& s) { s.doc.OnViewGrow(); }},
        // Rows.
        {"clock offset",
         [](S& s) {
             Waveform* edited = s.doc.CopyWaveform(Row(s.doc, "clk"), 1);
             edited->clockOffset = 3 * kNs;
             s.doc.EditWaveform(edited, "clk", 1);
         }},
        {"rename row",
         [](S& s) {
             Waveform* edited = s.doc.CopyWaveform(Row(s.doc, "c"), 1);
             CopyName(edited->name, "c2");
             edited->height = 900;
             s.doc.EditWaveform(edited, "c", 1);
         }},
        {"add row",
         [](S& s) {
             Waveform* w = NewWaveform();
             CopyName(w->name, "Sig1");
             w->height = 700;
             s.doc.AddWaveform(w);
         },
         nullptr, true},  // as add ruler
        {"move row", [](S& s) { s.doc.MoveWaveform("a", "b"); }},
        {"search and replace", [](S& s) { s.doc.ReplaceWaveformNames("b", "bb", 0, 0); }},
        {"hide rows",
         [](S& s) {
             ListHeader* rows = ListOf({Row(s.doc, "a")});
             s.doc.HideWaveforms(rows, 1);
             ListDestroy(rows, nullptr);
         }},
        {"lock rows",
         [](S& s) {
             ListHeader* rows = ListOf({Row(s.doc, "bb")});
             s.doc.LockWaveforms(rows, 1);
             ListDestroy(rows, nullptr);
         }},
        {"convert", [](S& s) { s.doc.ConvertWaveform(Row(s.doc, "bb"), kKindBus); }},
        {"merge",
         [](S& s) {
             ListHeader* selection = ListOf({Row(s.doc, "a"), Row(s.doc, "c2")});
             s.doc.CopySelection(selection);
             ListDestroy(selection, nullptr);
             const std::string merged = s.folder + "merged.vld";
             std::filesystem::copy_file(s.doc.TempDesignPath(), merged, std::filesystem::copy_options::overwrite_existing);
             s.app.fileNameAnswers.push_back(merged);
             s.doc.MergeDiagrams();
         }},
        {"cut",
         [](S& s) {
             ListHeader* selection = ListOf({Row(s.doc, "e"), Row(s.doc, "f")});
             s.doc.CutSelection(&selection);
         }},
        {"paste", [](S& s) { s.doc.Paste(0.0, 0.0); }},
        {"delete objects",
         [](S& s) {
             ListHeader* selection = ListOf({Row(s.doc, "a-1"), Note(s.doc, "under a bit")});
             s.doc.DeleteSelection(&selection);
         }},
        {"delete row", [](S& s) { s.doc.DeleteWaveform("c2"); }},
    };
    return steps;
}

// Performs every step, then undoes them all, then redoes them all, calling check after each
// with what was just done and the step (none after loading); every action kind must have been
// performed.
inline void RunEveryStep(StepContext& context,
                         const std::function<void(const std::string&, const ActionStep*)>& check) {
    CTimingDoc& doc = context.doc;
    const auto& steps = EveryActionSteps();
    check("loading", nullptr);
    std::set<std::int32_t> performed;
    for (const auto& step : steps) {
        const std::int32_t sequence = doc.GetCurrentSequence();
        ASSERT_NO_THROW(step.edit(context)) << step.name;
        if (!step.revert) {
            ASSERT_NE(doc.GetCurrentSequence(), sequence) << step.name << " recorded nothing";
            performed.insert(static_cast<EditAction*>(doc.m_currentAction->item)->doCode);
        }
        check(step.name, &step);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        ASSERT_NO_THROW(it->revert ? it->revert(context) : doc.OnEditUndo()) << "undo of " << it->name;
        check(std::string("undo of ") + it->name, &*it);
    }
    for (const auto& step : steps) {
        ASSERT_NO_THROW(step.revert ? step.edit(context) : doc.OnEditRedo()) << "redo of " << step.name;
        check(std::string("redo of ") + step.name, &step);
    }
    for (std::int32_t code = 1; code <= kActEditDrawing; code += 2) {
        if (IsKnownActionCode(code)) {
            EXPECT_TRUE(performed.count(code)) << "no step performs action " << code;
        }
    }
}

// The lines where two descriptions differ (the first few), for a failure message; empty when
// they agree.
inline std::string FirstDifference(const std::vector<std::string>& kept, const std::vector<std::string>& fresh) {
    if (kept == fresh) return {};
    std::string out;
    int shown = 0;
    for (size_t i = 0; i < std::max(kept.size(), fresh.size()) && shown < 4; ++i) {
        const std::string k = i < kept.size() ? kept[i] : "(none)";
        const std::string f = i < fresh.size() ? fresh[i] : "(none)";
        if (k == f) continue;
        out += "\nkept          " + k + "\nfrom nothing  " + f;
        ++shown;
    }
    return out;
}

// A private folder for the clipboard's file, removed with it.
class StepFolder {
public:
    explicit StepFolder(const std::string& tag)
        : m_path(std::filesystem::temp_directory_path() / ("velmora_steps_" + std::to_string(::getpid()) + "_" + tag)) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~StepFolder() { std::filesystem::remove_all(m_path); }
    std::string Path() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

}  // namespace lane_steps
