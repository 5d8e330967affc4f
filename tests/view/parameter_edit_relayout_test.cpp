// A parameter's new value typed in the spreadsheet reaches the views once, as a local edit when it
// only moves delays and changes relationship values: then the view's kept lanes and the
// document's layout must equal ones worked out from nothing, and only the changed area is painted
// again. A change that reaches anything else updates everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/param_sheet.h"
#include "document/change_set.h"
#include "document/delay_propagation.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/edit_changes.h"
#include "document/edit_history.h"
#include "document/model/lookups.h"
#include "document/relationship_layout.h"
#include "document/scripted_app_services.h"
#include "platform/message_service.h"
#include "view/timing_view.h"
#include "view/view_updater.h"
#include "view_fixture.h"

using namespace viewtest;
using namespace param_grid;

namespace {

// The view's lanes as text: every row's lane count and every entry.
std::string Lanes(const view::LaneLayout& l) {
    std::string out;
    for (int c : l.laneCounts) out += std::to_string(c) + ",";
    for (const view::LaneEntry& e : l.entries)
        out += "\n" + std::to_string(e.row) + " " + std::to_string(e.lane) + " " +
               static_cast<const Relationship*>(e.object)->name + " " + std::to_string(e.t1) + " " + std::to_string(e.t2);
    return out;
}

std::vector<std::int32_t> RowLanes(const CTimingDoc& doc) {
    std::vector<std::int32_t> lanes;
    for (void* item : SItems<void>(doc.m_waveforms))
        if (IsWaveformKind(KindOf(item))) lanes.push_back(static_cast<Waveform*>(item)->laneCount);
    return lanes;
}

// A window without a display: told of an edit, it runs the window's update (a local edit lays out
// again what it touched and asks for the area to paint; anything else lays out and paints
// everything) and paints what it is told to.
class Window : public DiagramViewSink {
public:
    explicit Window(Diagram& d) : m_d(d), view(d, view::ViewEnvironment{}), updater(d.Doc(), view) {
        view.Transform().SetClientSize(800, 1000);
        view.OnInitialUpdate();
        view.OnDraw(screen);
        updater.TakeExtent();
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        ++updates;
        local = !change.whole;
        const view::ViewRefresh& refresh = updater.Update(change);
        docLanes = RowLanes(m_d.Doc());
        inArea = !refresh.everything;
        area = refresh.area;
        if (inArea) view.OnDrawArea(screen, area);
        else view.OnDraw(screen);
    }
    void RedrawWaveformRow(Waveform*, bool) override { view.Caches().DropLayout(); }

    Diagram& m_d;
    view::CTimingView view;
    view::ViewUpdater updater;
    int updates = 0;
    bool local = false, inArea = false;
    std::vector<view::LRect> area;
    std::vector<std::int32_t> docLanes;
    view::RecordingSurface screen;
};

// Rows A, B, C: delay D1 from A to B valued by Tpd, a constraint M1 on C valued by Tsu + 1, and far
// below rows E8, E9 with a delay of their own and a bus V. Tlab only names a value of V.
class ParameterEditUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
        d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
        d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 450}});
        for (const char* name : {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"})
            d.AddWave(name, kStateLow, {{kStateLow, 25}, {kStateHigh, 35}, {kStateLow, 440}});
        sheet = std::make_unique<CVarView>(doc);
        for (auto [name, value] : {std::pair{"Tpd", "10"}, {"Tsu", "4"}, {"Tlab", "7"}}) {
            const int row = Grid().GetRowCount() - 1;
            Grid().OnEndEditCell(row, kVariable, name);
            Grid().OnEndEditCell(row, kExpression, value);
        }
        d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
        SetHeapText(&d1->valueExpr, "Tpd");
        d1->labelType = kLabelValue;
        d.AddRelationship("D2", kRelDelay, "A", 3, "B", 3, "B");
        m1 = d.AddRelationship("M1", kRelMeasure, "B", 1, "C", 1, "C");
        SetHeapText(&m1->valueExpr, "Tsu + 1");
        m1->labelType = kLabelValue;
        d.AddRelationship("F1", kRelDelay, "E8", 1, "E9", 1, "E9");
        Waveform* bus = d.AddWave("V", kStateValid, {{kStateValid, 100}, {kStateValid, 400}}, kKindBus);
        bus->bitCount = 8;
        SetEdgeHeapText(static_cast<Edge*>(SFirst(bus->edges)->next->item), &EdgeTexts::valueExpr, "Tlab * 2");
        doc.Delays().PropagateAllDelays();
        doc.Layout().RecalcLayout(1);
        window = std::make_unique<Window>(d);
        doc.AddView(window.get());
    }
    void TearDown() override { doc.RemoveView(window.get()); }

    CParamGrid& Grid() { return sheet->Grid(); }
    int RowOf(const char* name) {
        for (int r = 1; r < Grid().GetRowCount(); ++r)
            if (Grid().Cell(r, kVariable).text == name) return r;
        return -1;
    }
    Waveform* Row(const char* name) { return static_cast<Waveform*>(FindWaveformByName(name, doc.m_waveforms)->item); }
    void Type(const char* name, int column, const char* text) { Grid().OnEndEditCell(RowOf(name), column, text); }

    // The window's lanes and the document's layout against ones worked out from nothing.
    void ExpectAsFromNothing(const std::string& when) {
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.Transform().SetClientSize(800, 1000);
        fresh.OnInitialUpdate();
        EXPECT_EQ(Lanes(window->view.Caches().Lanes()), Lanes(fresh.Caches().Lanes())) << when;
        doc.Layout().RecalcLayout(1);
        EXPECT_EQ(window->docLanes, RowLanes(doc)) << when;
    }

    ScriptedAppServices app;
    ScopedMessageCapture messages;
    Diagram d;
    CTimingDoc& doc = d.Doc();
    std::unique_ptr<CVarView> sheet;
    std::unique_ptr<Window> window;
    Relationship *d1 = nullptr, *m1 = nullptr;
};

TEST_F(ParameterEditUpdate, ANewValueLaysOutAndPaintsOnlyWhatItReaches) {
    auto edgesOfB = [this] {
        std::vector<double> times;
        for (int i = 0; i < 4; ++i) times.push_back(GetEdgeTime(Row("B"), i));
        return times;
    };
    const std::vector<double> edgesBefore = edgesOfB();
    for (const char* value : {"25", "3", "250"}) {
        window->updates = 0;
        Type("Tpd", kExpression, value);
        EXPECT_EQ(window->updates, 1) << value;
        EXPECT_TRUE(window->local) << value;
        ExpectAsFromNothing(std::string("Tpd = ") + value);
        EXPECT_TRUE(window->inArea) << value;
        EXPECT_FALSE(window->area.empty()) << value;
    }
    EXPECT_NE(edgesOfB(), edgesBefore) << "the delay moved B's edge";

    Type("Tsu", kExpression, "40");
    EXPECT_TRUE(window->local);
    ExpectAsFromNothing("Tsu = 40");
    const view::LRect visible = window->view.Transform().GetVisibleLogicalRect(nullptr);
    double painted = 0;
    for (const view::LRect& r : window->area) painted += double(r.right - r.left) * (r.top - r.bottom);
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 0.5 * (visible.right - visible.left) * (visible.top - visible.bottom)) << "a part of the window";
}

TEST_F(ParameterEditUpdate, AChangeThatReachesMoreThanRelationshipValuesUpdatesEverything) {
    struct Case {
        const char* what;
        const char* parameter;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {"a bus value names it", "Tlab", kExpression, "9"},
        {"a rename", "Tsu", kVariable, "Tsetup"},
        {"a new parameter", "", kVariable, "Tnew"},
    };
    for (const Case& c : cases) {
        window->updates = 0;
        const int row = *c.parameter ? RowOf(c.parameter) : Grid().GetRowCount() - 1;
        Grid().OnEndEditCell(row, c.column, c.text);
        EXPECT_EQ(window->updates, 1) << c.what;
        EXPECT_FALSE(window->local) << c.what;
        ExpectAsFromNothing(c.what);
    }
    // Undoing a value change takes the whole pass too, and ends as from nothing.
    Type("Tpd", kExpression, "30");
    doc.History().Undo();
    EXPECT_FALSE(window->local);
    ExpectAsFromNothing("undo");
}

}  // namespace
