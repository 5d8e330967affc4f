// The layout keeps each row's edge times from one layout to the next. After every edit of a
// series, its undo and its redo, the layout must equal one computed from nothing: an edit that
// changes edge records without giving the row a new edge stamp shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "document/action_history.h"
#include "document/relationship_lanes.h"
#include "document/model/row_heights.h"
#include "tests/document/edit_fixture.h"

namespace {

template <class T>
T* ItemOf(SListNode* n) {
    return n ? static_cast<T*>(n->item) : nullptr;
}

struct Step {
    const char* name;
    std::function<void(EditTest&)> edit;
};

Waveform* Row(EditTest& t, const char* name) { return ItemOf<Waveform>(FindWaveformByName(name, t.d.m_waveforms)); }

const Step kSteps[] = {
    {"add state", [](EditTest& t) { t.d.AddState(Row(t, "a"), 5 * kNs); }},
    {"state level", [](EditTest& t) { t.d.SetStateLevel(Row(t, "a"), 2, -1); }},
    {"edge time",
     [](EditTest& t) {
         Edge* edited = CopyEdge(FindEdgeByIndex(Row(t, "a"), 2));
         t.d.RecordAction(kActEditEdgeTime, kActEditEdgeTime + 1, Row(t, "a")->name, edited, 15, -1, 0.0, 0.0);
     }},
    {"edge uncertainty",
     [](EditTest& t) {
         Edge* edited = CopyEdge(FindEdgeByIndex(Row(t, "a"), 4));
         edited->minUncertainty = 2 * kNs;
         edited->maxUncertainty = 3 * kNs;
         t.d.RecordAction(kActEditEdge, kActEditEdge + 1, Row(t, "a")->name, edited, 0, 0, 0.0, 0.0);
     }},
    {"pulse", [](EditTest& t) { t.d.AddPulse(Row(t, "b"), 2, 10 * kNs); }},
    {"delay value",
     [](EditTest& t) {
         auto* live = ItemOf<Relationship>(FindRelationshipByName("D1", t.d.m_relationships));
         Relationship* edited = CopyRelationship(live);
         SetHeapText(&edited->valueExpr, "27");
         t.d.RecordAction(kActEditRelationship, kActEditRelationship + 1, edited, live, 0, 0, 0.0, 0.0);
     }},
    {"edit measure ends",
     [](EditTest& t) {
         auto* live = ItemOf<Relationship>(FindRelationshipByName("M5", t.d.m_relationships));
         Relationship* edited = CopyRelationship(live);
         edited->startEdge = 3;
         CopyName(edited->endRow, "b");
         t.d.RecordAction(kActEditRelationship, kActEditRelationship + 1, edited, live, 0, 0, 0.0, 0.0);
     }},
    {"move measure to a fixed lane",
     [](EditTest& t) { t.d.MoveRelationship(ItemOf<Relationship>(FindRelationshipByName("M6", t.d.m_relationships)), 3000); }},
    {"insert delay",
     [](EditTest& t) {
         Relationship* r = CopyRelationship(ItemOf<Relationship>(FindRelationshipByName("D1", t.d.m_relationships)));
         CopyName(r->name, "D9");
         r->startEdge = 3;
         r->endEdge = 3;
         t.d.InsertRelationship(r);
     }},
    {"edit state",
     [](EditTest& t) {
         Edge* edited = CopyEdge(FindEdgeByIndex(Row(t, "b"), 2));
         edited->minUncertainty = 1 * kNs;
         edited->maxUncertainty = 6 * kNs;
         t.d.RecordAction(kActEditState, kActEditState + 1, Row(t, "b")->name, edited, 0, 0, 0.0, 0.0);
     }},
    {"bounce",
     [](EditTest& t) {
         Edge* bounce = NewEdge(nullptr, kLabelDefault, kStateBounce, 2 * kNs);
         bounce->index = 2;
         bounce->peakCount = 3;
         t.d.AddContactBounce(Row(t, "b"), bounce);
     }},
    {"edit bounce",
     [](EditTest& t) {
         Edge* edited = CopyEdge(FindEdgeByIndex(Row(t, "c"), 2));
         edited->duration = 5 * kNs;
         t.d.RecordAction(kActEditBounce, kActEditBounce + 1, Row(t, "c")->name, edited, 0, 0, 0.0, 0.0);
     }},
    {"clock cycles",
     [](EditTest& t) {
         auto* q = static_cast<ClockCyclesRequest*>(std::calloc(1, sizeof(ClockCyclesRequest)));
         q->periods = 2;
         q->period = 10 * kNs;
         q->duty = 50;
         t.d.AddClockCycles(Row(t, "a"), q, 2, 0.0);
     }},
    {"clock offset",
     [](EditTest& t) {
         Waveform* edited = t.d.CopyWaveform(Row(t, "clk"), 1);
         edited->clockOffset = 3 * kNs;
         t.d.EditWaveform(edited, "clk", 1);
     }},
    {"insert break", [](EditTest& t) { t.d.InsertTimeBreak(30 * kNs, 1); }},
    {"smooth all", [](EditTest& t) { t.d.SmoothWaveforms(nullptr); }},
    {"delete state", [](EditTest& t) { t.d.DeleteState(Row(t, "a"), 2); }},
    {"end of diagram", [](EditTest& t) { t.d.SetDiagramEnd(60); }},
    {"convert", [](EditTest& t) { t.d.ConvertWaveform(Row(t, "b"), kKindBus); }},
    {"delete delay",
     [](EditTest& t) { t.d.DeleteRelationship(ItemOf<Relationship>(FindRelationshipByName("D1", t.d.m_relationships))); }},
    {"delete row", [](EditTest& t) { t.d.DeleteWaveform("c"); }},
};

class KeptEdgeTimes : public EditTest {
protected:
    KeptEdgeTimes() {
        Waveform* clk = AddRow("clk", kKindClock, kStateHigh, {});
        clk->clockPeriod = 20 * kNs;
        clk->dutyCycle = 50;
        BuildClockEdges(clk, doc.m_diagramSettings.endOfDiagram, kNs);
        AddDelay("D1", "a", 1, "c", 5, "23");
        AddRelationship("K1", kRelConstraint, "b", 1, "a", 3, "5");
        AddRelationship("M2", kRelMeasure, "clk", 3, "c", 3, nullptr);
        AddRelationship("M3", kRelMeasure, "c", 1, "a", 5, nullptr);
        // Overlapping spans on c: its arrows take several lanes.
        AddRelationship("M5", kRelMeasure, "a", 1, "c", 5, nullptr);
        AddRelationship("M6", kRelMeasure, "b", 1, "c", 3, nullptr);
        doc.m_annotations = doc.m_annotations ? doc.m_annotations : ListCreate();
        annotation->anchorMode = 0;
        CopyName(annotation->anchorRow, "c");
        annotation->anchorDistance = 100;
        doc.RecalcLayout(1);
    }

    // Spans of every row by object name, the rows' lane counts and the annotations' y.
    using Layout = std::tuple<std::vector<std::tuple<std::string, std::string, int, int>>, std::vector<int>,
                              std::vector<double>>;
    Layout Current() {
        Layout out;
        ListHeader* layout = doc.BuildArrowLayout();
        for (ArrowRow* row : SItems<ArrowRow>(layout))
            for (ArrowSpan* s : SItems<ArrowSpan>(row->spans))
                std::get<0>(out).emplace_back(row->rowName, GetObjectNamePtr(static_cast<const void*>(s->object)),
                                              s->first, s->last);
        FreeArrowLayout(layout);
        doc.RecalcLayout(1);
        for (void* item : SItems<void>(doc.m_waveforms))
            if (IsWaveformKind(KindOf(item))) std::get<1>(out).push_back(static_cast<Waveform*>(item)->laneCount);
        for (Annotation* a : SItems<Annotation>(doc.m_annotations)) std::get<2>(out).push_back(a->y);
        return out;
    }

    void ExpectAsFromNothing(const std::string& when) {
        Layout kept = Current();
        doc.ForgetLayoutTimes();
        Layout fresh = Current();
        EXPECT_EQ(kept, fresh) << "after " << when;
        EXPECT_FALSE(std::get<0>(fresh).empty()) << when;
        int most = 0;
        for (int lanes : std::get<1>(fresh)) most = std::max(most, lanes);
        maxLanes = std::max(maxLanes, most);
    }
    int maxLanes = 0;
};

TEST_F(KeptEdgeTimes, EveryEditUndoAndRedoLaysOutAsFromNothing) {
    ExpectAsFromNothing("loading");
    for (const Step& s : kSteps) {
        s.edit(*this);
        ExpectAsFromNothing(s.name);
    }
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
        doc.OnEditUndo();
        ExpectAsFromNothing(std::string("undo of ") + it->name);
    }
    for (const Step& s : kSteps) {
        doc.OnEditRedo();
        ExpectAsFromNothing(std::string("redo of ") + s.name);
    }
    EXPECT_GE(maxLanes, 2) << "the table runs with several lanes in use";
}

// A delay edit's propagation moves rows that the layout has seen: their arrows follow.
TEST_F(KeptEdgeTimes, PropagationMovesTheArrowsOfTheRowsItChanged) {
    auto* d1 = ItemOf<Relationship>(FindRelationshipByName("D1", doc.m_relationships));
    const double before = At(c, 5);
    SetHeapText(&d1->valueExpr, "25");
    ListHeader* changed = nullptr;
    doc.PropagateDelayFresh(d1, 1, 1, nullptr, &changed, nullptr);
    ASSERT_NE(At(c, 5), before);
    doc.RebuildBitRowsAfter(changed);
    ExpectAsFromNothing("propagation");
    if (changed) ListDestroy(changed, FreeWaveformItem);
}

// The row's own fields (default uncertainties, initial state) and the display unit are no edge
// records: changing them takes no stamp, yet the spans follow them.
TEST_F(KeptEdgeTimes, RowFieldsAndTheUnitAreReadAgain) {
    const std::function<void()> changes[] = {
        [this] { c->risingMax = c->fallingMax = 4 * kNs; },
        [this] { c->risingMin = c->fallingMin = 3 * kNs; },
        [this] { a->initialState = kStateHigh; },
        [this] { doc.m_diagramSettings.displayUnit = kUnitPs; },
    };
    for (const auto& change : changes) {
        doc.RecalcLayout(1);
        change();
        ExpectAsFromNothing("a change of the row's fields");
    }
}

}  // namespace

namespace {

// Annotations anchored to rows follow the rows' bottoms, bit rows of an expanded bus included
// (the top bit row takes the bus's height), whether rows are hidden or share a name.
class RowAnchors : public TimingTest {};

TEST_F(RowAnchors, AnnotationsSitWhereTheRowsEnd) {
    AddSignal("s0", {{kStateHigh, 10}});
    Waveform* bus = AddRow("D[3:0]", kKindBus, kStateHighZ, {{kStateValid, 10}, {kStateHighZ, 10}});
    bus->condensed = 0;
    bus->bitCount = 4;
    bus->msb = 3;
    bus->lsb = 0;
    bus->height = 900;
    SetEdgeExpressionText(static_cast<Edge*>(SFirst(bus->edges)->item), "5");
    AddSignal("s1", {{kStateHigh, 10}});
    AddSignal("S0", {{kStateLow, 10}});  // the same name as the first row
    doc.UpdateAllBusRows();
    std::vector<std::string> names;
    for (void* item : SItems<void>(doc.m_waveforms)) names.push_back(GetObjectNamePtr(item));
    ASSERT_EQ(names.size(), 8u) << "the bus has four bit rows";
    for (int shown = 0; shown < 2; ++shown)
    for (int hidden = -1; hidden < 8; ++hidden) {
        app.Settings().ShowHidden = shown;
        int i = 0;
        for (void* item : SItems<void>(doc.m_waveforms)) static_cast<Waveform*>(item)->hidden = i++ == hidden;
        doc.m_annotations = doc.m_annotations ? doc.m_annotations : ListCreate();
        for (const std::string& name : names) {
            Annotation* a = NewAnnotation(doc.m_annotations, LogFont{});
            ListAppend(doc.m_annotations, a);
            CopyName(a->anchorRow, name.c_str());
            a->anchorDistance = 100;
        }
        doc.RecalcLayout(1);
        SListNode* n = SFirst(doc.m_annotations);
        for (const std::string& name : names) {
            void* first = nullptr;
            for (void* item : SItems<void>(doc.m_waveforms))
                if (!first && NamesEqual(GetObjectNamePtr(item), name.c_str())) first = item;
            EXPECT_EQ(static_cast<Annotation*>(n->item)->y, 100.0 - GetWaveformTop(first, doc.m_waveforms, shown, GetDefaultWaveformHeight()))
                << name << " with row " << hidden << " hidden, shown " << shown;
            n = n->next;
        }
        ListDestroy(doc.m_annotations, FreeAnnotation);
        doc.m_annotations = nullptr;
    }
}

}  // namespace
