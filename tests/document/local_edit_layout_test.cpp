// A local edit lays out again only what it touched. What its layout leaves (every row's lanes,
// the annotations' places, the diagram's height as the view asks for it during the edit) must
// equal a layout made from nothing, after each edit, undo and redo of a series, with labels that
// widen the arrows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "document/action_history.h"
#include "document/change_set.h"
#include "document/commit.h"
#include "document/design_file.h"
#include "document/design_files.h"
#include "document/diagram_view_sink.h"
#include "document/edge_timing.h"
#include "document/edit_history.h"
#include "document/edit_operations.h"
#include "document/object_copies.h"
#include "document/relationship_lanes.h"
#include "document/relationship_layout.h"
#include "platform/number_format.h"
#include "tests/document/edit_fixture.h"
#include "view/timing_doc_source.h"
#include "view/timing_view.h"
#include "view/view_updater.h"

namespace {

template <class T>
T* ItemOf(SListNode* n) {
    return n ? static_cast<T*>(n->item) : nullptr;
}

// The layout as an edit leaves it: every row's lanes, the annotations' places, and the lanes
// the view asks for by row name (the row named "" included) with the arrow spans in each lane.
struct Result {
    std::vector<std::int32_t> lanes;
    std::vector<double> anchors;
    std::vector<std::int32_t> asked;
    std::vector<std::string> spans;  // "row lane: first..last name"
    bool operator==(const Result&) const = default;
    friend void PrintTo(const Result& r, std::ostream* os) {
        *os << "lanes";
        for (std::int32_t n : r.lanes) *os << ' ' << n;
        *os << ", anchors";
        for (double y : r.anchors) *os << ' ' << y;
        *os << ", asked";
        for (std::int32_t n : r.asked) *os << ' ' << n;
        *os << ", spans";
        for (const std::string& span : r.spans) *os << " [" << span << ']';
    }
};

Result LaidOut(CTimingDoc& doc) {
    Result out;
    std::vector<const char*> names{""};
    for (void* item : SItems<void>(doc.m_waveforms)) {
        if (!IsWaveformKind(KindOf(item))) continue;
        out.lanes.push_back(static_cast<Waveform*>(item)->laneCount);
        names.push_back(static_cast<Waveform*>(item)->name);
    }
    for (const Annotation* a : SItems<Annotation>(doc.m_annotations)) out.anchors.push_back(a->y);
    doc.Layout().AssignArrowLanesOfRows(names, [&](std::size_t row, const LaneTable& table, std::int32_t lanes) {
        out.asked.push_back(lanes);
        for (std::int32_t lane = 0; lane < lanes && lane < kArrowLaneCount; ++lane)
            for (int k = 0; k < table.count[lane]; ++k) {
                const LaneTable::Slot& slot = table.slots[lane][k];
                out.spans.push_back(std::string(names[row]) + ' ' + std::to_string(lane) + ": " +
                                    std::to_string(slot.first) + ".." + std::to_string(slot.last) + ' ' +
                                    GetObjectNamePtr(slot.object));
            }
    });
    return out;
}

// A view that measures labels (their width grows with the name) and, told of an edit, runs the
// window's update (the diagram laid out with its annotations) and asks for its height, while the
// edit runs.
class MeasuringView : public DiagramViewSink {
public:
    explicit MeasuringView(CTimingDoc& doc)
        : m_doc(doc), m_source(doc), m_view(m_source, view::ViewEnvironment{}), m_updater(doc, m_view) {
        m_view.OnInitialUpdate();
    }
    void OnUpdate(View*, std::intptr_t, void*) override { OnDiagramChanged(ChangeSet{}); }
    void OnDiagramChanged(const ChangeSet& change) override {
        m_updater.Update(change);
        m_doc.Layout().GetDiagramExtent(&heightDuringEdit, nullptr);
        duringEdit = LaidOut(m_doc);
        localDuringEdit = !change.whole;
        ++updates;
    }
    void MeasureObjectLabel(const void* object, double* width, double* height) override {
        *width = 4.0 * kNs * static_cast<double>(std::string(GetObjectNamePtr(object)).size());
        *height = 300.0;
    }
    double XDistanceToTime(int dx) const override { return dx * 0.01 * kNs; }

    std::int32_t heightDuringEdit = 0;
    Result duringEdit;
    bool localDuringEdit = false;
    int updates = 0;

private:
    CTimingDoc& m_doc;
    view::TimingDocSource m_source;
    view::CTimingView m_view;
    view::ViewUpdater m_updater;
};

struct Step {
    const char* name;
    std::function<void(EditTest&)> edit;
};

Waveform* Row(EditTest& t, const char* name) { return ItemOf<Waveform>(FindWaveformByName(name, t.d.m_waveforms)); }
Relationship* Rel(EditTest& t, const char* name) {
    return ItemOf<Relationship>(FindRelationshipByName(name, t.d.m_relationships));
}

void EditRelationship(EditTest& t, const char* name, const std::function<void(Relationship*)>& change) {
    Relationship* live = Rel(t, name);
    Relationship* edited = CopyRelationship(live);
    change(edited);
    Commit(t.d).Stage(EditRequest(kActEditRelationship).Target(edited).WithLive(live)).Push();
}

// Only local edits, so that what one layout kept serves the next.
const Step kSteps[] = {
    {"delay value",
     [](EditTest& t) { EditRelationship(t, "D1", [](Relationship* r) { SetHeapText(&r->valueExpr, "12"); }); }},
    {"edge time",
     [](EditTest& t) {
         Edge* edited = CopyEdge(FindEdgeByIndex(Row(t, "a"), 2));
         Commit(t.d)
             .Stage(EditRequest(kActEditEdgeTime).TargetName(Row(t, "a")->name).With(edited).Numbers(14, -1))
             .Push();
     }},
    {"add state", [](EditTest& t) { t.d.Edits().AddState(Row(t, "a"), 5 * kNs); }},
    {"measure to a fixed lane of b", [](EditTest& t) { t.d.Edits().MoveRelationship(Rel(t, "M6"), 3000); }},
    {"measure ends moved to b",
     [](EditTest& t) {
         EditRelationship(t, "M5", [](Relationship* r) {
             CopyName(r->endRow, "b");
             r->endEdge = 1;
         });
     }},
    {"longer name widens its label",
     [](EditTest& t) {
         EditRelationship(t, "M3", [](Relationship* r) {
             CopyName(r->name, "M3long");
             r->endEdge = 3;
         });
     }},
    {"hidden measure", [](EditTest& t) { EditRelationship(t, "M2", [](Relationship* r) { r->hidden = 1; }); }},
    {"pulse", [](EditTest& t) { t.d.Edits().AddPulse(Row(t, "b"), 2, 10 * kNs); }},
    {"state level", [](EditTest& t) { t.d.Edits().SetStateLevel(Row(t, "c"), 2, -1); }},
    {"delay back",
     [](EditTest& t) { EditRelationship(t, "D1", [](Relationship* r) { SetHeapText(&r->valueExpr, "30"); }); }},
};

class LocalEditLayout : public EditTest {
protected:
    LocalEditLayout() : view(doc) {
        AddOverlappingArrowsOnC();
        AddRelationship("M7", kRelMeasure, "clk", 1, "c", 1, nullptr);
        Annotation* below = NewAnnotation(doc.m_annotations, LogFont{});
        ListAppend(doc.m_annotations, below);
        CopyName(below->anchorRow, "@&-Spacer1");
        below->anchorDistance = 50;
        doc.AddView(&view);
        doc.Layout().RecalcLayout(1);
    }
    ~LocalEditLayout() override { doc.RemoveView(&view); }

    // The same diagram read from its design file into a document of its own and laid out there,
    // so that what this document kept stays as the edits left it.
    Result FromNothing(std::int32_t* height) const {
        const std::vector<std::uint8_t> bytes = Snapshot();
        CTimingDoc fresh;
        MeasuringView measuring(fresh);
        fresh.AddView(&measuring);
        DiagramSettings settings;
        ClipboardOptions clipboard;
        DesignLists lists;
        EXPECT_TRUE(fresh.Files().ReadDesignBytes(bytes.data(), bytes.size(), "fresh", settings, clipboard, lists));
        fresh.Files().TakeLoadedDesign(settings, clipboard, lists);
        fresh.Layout().RecalcLayout(1);
        fresh.Layout().GetDiagramExtent(height, nullptr);
        Result out = LaidOut(fresh);
        fresh.RemoveView(&measuring);
        return out;
    }

    void ExpectAsFromNothing(const std::string& when) {
        // An edit that redraws its row itself (no layout) is checked by the next one that tells
        // the view: that layout must catch up with both.
        if (view.updates == 0) return;
        view.updates = 0;
        std::int32_t height = 0;
        const Result fresh = FromNothing(&height);
        EXPECT_EQ(view.duringEdit, fresh) << "after " << when;
        EXPECT_EQ(view.heightDuringEdit, height) << "after " << when;
        for (std::int32_t lanes : fresh.lanes) mostLanes = std::max(mostLanes, lanes);
    }

    MeasuringView view;
    std::int32_t mostLanes = 0;
};

TEST_F(LocalEditLayout, EveryLocalEditUndoAndRedoLeavesTheLayoutAsFromNothing) {
    for (const Step& s : kSteps) {
        s.edit(*this);
        ExpectAsFromNothing(s.name);
    }
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
        doc.History().Undo();
        ExpectAsFromNothing(std::string("undo of ") + it->name);
    }
    for (const Step& s : kSteps) {
        doc.History().Redo();
        ExpectAsFromNothing(std::string("redo of ") + s.name);
    }
    EXPECT_GE(mostLanes, 3) << "the series runs with several lanes in use";
}

// Between two local edits, an edit that is not local (here a row renamed) changes what the kept
// layout read: the next local edit must not lay out from it.
TEST_F(LocalEditLayout, AnEditThatIsNotLocalDropsWhatWasKept) {
    kSteps[0].edit(*this);
    ExpectAsFromNothing(kSteps[0].name);
    Waveform* edited = CopyWaveform(Row(*this, "b"), 1);
    CopyName(edited->name, "b2");
    doc.Edits().EditWaveform(edited, "b", 0);
    ExpectAsFromNothing("rename");
    kSteps[1].edit(*this);
    ExpectAsFromNothing(kSteps[1].name);
    EditRelationship(*this, "M6", [](Relationship* r) { r->startEdge = 3; });
    ExpectAsFromNothing("measure on the renamed row");
}

// Edit Signal as the clock dialog records it. One that changes only the clock's timing moves the
// other ends of the delays tied to it and stays a local edit; one that changes the row itself
// (its name, height, kind, visibility, grid lines across other rows) lays everything out again.
// Either way the layout, its undo and its redo equal a layout made from nothing.
TEST_F(LocalEditLayout, ClockEditsStayLocalOnlyWhileTheRowKeepsItsPlace) {
    Waveform* clk = Row(*this, "clk");
    Relationship* delay = AddDelay("DK", "clk", 3, "b", 1, "0");
    SetHeapText(&delay->valueExpr,
                std::to_string(RoundToInt((GetEdgeTime(b, 1) - GetEdgeTime(clk, 3)) / kNs)).c_str());
    doc.Layout().RecalcLayout(1);
    struct Case {
        const char* name;
        std::function<void(Waveform*)> change;
        bool local;
        bool delayEndMoves;  // by the 3 ns the clock's edges move
    };
    const Case cases[] = {
        {"offset", [](Waveform* w) { w->clockOffset = 3 * kNs; }, true, true},
        {"period and duty cycle", [](Waveform* w) { w->clockPeriod = 24 * kNs; w->dutyCycle = 40; }, true, false},
        {"jitter", [](Waveform* w) { w->risingMin = w->risingMax = 1 * kNs; }, true, false},
        {"height", [](Waveform* w) { w->height = 900; w->clockOffset = 3 * kNs; }, false, true},
        {"name", [](Waveform* w) { CopyName(w->name, "clk9"); w->clockOffset = 3 * kNs; }, false, true},
        {"kind", [](Waveform* w) { w->kind = kKindSignal; }, false, false},
        {"hidden", [](Waveform* w) { w->hidden = 1; }, false, false},
        {"grid lines", [](Waveform* w) { w->gridShown = 1; w->gridLineStyle = 1; }, false, false},
    };
    for (const Case& c : cases) {
        const double delayEnd = GetEdgeTime(b, 1);
        Waveform* edited = CopyWaveform(Row(*this, "clk"), 1);
        c.change(edited);
        doc.Edits().EditWaveform(edited, "clk", 0);
        ASSERT_EQ(UndoText(), "Edit Signal 'clk'") << c.name;
        EXPECT_EQ(view.localDuringEdit, c.local) << c.name;
        if (c.delayEndMoves) {
            EXPECT_DOUBLE_EQ(GetEdgeTime(b, 1), delayEnd + 3 * kNs) << c.name;
        }
        ExpectAsFromNothing(c.name);
        doc.History().Undo();
        EXPECT_EQ(view.localDuringEdit, c.local) << "undo of " << c.name;
        EXPECT_DOUBLE_EQ(GetEdgeTime(b, 1), delayEnd) << "undo of " << c.name;
        ExpectAsFromNothing(std::string("undo of ") + c.name);
        doc.History().Redo();
        EXPECT_EQ(view.localDuringEdit, c.local) << "redo of " << c.name;
        ExpectAsFromNothing(std::string("redo of ") + c.name);
        doc.History().Undo();
        ExpectAsFromNothing(std::string("undo again of ") + c.name);
    }
}

}  // namespace
