// The layout keeps each row's edge times and spans from one layout to the next. After every edit
// of a series that takes every action kind, its undo and its redo, the layout must equal one
// computed from nothing: an edit that changes what the layout reads without telling it shows up
// here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "document/action_history.h"
#include "document/bus_rows.h"
#include "document/commit.h"
#include "document/delay_propagation.h"
#include "document/diagram_timing.h"
#include "document/edit_history.h"
#include "document/model/row_heights.h"
#include "document/object_copies.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"
#include "tests/document/edit_fixture.h"
#include "tests/document/every_action_steps.h"

namespace {

template <class T>
T* ItemOf(SListNode* n) {
    return n ? static_cast<T*>(n->item) : nullptr;
}

class KeptEdgeTimes : public EditTest {
protected:
    KeptEdgeTimes() {
        AddOverlappingArrowsOnC();
        doc.Layout().RecalcLayout(1);
    }

    // Spans of every row by object name, the rows' lane counts and the annotations' y.
    using Layout = std::tuple<std::vector<std::tuple<std::string, std::string, int, int>>, std::vector<int>,
                              std::vector<double>>;
    Layout Current() {
        Layout out;
        ListHeader* layout = doc.Layout().BuildArrowLayout();
        for (ArrowRow* row : SItems<ArrowRow>(layout))
            for (ArrowSpan* s : SItems<ArrowSpan>(row->spans))
                std::get<0>(out).emplace_back(row->rowName, lane_steps::ArrowObjectName(s->object),
                                              s->first, s->last);
        FreeArrowLayout(layout);
        doc.Layout().RecalcLayout(1);
        for (void* item : SItems<void>(doc.m_waveforms))
            if (IsWaveformKind(KindOf(item))) std::get<1>(out).push_back(static_cast<Waveform*>(item)->laneCount);
        for (Annotation* a : SItems<Annotation>(doc.m_annotations)) std::get<2>(out).push_back(a->y);
        return out;
    }

    void ExpectAsFromNothing(const std::string& when) {
        Layout kept = Current();
        doc.Layout().ForgetLayoutTimes();
        Layout fresh = Current();
        EXPECT_EQ(kept, fresh) << "after " << when;
        EXPECT_FALSE(std::get<0>(fresh).empty()) << when;
        int most = 0;
        for (int lanes : std::get<1>(fresh)) most = std::max(most, lanes);
        maxLanes = std::max(maxLanes, most);
    }
    int maxLanes = 0;
};

// The diagram of every action kind, with a window that measures labels by the zoom.
class KeptLayout : public ::testing::Test {
protected:
    KeptLayout() : folder(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        app.programFolder = folder.Path();
        app.Settings().UndoDepth = 500;  // the whole series stays undoable
        app.Settings().ShowHidden = 0;   // hidden objects take no room until a step shows them
        lane_steps::BuildLaneDiagram(doc);
        doc.AddView(&view);
        doc.Layout().RecalcLayout(1);  // with the window's measures
    }
    ~KeptLayout() override { doc.RemoveView(&view); }

    void ExpectAsFromNothing(const std::string& when) {
        std::vector<std::string> kept;
        ASSERT_NO_THROW(kept = lane_steps::DescribeLayout(doc)) << when;
        std::unique_ptr<lane_steps::FreshCopy> fresh;
        ASSERT_NO_THROW(fresh = std::make_unique<lane_steps::FreshCopy>(doc)) << "saving after " << when;
        ASSERT_TRUE(fresh->ok) << when;
        lane_steps::MeasuringView measures(fresh->doc);
        fresh->doc.AddView(&measures);
        fresh->doc.Layout().RecalcLayout(1);
        const std::vector<std::string> computed = lane_steps::DescribeLayout(fresh->doc);
        fresh->doc.RemoveView(&measures);
        const std::string difference = lane_steps::FirstDifference(kept, computed);
        EXPECT_TRUE(difference.empty()) << "after " << when << ": " << difference;
    }

    ScriptedAppServices app;
    lane_steps::StepFolder folder;
    CTimingDoc doc;
    lane_steps::MeasuringView view{doc};
};

TEST_F(KeptLayout, EveryActionKindUndoAndRedoLaysOutAsFromNothing) {
    int rowsWithLanes = 0;
    for (const Waveform* w : SItems<Waveform>(doc.m_waveforms))
        if (IsWaveformKind(w->kind) && w->laneCount >= 2) ++rowsWithLanes;
    EXPECT_GE(rowsWithLanes, 2) << "several lanes in use on more than one row";
    lane_steps::StepContext context{doc, app, folder.Path()};
    lane_steps::RunEveryStep(context, [this](const std::string& when, const lane_steps::ActionStep*) {
        ExpectAsFromNothing(when);
    });
}

// A clock whose records are due to be made again (here a derived clock given another factor,
// reported as a change outside the history would be, or not, as a local clock edit leaves it)
// gets them from the layout of the next local edit, and its arrows follow.
TEST_F(KeptLayout, AClockMadeAgainByALocalEditsLayoutMovesItsArrows) {
    Waveform* a = lane_steps::Row(doc, "a");
    std::int32_t units = 15;
    auto moveEdge = [&] {
        Commit(doc)
            .Stage(EditRequest(kActEditEdgeTime)
                       .TargetName(a->name)
                       .With(CopyEdge(FindEdgeByIndex(a, 2)))
                       .Numbers(units++, -1))
            .Push();
    };
    for (int factor : {4, 8}) {
        moveEdge();  // a local edit whose layout is kept for the next
        Waveform* clk2 = lane_steps::Row(doc, "clk2");
        clk2->frequencyFactor = factor;
        doc.Timing().UpdateDerivedClockPeriods(lane_steps::Row(doc, "clk"));
        if (factor == 4) ChangesOf(doc).Unreported();
        moveEdge();
        Waveform* made = CopyWaveform(clk2, 1);
        BuildClockEdgesByHand(made, doc.m_diagramSettings.endOfDiagram, doc.ValueUnitFactor());
        std::vector<double> now, expected;
        for (const Edge* e : SItems<const Edge>(clk2->edges)) now.push_back(e->duration);
        for (const Edge* e : SItems<const Edge>(made->edges)) expected.push_back(e->duration);
        FreeWaveformItem(made);
        EXPECT_EQ(now, expected) << factor;
        ExpectAsFromNothing("a derived clock made again");
    }
}

// A delay edit's propagation moves rows that the layout has seen: their arrows follow.
TEST_F(KeptEdgeTimes, PropagationMovesTheArrowsOfTheRowsItChanged) {
    auto* d1 = ItemOf<Relationship>(FindRelationshipByName("D1", doc.m_relationships));
    const double before = At(c, 5);
    SetHeapText(&d1->valueExpr, "25");
    ListHeader* changed = nullptr;
    WriteEdgesByHand([&] { doc.Delays().PropagateDelayFresh(d1, 1, 1, nullptr, &changed, nullptr); });
    ASSERT_NE(At(c, 5), before);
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
        [this] { doc.m_diagramSettings.valueUnit = doc.m_diagramSettings.shownUnit = kUnitPs; },
    };
    for (const auto& change : changes) {
        doc.Layout().RecalcLayout(1);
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
    doc.Buses().UpdateAllBusRows();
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
        doc.Layout().RecalcLayout(1);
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
