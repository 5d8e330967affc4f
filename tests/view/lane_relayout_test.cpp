#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/object_copies.h"
#include "tests/document/every_action_steps.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view_fixture.h"

using namespace viewtest;

namespace {

// Every entry of a lane layout, with its lane counts, as text: two layouts are the same when
// their texts are.
std::string Dump(const view::LaneLayout& l) {
    std::string out;
    for (int c : l.laneCounts) out += std::to_string(c) + ",";
    out += "\n";
    for (const view::LaneEntry& e : l.entries)
        out += std::to_string(e.row) + " " + std::to_string(e.lane) + " " +
               lane_steps::ArrowObjectName(e.object) + " " + std::to_string(e.t1) + " " +
               std::to_string(e.t2) + "\n";
    return out;
}

// A label measured through the view, as the window measures it for the document's layout.
void MeasureLabelThrough(view::CTimingView& v, const void* object, double* width, double* height) {
    view::RecordingSurface surface(8, 8);
    const DiagPoint e = v.MeasureObjectLabel(surface, object);
    *width = e.t;
    *height = e.depth;
}

template <class D>
class LaneRelayout : public ::testing::Test {
protected:
    // Rows A, B, C; B hosts three delays that share its lanes, C hosts one from B.
    void SetUp() override {
        a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
        b = d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
        d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 450}});
        d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
        d2 = d.AddRelationship("D2", kRelDelay, "A", 3, "B", 3, "B");
        d.AddRelationship("D3", kRelDelay, "A", 1, "B", 3, "B");
        d.AddRelationship("D4", kRelDelay, "B", 1, "C", 1, "C");
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().RecalcLayout(0);
    }
    // Lanes kept through RowsChanged against lanes worked out from nothing.
    void Check(const std::function<void()>& edit, std::vector<const Waveform*> rows,
               std::vector<const void*> objects) {
        view::CTimingView kept(d, view::ViewEnvironment{});
        kept.OnInitialUpdate();
        const std::string before = Dump(kept.Lanes());
        edit();
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().RecalcLayout(0);
        kept.RowsChanged(rows, objects);
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        const std::string now = Dump(fresh.Lanes());
        EXPECT_NE(before, now) << "the edit changed nothing";
        EXPECT_EQ(Dump(kept.Lanes()), now);
        // The paints agree too.
        view::RecordingSurface p1, p2;
        kept.OnDraw(p1);
        fresh.OnDraw(p2);
        EXPECT_EQ(p1.Count(), p2.Count());
    }
    D d;
    Waveform *a = nullptr, *b = nullptr;
    Relationship *d1 = nullptr, *d2 = nullptr;
};

using Sources = ::testing::Types<Diagram, StandInDiagram>;
TYPED_TEST_SUITE(LaneRelayout, Sources);

TYPED_TEST(LaneRelayout, AnEdgeMoveRelaysTheRowsThatHostItsRelationships) {
    // A's second edge moves left so that D2 no longer clears D1: lanes on B change.
    auto edit = [this] {
        auto* first = static_cast<Edge*>(SFirst(this->a->edges)->next->item);
        auto* second = static_cast<Edge*>(SFirst(this->a->edges)->next->next->item);
        first->duration -= 25e6;
        second->duration += 25e6;
        MarkEdgesChanged(this->a);
    };
    this->Check(edit, {this->a}, {});
}

TYPED_TEST(LaneRelayout, MovedEndsAndANewHostRelayOldAndNewHosts) {
    auto edit = [this] {
        this->d2->endEdge = 5;
        this->d1->startEdge = 3;
        CopyName(this->d1->hostRow, "C");
        CopyName(this->d1->endRow, "C");
    };
    this->Check(edit, {}, {this->d1, this->d2});
}

TYPED_TEST(LaneRelayout, RowsComingOrGoingLayEverythingOutAgain) {
    auto edit = [this] { this->d.AddWave("E", kStateLow, {{kStateLow, 500}}); };
    view::CTimingView kept(this->d, view::ViewEnvironment{});
    kept.OnInitialUpdate();
    kept.Lanes();
    edit();
    kept.RowsChanged({});
    EXPECT_EQ(kept.Lanes().rows.size(), 4u);
}

}  // namespace

namespace {

// What the window does on a document update, on a view without a window: after a local action
// only what it touched is laid out again; then its lanes must be the lanes of a fresh view.
class KeptLanesView : public DiagramViewSink {
public:
    explicit KeptLanesView(Diagram& d) : m_d(d), m_view(d, view::ViewEnvironment{}) {
        m_view.OnInitialUpdate();
        m_view.Lanes();
    }
    void OnUpdate(View*, std::intptr_t, void*) override {
        CTimingDoc& doc = m_d.Doc();
        const bool local = doc.m_editChanges.local;
        if (!local) {
            m_view.InvalidateLayout();
            m_view.SetUnit(doc.m_diagramSettings.displayUnit);
            m_view.SetZoom(doc.m_diagramSettings.zoom);
        }
        doc.RegenerateClocksAndLayout();
        if (local) {
            const std::vector<Waveform*> changed = RowsChangedSince(doc.m_waveforms, doc.m_editChanges.stampBefore);
            m_view.RowsChanged(std::vector<const Waveform*>(changed.begin(), changed.end()),
                               std::vector<const void*>(doc.m_editChanges.objects.begin(), doc.m_editChanges.objects.end()));
            ++localUpdates;
        }
    }
    // As the window does: a row drawn again, or the view made invalid, is laid out with
    // everything else.
    void RedrawWaveformRow(Waveform*, bool) override { m_view.InvalidateLayout(); }
    void InvalidateView() override { m_view.InvalidateLayout(); }
    // The document's layout measures labels through its first view, as through the window.
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        MeasureLabelThrough(m_view, object, width, height);
    }
    view::CTimingView& Kept() { return m_view; }
    void Expect(const std::string& when) {
        view::CTimingView fresh(m_d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        EXPECT_EQ(Dump(m_view.Lanes()), Dump(fresh.Lanes())) << when;
    }
    int localUpdates = 0;

private:
    Diagram& m_d;
    view::CTimingView m_view;
};

TEST(LaneRelayoutThroughActions, EveryLocalActionUndoAndRedoKeepsTheLanesOfAFreshView) {
    Diagram d;
    CTimingDoc& doc = d.Doc();
    Waveform* a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
    Waveform* b = d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
    d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 30}, {kStateLow, 420}});
    Relationship* d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
    SetHeapText(&d1->valueExpr, "10");
    d.AddRelationship("D2", kRelMeasure, "A", 3, "B", 3, "B");
    d.AddRelationship("D3", kRelMeasure, "A", 1, "B", 3, "B");
    d.AddRelationship("D4", kRelMeasure, "B", 1, "C", 3, "C");
    doc.RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    auto edgeTime = [&](Waveform* w, int record, int units) {
        Edge* edited = CopyEdge(FindEdgeByIndex(w, record));
        doc.RecordAction(kActEditEdgeTime, kActEditEdgeTime + 1, w->name, edited, units, -1, 0.0, 0.0);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"edge time", [&] { edgeTime(a, 2, 12); }},
        {"edge uncertainty",
         [&] {
             Edge* edited = CopyEdge(FindEdgeByIndex(b, 4));
             edited->minUncertainty = 2e6;
             edited->maxUncertainty = 30e6;
             doc.RecordAction(kActEditEdge, kActEditEdge + 1, b->name, edited, 0, 0, 0.0, 0.0);
         }},
        {"add state", [&] { doc.AddState(a, 5e6); }},
        {"state level", [&] { doc.SetStateLevel(b, 2, -1); }},
        {"pulse", [&] { doc.AddPulse(b, 2, 10e6); }},
        {"delete state", [&] { doc.DeleteState(a, 2); }},
        {"delay value",
         [&] {
             Relationship* edited = CopyRelationship(d1);
             SetHeapText(&edited->valueExpr, "35");
             doc.RecordAction(kActEditRelationship, kActEditRelationship + 1, edited, d1, 0, 0, 0.0, 0.0);
         }},
        {"move relationship", [&] { doc.MoveRelationship(d1, 2600); }},
    };
    for (const auto& [name, edit] : steps) {
        edit();
        sink.Expect(name);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        doc.OnEditUndo();
        sink.Expect(std::string("undo of ") + it->first);
    }
    for (const auto& [name, edit] : steps) {
        doc.OnEditRedo();
        sink.Expect(std::string("redo of ") + name);
    }
    EXPECT_GT(sink.localUpdates, 0);
    doc.RemoveView(&sink);
}

// A view of the kept document read back from its bytes: its lanes and its paint come from nothing.
class FreshView : public DiagramViewSink {
public:
    explicit FreshView(const CTimingDoc& kept) : m_copy(kept), m_source(m_copy.doc), m_view(m_source, view::ViewEnvironment{}) {
        m_view.OnInitialUpdate();
        m_copy.doc.AddView(this);
        m_copy.doc.RecalcLayout(1);
    }
    ~FreshView() override { m_copy.doc.RemoveView(this); }
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        MeasureLabelThrough(m_view, object, width, height);
    }
    view::CTimingView& View() { return m_view; }
    bool Loaded() const { return m_copy.ok; }

private:
    lane_steps::FreshCopy m_copy;
    view::TimingDocSource m_source;
    view::CTimingView m_view;
};

// What a paint drew, one line an operation.
std::vector<std::string> Painted(view::CTimingView& v) {
    view::RecordingSurface surface;
    v.OnDraw(surface);
    std::vector<std::string> out;
    for (const view::RecordedOp& op : surface.Ops()) {
        std::string line = std::to_string(static_cast<int>(op.kind)) + " " + op.text;
        for (const LPoint& p : op.pts) line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        out.push_back(line);
    }
    return out;
}

// Through the window's update path, after every action kind (local ones relay only what they
// touched), its undo and its redo: the kept view's lanes and paint are those of a fresh view.
TEST(LaneRelayoutThroughActions, EveryActionKindKeepsTheLanesAndPaintOfAFreshView) {
    ScriptedAppServices app;
    lane_steps::StepFolder folder("view");
    app.programFolder = folder.Path();
    app.Settings().UndoDepth = 500;
    app.Settings().ShowHidden = 0;
    Diagram d;
    CTimingDoc& doc = d.Doc();
    lane_steps::BuildLaneDiagram(doc);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    doc.RecalcLayout(1);  // with the window's measures
    sink.Kept().InvalidateLayout();
    lane_steps::StepContext context{doc, app, folder.Path(), [&sink](Waveform* w) { sink.Kept().RowTimesChanged(w); }};
    lane_steps::RunEveryStep(context, [&](const std::string& when, const lane_steps::ActionStep*) {
        std::unique_ptr<FreshView> fresh;
        ASSERT_NO_THROW(fresh = std::make_unique<FreshView>(doc)) << "saving after " << when;
        ASSERT_TRUE(fresh->Loaded()) << when;
        EXPECT_EQ(Dump(sink.Kept().Lanes()), Dump(fresh->View().Lanes())) << "lanes after " << when;
        const std::string difference = lane_steps::FirstDifference(Painted(sink.Kept()), Painted(fresh->View()));
        EXPECT_TRUE(difference.empty()) << "paint after " << when << ": " << difference;
    });
    EXPECT_GT(sink.localUpdates, 0);
    doc.RemoveView(&sink);
}

}  // namespace

namespace {

// What an op can paint over, in logical units: text by its extent on every side of its anchor,
// device ops by the surface's scale with a glyph's size around them.
view::LRect Box(const view::RecordedOp& op, const view::RecordingSurface& dc) {
    view::LRect b{1 << 30, -(1 << 30), -(1 << 30), 1 << 30};
    auto take = [&b](int x, int y, int rx, int ry) {
        b.left = std::min(b.left, x - rx), b.right = std::max(b.right, x + rx);
        b.top = std::max(b.top, y + ry), b.bottom = std::min(b.bottom, y - ry);
    };
    const view::TextExtent e = op.kind == view::OpKind::Text ? view::RecordedTextExtent(op.font, op.text) : view::TextExtent{};
    for (const view::LPoint& p : op.pts) take(p.x, p.y, e.cx, e.cy);
    for (const view::DevPoint& p : op.dev)
        take(dc.Origin().x + static_cast<int>(p.x / dc.DevicePerLogical()),
             dc.Origin().y - static_cast<int>(p.y / dc.DevicePerLogical()), 300, 300);
    return b;
}

std::string Key(const view::RecordedOp& op) {
    std::string k = std::to_string(static_cast<int>(op.kind)) + " " + op.text + " " + std::to_string(op.pen.colour) + " " +
                    std::to_string(op.fillColour) + " " + std::to_string(op.textColour) + ":";
    for (const view::LPoint& p : op.pts) k += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    for (const view::DevPoint& p : op.dev) k += " d" + std::to_string(p.x) + "," + std::to_string(p.y);
    return k;
}

bool IsClip(const view::RecordedOp& op) {
    return op.kind == view::OpKind::ClipIntersect || op.kind == view::OpKind::ClipExclude ||
           op.kind == view::OpKind::ClipReset;
}

// The ops of a paint that meet the area's rectangles, or that are not wholly inside one of them.
std::multiset<std::string> Ops(const view::RecordingSurface& dc, const std::vector<view::LRect>& area, bool meeting) {
    std::multiset<std::string> out;
    for (const view::RecordedOp& op : dc.Ops()) {
        if (IsClip(op) || (op.kind == view::OpKind::FillRect && op.fillColour == Rgb(255, 255, 255))) continue;
        const view::LRect b = Box(op, dc);
        bool meets = false, within = false;
        for (const view::LRect& r : area) {
            meets = meets || (b.left <= r.right && r.left <= b.right && b.bottom <= r.top && r.bottom <= b.top);
            within = within || (b.left >= r.left && b.right <= r.right && b.top <= r.top && b.bottom >= r.bottom);
        }
        if (meeting ? meets : !within) out.insert(Key(op));
    }
    return out;
}

// Rows A, B, C with delays between them, then rows far below with a delay of their own: an
// edit of A's edges changes the picture around A, B and C only.
class ChangedArea : public ::testing::Test {
protected:
    void SetUp() override {
        a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
        d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
        d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 450}});
        for (const char* name : {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"})
            d.AddWave(name, kStateLow, {{kStateLow, 25}, {kStateHigh, 35}, {kStateLow, 440}});
        d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
        d.AddRelationship("D2", kRelDelay, "A", 3, "B", 3, "B");
        d4 = d.AddRelationship("D4", kRelDelay, "B", 1, "C", 1, "C");
        d.AddRelationship("F1", kRelDelay, "E8", 1, "E9", 3, "E9");
        d.Doc().RecalcLayout(1);
        kept.SetClientSize(800, 1000);
        kept.OnInitialUpdate();
        kept.OnDraw(before);
    }
    // After an edit handed to RowsChanged: nothing outside the area changed, and the area's paint
    // is what a fresh view paints there.
    void Check(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects) {
        d.Doc().RecalcLayout(1);
        kept.RowsChanged(rows, objects);
        std::vector<view::LRect> area;
        ASSERT_TRUE(kept.ChangedArea(area));
        ASSERT_FALSE(area.empty());
        const view::LRect window = kept.GetVisibleLogicalRect(nullptr);
        double painted = 0;
        for (const view::LRect& r : area) painted += double(r.right - r.left) * (r.top - r.bottom);
        EXPECT_LT(painted, 0.5 * (window.right - window.left) * (window.top - window.bottom)) << "a part of the window";
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.SetClientSize(800, 1000);
        fresh.OnInitialUpdate();
        view::RecordingSurface full, part;
        fresh.OnDraw(full);
        EXPECT_EQ(Ops(before, area, false), Ops(full, area, false)) << "what changed lies in the area";
        kept.OnDrawArea(part, area);
        EXPECT_EQ(Ops(part, area, true), Ops(full, area, true)) << "the area shows what a whole paint shows there";
        EXPECT_NE(Ops(before, area, true), Ops(full, area, true)) << "the edit changed nothing";
    }
    Diagram d;
    view::CTimingView kept{d, view::ViewEnvironment{}};
    view::RecordingSurface before;
    Waveform* a = nullptr;
    Relationship *d1 = nullptr, *d4 = nullptr;
    // Moves A's edge at 50 ns, where D2 starts, by dt ns.
    void MoveEdge(double dt) {
        auto* first = static_cast<Edge*>(SFirst(a->edges)->next->item);
        auto* second = static_cast<Edge*>(SFirst(a->edges)->next->next->item);
        first->duration += dt * 1e6;
        second->duration -= dt * 1e6;
        MarkEdgesChanged(a);
    }
};

TEST_F(ChangedArea, AnEdgeMoveRepaintsItsRowsAndTheLanesTiedToThem) {
    MoveEdge(5);
    Check({a}, {});
}

TEST_F(ChangedArea, AMovedRelationshipRepaintsWhereItWasAndWhereItIs) {
    d4->startEdge = 3;
    Check({}, {d4});
}

TEST_F(ChangedArea, LaneCountsOrGridsThatChangeRepaintEverything) {
    std::vector<view::LRect> area;
    EXPECT_TRUE(kept.ChangedArea(area));
    EXPECT_TRUE(area.empty()) << "nothing changed since the paint";
    a->gridShown = 1;
    a->gridLineStyle = 1;
    kept.RowsChanged({a});
    EXPECT_FALSE(kept.ChangedArea(area));
    kept.OnDraw(before);
    a->gridShown = 0;
    // D2 now starts before D1 ends: B takes a second lane, and the rows below stand lower.
    MoveEdge(-25);
    d.Doc().RecalcLayout(1);
    const std::vector<int> counts = kept.Lanes().laneCounts;
    kept.RowsChanged({a});
    ASSERT_NE(kept.Lanes().laneCounts, counts);
    EXPECT_FALSE(kept.ChangedArea(area));
}

}  // namespace
