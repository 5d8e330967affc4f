#pragma once
// Small diagrams for the view's tests: a real document seen through TimingDocSource (or, where
// the document cannot make the diagram, the stand-in engine), a view on it and a recording
// surface of 1920 x 1080 pixels at 96 dpi.
#include <memory>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"

namespace viewtest {

using namespace view;

// A condensed row 700 high of the given kind, initial state and records {state, duration in ns},
// appended to waveforms.
inline Waveform* AppendRow(ListHeader* waveforms, const char* name, int kind, int initial,
                           std::initializer_list<std::pair<int, double>> records) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name);
    w->height = 700;
    w->condensed = 1;
    w->initialState = initial;
    w->edges = ListCreate();
    int index = 0;
    for (const auto& [state, ns] : records) {
        Edge* e = NewEdge(nullptr, -1, state, ns * 1e6);
        e->index = index;
        index += 2;
        ListAppend(w->edges, e);
    }
    ListAppend(waveforms, w);
    return w;
}

// The document a Diagram draws: built before the source that reads it.
struct DocumentHolder {
    CTimingDoc document;
};

// A real document seen through the view's adapter, so that what is drawn comes from the
// document's own engine; the lists and settings the tests set are the document's.
class DocumentLists : private DocumentHolder, public TimingDocSource {
public:
    DocumentLists() : TimingDocSource(document) {
        if (!relationships) relationships = ListCreate();
        if (!annotations) annotations = ListCreate();
        if (!drawings) drawings = ListCreate();
        if (!sampleEvents) sampleEvents = ListCreate();
        if (!flagEvents) flagEvents = ListCreate();
        if (!timeBreaks) timeBreaks = ListCreate();
        endTime = 5e8;
        nameColumnWidth = 4000;
        SetUnit(kUnitNs);
        zoom = 1.0;
    }

    CTimingDoc& Doc() { return document; }
    ListHeader*& waveforms = document.m_waveforms;
    ListHeader*& relationships = document.m_relationships;
    ListHeader*& annotations = document.m_annotations;
    ListHeader*& drawings = document.m_drawings;
    ListHeader*& sampleEvents = document.m_sampleEvents;
    ListHeader*& flagEvents = document.m_flagEvents;
    ListHeader*& timeBreaks = document.m_timeBreaks;
    double& endTime = document.m_diagramSettings.endOfDiagram;
    std::int32_t& nameColumnWidth = document.m_diagramSettings.nameColumnWidth;
    // A diagram whose values read in the unit its times are shown in.
    void SetUnit(std::int32_t unit) { document.m_diagramSettings.valueUnit = document.m_diagramSettings.shownUnit = unit; }
    double& zoom = document.m_diagramSettings.zoom;
    ClipboardOptions& clipboard = document.m_clipboardOptions;
};

// The stand-in engine of the records alone, for the few diagrams the document cannot make
// (labels set by hand where the document computes them).
class StandInLists : public BasicDiagram {
public:
    StandInLists() {
        waveforms = ListCreate();
        relationships = ListCreate();
        annotations = ListCreate();
        drawings = ListCreate();
        sampleEvents = ListCreate();
        flagEvents = ListCreate();
        timeBreaks = ListCreate();
    }
    ~StandInLists() override {
        ListDestroy(waveforms, FreeWaveformItem);
        ListDestroy(relationships, FreeRelationship);
        ListDestroy(annotations, FreeAnnotation);
        ListDestroy(drawings, FreeDrawing);
        ListDestroy(sampleEvents, FreeSampleEvent);
        ListDestroy(flagEvents, FreeFlagEvent);
        ListDestroy(timeBreaks, FreeTimeBreak);
    }
};

// Builders over either kind of lists.
template <class Lists>
class DiagramOf : public Lists {
public:
    // A signal (or other kind) with the given initial state and records {state, duration in ns}.
    Waveform* AddWave(const char* name, int initial, std::initializer_list<std::pair<int, double>> records,
                      int kind = kKindSignal) {
        return AppendRow(this->waveforms, name, kind, initial, records);
    }

    Relationship* AddRelationship(const char* name, int kind, const char* startRow, int startEdge, const char* endRow,
                                  int endEdge, const char* host) {
        Relationship* r = NewRelationship();
        r->relKind = kind;
        CopyName(r->name, name);
        CopyName(r->startRow, startRow);
        r->startEdge = startEdge;
        CopyName(r->endRow, endRow);
        r->endEdge = endEdge;
        CopyName(r->hostRow, host);
        r->fixedLane = kAutomaticLane;
        r->font = MakeLogFont("Arial", 10);
        r->labelOffsetY = kLabelOffsetDefaultY;
        r->labelType = kLabelName;
        ListAppend(this->relationships, r);
        return r;
    }
};

using Diagram = DiagramOf<DocumentLists>;
using StandInDiagram = DiagramOf<StandInLists>;

// F: rows A and B of 700, a delay from A's rising edge at 20 ns to B's at 30 ns hosted by B.
template <class D>
void BuildF(D& d, bool withDelay = true) {
    d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    Waveform* b = d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 470}});
    if (withDelay) {
        d.AddRelationship("Delay1", kRelDelay, "A", 1, "B", 1, "B");
        b->laneCount = 1;
    }
}

template <class D>
struct PaintedOn {
    D doc;
    std::unique_ptr<CTimingView> view;
    RecordingSurface dc{1920, 1080};
    PrintContext output;  // what the view draws for: the screen unless a test says otherwise
    void Make() {
        view = std::make_unique<CTimingView>(doc, ViewEnvironment{nullptr, &output});
        view->Transform().SetClientSize(1920, 1080);
        view->Transform().SetScreenDpi(96.0);
    }
    // Annotations placed as a window places them after a change, then a paint.
    void Paint() {
        dc.Clear();
        view->Renderer().PlaceAnnotations(dc);
        view->OnDraw(dc);
    }
};
using Painted = PaintedOn<Diagram>;
using StandInPainted = PaintedOn<StandInDiagram>;

}  // namespace viewtest
