#pragma once
// Small diagrams built from the records for the view's tests: a BasicDiagram that owns its lists,
// a view on it and a recording surface of 1920 x 1080 pixels at 96 dpi.
#include <memory>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"
#include "view/recording_surface.h"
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

class Diagram : public BasicDiagram {
public:
    Diagram() {
        waveforms = ListCreate();
        relationships = ListCreate();
        annotations = ListCreate();
        drawings = ListCreate();
        sampleEvents = ListCreate();
        flagEvents = ListCreate();
        timeBreaks = ListCreate();
    }
    ~Diagram() override {
        ListDestroy(waveforms, FreeWaveformItem);
        ListDestroy(relationships, FreeRelationship);
        ListDestroy(annotations, FreeAnnotation);
        ListDestroy(drawings, FreeDrawing);
        ListDestroy(sampleEvents, FreeSampleEvent);
        ListDestroy(flagEvents, FreeFlagEvent);
        ListDestroy(timeBreaks, FreeTimeBreak);
    }

    // A signal (or other kind) with the given initial state and records {state, duration in ns}.
    Waveform* AddWave(const char* name, int initial, std::initializer_list<std::pair<int, double>> records,
                      int kind = kKindSignal) {
        return AppendRow(waveforms, name, kind, initial, records);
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
        ListAppend(relationships, r);
        return r;
    }
};

// F: rows A and B of 700, a delay from A's rising edge at 20 ns to B's at 30 ns hosted by B.
inline void BuildF(Diagram& d, bool withDelay = true) {
    d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    Waveform* b = d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 470}});
    if (withDelay) {
        d.AddRelationship("Delay1", kRelDelay, "A", 1, "B", 1, "B");
        b->laneCount = 1;
    }
}

struct Painted {
    Diagram doc;
    std::unique_ptr<CTimingView> view;
    RecordingSurface dc{1920, 1080};
    PrintContext output;  // what the view draws for: the screen unless a test says otherwise
    void Make() {
        view = std::make_unique<CTimingView>(doc, ViewEnvironment{nullptr, &output});
        view->SetClientSize(1920, 1080);
        view->SetScreenDpi(96.0);
    }
    void Paint() {
        dc.Clear();
        view->OnDraw(dc);
    }
};

}  // namespace viewtest
