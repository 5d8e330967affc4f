#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/change_set.h"
#include "document/commit.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/model/lookups.h"
#include "document/object_copies.h"
#include "document/relationship_layout.h"
#include "tests/document/every_action_steps.h"
#include "tests/document/hand_written_edges.h"
#include "tests/document/timing_fixture.h"
#include "view/interaction/edge_drag.h"
#include "view/recording_surface.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/view_updater.h"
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
    const DiagPoint e = v.Renderer().MeasureObjectLabel(surface, object);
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
        d4 = d.AddRelationship("D4", kRelDelay, "B", 1, "C", 1, "C");
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().Layout().RecalcLayout(0);
    }
    // Lanes kept through RowsChanged against lanes worked out from nothing.
    void Check(const std::function<void()>& edit, std::vector<const Waveform*> rows,
               std::vector<const void*> objects) {
        view::CTimingView kept(d, view::ViewEnvironment{});
        kept.OnInitialUpdate();
        const std::string before = Dump(kept.Caches().Lanes());
        edit();
        if constexpr (std::is_same_v<D, Diagram>) d.Doc().Layout().RecalcLayout(0);
        kept.Caches().RowsChanged(rows, objects);
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        const std::string now = Dump(fresh.Caches().Lanes());
        EXPECT_NE(before, now) << "the edit changed nothing";
        EXPECT_EQ(Dump(kept.Caches().Lanes()), now);
        // The paints agree too.
        view::RecordingSurface p1, p2;
        kept.OnDraw(p1);
        fresh.OnDraw(p2);
        EXPECT_EQ(p1.Count(), p2.Count());
    }
    D d;
    Waveform *a = nullptr, *b = nullptr;
    Relationship *d1 = nullptr, *d2 = nullptr, *d4 = nullptr;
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
        StampHandWrittenEdges(this->a);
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

TYPED_TEST(LaneRelayout, ObjectsThatSwappedHostsAreFoundWhereTheyWentByTheNextEdit) {
    view::CTimingView kept(this->d, view::ViewEnvironment{});
    kept.OnInitialUpdate();
    kept.Caches().Lanes();
    auto host = [](Relationship* r, const char* row) {
        CopyName(r->endRow, row);
        CopyName(r->hostRow, row);
    };
    auto edited = [&](std::vector<const void*> objects, const char* when) {
        if constexpr (std::is_same_v<TypeParam, Diagram>) this->d.Doc().Layout().RecalcLayout(0);
        kept.Caches().RowsChanged({}, objects);
        view::CTimingView fresh(this->d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        EXPECT_EQ(Dump(kept.Caches().Lanes()), Dump(fresh.Caches().Lanes())) << when;
    };
    edited({this->d2}, "an edit that indexes the objects' entries");
    // D1 goes from B to C and D4 from C to B: each row keeps its number of entries.
    host(this->d1, "C");
    host(this->d4, "B");
    edited({this->d1, this->d4}, "swapped");
    // D1's entry on C is known only from where the swap put it.
    host(this->d1, "B");
    edited({this->d1}, "D1 back on B");
}

TYPED_TEST(LaneRelayout, RowsComingOrGoingLayEverythingOutAgain) {
    auto edit = [this] { this->d.AddWave("E", kStateLow, {{kStateLow, 500}}); };
    view::CTimingView kept(this->d, view::ViewEnvironment{});
    kept.OnInitialUpdate();
    kept.Caches().Lanes();
    edit();
    kept.Caches().RowsChanged({});
    EXPECT_EQ(kept.Caches().Lanes().rows.size(), 4u);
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

// A window without a display: told of a change, it runs the window's update; after a local action
// only what it touched is laid out again; then its lanes must be the lanes of a fresh view.
class KeptLanesView : public DiagramViewSink {
public:
    explicit KeptLanesView(Diagram& d) : m_d(d), m_view(d, view::ViewEnvironment{}), m_updater(d.Doc(), m_view) {
        m_view.OnInitialUpdate();
        m_view.Caches().Lanes();
        m_updater.TakeExtent();
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        const view::ViewRefresh& refresh = m_updater.Update(change);
        if (!change.whole) ++localUpdates;
        if (refresh.everything) m_whole = true;
        else m_stale.insert(m_stale.end(), refresh.area.begin(), refresh.area.end());
    }
    // As the window does: a row drawn again, or the view made invalid, is laid out with
    // everything else and painted whole.
    void RedrawWaveformRow(Waveform*, bool) override {
        m_view.Caches().DropLayout();
        m_whole = true;
    }
    void InvalidateView() override {
        m_view.Caches().DropLayout();
        m_whole = true;
    }
    // The window's next paint: the areas the updates since the last one changed, painted alone
    // when nothing asked for a whole paint. Gives the area so painted, else none.
    std::vector<view::LRect> PaintStale(view::RecordingSurface& dc) {
        std::vector<view::LRect> area;
        if (m_whole) m_view.OnDraw(dc);
        else if (!m_stale.empty()) m_view.OnDrawArea(dc, area = m_stale);
        m_whole = false;
        m_stale.clear();
        return area;
    }
    // The document's layout measures labels through its first view, as through the window.
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        MeasureLabelThrough(m_view, object, width, height);
    }
    view::CTimingView& Kept() { return m_view; }
    void Expect(const std::string& when) {
        view::CTimingView fresh(m_d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        EXPECT_EQ(Dump(m_view.Caches().Lanes()), Dump(fresh.Caches().Lanes())) << when;
    }
    int localUpdates = 0;

private:
    Diagram& m_d;
    view::CTimingView m_view;
    view::ViewUpdater m_updater;
    bool m_whole = true;
    std::vector<view::LRect> m_stale;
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
    doc.Layout().RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    auto edgeTime = [&](Waveform* w, int record, int units) {
        Edge* edited = CopyEdge(FindEdgeByIndex(w, record));
        Commit(doc).Stage(EditRequest(kActEditEdgeTime).TargetName(w->name).With(edited).Numbers(units, -1)).Push();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"edge time", [&] { edgeTime(a, 2, 12); }},
        {"edge uncertainty",
         [&] {
             Edge* edited = CopyEdge(FindEdgeByIndex(b, 4));
             edited->minUncertainty = 2e6;
             edited->maxUncertainty = 30e6;
             Commit(doc).Stage(EditRequest(kActEditEdge).TargetName(b->name).With(edited)).Push();
         }},
        {"add state", [&] { doc.Edits().AddState(a, 5e6); }},
        {"state level", [&] { doc.Edits().SetStateLevel(b, 2, -1); }},
        {"pulse", [&] { doc.Edits().AddPulse(b, 2, 10e6); }},
        {"delete state", [&] { doc.Edits().DeleteState(a, 2); }},
        {"delay value",
         [&] {
             Relationship* edited = CopyRelationship(d1);
             SetHeapText(&edited->valueExpr, "35");
             Commit(doc).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(d1)).Push();
         }},
        {"move relationship", [&] { doc.Edits().MoveRelationship(d1, 2600); }},
    };
    for (const auto& [name, edit] : steps) {
        edit();
        sink.Expect(name);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        doc.History().Undo();
        sink.Expect(std::string("undo of ") + it->first);
    }
    for (const auto& [name, edit] : steps) {
        doc.History().Redo();
        sink.Expect(std::string("redo of ") + name);
    }
    EXPECT_GT(sink.localUpdates, 0);
    doc.RemoveView(&sink);
}

// A clock's offset moves the other ends of its delays: the entries tied to those rows take their
// ends there again and keep those on rows that did not move, as a fresh view has them.
TEST(LaneRelayoutThroughActions, AClockOffsetKeepsTheLanesOfAFreshView) {
    Diagram d;
    CTimingDoc& doc = d.Doc();
    doc.m_diagramSettings.endOfDiagram = 500 * kNs;
    Waveform* clk = d.AddWave("CLK", kStateLow, {}, kKindClock);
    clk->clockPeriod = 40 * kNs;
    clk->dutyCycle = 50;
    BuildClockEdgesByHand(clk, doc.m_diagramSettings.endOfDiagram, kNs);
    const Waveform* a = d.AddWave("A", kStateLow, {{kStateLow, 50}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 380}});
    d.AddWave("B", kStateLow, {{kStateLow, 70}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 340}});
    d.AddWave("C", kStateLow, {{kStateLow, 58}, {kStateHigh, 30}, {kStateLow, 412}});
    // Delays from the clock's first rising edge (20 ns) to A's and B's first edges; the first
    // comes to overlap CA3 as it moves, and A takes a second lane. Spans from moved rows to rows
    // that keep their edges, both ways.
    SetHeapText(&d.AddRelationship("CA", kRelDelay, "CLK", 1, "A", 1, "A")->valueExpr, "30");
    SetHeapText(&d.AddRelationship("CB", kRelDelay, "CLK", 1, "B", 1, "B")->valueExpr, "50");
    d.AddRelationship("CA3", kRelMeasure, "C", 1, "A", 3, "A");
    d.AddRelationship("AC", kRelMeasure, "A", 1, "C", 1, "C");
    d.AddRelationship("AB", kRelMeasure, "A", 1, "B", 3, "B");
    d.AddRelationship("BC", kRelMeasure, "B", 3, "C", 3, "C");
    doc.Layout().RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    const double before = GetEdgeTime(a, 1);
    for (double offset : {5.0, 12.0}) {
        Waveform* edited = CopyWaveform(clk, 1);
        edited->clockOffset = offset * kNs;
        doc.Edits().EditWaveform(edited, "CLK", 0);
        sink.Expect("offset " + std::to_string(offset));
    }
    EXPECT_EQ(GetEdgeTime(a, 1), before + 12 * kNs) << "the delay moved its other end";
    doc.History().Undo();
    sink.Expect("undo of the second offset");
    doc.History().Undo();
    sink.Expect("undo of the first offset");
    doc.History().Redo();
    sink.Expect("redo");
    EXPECT_GT(sink.localUpdates, 0);
    doc.RemoveView(&sink);
}

// The extent an update hands the scroll range reaches as far down as the annotations and their
// boxes do, without looking through them all again while none moved: edges moved beside many
// notes, undone and redone, walk none; a note moved below every row, its box as the next paint
// measures it, and the move's undo each give the extent of a fresh view painted alike.
TEST(LaneRelayoutThroughActions, TheExtentFollowsTheNotesWithoutWalkingThemAtEveryEdit) {
    Diagram d;
    CTimingDoc& doc = d.Doc();
    Waveform* a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 450}});
    d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 470}});
    for (int i = 0; i < 30; ++i) {
        Annotation* note = NewAnnotation(doc.m_annotations, MakeLogFont("Arial", 10));
        note->x = (10 + i) * kNs;
        note->y = 2000 + 10 * i;
        note->boxHeight = 200;
        SetHeapText(&note->text, "note");
        ListAppend(doc.m_annotations, note);
    }
    Annotation* note = static_cast<Annotation*>(SFirst(doc.m_annotations)->item);
    doc.Layout().RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    view::RecordingSurface dc;
    auto extent = [](const view::CTimingView& v) {
        double cx = 0, cy = 0;
        v.Transform().GetDiagramExtent(cx, cy);
        return std::make_pair(cx, cy);
    };
    auto expectFreshExtent = [&](const std::string& when) {
        sink.PaintStale(dc);  // the window's paint measures the boxes
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        view::RecordingSurface freshDc;
        fresh.OnDraw(freshDc);
        EXPECT_EQ(extent(sink.Kept()), extent(fresh)) << when;
    };
    expectFreshExtent("before any edit");
    const std::uint64_t walks = AnnotationWalks();
    for (int units : {12, 15}) {
        Edge* edited = CopyEdge(FindEdgeByIndex(a, 0));
        Commit(doc).Stage(EditRequest(kActEditEdgeTime).TargetName(a->name).With(edited).Numbers(units, -1)).Push();
        sink.PaintStale(dc);
    }
    doc.History().Undo();
    doc.History().Redo();
    // Not one walk an edit (the old way walked them at each). The builds with assertions and
    // sanitizers on walk them once over these four steps.
    EXPECT_LE(AnnotationWalks() - walks, 1u);
    const double before = extent(sink.Kept()).second;
    doc.Edits().MoveAnnotation(note, note->x, 60000);
    EXPECT_GT(extent(sink.Kept()).second, before) << "moved below every row";
    expectFreshExtent("moved, and its box measured");
    doc.History().Undo();
    expectFreshExtent("the move undone");
    EXPECT_EQ(extent(sink.Kept()).second, before);
    doc.RemoveView(&sink);
}

// An edit lays out again only the rows hosting what its moved edges carry (an object at an edge
// of a changed row that did not move keeps its lane), and the extent an update hands the scroll
// range comes from the depths the view keeps (worked out by the update itself when no paint made
// them): after local edits, undo and redo both are a fresh view's, which walks every row.
TEST(LaneRelayoutThroughActions, LocalEditsKeepTheLanesAndExtentOfAFreshView) {
    Diagram d;
    CTimingDoc& doc = d.Doc();
    Waveform* a = d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
    d.AddWave("B", kStateLow, {{kStateLow, 30}, {kStateHigh, 30}, {kStateLow, 60}, {kStateHigh, 380}});
    d.AddWave("C", kStateLow, {{kStateLow, 50}, {kStateHigh, 30}, {kStateLow, 420}});
    Relationship* d1 = d.AddRelationship("D1", kRelDelay, "A", 1, "B", 1, "B");
    SetHeapText(&d1->valueExpr, "10");
    d.AddRelationship("M1", kRelMeasure, "A", 3, "B", 3, "B");
    d.AddRelationship("M2", kRelMeasure, "B", 1, "C", 3, "C");
    doc.Layout().RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    auto extent = [](const view::CTimingView& v) {
        double cx = 0, cy = 0;
        v.Transform().GetDiagramExtent(cx, cy);
        return std::make_pair(cx, cy);
    };
    auto expectFreshExtent = [&](const std::string& when) {
        // Without lanes of its own, a fresh view walks every row for its extent.
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.OnInitialUpdate();
        EXPECT_EQ(extent(sink.Kept()), extent(fresh)) << when;
        sink.Expect(when);
    };
    expectFreshExtent("before any edit");
    const std::vector<std::pair<int, int>> moves = {{2, 12}, {1, 300}, {3, -15}};
    for (const auto& [record, units] : moves) {
        Edge* edited = CopyEdge(FindEdgeByIndex(a, record));
        Commit(doc).Stage(EditRequest(kActEditEdgeTime).TargetName(a->name).With(edited).Numbers(units, -1)).Push();
        expectFreshExtent("edge " + std::to_string(record) + " moved by " + std::to_string(units));
    }
    for (std::size_t i = 0; i < moves.size(); ++i) {
        doc.History().Undo();
        expectFreshExtent("undo " + std::to_string(i));
    }
    doc.History().Redo();
    expectFreshExtent("redo");
    EXPECT_GT(sink.localUpdates, 0);
    doc.RemoveView(&sink);
}

// Drawing the end in takes out the relationships whose edges it cuts, and cuts a bus shown as bit
// rows; its undo puts the bus's references back (a local report) and the relationships too, here
// on a row hosting nothing else: a view keeping its lanes lays that row out again.
TEST(LaneRelayoutThroughActions, AnEndDrawnInAndBackKeepsTheLanesOfAFreshView) {
    Diagram d;
    CTimingDoc& doc = d.Doc();
    doc.m_diagramSettings.endOfDiagram = 500 * kNs;
    d.AddWave("A", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 40}, {kStateHigh, 410}});
    AppendExpandedBus(doc, "D", 1, {{kStateValid, 10}, {kStateValid, 30}, {kStateValid, 460}}, 1);
    d.AddWave("C", kStateLow, {{kStateLow, 30}, {kStateHigh, 470}});
    d.AddRelationship("D1", kRelMeasure, "A", 1, "D", 1, "D");
    Relationship* late = d.AddRelationship("L", kRelMeasure, "A", 3, "C", 1, "C");
    doc.Layout().RecalcLayout(1);
    KeptLanesView sink(d);
    doc.AddView(&sink);
    doc.Edits().SetDiagramEnd(45);  // past D1's edges, before L's start at 50 ns
    ASSERT_TRUE(FindRelationshipByName("D1", doc.m_relationships));
    ASSERT_FALSE(FindRelationshipByName("L", doc.m_relationships)) << "the cut took the relationship out";
    sink.Expect("end drawn in");
    doc.History().Undo();
    const SListNode* back = FindRelationshipByName("L", doc.m_relationships);
    ASSERT_EQ(back ? back->item : nullptr, late);
    sink.Expect("undo of the end");
    doc.History().Redo();
    sink.Expect("redo of the end");
    doc.RemoveView(&sink);
}

// A view of the kept document read back from its bytes: its lanes and its paint come from nothing.
class FreshView : public DiagramViewSink {
public:
    explicit FreshView(const CTimingDoc& kept) : m_copy(kept), m_source(m_copy.doc), m_view(m_source, view::ViewEnvironment{}) {
        m_view.OnInitialUpdate();
        m_copy.doc.AddView(this);
        m_copy.doc.Layout().RecalcLayout(1);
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

// The lane diagram in a kept view told of every change, laid out with the window's measures;
// the whole series of steps stays undoable and hidden objects take no room.
struct KeptLaneDiagram {
    explicit KeptLaneDiagram(const char* folderName) : folder(folderName) {
        app.programFolder = folder.Path();
        app.Settings().UndoDepth = 500;
        app.Settings().ShowHidden = 0;
        lane_steps::BuildLaneDiagram(d.Doc());
        sink = std::make_unique<KeptLanesView>(d);
        d.Doc().AddView(sink.get());
        d.Doc().Layout().RecalcLayout(1);  // with the window's measures
        sink->Kept().Caches().DropLayout();
    }
    ~KeptLaneDiagram() { d.Doc().RemoveView(sink.get()); }
    ScriptedAppServices app;
    lane_steps::StepFolder folder;
    Diagram d;
    std::unique_ptr<KeptLanesView> sink;
};

// The times and uncertainties of every row's edge records, in list order.
std::vector<std::vector<double>> EveryEdge(const CTimingDoc& doc) {
    std::vector<std::vector<double>> rows;
    for (const void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        std::vector<double>& row = rows.emplace_back();
        for (const Edge* e : SItems<Edge>(static_cast<const Waveform*>(item)->edges))
            row.insert(row.end(), {e->duration, e->minUncertainty, e->maxUncertainty});
    }
    return rows;
}

// The kept view against a fresh view of the document read back from its bytes: lanes, the paint
// of the area the updates since the last paint changed (counted in areaPaints), and the whole
// paint.
void ExpectAsAFreshView(KeptLanesView& sink, const CTimingDoc& doc, const std::string& when, int& areaPaints) {
    std::unique_ptr<FreshView> fresh;
    ASSERT_NO_THROW(fresh = std::make_unique<FreshView>(doc)) << "saving after " << when;
    ASSERT_TRUE(fresh->Loaded()) << when;
    EXPECT_EQ(Dump(sink.Kept().Caches().Lanes()), Dump(fresh->View().Caches().Lanes())) << "lanes after " << when;
    view::RecordingSurface part;
    const std::vector<view::LRect> area = sink.PaintStale(part);
    if (!area.empty()) {
        view::RecordingSurface full;
        fresh->View().OnDraw(full);
        EXPECT_EQ(Ops(part, area, true), Ops(full, area, true)) << "area paint after " << when;
        ++areaPaints;
    }
    const std::string difference = lane_steps::FirstDifference(Painted(sink.Kept()), Painted(fresh->View()));
    EXPECT_TRUE(difference.empty()) << "paint after " << when << ": " << difference;
}

// Through the window's update path, after every action kind (local ones relay only what they
// touched), its undo and its redo: the kept view's lanes and paint are those of a fresh view, and
// so is what the window paints again in the changed area alone.
TEST(LaneRelayoutThroughActions, EveryActionKindKeepsTheLanesAndPaintOfAFreshView) {
    KeptLaneDiagram kept("view");
    ScriptedAppServices& app = kept.app;
    lane_steps::StepFolder& folder = kept.folder;
    CTimingDoc& doc = kept.d.Doc();
    KeptLanesView& sink = *kept.sink;
    lane_steps::StepContext context{doc, app, folder.Path(),
                                    [&sink](Waveform* w) { sink.Kept().Caches().RowTimesChanged(w); }};
    int areaPaints = 0;
    lane_steps::RunEveryStep(context, [&](const std::string& when, const lane_steps::ActionStep*) {
        ExpectAsAFreshView(sink, doc, when, areaPaints);
    });
    EXPECT_GT(sink.localUpdates, 0);
    EXPECT_GT(areaPaints, 0);
}

// Live edge drags on the same diagram, driven as the view's interaction drives them: the press
// opens the drag, each move past the threshold writes the model and has the view take the rows
// it moved again, and the drag ends with the release (one step, recorded as performed, then
// undone and redone) or Escape (the model put back). After each ending, undo and redo the kept
// view is a fresh view's, lanes and paint, and Escape leaves every edge as it was at the press.
TEST(LaneRelayoutThroughActions, LiveEdgeDragsKeepTheLanesAndPaintOfAFreshView) {
    enum class Ending { Release, Escape };
    struct DragCase {
        const char* name;
        const char* row;
        int record;                // the drag moves the transition that ends this record
        std::vector<double> moves;  // ns from the transition's time at the press
        Ending ending;
        bool recorded;
    };
    const DragCase cases[] = {
        {"a's edge, the delay DT moving b's along", "a", 2, {2, 4, 8}, Ending::Release, true},
        {"a's first edge, the delay D1 moving c's along", "a", 0, {3, 5}, Ending::Release, true},
        {"a move past the next edge refused, then a small one", "a", 2, {60, 3}, Ending::Release, true},
        {"back where it was pressed: no change to record", "a", 2, {6, 0}, Ending::Release, false},
        {"escape after moves", "a", 2, {4, 9}, Ending::Escape, false},
        {"escape on a row with a fixed-lane sample event", "b", 0, {5}, Ending::Escape, false},
        {"a click: no move past the threshold", "a", 2, {0.3}, Ending::Release, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeptLaneDiagram kept("drag");
        CTimingDoc& doc = kept.d.Doc();
        KeptLanesView& sink = *kept.sink;
        int areaPaints = 0;
        ExpectAsAFreshView(sink, doc, "before the press", areaPaints);
        const std::vector<std::vector<double>> atPress = EveryEdge(doc);

        Waveform* row = lane_steps::Row(doc, c.row);
        view::EdgeDrag drag;
        drag.Begin(doc, row, c.record, kNs);
        const double pressed = drag.PressTime();
        for (double ns : c.moves)
            if (drag.MoveTo(pressed + ns * kNs) == view::EdgeDrag::Step::Moved)
                for (Waveform* w : drag.LastMoved()) sink.Kept().Caches().RowTimesChanged(w);
        if (c.ending == Ending::Escape) {
            drag.Restore();
            for (Waveform* w : drag.ChangedRows()) sink.Kept().Caches().RowTimesChanged(w);
            sink.InvalidateView();
            EXPECT_EQ(EveryEdge(doc), atPress) << "escape puts every edge back";
        } else if (drag.Started()) {
            drag.Commit();
        } else {
            drag.End();
        }
        EXPECT_EQ(doc.History().UndoDescription() != nullptr, c.recorded);
        ExpectAsAFreshView(sink, doc, "after the drag", areaPaints);
        if (c.recorded) {
            doc.History().Undo();
            ExpectAsAFreshView(sink, doc, "after undo", areaPaints);
            doc.History().Redo();
            ExpectAsAFreshView(sink, doc, "after redo", areaPaints);
        }
    }
}

}  // namespace

namespace {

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
        d.Doc().Layout().RecalcLayout(1);
        kept.Transform().SetClientSize(800, 1000);
        kept.OnInitialUpdate();
        kept.OnDraw(before);
    }
    // After an edit handed to RowsChanged: nothing outside the area changed, and the area's paint
    // is what a fresh view paints there.
    void Check(const std::vector<const Waveform*>& rows, const std::vector<const void*>& objects) {
        d.Doc().Layout().RecalcLayout(1);
        kept.Caches().RowsChanged(rows, objects);
        std::vector<view::LRect> area;
        ASSERT_TRUE(kept.ChangedArea(area));
        ASSERT_FALSE(area.empty());
        const view::LRect window = kept.Transform().GetVisibleLogicalRect(nullptr);
        double painted = 0;
        for (const view::LRect& r : area) painted += double(r.right - r.left) * (r.top - r.bottom);
        EXPECT_LT(painted, 0.5 * (window.right - window.left) * (window.top - window.bottom)) << "a part of the window";
        view::CTimingView fresh(d, view::ViewEnvironment{});
        fresh.Transform().SetClientSize(800, 1000);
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
        StampHandWrittenEdges(a);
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
    kept.Caches().RowsChanged({a});
    EXPECT_FALSE(kept.ChangedArea(area));
    kept.OnDraw(before);
    a->gridShown = 0;
    // D2 now starts before D1 ends: B takes a second lane, and the rows below stand lower.
    MoveEdge(-25);
    d.Doc().Layout().RecalcLayout(1);
    const std::vector<int> counts = kept.Caches().Lanes().laneCounts;
    kept.Caches().RowsChanged({a});
    ASSERT_NE(kept.Caches().Lanes().laneCounts, counts);
    EXPECT_FALSE(kept.ChangedArea(area));
}

}  // namespace

namespace {

// Forty rows; a short window scrolled to rows near the middle. What it paints there must be
// what a window tall enough for every row paints there: the paint of the short one visits only
// the lane entries that may reach it.
class WindowCulling : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "R" + std::to_string(i);
            const double third = i == 0 ? 400 : 40;  // the top row's last edge lies past the window's times
            rows.push_back(d.AddWave(name.c_str(), kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, third}, {kStateHigh, 410}}));
        }
        // From below the window to a host far above it: only its start connector crosses the window.
        d.AddRelationship("Up", kRelDelay, "R35", 1, "R2", 3, "R2");
        // Two from one edge whose start connectors merge into one.
        d.AddRelationship("M1", kRelDelay, "R36", 5, "R1", 3, "R1");
        d.AddRelationship("M2", kRelDelay, "R36", 5, "R3", 3, "R3");
        d.AddRelationship("Near", kRelDelay, "R20", 1, "R21", 3, "R21");
        d.AddRelationship("Far", kRelDelay, "R2", 1, "R3", 5, "R3");
        mover = d.AddRelationship("Mover", kRelDelay, "R5", 1, "R6", 3, "R6");
        // From the bottom row at 450 ns to the top row at 450 ns, both past the window's times.
        late = d.AddWave("Late", kStateLow, {{kStateLow, 20}, {kStateHigh, 30}, {kStateLow, 400}, {kStateHigh, 50}});
        d.AddRelationship("Lag", kRelDelay, "Late", 5, "R0", 5, "R0");
        d.Doc().Layout().RecalcLayout(1);
        kept.Transform().SetClientSize(700, 260);
        kept.OnInitialUpdate();
        kept.Transform().SetScrollPos(0, static_cast<int>(kept.Caches().Depths().Of(rows[19]) * 96.0 / 2540.0));
    }
    // The ops of a paint that meet r, lines cut to r: a window cuts long lines to its own height.
    static std::multiset<std::string> Seen(const view::RecordingSurface& dc, const view::LRect& r) {
        std::multiset<std::string> out;
        for (const view::RecordedOp& op : dc.Ops()) {
            if (IsClip(op) || (op.kind == view::OpKind::FillRect && op.fillColour == Rgb(255, 255, 255))) continue;
            const view::LRect b = Box(op, dc);
            if (!(b.left <= r.right && r.left <= b.right && b.bottom <= r.top && r.bottom <= b.top)) continue;
            view::RecordedOp cut = op;
            if (op.kind == view::OpKind::Line)
                for (view::LPoint& p : cut.pts) p = {std::clamp(p.x, r.left, r.right), std::clamp(p.y, r.bottom, r.top)};
            out.insert(Key(cut));
        }
        return out;
    }
    // The window's diagram area below the time scale, where both paints draw the same things.
    view::LRect Inner(view::CTimingView& v) const {
        const view::LRect R = v.Transform().GetVisibleLogicalRect(nullptr);
        return {R.left + d.nameColumnWidth + 300, R.top - 1500, R.right, R.bottom};
    }
    void Expect(const std::string& when) {
        view::CTimingView tall(d, view::ViewEnvironment{&settings});
        tall.Transform().SetClientSize(700, 4000);
        tall.OnInitialUpdate();
        tall.Transform().SetScrollPos(kept.Transform().GetHScrollPos(), 0);
        view::RecordingSurface near, all;
        kept.OnDraw(near);
        tall.OnDraw(all);
        const view::LRect inner = Inner(kept);
        const auto shown = Seen(near, inner);
        const auto whole = Seen(all, inner);
        std::string only;
        for (const auto& k : shown)
            if (!whole.count(k)) only += "\n  near only: " + k;
        for (const auto& k : whole)
            if (!shown.count(k)) only += "\n  whole only: " + k;
        EXPECT_TRUE(only.empty()) << when << only;
        EXPECT_GT(shown.size(), 10u) << when;
    }
    // The edit handed to the view as the window hands it; its changed area, when it has one (a
    // lane count that changes repaints everything), painted alone as a fresh view paints it.
    // Chained: the window was last painted by the edit before, in its area alone.
    void Edit(const std::vector<const Waveform*>& changed, const std::vector<const void*>& objects, const std::string& when,
              bool chained = false) {
        d.Doc().Layout().RecalcLayout(1);
        if (!chained) kept.OnDraw(*std::make_unique<view::RecordingSurface>());
        kept.Caches().RowsChanged(changed, objects);
        std::vector<view::LRect> area;
        if (kept.ChangedArea(area) && !area.empty()) {
            ++areaPaints;
            view::RecordingSurface part;
            kept.OnDrawArea(part, area);
            view::CTimingView fresh(d, view::ViewEnvironment{&settings});
            fresh.Transform().SetClientSize(700, 260);
            fresh.OnInitialUpdate();
            fresh.Transform().SetScrollPos(kept.Transform().GetHScrollPos(), kept.Transform().GetVScrollPos());
            view::RecordingSurface full;
            fresh.OnDraw(full);
            EXPECT_EQ(Ops(part, area, true), Ops(full, area, true)) << when;
        }
        if (!chained) Expect(when);
    }
    Relationship* Named(const char* name) {
        return static_cast<Relationship*>(FindRelationshipByName(name, d.Doc().m_relationships)->item);
    }
    // Moves the edge that ends record k of w by ns, the later edges staying where they are.
    static void MoveRecordEnd(Waveform* w, int k, double ns) {
        SListNode* n = SFirst(w->edges);
        for (int i = 0; i < k; ++i) n = n->next;
        static_cast<Edge*>(n->item)->duration += ns * 1e6;
        static_cast<Edge*>(n->next->item)->duration -= ns * 1e6;
        StampHandWrittenEdges(w);
    }
    int areaPaints = 0;
    Diagram d;
    SettingsRecord settings;
    view::CTimingView kept{d, view::ViewEnvironment{&settings}};
    std::vector<Waveform*> rows;
    Relationship* mover = nullptr;
    Waveform* late = nullptr;
};

TEST_F(WindowCulling, ConnectorsFromFarRowsCrossTheWindowAsInAWholePaint) {
    Expect("far hosts");
    // Their start connectors are there, merged: one line at R36's sixth edge reaching R1's lanes.
    view::RecordingSurface dc;
    kept.OnDraw(dc);
    const int x = static_cast<int>(
        std::lround(kept.Transform().DiagramToLogical(nullptr, {GetEdgeTime(rows[36], 5), 0}, false).x));
    int crossing = 0;
    for (const view::RecordedOp& op : dc.Ops())
        if (op.pts.size() >= 2 && op.pts.front().x == x && op.pts.back().x == x) ++crossing;
    EXPECT_GE(crossing, 1);
}

TEST_F(WindowCulling, ARelationshipMovedIntoAndOutOfTheWindowIsFoundWhereItIs) {
    kept.OnDraw(*std::make_unique<view::RecordingSurface>());
    CopyName(mover->endRow, "R20");
    CopyName(mover->hostRow, "R20");
    Edit({}, {mover}, "moved into the window");
    CopyName(mover->startRow, "R21");
    Edit({}, {mover}, "its start moved too");
    CopyName(mover->startRow, "R5");
    CopyName(mover->endRow, "R6");
    CopyName(mover->hostRow, "R6");
    Edit({}, {mover}, "moved out again");
    EXPECT_GT(areaPaints, 0);
}

// Start connectors from rows far off the window, dashed and dotted, cross the band of a row
// whose edge moved: the area shows each dash where the whole paint has it.
TEST_F(WindowCulling, DashedConnectorsCrossingTheAreaKeepTheirDashes) {
    for (Relationship* r : SItems<Relationship>(d.Doc().m_relationships)) {
        if (std::string(r->name) == "Up") r->lineStyle = 1;
        if (std::string(r->name) == "M1" || std::string(r->name) == "M2") r->lineStyle = 2;
    }
    kept.Caches().DropLayout();
    kept.OnDraw(*std::make_unique<view::RecordingSurface>());
    auto* second = static_cast<Edge*>(SFirst(rows[20]->edges)->next->item);
    second->duration += 3e6;
    StampHandWrittenEdges(rows[20]);
    Edit({rows[20]}, {}, "an edge of a row the dashed connectors cross");
    EXPECT_GT(areaPaints, 0);
}

// Edits one after another, each followed by the paint of its area alone: the start connectors
// merged by the paint before serve the next one except where an edit moved, restyled or took away
// a connector, and a drag tells each place it passed.
TEST_F(WindowCulling, MergedStartConnectorsFollowEditsFromAreaPaintToAreaPaint) {
    kept.OnDraw(*std::make_unique<view::RecordingSurface>());
    Waveform* from = rows[36];  // M1 and M2 start at its sixth edge, below the window
    const double start = GetEdgeTime(from, 5);
    MoveRecordEnd(from, 2, 4);
    ASSERT_NE(GetEdgeTime(from, 5), start) << "the edge M1 and M2 start at";
    Edit({from}, {}, "the merged connector moved", true);
    for (double step : {3.0, 5.0}) {
        MoveRecordEnd(from, 2, step);
        d.Doc().Layout().RecalcLayout(1);
        kept.Caches().RowTimesChanged(from);
    }
    Edit({from}, {}, "after a drag's steps", true);
    Relationship* up = Named("Up");
    up->lineStyle = 2;
    Edit({}, {up}, "a connector dotted", true);
    Relationship* m2 = Named("M2");
    CopyName(m2->startRow, "R37");
    Edit({}, {m2}, "one of the merged connectors from another row", true);
    MoveRecordEnd(from, 2, -12);
    Edit({from}, {}, "the edge back", true);
    EXPECT_EQ(areaPaints, 5);
    Expect("after the area paints");
}

TEST_F(WindowCulling, AnEdgeMovedIntoTheWindowsTimesBringsItsConnectorAlong) {
    kept.OnDraw(*std::make_unique<view::RecordingSurface>());
    auto* third = static_cast<Edge*>(SFirst(late->edges)->next->next->item);
    third->duration = 60e6;  // Lag now starts at 110 ns, within the window's times
    StampHandWrittenEdges(late);
    Edit({late}, {}, "edge moved into the window's times");
    third->duration = 400e6;
    StampHandWrittenEdges(late);
    Edit({late}, {}, "and out again");
}

// The window keeps the row depths of one paint for the next: a row's height or hidden flag
// changed by an edit, or a setting the depths read changed, reaches the next paint all the same.
TEST_F(WindowCulling, RowHeightsAndSettingsChangedBetweenPaintsReachTheNextPaint) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a row above the window taller, the layout dropped",
         [&] {
             rows[15]->height += 900;
             kept.Caches().DropLayout();
         }},
        {"a row above the window hidden, the layout dropped",
         [&] {
             rows[12]->hidden = 1;
             kept.Caches().DropLayout();
         }},
        {"a row's height changed with a local edit of its edges",
         [&] {
             rows[16]->height -= 300;
             StampHandWrittenEdges(rows[16]);
             kept.Caches().RowsChanged({rows[16]});
         }},
        {"hidden rows shown", [&] { settings.ShowHidden = 1; }},
        {"hidden rows left out", [&] { settings.ShowHidden = 0; }},
        {"another height for new rows", [&] { settings.Height = 900; }},
    };
    auto painted = [](view::CTimingView& v) {
        view::RecordingSurface dc;
        v.OnDraw(dc);
        std::vector<std::string> out;
        for (const view::RecordedOp& op : dc.Ops()) out.push_back(Key(op));
        return out;
    };
    for (const Case& c : cases) {
        painted(kept);
        painted(kept);  // kept from the paint before
        c.change();
        d.Doc().Layout().RecalcLayout(1);
        view::CTimingView fresh(d, view::ViewEnvironment{&settings});
        fresh.Transform().SetClientSize(700, 260);
        fresh.OnInitialUpdate();
        fresh.Transform().SetScrollPos(kept.Transform().GetHScrollPos(), kept.Transform().GetVScrollPos());
        EXPECT_EQ(painted(kept), painted(fresh)) << c.what;
    }
}

TEST_F(WindowCulling, RowsHiddenOrShownStandWhereTheWholePaintHasThem) {
    rows[10]->hidden = 1;
    rows[35]->hidden = 1;
    for (int show : {0, 1}) {
        settings.ShowHidden = show;
        d.Doc().Layout().RecalcLayout(1);
        kept.Caches().DropLayout();
        Expect(show ? "hidden rows shown" : "hidden rows left out");
    }
}

}  // namespace
