#pragma once
// A diagram with several arrow lanes in use on more than one row, what its layout works out as
// text, and a copy of it read back from its design file's bytes: what tests that keep a layout
// from one edit to the next compare with a layout worked out from nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/bus_rows.h"
#include "document/change_set.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/diagram_timing.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/label_texts.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/object_copies.h"
#include "document/parameter_list.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"
#include "platform/binary_stream.h"
#include "platform/font_colour.h"
#include "tests/document/edit_fixture.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/view_updater.h"

namespace lane_steps {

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

// A window that measures labels and turns pixels into time by the zoom, as the real one does,
// and runs the window's update on every change of the document: what the layout reads of a view.
class MeasuringView : public DiagramViewSink {
public:
    explicit MeasuringView(CTimingDoc& doc)
        : m_doc(doc), m_source(doc), m_view(m_source, view::ViewEnvironment{}), m_updater(doc, m_view) {
        m_view.OnInitialUpdate();
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override { m_updater.Update(change); }
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        const std::string name = ArrowObjectName(object);
        *width = static_cast<double>(name.size()) * 2 * kNs / m_doc.m_diagramSettings.zoom;
        *height = 300;
    }
    double XDistanceToTime(int dx) const override { return dx * 0.02 * kNs / m_doc.m_diagramSettings.zoom; }

private:
    CTimingDoc& m_doc;
    view::TimingDocSource m_source;
    view::CTimingView m_view;
    view::ViewUpdater m_updater;
};

namespace detail {

inline Waveform* AddRow(CTimingDoc& d, const char* name, std::int32_t kind, std::int32_t initial,
                        std::initializer_list<Rec> recs) {
    return AppendTimingRow(d, name, kind, initial, recs);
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
// expanded four-bit bus, a hidden row h, rows e (with two records to smooth) and f, a ruler and a
// spacer. Relationships of
// every kind end on a, b, c, the bus, a bit row and h, overlapping so that a, b and c use several
// lanes; one sits in a fixed lane, one is hidden, one delay is valued by a parameter. Sample
// events (one in a fixed lane, one hidden), a flag, annotations anchored to c, to a bit row and
// to h, a drawing and a time break.
inline void BuildLaneDiagram(CTimingDoc& d) {
    using detail::AddRel;
    using detail::AddRow;
    detail::EnsureLists(d);
    d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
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
    for (Edge* e : SItems<Edge>(bus->edges)) d.Labels().SetEdgeValueExpression(bus, e, std::to_string(value++).c_str());
    bus->condensed = 0;
    d.Buses().UpdateBusRows(bus);
    AddRow(d, "h", kKindSignal, kStateLow, {{kStateLow, 25}, {kStateHigh, 25}})->hidden = 1;
    // Two records of one level: what Smooth All merges.
    AddRow(d, "e", kKindSignal, kStateLow, {{kStateLow, 12}, {kStateHigh, 30}, {kStateHigh, 4}});
    AddRow(d, "f", kKindSignal, kStateHigh, {{kStateHigh, 18}, {kStateLow, 30}});
    d.Timing().UpdateDerivedClockPeriods(clk);
    d.Timing().RegenerateClockEdges();

    AppendGraduatedRuler(d, "@&-Ruler1");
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
    d.Layout().RecalcLayout(1);  // as after a load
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
    d.Layout().AssignArrowLanesOfRows(rows, [&](std::size_t i, const LaneTable& table, std::int32_t lanes) {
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
    d.Layout().GetDiagramExtent(&height, &end);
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
        WriteDesign(out, "kept", nullptr, false, kept.m_clipboardOptions, kept.m_diagramSettings,
                    kept.Files().DocumentLists());
        DiagramSettings settings;
        ClipboardOptions clipboard;
        DesignLists lists;
        ok = doc.Files().ReadDesignBytes(bytes.data(), bytes.size(), "kept.vld", settings, clipboard, lists);
        doc.Files().AppendLoadedLists(lists);
        doc.m_diagramSettings = kept.m_diagramSettings;
        doc.m_clipboardOptions = kept.m_clipboardOptions;
    }
    CTimingDoc doc;
    bool ok = false;
};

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
