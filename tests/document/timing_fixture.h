#pragma once
// Small diagrams for the timing-engine tests: rows built from (state, duration in ns) records,
// relationships between transitions, in a document whose display unit is the nanosecond.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "document/bus_rows.h"
#include "document/diagram_parameters.h"
#include "document/edge_timing.h"
#include "document/label_texts.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/scripted_app_services.h"
#include "document/timing_doc.h"

constexpr double kNs = 1e6;  // femtoseconds per display unit in these tests

struct Rec {
    std::int32_t state;
    double ns;
};

// A condensed row 700 high of the kind, initial state and records, appended to the diagram.
inline Waveform* AppendTimingRow(CTimingDoc& doc, const char* name, std::int32_t kind, std::int32_t initial,
                                 std::initializer_list<Rec> recs) {
    Waveform* w = NewWaveform();
    w->kind = kind;
    CopyName(w->name, name);
    w->initialState = initial;
    w->height = 700;
    w->condensed = 1;
    w->bitIndex = -1;
    w->risingMin = w->risingMax = w->fallingMin = w->fallingMax = 0.0;
    w->edges = ListCreate();
    for (const Rec& r : recs) AddEdge(nullptr, kLabelDefault, w->edges, r.state, r.ns * kNs);
    RenumberEdges(w);
    ListAppend(doc.m_waveforms, w);
    return w;
}

// A bus of bits msb..0 in hexadecimal from the records, their values counting up from first,
// appended to the diagram expanded into its bit rows.
inline Waveform* AppendExpandedBus(CTimingDoc& doc, const char* name, std::int32_t msb, std::initializer_list<Rec> recs,
                                   int first) {
    Waveform* bus = AppendTimingRow(doc, name, kKindBus, kStateValid, recs);
    bus->bitCount = msb + 1;
    bus->msb = msb;
    bus->lsb = 0;
    bus->radix = 1;
    for (Edge* e : SItems<Edge>(bus->edges)) doc.Labels().SetEdgeValueExpression(bus, e, std::to_string(first++).c_str());
    bus->condensed = 0;
    doc.Buses().UpdateBusRows(bus);
    return bus;
}

// A relationship between two transitions, in no list yet.
inline Relationship* MakeRelationship(const char* name, std::int32_t relKind, const char* startRow,
                                      std::int32_t startEdge, const char* endRow, std::int32_t endEdge,
                                      const char* value) {
    Relationship* r = NewRelationship();
    r->relKind = relKind;
    CopyName(r->name, name);
    CopyName(r->startRow, startRow);
    CopyName(r->endRow, endRow);
    r->startEdge = startEdge;
    r->endEdge = endEdge;
    SetHeapText(&r->valueExpr, value);
    return r;
}

class TimingTest : public ::testing::Test {
protected:
    TimingTest() {
        doc.m_numberFormat = NumberFormat{2};  // values shown with two decimals
        doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitNs;
        doc.m_diagramSettings.endOfDiagram = 1000 * kNs;
    }

    Waveform* AddRow(const char* name, std::int32_t kind, std::int32_t initial, std::initializer_list<Rec> recs) {
        return AppendTimingRow(doc, name, kind, initial, recs);
    }
    Waveform* AddSignal(const char* name, std::initializer_list<Rec> recs, std::int32_t initial = kStateLow) {
        return AddRow(name, kKindSignal, initial, recs);
    }

    Relationship* AddRelationship(const char* name, std::int32_t relKind, const char* startRow, std::int32_t startEdge,
                                  const char* endRow, std::int32_t endEdge, const char* value) {
        if (!doc.m_relationships) doc.m_relationships = ListCreate();
        Relationship* r = MakeRelationship(name, relKind, startRow, startEdge, endRow, endEdge, value);
        ListAppend(doc.m_relationships, r);
        return r;
    }
    Relationship* AddDelay(const char* name, const char* startRow, std::int32_t startEdge, const char* endRow,
                           std::int32_t endEdge, const char* value) {
        return AddRelationship(name, kRelDelay, startRow, startEdge, endRow, endEdge, value);
    }
    // A parameter appended to the list, every parameter then worked out again.
    Parameter* AddParameter(const char* name, const char* expression) {
        Parameter* p = NewParameter();
        SetHeapText(&p->name, name);
        SetHeapText(&p->expression, expression);
        if (!doc.m_parameters) doc.m_parameters = ListCreate();
        DListAppend(doc.m_parameters, p);
        doc.Parameters().ReevaluateParameters(doc.m_parameters);
        return p;
    }

public:
    // Time of a transition in ns.
    static double At(const Waveform* w, std::int32_t transition) { return GetEdgeTime(w, transition) / kNs; }
    static std::vector<double> Durations(const Waveform* w) {
        std::vector<double> out;
        for (const Edge* e : SItems<Edge>(w->edges)) out.push_back(e->duration / kNs);
        return out;
    }
    static std::vector<std::int32_t> States(const Waveform* w) {
        std::vector<std::int32_t> out;
        for (const Edge* e : SItems<Edge>(w->edges)) out.push_back(e->state);
        return out;
    }

    // The delays of doc that do not hold: their end is not their start plus their minimum.
    std::vector<std::string> BrokenDelays() {
        std::vector<std::string> broken;
        for (const Relationship* r : SItems<Relationship>(doc.m_relationships)) {
            if (r->relKind != kRelDelay) continue;
            double mn = 0, mx = 0;
            doc.Parameters().EvaluateParameterValue(r->valueExpr, &mn, &mx);
            auto row = [&](const char* name) -> const Waveform* {
                const SListNode* n = FindWaveformByName(name, doc.m_waveforms);
                return n ? static_cast<const Waveform*>(n->item) : nullptr;
            };
            const Waveform* ws = row(r->startRow);
            const Waveform* we = row(r->endRow);
            // The value reads in the value unit.
            const double ns = mn * doc.ValueUnitFactor() / kNs;
            if (!ws || !we || std::fabs(At(ws, r->startEdge) + ns - At(we, r->endEdge)) > 1e-6)
                broken.push_back(r->name);
        }
        return broken;
    }

protected:
    ScriptedAppServices app;
    CTimingDoc doc;
};
