#pragma once
// The timing engine's generated diagram: a clock, `rows` signals of 500 edges, an expanded
// 32-bit bus, 500 parameters, 200 annotations and `relationships` relationships (100 delays
// from the clock, chains of delays across the signals and constraints), consistent like a real
// diagram. Shared by the benchmarks that time edits on it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/bus_rows.h"
#include "document/delay_propagation.h"
#include "document/diagram_parameters.h"
#include "document/diagram_timing.h"
#include "document/edge_timing.h"
#include "document/expression_evaluator.h"
#include "document/model/list.h"
#include "document/model/lookups.h"
#include "document/model/records.h"
#include "document/relationship_layout.h"
#include "document/timing_doc.h"

namespace generated {

constexpr double kUnit = 1e6;  // ns
constexpr int kEdges = 500;
constexpr int kParameters = 500;
constexpr int kClockDelays = 100;
constexpr int kSubtreeDelays = 8;  // valued by the edited parameter's subtree

std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }

struct Diagram {
    std::unique_ptr<CTimingDoc> doc = std::make_unique<CTimingDoc>();
    Waveform* clock = nullptr;
    Waveform* bus = nullptr;
    std::vector<Waveform*> signals;
    Relationship* editedDelay = nullptr;
    std::string editedParameter;
    std::string parameterParent;

    Diagram(int rows, int relationships) {
        CTimingDoc& d = *doc;
        d.m_diagramSettings.valueUnit = d.m_diagramSettings.shownUnit = kUnitNs;
        d.m_diagramSettings.endOfDiagram = 6000 * kUnit;
        std::mt19937 rng(12345);
        std::uniform_int_distribution<int> duration(5, 15), state(0, 3);

        clock = NewRow("CLK", kKindClock);
        clock->clockPeriod = 20 * kUnit;
        clock->dutyCycle = 50;
        for (int i = 0; i < rows; ++i) {
            Waveform* w = NewRow(Name("S", i).c_str(), kKindSignal);
            for (int k = 0; k < kEdges; ++k)
                AddEdge(nullptr, kLabelDefault, w->edges, state(rng), duration(rng) * kUnit);
            RenumberEdges(w);
            signals.push_back(w);
        }
        bus = NewRow("DATA[31:0]", kKindBus);
        bus->condensed = 0;
        bus->bitCount = 32;
        bus->msb = 31;
        bus->lsb = 0;
        bus->initialState = kStateHighZ;
        std::uniform_int_distribution<int> value(0, 1 << 30);
        for (int k = 0; k < kEdges; ++k) {
            Edge* e = AddEdge(nullptr, kLabelDefault, bus->edges, k % 4 == 0 ? kStateHighZ : kStateValid,
                              duration(rng) * kUnit);
            if (e->state == kStateValid) SetEdgeExpressionText(e, std::to_string(value(rng)).c_str());
        }
        RenumberEdges(bus);
        d.Timing().RegenerateClockEdges();
        d.Buses().UpdateAllBusRows();

        // Parameters: a binary tree, each one its parent plus one.
        d.m_parameters = ListCreate();
        for (int i = 0; i < kParameters; ++i) {
            Parameter* p = NewParameter();
            p->name = CopyHeapText(Name("P", i).c_str());
            std::string expr = i == 0 ? "3" : Name("P", (i - 1) / 2) + " + 1";
            p->expression = CopyHeapText(expr.c_str());
            DListAppend(d.m_parameters, p);
            EvaluateParameter(d.m_parameters, p);
        }
        editedParameter = "P31";  // 15 parameters in its subtree
        parameterParent = "P15";

        // Relationships: 100 delays from the clock's rising edges, then chains of five delays
        // across the signals (every third delay valued by a parameter) and constraints.
        d.m_relationships = ListCreate();
        std::uniform_int_distribution<int> row(0, rows - 1), transition(1, 400);
        int made = 0;
        std::set<std::pair<Waveform*, std::int32_t>> clockEnds;  // each moved once by a clock change
        for (int j = 0; j < kClockDelays && made < relationships; ++j, ++made) {
            Waveform* s = nullptr;
            std::int32_t ct = 4 * j + 1, st = 0;
            do {
                s = signals[static_cast<size_t>(row(rng))];
                st = 2 * transition(rng) + 1;
            } while (!clockEnds.insert({s, st}).second);
            AddRel(Name("CD", j).c_str(), kRelDelay, clock, ct, s, st, Units(s, st) - Units(clock, ct));
        }
        std::uniform_int_distribution<int> kindDraw(0, 9);
        const int random = std::max(made, relationships - kSubtreeDelays);
        while (made < random) {
            if (kindDraw(rng) < 4) {
                Waveform* a = signals[static_cast<size_t>(row(rng))];
                Waveform* b = signals[static_cast<size_t>(row(rng))];
                AddRel(Name("K", made).c_str(), kRelConstraint, a, 2 * transition(rng) + 1, b, 2 * transition(rng) + 1, 5);
                ++made;
                continue;
            }
            Waveform* from = signals[static_cast<size_t>(row(rng))];
            std::int32_t ft = 2 * transition(rng) + 1;
            for (int c = 0; c < 5 && made < random; ++c, ++made) {
                Waveform* to = signals[static_cast<size_t>(row(rng))];
                std::int32_t tt = 2 * transition(rng) + 1;
                Relationship* r = AddRel(Name("D", made).c_str(), kRelDelay, from, ft, to, tt, Units(to, tt) - Units(from, ft));
                if (made % 3 == 0) SetHeapText(&r->valueExpr, Name("P", 31 + made % 200).c_str());
                from = to;
                ft = tt;
            }
        }
        d.m_annotations = ListCreate();
        for (int i = 0; i < 200; ++i) {
            Annotation* a = NewAnnotation(d.m_annotations, LogFont{});
            ListAppend(d.m_annotations, a);
            CopyName(a->anchorRow, signals[static_cast<size_t>(i) % signals.size()]->name);
            a->anchorDistance = 100;
        }
        d.Delays().PropagateAllDelays();
        // Random ends make some delays contradict others: give each delay that does not hold the
        // value it measures now, so that the diagram is consistent like a real one.
        for (Relationship* r : SItems<Relationship>(d.m_relationships)) {
            if (r->relKind != kRelDelay) continue;
            Waveform* a = Row(r->startRow);
            Waveform* b = Row(r->endRow);
            double mn = 0, mx = 0;
            d.Parameters().EvaluateParameterValue(r->valueExpr, &mn, &mx);
            double measured = Units(b, r->endEdge) - Units(a, r->startEdge);
            if (std::fabs(measured - mn) * kUnit > 1.0) {
                char text[32];
                std::snprintf(text, sizeof text, "%.0f", measured);
                SetHeapText(&r->valueExpr, text);
            }
        }
        // The delay that the benchmark edits: one whose value may grow by a unit.
        for (Relationship* r : SItems<Relationship>(d.m_relationships)) {
            if (r->relKind != kRelDelay || r->name[0] != 'D') continue;
            std::string base = r->valueExpr;
            SetHeapText(&r->valueExpr, (base + " + 1").c_str());
            bool ok = d.Delays().CheckDelayApplies(r, 1, 0);
            SetHeapText(&r->valueExpr, base.c_str());
            if (ok) {
                editedDelay = r;
                break;
            }
        }
        ValueDelaysByEditedSubtree(relationships - made);
        d.Layout().RecalcLayout(1);
    }

    // The parameters under the edited one (itself included), by their place in the tree.
    static bool InEditedSubtree(int i) {
        while (i > 31) i = (i - 1) / 2;
        return i == 31;
    }

    // A delay moves with a parameter when its value is the parameter's name. The edited
    // parameter's change moves as many delays at every size: eight, added last in place of the
    // last random ones, each valued by its own parameter of the subtree, between two rows that
    // none of the others ties, near the diagram's start, holding, and able to grow by a unit.
    // Delays of random ends that happen to hold a subtree parameter's value take their number
    // instead.
    void ValueDelaysByEditedSubtree(int count) {
        CTimingDoc& d = *doc;
        auto valueOf = [&](const std::string& name) {
            double mn = 0, mx = 0;
            d.Parameters().EvaluateParameterValue(name.c_str(), &mn, &mx);
            return mn;
        };
        for (Relationship* r : SItems<Relationship>(d.m_relationships)) {
            const char* e = r->valueExpr;
            if (r->relKind != kRelDelay || !e || e[0] != 'P') continue;
            char* end = nullptr;
            const long i = std::strtol(e + 1, &end, 10);
            if (*end || !InEditedSubtree(static_cast<int>(i))) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%.0f", valueOf(e));
            SetHeapText(&r->valueExpr, text);
        }
        std::vector<Waveform*> free = signals;
        int param = 31, added = 0;
        std::size_t from = 0;
        while (added < count && param < kParameters && from + 1 < free.size()) {
            if (!InEditedSubtree(param)) {
                ++param;
                continue;
            }
            const std::string name = Name("P", param);
            const double v = valueOf(name);
            Waveform* a = free[from];
            Relationship* made = nullptr;
            for (std::size_t k = from + 1; k < free.size() && !made; ++k) {
                Waveform* b = free[k];
                for (std::int32_t ta = 1; ta < 40 && !made; ta += 2)
                    for (std::int32_t tb = 1; tb < 60 && !made; tb += 2) {
                        if (Units(b, tb) - Units(a, ta) != v) continue;
                        Relationship* r = AddRel(Name("DP", param).c_str(), kRelDelay, a, ta, b, tb, v);
                        SetHeapText(&r->valueExpr, (name + " + 1").c_str());
                        const bool grows = d.Delays().CheckDelayApplies(r, 1, 0);
                        SetHeapText(&r->valueExpr, name.c_str());
                        if (grows) {
                            made = r;
                            std::swap(free[from + 1], free[k]);
                        } else {
                            ListPopBack(d.m_relationships, FreeRelationship);
                        }
                    }
            }
            from += made ? 2 : 1;
            if (made) {
                ++added;
                ++param;
            }
        }
    }

    // The generated rows by name (the names are made unique, in one case), so that making a
    // 20,000-row diagram does not walk the rows for every relationship.
    Waveform* Row(const char* name) const {
        auto it = m_rows.find(name);
        return it == m_rows.end() ? nullptr : it->second;
    }

    Waveform* NewRow(const char* name, std::int32_t kind) {
        Waveform* w = NewWaveform();
        w->kind = kind;
        CopyName(w->name, name);
        w->height = 700;
        w->condensed = 1;
        w->bitIndex = -1;
        w->initialState = kStateLow;
        w->edges = ListCreate();
        ListAppend(doc->m_waveforms, w);
        m_rows.emplace(w->name, w);
        return w;
    }
    static double Units(const Waveform* w, std::int32_t t) { return GetEdgeTime(w, t) / kUnit; }
    Relationship* AddRel(const char* name, std::int32_t kind, Waveform* a, std::int32_t ta, Waveform* b,
                         std::int32_t tb, double value) {
        Relationship* r = NewRelationship();
        r->relKind = kind;
        CopyName(r->name, name);
        CopyName(r->startRow, a->name);
        CopyName(r->endRow, b->name);
        r->startEdge = ta;
        r->endEdge = tb;
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        SetHeapText(&r->valueExpr, text);
        ListAppend(doc->m_relationships, r);
        return r;
    }

private:
    std::unordered_map<std::string, Waveform*> m_rows;
};

}  // namespace generated
